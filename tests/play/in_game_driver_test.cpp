/*
 * Each test sends the game a script of text commands and judges the run afterwards from the exit
 * code and the JSON values it printed; nothing is checked while the game is playing. Values of one
 * kind are read back in the order they were printed, so an index into them is the place of that
 * command in the script. A dump added in the middle of a script shifts the later indices, which is
 * why the count is asserted before the dumps are indexed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

// The real game driven like a player through the pause popup, the offers and
// the scene changes. Every run starts on level 1 past its start popups, with
// one crusher held (so no free powerup is handed out) and five lives.
class InGameDriverTest : public test::DriverTest {
  protected:
    // The fixed seed keeps runs repeatable, since scripts name cells such as 0 0, 1 0, 2 0 and
    // rely on them forming a chain.
    std::vector<std::string> Options() const override { return {"--headless", "--seed", "5"}; }
    // The prefs are set before the level starts, so they already hold when it opens. The wait of
    // 2.5 s outlasts the goals popup, and the final newline lets a test's script begin on a line
    // of its own.
    std::string Prelude() const override {
        return "set-pref num_boosters_0 int 1\nset-pref num_lives int 5\nstart-level 1\nwait 2.5\n";
    }
    static std::vector<json> Dumps(const test::RunResult& run) {
        return test::OutputValues(run, "dump");
    }
    // Lists the scenes of the whole run, including those passed before the test's own commands, so
    // a list begins 0, 1, 3 and only what follows comes from the script.
    static std::vector<int> Scenes(const test::RunResult& run) {
        std::vector<int> scenes;
        for (const json& scene : test::OutputValues(run, "scene")) {
            scenes.push_back(scene["index"].get<int>());
        }
        return scenes;
    }
    static bool Logged(const test::RunResult& run, const std::string& level,
                       const std::string& part) {
        return test::CountLogged(run, level, part) > 0;
    }
};

TEST_F(InGameDriverTest, PauseThenRestartCostsALifeAndGivesTheLevelBackFromItsStart) {
    // The five dumps are the untouched level, the board after one chain, the pause popup, the
    // confirmation over it, and the restarted level.
    auto run =
        Run("dump\nchain 0 0 1 0 2 0\nwait 2\ndump\n"
            "click PauseButton\nwait 0.3\ndump\n"
            "click RestartButton\nwait 0.3\ndump\n"
            "click AcceptButton\nwait 0.3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 5u);
    const json& start = dumps[0];
    const json& played = dumps[1];
    EXPECT_EQ(played["game"]["movesLeft"].get<int>(), start["game"]["movesLeft"].get<int>() - 1);
    EXPECT_GT(played["game"]["score"].get<int>(), 0);

    EXPECT_EQ(dumps[2]["popups"], json::array({"PausePopup"}));
    EXPECT_TRUE(dumps[2]["game"]["inputLocked"].get<bool>());
    EXPECT_EQ(dumps[3]["popups"], json::array({"PausePopup", "ConfirmationPopup"}));
    EXPECT_EQ(dumps[3]["lives"], 5) << "asking costs nothing";

    const json& restarted = dumps[4];
    EXPECT_EQ(restarted["popups"], json::array());
    EXPECT_EQ(restarted["lives"], 4);
    // The restarted level is compared with the first dump rather than with fixed numbers, so a
    // change to level 1 does not break the test.
    EXPECT_EQ(restarted["game"]["movesLeft"], start["game"]["movesLeft"]);
    EXPECT_EQ(restarted["game"]["score"], 0);
    EXPECT_EQ(restarted["game"]["goals"], start["game"]["goals"]);
    EXPECT_EQ(restarted["game"]["colorOrder"], start["game"]["colorOrder"]);
    EXPECT_EQ(restarted["board"]["width"], start["board"]["width"]);
    // Only the board's size is compared, not its tiles, so a restart that deals other tiles still
    // passes.
    EXPECT_EQ(restarted["board"]["cells"].size(), start["board"]["cells"].size());
    EXPECT_FALSE(restarted["game"]["inputLocked"].get<bool>());
    EXPECT_EQ(Scenes(run).back(), 3);
}

TEST_F(InGameDriverTest, QuitAsksAndAfterTheInterstitialsTurnTheMapComesForOneLife) {
    // The second dump comes one frame after the accept, early enough to catch both popups before
    // the scene changes; the wait of 2 s then covers the change itself.
    auto run =
        Run("click PauseButton\nwait 0.3\nclick QuitButton\nwait 0.3\n"
            "click CancelButton\nwait 0.3\ndump\n"
            "click QuitButton\nwait 0.3\nclick AcceptButton\nframes 1\ndump\n"
            "wait 2\ndump\nwait 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 4u);
    EXPECT_EQ(dumps[0]["popups"], json::array({"PausePopup"})) << "declining keeps the pause";
    EXPECT_EQ(dumps[0]["lives"], 5);
    EXPECT_EQ(dumps[1]["popups"], json::array({"PausePopup", "ConfirmationPopup"}))
        << "both stay while the interstitial has its turn";
    EXPECT_EQ(dumps[2]["scene"]["index"], 2) << "the level map";
    EXPECT_EQ(dumps[2]["lives"], 4);
    // Looked at again 2 s later, so a life taken twice, or late, would show.
    EXPECT_EQ(dumps[3]["lives"], 4);
    EXPECT_EQ(Scenes(run), (std::vector<int>{0, 1, 3, 2}));
}

TEST_F(InGameDriverTest, APopupClosingTakesNoTapsFromTheOneBelow) {
    // The wait of 0.15 s is half of what the other steps get, so the click on continue comes while
    // the confirmation is still closing.
    auto run =
        Run("click PauseButton\nwait 0.3\nclick RestartButton\nwait 0.3\n"
            "click CancelButton\nwait 0.15\nclick ContinueButton\nwait 0.3\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0]["popups"], json::array()) << "continue was taken at once";
}

TEST_F(InGameDriverTest, BuyingABombWithEnoughCoinsAddsItsUnitsAndSpendsThePrice) {
    // Units and price are read from the popup's own texts, so the test holds for whatever amounts
    // the game offers.
    auto run =
        Run("set-pref num_coins int 1000\nclick BombButton\nwait 0.3\ndump\n"
            "inspect PowerupNameText\ninspect PowerupAmountText\ninspect PowerupPriceText\n"
            "click BuyButton\nwait 0.3\ndump\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["popups"], json::array({"BuyPowerupsPopup"}));
    const auto inspected = test::OutputValues(run, "inspect");
    ASSERT_EQ(inspected.size(), 3u);
    EXPECT_EQ(inspected[0]["text"], "Bomb");
    const std::string units = inspected[1]["text"].get<std::string>();
    // The amount reads like "x3"; the x must be there because substr(1) below drops one character
    // before the number is parsed.
    ASSERT_EQ(units.front(), 'x');
    const int price = std::stoi(inspected[2]["text"].get<std::string>());
    const auto prefs = test::OutputValues(run, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(prefs[0]["num_coins"], 1000 - price);
    // The prelude gives no bombs, so the stored count equals the units bought, with nothing to
    // add.
    EXPECT_EQ(prefs[0]["num_boosters_1"], std::stoi(units.substr(1)));
    EXPECT_EQ(dumps[1]["popups"], json::array());
    EXPECT_FALSE(dumps[1]["game"]["powerupSelected"].get<bool>());
}

TEST_F(InGameDriverTest, BuyingWithTooFewCoinsSpendsNothing) {
    auto run =
        Run("set-pref num_coins int 1\nclick BombButton\nwait 0.3\nclick BuyButton\n"
            "wait 0.3\nprefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto prefs = test::OutputValues(run, "prefs");
    ASSERT_EQ(prefs.size(), 1u);
    EXPECT_EQ(prefs[0]["num_coins"], 1);
    // A missing key and a stored 0 both mean no bombs. The contains check must come first, because
    // reading a missing key from a const json object is undefined.
    EXPECT_FALSE(prefs[0].contains("num_boosters_1") && prefs[0]["num_boosters_1"] != 0);
}

TEST_F(InGameDriverTest, TheStartPopupShowsTheGoalsAndTakesTheColourOrder) {
    // Starts the game directly instead of through Run, whose prelude would wait until the popup
    // had closed.
    auto run = test::RunWithInput({TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir",
                                   data.Path().string(), "--seed", "5"},
                                  "set-pref num_boosters_0 int 1\nstart-level 1\nframes 2\n"
                                  "dump\nprefs\nwait 2.5\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 2u);
    EXPECT_EQ(dumps[0]["popups"], json::array({"LevelGoalsPopup"}));
    // Unlike the pause popup, the goals popup does not set the input lock.
    EXPECT_EQ(dumps[0]["game"]["inputLocked"], false);
    const auto prefs = test::OutputValues(run, "prefs");
    EXPECT_FALSE(prefs[0].contains("num_available_colors"));
    EXPECT_FALSE(prefs[0].contains("available_colors_0"));
    EXPECT_EQ(dumps[1]["popups"], json::array()) << "it closes itself";
}

TEST_F(InGameDriverTest, BackAndGoingToTheBackgroundPauseTheLevel) {
    // One back key opens the pause popup with the confirmation on top, so two more are needed to
    // close both. Going to the background brings up the pause popup alone.
    auto run =
        Run("key back\nframes 1\ndump\nkey back\nkey back\ndump\n"
            "app background\napp foreground\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["popups"], json::array({"PausePopup", "ConfirmationPopup"}));
    EXPECT_EQ(dumps[1]["popups"], json::array());
    EXPECT_EQ(dumps[2]["popups"], json::array({"PausePopup"}));
    EXPECT_EQ(dumps[2]["lives"], 5);
}

TEST_F(InGameDriverTest, ASecondSceneChangeWhileOneRunsIsRefused) {
    // The second change is asked for 0.5 s into the first. The last one repeats the same target
    // after a wait, which shows that the refusal came from the timing and not from the target.
    auto run =
        Run("change-scene LevelMap\nwait 0.5\nchange-scene MainMenu\nwait 2\ndump\n"
            "change-scene Nowhere\nwait 1\ndump\nchange-scene MainMenu\nwait 2\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = Dumps(run);
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["scene"]["index"], 2) << "the second change was dropped";
    EXPECT_TRUE(Logged(run, "error", "Nowhere"));
    EXPECT_EQ(dumps[1]["scene"]["index"], 2) << "a target that cannot load leaves the scene";
    EXPECT_EQ(dumps[2]["scene"]["index"], 1) << "the panel rose and the next change is taken";
    // Neither the dropped change nor the failed one leaves an entry: 3 is the level, 2 the map,
    // and the last 1 the change that was taken.
    EXPECT_EQ(Scenes(run), (std::vector<int>{0, 1, 3, 2, 1}));
}

}  // namespace
}  // namespace tb
