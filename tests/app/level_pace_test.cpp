/*
 * Measures how long the start, the goals popup, the win outro and the quit take, using the game
 * time in the dumps. The fixture's constructor saves two levels that a single chain wins, and the
 * tests then build scripts that sample the game at short fixed intervals. Each measurement looks
 * for the first sample in which a popup or the curtain appears or is gone, so its precision is
 * that of the sampling step. The samples must run on past the limit being checked, or a slow
 * change would look like one that never came.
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

// How soon a level is the player's, and how soon it lets go, in game time,
// played through the real executable.
class LevelPaceTest : public test::DriverTest {
  protected:
    std::vector<std::string> Options() const override { return LevelsOptions("5"); }

    // GoogleTest builds a new fixture for each test, so both files are in place before a test body
    // runs its script.
    LevelPaceTest() {
        // Colour 0 only in the middle row: one chain wins the level with
        // nineteen moves left, which the end-game award turns into boosters.
        json record =
            test::LevelRecord(1, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}}, {5});
        record["Goals"][0]["Amount"] = 3;
        record["EndGameAward"] = true;
        std::ofstream(levels.Path() / "1.json") << record.dump();
        // Level 2: the largest board, the same one chain wins with 39 moves
        // left, which is more award boosters than half its cells.
        std::vector<std::vector<std::string>> rows(9, std::vector<std::string>(9));
        // Colour 0 fills only the first three cells of row 4. Elsewhere a step right adds 1 and a
        // step down adds 2, modulo 4, so neighbours differ even diagonally and offer no other
        // chain at the start: cell (0, 0) is C1, (1, 0) is C2, (0, 1) is C3 and (1, 1) is C4.
        for (int y = 0; y < 9; ++y) {
            for (int x = 0; x < 9; ++x) {
                rows[static_cast<size_t>(y)][static_cast<size_t>(x)] =
                    y == 4 && x < 3 ? "C0" : fmt::format("C{}", 1 + (x + 2 * y) % 4);
            }
        }
        json large = test::LevelRecord(2, rows, {1, 2, 3, 4});
        large["Goals"][0]["Amount"] = 3;
        large["EndGameAward"] = true;
        large["limit"] = 40;
        large["Moves"] = 40;
        std::ofstream(levels.Path() / "2.json") << large.dump();
    }

    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }

    // A dump every quarter of a second for that many seconds.
    static std::string Watch(float seconds) {
        std::string script;
        // A quarter is exact in binary, so the float counter gathers no error: Watch(2) gives 8
        // dumps and Watch(10) gives 40.
        for (float t = 0; t < seconds; t += 0.25f) {
            script += "wait 0.25\ndump\n";
        }
        return script;
    }

    static bool Shows(const json& dump, const std::string& popup) {
        for (const json& name : dump["popups"]) {
            if (name == popup) {
                return true;
            }
        }
        return false;
    }

    // What a player does on the map to start level 1.
    static constexpr const char* kPressLevelButton = "scene 2\nwait 2\nclick LevelButton1\n";
};

TEST_F(LevelPaceTest, TheBoardTakesAChainWithinTwoSecondsOfTheLevelButton) {
    // The chain is sent exactly 2 s after the first dump; the 2.3 s allowed below leaves room for
    // the ten frames that follow it. A board not yet ready would ignore the chain and keep its
    // moves, which the movesLeft check would show.
    const auto run =
        Run(std::string(kPressLevelButton) + "dump\nwait 2\nchain 0 1 1 1 2 1\nframes 10\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"]["name"], "LevelMap") << "timed from the press on the map";
    EXPECT_LE(dumps[1]["time"].get<double>() - dumps[0]["time"].get<double>(), 2.3);
    EXPECT_EQ(dumps[1]["game"]["movesLeft"], 19) << "the chain was taken";
    EXPECT_EQ(dumps[1]["game"]["score"], 30);
}

TEST_F(LevelPaceTest, TheGoalsPopupClosesOnATapAnywhereOrByItselfSoon) {
    struct Case {
        const char* what;
        std::string touch;
        double gone;  // seconds after it is first seen, at the latest
    };
    const Case cases[] = {
        {"a tap in a corner", "pointer down 40 60\npointer up 40 60\n", 0.6},
        {"untouched", "", 1.6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The press, the scene change and the popup's first moments.
        std::string script = std::string(kPressLevelButton) + "frames 30\ndump\n";
        // The dump before the touch lets the popup be seen while still open, and two seconds of
        // samples reach past the longest limit, 1.6 s.
        script += c.touch + Watch(2);
        const auto run = Run(script);
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        // A negative value means not yet observed. Both keep their first hit, and gone is taken
        // only after seen, so samples from before the popup opened do not count as its closing.
        double seen = -1, gone = -1;
        for (const json& dump : Dumps(run)) {
            const bool shown = Shows(dump, "LevelGoalsPopup");
            if (shown && seen < 0) {
                seen = dump["time"].get<double>();
            }
            if (!shown && seen >= 0 && gone < 0) {
                gone = dump["time"].get<double>();
            }
        }
        ASSERT_GE(seen, 0) << "the goals were shown";
        ASSERT_GE(gone, 0) << "and went";
        EXPECT_LE(gone - seen, c.gone) << "shown at " << seen << ", gone at " << gone;
    }
}

TEST_F(LevelPaceTest, TheGoalsPopupIsSeenClearOfTheSceneChangesCurtain) {
    // The popup and the curtain ("Face", there while the curtain is) every
    // twentieth of a second after the press.
    std::string script = kPressLevelButton;
    // Each round prints one dump and one inspect, so entry i of both lists describes the same
    // moment. The equal sizes checked below keep that pairing valid.
    for (int i = 0; i < 40; ++i) {
        script += "wait 0.05\ndump\ninspect Face\n";
    }
    const auto run = Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    const auto curtain = test::OutputValues(run, "inspect");
    ASSERT_EQ(dumps.size(), curtain.size());
    double shown = 0, clear = 0;
    for (size_t i = 0; i < dumps.size(); ++i) {
        if (Shows(dumps[i], "LevelGoalsPopup")) {
            // Each sample stands for the 0.05 s before it, so the sums are approximate durations:
            // 20 samples with the popup make about 1 s.
            shown += 0.05;
            clear += curtain[i]["found"] == true ? 0 : 0.05;
        }
    }
    EXPECT_GT(shown, 0.9) << "the goals are shown";
    EXPECT_GE(clear, 0.6) << "and seen, the curtain gone, for most of that time";
}

TEST_F(LevelPaceTest, UntouchedTheWinOutroReachesTheWinPopupWithinFourSeconds) {
    struct Case {
        const char* what;
        int level;
        const char* chain;
    };
    const Case cases[] = {
        {"a small board, 19 moves left", 1, "chain 0 1 1 1 2 1"},
        {"the largest board, 39 moves left", 2, "chain 0 4 1 4 2 4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The dump right after the chain starts the clock. Watching for 10 s, well past the 4 s
        // limit, lets a late popup fail with its real time instead of as missing.
        const auto run =
            Run(fmt::format("start-level {}\nwait 2\n{}\ndump\n", c.level, c.chain) + Watch(10));
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const auto dumps = Dumps(run);
        ASSERT_FALSE(dumps.empty());
        const double chained = dumps[0]["time"].get<double>();
        double won = -1;
        bool awarded = false;
        for (const json& dump : dumps) {
            // Latched, because the sequence may be over again in later dumps.
            awarded = awarded || dump["game"]["endGameSequence"] == true;
            if (won < 0 && Shows(dump, "WinPopup")) {
                won = dump["time"].get<double>();
            }
        }
        EXPECT_TRUE(awarded) << "the moves left were turned into boosters";
        ASSERT_GE(won, 0) << "the win popup opened";
        // The popup's time is that of the first dump showing it, up to about a quarter second
        // after it opened, so the check errs on the strict side.
        EXPECT_LE(won - chained, 4.0);
    }
}

TEST_F(LevelPaceTest, QuitReachesTheMapThroughTheStandardSceneChange) {
    std::string script =
        "start-level 1\nwait 2\nclick PauseButton\nwait 0.5\nclick QuitButton\nwait 0.5\n"
        "click AcceptButton\n";
    // The scene change's curtain ("Face") every quarter of a second.
    for (int i = 0; i < 12; ++i) {
        script += "wait 0.25\ninspect Face\n";
    }
    script += "dump\n";
    const auto run = Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto inspected = test::OutputValues(run, "inspect");
    ASSERT_EQ(inspected.size(), 12u);
    int lowered = -1, risen = -1;
    // Finds the first sample with the curtain and the first one without it after that. The samples
    // before it comes down also lack it, hence the test on lowered.
    for (int i = 0; i < 12; ++i) {
        const bool shown = inspected[static_cast<size_t>(i)]["found"] == true;
        if (shown && lowered < 0) {
            lowered = i;
        }
        if (!shown && lowered >= 0 && risen < 0) {
            risen = i;
        }
    }
    ASSERT_GE(lowered, 0) << "the map comes through the scene change";
    ASSERT_GE(risen, 0) << "which is over";
    // Sample i is taken (i + 1) * 0.25 s after the accept, so risen = 5 means 1.5 s and the latest
    // index allowed is 7.
    EXPECT_LE((risen + 1) * 0.25, 2.0) << "about 1.5 s after the accept";
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"]["name"], "LevelMap");
}

}  // namespace
}  // namespace tb
