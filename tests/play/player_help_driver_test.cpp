/*
 * Runs the game's executable as a separate process, feeds it a script of commands and checks the
 * JSON lines it prints. The fixture supplies options, opening commands and environment through
 * overrides, and Run picks the language and save folder for one run. Dumps come back in script
 * order, so a test refers to them by position. Runs that share a save folder see the preferences
 * left by earlier ones; a test that needs an untouched save passes a folder of its own.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/LevelRecords.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

// The real game with its first-time help on (the rest of the suite runs
// without it): tutorials on the levels that introduce a mechanic, the idle
// hint, vibration lines and the strings table, on a fresh save each time.
class PlayerHelpDriverTest : public test::DriverTest {
  protected:
    // The seed is fixed so that separate runs deal the same board. The first test depends on it:
    // it reads a chain from one run and draws it in another.
    std::vector<std::string> Options() const override { return {"--headless", "--seed", "5"}; }
    // One crusher held, so no free powerup (and its notice) is handed out.
    std::string Prelude() const override {
        return "set-pref num_boosters_0 int 1\nset-pref num_lives int 5\n";
    }
    std::vector<std::string> Environment() const override {
        // The host's other locale variables are overridden because they would outrank LANG, and
        // the texts would then depend on the machine running the test.
        return {"TUMBLEBERRY_FIRST_TIME_HELP=on", "LANG=" + language_,
                "LC_ALL=", "LC_MESSAGES=", "LANGUAGE="};
    }

    // The language has to be stored before RunIn is called, since Environment reads it from the
    // member. A null folder means the test's own data folder, whose save carries over from one Run
    // to the next.
    test::RunResult Run(const std::string& script, const std::string& language = "C",
                        const test::TempDir* folder = nullptr) {
        language_ = language;
        return RunIn(folder ? *folder : data, script);
    }
    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }
    static std::vector<std::string> Haptics(const test::RunResult& run) {
        std::vector<std::string> kinds;
        for (const std::string& line : run.lines) {
            // The last argument turns exceptions off: a line that is not JSON gives a discarded
            // value, which is no object, and is passed over. Log lines may therefore stand between
            // the haptic lines.
            const json value = json::parse(line, nullptr, false);
            if (value.is_object() && value.contains("haptic")) {
                kinds.push_back(value["haptic"].get<std::string>());
            }
        }
        return kinds;
    }
    // The chain command over a dump's cell list.
    static std::string ChainOver(const json& cells) {
        // Cells are column first, then row, and are written in the order given. The cells [0,1],
        // [1,1], [2,1] become the command chain 0 1 1 1 2 1.
        std::string command = "chain";
        for (const json& cell : cells) {
            command +=
                " " + std::to_string(cell[0].get<int>()) + " " + std::to_string(cell[1].get<int>());
        }
        return command + "\n";
    }

  private:
    std::string language_ = "C";
};

TEST_F(PlayerHelpDriverTest, LevelOneTracesAChainOfThreeThatTheFirstChainEnds) {
    // The last output line is attached to the exit code check because a script that fails tells
    // its reason there.
    auto first = Run("start-level 1\nwait 3\ndump\nprefs\n");
    ASSERT_EQ(first.exitCode, 0) << first.lines.back();
    const json card = Dumps(first).at(0)["tutorial"];
    ASSERT_TRUE(card.is_object());
    EXPECT_EQ(card["id"], "chain");
    EXPECT_EQ(card["text"], "Connect 3 or more of the same colour!");
    ASSERT_EQ(card["cells"].size(), 3u);
    // The hand shows a chain the board really holds: one colour, each a neighbour of the last.
    const json board = Dumps(first).at(0)["board"]["cells"];
    // The board is a list of rows, so the row, the cell's second number, is the outer index.
    const auto token = [&board](const json& cell) {
        return board[cell[1].get<int>()][cell[0].get<int>()].get<std::string>();
    };
    // A step of at most one in each direction counts as a neighbour, which includes diagonals.
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(token(card["cells"][i]), token(card["cells"][0]));
        EXPECT_LE(std::abs(card["cells"][i][0].get<int>() - card["cells"][i - 1][0].get<int>()), 1);
        EXPECT_LE(std::abs(card["cells"][i][1].get<int>() - card["cells"][i - 1][1].get<int>()), 1);
    }
    // The flag is stored although the card has not been dismissed: showing it is enough.
    EXPECT_EQ(test::OutputValues(first, "prefs").at(0)["tutorial_seen_chain"], 1);

    // The board stays playable under the card; drawing the traced chain ends
    // it. A second fresh save with the same seed deals the same board.
    test::TempDir fresh;
    auto played =
        Run("start-level 1\nwait 3\n" + ChainOver(card["cells"]) + "wait 1\ndump\n", "C", &fresh);
    ASSERT_EQ(played.exitCode, 0) << played.lines.back();
    EXPECT_TRUE(Dumps(played).at(0)["tutorial"].is_null());
    EXPECT_LT(Dumps(played).at(0)["game"]["movesLeft"], 15);
}

TEST_F(PlayerHelpDriverTest, AMechanicsCardShowsOnItsFirstLevelOnlyAndATapSkipsIt) {
    // Takes five dumps: the first card, the same after a tap on the board, the next card after a
    // click, a replay of level 4, and level 5. The crusher's card is left open when the level is
    // replayed, yet does not return.
    auto run =
        Run("start-level 4\nwait 3\ndump\n"
            "tap 3 3\nframes 2\ndump\n"  // the card holds the board: the tap only skips it
            "click TutorialCard\nframes 2\ndump\n"
            "start-level 4\nwait 3\ndump\n"
            "start-level 5\nwait 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 5u);
    ASSERT_TRUE(dumps[0]["tutorial"].is_object());
    EXPECT_EQ(dumps[0]["tutorial"]["id"], "ice");
    EXPECT_EQ(dumps[0]["tutorial"]["text"], "Clear the tiles standing on ice to crack it.");
    // Every highlighted cell carries ice, and every ice cell is highlighted.
    size_t iceCells = 0;
    for (const json& row : dumps[0]["board"]["cells"]) {
        for (const json& cell : row) {
            iceCells += cell.get<std::string>().ends_with("/1") ? 1 : 0;
        }
    }
    // The equal count and the check of each highlighted cell work together. Alone, the count could
    // match with wrong cells, and the cell check would pass with some ice left out.
    EXPECT_EQ(dumps[0]["tutorial"]["cells"].size(), iceCells);
    for (const json& cell : dumps[0]["tutorial"]["cells"]) {
        EXPECT_TRUE(dumps[0]["board"]["cells"][cell[1].get<int>()][cell[0].get<int>()]
                        .get<std::string>()
                        .ends_with("/1"));
    }
    // Equal move counts show that the tap on the board did not reach it as a move.
    EXPECT_EQ(dumps[1]["game"]["movesLeft"], dumps[0]["game"]["movesLeft"]);
    // The crusher held since the start is taught next; it spends nothing.
    ASSERT_TRUE(dumps[2]["tutorial"].is_object());
    EXPECT_EQ(dumps[2]["tutorial"]["id"], "crusher");
    EXPECT_TRUE(dumps[3]["tutorial"].is_null()) << "a replay shows no card again";
    ASSERT_TRUE(dumps[4]["tutorial"].is_object());
    EXPECT_EQ(dumps[4]["tutorial"]["id"], "stone") << "level 5 teaches only what is new there";
}

TEST_F(PlayerHelpDriverTest, ShowTipsAgainBringsTheCardsBack) {
    // Level 4 shows two cards in a row, ice and then the crusher, hence the two clicks before
    // leaving. The preferences are printed after the button is pressed and before the level starts
    // again, since showing the card would store its flag anew.
    auto run =
        Run("start-level 4\nwait 3\nclick TutorialCard\nwait 0.5\nclick TutorialCard\nwait 0.5\n"
            "scene 2\nwait 1\nclick SettingsButton\nwait 1\nclick TipsAgainButton\nwait 0.5\n"
            "prefs\ninspect TipsAgainLabel\n"
            "start-level 4\nwait 3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_FALSE(test::OutputValues(run, "prefs").at(0).contains("tutorial_seen_ice"));
    EXPECT_EQ(test::OutputValues(run, "inspect").at(0)["text"], "Tips will show again");
    ASSERT_TRUE(Dumps(run).at(0)["tutorial"].is_object());
    EXPECT_EQ(Dumps(run).at(0)["tutorial"]["id"], "ice");
}

TEST_F(PlayerHelpDriverTest, AnIdleBoardPulsesAPossibleChainUntilTouched) {
    // The help cards are marked as seen first, so that none covers the board. Counted from the
    // touch, the first dump comes after about 5.5 s and the second after 6.5 s, on either side of
    // the 6 s limit. The third is taken with the pointer still down, the fourth after 8 s under
    // the pause.
    auto run =
        Run("set-pref tutorial_seen_chain int 1\nset-pref tutorial_seen_crusher int 1\nstart-level "
            "1\nwait 2.5\n"
            // A touch beside the board starts the idle spell afresh.
            "pointer down 10 10\nframes 1\npointer up 10 10\nframes 1\n"
            "wait 5.5\ndump\nwait 1\ndump\n"
            "pointer down 10 10\nframes 1\ndump\npointer up 10 10\nframes 1\n"
            "click PauseButton\nwait 8\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_TRUE(dumps[0]["hint"].is_null()) << "not before 6 s of rest";
    ASSERT_TRUE(dumps[1]["hint"].is_array());
    EXPECT_GE(dumps[1]["hint"].size(), 3u);
    const json board = dumps[1]["board"]["cells"];
    const json first = dumps[1]["hint"][0];
    // All the cells must hold the same token as the first, or the hint would point at a chain that
    // cannot be drawn.
    for (const json& cell : dumps[1]["hint"]) {
        EXPECT_EQ(board[cell[1].get<int>()][cell[0].get<int>()],
                  board[first[1].get<int>()][first[0].get<int>()]);
    }
    EXPECT_TRUE(dumps[2]["hint"].is_null()) << "a touch stops it";
    EXPECT_TRUE(dumps[3]["hint"].is_null()) << "none under a popup";

    // Waits 12 s, about twice the rest that brings a hint, so its absence is due to the switch and
    // not to a short wait.
    auto off =
        Run("set-pref tutorial_seen_chain int 1\nset-pref tutorial_seen_crusher int 1\nset-pref "
            "hints_enabled int 0\n"
            "start-level 1\nwait 12\ndump\n");
    ASSERT_EQ(off.exitCode, 0) << off.lines.back();
    EXPECT_TRUE(Dumps(off).at(0)["hint"].is_null());
}

TEST_F(PlayerHelpDriverTest, HintsSwitchIsStoredFromTheSettings) {
    // On a fresh save a single click stores 0, so the hints are on until the player turns them
    // off.
    auto run =
        Run("scene 2\nwait 1\nclick SettingsButton\nwait 1\nclick HintsSwitch\nwait 0.5\n"
            "inspect HintsSwitch\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(test::OutputValues(run, "prefs").at(0)["hints_enabled"], 0);
    EXPECT_EQ(test::OutputValues(run, "inspect").at(0)["sprite"], "switch_off");
}

TEST_F(PlayerHelpDriverTest, VibrationTicksForAChainBuzzesForABoosterUnlessOff) {
    // Kept as one script for both runs, so the stored switch is the only difference between them.
    // The chain runs over the first three columns of row 0.
    const std::string play =
        "set-pref tutorial_seen_chain int 1\nset-pref tutorial_seen_crusher int 1\nstart-level "
        "1\nwait 2.5\n"
        "add-booster 1 0 0\nchain 0 0 1 0 2 0\nwait 3\n";
    auto on = Run(play);
    ASSERT_EQ(on.exitCode, 0) << on.lines.back();
    const std::vector<std::string> kinds = Haptics(on);
    ASSERT_FALSE(kinds.empty());
    // The tick must come first because drawing the chain precedes its effects. The booster's buzz
    // may come anywhere after it.
    EXPECT_EQ(kinds.front(), "tick");
    EXPECT_NE(std::find(kinds.begin(), kinds.end(), "booster"), kinds.end());

    // The switch is read as the game starts: a save that has it off.
    test::TempDir quiet;
    // A run of its own stores the switch. Setting it at the head of the play script would be too
    // late, as the game would already have read it.
    ASSERT_EQ(Run("set-pref vibration_enabled int 0\n", "C", &quiet).exitCode, 0);
    auto off = Run(play, "C", &quiet);
    ASSERT_EQ(off.exitCode, 0) << off.lines.back();
    EXPECT_TRUE(Haptics(off).empty());
}

TEST_F(PlayerHelpDriverTest, VibrationBuzzesForAWin) {
    // Colour 0 only in the middle row: one chain wins the level.
    test::TempDir levels;
    nlohmann::json record =
        test::LevelRecord(1, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}}, {5});
    // The goal is lowered to 3, exactly the number of colour 0 tiles in the rows, so the chain
    // over row 1 meets it.
    record["Goals"][0]["Amount"] = 3;
    std::ofstream(levels.Path() / "1.json") << record.dump();
    // The help's cards for chains and the crusher are seen: the chain is the board's.
    const std::string play =
        "set-pref tutorial_seen_chain int 1\nset-pref tutorial_seen_crusher int 1\n"
        "start-level 1\nwait 3\nchain 0 1 1 1 2 1\nwait 3\ndump\n";
    // The command line is written out here because the level comes from a folder of the test's
    // own, which the fixture's options do not name. The fixture's opening commands are not added
    // either, so the lives are set in the script.
    auto won =
        test::RunWithInput({"/usr/bin/env", "TUMBLEBERRY_FIRST_TIME_HELP=on", TB_EXECUTABLE,
                            "--headless", "--script", "-", "--data-dir", data.Path().string(),
                            "--seed", "5", "--levels-dir", levels.Path().string()},
                           "set-pref num_lives int 5\n" + play);
    ASSERT_EQ(won.exitCode, 0) << won.lines.back();
    // The win is checked before the vibration, so a level that was not won is not mistaken for a
    // missing buzz.
    ASSERT_TRUE(Dumps(won).back()["game"]["won"].get<bool>());
    const std::vector<std::string> kinds = Haptics(won);
    // Exactly one: the win must not buzz again during the seconds that follow it.
    EXPECT_EQ(std::count(kinds.begin(), kinds.end(), "win"), 1);
}

TEST_F(PlayerHelpDriverTest, AMissingTextShowsItsKeyAndIsReportedOnce) {
    // The same missing key is asked for twice and logged once, so a text drawn every frame does
    // not flood the log. The third, known key shows that the lookup still works afterwards.
    auto run = Run("string no.such.text\nstring no.such.text\nstring settings.hints\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto texts = test::OutputValues(run, "string");
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0]["text"], "no.such.text");
    EXPECT_EQ(texts[2]["text"], "Hints");
    EXPECT_EQ(test::CountLogged(run, "warning", "no.such.text"), 1);
}

TEST_F(PlayerHelpDriverTest, TextsFollowTheDevicesLanguageWithEnglishBehind) {
    // The language comes from the process's locale alone; nothing in the script selects it.
    auto german = Run("start-level 1\nwait 3\ndump\nstring settings.hints\n", "de_DE.UTF-8");
    ASSERT_EQ(german.exitCode, 0) << german.lines.back();
    EXPECT_EQ(Dumps(german).at(0)["tutorial"]["text"],
              "Verbinde 3 oder mehr Steine derselben Farbe!");
    // French gets the English text, so a language without this text falls back to a readable word
    // and not to the key.
    auto french = Run("string settings.hints\n", "fr_FR.UTF-8");
    ASSERT_EQ(french.exitCode, 0) << french.lines.back();
    EXPECT_EQ(test::OutputValues(french, "string").at(0)["text"], "Hints");
}

}  // namespace
}  // namespace tb
