#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/LevelRecords.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;
using Rows = std::vector<std::vector<std::string>>;

// A row of five colour-0 tiles that leaves a booster, two more beside it to
// set it off, and room for a powerup; refills come from colours 3 and 4.
const Rows kLevel = {{"C1", "C2", "C1", "C2", "C1", "C2", "C1"},
                     {"C2", "C1", "C2", "C1", "C2", "C1", "C2"},
                     {"C0", "C0", "C0", "C0", "C0", "C1", "C2"},
                     {"C2", "C1", "C2", "C1", "C0", "C0", "C1"},
                     {"C1", "C2", "C1", "C2", "C1", "C2", "C1"}};

// A played level as a player plays it (every press a pointer input): a long
// chain leaves a booster, a chain sets it off, the crusher is bought into use
// by its button and tapped onto a tile; then "Report a problem" on the pause
// popup. The dump after the report is the live end.
constexpr const char* kPlayed =
    "set-pref num_boosters_0 int 1\n"
    "start-level 1\n"
    "wait 4.2\n"
    "chain 0 2 1 2 2 2 3 2 4 2\n"
    "wait 1\n"
    "chain 4 2 4 3 5 3\n"
    "wait 3\n"
    "click CrusherButton\n"
    "wait 0.5\n"
    "tap 1 1\n"
    "wait 1.5\n"
    "dump\n"
    "prefs\n"
    "click PauseButton\n"
    "wait 0.5\n"
    "click ReportButton\n"
    "wait 0.5\n"
    "dump\n";

std::string Joined(const test::RunResult& run) {
    std::string all;
    for (const std::string& line : run.lines) {
        all += line + "\n";
    }
    return all;
}

class ProblemReportTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Level 1 goes on after the play below; level 2 is won by its booster.
        json going = test::LevelRecord(1, kLevel, {3, 4});
        going["Goals"][0]["Amount"] = 50;
        std::ofstream(levels / "1.json") << going.dump();
        std::ofstream(levels / "2.json") << test::LevelRecord(2, kLevel, {3, 4}).dump();
    }

    test::RunResult Run(const test::TempDir& dataDir, const std::string& script,
                        const std::vector<std::string>& extra = {}) {
        std::vector<std::string> command = {TB_EXECUTABLE,  "--headless",
                                            "--script",     "-",
                                            "--data-dir",   dataDir.Path().string(),
                                            "--levels-dir", levels.Path().string()};
        command.insert(command.end(), extra.begin(), extra.end());
        return test::RunWithInput(command, script);
    }

    static std::string ReadFile(const std::string& path) {
        std::ifstream file(path);
        std::stringstream text;
        text << file.rdbuf();
        return text.str();
    }

    // What a replay must reach: the board and the level's state.
    static json End(const json& dump) {
        return {{"board", dump["board"]},
                {"game", dump["game"]},
                {"coins", dump["coins"]},
                {"lives", dump["lives"]}};
    }

    test::TempDir played, replayed, levels;
};

