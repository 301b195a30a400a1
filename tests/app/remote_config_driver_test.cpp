// The start-up road against a real local HTTPS server: the game is pointed at
// it with --config-url and --ca-file, and each fault mode must end in the
// menu, in time, with the right values in force and a log line saying why.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/HttpsTestServer.h"
#include "support/Process.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using Certificate = test::HttpsTestServer::Certificate;

// The numbers differ from both fallback columns, so a result shows which one was used: rating is 7
// here, 8 when the key is missing and 5 when nothing was fetched. Some counts are written as
// strings ("2", "4") and others as numbers, because the game must read both forms.
const json kGoodAndroid = {
    {"ads_show_flag", "on"},
    {"custom_ads_show_flag", "on"},
    {"am_banner", "unit-banner-1"},
    {"am_app_open", "unit-open-1"},
    {"am_interstitial", "unit-inter-1"},
    {"am_reward_video", "unit-reward-1"},
    {"ads_frequency_count", "2"},
    {"rating", 7},
    {"in_app_review", "4"},
    {"ad_time", 15},
    {"minimum_rate_star", 4},
    {"latest_app_version", "1.0.0"},
    {"force_update", "off"},
    {"force_update_title", "New\nversion"},  // written \n in the document's text
    {"show_new_app_popup", "on"},
    {"in_review_ads_show_flag", "on"},
    {"in_review_app_version", "0.0.1"},
    {"banner_ads_show_flag", "on"},
};

// The settings sit under "android", the member the game applies here; "ios" is present but empty.
// An empty object passed in gives a valid document in which every key is missing.
std::string Document(const json& android) {
    return json{{"android", android}, {"ios", json::object()}}.dump();
}

// What one run of the game printed, and when the menu appeared.
struct StartUp {
    // Holds each output line, parsed and in the order printed, log lines included, so LogTexts and
    // Logged can search the whole run afterwards.
    std::vector<json> lines;
    // Measured by the test's own clock from just after the process is created. It stays empty if
    // the menu scene is never reported, so check it before dereferencing.
    std::optional<double> menuAfterSeconds;
    // Stays JSON null if the run prints no such line; if it prints several, the last one wins. The
    // same holds for dump.
    json remoteConfig;
    json dump;

