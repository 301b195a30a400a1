/*
 * Checks the parsing and validation of dates, a clock that can be fixed and then follows game
 * time, and random streams derived from one root seed. The clock and the root seed are set through
 * static calls and so are shared by the whole process, which is why the clock test goes back to
 * real time at its end.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/core/Random.h"
#include "platform/time/LocalClock.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// The canonical text is what formatting the parsed value must give: a space between date and time
// becomes 'T', and a date alone gets midnight.
struct IsoCase {
    const char* text;
    std::optional<const char*> canonical;  // nothing when the text is rejected
};

TEST(LocalClockTest, ParsesIsoDateTimesAndRejectsMalformedOnes) {
    // The rejected texts include a 29 February in a common year, hour 24, a time without seconds
    // and a zone suffix.
    const IsoCase cases[] = {
        {"2026-12-24T10:00:00", "2026-12-24T10:00:00"},
        {"2026-12-24 23:59:59", "2026-12-24T23:59:59"},
        {"2028-02-29", "2028-02-29T00:00:00"},
        {"1970-01-01T00:00:00", "1970-01-01T00:00:00"},
        {"2027-02-29T00:00:00", std::nullopt},
        {"2026-13-01T00:00:00", std::nullopt},
        {"2026-12-24T24:00:00", std::nullopt},
        {"2026-12-24T10:00", std::nullopt},
        {"2026-12-24T10:00:00Z", std::nullopt},
        {"yesterday", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        auto parsed = LocalClock::ParseIso(c.text);
        // Fatal, because the line that reads the canonical text relies on both sides having a
        // value.
        ASSERT_EQ(parsed.has_value(), c.canonical.has_value()) << c.text;
        if (parsed) {
            EXPECT_EQ(LocalClock::FormatIso(*parsed), *c.canonical) << c.text;
        }
    }
}

// The one check every date reader builds through, with fields no parser
// would hand it (negative, far out of range) as well as the calendar's edges.
TEST(LocalClockTest, ADateTimeIsBuiltOnlyFromFieldsThatNameARealOne) {
    struct Case {
        int year, month, day, hour, minute, second;
        bool valid;
    };
    // Century years show the leap rule: 2000 divides by 400 and has a 29 February, 2100 divides by
    // 100 only and has none. Second 60 is refused, so leap seconds cannot be expressed.
    const Case cases[] = {
        {2028, 2, 29, 0, 0, 0, true},   {2027, 2, 29, 0, 0, 0, false},
        {2100, 2, 29, 0, 0, 0, false},  {2000, 2, 29, 23, 59, 59, true},
        {2026, 4, 31, 0, 0, 0, false},  {2026, 12, 31, 0, 0, 0, true},
        {2026, 0, 1, 0, 0, 0, false},   {2026, 13, 1, 0, 0, 0, false},
        {2026, -1, 1, 0, 0, 0, false},  {2026, 1, 0, 0, 0, 0, false},
        {2026, 1, -5, 0, 0, 0, false},  {2026, 1, 1, 24, 0, 0, false},
        {2026, 1, 1, -1, 0, 0, false},  {2026, 1, 1, 0, 60, 0, false},
        {2026, 1, 1, 0, 0, 60, false},  {2026, 1, 1, 0, 0, -1, false},
        {2026, 300, 1, 0, 0, 0, false}, {2026, 1, 300, 0, 0, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.year << "-" << c.month << "-" << c.day << " "
                                          << c.hour << ":" << c.minute << ":" << c.second);
        const auto built =
            LocalDateTime::Validated(c.year, c.month, c.day, c.hour, c.minute, c.second);
        ASSERT_EQ(built.has_value(), c.valid);
        if (built) {
            EXPECT_EQ(*built, (LocalDateTime{c.year, c.month, c.day, c.hour, c.minute, c.second}));
        }
    }
}

TEST(LocalClockTest, AFixedClockAdvancesWithGameTime) {
    // At ten frames a second, 20 frames make the two seconds that carry 23:59:58 over into the new
    // year.
    test::HeadlessEngine app(10);
    LocalClock::SetFixed(*LocalClock::ParseIso("2026-12-31T23:59:58"));
    app.Frames(20);  // two game seconds
    EXPECT_EQ(LocalClock::NowIso(), "2027-01-01T00:00:00");
    // One day and half a second: the result shows whole seconds only, so it reads midnight, but
    // the half second must not be lost.
    LocalClock::Advance(86400 + 0.5);
    EXPECT_EQ(LocalClock::NowDateTime(), (LocalDateTime{2027, 1, 2, 0, 0, 0}));
    // Five frames add another half second, and together the two halves make the one second
    // expected below.
    app.Frames(5);
    EXPECT_EQ(LocalClock::NowIso(), "2027-01-02T00:00:01");
    LocalClock::UseRealTime();
    EXPECT_FALSE(LocalClock::IsFixed());
}

TEST(RandomTest, TheRootSeedFixesEveryStream) {
    Random::SetRootSeed(42);
    Random first = Random::ForStream("tiles");
    const int a = first.Range(0, 1000000);
    const int shared = Random::Shared().Range(0, 1000000);
    // Setting the same seed again must restart both the named stream and the shared one, so each
    // repeats its first draw.
    Random::SetRootSeed(42);
    Random again = Random::ForStream("tiles");
    EXPECT_EQ(again.Range(0, 1000000), a);
    EXPECT_EQ(Random::Shared().Range(0, 1000000), shared);
    Random other = Random::ForStream("particles");
    // With another seed the same stream name must give a different number. Both seeds are fixed,
    // so the outcome does not vary from run to run.
    Random::SetRootSeed(43);
    EXPECT_NE(Random::ForStream("tiles").Range(0, 1000000), a);
    EXPECT_EQ(other.Range(5, 5), 5) << "an empty range gives its start";
}

}  // namespace
}  // namespace tb
