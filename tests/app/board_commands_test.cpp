/*
 * Runs the driver with short scripts and checks the exit code and the JSON values it prints under
 * keys such as "dump", "sound" and "error". BoardCommandsTest writes the shared level and reads
 * that output; BoardScriptTest adds small levels made for each case. Level files have to be
 * written before Run. Scripts that play a level wait 4.2 s after start-level before they touch the
 * board. Boards are compared as rows of text tokens, top row first, with "E" for an emptied cell.
 */
#include <gtest/gtest.h>

#include <algorithm>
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

// Level 1: fixed colours, the only colour-0 tiles the three in row 2; refills
// draw from colours 3 and 4, which the level's own tiles never use.
const std::vector<std::vector<int>> kLevelColours = {
    {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}, {0, 0, 0, 1, 2}, {1, 2, 1, 2, 1}, {2, 1, 2, 1, 2}};

class BoardCommandsTest : public test::DriverTest {
  protected:
    void SetUp() override {
        WriteLevel(1);
        // The JSON breaks off after the width, so level 2 cannot be parsed; the broken-level test
        // depends on that.
        std::ofstream(levels / "2.json") << R"({"Number": 2, "Width": 5,)";
    }

    void WriteLevel(int number) {
        Rows rows;
        for (const auto& row : kLevelColours) {
            auto& tokens = rows.emplace_back();
            for (const int colour : row) {
                // Each number becomes a colour token: the row 0, 0, 0, 1, 2 is written as C0 C0 C0
                // C1 C2.
                tokens.push_back(fmt::format("C{}", colour));
            }
        }
        // The stream is a temporary that closes at the end of the statement, so the file is
        // complete before a run reads it.
        std::ofstream(levels / fmt::format("{}.json", number))
            << test::LevelRecord(number, rows, {3, 4}).dump();
    }

    std::vector<std::string> Options() const override { return LevelsOptions("7"); }

    static std::vector<json> Lines(const test::RunResult& run, const std::string& key) {
        std::vector<json> lines = test::OutputValues(run, key);
        // The app's music starts with the start scene; these tests hear the board.
        std::erase(lines, json("music_loop"));
        return lines;
    }

    // The sounds of the board: the start popups' own open and close sounds left out.
    static std::vector<json> BoardSoundLines(const test::RunResult& run) {
        std::vector<json> sounds;
        for (const json& sound : Lines(run, "sound")) {
            if (sound != "PopupOpen" && sound != "PopupClose") {
                sounds.push_back(sound);
            }
        }
        return sounds;
    }

    static std::vector<Rows> BoardDumps(const test::RunResult& run) {
        std::vector<Rows> boards;
        for (const json& dump : Lines(run, "dump")) {
            // A dump without a board gives empty rows instead of being left out, so a board keeps
            // the index of its dump.
            boards.push_back(dump["board"].is_null() ? Rows{} : dump["board"]["cells"].get<Rows>());
        }
        return boards;
    }

    // The untouched level in the form a dump gives. It comes from the same table as WriteLevel, so
    // the file and the expectation change together.
    static Rows LevelTokens() {
        Rows rows;
        for (const auto& row : kLevelColours) {
            std::vector<std::string> tokens;
            for (const int colour : row) {
                tokens.push_back(fmt::format("C{}", colour));
            }
            rows.push_back(tokens);
        }
        return rows;
    }
};

TEST_F(BoardCommandsTest, StartLevelShowsTheGameSceneAndTheLevelsBoard) {
    auto run = Run("start-level 1\nwait 4.2\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    const auto scenes = Lines(run, "scene");
    ASSERT_FALSE(scenes.empty());
    // Only the last scene line counts, as other scenes may be shown on the way to the game.
    EXPECT_EQ(scenes.back(), json({{"index", 3}, {"name", "Game"}}));
    const auto dumps = Lines(run, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["board"]["width"], 5);
    EXPECT_EQ(dumps[0]["board"]["height"], 5);
    EXPECT_EQ(dumps[0]["board"]["cells"].get<Rows>(), LevelTokens());
    EXPECT_EQ(dumps[0]["game"]["level"], 1);
    EXPECT_EQ(dumps[0]["game"]["inputLocked"], false);
}

TEST_F(BoardCommandsTest, ALevelNumberOnTheCommandLineOpensThatLevel) {
    WriteLevel(3);
    // The level number goes in as a program argument and the script has no start-level, so the
    // board can only come from the command line. Three frames are enough for it to be built.
    auto run = Run("frames 3\ndump\n", {"3"});
    ASSERT_EQ(run.exitCode, 0);
    const auto dumps = Lines(run, "dump");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["scene"]["name"], "Game");
    EXPECT_EQ(dumps[0]["game"]["level"], 3);
    EXPECT_EQ(dumps[0]["board"]["cells"].get<Rows>(), LevelTokens());
}

