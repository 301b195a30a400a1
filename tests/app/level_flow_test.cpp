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

// Colour 0 only in the middle row; refills come in colour 5, so after a
// chain the top row is a chain of colour 5 again.
const Rows kRowOfThree = {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}};
// Pairs of column and row: (0,1), (1,1), (2,1). On kRowOfThree this takes three colour 0 tiles,
// which meets the default goal of 3 and scores 30 points.
const char* kMiddleRow = "chain 0 1 1 1 2 1\n";
// Needs a chain of the middle row before it, because only the refills make the top row one colour.
// It scores but does not help a goal of colour 0.
const char* kTopRow = "chain 0 0 1 0 2 0\n";

// Only the colour and the amount vary; the other fields are written as 0 so that the goal record
// is complete.
json CollectColour(int colour, int amount) {
    return {{"Type", 0},       {"ColorTileType", colour}, {"RandomColorTileType", 0},
            {"SlotType", 0},   {"BlockerType", 0},        {"CollectibleType", 0},
            {"Amount", amount}};
}

// The defaults make a level that one kMiddleRow wins: goal 3, and 30 points for two stars of
// three. A limitType of 0 counts moves and 1 counts seconds. Tests set members with designated
// initializers, which must keep the order of declaration, so moving a member here breaks them.
struct FixtureLevel {
    int number = 1;
    Rows rows = kRowOfThree;
    int goalAmount = 3;
    int limitType = 0;
    int limit = 3;
    bool award = false;
    int star1 = 10, star2 = 30, star3 = 100;
};

// A level played from its start to its end popup and beyond, through the
// real executable: what the popups show, what their buttons do, and what is
// stored afterwards, also for the next start of the app.
class LevelFlowTest : public test::DriverTest {
  protected:
    // Replaces an existing file of the same number, which lets a test change a level between two
    // runs. The temporary stream closes at the end of its statement, so the record is complete
    // before Run starts the process.
    void Write(const FixtureLevel& level) {
        json record = test::LevelRecord(level.number, level.rows, {5});
        record["Goals"] = json::array({CollectColour(0, level.goalAmount)});
        record["limitType"] = level.limitType;
        record["limit"] = level.limit;
        record["EndGameAward"] = level.award;
        record["Star1Score"] = level.star1;
        record["Star2Score"] = level.star2;
        record["Star3Score"] = level.star3;
        std::ofstream(levels / fmt::format("{}.json", level.number)) << record.dump();
    }

    std::vector<std::string> Options() const override { return LevelsOptions("7"); }

    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }

    // The last prefs line holds the final state. Without any such line the result is a JSON null.
    static json Prefs(const test::RunResult& run) {
        const auto all = test::OutputValues(run, "prefs");
        return all.empty() ? json() : all.back();
    }

    // One entry per inspect command, in script order and across different objects, so adding an
    // inspect to a script shifts the indexes after it.
    static std::vector<json> Inspected(const test::RunResult& run) {
        return test::OutputValues(run, "inspect");
    }

    static int Count(const test::RunResult& run, const std::string& sound) {
        int count = 0;
        for (const json& name : test::OutputValues(run, "sound")) {
            count += name == sound ? 1 : 0;
        }
        return count;
    }

    static bool LoggedContaining(const test::RunResult& run, const std::string& level,
                                 const std::string& part) {
        return test::CountLogged(run, level, part) > 0;
    }
};

