#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "model/Enums.h"
#include "model/GameplayConstants.h"

namespace tb {

// The stored keys of the player's progress and economy, all integers except
// "next_life_time". Absent keys read as 0 unless the owner says otherwise.
struct ProgressKeys {
    static constexpr std::string_view NextLevel = GameplayConstants::NextLevelPrefKey;
    static constexpr std::string_view UnlockedNextLevel =
        GameplayConstants::UnlockedNextLevelPrefKey;
    static constexpr std::string_view LastSelectedLevel =
        GameplayConstants::LastSelectedLevelPrefKey;
    static constexpr std::string_view Coins = "num_coins";
    static constexpr std::string_view Lives = "num_lives";
    // Text: the moment the next life is due, in local seconds.
    static constexpr std::string_view NextLifeTime = "next_life_time";

    // For a level above the authored ones: the authored level it plays.
    static std::string PlayedLevelFor(int32_t levelNumber) {
        return fmt::format("lastSelectedLevel{}", levelNumber);
    }
    static std::string LevelStars(int32_t levelNumber) {
        return fmt::format("{}{}", GameplayConstants::StarPrefKey, levelNumber);
    }
    static std::string LevelScore(int32_t levelNumber) {
        return fmt::format("level_score_{}", levelNumber);
    }
    static std::string PowerupUnits(PowerupType type) {
        return fmt::format("num_boosters_{}", static_cast<int32_t>(type));
    }
};

}  // namespace tb
