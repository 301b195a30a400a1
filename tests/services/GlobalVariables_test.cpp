/*
 * Checks the package's static settings and stored values, the loading of the build settings file,
 * and the helpers that find and destroy scene objects. The first fixture puts a private preference
 * store and the built-in settings behind the static accessors, since both outlive a single test.
 * The build settings tests write files into temporary directories and expect either the parsed
 * settings or an empty result with one logged error. The scene tests build small object trees in a
 * headless engine and look at which objects end up destroyed.
 */
#include "services/GlobalVariables.h"

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "platform/files/Files.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/time/LocalClock.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb::AdPackage {
namespace {

class GlobalVariablesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The store goes in first so that whatever the following calls read or write through Prefs
        // lands in this test's own store.
        Prefs::Use(&store_);
        GlobalVariables::UseBuildSettings(BuildSettings::BuiltInDefaults());
        GlobalVariables::ResetRunState();
    }
    void TearDown() override {
        // Prefs holds a plain pointer to store_, so it has to be detached before the fixture and
        // its store are destroyed.
        Prefs::Use(nullptr);
        GlobalVariables::UseBuildSettings(BuildSettings::BuiltInDefaults());
    }
    PrefsStore store_;
};

// The package id is appended directly to the store page prefix, and the shared sentence ends in a
// space, a line feed, a space, a line feed and a space before the link. Changing just the package
// id keeps the prefix, and the sharing text follows without being rebuilt by the caller.
TEST_F(GlobalVariablesTest, SharingTextIsTheSentenceTwoLineFeedsAndTheStoreLink) {
    BuildSettings settings = BuildSettings::BuiltInDefaults();
    settings.StorePageUrl = "https://store.example/apps/details?id=";
    settings.PackageId = "com.example.p";
    GlobalVariables::UseBuildSettings(settings);
    EXPECT_EQ(GlobalVariables::storeRedirectURL(),
              "https://store.example/apps/details?id=com.example.p");
    EXPECT_EQ(GlobalVariables::sharingText(),
              "Download and Enjoy the Tumbleberry \n \n "
              "https://store.example/apps/details?id=com.example.p");

    GlobalVariables::SetPackageId("org.other.app");
    EXPECT_EQ(GlobalVariables::sharingText(),
              "Download and Enjoy the Tumbleberry \n \n "
              "https://store.example/apps/details?id=org.other.app");
}

TEST_F(GlobalVariablesTest, TheCommandLineOverridesTheEndpointAndTheVersion) {
    EXPECT_EQ(GlobalVariables::appVersion(), TB_VERSION);
    GlobalVariables::SetAdApiURL("https://localhost:8443/config.json");
    GlobalVariables::SetAppVersion("1.0.7");
    EXPECT_EQ(GlobalVariables::adApiURL(), "https://localhost:8443/config.json");
    EXPECT_EQ(GlobalVariables::appVersion(), "1.0.7");
    // An empty override is ignored and the earlier one stays in force, so an option passed without
    // a value cannot blank the endpoint or the version.
    GlobalVariables::SetAdApiURL("");
    GlobalVariables::SetAppVersion("");
    EXPECT_EQ(GlobalVariables::adApiURL(), "https://localhost:8443/config.json");
    EXPECT_EQ(GlobalVariables::appVersion(), "1.0.7");
    EXPECT_EQ(GlobalVariables::policyURL(), BuildSettings::BuiltInDefaults().PolicyUrl);
}

TEST_F(GlobalVariablesTest, StoredCountersReadZeroOnAFreshInstallAndAreWrittenAtOnce) {
    EXPECT_EQ(GlobalVariables::BoosterTurn(), 0);
    EXPECT_EQ(GlobalVariables::rateDecisionCounter(), 0);
    EXPECT_EQ(GlobalVariables::rateLocationCounter(), 0);
    GlobalVariables::SetBoosterTurn(3);
    GlobalVariables::SetRateDecisionCounter(2);
    GlobalVariables::SetRateLocationCounter(1);
    // The store is read by literal key rather than through the getters: renaming a key would lose
    // the counts in existing saves, and a getter and setter renamed together would hide that.
    EXPECT_EQ(store_.GetInt("BoosterTurn"), 3);
    EXPECT_EQ(store_.GetInt("rateDecisionCounter"), 2);
    EXPECT_EQ(store_.GetInt("rateLocationCounter"), 1);
    // These three are plain static values rather than stored ones, so their zero state comes from
    // ResetRunState in SetUp.
    EXPECT_FALSE(GlobalVariables::isBackButtonClicked);
    EXPECT_EQ(GlobalVariables::tempRateCounter, 0);
    EXPECT_EQ(GlobalVariables::inAppReviewCounter, 0);
}