TEST_F(BoardCommandsTest, ChainOfThreeIsDestroyedAndTheColumnsFallAndRefill) {
    // chain takes column and row pairs: 0 2 1 2 2 2 links columns 0, 1 and 2 of row 2, the three
    // C0 tiles. The first dump follows the release at once, the second comes a second later, when
    // the board has settled.
    auto run = Run("start-level 1\nwait 4.2\nchain 0 2 1 2 2 2\ndump\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    // The chain scores 30, the fixture's three-star score: the bar lights its stars.
    EXPECT_EQ(BoardSoundLines(run),
              (std::vector<json>{"Connect", "Connect", "Connect", "TileMatch", "StarProgressBar",
                                 "StarProgressBar", "StarProgressBar", "TileFalling"}));
    const auto boards = BoardDumps(run);
    ASSERT_EQ(boards.size(), 2u);
    const Rows level = LevelTokens();
    // Nothing has fallen yet in the first dump, so the three chained cells are still empty.
    for (int column = 0; column < 3; ++column) {
        EXPECT_EQ(boards[0][2][column], "E") << "chain cell " << column << " is destroyed";
    }

    const Rows& settled = boards[1];
    int pieces = 0;
    for (const auto& row : settled) {
        pieces += static_cast<int>(
            std::count_if(row.begin(), row.end(), [](const std::string& t) { return t != "E"; }));
    }
    // The board has 5 x 5 = 25 cells, so a full count means refills have replaced the three
    // destroyed tiles.
    EXPECT_EQ(pieces, 25);
    for (int column = 0; column < 5; ++column) {
        SCOPED_TRACE(fmt::format("column {}", column));
        // Columns 0 to 2 each lost their tile in row 2, so rows 0 and 1 move down by one and a new
        // piece takes row 0. In column 0 the level's C1 and C2 end up in rows 1 and 2. Columns 3
        // and 4 lost nothing and keep their tiles.
        if (column < 3) {
            // Only a refill can be C3 or C4, which tells a new piece from one that merely moved.
            EXPECT_TRUE(settled[0][column] == "C3" || settled[0][column] == "C4")
                << settled[0][column];
            EXPECT_EQ(settled[1][column], level[0][column]);
            EXPECT_EQ(settled[2][column], level[1][column]);
        } else {
            for (int row = 0; row < 3; ++row) {
                EXPECT_EQ(settled[row][column], level[row][column]);
            }
        }
        // Rows 3 and 4 lie below the chain, so no column may change there.
        EXPECT_EQ(settled[3][column], level[3][column]);
        EXPECT_EQ(settled[4][column], level[4][column]);
    }
    EXPECT_EQ(Lines(run, "dump").back()["game"]["inputLocked"], false);
}

TEST_F(BoardCommandsTest, ChainsThatAreNoMatchLeaveTheBoard) {
    struct Case {
        const char* chain;
        std::vector<json> sounds;  // a tile of another colour is never linked
    };
    // The first chain links two C0 tiles, one short of a match. The second goes C1, C2, C1 and
    // links only its first tile: the last has the right colour again but still adds no Connect.
    // The third goes C0, C1, C2 and also stops at one.
    const Case cases[] = {
        {"chain 0 2 1 2", {"Connect", "Connect"}},
        {"chain 0 3 1 3 2 3", {"Connect"}},
        {"chain 2 2 3 2 4 2", {"Connect"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chain);
        // The wait before the dump leaves time for a wrong match to clear tiles and refill them,
        // which the comparison with the level would then show.
        auto run = Run(fmt::format("start-level 1\nwait 4.2\n{}\nwait 1\ndump\n", c.chain));
        ASSERT_EQ(run.exitCode, 0);
        EXPECT_EQ(BoardSoundLines(run), c.sounds);
        const auto boards = BoardDumps(run);
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0], LevelTokens());
        EXPECT_EQ(Lines(run, "dump")[0]["game"]["inputLocked"], false);
    }
}

