/*
 * Keeps the player's levels, stars, scores and powerup counts as integers in the Prefs store. A
 * win is worked out first and stored afterwards: UnlockStep and RaiseRecord read the current
 * values and append the changes to a list, which the public callers hand to Prefs::SetInts in one
 * go. The single-value setters write straight away. Level numbers above the authored ones are
 * mapped to a drawn authored level that is remembered, and a reset deletes the stored keys before
 * putting the starting lives and coins back.
 */
#include "progress/PlayerProgress.h"

#include <algorithm>
#include <string>
#include <vector>

#include "model/GameplayConstants.h"
#include "platform/core/Random.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "progress/DailyReward.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"

namespace tb {
namespace {

// Also turns a negative stored number into 1, so callers get a level number of at least 1 whatever
// the store holds.
int32_t AtLeastOne(int32_t stored) {
    return stored <= 0 ? 1 : stored;
}

}  // namespace

int32_t PlayerProgress::NextLevel() {
    return AtLeastOne(Prefs::GetInt(ProgressKeys::NextLevel, 0));
}

void PlayerProgress::SetNextLevel(int32_t level) {
    Prefs::SetInt(ProgressKeys::NextLevel, level);
}

int32_t PlayerProgress::LastSelectedLevel() {
    return AtLeastOne(Prefs::GetInt(ProgressKeys::LastSelectedLevel, 0));
}

void PlayerProgress::SetLastSelectedLevel(int32_t level) {
    Prefs::SetInt(ProgressKeys::LastSelectedLevel, level);
}

bool PlayerProgress::UnlockedNextLevel() {
    return Prefs::GetInt(ProgressKeys::UnlockedNextLevel, 0) == 1;
}

namespace {

int32_t SaturatingNext(int32_t level) {
    return level < INT32_MAX ? level + 1 : INT32_MAX;
}

// The unlock step of a win, as the values it stores.
WinUnlock UnlockStep(int32_t playedLevel, std::vector<PrefEntry>& writes) {
    WinUnlock result;
    // Read before anything is stored, so the test and the result both use the frontier as it was
    // at the win. With an authored frontier of 7, winning 7 appends next_level 8 and the flag 1;
    // winning 3 appends the flag 0 alone.
    const int32_t frontier = PlayerProgress::NextLevel();
    const bool beyondAuthored = frontier > GameplayConstants::TotalNumberOfLevel;
    result.UnlockedNextLevel = playedLevel == frontier || beyondAuthored;
    if (beyondAuthored) {
        result.EditedNumber = frontier;
    }
    if (result.UnlockedNextLevel) {
        // Saturates: a stored frontier at the largest number stays there.
        writes.push_back({std::string(ProgressKeys::NextLevel), SaturatingNext(frontier)});
    }
    writes.push_back(
        {std::string(ProgressKeys::UnlockedNextLevel), result.UnlockedNextLevel ? 1 : 0});
    return result;
}

// Stars and best score of a level as the values to store: only those that rise.
void RaiseRecord(int32_t level, int32_t score, int32_t stars, std::vector<PrefEntry>& writes) {
    // Clamped before the comparison, so 5 stars count as 3: over a stored 2 they are appended as
    // 3, over a stored 3 nothing is. The list may therefore come back unchanged.
    stars = std::clamp(stars, 0, PlayerProgress::MaxStars);
    if (stars > Prefs::GetInt(ProgressKeys::LevelStars(level), 0)) {
        writes.push_back({ProgressKeys::LevelStars(level), stars});
    }
    if (score > PlayerProgress::BestScore(level)) {
        writes.push_back({ProgressKeys::LevelScore(level), score});
    }
}

}  // namespace

WinUnlock PlayerProgress::RecordWin(int32_t playedLevel) {
    std::vector<PrefEntry> writes;
    const WinUnlock result = UnlockStep(playedLevel, writes);
    Prefs::SetInts(writes);
    return result;
}

int32_t PlayerProgress::LevelStars(int32_t level) {
    return std::clamp(Prefs::GetInt(ProgressKeys::LevelStars(level), 0), 0, MaxStars);
}

bool PlayerProgress::RaiseLevelStars(int32_t level, int32_t stars) {
    stars = std::clamp(stars, 0, MaxStars);
    if (stars <= Prefs::GetInt(ProgressKeys::LevelStars(level), 0)) {
        return false;
    }
    Prefs::SetInt(ProgressKeys::LevelStars(level), stars);
    return true;
}

int32_t PlayerProgress::BestScore(int32_t level) {
    return Prefs::GetInt(ProgressKeys::LevelScore(level), 0);
}

bool PlayerProgress::RaiseBestScore(int32_t level, int32_t score) {
    if (score <= BestScore(level)) {
        return false;
    }
    Prefs::SetInt(ProgressKeys::LevelScore(level), score);
    return true;
}

WinUnlock PlayerProgress::OnLevelWon(int32_t level, int32_t score, int32_t stars) {
    std::vector<PrefEntry> writes;
    // Both helpers add to the same list and store nothing themselves, so the single SetInts below
    // carries the entire win.
    const WinUnlock unlock = UnlockStep(level, writes);
    RaiseRecord(level, score, stars, writes);
    Prefs::SetInts(writes);
    return unlock;
}

void PlayerProgress::RaiseLevelRecord(int32_t level, int32_t score, int32_t stars) {
    std::vector<PrefEntry> writes;
    RaiseRecord(level, score, stars, writes);
    Prefs::SetInts(writes);
}

int32_t PlayerProgress::PlayedLevelFor(int32_t levelNumber, Random& random) {
    if (levelNumber <= GameplayConstants::TotalNumberOfLevel) {
        return levelNumber;
    }
    const std::string key = ProgressKeys::PlayedLevelFor(levelNumber);
    int32_t played = Prefs::GetInt(key, 0);
    // 0 means nothing was drawn yet and leads to the draw without a warning. Another stored number
    // below 1, or from TotalNumberOfLevel up, is replaced; the rest are kept, so a level number
    // goes on playing the same authored level until a reset.
    if (played < 1 || played >= GameplayConstants::TotalNumberOfLevel) {
        if (played != 0) {
            Log::Warning(
                fmt::format("Stored level {} for level {} is not an authored level; "
                            "drawing a new one",
                            played, levelNumber));
        }
        played = random.Range(1, GameplayConstants::TotalNumberOfLevel);
        Prefs::SetInt(key, played);
    }
    return played;
}

int32_t PlayerProgress::PowerupUnits(PowerupType type) {
    return std::max(0, Prefs::GetInt(ProgressKeys::PowerupUnits(type), 0));
}

void PlayerProgress::AddPowerupUnits(PowerupType type, int32_t units) {
    // Summed in 64 bits so that the clamp sees the true total: 2147483647 owned plus 1 is cut back
    // to 2147483647 instead of overflowing, and 2 owned with -5 gives -3, stored as 0.
    const int64_t total = int64_t{PowerupUnits(type)} + units;
    Prefs::SetInt(ProgressKeys::PowerupUnits(type),
                  static_cast<int32_t>(std::clamp<int64_t>(total, 0, INT32_MAX)));
}

bool PlayerProgress::UsePowerupUnit(PowerupType type) {
    const int32_t owned = PowerupUnits(type);
    if (owned <= 0) {
        return false;
    }
    Prefs::SetInt(ProgressKeys::PowerupUnits(type), owned - 1);
    return true;
}

void PlayerProgress::ResetProgress(const GameConfiguration& config) {
    constexpr std::string_view fixedKeys[] = {
        ProgressKeys::NextLevel,
        ProgressKeys::UnlockedNextLevel,
        ProgressKeys::LastSelectedLevel,
        EconomyKeys::Coins,
        EconomyKeys::Lives,
        EconomyKeys::NextLifeTime,
        DailyReward::DateLastPlayedKey,
        DailyReward::DailyBonusDayKey,
    };
    constexpr std::string_view keyPrefixes[] = {
        ProgressKeys::PlayedLevelPrefix, ProgressKeys::LevelStarsPrefix,
        ProgressKeys::LevelScorePrefix, ProgressKeys::PowerupUnitsPrefix};
    std::vector<std::string> doomed(std::begin(fixedKeys), std::end(fixedKeys));
    for (const PrefEntry& entry : Prefs::All()) {
        for (std::string_view prefix : keyPrefixes) {
            const std::string_view key = entry.key;
            // The key must go on past the prefix and hold digits alone from there: level_stars_12
            // is taken, level_stars_ and level_stars_x stay. Without the length test a bare prefix
            // would pass, since a search starting at the end finds no non-digit.
            if (key.starts_with(prefix) && key.size() > prefix.size() &&
                key.find_first_not_of("0123456789", prefix.size()) == std::string_view::npos) {
                doomed.push_back(entry.key);
            }
        }
    }
    for (const std::string& key : doomed) {
        Prefs::DeleteKey(key);
    }
    // Must follow the deletions: both keys are in fixedKeys and would be removed again.
    Prefs::SetInt(EconomyKeys::Lives, config.MaxLives);
    Prefs::SetInt(EconomyKeys::Coins, config.InitialCoins);
    Log::Info("Progress reset");
}

}  // namespace tb