// Saves hold the flag as text: only "false" (or no flag) reads as not rated.
TEST_F(GlobalVariablesTest, TheRatedFlagReadsItsStoredTextAndIsDefaultedOnce) {
    struct Case {
        const char* stored;  // nullptr: absent
        bool rated;
    };
    for (const Case& c : {Case{nullptr, false}, Case{"false", false}, Case{"true", true},
                          Case{"True", true}, Case{"", true}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(absent)");
        // The key is removed on each pass because the previous case leaves a value behind, and the
        // absent case needs it gone.
        Prefs::DeleteKey(GlobalVariables::IsRatedKey);
        if (c.stored) {
            Prefs::SetString(GlobalVariables::IsRatedKey, c.stored);
        }
        // The flag is read before the default is written, so the absent case tests a missing key
        // and not the "false" stored a line later.
        EXPECT_EQ(GlobalVariables::IsRated(), c.rated);
        GlobalVariables::StoreNotRatedUnlessStored();
        EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, "(absent)"),
                  c.stored ? c.stored : "false")
            << "a stored flag is kept";
    }
    GlobalVariables::SetRated(true);
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "true");
    GlobalVariables::SetRated(false);
    EXPECT_EQ(Prefs::GetString(GlobalVariables::IsRatedKey, ""), "false");
}

TEST_F(GlobalVariablesTest, TheFirstStartTimeIsStoredOnce) {
    LocalClock::SetFixed(*LocalClock::ParseIso("2026-03-04T17:05:09"));
    GlobalVariables::StoreFirstStartTime();
    LocalClock::SetFixed(*LocalClock::ParseIso("2026-05-01T08:00:00"));
    GlobalVariables::StoreFirstStartTime();
    // The fixed clock is static state, so real time is restored here for the tests that run
    // afterwards. The stored text puts the month before the day and keeps the time of the first
    // call, not of the second.
    LocalClock::UseRealTime();
    EXPECT_EQ(store_.GetString("newAppPopupRepeatTime"), "03/04/2026 17:05:09");
}

TEST(BuildSettingsTest, TheShippedFileHoldsTheBuiltInValues) {
    test::LogCapture log;
    const std::optional<BuildSettings> shipped = LoadBuildSettings(ShippedBuildSettingsPath());
    ASSERT_TRUE(shipped) << log.Dump();
    EXPECT_EQ(*shipped, BuildSettings::BuiltInDefaults());
    EXPECT_TRUE(shipped->RemoteConfigurationUrl.starts_with("https://"));
    EXPECT_TRUE(shipped->StorePageUrl.ends_with("?id="));
    EXPECT_TRUE(IsLowerCaseUuid(shipped->PushServiceAppId));
}

