// The road into a level with the remote configuration fetched and ads on
// (a local HTTPS server serves it): the daily reward waits for the app-open
// ad's end, and coins come from a rewarded ad through the ad manager.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/HttpsTestServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

const json kAdsOn = {
    {"ads_show_flag", "on"},
    {"am_banner", "unit-banner-1"},
    {"am_app_open", "unit-open-1"},
    {"am_interstitial", "unit-inter-1"},
    {"am_reward_video", "unit-reward-1"},
    {"ads_frequency_count", "1"},
    {"latest_app_version", "1.0.0"},
    {"force_update", "off"},
    {"show_new_app_popup", "off"},
    {"banner_ads_show_flag", "on"},
};

class RoadAdsDriverTest : public test::DriverTest {
  protected:
    std::vector<std::string> Options() const override {
        return {"--headless",
                "--config-url",
                server.Url(),
                "--ca-file",
                test::TestCertificates::Get().caFile,
                "--app-version",
                "1.0.0",
                "--clock",
                "2026-12-24T10:00:00"};
    }
    std::string Prelude() const override { return "frames 3\nhttp-wait\n"; }

    test::HttpsTestServer server{
        {.body = json{{"android", kAdsOn}, {"ios", json::object()}}.dump()}};
};

TEST_F(RoadAdsDriverTest, TheDailyRewardGreetsThePlayerOnceTheAppOpenAdIsOver) {
    auto run = Run("wait 2\ndump\nwait 1\ndump\nads close\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["scene"]["index"], 1);
    EXPECT_EQ(dumps[0]["popups"], json::array()) << "not over the app-open ad";
    EXPECT_EQ(dumps[0]["ads"]["banner"], "shown");
    EXPECT_EQ(dumps[1]["ads"]["fullscreen"], "app_open");
    EXPECT_EQ(dumps[2]["ads"]["fullscreen"], nullptr);
    EXPECT_EQ(dumps[2]["popups"], json({"DailyRewardPopup"}));
    EXPECT_EQ(dumps[2]["ads"]["banner"], "hidden") << "the calendar hides the banner";
}

TEST_F(RoadAdsDriverTest, AWatchedVideoGivesTwoHundredCoinsAndAnUnfinishedOneNothing) {
    auto run = Run(
        // The app-open ad shows over the map too (2.5 s after the menu), and the
        // loading overlay stays for 5 s: the ad is closed and the overlay let go first.
        "set-pref num_coins int 1234\nscene 2\nwait 3\nads close\nwait 3\n"
        "click CoinsButton\nwait 1\nclick WatchAdButton\nwait 0.5\ndump\n"
        "ads reward\nwait 1\ndump\ninspect CoinsText\n"
        "click CoinsButton\nwait 1\nclick WatchAdButton\nwait 0.5\n"
        "ads close\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["ads"]["fullscreen"], "rewarded");
    EXPECT_EQ(dumps[0]["coins"], 1234);
    // The reward: exactly 200 coins, the popup closed, the widget's new balance.
    EXPECT_EQ(dumps[1]["coins"], 1434);
    EXPECT_EQ(dumps[1]["popups"], json::array());
    const json coinsText = test::OutputValues(run, "inspect").at(0);
    EXPECT_EQ(coinsText["text"], "1,434");
    // Closed before the end: nothing, and the popup stays for another try.
    EXPECT_EQ(dumps[2]["coins"], 1434);
    EXPECT_EQ(dumps[2]["popups"], json({"BuyCoinsPopup"}));
}

TEST_F(RoadAdsDriverTest, TheRewardedCoinsFlyToTheMapsBalanceAndItCountsUp) {
    std::string script =
        "set-pref num_coins int 1234\nscene 2\nwait 3\nads close\nwait 3\n"
        "click CoinsButton\nwait 1\nclick WatchAdButton\nwait 0.5\nads reward\n";
    for (int i = 0; i < 16; ++i) {
        script += "frames 5\ninspect CoinsText\n";
    }
    auto run = Run(script + "dump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(test::OutputValues(run, "dump").at(0)["coins"], 1434);
    std::vector<std::string> shown;
    for (const json& inspected : test::OutputValues(run, "inspect")) {
        shown.push_back(inspected["text"].get<std::string>());
    }
    ASSERT_EQ(shown.size(), 16u);
    EXPECT_EQ(shown.front(), "1,234") << "no coin has landed yet";
    EXPECT_EQ(shown.back(), "1,434");
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [](const std::string& text) {
        return text > "1,234" && text < "1,434";
    })) << "the balance counts up as the coins land";
}

using test::LogTexts;

int CountOf(const std::vector<std::string>& texts, const std::string& text) {
    return static_cast<int>(std::count(texts.begin(), texts.end(), text));
}

TEST_F(RoadAdsDriverTest, ComingBackToTheForegroundShowsTheAppOpenAdAndGoingAwayDoesNot) {
    // The start-up ad is seen and closed; later the player leaves the app and comes back.
    auto run =
        Run("wait 3\nads close\nwait 3\napp background\nframes 5\ndump\necho back\n"
            "app foreground\nframes 2\ndump\nads close\nwait 1\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["ads"]["fullscreen"], nullptr) << "going away shows nothing";
    EXPECT_EQ(dumps[1]["ads"]["fullscreen"], "app_open");
    EXPECT_EQ(dumps[2]["ads"]["fullscreen"], nullptr);
    // Two shows: at start-up and on the return, each logged.
    EXPECT_EQ(CountOf(LogTexts(run), "Showing app open ad."), 2);
}

TEST_F(RoadAdsDriverTest, TheLoadingOverlayLiftsOnceTheAppOpenAdIsShownNotFiveSecondsLater) {
    auto run = Run("inspect LoadingOverlay\nwait 2.7\ninspect LoadingOverlay\ndump\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto inspected = test::OutputValues(run, "inspect");
    ASSERT_EQ(inspected.size(), 2u);
    EXPECT_EQ(inspected[0]["active"], true) << "while the app-open ad is still to come";
    EXPECT_EQ(inspected[1]["found"], false);
    EXPECT_EQ(test::OutputValues(run, "dump").at(0)["ads"]["fullscreen"], "app_open");
}

TEST(RoadAdsOffDriverTest, WithAdsOffTheLoadingOverlayGoesAtOnceAndTheUpdatePopupTakesTaps) {
    json config = kAdsOn;
    config["ads_show_flag"] = "off";
    config["latest_app_version"] = "2.0.0";
    test::HttpsTestServer server{
        {.body = json{{"android", config}, {"ios", json::object()}}.dump()}};
    test::TempDir data;
    auto run = test::RunWithInput(
        {TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir", data.Path().string(),
         "--config-url", server.Url(), "--ca-file", test::TestCertificates::Get().caFile,
         "--app-version", "1.0.0", "--clock", "2026-12-24T10:00:00"},
        "frames 3\nhttp-wait\nframes 30\ninspect LoadingOverlay\ndump\nclick UpdateButton\n"
        "wait 0.5\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    EXPECT_EQ(test::OutputValues(run, "inspect").at(0)["found"], false);
    EXPECT_EQ(test::OutputValues(run, "dump").at(0)["scene"]["index"], 1);
    // Half a second after the menu, well within the old 5 s: the store opens.
    EXPECT_EQ(test::OutputValues(run, "url").size(), 1u);
}

}  // namespace
}  // namespace tb
