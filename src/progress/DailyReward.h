#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "progress/CoinsSystem.h"

namespace tb {

// The look of one day of the reward calendar.
enum class DailyRewardDayLook {
    Rewarded = 0,  // a day already rewarded
    ClaimNow = 1,  // today's reward
    Locked = 2,    // a day still to come
};

// What the daily-reward check found.
struct DailyRewardStatus {
    bool Due = false;  // a reward may be given today
    int32_t Day = 0;   // the calendar position (0..6) of that reward
};

// The stored logic of the seven-day reward: one reward per calendar day;
// consecutive days walk the calendar 0..6 and round again, a missed day
// starts it at 0. "date_last_played" holds midnight of the last reward's day
// ("MM/dd/yyyy 00:00:00"), "daily_bonus_day" the next position.
//
// Bad data never blocks the menu: a stored date that cannot be read counts as
// a first day (with a warning); a clock moved back before the stored date
// grants nothing and keeps the calendar; one day never grants twice.
class DailyReward {
  public:
    static constexpr std::string_view DateLastPlayedKey = "date_last_played";
    static constexpr std::string_view DailyBonusDayKey = "daily_bonus_day";
    static constexpr int32_t NumDays = 7;
    static constexpr int32_t DailyCoin = 100;

    // Whether a reward is due now and at which position; changes nothing.
    static DailyRewardStatus Status();

    // The check: when a reward is due, forgets a broken streak, gives the
    // reward (AwardDailyBonus) and returns its position for the popup;
    // nothing when no reward is due (the menu then shows the banner).
    static std::optional<int32_t> CheckDailyBonus();

    // Stores today's midnight and the next position, returning the position
    // of the reward given. Nothing (and no change) when today was already
    // rewarded. The day counts as given when the popup opens, whether or not
    // the player takes the coins.
    static std::optional<int32_t> AwardDailyBonus();

    // The popup's obtain button: the coins of one day.
    static void GiveCoins(CoinsSystem& coins, int32_t amount = DailyCoin) {
        coins.BuyCoins(amount);
    }

    // The look of calendar position `day` when today's reward is at `today`.
    static DailyRewardDayLook LookOfDay(int32_t day, int32_t today);

    // "MM/dd/yyyy HH:mm:ss" of a local moment, and its reverse (nothing for a
    // text that is not such a moment).
    static std::string FormatDate(int64_t localSeconds);
    static std::optional<int64_t> ParseDate(std::string_view text);

  private:
    static int32_t StoredDay();
};

}  // namespace tb
