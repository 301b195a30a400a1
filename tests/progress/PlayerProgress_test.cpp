/*
 * Checks how wins, stars, scores, drawn levels, power-up units and a reset end up in the settings.
 * Each test starts on the fixture's empty in-memory store, seeds raw keys through Prefs, calls
 * PlayerProgress and reads back through its getters or the raw keys. The tables take 250 as the
 * last authored level: up to there a win is recorded under the level played, beyond it under the
 * frontier, the stored next level.
 */
#include "progress/PlayerProgress.h"

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "platform/core/Random.h"
#include "progress/CoinsSystem.h"
#include "progress/DailyReward.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"

namespace tb {
namespace {

using PlayerProgressTest = test::ProgressTest;

// The names are spelled out as literals because saved progress is found by them: a renamed key
// would leave a player's stored value unread. The power-up number is part of the key too, so
// renumbering PowerupType would swap saved stocks.
TEST_F(PlayerProgressTest, StoredKeysHaveTheirFixedNames) {
    EXPECT_EQ(ProgressKeys::NextLevel, "next_level");
    EXPECT_EQ(ProgressKeys::UnlockedNextLevel, "unlocked_next_level");
    EXPECT_EQ(ProgressKeys::LastSelectedLevel, "last_selected_level");
    EXPECT_EQ(EconomyKeys::Coins, "num_coins");
    EXPECT_EQ(EconomyKeys::Lives, "num_lives");
    EXPECT_EQ(EconomyKeys::NextLifeTime, "next_life_time");
    EXPECT_EQ(ProgressKeys::PlayedLevelFor(300), "lastSelectedLevel300");
    EXPECT_EQ(ProgressKeys::LevelStars(12), "level_stars_12");
    EXPECT_EQ(ProgressKeys::LevelScore(12), "level_score_12");
    EXPECT_EQ(ProgressKeys::PowerupUnits(PowerupType::ColorBomb), "num_boosters_3");
}

TEST_F(PlayerProgressTest, AFreshInstallStandsAtLevelOne) {
    EXPECT_EQ(PlayerProgress::NextLevel(), 1);
    EXPECT_EQ(PlayerProgress::LastSelectedLevel(), 1);
    EXPECT_FALSE(PlayerProgress::UnlockedNextLevel());
}

TEST_F(PlayerProgressTest, WinsAdvanceTheFrontierOnlyFromItOrBeyondTheAuthoredLevels) {
    struct Case {
        const char* name;
        int32_t storedNext;  // 0: absent
        int32_t played;
        int32_t expectedNext;
        bool expectedUnlocked;
        // The frontier number a win beyond the authored levels is recorded under, or 0 for a win
        // within them. With 300 stored and level 7 played it is 300.
        int32_t expectedEdited;
    };
    // Stored 13 and played 5 changes nothing, since 5 is not the frontier and 13 is still
    // authored. Stored 300 and played 7 moves to 301, because past level 250 the played number no
    // longer has to match.
    const Case cases[] = {
        {"first win of a fresh install", 0, 1, 2, true, 0},
        {"frontier level won", 12, 12, 13, true, 0},
        {"earlier level replayed", 13, 5, 13, false, 0},
        {"last authored level won", 250, 250, 251, true, 0},
        {"any win beyond the authored levels", 300, 7, 301, true, 300},
        {"the frontier beyond them won", 300, 300, 301, true, 300},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lives for the whole test, so the previous case's frontier has to go before a
        // case that expects no key.
        Prefs::DeleteKey(ProgressKeys::NextLevel);
        if (c.storedNext) {
            Prefs::SetInt(ProgressKeys::NextLevel, c.storedNext);
        }
        // Seeded with the opposite of the expected flag, so the check below passes only if
        // RecordWin wrote it. A replay must clear the flag to 0, not just leave it alone.
        Prefs::SetInt(ProgressKeys::UnlockedNextLevel, c.expectedUnlocked ? 0 : 1);
        const WinUnlock unlock = PlayerProgress::RecordWin(c.played);
        EXPECT_EQ(Prefs::GetInt(ProgressKeys::NextLevel, 0), c.expectedNext);
        EXPECT_EQ(Prefs::GetInt(ProgressKeys::UnlockedNextLevel, -1), c.expectedUnlocked ? 1 : 0);
        EXPECT_EQ(unlock.UnlockedNextLevel, c.expectedUnlocked);
        EXPECT_EQ(unlock.EditedNumber, c.expectedEdited);
    }
}

TEST_F(PlayerProgressTest, StarsAndBestScoresOnlyRise) {
    struct Step {
        int32_t stars, score;
        int32_t storedStars, storedScore;
    };
    // The steps build on one another. Stars and score rise separately: {1, 1200} lifts the score
    // but keeps 2 stars, {3, 400} does the reverse. Seven stars still store 3, the upper limit.
    const Step steps[] = {
        {2, 900, 2, 900}, {1, 1200, 2, 1200}, {3, 400, 3, 1200}, {0, 0, 3, 1200}, {7, 50, 3, 1200},
    };
    // A frontier of 20 makes the wins on level 4 replays, which must still be able to improve its
    // record.
    Prefs::SetInt(ProgressKeys::NextLevel, 20);
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << step.stars << " stars, score " << step.score);
        PlayerProgress::OnLevelWon(4, step.score, step.stars);
        EXPECT_EQ(PlayerProgress::LevelStars(4), step.storedStars);
        EXPECT_EQ(PlayerProgress::BestScore(4), step.storedScore);
    }
    EXPECT_FALSE(PlayerProgress::RaiseLevelStars(4, -2));
    EXPECT_EQ(PlayerProgress::LevelStars(4), 3);
}

