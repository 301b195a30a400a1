#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tb {

// A local wall-clock date and time, as the player's phone shows it.
struct LocalDateTime {
    int year = 1970, month = 1, day = 1, hour = 0, minute = 0, second = 0;

    // The date-time of these fields; nothing unless they name a real one: a
    // day the month has (29 February in leap years only) and a time of day
    // from 00:00:00 to 23:59:59. Every reader of stored or typed dates builds
    // through this, so none accepts a date another rejects.
    static std::optional<LocalDateTime> Validated(int year, int month, int day, int hour = 0,
                                                  int minute = 0, int second = 0);

    friend bool operator==(const LocalDateTime&, const LocalDateTime&) = default;
};

// The local date-time source for lives and the daily reward, kept apart from
// game time. Real by default; a fixed start (tests, `--clock`) advances with
// game time from the moment it is set.
class LocalClock {
  public:
    // Seconds since 1970-01-01T00:00:00 of local wall time.
    static long long Now();
    static LocalDateTime NowDateTime() { return ToDateTime(Now()); }
    static std::string NowIso() { return FormatIso(Now()); }

    static void SetFixed(long long localSeconds);
    static void Advance(double seconds);
    static void UseRealTime();
    static bool IsFixed();

    // "YYYY-MM-DDTHH:MM:SS" (a space instead of the T, and a date alone, are
    // accepted too); nothing when the text is not a valid date-time.
    static std::optional<long long> ParseIso(std::string_view text);
    static std::string FormatIso(long long localSeconds);
    static LocalDateTime ToDateTime(long long localSeconds);
    static long long FromDateTime(const LocalDateTime& dateTime);
};

}  // namespace tb
