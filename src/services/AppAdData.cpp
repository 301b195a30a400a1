/*
 * Resets the shared configuration to the values its header initialisers give, with strings
 * emptied. The two lists are separate, so a default changed in one must be changed in the other.
 * The fields are static, so the reset reaches all their readers at once.
 */
#include "services/AppAdData.h"

namespace tb::AdPackage {

void AppAdData::SetDefaultValue() {
    app_id = 0;
    ads_show_flag = false;
    custom_ads_show_flag = false;
    am_app_id.clear();
    am_banner.clear();
    am_app_open.clear();
    am_interstitial.clear();
    am_reward_video.clear();
    rating = 5;
    in_app_review = 0;
    ad_time = 0;
    inAppPurchaseCounter = 4;
    minimum_rate_star = 3;
    in_house_ads_app_id = 0;
    ad_type.clear();
    random_ad_count_go = 10;
    random_ad_count_back = 10;
    ads_frequency_count = 0;
    custom_ads_frequency_count = 0;
    show_other_apps = false;
    show_new_app_popup = false;
    new_app_popup_repeat_time = 100;
    latest_app_version.clear();
    force_update = false;
    force_update_title.clear();
    native_carousal_apps = 0;
    app_open_status = true;
    play_ad_show_status = false;
    in_review_ads_show_flag = false;
    in_review_app_version.clear();
    banner_ads_show_flag = false;
}

}  // namespace tb::AdPackage
