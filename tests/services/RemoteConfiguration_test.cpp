/*
 * Pins down how a published JSON body turns into the static values of AppAdData, and how version
 * texts turn into comparable numbers. One table, kKeys, names each value with a pointer to where
 * it lives and two expected columns; most tests apply a body and then compare the live values with
 * a column. Because those values are static and shared by the whole process, the fixture resets
 * them around each test. Bodies that cannot be used must return false, log a warning and leave the
 * values at their state before any response. The version tests stand apart and do without the
 * fixture.
 */
#include "services/RemoteConfiguration.h"

#include <gtest/gtest.h>

#include <variant>

#include "services/AppAdData.h"
#include "services/VersionNumber.h"
#include "support/LogCapture.h"

namespace tb::AdPackage {
namespace {

using Value = std::variant<uint8_t, bool, std::string>;
using Field = std::variant<uint8_t*, bool*, std::string*>;

// One row of the table. The field is a pointer to a static of AppAdData, so the row follows the
// live value and can be built once, before any test has changed anything.
struct Key {
    const char* name;
    Field field;
    Value beforeFetch;
    Value keyMissing;
};

// Copies out what the pointer shows at the moment of the call. The variant alternative follows the
// pointed-to type, so a byte stays a byte and does not turn into a bool.
Value Read(const Field& field) {
    return std::visit([](auto* pointer) { return Value{*pointer}; }, field);
}

// Values are compared as text so that a failed check prints something readable. Quoting keeps the
// kinds apart: the string "7" shows with its quotes and the byte 7 without them.
std::string Show(const Value& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using T = std::decay_t<decltype(v)>;
            // The choice has to be made at compile time, because each branch must return a
            // std::string and the quoting expression yields one only for a string value.
            if constexpr (std::is_same_v<T, std::string>) {
                return '"' + v + '"';
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? "true" : "false";
            } else {
                // The byte is promoted to an integer here, so 5 shows as "5" and not as the
                // character with code 5.
                return std::to_string(v);
            }
        },
        value);
}

// Every value of the remote configuration, in declared order, with its value
// before any response and its value when a response lacks the key.
const Key kKeys[] = {
    {"app_id", &AppAdData::app_id, uint8_t{0}, uint8_t{0}},
    {"ads_show_flag", &AppAdData::ads_show_flag, false, true},
    {"custom_ads_show_flag", &AppAdData::custom_ads_show_flag, false, true},
    {"am_app_id", &AppAdData::am_app_id, std::string(), std::string()},
    {"am_banner", &AppAdData::am_banner, std::string(), std::string()},
    {"am_app_open", &AppAdData::am_app_open, std::string(), std::string()},
    {"am_interstitial", &AppAdData::am_interstitial, std::string(), std::string()},
    {"am_reward_video", &AppAdData::am_reward_video, std::string(), std::string()},
    {"rating", &AppAdData::rating, uint8_t{5}, uint8_t{8}},
    {"in_app_review", &AppAdData::in_app_review, uint8_t{0}, uint8_t{5}},
    {"ad_time", &AppAdData::ad_time, uint8_t{0}, uint8_t{10}},
    {"inAppPurchaseCounter", &AppAdData::inAppPurchaseCounter, uint8_t{4}, uint8_t{4}},
    {"minimum_rate_star", &AppAdData::minimum_rate_star, uint8_t{3}, uint8_t{3}},
    {"in_house_ads_app_id", &AppAdData::in_house_ads_app_id, uint8_t{0}, uint8_t{0}},
    {"ad_type", &AppAdData::ad_type, std::string(), std::string("tolength")},
    {"random_ad_count_go", &AppAdData::random_ad_count_go, uint8_t{10}, uint8_t{0}},
    {"random_ad_count_back", &AppAdData::random_ad_count_back, uint8_t{10}, uint8_t{0}},
    {"ads_frequency_count", &AppAdData::ads_frequency_count, uint8_t{0}, uint8_t{1}},
    {"custom_ads_frequency_count", &AppAdData::custom_ads_frequency_count, uint8_t{0}, uint8_t{10}},
    {"show_other_apps", &AppAdData::show_other_apps, false, false},
    {"show_new_app_popup", &AppAdData::show_new_app_popup, false, false},
    {"new_app_popup_repeat_time", &AppAdData::new_app_popup_repeat_time, uint8_t{100}, uint8_t{3}},
    {"latest_app_version", &AppAdData::latest_app_version, std::string(), std::string("0.0.0")},
    {"force_update", &AppAdData::force_update, false, false},
    {"force_update_title", &AppAdData::force_update_title, std::string(),
     std::string("Update your app to the latest version.")},
    {"native_carousal_apps", &AppAdData::native_carousal_apps, uint8_t{0}, uint8_t{3}},
    {"app_open_status", &AppAdData::app_open_status, true, true},
    {"play_ad_show_status", &AppAdData::play_ad_show_status, false, true},
    {"in_review_ads_show_flag", &AppAdData::in_review_ads_show_flag, false, true},
    {"in_review_app_version", &AppAdData::in_review_app_version, std::string(),
     std::string("0.0.0")},
    {"banner_ads_show_flag", &AppAdData::banner_ads_show_flag, false, true},
};

