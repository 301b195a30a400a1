/*
 * Gives local wall time as a count of seconds and converts it to and from calendar fields and ISO
 * text. Now reads either the system clock or a fixed base that moves with GameTime, and Advance
 * shifts both. The count already includes the zone offset, so the conversions do plain calendar
 * arithmetic with no time zone in it. ParseIso passes its fields through Validated before
 * FromDateTime turns them into seconds.
 */
#include "platform/time/LocalClock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>

#include <fmt/format.h>

#include "platform/time/GameTime.h"

namespace tb {
namespace {

struct State {
    bool fixed = false;
    long long base = 0;         // local seconds when set
    double gameTimeAtBase = 0;  // game time when set
    // Kept as a double so that two advances of 0.5 add up to one whole second.
    double offset = 0;          // seconds added by Advance, kept fractional
};

State& state() {
    static State s;
    return s;
}

// tm_gmtoff is the zone's distance east of UTC in seconds, daylight saving included: at UTC+2 it
// adds 7200.
long long RealLocalNow() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return static_cast<long long>(now) + local.tm_gmtoff;
}

}  // namespace

long long LocalClock::Now() {
    const State& s = state();
    if (!s.fixed) {
        // Floor rounds towards the past for negative offsets too: -0.5 takes off a full second.
        return RealLocalNow() + static_cast<long long>(std::floor(s.offset));
    }
    const double elapsed = GameTime::time() - s.gameTimeAtBase + s.offset;
    // The small term makes up for rounding in summed frame times: an elapsed 2.9999999995 counts
    // as 3 seconds, not 2.
    return s.base + static_cast<long long>(std::floor(elapsed + 1e-9));
}

// Records the current game time as the zero point and drops any earlier offset, so Now returns
// exactly localSeconds until game time moves or Advance is called.
void LocalClock::SetFixed(long long localSeconds) {
    state() = State{true, localSeconds, GameTime::time(), 0};
}

void LocalClock::Advance(double seconds) {
    state().offset += seconds;
}

void LocalClock::UseRealTime() {
    // Clears the offset as well, so earlier advances do not carry over into real time.
    state() = State{};
}

bool LocalClock::IsFixed() {
    return state().fixed;
}

std::optional<LocalDateTime> LocalDateTime::Validated(int year, int month, int day, int hour,
                                                      int minute, int second) {
    if (month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;  // the calendar below takes them unsigned
    }
    const std::chrono::year_month_day date{std::chrono::year{year},
                                           std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() checks the day against the month's length and leap years: 2023-02-29 fails,
    // 2024-02-29 passes.
    if (!date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59) {
        return std::nullopt;
    }
    return LocalDateTime{year, month, day, hour, minute, second};
}

std::optional<long long> LocalClock::ParseIso(std::string_view text) {
    int year = 0, month = 0, day = 0, hour = 0, minute = 0, second = 0;
    int consumed = 0;
    const std::string copy(text);
    // %n stores how many characters were read and is not counted in the result, so three fields
    // mean a full date.
    const int fields = std::sscanf(copy.c_str(), "%4d-%2d-%2d%n", &year, &month, &day, &consumed);
    if (fields != 3) {
        return std::nullopt;
    }
    std::string_view rest = text.substr(consumed);
    if (!rest.empty()) {
        if (rest[0] != 'T' && rest[0] != ' ') {
            return std::nullopt;
        }
        int timeConsumed = 0;
        const std::string timeText(rest.substr(1));
        // The time must use up the whole remainder. In "2024-02-29T08:30:00" it is 8 characters
        // and all 8 are read; a trailing "Z" makes 9 and the text is refused.
        if (std::sscanf(timeText.c_str(), "%2d:%2d:%2d%n", &hour, &minute, &second,
                        &timeConsumed) != 3 ||
            timeConsumed != static_cast<int>(timeText.size())) {
            return std::nullopt;
        }
    }
    // A date alone reaches this point with the time fields still 0, which means midnight.
    const std::optional<LocalDateTime> dt =
        LocalDateTime::Validated(year, month, day, hour, minute, second);
    if (!dt) {
        return std::nullopt;
    }
    return FromDateTime(*dt);
}

std::string LocalClock::FormatIso(long long localSeconds) {
    const LocalDateTime dt = ToDateTime(localSeconds);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}", dt.year, dt.month, dt.day, dt.hour,
                       dt.minute, dt.second);
}

LocalDateTime LocalClock::ToDateTime(long long localSeconds) {
    using namespace std::chrono;
    const sys_seconds point{seconds{localSeconds}};
    // Floor picks the earlier midnight even before 1970: -1 gives day -1 and a remainder of 86399
    // seconds, which is 1969-12-31T23:59:59.
    const sys_days days = floor<std::chrono::days>(point);
    const year_month_day date{days};
    const hh_mm_ss clock{point - days};
    return {static_cast<int>(date.year()),
            static_cast<int>(static_cast<unsigned>(date.month())),
            static_cast<int>(static_cast<unsigned>(date.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

// The inverse of ToDateTime. It checks nothing, so the fields must already name a real date.
// 1970-01-02T01:00:00 gives 86400 + 3600 = 90000.
long long LocalClock::FromDateTime(const LocalDateTime& dt) {
    using namespace std::chrono;
    const sys_days days{year_month_day{year{dt.year}, month{static_cast<unsigned>(dt.month)},
                                       day{static_cast<unsigned>(dt.day)}}};
    return days.time_since_epoch().count() * 86400LL + dt.hour * 3600LL + dt.minute * 60LL +
           dt.second;
}

}  // namespace tb
