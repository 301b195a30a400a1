/*
 * Plays small three-by-three levels to a win or a loss and checks the state the game reports on
 * the way. Each test saves its level with Write before Run starts the program that loads it. The
 * dump commands in the script come back through Games as snapshots in script order, so the indexes
 * a test uses follow the order of its dumps. Log texts and sound names from the same run back up
 * the outcome.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/LevelRecords.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// Colour 0 only in the middle row; refills come in colour 5.
const Rows kRowOfThree = {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}};

// Only the id named by field is overwritten, the others stay 0: Goal(2, "SlotType", 1, 1) asks for
// one slot of type 1. A misspelt field would add a new key and leave the intended id at 0.
json Goal(int type, const char* field, int what, int amount) {
    json goal = {{"Type", type},    {"ColorTileType", 0}, {"RandomColorTileType", 0},
                 {"SlotType", 0},   {"BlockerType", 0},   {"CollectibleType", 0},
                 {"Amount", amount}};
    goal[field] = what;
    return goal;
}

// Whole levels played through the real executable: the goals, score and
// limit it reports, and the win or loss it reaches.
class LevelOutcomeTest : public test::DriverTest {
  protected:
    // With limitType 0 the limit is read back as movesLeft, with limitType 1 as seconds in
    // timeLeft.
    void Write(int number, const Rows& rows, const std::vector<json>& goals, int limitType,
               int limit) {
        json record = test::LevelRecord(number, rows, {5});
        record["Goals"] = goals;
        record["limitType"] = limitType;
        record["limit"] = limit;
        // The stream is a temporary, so the file is flushed and closed when this statement ends,
        // before the program is started.
        std::ofstream(levels / fmt::format("{}.json", number)) << record.dump();
    }

    std::vector<std::string> Options() const override { return LevelsOptions("7"); }

    static std::vector<json> Games(const test::RunResult& run) {
        std::vector<json> games;
        for (const json& dump : test::OutputValues(run, "dump")) {
            games.push_back(dump["game"]);
        }
        return games;
    }

    static std::vector<std::string> Logs(const test::RunResult& run) { return test::LogTexts(run); }

    static bool Logged(const test::RunResult& run, const std::string& text) {
        // Held in one vector because begin and end must belong to the same container; two calls to
        // Logs would not give that.
        const auto texts = Logs(run);
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    }

    static int Count(const test::RunResult& run, const std::string& sound) {
        int count = 0;
        for (const json& name : test::OutputValues(run, "sound")) {
            count += name == sound ? 1 : 0;
        }
        return count;
    }
};

TEST_F(LevelOutcomeTest, ALevelIsWonWhenItsLastGoalIsMetOnTheLastMove) {
    // Three colour-0 tiles and an ice slot under one of them, in two moves.
    const Rows rows = {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}, {"C0/1", "C0", "C0"}};
    // The board holds six colour-0 tiles, so the goal of 6 takes both rows of three and therefore
    // both moves.
    Write(4, rows, {Goal(0, "ColorTileType", 0, 6), Goal(2, "SlotType", 1, 1)}, 0, 2);
    // A chain lists column and row pairs: 0 2 1 2 2 2 is the bottom row from left to right.
    auto run =
        Run("start-level 4\nwait 4.2\ndump\nchain 0 2 1 2 2 2\nwait 1\ndump\n"
            "chain 0 1 1 1 2 1\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto games = Games(run);
    ASSERT_EQ(games.size(), 3u);
    const json start = games[0];
    EXPECT_EQ(start["movesLeft"], 2);
    EXPECT_EQ(start["score"], 0);
    EXPECT_EQ(start["goals"], json::parse(R"([{"type": 0, "remaining": 6, "completed": false},
                              {"type": 2, "remaining": 1, "completed": false}])"));
    // The bottom row went first: the slot goal is met, the colour goal is half way.
    const json first = games[1];
    EXPECT_EQ(first["movesLeft"], 1);
    EXPECT_EQ(first["score"], 30);
    EXPECT_EQ(first["goals"][0]["remaining"], 3);
    EXPECT_EQ(first["goals"][1]["completed"], true);
    EXPECT_EQ(first["won"], false);
    EXPECT_EQ(first["lost"], false);
    // The top row fell into the middle: the second move meets the last goal.
    const json last = games[2];
    EXPECT_EQ(last["movesLeft"], 0);
    EXPECT_EQ(last["score"], 60);
    EXPECT_EQ(last["goals"][0]["completed"], true);
    EXPECT_EQ(last["won"], true);
    EXPECT_EQ(last["lost"], false) << "the win beats the loss on the last move";
    EXPECT_TRUE(Logged(run, "Level 4 won with a score of 60"));
    EXPECT_EQ(Count(run, "ReachedGoal"), 2);
}

TEST_F(LevelOutcomeTest, ALevelIsLostWhenItsMovesRunOutWithGoalsOpen) {
    // Refills bring no colour 0, so the single move collects three of the four wanted and 4 - 3 =
    // 1 stays open.
    Write(5, kRowOfThree, {Goal(0, "ColorTileType", 0, 4)}, 0, 1);
    // The first dump catches the move already spent but the result still pending; the second comes
    // a second later.
    auto run = Run("start-level 5\nwait 4.2\nchain 0 1 1 1 2 1\nframes 5\ndump\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto games = Games(run);
    ASSERT_EQ(games.size(), 2u);
    EXPECT_EQ(games[0]["movesLeft"], 0);
    EXPECT_EQ(games[0]["lost"], false) << "decided once the board has settled";
    EXPECT_EQ(games[1]["lost"], true);
    EXPECT_EQ(games[1]["won"], false);
    EXPECT_EQ(games[1]["goals"][0]["remaining"], 1);
    EXPECT_TRUE(Logged(run, "Level 5 lost with a score of 30"));
}

TEST_F(LevelOutcomeTest, ATimedLevelCountsDownAfterItsStartAndIsLostWhenTheTimeRunsOut) {
    // Nine is out of reach with three colour-0 tiles, so only the clock can end this level.
    Write(6, kRowOfThree, {Goal(0, "ColorTileType", 0, 9)}, 1, 3);
    auto run =
        Run("start-level 6\ndump\nwait 2.6\nchain 0 1 1 1 2 1\nwait 1\ndump\nwait 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto games = Games(run);
    ASSERT_EQ(games.size(), 3u);
    EXPECT_EQ(games[0]["limitType"], 1);
    EXPECT_EQ(games[0]["timeLeft"], 3.0);
    // A timed level shows no moves from the outset, so zero here must not count as a loss.
    EXPECT_EQ(games[0]["movesLeft"], 0);
    // The countdown is armed at 2.5 s, when the goals popup (closed by
    // 1.2 s) is long gone: about 1.1 s of it have run.
    EXPECT_GT(games[1]["timeLeft"].get<double>(), 1.2);
    EXPECT_LT(games[1]["timeLeft"].get<double>(), 2.2);
    EXPECT_EQ(games[1]["score"], 30);
    EXPECT_EQ(games[1]["lost"], false);
    // The script has run 2.6 + 1 + 3 = 6.6 s by now, past the 2.5 + 3 = 5.5 s at which the
    // countdown ends.
    EXPECT_LT(games[2]["timeLeft"].get<double>(), 1.0);
    EXPECT_EQ(games[2]["lost"], true);
    EXPECT_EQ(games[2]["outOfTime"], true);
    EXPECT_EQ(games[2]["won"], false);
}

}  // namespace
}  // namespace tb