TEST_F(LevelFlowTest, AWinRecordsStarsBestScoreAndUnlockingThatOnlyRiseAndSurviveARestart) {
    // 30 points: two stars of three.
    Write({.number = 7, .star1 = 10, .star2 = 30, .star3 = 100});
    Write({.number = 8});
    auto first =
        Run(std::string("set-pref next_level int 7\nstart-level 7\nwait 4.2\n") + kMiddleRow +
            "wait 0.6\ndump\nprefs\nwait 1\ndump\ninspect ScoreText\ninspect Star2\n"
            "inspect Star3\nwait 2\nprefs\n");
    ASSERT_EQ(first.exitCode, 0) << first.lines.back();
    auto dumps = Dumps(first);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["game"]["won"], true);
    EXPECT_EQ(dumps[0]["popups"], json::array()) << "the win popup waits half a second";
    EXPECT_EQ(dumps[1]["popups"], json::array({"WinPopup"}));
    const auto inspected = Inspected(first);
    ASSERT_EQ(inspected.size(), 3u);
    EXPECT_EQ(inspected[0]["text"], "30");
    EXPECT_EQ(inspected[1]["sprite"], "star_filled");
    EXPECT_EQ(inspected[2]["sprite"], "star_empty");
    EXPECT_EQ(Count(first, "Star"), 2) << "one sound per lit star";
    // The win is recorded whole when it is decided, before its popup opens.
    const json atTheWin = test::OutputValues(first, "prefs").front();
    EXPECT_EQ(atTheWin["level_stars_7"], 2);
    EXPECT_EQ(atTheWin["level_score_7"], 30);
    EXPECT_EQ(atTheWin["next_level"], 8);
    EXPECT_EQ(atTheWin["unlocked_next_level"], 1);
    json prefs = Prefs(first);
    EXPECT_EQ(prefs["level_stars_7"], 2);
    EXPECT_EQ(prefs["level_score_7"], 30);
    EXPECT_EQ(prefs["next_level"], 8);
    EXPECT_EQ(prefs["unlocked_next_level"], 1);

    // The next start of the app: the same level again, now scored below
    // every star. Nothing stored goes down, and the frontier stays.
    Write({.number = 7, .star1 = 500, .star2 = 600, .star3 = 700});
    auto second = Run(std::string("prefs\nstart-level 7\nwait 4.2\n") + kMiddleRow +
                      "wait 2\ninspect Star1\nprefs\nclick NextButton\nwait 4.2\ndump\nprefs\n");
    ASSERT_EQ(second.exitCode, 0) << second.lines.back();
    const auto stored = test::OutputValues(second, "prefs");
    ASSERT_EQ(stored.size(), 3u);
    EXPECT_EQ(stored[0]["level_stars_7"], 2) << "kept across the restart";
    EXPECT_EQ(stored[0]["level_score_7"], 30);
    EXPECT_EQ(Inspected(second)[0]["sprite"], "star_empty");
    EXPECT_EQ(stored[1]["level_stars_7"], 2);
    EXPECT_EQ(stored[1]["level_score_7"], 30);
    EXPECT_EQ(stored[1]["next_level"], 8);
    EXPECT_EQ(stored[1]["unlocked_next_level"], 0);
    // Next plays the following level.
    dumps = Dumps(second);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["game"]["level"], 8);
    EXPECT_EQ(dumps[0]["game"]["levelText"], "LEVEL 8");
    EXPECT_EQ(dumps[0]["popups"], json::array()) << "its goals popup has come and gone";
    EXPECT_EQ(stored[2]["last_selected_level"], 8);
}

