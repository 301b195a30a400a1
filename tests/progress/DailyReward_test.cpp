/*
 * Walks the seven-day reward calendar by setting the clock and reading back what is stored. Two
 * values carry it from start to start: the date of the last reward, kept as midnight text, and the
 * position of the next day to give, counted from zero. CheckDailyBonus compares the clock's date
 * with the stored one: the day after it gives the stored position, a later date starts again at
 * the first, and the same or an earlier one gives nothing.
 */
#include "progress/DailyReward.h"

#include <gtest/gtest.h>

#include "ProgressFixture.h"
#include "progress/EconomyKeys.h"
#include "progress/ProgressKeys.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

class DailyRewardTest : public test::ProgressTest {
  protected:
    static std::string StoredDate() {
        return Prefs::GetString(DailyReward::DateLastPlayedKey, "(absent)");
    }
    static int32_t StoredDay() { return Prefs::GetInt(DailyReward::DailyBonusDayKey, -1); }
};

TEST_F(DailyRewardTest, DatesAreStoredAsMidnightInTheInvariantForm) {
    EXPECT_EQ(DailyReward::FormatDate(At("2026-03-04T00:00:00")), "03/04/2026 00:00:00");
    EXPECT_EQ(DailyReward::ParseDate("03/04/2026 00:00:00"), At("2026-03-04T00:00:00"));
    EXPECT_EQ(DailyReward::ParseDate("12/31/2026 23:59:59"), At("2026-12-31T23:59:59"));
    // The form is strict: two digits for month and day, a real date, hours up to 23, and nothing
    // after the seconds.
    for (const char* bad :
         {"", "yesterday", "2026-03-04T00:00:00", "13/01/2026 00:00:00", "02/30/2026 00:00:00",
          "03/04/2026", "03/04/2026 00:00:00 PM", "3/4/2026 0:00:00", "03/04/2026 24:00:00"}) {
        EXPECT_EQ(DailyReward::ParseDate(bad), std::nullopt) << bad;
    }
}

TEST_F(DailyRewardTest, TheFirstStartGivesTheFirstDay) {
    SetClock("2026-12-24T15:20:00");
    EXPECT_EQ(DailyReward::CheckDailyBonus(), 0);
    EXPECT_EQ(StoredDate(), "12/24/2026 00:00:00");
    // The stored position already points at the next reward: day 0 was given, so 1 is kept.
    EXPECT_EQ(StoredDay(), 1);
}

TEST_F(DailyRewardTest, ConsecutiveDaysWalkTheCalendarAndASkippedDayRestartsIt) {
    struct Start {
        const char* when;
        std::optional<int32_t> expectedDay;  // nothing: no reward
    };
    const Start starts[] = {
        {"2026-12-01T23:30:00", 0},
        {"2026-12-02T00:10:00", 1},  // 40 minutes later, but a new day
        {"2026-12-02T18:00:00", std::nullopt},
        {"2026-12-03T09:00:00", 2},
        {"2026-12-04T09:00:00", 3},
        {"2026-12-05T09:00:00", 4},
        {"2026-12-06T09:00:00", 5},
        {"2026-12-07T09:00:00", 6},
        {"2026-12-08T09:00:00", 0},  // after the seventh day, the first again
        {"2026-12-09T23:59:59", 1},
        {"2026-12-11T00:00:00", 0},  // the 10th was missed
        {"2026-12-11T12:00:00", std::nullopt},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.when);
        SetClock(start.when);
        // Status is read first, since CheckDailyBonus gives the reward and moves the calendar on.
        const DailyRewardStatus status = DailyReward::Status();
        EXPECT_EQ(status.Due, start.expectedDay.has_value());
        const std::optional<int32_t> day = DailyReward::CheckDailyBonus();
        EXPECT_EQ(day, start.expectedDay);
        if (start.expectedDay) {
            EXPECT_EQ(status.Day, *start.expectedDay);
            // The position wraps after the seventh day: (6 + 1) % 7 is 0.
            EXPECT_EQ(StoredDay(), (*start.expectedDay + 1) % 7);
        }
    }
}