TEST_F(BoardCommandsTest, CellCommandsOffTheBoardOrOutsideTheGameAreErrors) {
    struct Case {
        const char* script;
        const char* named;
    };
    // Valid columns and rows run from 0 to 4 on this board, so 5 is the first value past the edge.
    // Other cases give chain no cells or half a pair, name an unknown cell action, or ask for
    // level 0. The last four act with no game on screen; the final one leaves a running level for
    // scene 1 first, so a board shown earlier must not count.
    const Case cases[] = {
        {"start-level 1\nwait 4.2\nchain 0 2 1 2 5 2\n", "chain"},
        {"start-level 1\nwait 4.2\nchain 0 -1\n", "chain"},
        {"start-level 1\nwait 4.2\nchain\n", "chain"},
        {"start-level 1\nwait 4.2\nchain 0 2 1\n", "chain"},
        {"start-level 1\nwait 4.2\ncell down 0 5\n", "cell"},
        {"start-level 1\nwait 4.2\ncell sideways 0 0\n", "cell"},
        {"start-level 1\nwait 4.2\ntap 9 9\n", "tap"},
        {"start-level 0\nwait 4.2\n", "start-level"},
        {"frames 1\nchain 0 0 1 0 2 0\n", "chain"},
        {"frames 1\ncell down 0 0\n", "cell"},
        {"frames 1\ntap 0 0\n", "tap"},
        {"start-level 1\nwait 4.2\nscene 1\nframes 2\ncell down 0 0\n", "cell"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.script);
        // The added echo shows whether the script went on: an error has to end the run with code 2
        // before the echo is reached.
        auto run = Run(std::string(c.script) + "echo after\n");
        EXPECT_EQ(run.exitCode, 2);
        const auto errors = Lines(run, "error");
        ASSERT_EQ(errors.size(), 1u);
        // The message is only searched for the command's name, so its wording can change freely.
        EXPECT_NE(errors[0].get<std::string>().find(c.named), std::string::npos) << errors[0];
        EXPECT_TRUE(Lines(run, "echo").empty()) << "nothing runs after the error";
    }
}

TEST_F(BoardCommandsTest, ABrokenLevelFileIsLoggedAndTheGameGoesOn) {
    // Both levels are started in one run, so the second dump shows that the failed load leaves
    // nothing behind that would stop a good level.
    auto run =
        Run("start-level 2\nwait 4.2\nframes 3\ndump\nstart-level 1\nwait 4.2\ndump\necho after\n");
    ASSERT_EQ(run.exitCode, 0);
    bool named = false;
    for (const json& log : Lines(run, "log")) {
        // Other log lines may appear, even other errors; one error that names 2.json is enough.
        if (log["level"] == "error" &&
            log["text"].get<std::string>().find("2.json") != std::string::npos) {
            named = true;
        }
    }
    EXPECT_TRUE(named) << "an error log line names the broken file";
    const auto dumps = Lines(run, "dump");
    // Stops the test here if a dump is missing, since both are indexed below.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"]["name"], "Game");
    EXPECT_TRUE(dumps[0]["board"].is_null()) << "no board is built from a broken record";
    EXPECT_EQ(dumps[0]["game"]["level"], 2);
    // The next level still plays.
    EXPECT_EQ(dumps[1]["board"]["cells"].get<Rows>(), LevelTokens());
    EXPECT_EQ(Lines(run, "echo"), std::vector<json>{"after"});
}

// Scripts over small levels written for each case.
class BoardScriptTest : public BoardCommandsTest {
  protected:
    // Unlike WriteLevel, this takes the cells and the refill colours from the case. Writing a
    // number again replaces that level's file.
    void Write(int number, const Rows& rows, const std::vector<int>& colours) {
        std::ofstream(levels / fmt::format("{}.json", number))
            << test::LevelRecord(number, rows, colours).dump();
    }

    static std::vector<std::string> Sounds(const test::RunResult& run) {
        std::vector<std::string> names;
        for (const json& sound : BoardSoundLines(run)) {
            // The score bar lights its stars with a sound of its own; these
            // cases are about the board's sounds.
            if (sound != "StarProgressBar") {
                names.push_back(sound.get<std::string>());
            }
        }
        return names;
    }

    static int Count(const std::vector<std::string>& names, const std::string& name) {
        return static_cast<int>(std::count(names.begin(), names.end(), name));
    }
};