TEST_F(LevelFlowTest, ReplayFromTheWinPopupStartsTheSameLevelOverWithoutTakingALife) {
    Write({.number = 3});
    // The script wins first, so a replay that kept the old state would show won, a score of 30 and
    // no goal remaining.
    auto run = Run(std::string("start-level 3\nwait 4.2\n") + kMiddleRow +
                   "wait 2\nclick ReplayButton\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const json dump = Dumps(run).back();
    EXPECT_EQ(dump["popups"], json::array());
    EXPECT_EQ(dump["game"]["won"], false);
    EXPECT_EQ(dump["game"]["movesLeft"], 3);
    EXPECT_EQ(dump["game"]["score"], 0);
    EXPECT_EQ(dump["game"]["goals"][0]["remaining"], 3);
    // After the chain the tiles above had fallen into this row; colour 0 here means that the board
    // was built afresh from the record.
    EXPECT_EQ(dump["board"]["cells"][1], json::array({"C0", "C0", "C0"}));
    EXPECT_EQ(dump["lives"], 5);
}

TEST_F(LevelFlowTest, CloseOnTheEndPopupsLeadsToTheLevelMap) {
    Write({.number = 3});
    // The board holds three tiles of colour 0 and the goal asks for four, so the only move cannot
    // win and the level is lost.
    Write({.number = 5, .goalAmount = 4, .limit = 1});
    auto won = Run(std::string("start-level 3\nwait 4.2\n") + kMiddleRow +
                   "wait 2\nclick CloseButton\nwait 3\ndump\n");
    // A loss has two popups: QuitButton turns down the offer of moves, and the CloseButton clicked
    // next belongs to the lose popup that follows.
    auto lost = Run(std::string("start-level 5\nwait 4.2\n") + kMiddleRow +
                    "wait 1.5\nclick QuitButton\nwait 1.5\nclick CloseButton\nwait 3\ndump\n");
    for (const auto* run : {&won, &lost}) {
        ASSERT_EQ(run->exitCode, 0) << run->lines.back();
        EXPECT_EQ(Dumps(*run).back()["scene"]["index"], 2);
        // The dump has a null game outside the game scene, so this also shows that the level was
        // really left.
        EXPECT_EQ(Dumps(*run).back()["game"], nullptr);
    }
}

TEST_F(LevelFlowTest, ALossOffersMovesForCoinsAndGivingUpTakesALifeAndShowsTheLosePopup) {
    // One move, and more colour 0 than the board will ever hold.
    Write({.number = 5, .goalAmount = 4, .limit = 1});
    // The dumps in order: 0 the offer, 1 the refused purchase, 2 after buying, 3 out of moves
    // again, 4 just after giving up, 5 the lose popup, 6 the replay. The script is built in
    // pieces, so a dump added anywhere moves the numbers after it.
    std::string script = std::string("start-level 5\nwait 4.2\n") + kMiddleRow +
                         "wait 1.5\ndump\ninspect QuestionText\ninspect PriceText\n"
                         // Too few coins: the offer stays, nothing is spent and the
                         // coins popup opens over it; closed, it leaves the offer.
                         "set-pref num_coins int 150\nclick BuyButton\nwait 0.6\ndump\n"
                         "click CloseButton\nwait 0.6\n"
                         "set-pref num_coins int 250\nclick BuyButton\nwait 0.5\ndump\n";
    // The five moves bought, spent on the top row that keeps coming back.
    for (int i = 0; i < 5; ++i) {
        // The second of waiting lets the refills fall into the top row; without it the next chain
        // would have no tiles to take.
        script += std::string(kTopRow) + "wait 1\n";
    }
    script +=
        "wait 1\ndump\nclick QuitButton\nwait 0.3\ndump\nwait 1\ndump\ninspect ScoreText\n"
        "prefs\nclick ReplayButton\nwait 1\ndump\n";
    auto run = Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 7u);
    EXPECT_EQ(dumps[0]["game"]["lost"], true);
    EXPECT_EQ(dumps[0]["popups"], json::array({"OutOfMovesPopup"}));
    const auto inspected = Inspected(run);
    ASSERT_EQ(inspected.size(), 3u);
    EXPECT_EQ(inspected[0]["text"], "Add 5 moves to continue?");
    EXPECT_EQ(inspected[1]["text"], "200");

    // The popups are listed from the bottom up: the offer is still open beneath the coins popup.
    EXPECT_EQ(dumps[1]["popups"], json::array({"OutOfMovesPopup", "BuyCoinsPopup"}));
    EXPECT_EQ(dumps[1]["coins"], 150);
    EXPECT_EQ(dumps[1]["game"]["lost"], true);

    // Bought: five moves (not five more), play goes on with the goals as they were.
    EXPECT_EQ(dumps[2]["popups"], json::array());
    // The price is 200: a balance of 150 was refused untouched, and 250 - 200 leaves 50.
    EXPECT_EQ(dumps[2]["coins"], 50);
    EXPECT_EQ(dumps[2]["game"]["movesLeft"], 5);
    EXPECT_EQ(dumps[2]["game"]["lost"], false);
    // Four wanted, three taken by the first chain. The purchase neither resets the goal nor the 30
    // points.
    EXPECT_EQ(dumps[2]["game"]["goals"][0]["remaining"], 1);
    EXPECT_EQ(dumps[2]["game"]["score"], 30);

    EXPECT_EQ(dumps[3]["game"]["movesLeft"], 0);
    EXPECT_EQ(dumps[3]["game"]["lost"], true);
    EXPECT_EQ(dumps[3]["popups"], json::array({"OutOfMovesPopup"}));
    EXPECT_EQ(dumps[3]["lives"], 5);

    // Giving up takes one life; the lose popup follows half a second later.
    EXPECT_EQ(dumps[4]["lives"], 4);
    EXPECT_EQ(dumps[4]["popups"], json::array());
    EXPECT_EQ(dumps[5]["popups"], json::array({"LosePopup"}));
    // Six chains of three tiles at 30 points each: 30 before the purchase and 5 x 30 after it.
    EXPECT_EQ(inspected[2]["text"], "180");
    EXPECT_TRUE(Prefs(run).contains("next_life_time")) << "the next life is on its way";
    EXPECT_FALSE(Prefs(run).contains("level_stars_5"));

    // Replay starts over and takes no life.
    EXPECT_EQ(dumps[6]["popups"], json::array());
    // Back to the record's own limit of one move; the five bought moves do not carry over.
    EXPECT_EQ(dumps[6]["game"]["movesLeft"], 1);
    EXPECT_EQ(dumps[6]["game"]["lost"], false);
    EXPECT_EQ(dumps[6]["game"]["score"], 0);
    EXPECT_EQ(dumps[6]["lives"], 4);
}