    std::vector<std::string> LogTexts() const {
        std::vector<std::string> texts;
        for (const json& line : lines) {
            if (line.contains("log")) {
                texts.push_back(line["log"]["text"]);
            }
        }
        return texts;
    }
    // Matches on a substring, so a test can name just the telling part of a message, such as
    // "timed out", whatever text surrounds it.
    bool Logged(const std::string& part) const {
        for (const std::string& text : LogTexts()) {
            if (text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }
};

// Each call uses a new data directory, so no stored setting from an earlier run can pass for a
// fetched value. Output is read line by line while the game runs, not collected at the end;
// otherwise the menu time would be the time of the whole run.
StartUp RunStartUp(const std::string& url, const std::string& appVersion = "1.0.0") {
    test::TempDir data;
    test::ChildProcess game({TB_EXECUTABLE, "--headless", "--script", "-", "--data-dir",
                             data.Path().string(), "--seed", "3", "--config-url", url, "--ca-file",
                             test::TestCertificates::Get().caFile, "--app-version", appVersion});
    const Clock::time_point start = Clock::now();
    // The reports come after http-wait and five more frames, so they describe the state once the
    // fetch has ended, well or badly. Closing the input afterwards marks the end of the script.
    game.Write("frames 3\nhttp-wait\nframes 5\nremote-config\ndump\ninspect LoadingOverlay\n");
    game.CloseInput();
    StartUp result;
    std::string text;
    while (game.ReadLine(text, 40000)) {
        json line = json::parse(text);
        // Just the first arrival in scene 1 is timed. A dump also carries a scene, but nested
        // under "dump", so it can't be mistaken for a scene change here.
        if (line.contains("scene") && line["scene"]["index"] == 1 && !result.menuAfterSeconds) {
            result.menuAfterSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        }
        if (line.contains("remoteConfig")) {
            result.remoteConfig = line["remoteConfig"];
        }
        if (line.contains("dump")) {
            result.dump = line["dump"];
        }
        // The move has to come last, since the checks above still read the line and copy parts out
        // of it.
        result.lines.push_back(std::move(line));
    }
    // This has to be EXPECT: the ASSERT macros return without a value, which a function returning
    // StartUp can't do.
    EXPECT_EQ(game.Wait(), 0);
    return result;
}

// A failed fetch: the menu, the overlay gone, the before-fetch values (ads off).
void ExpectOfflineStart(const StartUp& run) {
    // A missing menu time is recorded without stopping, so the remaining checks still report.
    // Callers that dereference the time must assert on it themselves.
    EXPECT_TRUE(run.menuAfterSeconds.has_value());
    EXPECT_EQ(run.dump["scene"]["index"], 1);
    EXPECT_EQ(run.remoteConfig["fetched"], false);
    EXPECT_EQ(run.remoteConfig["ads_show_flag"], false);
    // 5 is the value before any fetch. A failed fetch must not fall through to the key-missing
    // value, which is 8.
    EXPECT_EQ(run.remoteConfig["rating"], 5);
    EXPECT_EQ(run.remoteConfig["in_app_review"], 0);
    EXPECT_EQ(run.remoteConfig["ad_type"], "");
    EXPECT_EQ(run.dump["ads"], json({{"banner", "none"}, {"fullscreen", nullptr}}));
    // The inspect line answers the script's last command, which asks for LoadingOverlay; found
    // must be false by then.
    for (const json& line : run.lines) {
        if (line.contains("inspect")) {
            EXPECT_FALSE(line["inspect"]["found"]) << "the loading overlay stays";
        }
    }
}

// The log line proves the document was applied, and the values prove how: "on" becomes true and
// the string "2" becomes the number 2.
TEST(RemoteConfigDriverTest, AGoodDocumentIsAppliedAndTheMenuFollowsAtOnce) {
    test::HttpsTestServer server({.body = Document(kGoodAndroid)});
    const StartUp run = RunStartUp(server.Url());
    // ASSERT ends the test here, because the next line dereferences the optional.
    ASSERT_TRUE(run.menuAfterSeconds);
    EXPECT_LT(*run.menuAfterSeconds, 5.0);
    EXPECT_TRUE(run.Logged("Remote configuration applied"));
    const json& config = run.remoteConfig;
    EXPECT_EQ(config["fetched"], true);
    EXPECT_EQ(config["ads_show_flag"], true);
    EXPECT_EQ(config["am_banner"], "unit-banner-1");
    EXPECT_EQ(config["ads_frequency_count"], 2);
    EXPECT_EQ(config["rating"], 7);
    EXPECT_EQ(config["in_app_review"], 4);
    EXPECT_EQ(config["ad_time"], 15);
    EXPECT_EQ(config["minimum_rate_star"], 4);
    // Escapes are kept as written: the popup turns them into line breaks.
    EXPECT_EQ(config["force_update_title"], "New\\nversion");
    EXPECT_EQ(config["show_new_app_popup"], false) << "forced off for the run";
    EXPECT_EQ(run.dump["scene"]["index"], 1);
    // Ad unit ids are never written to the log.
    for (const std::string& text : run.LogTexts()) {
        // The four ad unit ids in kGoodAndroid share the prefix "unit-", so one search per log
        // line covers them all.
        EXPECT_EQ(text.find("unit-"), std::string::npos) << text;
    }
}

// The document still says "on" for both ad flags. They turn false because the running version,
// 1.0.7, equals in_review_app_version while in_review_ads_show_flag is "off". In kGoodAndroid the
// in-review version is 0.0.1, which doesn't match the default 1.0.0.
TEST(RemoteConfigDriverTest, TheInReviewBuildShowsNoAds) {
    json android = kGoodAndroid;
    android["in_review_ads_show_flag"] = "off";
    android["in_review_app_version"] = "1.0.7";
    test::HttpsTestServer server({.body = Document(android)});
    const StartUp run = RunStartUp(server.Url(), "1.0.7");
    EXPECT_EQ(run.remoteConfig["fetched"], true);
    EXPECT_EQ(run.remoteConfig["ads_show_flag"], false);
    EXPECT_EQ(run.remoteConfig["custom_ads_show_flag"], false);
}

// Each key the game acts on, missing from an otherwise good document, takes
// its key-missing value; the others keep theirs.
struct MissingKey {
    // Also becomes the test's name suffix, so it must be unique in the list and made of letters,
    // digits and underscores.
    const char* key;
    // Held as JSON so that one table can expect booleans, numbers and strings.
    json expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// MissingKey. Without it a failure would print the parameter less readably.
void PrintTo(const MissingKey& c, std::ostream* out) {
    *out << c.key;
}

class MissingKeyTest : public ::testing::TestWithParam<MissingKey> {};

TEST_P(MissingKeyTest, TakesItsKeyMissingValue) {
    const MissingKey& c = GetParam();
    json android = kGoodAndroid;
    android.erase(c.key);
    test::HttpsTestServer server({.body = Document(android)});
    const StartUp run = RunStartUp(server.Url());
    EXPECT_EQ(run.remoteConfig["fetched"], true);
    EXPECT_EQ(run.remoteConfig[c.key], c.expected);
    // Rating stands for the keys that are still present: it stays 7 unless it is the key removed,
    // which gives 8. The std::string makes this a comparison of text, not of two pointers.
    EXPECT_EQ(run.remoteConfig["rating"], c.key == std::string("rating") ? json(8) : json(7));
    EXPECT_EQ(run.dump["scene"]["index"], 1);
}

// A successful fetch without a key is not the same as no fetch: ads_show_flag is true here but
// false in ExpectOfflineStart, and in_app_review is 5 here but 0 there.
INSTANTIATE_TEST_SUITE_P(
    EachActedOnKey, MissingKeyTest,
    ::testing::Values(MissingKey{"ads_show_flag", true}, MissingKey{"am_banner", ""},
                      MissingKey{"am_app_open", ""}, MissingKey{"am_interstitial", ""},
                      MissingKey{"am_reward_video", ""}, MissingKey{"rating", 8},
                      MissingKey{"in_app_review", 5}, MissingKey{"ad_time", 10},
                      MissingKey{"ads_frequency_count", 1}, MissingKey{"minimum_rate_star", 3},
                      MissingKey{"latest_app_version", "0.0.0"}, MissingKey{"force_update", false},
                      MissingKey{"force_update_title", "Update your app to the latest version."},
                      MissingKey{"show_new_app_popup", false},
                      MissingKey{"in_review_ads_show_flag", true},
                      MissingKey{"in_review_app_version", "0.0.0"}),
    [](const auto& info) { return std::string(info.param.key); });

// Covers keys that kGoodAndroid doesn't contain, such as ad_type, which is "tolength" here and
// empty after a failed fetch. An empty object still counts as fetched.
TEST(RemoteConfigDriverTest, AnEmptyAndroidObjectGivesTheKeyMissingColumn) {
    test::HttpsTestServer server({.body = Document(json::object())});
    const StartUp run = RunStartUp(server.Url());
    const json& config = run.remoteConfig;
    EXPECT_EQ(config["fetched"], true);
    EXPECT_EQ(config["ads_show_flag"], true);
    EXPECT_EQ(config["ad_type"], "tolength");
    EXPECT_EQ(config["random_ad_count_go"], 0);
    EXPECT_EQ(config["custom_ads_frequency_count"], 10);
    EXPECT_EQ(config["new_app_popup_repeat_time"], 3);
    EXPECT_EQ(config["native_carousal_apps"], 3);
    EXPECT_EQ(config["play_ad_show_status"], true);
    EXPECT_EQ(config["banner_ads_show_flag"], true);
}

// Every way the fetch can fail: the menu still comes, within the time-outs,
// ads stay off, and the log says why.
struct Fault {
    const char* name;
    test::HttpsTestServer::Options server;  // mode "none": nothing listens
    const char* logged;
    // The menu time must be below this and at or above atLeastSeconds. The lower bound is set for
    // the two time-out cases, where 9 to 16 seconds shows that the game really waited before
    // giving up.
    double atMostSeconds;
    double atLeastSeconds = 0;
    const char* url = nullptr;  // instead of the server's (plain HTTP)
};

void PrintTo(const Fault& c, std::ostream* out) {
    *out << c.name;
}

class FaultTest : public ::testing::TestWithParam<Fault> {};

TEST_P(FaultTest, TheMenuComesWithAdsOff) {
    const Fault& c = GetParam();
    // Optional because some cases run without a server. It is declared outside the branches so
    // that the server lives until RunStartUp has returned.
    std::optional<test::HttpsTestServer> server;
    std::optional<test::HttpsTestServer> plain;
    std::string url;
    if (c.url) {
        url = c.url;
    } else if (c.server.mode == "none") {
        url = "https://localhost:" + std::to_string(test::ClosedPort()) + "/app.json";
    } else {
        test::HttpsTestServer::Options options = c.server;
        // The target can't be in the table because its port is picked at run time. Nothing listens
        // there, and the expected log line names the refusal, so a connection error would not
        // pass.
        if (options.mode == "redirect") {
            options.location =
                "http://localhost:" + std::to_string(test::ClosedPort()) + "/app.json";
        }
        server.emplace(options);
        url = server->Url();
    }
    const StartUp run = RunStartUp(url);
    ExpectOfflineStart(run);
    EXPECT_TRUE(run.Logged(c.logged)) << "expected a log line with \"" << c.logged << "\"";
    ASSERT_TRUE(run.menuAfterSeconds);
    EXPECT_LT(*run.menuAfterSeconds, c.atMostSeconds);
    EXPECT_GE(*run.menuAfterSeconds, c.atLeastSeconds);
}

const test::HttpsTestServer::Options Serving(std::string body) {
    return {.body = std::move(body)};
}

// The certificate and trickle cases serve a good document, so the body can't be the reason they
// fail. Trickle's body is far longer than 16 bytes, so at one byte per second it can't finish in
// time. The size limit in the log, 262144 bytes, is 256 times 1024.
INSTANTIATE_TEST_SUITE_P(
    EachFault, FaultTest,
    ::testing::Values(
        Fault{"BadJson", Serving("{\"android\": {\"rating\": 7,"),
              "Remote configuration not applied: the body is not valid JSON", 5},
        Fault{"JsonArray", Serving("[{\"android\": {}}]"),
              "Remote configuration not applied: the body is a JSON array", 5},
        Fault{"AndroidNotAnObject", Serving("{\"android\": \"on\"}"),
              "the \"android\" member is string", 5},
        Fault{"FiveMegabyteBody", {.mode = "big"}, "the body is larger than 262144 bytes", 5},
        Fault{"AnswerNeverComes", {.mode = "never"}, "timed out", 16, 9},
        Fault{"OneBytePerSecond",
              {.mode = "trickle", .body = Document(kGoodAndroid)},
              "timed out",
              16,
              9},
        Fault{"Status500", {.mode = "status500"}, "the server answered with HTTP status 500", 5},
        Fault{"RedirectToPlainHttp",
              {.mode = "redirect"},
              "refused: redirected to an address that is not HTTPS",
              5},
        Fault{"CertificateForAnotherHost",
              {.body = Document(kGoodAndroid), .certificate = Certificate::OtherHost},
              "the server's certificate could not be verified",
              5},
        Fault{"SelfSignedCertificate",
              {.body = Document(kGoodAndroid), .certificate = Certificate::SelfSigned},
              "the server's certificate could not be verified",
              5},
        Fault{"ConnectionRefused", {.mode = "none"}, "not fetched", 5},
        Fault{"PlainHttpAddress",
              {},
              "refused: not an HTTPS address",
              5,
              0,
              "http://localhost:9/app.json"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tb
