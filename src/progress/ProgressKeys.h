#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Enums.h"

namespace tb {

// The stored keys of the player's progress through the levels and of the
// powerup units, all integers, owned by PlayerProgress (read and written only
// through it). Absent keys read as 0 unless PlayerProgress says otherwise.
// The economy's keys are in EconomyKeys.h.
struct ProgressKeys {
    static constexpr std::string_view NextLevel = "next_level";
    static constexpr std::string_view UnlockedNextLevel = "unlocked_next_level";
    static constexpr std::string_view LastSelectedLevel = "last_selected_level";
    // The per-level and per-powerup keys: the prefix followed by the number.
    static constexpr std::string_view PlayedLevelPrefix = "lastSelectedLevel";
    static constexpr std::string_view LevelStarsPrefix = "level_stars_";
    static constexpr std::string_view LevelScorePrefix = "level_score_";
    static constexpr std::string_view PowerupUnitsPrefix = "num_boosters_";

    // For a level above the authored ones: the authored level it plays.
    static std::string PlayedLevelFor(int32_t levelNumber) {
        return fmt::format("{}{}", PlayedLevelPrefix, levelNumber);
    }
    static std::string LevelStars(int32_t levelNumber) {
        return fmt::format("{}{}", LevelStarsPrefix, levelNumber);
    }
    static std::string LevelScore(int32_t levelNumber) {
        return fmt::format("{}{}", LevelScorePrefix, levelNumber);
    }
    static std::string PowerupUnits(PowerupType type) {
        return fmt::format("{}{}", PowerupUnitsPrefix, static_cast<int32_t>(type));
    }
};

}  // namespace tb