TEST_F(LevelFlowTest, ALevelWithNoPlayableRecordSaysSoAndLeadsBackToTheMapWithoutALife) {
    std::ofstream(levels / "4.json") << "{ not a level";
    for (const int number : {4, 9}) {  // a broken record, and none at all
        SCOPED_TRACE(number);
        auto run =
            Run(fmt::format("set-pref num_coins int 740\nset-pref num_boosters_2 int 3\n"
                            "start-level {}\nwait 1\ndump\ninspect AlertText\n"
                            "inspect CoinsText\ninspect SwapButtonAmount\n"
                            "inspect LimitText\nclick OkButton\nwait 2\ndump\n",
                            number));
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const auto dumps = Dumps(run);
        ASSERT_EQ(dumps.size(), 2u);
        EXPECT_EQ(dumps[0]["popups"], json::array({"AlertPopup"}));
        EXPECT_EQ(Inspected(run).at(0)["text"], "This level does not exist.");
        // Behind it the bars show what the player holds, not zeros.
        EXPECT_EQ(Inspected(run).at(1)["text"], "740");
        EXPECT_EQ(Inspected(run).at(2)["text"], "3");
        EXPECT_EQ(Inspected(run).at(3)["text"], "");
        EXPECT_EQ(dumps[1]["scene"]["index"], 2);
        EXPECT_EQ(dumps[1]["lives"], 5);
        EXPECT_TRUE(LoggedContaining(run, "error", fmt::format("Level {}", number)));
    }
}

// A game screen without a level always leads back to the map, for free:
// Back with the alert gone, or the pause popup's quit.
TEST_F(LevelFlowTest, AScreenWithoutALevelLeadsBackToTheMapForFreeWhateverIsPressed) {
    const struct {
        const char* name;
        const char* steps;
    } cases[] = {
        // Presses while the drop into the level still plays are not taken;
        // the alert stays on the stack for the next one.
        {"Back twice during the drop, then again",
         "key back\nframes 1\nkey back\nwait 2\nkey back\n"},
        {"the alert's close during the drop, then Back", "click CloseButton\nwait 2\nkey back\n"},
        {"OK once it is up", "wait 2\nclick OkButton\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto run = Run(std::string("set-pref next_level int 9\nscene 2\nwait 1\n"
                                   "click LevelButton9\nframes 40\n") +
                       c.steps + "wait 4\ndump\n");
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const auto dumps = Dumps(run);
        EXPECT_EQ(dumps.back()["scene"]["index"], 2);
        EXPECT_EQ(dumps.back()["lives"], 5);
    }
}