TEST_F(BoardScriptTest, AChainBreaksTheSlotsUnderItAndTheStoneAndWoodBesideIt) {
    struct Case {
        const char* name;
        Rows rows;
        Rows afterRelease;  // the board in the frame of the release
        std::vector<std::string> sounds;
    };
    // The sounds of a three-tile chain that breaks nothing else. Whatever else breaks is heard
    // between the last Connect and the TileMatch, as the cases with stone, wood, ice and jelly
    // expect.
    const std::vector<std::string> plain = {"Connect", "Connect", "Connect", "TileMatch"};
    // B0 is grass, B1 stone and B2 wood, and a number after a slash marks the slot under a tile.
    // In the ice and jelly case the slots under the chained tiles break, while the C1/1 below the
    // chain keeps its own.
    const std::vector<Case> cases = {
        {"stone below",
         {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "B1", "C2"}},
         {{"C1", "C2", "C1"}, {"E", "E", "E"}, {"C2", "E", "C2"}},
         {"Connect", "Connect", "Connect", "Stone", "TileMatch"}},
        {"wood above two chain cells, broken once",
         {{"C1", "B2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}},
         {{"C1", "E", "C1"}, {"E", "E", "E"}, {"C2", "C1", "C2"}},
         {"Connect", "Connect", "Connect", "Wood", "TileMatch"}},
        {"grass stays",
         {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "B0", "C2"}},
         {{"C1", "C2", "C1"}, {"E", "E", "E"}, {"C2", "B0", "C2"}},
         plain},
        {"stone diagonal to the chain stays",
         {{"C1", "C2", "C1", "C2"}, {"C0", "C0", "C0", "C1"}, {"C2", "C1", "C2", "B1"}},
         {{"C1", "C2", "C1", "C2"}, {"E", "E", "E", "C1"}, {"C2", "C1", "C2", "B1"}},
         plain},
        {"ice and jelly under the chain",
         {{"C1", "C2", "C1"}, {"C0/1", "C0/2", "C0"}, {"C2", "C1/1", "C2"}},
         {{"C1", "C2", "C1"}, {"E", "E", "E"}, {"C2", "C1/1", "C2"}},
         {"Connect", "Connect", "Connect", "Ice", "Jelly", "TileMatch"}},
        {"a long chain keeps its last tile and the slot under it",
         {{"C0", "C0", "C0", "C0", "C0/2"}, {"C1", "C2", "C1", "C2", "C1"}},
         {{"E", "E", "E", "E", "C0/2"}, {"C1", "C2", "C1", "C2", "C1"}},
         {"Connect", "Connect", "Connect", "Connect", "Connect", "TileMatch"}},
    };
    int number = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Refills would be C5, a colour no case uses, so a refill in the dump could not pass for
        // an original tile.
        Write(number, c.rows, {5});
        std::string chain = "chain";
        const int width = static_cast<int>(c.rows.front().size());
        // The long-chain level has two rows and its C0 tiles on top; the levels with three rows
        // have theirs in the middle.
        const int row = c.rows.size() == 2 ? 0 : 1;
        // A width of 5 means the long chain, so all five columns are linked. A width of 4 still
        // links three, which leaves the last column out and its stone diagonal to the chain. A
        // level three wide gives "chain 0 1 1 1 2 1".
        for (int column = 0; column < (width == 5 ? 5 : 3); ++column) {
            chain += fmt::format(" {} {}", column, row);
        }
        // No wait stands between the chain and the dump, because afterRelease describes the board
        // before anything falls.
        auto run = Run(fmt::format("start-level {}\nwait 4.2\n{}\ndump\n", number, chain));
        ASSERT_EQ(run.exitCode, 0);
        const auto boards = BoardDumps(run);
        ASSERT_EQ(boards.size(), 1u);
        EXPECT_EQ(boards[0], c.afterRelease);
        EXPECT_EQ(Sounds(run), c.sounds);
        ++number;
    }
}