TEST_F(ProblemReportTest, ReportOfAPlayedLevelReplaysToTheSameBoardScoreAndOutcome) {
    const auto run = Run(played, kPlayed, {"--seed", "11", "--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(run.exitCode, 0) << Joined(run);
    const auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    const json live = dumps[0];
    // The play did what it says: chains scored and the crusher was spent.
    ASSERT_GT(live["game"]["score"].get<int>(), 0);
    const auto sounds = test::OutputValues(run, "sound");
    EXPECT_NE(std::find(sounds.begin(), sounds.end(), json("Booster")), sounds.end());
    EXPECT_EQ(test::OutputValues(run, "prefs").at(0)["num_boosters_0"], 0);
    // The alert tells the player where the report went.
    EXPECT_EQ(dumps[1]["popups"], json::array({"PausePopup", "AlertPopup"}));

    const auto reports = test::OutputValues(run, "report");
    ASSERT_EQ(reports.size(), 1u);
    const std::string path = reports[0].get<std::string>();
    EXPECT_EQ(std::filesystem::path(path).parent_path(), played.Path());
    const std::string report = ReadFile(path);
    EXPECT_NE(report.find("# version "), std::string::npos);
    EXPECT_NE(report.find("# level 1, seed 11"), std::string::npos);
    EXPECT_NE(report.find("set-pref num_boosters_0 int 1"), std::string::npos) << report;
    // Headless there is nothing drawn, so no screenshot beside it.
    EXPECT_FALSE(std::filesystem::exists(path.substr(0, path.size() - 4) + ".png"));
    // And shared as the menu's share is.
    const auto shares = test::OutputValues(run, "share");
    ASSERT_EQ(shares.size(), 1u);
    EXPECT_NE(shares[0].get<std::string>().find(path), std::string::npos);

    // Replayed into a fresh store with no seed of its own, it ends where the
    // player was; the replay's one frame less (the report's press) changes
    // neither board nor score.
    const auto replay = Run(replayed, report);
    ASSERT_EQ(replay.exitCode, 0) << Joined(replay);
    const auto replayDumps = test::OutputValues(replay, "dump");
    ASSERT_EQ(replayDumps.size(), 1u);
    EXPECT_EQ(End(replayDumps[0]), End(dumps[1]));
    EXPECT_EQ(replayDumps[0]["popups"], json::array({"PausePopup"}));
}

TEST_F(ProblemReportTest, DriverReportOfAWonLevelReplaysToTheSameFrame) {
    // `report` takes every frame run so far, so the whole dump matches but for
    // the frames the replay's own start-up ran: the win, its popup and a
    // pointer still held.
    const auto run = Run(played,
                         "start-level 2\nwait 4.2\nchain 0 2 1 2 2 2 3 2 4 2\nwait 1\n"
                         "chain 4 2 4 3 5 3\nwait 3\n"
                         "pointer down 500 900\npointer move 520 910\nwait 0.2\ndump\nreport\n",
                         {"--seed", "3"});
    ASSERT_EQ(run.exitCode, 0) << Joined(run);
    const auto live = test::OutputValues(run, "dump");
    const auto reports = test::OutputValues(run, "report");
    ASSERT_EQ(live.size(), 1u);
    ASSERT_EQ(reports.size(), 1u);
    const auto replay = Run(replayed, ReadFile(reports[0].get<std::string>()));
    ASSERT_EQ(replay.exitCode, 0) << Joined(replay);
    const auto replayDumps = test::OutputValues(replay, "dump");
    ASSERT_EQ(replayDumps.size(), 1u);
    ASSERT_TRUE(live[0]["game"]["won"].get<bool>());
    json a = replayDumps[0], b = live[0];
    for (json* dump : {&a, &b}) {
        dump->erase("frame");
        dump->erase("time");
    }
    EXPECT_EQ(a, b);
}

TEST_F(ProblemReportTest, ReportWithoutALevelHoldsTheVersionAndTheStore) {
    const auto run = Run(played, "set-pref num_coins int 42\nreport\n");
    ASSERT_EQ(run.exitCode, 0) << Joined(run);
    const auto reports = test::OutputValues(run, "report");
    ASSERT_EQ(reports.size(), 1u);
    const std::string report = ReadFile(reports[0].get<std::string>());
    EXPECT_NE(report.find("No level was played"), std::string::npos);
    EXPECT_NE(report.find("# set-pref num_coins int 42"), std::string::npos) << report;
}

TEST_F(ProblemReportTest, StepAndReplayLevelRefuseMalformedLines) {
    const std::vector<std::string> bad = {
        "step\n",
        "step 0.016 0\n",
        "step -1 1\n",
        "step 0.016 1 jump\n",
        "step 0.016 1 down 3\n",
        "replay-level 1 sideways 5\n",
        "replay-level 0 map 5\n",
        "replay-level 1 map x\n",
        "replay-level 1 map 5 shared\n",
    };
    for (const std::string& line : bad) {
        SCOPED_TRACE(line);
        const auto run = Run(played, line);
        EXPECT_EQ(run.exitCode, 2);
        EXPECT_EQ(test::OutputValues(run, "error").size(), 1u);
    }
}

}  // namespace
}  // namespace tb