// Holds no state of its own: what the tests share is the static data of AppAdData, which the
// helpers read through kKeys.
class RemoteConfigurationTest : public ::testing::Test {
  protected:
    // Reset before and after: a test must not start from another one's values, nor leave its own
    // to a suite that does not use this fixture.
    void SetUp() override { AppAdData::SetDefaultValue(); }
    void TearDown() override { AppAdData::SetDefaultValue(); }

    // Every value equals the given column.
    static void ExpectColumn(Value Key::*column) {
        // The column is a pointer to a member of Key, so the same loop serves both beforeFetch and
        // keyMissing. The key's name is added to the message, since the two texts alone would not
        // tell which row failed.
        for (const Key& key : kKeys) {
            EXPECT_EQ(Show(Read(key.field)), Show(key.*column)) << key.name;
        }
    }
    // A body whose "android" object holds the given members.
    static std::string Body(const nlohmann::json& android) {
        // The "ios" object switches ads on as a decoy: a case that publishes "off" for android
        // would fail if the flag were taken from the wrong platform.
        return nlohmann::json{{"android", android}, {"ios", {{"ads_show_flag", "on"}}}}.dump();
    }
};

TEST_F(RemoteConfigurationTest, ThereAreThirtyOneValues) {
    // Guards the table against a lost row, which would otherwise just shrink what the column
    // checks cover. Adding or removing a row means changing this number too.
    EXPECT_EQ(std::size(kKeys), 31u);
}

TEST_F(RemoteConfigurationTest, BeforeAnyResponseNoAdsAreShown) {
    // SetUp has already reset everything, so one byte, one bool and one string are spoiled first;
    // otherwise the second reset would have nothing to prove.
    AppAdData::rating = 99;
    AppAdData::ads_show_flag = true;
    AppAdData::ad_type = "x";
    AppAdData::SetDefaultValue();
    ExpectColumn(&Key::beforeFetch);
}

TEST_F(RemoteConfigurationTest, AnEmptyAndroidObjectYieldsTheKeyMissingValues) {
    // An empty object is a successful response, not a failed fetch, so the values move from the
    // first column to the second: rating goes from 5 to 8 and random_ad_count_go from 10 to 0.
    ASSERT_TRUE(ApplyRemoteConfiguration(Body(nlohmann::json::object()), "1.0.0"));
    ExpectColumn(&Key::keyMissing);
    EXPECT_TRUE(AppAdData::ads_show_flag);  // in review allowed by default: ads stay on
}