TEST_F(PlayerProgressTest, WinsBeyondTheAuthoredLevelsAreRecordedUnderTheFrontier) {
    Prefs::SetInt(ProgressKeys::NextLevel, 300);
    Prefs::SetInt(ProgressKeys::LastSelectedLevel, 300);
    PlayerProgress::OnLevelWon(/*authored level played*/ 17, 800, 2);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::LevelStars(300), -1), 2);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::LevelScore(300), -1), 800);
    EXPECT_FALSE(Prefs::HasKey(ProgressKeys::LevelStars(17)));
}

TEST_F(PlayerProgressTest, ALevelBeyondTheAuthoredOnesKeepsTheLevelDrawnAtItsFirstPlay) {
    Random random(7);
    // 250 is still authored, so it is played as itself and nothing is drawn.
    EXPECT_EQ(PlayerProgress::PlayedLevelFor(250, random), 250);
    const int32_t first = PlayerProgress::PlayedLevelFor(300, random);
    EXPECT_GE(first, 1);
    EXPECT_LE(first, 249);
    EXPECT_EQ(Prefs::GetInt(ProgressKeys::PlayedLevelFor(300), 0), first);
    // The generator moves on with each draw, so twenty equal answers show that the stored number
    // is used.
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(PlayerProgress::PlayedLevelFor(300, random), first);
    }
    // A stored number that is no authored level is drawn again.
    Prefs::SetInt(ProgressKeys::PlayedLevelFor(301), 9999);
    const int32_t redrawn = PlayerProgress::PlayedLevelFor(301, random);
    EXPECT_GE(redrawn, 1);
    EXPECT_LE(redrawn, 249);
}

TEST_F(PlayerProgressTest, PowerupUnitsNeverGoBelowZero) {
    EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Bomb), 0);
    EXPECT_FALSE(PlayerProgress::UsePowerupUnit(PowerupType::Bomb));
    PlayerProgress::AddPowerupUnits(PowerupType::Bomb, 3);
    EXPECT_TRUE(PlayerProgress::UsePowerupUnit(PowerupType::Bomb));
    EXPECT_EQ(Prefs::GetInt("num_boosters_1", -1), 2);
    // 2 units minus 10 stops at 0 instead of storing -8.
    PlayerProgress::AddPowerupUnits(PowerupType::Bomb, -10);
    EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Bomb), 0);
    EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Swap), 0);
}

TEST_F(PlayerProgressTest, ResetRemovesProgressAndEconomyButKeepsOtherSettings) {
    Prefs::SetInt(ProgressKeys::NextLevel, 40);
    Prefs::SetInt(ProgressKeys::LastSelectedLevel, 39);
    Prefs::SetInt(ProgressKeys::UnlockedNextLevel, 1);
    Prefs::SetInt(ProgressKeys::LevelStars(3), 2);
    Prefs::SetInt(ProgressKeys::LevelStars(120), 3);
    Prefs::SetInt(ProgressKeys::LevelScore(3), 999);
    Prefs::SetInt(ProgressKeys::PlayedLevelFor(301), 8);
    Prefs::SetInt(ProgressKeys::PowerupUnits(PowerupType::Swap), 4);
    Prefs::SetInt(EconomyKeys::Coins, 12);
    Prefs::SetInt(EconomyKeys::Lives, 1);
    Prefs::SetString(EconomyKeys::NextLifeTime, "123");
    Prefs::SetString(DailyReward::DateLastPlayedKey, "12/23/2026 00:00:00");
    Prefs::SetInt(DailyReward::DailyBonusDayKey, 3);
    Prefs::SetInt("sound_enabled", 0);
    Prefs::SetInt("music_enabled", 1);
    Prefs::SetString("Sound", "0.4");
    Prefs::SetInt("level_stars_note", 5);  // not a level's key

    // The new balances come from the configuration, 500 coins and 5 lives as the fixture sets
    // them, not from the 12 and 1 stored above.
    PlayerProgress::ResetProgress(config_);

    // The whole store is compared, so a leftover key fails as surely as a lost setting. Entries
    // are in byte order, which puts "Sound" before the lowercase names.
    const std::vector<PrefEntry> expected = {
        {"Sound", std::string("0.4")},
        {"level_stars_note", 5},
        {"music_enabled", 1},
        {"num_coins", 500},
        {"num_lives", 5},
        {"sound_enabled", 0},
    };
    EXPECT_EQ(Prefs::All(), expected);
    EXPECT_EQ(PlayerProgress::NextLevel(), 1);
    // With the last-played date removed, the daily reward is due again.
    EXPECT_TRUE(DailyReward::Status().Due);
}

}  // namespace
}  // namespace tb
