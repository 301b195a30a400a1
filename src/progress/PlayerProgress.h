#pragma once

#include <cstdint>

#include "model/Enums.h"
#include "model/GameConfiguration.h"

namespace tb {

class Random;

// What a win did to the unlocked levels.
struct WinUnlock {
    bool UnlockedNextLevel = false;
    // The stored next level when it was above the authored levels, else 0.
    int32_t EditedNumber = 0;
};

// The player's stored progress through the levels: which are unlocked, the
// stars and best score of each, and the units of each powerup. Every call
// reads and writes the settings store at once; nothing is cached.
//
// Stars (0 to 3) and best scores only ever rise; powerup units never go below 0.
class PlayerProgress {
  public:
    static constexpr int32_t MaxStars = 3;

    // "next_level", with the 0 of a fresh install read as 1.
    static int32_t NextLevel();
    static void SetNextLevel(int32_t level);
    // "last_selected_level", with 0 read as 1.
    static int32_t LastSelectedLevel();
    static void SetLastSelectedLevel(int32_t level);
    // "unlocked_next_level": the last win advanced the next level.
    static bool UnlockedNextLevel();

    // The unlock step of a won level: a win of the current frontier level, and
    // every win while the frontier is above the authored levels, advances
    // "next_level" (never past the largest number) and sets
    // "unlocked_next_level"; any other win clears it. Both in one transaction.
    static WinUnlock RecordWin(int32_t playedLevel);

    static int32_t LevelStars(int32_t level);
    // Stores stars (clamped to 0..3) when they beat the stored ones; true when stored.
    static bool RaiseLevelStars(int32_t level, int32_t stars);
    static int32_t BestScore(int32_t level);
    // Stores score when it beats the stored best; true when stored.
    static bool RaiseBestScore(int32_t level, int32_t score);

    // The whole record of a win, written in one transaction when the win is
    // decided: the unlock step, and the stars and best score of the level
    // where they rise, under the level's own number (the one the player
    // chose, also beyond the authored levels). After a kill the settings
    // hold all of it or none. Returns the unlock step's result.
    static WinUnlock OnLevelWon(int32_t level, int32_t score, int32_t stars);
    // Stars and best score raised together (a score that grew after the win
    // was recorded, by the end-of-level award), in one transaction.
    static void RaiseLevelRecord(int32_t level, int32_t score, int32_t stars);

    // The authored level that plays as levelNumber: levelNumber itself up to
    // the last authored level; above it, the authored level stored for that
    // number, drawn from 1 to 249 with random and stored at its first play.
    static int32_t PlayedLevelFor(int32_t levelNumber, Random& random);

    static int32_t PowerupUnits(PowerupType type);
    // Adds units (a negative amount takes them away, never below 0).
    static void AddPowerupUnits(PowerupType type, int32_t units);
    // Takes one unit; false (and nothing changes) when none is owned.
    static bool UsePowerupUnit(PowerupType type);

    // Starts the player's progress and economy again as on a fresh install:
    // removes every key of levels, stars, scores, coins, lives, powerups and
    // the daily reward (sound settings and app-service keys stay), then stores
    // config.MaxLives lives and config.InitialCoins coins so the game is
    // usable at once. A running lives countdown must be stopped by its owner.
    static void ResetProgress(const GameConfiguration& config);
};

}  // namespace tb
