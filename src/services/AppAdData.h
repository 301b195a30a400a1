#pragma once

#include <cstdint>
#include <string>

namespace tb::AdPackage {

// The remote configuration in force: one read/write value per key of the
// document's "android" member, named exactly as the keys. The initial values
// (and SetDefaultValue) are those before any response is applied, under which
// no ads are shown; the key-missing values are applied by
// ReadRemoteConfiguration (RemoteConfiguration.h).
struct AppAdData {
    static inline uint8_t app_id = 0;
    static inline bool ads_show_flag = false;  // master switch of every ad format
    static inline bool custom_ads_show_flag = false;
    static inline std::string am_app_id;
    static inline std::string am_banner;  // ad unit ids
    static inline std::string am_app_open;
    static inline std::string am_interstitial;
    static inline std::string am_reward_video;
    static inline uint8_t rating = 5;         // win-popup presses between rate-us prompts
    static inline uint8_t in_app_review = 0;  // win-popup presses between review requests
    static inline uint8_t ad_time = 0;        // seconds without an interstitial after one
    static inline uint8_t inAppPurchaseCounter = 4;
    static inline uint8_t minimum_rate_star = 3;  // stars that send the player to the store
    static inline uint8_t in_house_ads_app_id = 0;
    static inline std::string ad_type;
    static inline uint8_t random_ad_count_go = 10;
    static inline uint8_t random_ad_count_back = 10;
    static inline uint8_t ads_frequency_count = 0;  // every how many requests an interstitial
    static inline uint8_t custom_ads_frequency_count = 0;
    static inline bool show_other_apps = false;
    static inline bool show_new_app_popup = false;
    static inline uint8_t new_app_popup_repeat_time = 100;
    static inline std::string latest_app_version;
    static inline bool force_update = false;
    static inline std::string force_update_title;
    static inline uint8_t native_carousal_apps = 0;
    static inline bool app_open_status = true;
    static inline bool play_ad_show_status = false;
    static inline bool in_review_ads_show_flag = false;
    static inline std::string in_review_app_version;
    static inline bool banner_ads_show_flag = false;

    // Puts back the values in force before any response (ads off).
    static void SetDefaultValue();
};

}  // namespace tb::AdPackage