// A byte takes a number or quoted digits from 0 to 255, and anything else gives its key-missing
// value. A bool is true only for the three spellings of "on" listed; other published values give
// false, even where a missing key would give true. A string falls back when empty, and a value
// that is not a string is kept as its JSON text, so null becomes "null".
TEST_F(RemoteConfigurationTest, EachKindIsReadByItsRule) {
    const struct {
        const char* name;
        const char* key;
        nlohmann::json given;
        Value expected;
    } cases[] = {
        {"byte as a number", "rating", 7, uint8_t{7}},
        {"byte as a quoted number", "rating", "7", uint8_t{7}},
        {"byte 0", "ad_time", "0", uint8_t{0}},
        {"byte 255", "ad_time", 255, uint8_t{255}},
        {"byte over 255", "rating", "300", uint8_t{8}},
        {"negative byte", "rating", -1, uint8_t{8}},
        {"fraction", "rating", 2.5, uint8_t{8}},
        {"word", "rating", "many", uint8_t{8}},
        {"null byte", "rating", nullptr, uint8_t{8}},
        {"boolean for a byte", "rating", true, uint8_t{8}},
        {"empty byte", "in_app_review", "", uint8_t{5}},
        {"byte with a sign", "ads_frequency_count", "+3", uint8_t{3}},
        {"bool on", "ads_show_flag", "on", true},
        {"bool On", "ads_show_flag", "On", true},
        {"bool ON", "ads_show_flag", "ON", true},
        {"bool off", "ads_show_flag", "off", false},
        {"bool yes", "ads_show_flag", "yes", false},
        {"bool 1", "ads_show_flag", "1", false},
        {"JSON true", "ads_show_flag", true, false},
        {"JSON false", "banner_ads_show_flag", false, false},
        {"empty bool", "banner_ads_show_flag", "", false},
        {"string", "am_banner", "unit-123", std::string("unit-123")},
        {"empty string", "ad_type", "", std::string("tolength")},
        {"null string", "ad_type", nullptr, std::string("null")},
        {"number as a string", "latest_app_version", 12, std::string("12")},
        {"escapes stay as written", "force_update_title", "Update\nnow",
         std::string("Update\\nnow")},
        {"object as a string", "am_app_id", nlohmann::json{{"a", 1}}, std::string("{\"a\":1}")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this a case could pass on what the one before it left behind, such as the 7 that
        // the first two rating cases share.
        AppAdData::SetDefaultValue();
        ASSERT_TRUE(ApplyRemoteConfiguration(Body({{c.key, c.given}}), "1.0.0"));
        for (const Key& key : kKeys) {
            // The string_view makes this a comparison of characters; two plain const char pointers
            // would be compared by address.
            const Value expected =
                key.name == std::string_view(c.key) ? c.expected : key.keyMissing;
            // The whole table is checked for each case, which shows that one odd value neither
            // disturbs its neighbours nor stops them from being read.
            EXPECT_EQ(Show(Read(key.field)), Show(expected)) << key.name;
        }
    }
}

TEST_F(RemoteConfigurationTest, ThePromotionPopupsStayOffWhateverIsPublished) {
    // Both spellings count as true for ads_show_flag, so the false results below come from a rule
    // for these two keys and not from the parsing of bools.
    ASSERT_TRUE(ApplyRemoteConfiguration(
        Body({{"show_new_app_popup", "on"}, {"show_other_apps", "ON"}}), "1.0.0"));
    EXPECT_FALSE(AppAdData::show_new_app_popup);
    EXPECT_FALSE(AppAdData::show_other_apps);
}

// Ads go off only when in-review ads are switched off and both versions read as the same number.
// Dots do not count, so "10.7" and "1.0.7" are both 107 and match. Two texts that are not numbers
// do not match each other, which is why the case with both empty keeps its ads.
TEST_F(RemoteConfigurationTest, ABuildInReviewShowsNoAds) {
    const struct {
        const char* name;
        nlohmann::json inReviewFlag;  // null: absent
        const char* inReviewVersion;
        const char* appVersion;
        bool adsShown;
    } cases[] = {
        {"same version", "off", "1.0.7", "1.0.7", false},
        {"same number without dots", "off", "10.7", "1.0.7", false},
        {"flag missing means in-review ads allowed", nullptr, "1.0.7", "1.0.7", true},
        {"in-review ads allowed", "on", "1.0.7", "1.0.7", true},
        {"another version", "off", "1.0.8", "1.0.7", true},
        {"in-review version not a number", "off", "1.0.7b", "1.0.7", true},
        {"app version not a number", "off", "1.0.7", "beta", true},
        {"both empty", "off", "", "", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AppAdData::SetDefaultValue();
        // Both ad flags are published as on, so a false afterwards can only come from the
        // in-review rule.
        nlohmann::json android = {{"ads_show_flag", "on"},
                                  {"custom_ads_show_flag", "on"},
                                  {"in_review_app_version", c.inReviewVersion}};
        // A null in the table leaves the key out of the body, so that the key-missing value, true,
        // applies. Writing the null into the body would test a published value instead.
        if (!c.inReviewFlag.is_null()) {
            android["in_review_ads_show_flag"] = c.inReviewFlag;
        }
        ASSERT_TRUE(ApplyRemoteConfiguration(Body(android), c.appVersion));
        EXPECT_EQ(AppAdData::ads_show_flag, c.adsShown);
        EXPECT_EQ(AppAdData::custom_ads_show_flag, c.adsShown);
    }
}

TEST_F(RemoteConfigurationTest, ABrokenBodyIsAFailedFetchThatChangesNothing) {
    const struct {
        const char* name;
        std::string body;
        // A part of the warning that tells the reason, so each case also proves that it failed for
        // the cause its name gives.
        const char* logged;
    } cases[] = {
        {"not JSON", "<html>502 Bad Gateway</html>", "not valid JSON"},
        {"empty", "", "not valid JSON"},
        {"cut short", "{\"android\": {\"am_banner\": \"unit-secret", "not valid JSON"},
        {"a JSON array", "[{\"android\": {}}]", "array"},
        {"a JSON string", "\"android\"", "string"},
        {"no android member", "{\"ios\": {}}", "no \"android\" member"},
        {"android is a string", "{\"android\": \"on\"}", "\"android\" member is string"},
        {"android is an array", "{\"android\": [1]}", "\"android\" member is array"},
        {"android is null", "{\"android\": null}", "\"android\" member is null"},
        {"a number too large for a double",
         "{\"android\": {\"am_banner\": \"unit-secret\", \"rating\": 1e999}}", "not usable JSON"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so the count of one below is not raised by earlier cases.
        test::LogCapture log;
        EXPECT_FALSE(ApplyRemoteConfiguration(c.body, "1.0.0"));
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Remote configuration", c.logged}), 1)
            << log.Dump();
        // Two bodies carry this marker as an ad unit, and the warning must not quote it.
        EXPECT_EQ(log.Dump().find("unit-secret"), std::string::npos) << log.Dump();
        // In the last case am_banner stands before the number that cannot be used, so this also
        // shows that nothing is applied until the whole body has been accepted.
        ExpectColumn(&Key::beforeFetch);
    }
}

// A text of the configuration is shown on screen (the forced update's
// title) or compared (versions): one of any length is cut to a sane one at a
// character boundary, with one line naming the key.
TEST_F(RemoteConfigurationTest, LongTextsAreCutAtACharacterBoundaryWithAWarning) {
    // Each character here takes two bytes in UTF-8. The limit counts characters, so 300 of them
    // are kept as 600 bytes; a cut at 300 bytes would keep only 150.
    std::string accented;
    for (int i = 0; i < 100'000; ++i) {
        accented += "\xC3\xA9";
    }
    // Each line is three characters here but four as JSON text, where the line break is a
    // backslash and an n. The 300 characters kept therefore hold 75 lines. The expected text skips
    // the first character of the dump, which is the opening quote.
    std::string lines;
    for (int i = 0; i < 30'000; ++i) {
        lines += "ab\n";
    }
    const struct {
        const char* name;
        std::string given;
        std::string kept;
        int warnings;
    } cases[] = {
        {"short", "Please update", "Please update", 0},
        {"exactly the limit", std::string(300, 'a'), std::string(300, 'a'), 0},
        {"one over", std::string(301, 'a'), std::string(300, 'a'), 1},
        {"two-byte characters", accented, accented.substr(0, 600), 1},
        // "\n" stays as written: the member is read back as JSON text.
        {"short lines", lines, nlohmann::json(lines).dump().substr(1, 300), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        ASSERT_TRUE(ApplyRemoteConfiguration(
            Body({{"force_update_title", c.given}, {"force_update", "on"}}), "1.0.0"));
        EXPECT_EQ(AppAdData::force_update_title, c.kept);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"force_update_title", "300 characters"}),
                  c.warnings)
            << log.Dump();
    }
}

// Arrays nested n deep: "[[[...]]]".
std::string Nested(size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// A document built to be deep would overflow the stack where a value is
// printed or copied recursively; it is refused while it is parsed, known
// key or not, and nothing of it is applied.
TEST_F(RemoteConfigurationTest, ADeeplyNestedBodyIsAFailedFetchWithOneLine) {
    // The array sits inside the root object and the android object, so Nested(63) reaches 65
    // levels and is refused, while Nested(62) reaches 64 and is read.
    const struct {
        const char* name;
        std::string body;
    } cases[] = {
        {"a known key 75,000 deep", "{\"android\": {\"ad_type\": " + Nested(75'000) + "}}"},
        {"an unknown key 60,000 deep",
         "{\"android\": {\"rating\": \"6\", \"x\": " + Nested(60'000) + "}}"},
        {"beside android", "{\"android\": {}, \"ios\": " + Nested(40'000) + "}"},
        {"one level too deep", "{\"android\": {\"ad_type\": " + Nested(63) + "}}"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::LogCapture log;
        EXPECT_FALSE(ApplyRemoteConfiguration(c.body, "1.0.0"));
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Remote configuration", "nested deeper"}), 1)
            << log.Dump();
        // No second line of any level is allowed, so a body with thousands of levels cannot flood
        // the log.
        EXPECT_EQ(log.Lines().size(), 1u) << log.Dump();
        // The case with the unknown key publishes a good rating of 6 ahead of the deep member, yet
        // rating must still be 5.
        ExpectColumn(&Key::beforeFetch);
    }
    // Just within the limit the document is read as before.
    EXPECT_TRUE(
        ApplyRemoteConfiguration("{\"android\": {\"ad_type\": " + Nested(62) + "}}", "1.0.0"));
    // An array given for a string value is kept as its JSON text, which for these brackets is
    // exactly what was sent.
    EXPECT_EQ(AppAdData::ad_type, Nested(62));
}

TEST_F(RemoteConfigurationTest, OtherMembersAreIgnoredButKeptInTheDocument) {
    // Parsing and applying are called separately here: the parse alone hands back the whole
    // document beside its android object, and the values change only with ReadRemoteConfiguration.
    const auto parsed = ParseRemoteConfigurationBody(
        R"({"android": {"rating": "6", "unknown": 1}, "extra": [1, 2]})");
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->Document["extra"], nlohmann::json({1, 2}));
    ReadRemoteConfiguration(parsed->Android);
    EXPECT_EQ(AppAdData::rating, 6);
}

// The number is the digits run together, not a comparison part by part: "1.10.0" gives 1100, but
// "1.10" gives 110, which is less than the 191 of "1.9.1". Text with no digits, with a letter or
// space, or beyond INT32_MAX gives no number; ten nines are too many.
TEST(VersionNumberTest, DotsAreRemovedAndTheRestReadAsANumber) {
    const struct {
        const char* text;
        // Empty means that the text is not a version number, which is different from 0, the number
        // of "0.0.0".
        std::optional<int32_t> number;
    } cases[] = {
        {"1.0.7", 107},
        {"1.2", 12},
        {"1.10.0", 1100},
        {"1.9.1", 191},
        {"1.10", 110},
        {"10.7", 107},
        {"0.0.0", 0},
        {"7", 7},
        {"", {}},
        {"1.0.7b", {}},
        {"beta", {}},
        {"...", {}},
        {"1. 0", {}},
        {"9.9.9.9.9.9.9.9.9.9", {}},
        {"2147483647", INT32_MAX},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(VersionNumber(c.text), c.number) << '"' << c.text << '"';
    }
}

// An update is due only when the published number is strictly greater than the installed one: 1100
// over 191 is, 110 over 191 is not. A side that gives no number means no update and one warning,
// so two unreadable sides log two.
TEST(VersionNumberTest, UpdatesAreDueOnlyForANewerNumber) {
    const struct {
        const char* latest;
        const char* installed;
        bool due;
        int warnings;
    } cases[] = {
        {"1.10.0", "1.9.1", true, 0}, {"1.10", "1.9.1", false, 0},  {"1.0.7", "1.0.7", false, 0},
        {"1.0.8", "1.0.7", true, 0},  {"0.0.0", "1.0.0", false, 0}, {"2.0b", "1.0.0", false, 1},
        {"2.0.0", "", false, 1},      {"x", "y", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.latest << " over " << c.installed);
        test::LogCapture log;
        AppAdData::latest_app_version = c.latest;
        EXPECT_EQ(IsUpdateDue(c.installed), c.due);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"is not a version number"}), c.warnings)
            << log.Dump();
        // The published text must stay out of the log. Very short texts are left out of this
        // check, since a lone "x" could turn up in the wording of the warning itself.
        if (c.warnings > 0 && std::string_view(c.latest).size() > 2) {
            EXPECT_EQ(log.Dump().find(c.latest), std::string::npos) << "published text logged";
        }
    }
    // These tests have no fixture to clean up after them, so the last published version is removed
    // here.
    AppAdData::SetDefaultValue();
}

}  // namespace
}  // namespace tb::AdPackage
