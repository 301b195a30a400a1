// The road into a level as a player meets it, through the real executable:
// the start scene moves on to the menu, play leads to the map, a level button
// into the game, and the win back to the map, where the avatar walks on.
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

// One move wins: the middle row is the only colour-0 run and the goal asks for three.
const std::vector<std::vector<std::string>> kOneMoveWin = {
    {"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}};

// Gives the tests three tiny levels and a fixed clock, and reads the program's output back by key.
// A test sends one script, then checks the values that its dump, map, inspect and prefs commands
// printed.
class RoadDriverTest : public test::DriverTest {
  protected:
    // Writes 1.json to 3.json before the test body starts the program. The files differ just in
    // their level number, so a single winning move works on whichever level a script opens.
    void SetUp() override {
        for (int number = 1; number <= 3; ++number) {
            json record = test::LevelRecord(number, kOneMoveWin, {5});
            // The outer braces make an array and the inner ones a single goal object, because
            // nlohmann::json turns a list of string-keyed pairs into an object. Amount 3 equals
            // the three C0 tiles of the middle row, and it is also the number the level preview
            // shows.
            record["Goals"] = {{{"Type", 0},
                                {"ColorTileType", 0},
                                {"RandomColorTileType", 0},
                                {"SlotType", 0},
                                {"BlockerType", 0},
                                {"CollectibleType", 0},
                                {"Amount", 3}}};
            record["limitType"] = 0;
            record["limit"] = 1;
            // The stream is a temporary, destroyed at the end of this statement. The file is
            // therefore written out and closed before a script launches the program that reads it.
            std::ofstream(levels / fmt::format("{}.json", number)) << record.dump();
        }
    }

    // The clock is pinned because the daily reward depends on the day. Several tests store
    // 12/24/2026 as date_last_played to count as rewarded today, which holds only while the date
    // here matches. The two unlock-field tests call RunWithInput with their own arguments, so
    // these options do not reach them.
    std::vector<std::string> Options() const override {
        std::vector<std::string> options = LevelsOptions("5");
        options.insert(options.end(), {"--clock", "2026-12-24T10:00:00"});
        return options;
    }

    // Results come as a list, and the tests pair its entries by position with the commands in the
    // script: the second dump command is dumps[1].
    static std::vector<json> Values(const test::RunResult& run, const std::string& key) {
        return test::OutputValues(run, key);
    }
    // Collects the scene index of each scene line in output order. Comparing the whole list
    // therefore also catches a scene that was skipped, repeated or visited on the way.
    static std::vector<int> Scenes(const test::RunResult& run) {
        std::vector<int> scenes;
        for (const json& scene : Values(run, "scene")) {
            scenes.push_back(scene["index"]);
        }
        return scenes;
    }
    // An index past the end gives a null value instead of reading outside the list. A lookup such
    // as ["text"] on it yields null, so a missing inspect line shows up as an ordinary failed
    // comparison, not a crash.
    static json Inspected(const test::RunResult& run, size_t index) {
        const auto lines = Values(run, "inspect");
        return index < lines.size() ? lines[index] : json();
    }
    // Searches by level number, not by position, because a map dump lists the buttons around the
    // current view and the first entry need not be level 1.
    static json Button(const json& map, int level) {
        for (const json& button : map["buttons"]) {
            if (button["level"] == level) {
                return button;
            }
        }
        // Null means that the dump has no button for this level. Tests use it both ways: they
        // compare with null to show that a button is absent, and a check of ["state"] on it fails
        // normally.
        return json();
    }
};

// The first minute: the menu greets a new player with the daily reward, play
// opens the map on level 1, level 1 is won, and the map shows the avatar
// walking on to the level just unlocked.
TEST_F(RoadDriverTest, StartMenuMapLevelWinAndBackToTheMapWhereTheAvatarWalksOn) {
    // The chain command names three cells as column and row pairs: (0,1), (1,1) and (2,1). That is
    // the middle row of kOneMoveWin, whose three C0 tiles meet the goal of 3 in one move. Changing
    // the layout means changing these numbers as well.
    auto run =
        Run("frames 3\nhttp-wait\n"
            "wait 1\n"
            "dump\n"               // the menu with the daily reward
            "click CloseButton\n"  // not taken today
            "wait 1\n"
            "click PlayButton\n"
            "wait 1.5\n"
            "map\n"
            "click LevelButton1\n"
            "wait 5\n"  // the drop, then the goals popup and the free-powerup notice
            "chain 0 1 1 1 2 1\n"
            "wait 4\n"
            "dump\n"  // the win popup
            "click CloseButton\n"
            "wait 1.2\n"
            "map\n"  // walking
            "wait 1.5\n"
            "map\n"  // arrived
            "inspect LevelButton1\n"
            "inspect LevelButton2\n"
            "inspect LevelButton3\n"
            "prefs\n");
    // ASSERT ends the test here, since the checks below would make no sense on the output of a
    // broken run. The last output line is streamed only on failure and usually tells where the
    // script stopped.
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    // Scene 0 is the start scene, 1 the menu, 2 the map and 3 the game. The other tests use the
    // same numbers, both in the scene command and in dumps.
    EXPECT_EQ(Scenes(run), (std::vector<int>{0, 1, 2, 3, 2}));
    const auto dumps = Values(run, "dump");
    // Stops the test before the indexing below could read past the end of the list.
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["scene"]["index"], 1);
    // A braced list of strings becomes a JSON array, so this compares the whole popup list: the
    // daily reward is open and nothing else is.
    EXPECT_EQ(dumps[0]["popups"], json({"DailyRewardPopup"}));
    EXPECT_EQ(dumps[1]["popups"], json({"WinPopup"}));

    const auto maps = Values(run, "map");
    ASSERT_EQ(maps.size(), 3u);
    // A fresh install: level 1 current, the avatar standing on it, the rest locked.
    EXPECT_EQ(maps[0]["current"], 1);
    EXPECT_EQ(maps[0]["avatarLevel"], 1);
    EXPECT_EQ(maps[0]["avatarWalking"], false);
    EXPECT_EQ(maps[0]["scrollEnabled"], true);
    EXPECT_EQ(Button(maps[0], 1)["state"], "current");
    EXPECT_EQ(Button(maps[0], 2)["state"], "locked");
    // Back from the win: the avatar walks from level 1 to level 2, scrolling off meanwhile.
    EXPECT_EQ(maps[1]["current"], 2);
    // This map was taken 1.2 s after the win popup was closed and the next one 1.5 s later. The
    // first must fall within the walk and the second after it, so a change to the scene change or
    // the walking speed may call for new waits.
    EXPECT_EQ(maps[1]["avatarWalking"], true);
    EXPECT_EQ(maps[1]["scrollEnabled"], false);
    EXPECT_EQ(maps[2]["avatarWalking"], false);
    EXPECT_EQ(maps[2]["avatarLevel"], 2);
    EXPECT_EQ(maps[2]["scrollEnabled"], true);
    EXPECT_EQ(Button(maps[2], 1)["state"], "played");
    EXPECT_EQ(Button(maps[2], 2)["state"], "current");

    // A played level stays pressable and can be replayed, while a locked one is not interactable.
    EXPECT_EQ(Inspected(run, 0)["sprite"], "level_node_played");
    EXPECT_EQ(Inspected(run, 0)["interactable"], true);
    EXPECT_EQ(Inspected(run, 1)["sprite"], "level_node_current");
    EXPECT_EQ(Inspected(run, 1)["text"], "2");
    EXPECT_EQ(Inspected(run, 2)["sprite"], "level_node_locked");
    EXPECT_EQ(Inspected(run, 2)["interactable"], false);

    // The win moves next_level on to 2, but last_selected_level still names the level that was
    // played. The avatar's walk from 1 to 2 spans the same two numbers.
    const json prefs = Values(run, "prefs").at(0);
    EXPECT_EQ(prefs["next_level"], 2);
    EXPECT_EQ(prefs["unlocked_next_level"], 1);
    EXPECT_EQ(prefs["last_selected_level"], 1);
}

// Setting next_level to 12 stands in for eleven wins: levels below 12 count as played, 12 is
// current and 13 is locked.
TEST_F(RoadDriverTest, TheMapShowsPlayedLevelsWithTheirStarsAndLocksTheLevelsAhead) {
    // The map is scrolled before each of the first two dumps to bring the wanted buttons into
    // view. After next_level changes to 620, scene 2 is entered again so that the map opens with
    // the new value.
    auto run =
        Run("set-pref next_level int 12\n"
            "set-pref level_stars_5 int 2\n"
            "set-pref level_stars_6 int 3\n"
            "scene 2\n"
            "wait 0.5\n"
            "map-scroll 6\n"
            "map\n"
            "map-scroll 12\n"
            "map\n"
            "click LevelButton13\n"
            "frames 10\n"
            "dump\n"
            "set-pref next_level int 620\n"
            "scene 2\n"
            "wait 0.5\n"
            "map\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto maps = Values(run, "map");
    ASSERT_EQ(maps.size(), 3u);
    EXPECT_EQ(maps[0]["current"], 12);
    // Comparing the whole object also pins its fields: an extra or missing one fails the test, not
    // just a wrong value.
    EXPECT_EQ(Button(maps[0], 5), json({{"level", 5}, {"state", "played"}, {"stars", 2}}));
    EXPECT_EQ(Button(maps[0], 6)["stars"], 3);
    // No level_stars_7 was stored, yet the level counts as played, because that follows from
    // next_level and not from the stars.
    EXPECT_EQ(Button(maps[0], 7), json({{"level", 7}, {"state", "played"}, {"stars", 0}}))
        << "won below one star: no lit star";
    EXPECT_EQ(Button(maps[1], 12)["state"], "current");
    EXPECT_EQ(Button(maps[1], 13)["state"], "locked");
    // Only the buttons in and near the viewport exist.
    EXPECT_LT(maps[0]["buttons"].size(), 20u);
    // A locked button ignores the press.
    EXPECT_EQ(Values(run, "dump").at(0)["scene"]["index"], 2);
    // Past the map's last level: level 500 is current and the map opens on it.
    EXPECT_EQ(maps[2]["current"], 500);
    EXPECT_EQ(maps[2]["avatarLevel"], 500);
    EXPECT_EQ(Button(maps[2], 500)["state"], "current");
}

TEST_F(RoadDriverTest, AButtonFarFromTheViewIsScrolledToWhenAScriptNamesIt) {
    // The map opens on level 60; level 2's button does not exist until the map
    // scrolls there, which clicking or inspecting it by name does first.
    auto run =
        Run("set-pref next_level int 60\nscene 2\nwait 0.5\nmap\n"
            "inspect LevelButton2\nclick LevelButton2\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    // This map was printed before the script named LevelButton2. The null here together with the
    // found result below shows that naming the button is what brought it into being.
    EXPECT_TRUE(Button(Values(run, "map").at(0), 2).is_null());
    EXPECT_EQ(Inspected(run, 0)["found"], true);
    EXPECT_EQ(Inspected(run, 0)["text"], "2");
    const json dump = Values(run, "dump").at(0);
    // Level 2 lies below next_level 60, so it is a played level and its click starts the game.
    EXPECT_EQ(dump["scene"]["index"], 3);
    EXPECT_EQ(dump["game"]["level"], 2);
}

TEST_F(RoadDriverTest, AFingerFlingingTheMapDownBringsTheLevelsAboveIntoView) {
    // The finger moves from y 600 to 1500 in steps of 100, 200, 300 and 300. It is released where
    // the last move ended, so the release adds no distance, and the 1.5 s wait gives the fling
    // time to carry on.
    auto run =
        Run("set-pref next_level int 30\nscene 2\nwait 0.5\nmap\n"
            "pointer down 540 600\npointer move 540 700\npointer move 540 900\n"
            "pointer move 540 1200\npointer move 540 1500\npointer up 540 1500\n"
            "wait 1.5\nmap\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto maps = Values(run, "map");
    ASSERT_EQ(maps.size(), 2u);
    // Level 30 has its button before the drag, so its absence afterwards is the work of the
    // scrolling.
    EXPECT_NE(Button(maps[0], 30), json());
    // The drag moved the map 900 reference pixels and the fling carried it on.
    const int lowest = maps[1]["buttons"].front()["level"];
    // The first button listed is taken as the lowest level in view. It must lie more than four
    // levels above the current level 30.
    EXPECT_GT(lowest, 34);
    EXPECT_EQ(Button(maps[1], 30), json()) << "the current level's button was handed on";
}

TEST_F(RoadDriverTest, ALevelButtonWithoutLivesAsksForLivesAndTheRefillLeadsOnToTheLevel) {
    // The level button is clicked twice on purpose. The first click leads to the lives popup, and
    // the refill only closes that popup, so the player has to press the level again to start it.
    auto run =
        Run("set-pref num_lives int 0\n"
            "set-pref num_coins int 2000\n"
            "scene 2\n"
            "wait 0.5\n"
            "inspect LivesText\n"
            "click LevelButton1\n"
            "wait 1\n"
            "dump\n"
            "inspect LivesCount\n"
            "click RefillButton\n"
            "wait 1\n"
            "dump\n"
            "inspect LivesText\n"
            "inspect LivesTimeText\n"
            "click LevelButton1\n"
            "wait 2\n"
            "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Values(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    // Inspect results are numbered through the whole script, not per widget: 0 is the map's lives
    // before the refill, 1 the popup's count, 2 and 3 the map's widget afterwards. An inspect
    // added in between shifts the later indexes.
    EXPECT_EQ(Inspected(run, 0)["text"], "0");
    // No lives: the buy-lives popup, and the map stays.
    EXPECT_EQ(dumps[0]["scene"]["index"], 2);
    EXPECT_EQ(dumps[0]["popups"], json({"BuyLivesPopup"}));
    // The refill: every life for the refill price, the popup gone, the widget full.
    EXPECT_EQ(dumps[1]["popups"], json::array());
    EXPECT_EQ(dumps[1]["lives"], 5);
    // The refill costs 300, so the 2000 coins set by the script leave 1700. The next test starts
    // with 100 coins, too few for the same button.
    EXPECT_EQ(dumps[1]["coins"], 2000 - 300);
    EXPECT_EQ(Inspected(run, 1)["text"], "0") << "the popup shows the lives left";
    EXPECT_EQ(Inspected(run, 2)["text"], "5");
    EXPECT_EQ(Inspected(run, 3)["text"], "Full");
    EXPECT_EQ(dumps[2]["scene"]["index"], 3);
    EXPECT_EQ(dumps[2]["game"]["level"], 1);
}

TEST_F(RoadDriverTest, ARefillWithTooFewCoinsLeadsThroughTheCoinsPopupAndBack) {
    auto run =
        Run("set-pref num_lives int 2\n"
            "set-pref num_coins int 100\n"
            "scene 2\n"
            "wait 0.5\n"
            "inspect LivesTimeText\n"
            "click LivesButton\n"
            "wait 1\n"
            "click RefillButton\n"
            "wait 1\n"
            "dump\n"
            "click CloseButton\n"
            "wait 1\n"
            "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Values(run, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    // Lives missing: the widget counts down to the next one (the shipped 30 minutes),
    // one whole second at a time.
    EXPECT_EQ(Inspected(run, 0)["text"], "30:00");
    // The coins popup stands alone in the list, so the lives popup is not kept open beneath it.
    // Closing the coins popup brings the lives popup back, as the second dump shows.
    EXPECT_EQ(dumps[0]["popups"], json({"BuyCoinsPopup"}));
    EXPECT_EQ(dumps[0]["coins"], 100) << "nothing is spent";
    EXPECT_EQ(dumps[1]["popups"], json({"BuyLivesPopup"}));
    EXPECT_EQ(dumps[1]["lives"], 2);
}

TEST_F(RoadDriverTest, WithEveryLifeTheLivesButtonOpensNothingAndTheCoinsButtonOpensOnce) {
    auto run =
        Run("scene 2\nwait 0.5\ninspect LivesTimeText\ninspect LivesPlus\nclick LivesButton\n"
            "wait 1\ndump\nclick CoinsButton\nwait 0.6\nclick CoinsButton\nwait 1\ndump\n"
            "inspect CoinsText\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Values(run, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(Inspected(run, 0)["text"], "Full");
    // The script sets no lives, so this is the state of a new player, who starts with all five.
    EXPECT_EQ(Inspected(run, 1)["sprite"], "tick") << "the button's look when lives are full";
    EXPECT_EQ(dumps[0]["popups"], json::array());
    // The coins button was clicked a second time 0.6 s after the first. A second popup would
    // appear as a second entry in this list.
    EXPECT_EQ(dumps[1]["popups"], json({"BuyCoinsPopup"}));
    EXPECT_EQ(Inspected(run, 2)["text"], "500");
}

TEST_F(RoadDriverTest, TheUnlockFieldTakesAWholeLevelNumberAndIgnoresAnythingElse) {
    struct Case {
        const char* typed;
        int nextLevel;  // stored afterwards
        int current;    // the map's current level
    };
    // Level 600 is stored as typed, but the map ends at level 500 and shows that as current. The
    // last four inputs are refused and leave the starting value 3.
    const Case cases[] = {
        {"12", 12, 12}, {"600", 600, 500}, {"abc", 3, 3}, {"", 3, 3}, {"0", 3, 3}, {"-4", 3, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        // Each case needs its own data directory. Otherwise the last_selected_level stored by "12"
        // would still be there when "abc" is checked, and that case expects no such key.
        test::TempDir fresh;
        // Starts the program directly because the field needs the --developer option. For the
        // empty case the type command carries no text at all.
        auto run = test::RunWithInput(
            {TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir", fresh.Path().string(),
             "--developer"},
            fmt::format("set-pref next_level int 3\nscene 2\nwait 0.5\ntype UnlockField {}\n"
                        "click UnlockButton\nwait 0.5\nmap\nprefs\n",
                        c.typed));
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const json prefs = Values(run, "prefs").at(0);
        EXPECT_EQ(prefs["next_level"], c.nextLevel);
        EXPECT_EQ(Values(run, "map").at(0)["current"], c.current);
        // The starting value 3 marks the refused inputs. An accepted number is also stored as
        // last_selected_level, unclamped, so 600 stays 600; a refused one must not even create the
        // key.
        if (c.nextLevel != 3) {
            EXPECT_EQ(prefs["last_selected_level"], c.nextLevel);
        } else {
            EXPECT_FALSE(prefs.contains("last_selected_level"));
        }
    }
}

TEST_F(RoadDriverTest, TheUnlockFieldIsADevelopersToolThatPlayersNeverSee) {
    struct Case {
        const char* name;
        const char* option;
        bool shown;
    };
    const Case cases[] = {
        {"a player's build", "--no-developer", false},
        {"asked for on the command line", "--developer", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir fresh;
        // The two cases differ in a single command-line option, so that option alone decides
        // whether the field and its button are active.
        auto run = test::RunWithInput({TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir",
                                       fresh.Path().string(), c.option},
                                      "set-pref next_level int 3\nscene 2\nwait 0.5\n"
                                      "inspect UnlockField\ninspect UnlockButton\n");
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        for (const json& inspected : Values(run, "inspect")) {
            EXPECT_EQ(inspected["active"], c.shown) << inspected["name"];
        }
        // The click needs a run of its own, because a script that cannot press its button ends
        // with exit code 2, while the run above must end with 0.
        if (!c.shown) {
            // Nothing to type into, nothing to press: the frontier stays where it is.
            auto typed = test::RunWithInput({TB_EXECUTABLE, "--headless", "--script", "-",
                                             "--data-dir", fresh.Path().string(), c.option},
                                            "scene 2\nwait 0.5\nclick UnlockButton\n");
            EXPECT_EQ(typed.exitCode, 2);
            EXPECT_EQ(Values(typed, "prefs").size(), 0u);
        }
    }
}

TEST_F(RoadDriverTest, ResetProgressStartsAfreshKeepsTheSoundSettingsAndTheGameGoesOn) {
    // Seeds a value for each kind of progress: the frontier, stars and scores per level, boosters,
    // coins, lives and the daily bonus. Both sound settings are switched off, so that keeping them
    // can be told apart from resetting them.
    auto run =
        Run("set-pref next_level int 40\n"
            "set-pref last_selected_level int 39\n"
            "set-pref unlocked_next_level int 1\n"
            "set-pref level_stars_5 int 2\n"
            "set-pref level_stars_31 int 3\n"
            "set-pref level_score_5 int 4400\n"
            "set-pref lastSelectedLevel260 int 17\n"
            "set-pref num_boosters_2 int 4\n"
            "set-pref num_coins int 1234\n"
            "set-pref num_lives int 2\n"
            "set-pref daily_bonus_day int 4\n"
            "set-pref date_last_played string 12/24/2026 00:00:00\n"
            "set-pref sound_enabled int 0\n"
            "set-pref music_enabled int 0\n"
            "scene 2\n"
            "wait 0.5\n"
            "click SettingsButton\n"
            "wait 1\n"
            "click ResetProgressButton\n"
            "wait 1\n"
            "dump\n"
            "click AcceptButton\n"
            "wait 1\n"
            "dump\n"
            "prefs\n"
            "map\n"
            "inspect ResetProgressButton\n"
            "click CloseButton\n"
            "wait 1\n"
            "inspect LivesTimeText\n"
            "click LevelButton1\n"
            "wait 2\n"
            "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Values(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    // The popups are listed in the order they opened. Accepting closes just the confirmation, so
    // the settings popup remains in the next dump.
    EXPECT_EQ(dumps[0]["popups"], json({"SettingsPopup", "ConfirmationPopup"}));
    EXPECT_EQ(dumps[1]["popups"], json({"SettingsPopup"}));
    const json prefs = Values(run, "prefs").at(0);
    // These keys must be gone, not merely zero. next_life_time is on the list although the script
    // never sets it: with all lives back, no countdown may stay stored.
    for (const char* key :
         {"next_level", "last_selected_level", "unlocked_next_level", "level_stars_5",
          "level_stars_31", "level_score_5", "lastSelectedLevel260", "num_boosters_2",
          "daily_bonus_day", "date_last_played", "next_life_time"}) {
        EXPECT_FALSE(prefs.contains(key)) << key;
    }
    // A fresh install's balances, so the game is usable at once; sound settings kept.
    EXPECT_EQ(prefs["num_coins"], 500);
    EXPECT_EQ(prefs["num_lives"], 5);
    EXPECT_EQ(prefs["sound_enabled"], 0);
    EXPECT_EQ(prefs["music_enabled"], 0);
    // The map was dumped with the settings popup still open and without entering the scene again,
    // so the reset has to update the map that is already on screen.
    const json map = Values(run, "map").at(0);
    EXPECT_EQ(map["current"], 1);
    EXPECT_EQ(map["avatarLevel"], 1);
    EXPECT_EQ(Inspected(run, 0)["interactable"], false) << "the reset is done";
    EXPECT_EQ(Inspected(run, 1)["text"], "Full");
    // Starting level 1 after the reset shows that the restored lives really let the player in.
    EXPECT_EQ(dumps[2]["scene"]["index"], 3);
    EXPECT_EQ(dumps[2]["game"]["level"], 1);
}

// Cancel takes away the confirmation but leaves the settings popup open, and next_level keeps its
// seeded value of 7.
TEST_F(RoadDriverTest, DecliningTheResetChangesNothing) {
    auto run =
        Run("set-pref next_level int 7\n"
            "scene 2\n"
            "wait 0.5\n"
            "click SettingsButton\n"
            "wait 1\n"
            "click ResetProgressButton\n"
            "wait 1\n"
            "click CancelButton\n"
            "wait 1\n"
            "dump\n"
            "prefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(Values(run, "dump").at(0)["popups"], json({"SettingsPopup"}));
    EXPECT_EQ(Values(run, "prefs").at(0)["next_level"], 7);
}

TEST_F(RoadDriverTest, TheSettingsSlidersSwitchSoundAndMusic) {
    // The settings popup is never closed in this script, so the prefs show that moving a slider
    // stores the setting at once. Music is then switched back on to cover both directions.
    auto run =
        Run("scene 2\n"
            "wait 0.5\n"
            "click SettingsButton\n"
            "wait 1\n"
            "slider SoundSlider 0\n"
            "slider MusicSlider 0\n"
            "prefs\n"
            "slider MusicSlider 1\n"
            "prefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto prefs = Values(run, "prefs");
    ASSERT_EQ(prefs.size(), 2u);
    EXPECT_EQ(prefs[0]["sound_enabled"], 0);
    EXPECT_EQ(prefs[0]["music_enabled"], 0);
    EXPECT_EQ(prefs[1]["music_enabled"], 1);
}

TEST_F(RoadDriverTest, TheMenuSharesOpensThePolicyAsksForAReviewAndSwitchesTheSound) {
    // The run begins in the start scene with no reward taken today, so the first CloseButton
    // dismisses the daily reward that would otherwise cover the menu.
    auto run =
        Run("frames 3\nhttp-wait\n"
            "wait 1\n"
            "click CloseButton\n"
            "wait 1\n"
            "click ShareButton\n"
            "wait 0.3\n"
            "inspect ToastText\n"
            "click PolicyButton\n"
            "wait 0.3\n"
            "inspect ToastText\n"
            "click RateButton\n"
            "wait 0.3\n"
            "click MusicButton\n"
            "wait 0.3\n"
            "inspect MusicIcon\n"
            "click SoundButton\n"
            "wait 0.3\n"
            "inspect SoundIcon\n"
            "prefs\n"
            "wait 2.5\n"
            "inspect ToastText\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto shares = Values(run, "share");
    ASSERT_EQ(shares.size(), 1u);
    // Looks for the opening words alone, so the rest of the shared text can change without
    // breaking the test.
    EXPECT_NE(shares[0].get<std::string>().find("Download and Enjoy the Tumbleberry"),
              std::string::npos);
    EXPECT_EQ(Inspected(run, 0)["text"], "Copied to clipboard");
    // The whole list is compared, so the policy page is the one address opened. The rate button
    // adds none and leaves its trace in rateLocationCounter instead.
    EXPECT_EQ(Values(run, "url"), (std::vector<json>{"https://tumbleberry.example/privacy"}));
    EXPECT_EQ(Inspected(run, 1)["text"], "Privacy policy opened in your browser")
        << "the page opens outside the game; the menu says so";
    // Music and sound are on for a new player, so one press on each button turns the icon to its
    // off sprite and the stored value to 0.
    EXPECT_EQ(Inspected(run, 2)["sprite"], "icon_music_off");
    EXPECT_EQ(Inspected(run, 3)["sprite"], "icon_sound_off");
    const json prefs = Values(run, "prefs").at(0);
    EXPECT_EQ(prefs["music_enabled"], 0);
    EXPECT_EQ(prefs["sound_enabled"], 0);
    EXPECT_EQ(prefs["rateLocationCounter"], 1);
    // By now 3.7 s have passed since the policy button was pressed: four waits of 0.3 s and one of
    // 2.5 s.
    EXPECT_EQ(Inspected(run, 4)["found"], false) << "the notice fades away";
}

TEST_F(RoadDriverTest, TheMenusBackButtonQuitsAtOnceAndTheBackKeyAsksFirst) {
    // Rewarded today already: the menu opens without the daily reward.
    const std::string rewarded = "set-pref date_last_played string 12/24/2026 00:00:00\n";
    auto quit = Run(rewarded + "scene 1\nwait 1\nclick BackButton\nwait 1\necho after\n");
    ASSERT_EQ(quit.exitCode, 0) << quit.lines.back();
    // The echo is a marker placed after the quit. If the program were still running the script, it
    // would have printed it.
    EXPECT_TRUE(Values(quit, "echo").empty()) << "the app quit";

    // A second Back while the back popup is up closes it, as Back closes any
    // popup on top, and opens no second one; asked again, cancel stays, OK quits.
    auto asked = Run(rewarded +
                     "scene 1\nwait 1\nkey back\nwait 0.5\nkey back\nwait 1\ndump\n"
                     "key back\nwait 1\nclick CancelButton\n"
                     "wait 1\ninspect CancelButton\necho stayed\nkey back\nwait 1\nclick OkButton\n"
                     "wait 1\necho after\n");
    ASSERT_EQ(asked.exitCode, 0) << asked.lines.back();
    EXPECT_EQ(Values(asked, "dump").at(0)["popups"], json::array())
        << "no second back popup behind the first";
    // One comparison covers both answers: "stayed" proves that the script went on after cancel,
    // and the missing "after" proves that OK ended the program.
    EXPECT_EQ(Values(asked, "echo"), (std::vector<json>{"stayed"}));
    EXPECT_EQ(Inspected(asked, 0)["found"], false) << "cancel closed the back popup";
}

TEST_F(RoadDriverTest, BackFromTheMapLeadsToTheMenuAndTheBackKeyClosesAPopupFirst) {
    auto button = Run("scene 2\nwait 0.5\nclick BackButton\nwait 2\ndump\n");
    ASSERT_EQ(button.exitCode, 0) << button.lines.back();
    EXPECT_EQ(Values(button, "dump").at(0)["scene"]["index"], 1);

    // One life is set because the lives button opens nothing when all lives are there, and then
    // Back would have no popup to close.
    auto key =
        Run("set-pref num_lives int 1\nscene 2\nwait 0.5\nclick LivesButton\nwait 1\n"
            "key back\nwait 1\ndump\nkey back\nwait 2\ndump\n");
    ASSERT_EQ(key.exitCode, 0) << key.lines.back();
    const auto dumps = Values(key, "dump");
    ASSERT_EQ(dumps.size(), 2u);
    // The first Back is used up by the popup and the map stays. It takes the second Back to reach
    // the menu.
    EXPECT_EQ(dumps[0]["scene"]["index"], 2);
    EXPECT_EQ(dumps[0]["popups"], json::array()) << "the buy-lives popup closed";
    EXPECT_EQ(dumps[1]["scene"]["index"], 1);
}

TEST_F(RoadDriverTest, TheLevelPreviewShowsTheLevelItsStarsAndGoalsAndPlaysIt) {
    auto run =
        Run("set-pref next_level int 3\n"
            "set-pref level_stars_2 int 2\n"
            "scene 2\n"
            "wait 0.5\n"
            "preview-level 2\n"
            "wait 1\n"
            "inspect LevelText\n"
            "inspect Star2\n"
            "inspect Star3\n"
            "inspect AmountText\n"
            "prefs\n"
            "click PlayButton\n"
            "wait 2\n"
            "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    // Level 2 was given two stars, so the second star is filled and the third is empty. The goal
    // amount of 3 checked below comes from the record written in SetUp.
    EXPECT_EQ(Inspected(run, 0)["text"], "Level 2");
    EXPECT_EQ(Inspected(run, 1)["sprite"], "star_filled");
    EXPECT_EQ(Inspected(run, 2)["sprite"], "star_empty");
    EXPECT_EQ(Inspected(run, 3)["text"], "3");
    // The colour order is made for the level as the preview opens.
    const json prefs = Values(run, "prefs").at(0);
    // The prefs were printed before PlayButton was clicked, so the preview itself must have stored
    // the colours. The single colour 5 matches the {5} that SetUp passes to each level record.
    EXPECT_EQ(prefs["num_available_colors"], 1);
    EXPECT_EQ(prefs["available_colors_0"], 5);
    const json dump = Values(run, "dump").at(0);
    EXPECT_EQ(dump["scene"]["index"], 3);
    EXPECT_EQ(dump["game"]["level"], 2);
}

TEST_F(RoadDriverTest, TheStartSceneStartsThePushServiceOnceWithTheAppId) {
    // Scene 0 runs twice in the same process, first at launch and then by command, so that a
    // second start of the service would show up in the log.
    auto run = Run("wait 1\nscene 0\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    int starts = 0;
    for (const json& log : Values(run, "log")) {
        const std::string text = log["text"];
        // Adds one for each log line with this prefix over both visits to the start scene; other
        // log lines add nothing.
        starts += text.starts_with("Push service started with app id ") ? 1 : 0;
    }
    EXPECT_EQ(starts, 1);
    // Back in the start scene later in the run: straight on to the menu.
    EXPECT_EQ(Values(run, "dump").at(0)["scene"]["index"], 1);
}

}  // namespace
}  // namespace tb
