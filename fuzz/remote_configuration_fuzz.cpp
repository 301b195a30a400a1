// The remote configuration as a response body: any bytes are either a failed
// fetch that leaves the configuration in force untouched, or a configuration
// read key by key into AppAdData, the same however often it is applied, with
// the promotion popups off for the run; never a crash or a hang.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <tuple>

#include "FuzzSupport.h"
#include "services/AppAdData.h"
#include "services/RemoteConfiguration.h"

namespace {

using tb::AdPackage::AppAdData;

// Every value of AppAdData, for comparing two states.
auto Values() {
    return std::make_tuple(
        AppAdData::app_id, AppAdData::ads_show_flag, AppAdData::custom_ads_show_flag,
        AppAdData::am_app_id, AppAdData::am_banner, AppAdData::am_app_open,
        AppAdData::am_interstitial, AppAdData::am_reward_video, AppAdData::rating,
        AppAdData::in_app_review, AppAdData::ad_time, AppAdData::inAppPurchaseCounter,
        AppAdData::minimum_rate_star, AppAdData::in_house_ads_app_id, AppAdData::ad_type,
        AppAdData::random_ad_count_go, AppAdData::random_ad_count_back,
        AppAdData::ads_frequency_count, AppAdData::custom_ads_frequency_count,
        AppAdData::show_other_apps, AppAdData::show_new_app_popup,
        AppAdData::new_app_popup_repeat_time, AppAdData::latest_app_version,
        AppAdData::force_update, AppAdData::force_update_title, AppAdData::native_carousal_apps,
        AppAdData::app_open_status, AppAdData::play_ad_show_status,
        AppAdData::in_review_ads_show_flag, AppAdData::in_review_app_version,
        AppAdData::banner_ads_show_flag);
}

constexpr std::string_view kAppVersion = "1.0.3";

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace tb::AdPackage;
    tb::fuzz::QuietLog quiet;
    const std::string_view body(reinterpret_cast<const char*>(data), size);

    AppAdData::SetDefaultValue();
    const auto before = Values();
    const bool parsed = ParseRemoteConfigurationBody(body).has_value();
    const bool applied = ApplyRemoteConfiguration(body, kAppVersion);
    if (applied != parsed) {
        tb::fuzz::Fail("a body is applied exactly when it parses");
    }
    if (!applied) {
        if (Values() != before) {
            tb::fuzz::Fail("a failed fetch leaves the configuration in force untouched");
        }
        return 0;
    }
    if (AppAdData::show_other_apps || AppAdData::show_new_app_popup) {
        tb::fuzz::Fail("the promotion popups are off for the run");
    }
    const auto first = Values();
    ApplyRemoteConfiguration(body, kAppVersion);
    if (Values() != first) {
        tb::fuzz::Fail("applying the same configuration again changes nothing");
    }
    if (IsUpdateDue(AppAdData::latest_app_version)) {
        tb::fuzz::Fail("no version is newer than itself");
    }
    (void)IsUpdateDue(kAppVersion);
    return 0;
}
