// Claimed coins flying to the balance, through the real executable: the
// balance counts up as the coins land, and the coins are the player's the
// moment they are claimed, whether or not the flight gets to its end.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/Process.h"

namespace tb {
namespace {

using nlohmann::json;

// The first visit of the day: the menu opens with the daily reward (100 coins
// on the first balance of 500).
class CoinFlightDriverTest : public test::DriverTest {
  protected:
    std::string Prelude() const override { return "frames 3\nhttp-wait\nwait 1\n"; }
    test::RunResult Run(const std::string& script,
                        const char* clock = "2026-12-24T10:00:00") const {
        return DriverTest::Run(script, {"--clock", clock});
    }

    static int Number(const json& inspected) {
        std::string digits;
        for (const char c : inspected["text"].get<std::string>()) {
            if (c >= '0' && c <= '9') {
                digits += c;
            }
        }
        return std::stoi(digits);
    }
};

TEST_F(CoinFlightDriverTest, TheBalanceCountsUpAsTheCoinsLandAndEndsOnTheStoredTotal) {
    // The button acts once its press has played (a few frames).
    std::string script = "dump\nclick ObtainButton\nwait 0.2\nprefs\n";
    for (int i = 0; i < 16; ++i) {
        script += "frames 5\ninspect CoinsText\n";
    }
    script += "wait 1\ninspect CoinsText\n";
    const auto run = Run(script);
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    ASSERT_EQ(test::OutputValues(run, "dump").at(0)["popups"], json({"DailyRewardPopup"}));
    EXPECT_EQ(test::OutputValues(run, "prefs").at(0)["num_coins"], 600)
        << "stored as the coins are claimed, before they fly";

    const auto inspected = test::OutputValues(run, "inspect");
    ASSERT_EQ(inspected.size(), 17u);
    std::vector<int> shown;
    for (size_t i = 0; i + 1 < inspected.size(); ++i) {
        ASSERT_TRUE(inspected[i]["active"].get<bool>()) << "the balance shows during the flight";
        shown.push_back(Number(inspected[i]));
    }
    EXPECT_EQ(shown.front(), 500) << "no coin has landed yet";
    EXPECT_EQ(shown.back(), 600);
    bool between = false;
    for (size_t i = 1; i < shown.size(); ++i) {
        EXPECT_LE(shown[i - 1], shown[i]) << "it only counts up";
        between = between || (shown[i] > 500 && shown[i] < 600);
    }
    EXPECT_TRUE(between) << "it counts up as the coins land, not at once";
    EXPECT_FALSE(inspected.back()["active"].get<bool>())
        << "the menu's pill goes away after the flight";
    const auto sounds = test::OutputValues(run, "sound");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), json("DailyReward")), 1)
        << "the claim is heard";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), json("Coin")), 6)
        << "each coin chimes as it lands";
}

TEST_F(CoinFlightDriverTest, AFlightCutShortKeepsTheWholeClaim) {
    // Two days in a row on one data folder: each day's claim adds 100.
    struct Case {
        const char* what;
        const char* clock;
        std::string after;  // right after the claim, while the coins fly
        int total;
    };
    const Case cases[] = {
        {"a scene change", "2026-12-24T10:00:00", "wait 0.3\nscene 2\nwait 2\ninspect CoinsText\n",
         600},
        {"the app quits", "2026-12-25T10:00:00", "wait 0.3\n", 700},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto run = Run("click ObtainButton\n" + c.after, c.clock);
        ASSERT_EQ(run.exitCode, 0) << run.lines.back();
        const auto inspected = test::OutputValues(run, "inspect");
        if (!inspected.empty()) {
            EXPECT_EQ(Number(inspected[0]), c.total) << "the map's balance has the whole claim";
        }
        // The next start of the app, the same day: no second reward, the coins kept.
        const auto next = Run("dump\nprefs\n", c.clock);
        ASSERT_EQ(next.exitCode, 0) << next.lines.back();
        EXPECT_EQ(test::OutputValues(next, "dump").at(0)["popups"], json::array());
        EXPECT_EQ(test::OutputValues(next, "prefs").at(0)["num_coins"], c.total);
    }
}

}  // namespace
}  // namespace tb
