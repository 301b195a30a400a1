// The daily reward as the menu gives it, through the real executable with a
// local clock the script moves: one reward per calendar day, seven days in a
// cycle, a missed day starting it again, and stored data or a clock that
// cannot be trusted never granting twice nor blocking the menu.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "support/DriverOutput.h"
#include "support/DriverTest.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

constexpr int kDay = 24 * 3600;

class DailyRewardDriverTest : public test::DriverTest {
  protected:
    std::string Prelude() const override { return "frames 3\nhttp-wait\nwait 1\n"; }
    test::RunResult Run(const std::string& script,
                        const char* clock = "2026-12-24T10:00:00") const {
        return DriverTest::Run(script, {"--clock", clock});
    }

    // One visit of the menu: its popups, the look of every day, and the
    // stored calendar, then the coins taken (when the popup is expected).
    static std::string Visit(bool popupExpected = true) {
        std::string script = "dump\n";
        for (int day = 1; day <= 7; ++day) {
            script += fmt::format("inspect Day{}\n", day);
        }
        return script + (popupExpected ? "prefs\nclick ObtainButton\nwait 1\n" : "prefs\n");
    }
    static std::string NextMenu(int advanceSeconds) {
        return fmt::format("clock advance {}\nscene 1\nwait 1\n", advanceSeconds);
    }

    struct Seen {
        json popups;
        std::vector<std::string> cards;  // the card of each day (its sprite)
        json prefs;
    };
    // Each visit's dump, the seven cards after it and its prefs line.
    static std::vector<Seen> Visits(const test::RunResult& run) {
        std::vector<Seen> visits;
        for (const std::string& text : run.lines) {
            const json line = json::parse(text);
            if (line.contains("dump")) {
                visits.push_back({line["dump"]["popups"], {}, {}});
            } else if (line.contains("inspect") && !visits.empty()) {
                const json& card = line["inspect"];
                visits.back().cards.push_back(card["found"] ? card["sprite"].get<std::string>()
                                                            : "none");
            } else if (line.contains("prefs") && !visits.empty()) {
                visits.back().prefs = line["prefs"];
            }
        }
        return visits;
    }
    // The cards of a calendar whose reward today is at position `today`.
    static std::vector<std::string> Cards(int today) {
        std::vector<std::string> cards;
        for (int day = 0; day < 7; ++day) {
            cards.push_back(day < today    ? "day_card_past"
                            : day == today ? "day_card_today"
                                           : "day_card_future");
        }
        return cards;
    }
    static const json kOpen;
    static const json kNone;
};

const json DailyRewardDriverTest::kOpen = json({"DailyRewardPopup"});
const json DailyRewardDriverTest::kNone = json::array();

TEST_F(DailyRewardDriverTest, SevenDaysInARowWalkTheCalendarAndTheEighthStartsItAgain) {
    std::string script = Visit();
    for (int day = 2; day <= 8; ++day) {
        script += NextMenu(kDay) + Visit();
    }
    const auto run = Run(script + "prefs\n");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 8u);
    for (int day = 0; day < 8; ++day) {
        SCOPED_TRACE(fmt::format("visit {}", day + 1));
        const int position = day % 7;
        EXPECT_EQ(visits[day].popups, kOpen);
        EXPECT_EQ(visits[day].cards, Cards(position));
        // The day counts as given once the popup opens.
        EXPECT_EQ(visits[day].prefs["daily_bonus_day"], (position + 1) % 7);
    }
    EXPECT_EQ(visits[0].prefs["date_last_played"], "12/24/2026 00:00:00");
    EXPECT_EQ(visits[7].prefs["date_last_played"], "12/31/2026 00:00:00");
    // 100 coins a day on top of the first balance.
    EXPECT_EQ(test::OutputValues(run, "prefs").back()["num_coins"], 500 + 8 * 100);
}

TEST_F(DailyRewardDriverTest, ASecondVisitTheSameDayGivesNothingAndClosingGivesUpTheCoins) {
    const auto run =
        Run("dump\nclick CloseButton\nwait 1\nprefs\n"  // closed: the day is given up
            "scene 1\nwait 1\ndump\n"
            "clock advance 36000\nscene 1\nwait 1\ndump\nprefs\n");  // 20:00 the same day
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto dumps = test::OutputValues(run, "dump");
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["popups"], kOpen);
    EXPECT_EQ(dumps[1]["popups"], kNone);
    EXPECT_EQ(dumps[2]["popups"], kNone);
    const auto prefs = test::OutputValues(run, "prefs");
    EXPECT_EQ(prefs[0]["daily_bonus_day"], 1);
    EXPECT_FALSE(prefs[0].contains("num_coins")) << "no coins taken";
    EXPECT_EQ(prefs[1]["daily_bonus_day"], 1);
}