TEST_F(DailyRewardTest, ADayNeverGrantsTwice) {
    SetClock("2026-12-24T08:00:00");
    ASSERT_EQ(DailyReward::CheckDailyBonus(), 0);
    // Repeated calls on the same date, through either method, give nothing and leave the position
    // at 1.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DailyReward::CheckDailyBonus(), std::nullopt);
        EXPECT_EQ(DailyReward::AwardDailyBonus(), std::nullopt);
    }
    EXPECT_EQ(StoredDay(), 1);
}

TEST_F(DailyRewardTest, AClockMovedBackGrantsNothingAndKeepsTheCalendar) {
    SetClock("2026-12-20T10:00:00");
    ASSERT_EQ(DailyReward::CheckDailyBonus(), 0);
    SetClock("2026-12-21T10:00:00");
    ASSERT_EQ(DailyReward::CheckDailyBonus(), 1);
    for (const char* earlier :
         {"2026-12-20T10:00:00", "2026-12-01T00:00:00", "1999-01-01T00:00:00"}) {
        SCOPED_TRACE(earlier);
        SetClock(earlier);
        EXPECT_FALSE(DailyReward::Status().Due);
        EXPECT_EQ(DailyReward::CheckDailyBonus(), std::nullopt);
        // The stored date stays at the latest reward's. Were it pulled back, the days in between
        // could be collected a second time; kept, it lets the 22nd count as the day after the
        // 21st.
        EXPECT_EQ(StoredDate(), "12/21/2026 00:00:00");
        EXPECT_EQ(StoredDay(), 2);
    }
    SetClock("2026-12-22T07:00:00");
    EXPECT_EQ(DailyReward::CheckDailyBonus(), 2);
}

TEST_F(DailyRewardTest, BadStoredValuesCountAsAFirstDayWithAWarning) {
    // A date that cannot be read also voids the position beside it: although 4 is within the
    // calendar, day 0 is given and 1 is stored.
    const struct {
        const char* date;
        int32_t day;
    } cases[] = {{"not a date", 4}, {"", 2}, {"12/24/2026", 3}, {"02/31/2026 00:00:00", 5}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.date);
        SetClock("2026-12-24T10:00:00");
        Prefs::SetString(DailyReward::DateLastPlayedKey, c.date);
        Prefs::SetInt(DailyReward::DailyBonusDayKey, c.day);
        test::LogCapture log;
        EXPECT_EQ(DailyReward::CheckDailyBonus(), 0);
        EXPECT_GE(log.Count(LogLevel::Warning, {"date_last_played"}), 1) << log.Dump();
        EXPECT_EQ(StoredDate(), "12/24/2026 00:00:00");
        EXPECT_EQ(StoredDay(), 1);
    }
    // A position outside the calendar starts it at the first day too.
    Prefs::SetString(DailyReward::DateLastPlayedKey, "12/23/2026 00:00:00");
    // Yesterday's date would let the calendar go on, so only the position, outside 0 to 6, sends
    // it back to the start.
    Prefs::SetInt(DailyReward::DailyBonusDayKey, 41);
    test::LogCapture log;
    EXPECT_EQ(DailyReward::CheckDailyBonus(), 0);
    EXPECT_GE(log.Count(LogLevel::Warning, {"daily_bonus_day"}), 1) << log.Dump();
}

TEST_F(DailyRewardTest, TheCalendarShowsRewardedTodayAndLockedDays) {
    using Look = DailyRewardDayLook;
    // Position 2 is the day to claim: 0 and 1 lie behind it, 3 to 6 ahead.
    const Look expected[] = {Look::Rewarded, Look::Rewarded, Look::ClaimNow, Look::Locked,
                             Look::Locked,   Look::Locked,   Look::Locked};
    for (int32_t day = 0; day < DailyReward::NumDays; ++day) {
        EXPECT_EQ(DailyReward::LookOfDay(day, 2), expected[day]) << day;
    }
    EXPECT_EQ(DailyReward::LookOfDay(0, 0), Look::ClaimNow);
    EXPECT_EQ(DailyReward::LookOfDay(6, 0), Look::Locked);
}

TEST_F(DailyRewardTest, ObtainingGivesTheDaysCoins) {
    CoinsSystem coins;
    coins.GameConfig = config_;
    // The balance starts from the initial 500, so the gift here is 100 coins.
    DailyReward::GiveCoins(coins);
    EXPECT_EQ(Prefs::GetInt(EconomyKeys::Coins, -1), 600);
}

}  // namespace
}  // namespace tb