TEST_F(LevelFlowTest, ANewPlayersBalanceIsTheConfiguredStartingCoinsFromTheLevelsStart) {
    test::TempDir config;
    // Starts from the game's own configuration and changes one field, so the file stays valid when
    // other fields are added to it.
    json tuned = json::parse(std::ifstream(std::string(TB_FIXTURES_DIR) +
                                           "/../../content/config/game_configuration.json"));
    tuned["InitialCoins"] = 700;
    const std::string configFile = config / "game.json";
    std::ofstream(configFile) << tuned.dump();
    Write({.number = 3});
    // Straight into the level, the map never seen: the balance is there all the same.
    auto run = Run("start-level 3\nwait 0.5\ndump\n", {"--game-config", configFile});
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(Dumps(run).at(0)["coins"], 700);
}

TEST_F(LevelFlowTest, OutOfTimeOffersSecondsStandsStillWhileAskingAndGoesOnWithThirty) {
    test::TempDir config;
    json tuned = json::parse(std::ifstream(std::string(TB_FIXTURES_DIR) +
                                           "/../../content/config/game_configuration.json"));
    // The offer's seconds and price are set to unusual values, so the popup texts checked below
    // can only come from this configuration.
    tuned["numExtraTime"] = 20;
    tuned["extraTimeCost"] = 900;
    const std::string configFile = config / "game.json";
    std::ofstream(configFile) << tuned.dump();
    // A limitType of 1 makes the limit 3 seconds. No tile is chained, so the goal of 9 stays open
    // and the level can only run out of time.
    Write({.number = 6, .goalAmount = 9, .limitType = 1, .limit = 3});
    // The balance equals the price of 900, which checks that having exactly enough is enough. The
    // two seconds between the first two dumps pass with the offer open.
    auto run = Run(
        "set-pref num_coins int 900\nstart-level 6\nwait 4.2\nwait 6\ndump\ninspect QuestionText\n"
        "inspect PriceText\nwait 2\ndump\nclick BuyButton\nwait 0.5\ndump\n",
        {"--game-config", configFile});
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["game"]["outOfTime"], true);
    EXPECT_EQ(dumps[0]["popups"], json::array({"OutOfMovesPopup"}));
    EXPECT_LT(dumps[0]["game"]["timeLeft"].get<double>(), 1.0);
    const auto inspected = Inspected(run);
    ASSERT_EQ(inspected.size(), 2u);
    EXPECT_EQ(inspected[0]["text"], "Add 20 seconds to continue?");
    EXPECT_EQ(inspected[1]["text"], "900");
    EXPECT_EQ(dumps[1]["game"]["timeLeft"], dumps[0]["game"]["timeLeft"])
        << "the clock stands still while the offer is open";
    // Bought: 30 seconds whatever the offer said, and every coin spent.
    EXPECT_EQ(dumps[2]["coins"], 0);
    EXPECT_EQ(dumps[2]["popups"], json::array());
    EXPECT_EQ(dumps[2]["game"]["outOfTime"], false);
    EXPECT_EQ(dumps[2]["game"]["lost"], false);
    // Half a second has passed since the click, so a little under 30 is expected; 20, the number
    // in the offer, would fail here.
    EXPECT_GT(dumps[2]["game"]["timeLeft"].get<double>(), 29.0);
    EXPECT_LE(dumps[2]["game"]["timeLeft"].get<double>(), 30.0);
}

