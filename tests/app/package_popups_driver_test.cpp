// The configuration steering the prompts and the banner in the real game:
// a local HTTPS server publishes the document, the script driver plays the
// player, and the popups, URLs and the dump's ads field tell what happened.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/HttpsTestServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

const std::string kStore = "https://store.example/apps/details?id=com.tumbleberry.game";

// Returned by value, so a test can add or change a key without affecting the others. The minimum
// of 3 stars is what the rating test's two cases sit around.
json Android() {
    return {{"ads_show_flag", "on"},
            {"am_banner", "unit-banner"},
            {"am_app_open", "unit-open"},
            {"am_interstitial", "unit-inter"},
            {"am_reward_video", "unit-reward"},
            {"minimum_rate_star", 3},
            {"in_review_ads_show_flag", "on"}};
}

// The lines the game printed for the script, served `android`.
std::vector<json> Play(const json& android, const std::string& script) {
    // The server is a local that lives until Play returns, so it is still there for the whole run
    // of the game. The settings are nested under the "android" key of the document.
    test::HttpsTestServer server({.body = json{{"android", android}}.dump()});
    test::TempDir data;
    // The date in the preference matches the day given to --clock, and the version is the one a
    // published version is measured against. The fixed commands come before the test's own script,
    // and their last newline keeps the two from running together.
    const test::RunResult run = test::RunWithInput(
        {TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir", data.Path().string(), "--seed",
         "3", "--config-url", server.Url(), "--ca-file", test::TestCertificates::Get().caFile,
         "--app-version", "1.0.0", "--clock", "2026-12-24T10:00:00"},
        // Rewarded today already, so the menu greets with no daily reward.
        "set-pref date_last_played string 12/24/2026 00:00:00\nframes 3\nhttp-wait\n" + script);
    // Every printed line has to be JSON: json::parse throws on anything else, which fails the
    // test.
    std::vector<json> lines;
    for (const std::string& text : run.lines) {
        lines.push_back(json::parse(text));
    }
    // An ASSERT macro returns without a value and would not compile in this function, so a wrong
    // exit code is recorded and the lines are still returned.
    EXPECT_EQ(run.exitCode, 0);
    return lines;
}

// Values come back in printed order, and a key that was never printed gives an empty list. The
// contains check is needed because indexing a const object with a missing key is undefined.
std::vector<json> Of(const std::vector<json>& lines, const std::string& key) {
    std::vector<json> found;
    for (const json& line : lines) {
        if (line.contains(key)) {
            found.push_back(line[key]);
        }
    }
    return found;
}

TEST(PackagePopUpsDriverTest, ANewerPublishedVersionOpensTheUpdateAfterTheAppOpenAd) {
    json android = Android();
    // Newer than the 1.0.0 that Play passes as the app version, which is what brings up the
    // update.
    android["latest_app_version"] = "1.0.1";
    const std::vector<json> lines = Play(android,
                                         "wait 3\n"
                                         "dump\n"
                                         "ads close\n"
                                         // past the loading overlay, gone 5 s after the menu
                                         "wait 3\n"
                                         "dump\n"
                                         "click UpdateButton\n"
                                         "wait 1\n"
                                         "dump\n");
    const std::vector<json> dumps = Of(lines, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["ads"]["fullscreen"], "app_open");
    // The update popup must not appear while the app open ad is still showing; it is expected only
    // in the dump after "ads close".
    EXPECT_EQ(dumps[0]["popups"], json::array());
    EXPECT_EQ(dumps[1]["popups"], json::array({"UpdatePopUp"}));
    // The whole object is compared, so an extra field under "ads" would fail here as well.
    EXPECT_EQ(dumps[1]["ads"], json({{"banner", "shown"}, {"fullscreen", nullptr}}));
    EXPECT_EQ(Of(lines, "url"), std::vector<json>{kStore});
    EXPECT_EQ(dumps[2]["popups"], json::array());
}

TEST(PackagePopUpsDriverTest, ThePlayersRatingDecidesTheStorePage) {
    // The two cases lie on either side of the minimum of 3: two stars leave the player unrated,
    // three count as rated. The expected values are text because the preferences dump reports
    // isRated as a string.
    for (const auto& [star, rated] : {std::pair{"Star2", "false"}, std::pair{"Star3", "true"}}) {
        SCOPED_TRACE(star);
        // Star1 is inspected before any click, to show that the popup opens with it empty. Star3
        // is inspected after the click, so it is filled only when three stars were chosen.
        const std::vector<json> lines = Play(Android(),
                                             "wait 3\nads close\nwait 3\n"
                                             "package-popup RateUsPopUp\nwait 0.5\n"
                                             "inspect Star1\n"
                                             "click " +
                                                 std::string(star) +
                                                 "\nwait 0.3\ninspect Star3\n"
                                                 "click RateButton\nwait 1\nprefs\ndump\n");
        const std::vector<json> inspected = Of(lines, "inspect");
        ASSERT_EQ(inspected.size(), 2u);
        EXPECT_EQ(inspected[0]["sprite"], "star_empty");
        EXPECT_EQ(inspected[1]["sprite"],
                  std::string(rated) == "true" ? "star_filled" : "star_empty");
        EXPECT_EQ(Of(lines, "prefs").at(0)["isRated"], rated);
        // Three stars open one URL and two open none. `rated` is a character pointer, so it is
        // wrapped in a string to compare the text and not the addresses.
        EXPECT_EQ(Of(lines, "url").size(), std::string(rated) == "true" ? 1u : 0u);
        EXPECT_EQ(Of(lines, "dump").at(0)["popups"], json::array());
    }
}

TEST(PackagePopUpsDriverTest, TheBackPopUpInTheMenuQuitsTheGame) {
    // The echo stands a second after the click, so a game still running would print it. Play also
    // expects exit code 0, so a crash would not pass as quitting.
    const std::vector<json> lines = Play(Android(),
                                         "wait 3\nads close\nwait 3\n"
                                         "package-popup BackPopUp\nwait 0.5\n"
                                         "click OkButton\nwait 1\necho still running\n");
    EXPECT_TRUE(Of(lines, "echo").empty()) << "the game has quit before the script's end";
}

}  // namespace
}  // namespace tb
