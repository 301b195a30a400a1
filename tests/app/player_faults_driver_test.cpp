// Faults a player met in a real window, replayed through the real executable:
// a press on a popup's button over the board, and a board no shuffle can solve.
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

// Nine columns, so that a button centred on the screen lies on the middle
// column's tiles; three colours in diagonal stripes.
Rows StripedBoard() {
    Rows rows;
    for (int row = 0; row < 9; ++row) {
        std::vector<std::string> cells;
        for (int column = 0; column < 9; ++column) {
            cells.push_back(fmt::format("C{}", (row + column) % 3));
        }
        rows.push_back(cells);
    }
    return rows;
}

class PlayerFaultsDriverTest : public test::DriverTest {
  protected:
    std::vector<std::string> Options() const override { return LevelsOptions("3"); }

    void Write(int number, const Rows& rows, const std::vector<int>& colours, int limit) {
        json record = test::LevelRecord(number, rows, colours);
        record["limit"] = limit;
        record["Moves"] = limit;
        std::ofstream(levels / fmt::format("{}.json", number)) << record.dump();
    }

    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }
};

TEST_F(PlayerFaultsDriverTest, APressOnAPopupsButtonOverTheBoardNeverSetsOffTheArmedBomb) {
    struct Case {
        const char* name;
        const char* presses;
    };
    const Case cases[] = {
        {"the pause popup's Continue", "click PauseButton\nwait 1\nclick ContinueButton\n"},
        {"the quit question's No",
         "click PauseButton\nwait 1\nclick QuitButton\nwait 1\nclick CancelButton\nwait 1\n"
         "click ContinueButton\n"},
        {"Continue pressed while the pause popup still grows in",
         "click PauseButton\nwait 0.3\nclick ContinueButton\n"},
    };
    Write(4, StripedBoard(), {0, 1, 2}, 20);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir fresh;
        auto run = RunIn(
            fresh, std::string("set-pref num_boosters_1 int 2\nset-pref num_boosters_0 int 1\n"
                               "start-level 4\nwait 4.5\nclick BombButton\nwait 1\ndump\n") +
                       c.presses + "wait 1.5\ndump\ncell down 0 8\ncell up 0 8\nwait 1\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const auto dumps = Dumps(run);
        ASSERT_EQ(dumps.size(), 3u);
        EXPECT_EQ(dumps[0]["game"]["powerupSelected"], true);
        // Back on the board: nothing went off under the popup's buttons.
        EXPECT_EQ(dumps[1]["popups"], json::array());
        EXPECT_EQ(dumps[1]["board"], dumps[0]["board"]);
        EXPECT_EQ(dumps[1]["game"]["score"], 0);
        EXPECT_EQ(dumps[1]["game"]["powerupSelected"], true) << "the bomb is still armed";
        // The bomb is the board's next tap's.
        EXPECT_NE(dumps[2]["board"], dumps[1]["board"]);
        EXPECT_EQ(dumps[2]["game"]["powerupSelected"], false);
    }
}

TEST_F(PlayerFaultsDriverTest, ABoardNoShuffleCanSolveEndsTheLevelLostWithoutSellingMoves) {
    // Two by two in four colours: never a chain, whatever the shuffle.
    Write(6, {{"C0", "C1"}, {"C2", "C3"}}, {0, 1, 2, 3}, 10);
    auto run =
        Run("set-pref num_coins int 500\nset-pref num_lives int 5\nset-pref num_boosters_0 int 1\n"
            "start-level 6\nwait 4.5\ndump\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["game"]["lost"], true);
    EXPECT_EQ(dumps[0]["popups"], json::array({"LosePopup"}))
        << "no offer of moves for a board without a chain";
    EXPECT_EQ(dumps[0]["coins"], 500);
    const json prefs = test::OutputValues(run, "prefs").at(0);
    EXPECT_EQ(prefs["num_lives"], 4) << "a lost level costs its life";
}

}  // namespace
}  // namespace tb
