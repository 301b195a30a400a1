#pragma once

#include <cstdint>
#include <string>

namespace tb::AdPackage {

// Cross-promotion records; the lists that would hold them stay empty.
struct InHouseAdsData {
    uint8_t app_id = 0;
    std::string banner_ads_image;
    std::string interstitial_ads_image;
    std::string android_redirect_url;
    std::string ios_redirect_url;
};

struct OtherAppsData {
    uint8_t index_id = 0;
    std::string app_icon;
    std::string title;
    std::string description;
    std::string anroid_redirect_url;  // spelled as the published records spell it
    std::string ios_redirect_url;
};

// Names of tracking parameters of the promotion, update and rating features.
enum class ParameterName : int32_t {
    AppTitle = 0,
    OtherWorkImpression = 1,
    NewAppImpression = 2,
    AdClicked = 3,
    AdImpression = 4,
    UpdateImpression = 5,
    ExistingOldVersion = 6,
    AppForceUpdateTap = 7,
    AppUpdateTap = 8,
    SkipUpdate = 9,
    StarClicked = 10,
    FromButtonClick = 11,
    FromScreen = 12,
};

}  // namespace tb::AdPackage
