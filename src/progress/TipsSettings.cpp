/*
 * Keeps the help switches and the per-tutorial seen flags as integers in Prefs, reading them back
 * on each call with a default that stands for the untouched state.
 */
#include "progress/TipsSettings.h"

#include <fmt/format.h>

#include "model/LevelMechanics.h"
#include "platform/prefs/Prefs.h"

namespace tb {

std::string TipsSettings::SeenKey(std::string_view tutorialId) {
    return fmt::format("tutorial_seen_{}", tutorialId);
}

bool TipsSettings::IsTutorialSeen(std::string_view tutorialId) {
    return Prefs::GetInt(SeenKey(tutorialId), 0) != 0;
}

void TipsSettings::MarkTutorialSeen(std::string_view tutorialId) {
    Prefs::SetInt(SeenKey(tutorialId), 1);
}

void TipsSettings::ResetSeenTutorials() {
    for (const Mechanic mechanic : AllMechanics()) {
        const std::string key = SeenKey(MechanicId(mechanic));
        // Deleting is enough to make the tutorial unseen again, because IsTutorialSeen reads an
        // absent key as 0. The walk covers the ids that MechanicId gives.
        if (Prefs::HasKey(key)) {
            Prefs::DeleteKey(key);
        }
    }
}

bool TipsSettings::HintsEnabled() {
    return Prefs::GetInt(HintsKey, 1) != 0;
}

void TipsSettings::SetHintsEnabled(bool enabled) {
    Prefs::SetInt(HintsKey, enabled ? 1 : 0);
}

bool TipsSettings::VibrationEnabled() {
    return Prefs::GetInt(VibrationKey, 1) != 0;
}

void TipsSettings::SetVibrationEnabled(bool enabled) {
    Prefs::SetInt(VibrationKey, enabled ? 1 : 0);
}

}  // namespace tb