TEST(BuildSettingsTest, ABrokenFileIsLoggedAndTheBuiltInValuesServe) {
    const BuildSettings good = BuildSettings::BuiltInDefaults();
    // Starts from a complete, valid document and changes one field, or removes it when value is
    // null. A rejected file can therefore be put down to that one field.
    const auto withField = [&good](const char* name, const char* value) {
        nlohmann::json json = {{"adApiURL", good.RemoteConfigurationUrl},
                               {"policyURL", good.PolicyUrl},
                               {"storeRedirectURL", good.StorePageUrl},
                               {"packageId", good.PackageId},
                               {"pushNotificationID", good.PushServiceAppId}};
        if (value) {
            json[name] = value;
        } else {
            json.erase(name);
        }
        return json.dump();
    };
    // Each entry breaks a single rule, and logged is a fragment of the message that names it. The
    // first two are written out whole because they fail before any field is looked at: one does
    // not parse, the other parses but is not an object.
    const struct {
        const char* name;
        std::string text;
        const char* logged;
    } cases[] = {
        {"not JSON", "{\"adApiURL\": ", "not valid JSON"},
        {"an array", "[1, 2]", "must be a JSON object"},
        {"a missing field", withField("policyURL", nullptr), "missing field \"policyURL\""},
        {"a plain-HTTP endpoint", withField("adApiURL", "http://config.example/app.json"),
         "https://"},
        {"a store prefix without id=", withField("storeRedirectURL", "https://store.example/a"),
         "id="},
        {"an upper-case push id",
         withField("pushNotificationID", "5B3E8C1A-9F4D-4A27-B6E0-2D71C8A94F53"), "UUID"},
        {"a short push id", withField("pushNotificationID", "5b3e8c1a"), "UUID"},
        {"a package id with a space", withField("packageId", "com.x y"), "packageId"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        const std::string path = dir / "build_settings.json";
        {
            // Binary mode writes the text byte for byte, and closing the file flushes it before
            // LoadBuildSettings reads it.
            std::FILE* file = std::fopen(path.c_str(), "wb");
            ASSERT_TRUE(file);
            std::fwrite(c.text.data(), 1, c.text.size(), file);
            std::fclose(file);
        }
        test::LogCapture log;
        EXPECT_EQ(LoadBuildSettings(path), std::nullopt);
        EXPECT_EQ(log.Count(LogLevel::Error, {"Build settings", c.logged}), 1) << log.Dump();
    }
    test::LogCapture log;
    EXPECT_EQ(LoadBuildSettings("/nonexistent/build_settings.json"), std::nullopt);
    EXPECT_EQ(log.Count(LogLevel::Error, {"cannot be read"}), 1) << log.Dump();
}

TEST(BuildSettingsTest, WithoutTheShippedFileTheBuiltInValuesServe) {
    // The content root is shared by the whole process. It is saved here and put back right after
    // the load, ahead of the checks, so later tests find the shipped files again.
    const std::string root = Files::ContentRoot();
    test::TempDir empty;
    Files::SetContentRoot(empty.Path().string());
    test::LogCapture log;
    const BuildSettings settings = LoadBuildSettingsOrDefaults();
    Files::SetContentRoot(root);
    EXPECT_EQ(settings, BuildSettings::BuiltInDefaults());
    // The fallback itself is reported as a warning, on a different level from the error that
    // explains a failed load.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"built-in"}), 1) << log.Dump();
}

// Objects in a headless scene for the finding and destroying helpers.
class SceneHelpersTest : public ::testing::Test {
  protected:
    struct Marker : Component {};
    struct Other : Component {};

    test::HeadlessEngine engine_;
};

TEST_F(SceneHelpersTest, FindObjectWithComponentFindsTheActiveObjectOfThatExactName) {
    // The inactive object is created first under the same name, so a search that ignored the
    // active state could return it instead of the shown one. "Overlay2" and the later "Overl"
    // lookup rule out prefix matches in both directions.
    GameObject& hidden = GameObject::Create("Overlay");
    hidden.AddComponent<Marker>();
    hidden.SetActive(false);
    GameObject& shown = GameObject::Create("Overlay");
    Marker& marker = shown.AddComponent<Marker>();
    GameObject::Create("Overlay2").AddComponent<Marker>();

    EXPECT_EQ(GlobalVariables::FindObjectWithComponent<Marker>("Overlay"), &marker);
    EXPECT_EQ(GlobalVariables::FindObjectWithComponent<Other>("Overlay"), nullptr);
    EXPECT_EQ(GlobalVariables::FindObjectWithComponent<Marker>("Overl"), nullptr);
    EXPECT_EQ(GlobalVariables::FindObjectWithComponent<Marker>("Nothing"), nullptr);
}

TEST_F(SceneHelpersTest, DestroyObjectWithTagDestroysOneTaggedObject) {
    GameObject& first = GameObject::Create("RateUs");
    first.SetTag("RateUsPopUp");
    GameObject& second = GameObject::Create("RateUs");
    second.SetTag("RateUsPopUp");
    GameObject& other = GameObject::Create("Loading");
    other.SetTag("LoadingPopUp");

    test::LogCapture log;
    // One call removes one object even though two carry the tag, so clearing several popups takes
    // several calls. The object reads as destroyed at once, with no frame in between.
    GlobalVariables::DestroyObjectWithTag(PopUpType::RateUsPopUp);
    EXPECT_TRUE(first.IsDestroyed());
    EXPECT_FALSE(second.IsDestroyed());
    EXPECT_FALSE(other.IsDestroyed());
    GlobalVariables::DestroyObjectWithTag(PopUpType::BackPopUp);  // no such object
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();

    // A value with no matching tag earns a warning, whereas a known type with no object in the
    // scene, as just above, is silent.
    GlobalVariables::DestroyObjectWithTag(static_cast<PopUpType>(42));
    EXPECT_EQ(log.Count(LogLevel::Warning, {"Can not find Object with tag - "}), 1) << log.Dump();
}

TEST_F(SceneHelpersTest, DestroyObjectWithComponentSkipsEmptyEntries) {
    GameObject& a = GameObject::Create("A");
    GameObject& b = GameObject::Create("B");
    GameObject& child = GameObject::Create("Child", &a.transform());
    GameObject& kept = GameObject::Create("Kept");
    // The child's entry comes after its parent's, so the helper may meet a component whose object
    // is already going away with the parent. It must cope with that as well as with the null
    // entries.
    Component* entries[] = {nullptr, &a.AddComponent<Marker>(), nullptr,
                            &child.AddComponent<Marker>(), &b.AddComponent<Marker>()};
    kept.AddComponent<Marker>();

    GlobalVariables::DestroyObjectWithComponent({});
    EXPECT_FALSE(a.IsDestroyed());
    GlobalVariables::DestroyObjectWithComponent(entries);
    EXPECT_TRUE(a.IsDestroyed());
    EXPECT_TRUE(child.IsDestroyed());
    EXPECT_TRUE(b.IsDestroyed());
    // Kept carries the same component type but is not in the list: the entries decide what is
    // destroyed, not the type.
    EXPECT_FALSE(kept.IsDestroyed());
    // Runs one more frame so that any clean-up the engine has left for the destroyed objects
    // happens within the test.
    engine_.Frames(1);
}

}  // namespace
}  // namespace tb::AdPackage
