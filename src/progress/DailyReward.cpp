/*
 * Decides from the stored date and calendar position whether a daily reward is due, and records it
 * when given. Status compares the clock with the stored date; CheckDailyBonus acts on the answer,
 * clearing the store when the calendar restarts; AwardDailyBonus then reads the store afresh and
 * writes today's midnight and the next position. The two stored values are the only state, so the
 * clearing has to come before the award.
 */
#include "progress/DailyReward.h"

#include <fmt/format.h>

#include <cstdio>
#include <string>

#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/LocalClock.h"

namespace tb {
namespace {

constexpr int64_t SecondsPerDay = 24 * 3600;

// Division rounds towards zero, so negative moments need one day less: -1 gives 0 - 1 = -1 day,
// the midnight before it and not the one after.
int64_t MidnightOf(int64_t localSeconds) {
    const int64_t days = localSeconds / SecondsPerDay - (localSeconds % SecondsPerDay < 0 ? 1 : 0);
    return days * SecondsPerDay;
}

// The stored date of the last reward: nothing when absent; nothing, with a
// warning, when unreadable (it then counts as never rewarded).
std::optional<int64_t> StoredDate(bool& unreadable) {
    unreadable = false;
    if (!Prefs::HasKey(DailyReward::DateLastPlayedKey)) {
        return std::nullopt;
    }
    const std::string text = Prefs::GetString(DailyReward::DateLastPlayedKey, "");
    std::optional<int64_t> date = DailyReward::ParseDate(text);
    if (!date) {
        unreadable = true;
        Log::Warning(
            fmt::format("Stored \"{}\" is not a date (\"{}\"); the daily reward starts "
                        "at the first day",
                        DailyReward::DateLastPlayedKey, text));
        return date;
    }
    // A reward claimed with the clock far ahead (in 2030) would block every
    // reward until then: a date more than a day ahead of the clock counts as
    // today's, the day of the calendar kept.
    const int64_t now = LocalClock::Now();
    if (*date - now > SecondsPerDay) {
        const int64_t today = MidnightOf(now);
        Log::Warning(fmt::format("Stored \"{}\" (\"{}\") lies ahead of the clock; taken as today",
                                 DailyReward::DateLastPlayedKey, text));
        // Written back so that the streak goes on from here: no reward today, and tomorrow the
        // kept position is due.
        Prefs::SetString(DailyReward::DateLastPlayedKey, DailyReward::FormatDate(today));
        return today;
    }
    return date;
}

}  // namespace

// The zero padding yields the 19 characters that ParseDate insists on.
std::string DailyReward::FormatDate(int64_t localSeconds) {
    const LocalDateTime dt = LocalClock::ToDateTime(localSeconds);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dt.month, dt.day, dt.year, dt.hour,
                       dt.minute, dt.second);
}

std::optional<int64_t> DailyReward::ParseDate(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    const std::string copy(text);
    // %n adds nothing to the count of 6 but records how far the scan got, so trailing text fails.
    // The length check turns down unpadded fields such as "1/2/2024 0:0:0".
    if (std::sscanf(copy.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &month, &day, &year, &hour, &minute,
                    &second, &consumed) != 6 ||
        consumed != static_cast<int>(copy.size()) || copy.size() != 19) {
        return std::nullopt;
    }
    const std::optional<LocalDateTime> dt =
        LocalDateTime::Validated(year, month, day, hour, minute, second);
    if (!dt) {
        return std::nullopt;
    }
    return LocalClock::FromDateTime(*dt);
}

// An absent key reads as 0. A value out of range is only replaced here for the caller; the store
// keeps it until it is deleted or the next award overwrites it.
int32_t DailyReward::StoredDay() {
    const int32_t day = Prefs::GetInt(DailyBonusDayKey, 0);
    if (day < 0 || day >= NumDays) {
        Log::Warning(fmt::format("Stored \"{}\" is {}, not a day of the calendar; using the first",
                                 DailyBonusDayKey, day));
        return 0;
    }
    return day;
}

DailyRewardStatus DailyReward::Status() {
    bool unreadable = false;
    const std::optional<int64_t> last = StoredDate(unreadable);
    if (!last) {
        return {true, unreadable ? 0 : StoredDay()};
    }
    const int64_t elapsed = LocalClock::Now() - *last;
    if (elapsed < SecondsPerDay) {
        // Also a clock moved back before the stored day: nothing, calendar kept.
        return {false, StoredDay()};
    }
    // Elapsed time runs from a midnight. After a reward on Monday, all of Tuesday is under two
    // days and continues the streak; Wednesday 00:00 is exactly two days and restarts at 0.
    return {true, elapsed >= 2 * SecondsPerDay ? 0 : StoredDay()};
}

std::optional<int32_t> DailyReward::CheckDailyBonus() {
    const DailyRewardStatus status = Status();
    if (!status.Due) {
        return std::nullopt;
    }
    if (status.Day == 0) {
        // A first day, a broken streak or an unreadable date: start afresh.
        Prefs::DeleteKey(DateLastPlayedKey);
        // AwardDailyBonus reads the position again, so without this a streak broken at position 4
        // would be paid as 4, not as the 0 that Status found.
        Prefs::DeleteKey(DailyBonusDayKey);
    }
    return AwardDailyBonus();
}

// Does not look for a missed day itself: called directly, it carries on from the stored position,
// as only CheckDailyBonus clears a broken streak.
std::optional<int32_t> DailyReward::AwardDailyBonus() {
    const int64_t today = MidnightOf(LocalClock::Now());
    bool unreadable = false;
    // Also refuses when the stored day is later than today, as after the clock was moved back.
    if (const std::optional<int64_t> last = StoredDate(unreadable); last && *last >= today) {
        Log::Warning("Daily reward already given today");
        return std::nullopt;
    }
    Prefs::SetString(DateLastPlayedKey, FormatDate(today));
    const int32_t day = unreadable ? 0 : StoredDay();
    // Wraps after the last day: position 6 stores (6 + 1) % 7 = 0.
    Prefs::SetInt(DailyBonusDayKey, (day + 1) % NumDays);
    return day;
}

DailyRewardDayLook DailyReward::LookOfDay(int32_t day, int32_t today) {
    if (day < today) {
        return DailyRewardDayLook::Rewarded;
    }
    return day == today ? DailyRewardDayLook::ClaimNow : DailyRewardDayLook::Locked;
}

}  // namespace tb
