#pragma once

#include <cstdint>
#include <string_view>

namespace tb {

// Values fixed at build time. Durations are in seconds.
struct GameplayConstants {
    // Smallest chain that is destroyed.
    static constexpr int32_t NumTilesNeededForMatch = 3;
    // How long every fall takes, whatever its height (a duration, not a speed).
    static constexpr float FallingExistingTilesSpeed = 0.3f;
    static constexpr float GravityAfterBoosterDelay = 0.5f;
    static constexpr float WinPopupDelay = 0.3f;
    static constexpr float LosePopupDelay = 0.5f;
    static constexpr float OutOfMovesPopupDelay = 0.5f;
    static constexpr float EndGameAwardPopupDelay = 0.3f;
    // Between two award boosters of the end-game sequence.
    static constexpr float EndGameSequenceSpawnFrequency = 0.1f;
    // Between a booster explosion and the next gravity pass during the end-game sequence.
    static constexpr float EndGameSequenceExplosionFrequency = 0.0f;
    // Duration of a fall during the end-game sequence.
    static constexpr float EndGameSequenceExplosionSpeed = 0.12f;

    // Authored levels; a higher level number replays a randomly chosen authored one.
    static constexpr int32_t TotalNumberOfLevel = 250;
    // Upper cap the level map applies to the stored next-level number.
    static constexpr int32_t AlertNumberOfLevel = 500;
    // What the player is told of a level past the last one, or without a playable record.
    // The strings-table key of the alert for a level with no playable record.
    static constexpr const char* NoSuchLevelTextKey = "alert.no_such_level";
};

}  // namespace tb
