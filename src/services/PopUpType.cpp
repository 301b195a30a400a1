/*
 * Maps a popup type's number to its name by position in a fixed table, and rejects numbers outside
 * it.
 */
#include "services/PopUpType.h"

#include <array>

namespace tb::AdPackage {

std::optional<std::string_view> PopUpTypeName(PopUpType type) {
    // The order must follow the enum's values: RateUsPopUp is 7, so its name sits at index 7.
    static constexpr std::array<std::string_view, 10> names = {
        "BannerAdPopUp", "InterstitialAdPopUp", "ForceUpdatePopUp", "NewAppPopUp", "OtherWorkPopUp",
        "UpdatePopUp",   "LoadingPopUp",        "RateUsPopUp",      "BackPopUp",   "SettingPopUp"};
    const auto index = static_cast<int32_t>(type);
    if (index < 0 || index >= static_cast<int32_t>(names.size())) {
        return std::nullopt;
    }
    return names[static_cast<size_t>(index)];
}

}  // namespace tb::AdPackage
