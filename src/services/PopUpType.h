#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tb::AdPackage {

// The app services' popups; each value's name is also the tag of its object.
enum class PopUpType : int32_t {
    BannerAdPopUp = 0,
    InterstitialAdPopUp = 1,
    ForceUpdatePopUp = 2,
    NewAppPopUp = 3,
    OtherWorkPopUp = 4,
    UpdatePopUp = 5,
    LoadingPopUp = 6,
    RateUsPopUp = 7,
    BackPopUp = 8,
    SettingPopUp = 9,
};

// The value's name ("RateUsPopUp"); nothing for a number that names no value.
std::optional<std::string_view> PopUpTypeName(PopUpType type);

}  // namespace tb::AdPackage
