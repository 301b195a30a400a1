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

Rows Split(const std::vector<std::string>& lines) {
    Rows rows;
    for (const std::string& line : lines) {
        auto& row = rows.emplace_back();
        for (size_t start = 0; start < line.size();) {
            size_t end = line.find(' ', start);
            end = end == std::string::npos ? line.size() : end;
            row.push_back(line.substr(start, end - start));
            start = end + 1;
        }
    }
    return rows;
}

// Level 1: a row of five colour-0 tiles that leaves a booster, and two more
// beside it to set it off. Level 2: a 5 x 5 board for the powerups. Refills
// come from colours 3 and 4, which neither board uses.
const Rows kBoosterLevel =
    Split({"C1 C2 C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2 C1 C2", "C0 C0 C0 C0 C0 C1 C2",
           "C2 C1 C2 C1 C0 C0 C1", "C1 C2 C1 C2 C1 C2 C1"});
const Rows kPowerupLevel = Split(
    {"C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2", "C0 C0 C0 C1 C2", "C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2"});

class BoostersDriverTest : public test::DriverTest {
  protected:
    void SetUp() override {
        std::ofstream(levels / "1.json") << test::LevelRecord(1, kBoosterLevel, {3, 4}).dump();
        std::ofstream(levels / "2.json") << test::LevelRecord(2, kPowerupLevel, {3, 4}).dump();
    }

    std::vector<std::string> Options() const override { return LevelsOptions("7"); }

    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }
    static Rows Cells(const json& dump) { return dump["board"]["cells"].get<Rows>(); }
    static int CountTokens(const Rows& cells, const std::string& part) {
        int count = 0;
        for (const auto& row : cells) {
            for (const auto& token : row) {
                count += token.find(part) != std::string::npos ? 1 : 0;
            }
        }
        return count;
    }
    static int Sounds(const test::RunResult& run, const std::string& name) {
        int count = 0;
        for (const json& sound : test::OutputValues(run, "sound")) {
            count += sound == name ? 1 : 0;
        }
        return count;
    }
};

TEST_F(BoostersDriverTest, LongChainLeavesABoosterThatAChainSetsOff) {
    const auto run =
        Run("start-level 1\nwait 4.2\n"
            "chain 0 2 1 2 2 2 3 2 4 2\n"
            "frames 1\n"
            "dump\n"
            "wait 1\n"
            "chain 4 2 4 3 5 3\n"
            "dump\n"
            "wait 3\n"
            "dump\n");
    ASSERT_EQ(run.exitCode, 0);
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u);
    // Five to the right: a diagonal booster on the chain's last tile.
    EXPECT_EQ(Cells(dumps[0])[2][4], "C0*3");
    EXPECT_EQ(CountTokens(Cells(dumps[0]), "*"), 1);
    // Taken into a chain, it is due to explode; input is locked.
    EXPECT_EQ(Cells(dumps[1])[2][4], "C0*3!");
    EXPECT_EQ(dumps[1]["game"]["inputLocked"], true);
    // It went off once; the board settled and is the player's again.
    EXPECT_EQ(Sounds(run, "Booster"), 1);
    EXPECT_EQ(CountTokens(Cells(dumps[2]), "*"), 0);
    EXPECT_EQ(CountTokens(Cells(dumps[2]), "!"), 0);
    EXPECT_EQ(CountTokens(Cells(dumps[2]), "E"), 0);
    EXPECT_EQ(dumps[2]["game"]["inputLocked"], false);
}

TEST_F(BoostersDriverTest, EachPowerupActsOnceOnItsTapAndSpendsOneUnit) {
    struct Case {
        const char* name;
        int type;
        std::string act;  // pointer commands, with a dump in the frame the powerup acts
        std::vector<std::pair<int, int>> cleared;
    };
    const std::vector<Case> cases = {
        {"Crusher", 0, "cell down 1 1\ndump\ncell up 1 1\n", {{1, 1}}},
        {"Bomb",
         1,
         "cell down 2 2\ndump\ncell up 2 2\n",
         {{1, 1}, {2, 1}, {3, 1}, {1, 2}, {2, 2}, {3, 2}, {1, 3}, {2, 3}}},
        {"ColorBomb", 3, "cell down 1 2\ndump\ncell up 1 2\n", {{0, 2}, {1, 2}, {2, 2}}},
        {"Swap", 2, "cell down 0 0\ncell move 3 3\ndump\ncell up 3 3\n", {}},
    };
    // Armed the way the tests arm it, and the way a player does: the button
    // (which acts once its press animation has played).
    const std::vector<std::string> armings = {"arm-powerup {}\n", "click {}Button\nwait 0.5\n"};
    for (const Case& c : cases) {
        for (const std::string& arming : armings) {
            SCOPED_TRACE(c.name + (" by " + arming));
            const auto run =
                Run(fmt::format("set-pref num_boosters_{0} int 2\n"
                                "start-level 2\n"
                                "wait 4.2\n"
                                "{1}"
                                "dump\n"
                                "{2}"
                                "wait 1\n"
                                "dump\n"
                                "prefs\n",
                                c.type, fmt::format(fmt::runtime(arming), c.name), c.act));
            ASSERT_EQ(run.exitCode, 0) << run.lines.back();
            const auto dumps = Dumps(run);
            ASSERT_EQ(dumps.size(), 3u);
            // Armed: the overlay is up and chains are blocked.
            EXPECT_EQ(dumps[0]["game"]["powerupSelected"], true);
            EXPECT_EQ(dumps[0]["game"]["inputLocked"], true);
            Rows expected = kPowerupLevel;
            for (const auto& [column, row] : c.cleared) {
                expected[static_cast<size_t>(row)][static_cast<size_t>(column)] = "E";
            }
            if (c.type == 2) {
                std::swap(expected[0][0], expected[3][3]);
            }
            EXPECT_EQ(Cells(dumps[1]), expected);
            // Settled, the overlay gone, one unit spent, no move counted.
            EXPECT_EQ(dumps[2]["game"]["powerupSelected"], false);
            EXPECT_EQ(dumps[2]["game"]["inputLocked"], false);
            EXPECT_EQ(CountTokens(Cells(dumps[2]), "E"), 0);
            const auto prefs = test::OutputValues(run, "prefs");
            ASSERT_EQ(prefs.size(), 1u);
            EXPECT_EQ(prefs[0][fmt::format("num_boosters_{}", c.type)], 1);
        }
    }
}

TEST_F(BoostersDriverTest, ArmingWithoutAUnitOrAnUnknownPowerupIsAnError) {
    for (const char* line : {"arm-powerup Crusher", "arm-powerup Hammer", "arm-powerup"}) {
        SCOPED_TRACE(line);
        // One bomb held, so the level hands out no free powerup.
        const auto run =
            Run(fmt::format("set-pref num_boosters_1 int 1\nstart-level 2\nwait 4.2\n{}\n", line));
        EXPECT_EQ(run.exitCode, 2);
        const auto errors = test::OutputValues(run, "error");
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].get<std::string>().find("arm-powerup"), std::string::npos);
    }
}

}  // namespace
}  // namespace tb