TEST_F(DailyRewardDriverTest, ARewardLateAtNightAndTheNextJustAfterMidnightAreTwoDays) {
    const auto run = Run(Visit() + NextMenu(40 * 60) + Visit(), "2026-12-24T23:30:00");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 2u);
    EXPECT_EQ(visits[1].popups, kOpen);
    EXPECT_EQ(visits[1].cards, Cards(1));
}

TEST_F(DailyRewardDriverTest, AMissedDayStartsTheCalendarAgain) {
    const auto run = Run(Visit() + NextMenu(kDay) + Visit() + NextMenu(kDay) + Visit() +
                         NextMenu(2 * kDay) + Visit());
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 4u);
    EXPECT_EQ(visits[2].cards, Cards(2));
    EXPECT_EQ(visits[3].popups, kOpen);
    EXPECT_EQ(visits[3].cards, Cards(0));
    EXPECT_EQ(visits[3].prefs["daily_bonus_day"], 1);
}

TEST_F(DailyRewardDriverTest, AClockMovedBackGrantsNothingAndKeepsTheCalendar) {
    const auto run = Run(Visit() + NextMenu(kDay) + Visit() +  // positions 0 and 1
                         "clock set 2026-12-24T10:00:00\nscene 1\nwait 1\n" + Visit(false) +
                         "clock set 2026-12-25T18:00:00\nscene 1\nwait 1\n" + Visit(false) +
                         "clock set 2026-12-26T09:00:00\nscene 1\nwait 1\n" + Visit());
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 5u);
    // A day back: nothing, and nothing changed.
    EXPECT_EQ(visits[2].popups, kNone);
    EXPECT_EQ(visits[2].prefs["date_last_played"], "12/25/2026 00:00:00");
    EXPECT_EQ(visits[2].prefs["daily_bonus_day"], 2);
    // Forward again to the day already rewarded: still nothing.
    EXPECT_EQ(visits[3].popups, kNone);
    // The next day: the calendar goes on where it was.
    EXPECT_EQ(visits[4].popups, kOpen);
    EXPECT_EQ(visits[4].cards, Cards(2));
}

// A reward claimed with the clock years ahead does not block every reward
// until then: back at the right time that day counts as rewarded, and the
// next day the calendar goes on.
TEST_F(DailyRewardDriverTest, ARewardClaimedWithTheClockYearsAheadBlocksOnlyThatDay) {
    const auto run = Run(Visit() + "clock set 2026-12-24T12:00:00\nscene 1\nwait 1\n" +
                             Visit(false) + NextMenu(kDay) + Visit(),
                         "2030-06-01T10:00:00");
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 3u);
    EXPECT_EQ(visits[0].popups, kOpen);
    EXPECT_EQ(visits[1].popups, kNone);
    EXPECT_EQ(visits[1].prefs["date_last_played"], "12/24/2026 00:00:00");
    EXPECT_EQ(visits[2].popups, kOpen);
    EXPECT_EQ(visits[2].cards, Cards(1));
}

TEST_F(DailyRewardDriverTest, AStoredDateThatIsNoDateCountsAsAFirstDay) {
    const auto run = test::RunWithInput(
        {TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir", data.Path().string(),
         "--clock", "2026-12-24T10:00:00"},
        "set-pref date_last_played string yesterday-ish\nset-pref daily_bonus_day int 5\n"
        "frames 3\nhttp-wait\nwait 1\n" +
            Visit());
    ASSERT_EQ(run.exitCode, 0) << run.lines.back();
    const auto visits = Visits(run);
    ASSERT_EQ(visits.size(), 1u);
    EXPECT_EQ(visits[0].popups, kOpen);
    EXPECT_EQ(visits[0].cards, Cards(0));
    EXPECT_EQ(visits[0].prefs["date_last_played"], "12/24/2026 00:00:00");
    EXPECT_EQ(visits[0].prefs["daily_bonus_day"], 1);
    EXPECT_GT(test::CountLogged(run, "warning", "yesterday-ish"), 0);
}

}  // namespace
}  // namespace tb
