#pragma once

#include <string>
#include <string_view>

namespace tb {

// The stored keys of the player's help settings, each an integer: one
// "seen" flag per tutorial ("tutorial_seen_<id>", 1 once shown), the hints
// switch ("hints_enabled") and the vibration switch ("vibration_enabled"),
// both on unless stored as 0. Everything else goes through these accessors.
class TipsSettings {
  public:
    static std::string SeenKey(std::string_view tutorialId);
    static bool IsTutorialSeen(std::string_view tutorialId);
    static void MarkTutorialSeen(std::string_view tutorialId);
    // "Show tips again": every tutorial counts as unseen.
    static void ResetSeenTutorials();

    static constexpr std::string_view HintsKey = "hints_enabled";
    static bool HintsEnabled();
    static void SetHintsEnabled(bool enabled);

    static constexpr std::string_view VibrationKey = "vibration_enabled";
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);
};

}  // namespace tb