TEST_F(BoardScriptTest, ACollectibleThatLandsOnTheBottomIsCollectedAndTheBoardSettlesAgain) {
    struct Case {
        const char* name;
        Rows rows;
        int collected;
    };
    // K0 is the collectible, on top of three C0 tiles. Clearing rows 1 to 3 of column 0 drops it
    // from row 0 to row 3, the bottom row.
    const Rows column = {
        {"K0", "C1", "C2"}, {"C0", "C2", "C1"}, {"C0", "C1", "C2"}, {"C0", "C2", "C1"}};
    // The added row has a hole in column 0, so row 3 is still the lowest cell K0 can reach there,
    // though no longer the bottom row.
    Rows aboveHole = column;
    aboveHole.push_back({"H", "C1", "C2"});
    // K0 starts in row 4, below the chain, so clearing rows 1 to 3 never moves it and nothing is
    // collected.
    Rows onTheBottom = {{"C1", "C2", "C1"},
                        {"C0", "C1", "C2"},
                        {"C0", "C2", "C1"},
                        {"C0", "C1", "C2"},
                        {"K0", "C2", "C1"}};
    const std::vector<Case> cases = {
        {"onto the bottom row", column, 1},
        {"onto a cell with only holes below", aboveHole, 1},
        {"placed on the bottom row by the level, it never lands", onTheBottom, 0},
    };
    int number = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(number, c.rows, {3, 4});
        // The same chain, rows 1 to 3 of column 0, fits all three levels. The 1.5 s wait has to
        // cover the second fall after a collection too.
        auto run = Run(
            fmt::format("start-level {}\nwait 4.2\nchain 0 1 0 2 0 3\nwait 1.5\ndump\n", number));
        ASSERT_EQ(run.exitCode, 0);
        const auto sounds = Sounds(run);
        EXPECT_EQ(Count(sounds, "Collectable"), c.collected);
        // A collection empties the cell and the board falls and refills again.
        EXPECT_EQ(Count(sounds, "TileFalling"), 1 + c.collected);
        const auto boards = BoardDumps(run);
        ASSERT_EQ(boards.size(), 1u);
        int collectibles = 0;
        int empty = 0;
        for (const auto& row : boards[0]) {
            collectibles += static_cast<int>(std::count(row.begin(), row.end(), "K0"));
            empty += static_cast<int>(std::count(row.begin(), row.end(), "E"));
        }
        // One collectible is placed in each level, so 1 - 1 = 0 are left after a collection and 1
        // - 0 = 1 when it stays put.
        EXPECT_EQ(collectibles, 1 - c.collected);
        // A hole must not be dumped as E, or the level that has one would fail here.
        EXPECT_EQ(empty, 0);
        EXPECT_EQ(Lines(run, "dump").back()["game"]["inputLocked"], false);
    }
}

TEST_F(BoardScriptTest, ABoardLeftWithoutAMoveIsShuffledUntilOneExists) {
    // Grass over the chain keeps refills out: after the fall the bottom row
    // holds three different colours, and nothing can ever be chained.
    Write(30, {{"B0", "B0", "B0"}, {"C1", "C3", "C2"}, {"C0", "C0", "C0"}}, {5});
    // The chain clears the bottom row and C1, C3 and C2 drop into it from row 1, which then stays
    // empty. The dumps at 0.4 s and 1.4 s after the chain look at the board while shuffles go on.
    auto run = Run("start-level 30\nwait 4.2\nchain 0 2 1 2 2 2\nwait 0.4\ndump\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0);
    const auto sounds = Sounds(run);
    // The chain, then the shuffle on the first landing and every 0.5 s after.
    const std::vector<std::string> start = {"Connect",   "Connect",     "Connect",
                                            "TileMatch", "TileFalling", "TileMatch"};
    // Guards the copy below, which reads the first six sounds.
    ASSERT_GE(sounds.size(), start.size());
    // A shuffle sounds as TileMatch too, so the sixth sound is the first shuffle, right after the
    // pieces land.
    EXPECT_EQ(std::vector<std::string>(sounds.begin(), sounds.begin() + 6), start);
    // One TileMatch is the chain's own, so four mean at least three shuffles. With a landing
    // within 0.4 s, shuffles at 0, 0.5 and 1.0 s after it fit into the 1.4 s of the script.
    EXPECT_GE(Count(sounds, "TileMatch"), 4);
    for (const Rows& board : BoardDumps(run)) {
        EXPECT_EQ(board[0], (std::vector<std::string>{"B0", "B0", "B0"}));
        EXPECT_EQ(board[1], (std::vector<std::string>{"E", "E", "E"}));
        std::vector<std::string> bottom = board[2];
        // A shuffle may leave the three pieces in any order, so they are sorted first; what must
        // hold is that none is lost, added or recoloured.
        std::sort(bottom.begin(), bottom.end());
        EXPECT_EQ(bottom, (std::vector<std::string>{"C1", "C2", "C3"}));
    }
    // The board is handed back only once the last shuffle's pieces rest:
    // while shuffles still come, no piece moves under a free hand.
    EXPECT_EQ(Lines(run, "dump").back()["game"]["inputLocked"], true);
}

}  // namespace
}  // namespace tb