TEST_F(LevelFlowTest, TheAwardTurnsMovesLeftIntoBoostersThatExplodeBeforeTheWinPopup) {
    // Four moves less the winning one leaves three, and the award makes one booster from each:
    // hence movesLeft 3 in the first dump and three pops.
    Write({.number = 4, .limit = 4, .award = true});
    auto run = Run(std::string("start-level 4\nwait 4.2\n") + kMiddleRow +
                   "wait 1.2\ndump\nwait 8\ndump\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["popups"], json::array({"EndGameAwardPopup"}));
    EXPECT_EQ(dumps[0]["game"]["endGameSequence"], true);
    EXPECT_EQ(dumps[0]["game"]["movesLeft"], 3);
    EXPECT_EQ(Count(run, "AwardBoosterPop"), 3);
    EXPECT_EQ(dumps[1]["popups"], json::array({"WinPopup"}));
    EXPECT_EQ(dumps[1]["game"]["movesLeft"], 0);
    EXPECT_EQ(dumps[1]["game"]["endGameSequence"], false);
    // An asterisk in a cell marks a booster, so none may be left once the win popup is open.
    for (const json& row : dumps[1]["board"]["cells"]) {
        for (const json& cell : row) {
            EXPECT_EQ(cell.get<std::string>().find('*'), std::string::npos)
                << "every award booster has gone off";
        }
    }
    // The explosions scored too, and the stored best score is the final one.
    EXPECT_GT(dumps[1]["game"]["score"].get<int>(), 30);
    // A best score stored at the moment of the win would still be 30; equality with the final
    // score shows it is stored after the explosions.
    EXPECT_EQ(Prefs(run)["level_score_4"], dumps[1]["game"]["score"]);
}

TEST_F(LevelFlowTest, TheAwardStopsWhenNoPlainTileIsLeftAndTheWinPopupStillOpens) {
    // One row of three: four moves left but only three tiles to carry a booster.
    Write({.number = 2, .rows = {{"C0", "C0", "C0"}}, .limit = 5, .award = true});
    // The chain takes the whole board and one of the five moves. The three refilled tiles then
    // take a booster each, which uses three of the four moves left, and 4 - 3 = 1 is the move
    // named in the log.
    auto run = Run("start-level 2\nwait 4.2\nchain 0 0 1 0 2 0\nwait 12\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(Count(run, "AwardBoosterPop"), 3);
    EXPECT_TRUE(LoggedContaining(run, "info", "no plain tile left for 1 more move"));
    const json dump = Dumps(run).back();
    EXPECT_EQ(dump["popups"], json::array({"WinPopup"}));
    EXPECT_EQ(dump["game"]["endGameSequence"], false);
}

TEST_F(LevelFlowTest, ATapDuringTheAwardFinishesItSoonerWithTheSameBoosters) {
    Write({.number = 4, .limit = 6, .award = true});
    const std::string start = std::string("start-level 4\nwait 4.2\n") + kMiddleRow + "wait 0.7\n";
    auto waited = Run(start + "wait 0.3\ndump\n");
    auto tapped = Run(start + "pointer down 540 1700\npointer up 540 1700\nwait 0.3\ndump\n");
    ASSERT_EQ(waited.exitCode, 0) << waited.lines.back();
    ASSERT_EQ(tapped.exitCode, 0) << tapped.lines.back();
    EXPECT_EQ(Count(tapped, "AwardBoosterPop"), 5);
    EXPECT_EQ(Count(waited, "AwardBoosterPop"), 0)
        << "without the tap the award waits a moment longer";
}

TEST_F(LevelFlowTest,
       ALevelBeyondTheAuthoredOnesPlaysTheRecordDrawnAtItsFirstPlayUnderItsOwnNumber) {
    // Every authored record, told apart by its move limit.
    for (int number = 1; number <= 249; ++number) {
        Write({.number = number, .limit = number});
    }
    auto first = Run(std::string("set-pref next_level int 300\nstart-level 300\nwait 4.2\ndump\n"
                                 "inspect LevelText\n") +
                     kMiddleRow + "wait 2\nprefs\n");
    ASSERT_EQ(first.exitCode, 0) << first.lines.back();
    const json game = Dumps(first)[0]["game"];
    EXPECT_EQ(game["level"], 300);
    EXPECT_EQ(game["levelText"], "LEVEL 300");
    EXPECT_EQ(Inspected(first)[0]["text"], "LEVEL 300");
    const int played = game["movesLeft"];
    EXPECT_GE(played, 1);
    EXPECT_LE(played, 249);
    const json prefs = Prefs(first);
    EXPECT_EQ(prefs["lastSelectedLevel300"], played);
    // The win is recorded under the number the player chose.
    EXPECT_EQ(prefs["next_level"], 301);
    EXPECT_EQ(prefs["unlocked_next_level"], 1);
    EXPECT_EQ(prefs["level_stars_300"], 2);
    EXPECT_EQ(prefs["level_score_300"], 30);
    auto again = Run("start-level 300\nwait 4.2\ndump\n");
    ASSERT_EQ(again.exitCode, 0) << again.lines.back();
    EXPECT_EQ(Dumps(again)[0]["game"]["movesLeft"], played) << "the same record every time";

    // A level below the frontier, beyond the authored ones, keeps its own record.
    auto behind = Run(std::string("set-pref next_level int 302\nstart-level 280\nwait 4.2\n") +
                      kMiddleRow + "wait 2\nprefs\n");
    ASSERT_EQ(behind.exitCode, 0) << behind.lines.back();
    EXPECT_EQ(Prefs(behind)["level_stars_280"], 2);
    EXPECT_EQ(Prefs(behind)["level_score_280"], 30);
    EXPECT_FALSE(Prefs(behind).contains("level_stars_302"));
    EXPECT_EQ(Prefs(behind)["next_level"], 303);

    // Past the last level the map offers, next only says so.
    auto last = Run(std::string("start-level 500\nwait 4.2\n") + kMiddleRow +
                    "wait 2\nclick NextButton\nwait 1\ndump\ninspect AlertText\nprefs\n");
    ASSERT_EQ(last.exitCode, 0) << last.lines.back();
    EXPECT_EQ(Dumps(last)[0]["popups"], json::array({"WinPopup", "AlertPopup"}));
    EXPECT_EQ(Dumps(last)[0]["game"]["level"], 500);
    EXPECT_EQ(Inspected(last)[0]["text"], "This level does not exist.");
    EXPECT_EQ(Prefs(last)["last_selected_level"], 500);

    // At the largest number a save can hold, nothing wraps around.
    auto largest = Run(std::string("set-pref next_level int 2147483647\n"
                                   "start-level 2147483647\nwait 4.2\n") +
                       kMiddleRow + "wait 2\nclick NextButton\nwait 1\ndump\nprefs\n");
    ASSERT_EQ(largest.exitCode, 0) << largest.lines.back();
    EXPECT_EQ(Dumps(largest)[0]["popups"], json::array({"WinPopup", "AlertPopup"}));
    EXPECT_EQ(Prefs(largest)["next_level"], 2147483647);
    EXPECT_EQ(Prefs(largest)["unlocked_next_level"], 1);
    EXPECT_EQ(Prefs(largest)["level_stars_2147483647"], 2);
}

TEST_F(LevelFlowTest, AShuffleShowsItsBannerOverTheBoardForAMoment) {
    // Chaining the bottom row leaves three colours that can never be chained:
    // the board is shuffled (on and on, since no shuffle helps).
    Write({.number = 3,
           .rows = {{"B0", "B0", "B0"}, {"C1", "C3", "C2"}, {"C0", "C0", "C0"}},
           .goalAmount = 9,
           .limit = 9});
    // The first inspect shows the banner hidden before the chain, so the active one afterwards is
    // the work of the shuffle.
    auto run =
        Run("start-level 3\nwait 4.2\ninspect ShuffleBanner\nchain 0 2 1 2 2 2\nwait 0.7\n"
            "inspect ShuffleBanner\ninspect BannerText\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto inspected = Inspected(run);
    ASSERT_EQ(inspected.size(), 3u);
    EXPECT_EQ(inspected[0]["active"], false);
    EXPECT_EQ(inspected[1]["active"], true);
    EXPECT_EQ(inspected[2]["text"], "No more moves \u2013 shuffling!");
}

// Lives lost in one run come back in a later run by the local clock.
class LivesAcrossRunsTest : public LevelFlowTest {
  protected:
    // The one move takes three tiles of the four wanted, so a single chain loses the level.
    void SetUp() override { Write({.number = 5, .goalAmount = 4, .limit = 1}); }

    // Loses level 5 and gives up: one life fewer, at the given moment.
    test::RunResult LoseALifeAt(const std::string& clock) {
        // The QuitButton click turns down the offer of moves, and this is what costs the life. The
        // clock option sets the local time at which the process starts, so the life is lost a few
        // seconds of play later at most.
        return Run(std::string("start-level 5\nwait 4.2\n") + kMiddleRow +
                       "wait 1.5\nclick QuitButton\nwait 1\ndump\n",
                   {"--clock", clock});
    }

    // Starts the level without playing it, so no life is lost here. The commands in more run after
    // the first dump, which is therefore always entry 0.
    test::RunResult StartAt(const std::string& clock, const std::string& more = "") {
        return Run("start-level 5\nwait 4.2\nwait 0.5\ndump\n" + more, {"--clock", clock});
    }
};

TEST_F(LivesAcrossRunsTest, ALifeLostComesBackAfterTimeToNextLifeAlsoAcrossARestart) {
    auto lost = LoseALifeAt("2026-12-24T10:00:00");
    ASSERT_EQ(lost.exitCode, 0) << lost.lines.back();
    EXPECT_EQ(Dumps(lost).back()["lives"], 4);
    // Twenty minutes later the life is not yet due; ten more and it is.
    auto early = StartAt("2026-12-24T10:20:00", "clock advance 601\nwait 1.5\ndump\n");
    ASSERT_EQ(early.exitCode, 0) << early.lines.back();
    EXPECT_EQ(Dumps(early)[0]["lives"], 4);
    EXPECT_EQ(Dumps(early)[1]["lives"], 5);
}

TEST_F(LivesAcrossRunsTest, AClockMovedForwardGrantsAtMostMaxLives) {
    ASSERT_EQ(LoseALifeAt("2026-12-24T10:00:00").exitCode, 0);
    // The second loss builds on the first through the shared data folder, so two lives are missing
    // when the clock jumps ahead.
    ASSERT_EQ(LoseALifeAt("2026-12-24T10:01:00").exitCode, 0);
    // More than two months hold far more than two waiting times, so adding a life for each without
    // a limit would go well past 5.
    auto later = StartAt("2027-03-01T08:00:00", "prefs\n");
    ASSERT_EQ(later.exitCode, 0) << later.lines.back();
    EXPECT_EQ(Dumps(later)[0]["lives"], 5);
}

TEST_F(LivesAcrossRunsTest, AClockMovedBackAndPutRightAgainGainsNoLife) {
    ASSERT_EQ(LoseALifeAt("2026-12-24T10:00:00").exitCode, 0);
    // Started two hours early, then the clock put right: the life stays due
    // at 10:30 (by the clock), as it was stored.
    auto back = StartAt("2026-12-24T08:00:00", "clock advance 7200\nwait 1.5\ndump\n");
    ASSERT_EQ(back.exitCode, 0) << back.lines.back();
    EXPECT_EQ(Dumps(back)[0]["lives"], 4);
    EXPECT_EQ(Dumps(back)[1]["lives"], 4);
    auto right = StartAt("2026-12-24T10:10:00", "clock advance 1210\nwait 1.5\ndump\n");
    ASSERT_EQ(right.exitCode, 0) << right.lines.back();
    EXPECT_EQ(Dumps(right)[0]["lives"], 4);
    EXPECT_EQ(Dumps(right)[1]["lives"], 5) << "due at 10:30 as first stored";
}

TEST_F(LivesAcrossRunsTest, AStoredNextLifeTimeThatIsNoNumberKeepsTheLivesWithAWarning) {
    // Two lives is neither none nor the full five, so a reset in either direction would be
    // noticed.
    auto run =
        Run("set-pref num_lives int 2\nset-pref next_life_time string soon\nstart-level 5\nwait "
            "4.2\nwait 0.5\n"
            "dump\nprefs\n",
            {"--clock", "2026-12-24T10:00:00"});
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_TRUE(LoggedContaining(run, "warning", "next_life_time"));
    EXPECT_EQ(Dumps(run).back()["lives"], 2);
    // The countdown is stored as text even when valid, so the type alone does not tell a good
    // value from a bad one and the old text has to be ruled out as well.
    EXPECT_TRUE(Prefs(run)["next_life_time"].is_string());
    EXPECT_NE(Prefs(run)["next_life_time"], "soon") << "a fresh countdown replaces it";
}

}  // namespace
}  // namespace tb
