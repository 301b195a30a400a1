/*
 * Checks how a game configuration moves between record, JSON and file, and what is reported when a
 * value is refused or doubtful. Many tests take the built-in defaults, change a value or two and
 * read them back: GameConfigurationFromJson reports into ReadProblems, LoadGameConfiguration logs
 * the faults of one file, and LoadGameConfigurationOrFallback goes from the requested file to the
 * shipped one to the built-in defaults. Messages are matched by their text, so rewording one can
 * break a test here. The content root is shared state, which the fallback fixture puts back after
 * each test.
 */
#include "model/GameConfigurationJson.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "model/GameConfigurationFile.h"
#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

const std::string FixtureConfig = std::string(TB_FIXTURES_DIR) + "/config";

// Goes through text because the writer's result keeps its keys in order (ordered_json), while the
// edits below work on plain json. Each call builds a new copy, so one case cannot spoil the next.
json DefaultsJson() {
    return json::parse(GameConfigurationToJson(GameConfiguration::BuiltInDefaults()).dump());
}

TEST(GameConfigurationJsonTest, WritingAndReadingBackGivesTheSameRecord) {
    GameConfiguration config = GameConfiguration::BuiltInDefaults();
    // The added entry makes the record differ from the defaults, so a reader that ignored its
    // input would fail. Neither 1.1 nor 0.95 is exact in binary, so the decimal text must also
    // bring the same float back.
    config.DefaultZoomLevel = 1.1f;
    config.ResolutionOverrides.push_back({"Odd screen", 601, 1013, 0.95f});
    ReadProblems problems;
    const auto back =
        GameConfigurationFromJson(json::parse(GameConfigurationToJson(config).dump()), problems);
    ASSERT_TRUE(back.has_value()) << ::testing::PrintToString(problems.Errors);
    EXPECT_EQ(*back, config);
}

TEST(GameConfigurationJsonTest, FieldsAreWrittenUnderTheirOwnNamesInRecordOrder) {
    // An ordered_json keeps the order in which keys were written; a plain json would sort them and
    // hide a change of order.
    const nlohmann::ordered_json written =
        GameConfigurationToJson(GameConfiguration::BuiltInDefaults());
    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    // The record's ExtraSeconds and ExtraSecondsCost go by numExtraTime and extraTimeCost in the
    // file, so a key must not be renamed just to match its field.
    EXPECT_EQ(keys, (std::vector<std::string>{"DefaultTileScore",
                                              "MaxLives",
                                              "TimeToNextLife",
                                              "LivesRefillCost",
                                              "InitialCoins",
                                              "NumTilesNeededForRegularBooster",
                                              "NumTilesNeededForCrossBooster",
                                              "NumTilesNeededForStarBooster",
                                              "CrusherPowerupAmount",
                                              "CrusherPowerupPrice",
                                              "BombPowerupAmount",
                                              "BombPowerupPrice",
                                              "SwapPowerupAmount",
                                              "SwapPowerupPrice",
                                              "ColorBombPowerupAmount",
                                              "ColorBombPowerupPrice",
                                              "NumExtraMoves",
                                              "ExtraMovesCost",
                                              "numExtraTime",
                                              "extraTimeCost",
                                              "DefaultZoomLevel",
                                              "HintIdleSeconds",
                                              "ResolutionOverrides"}));
    EXPECT_EQ(written["ResolutionOverrides"][1].dump(),
              R"({"Name":"Tall phone 1080x2340","Width":1080,"Height":2340,"ZoomLevel":1.25})");
}

TEST(GameConfigurationJsonTest, LoadsEveryFieldOfAFile) {
    test::LogCapture log;
    const std::optional<GameConfiguration> config =
        LoadGameConfiguration(FixtureConfig + "/tuned.json");
    ASSERT_TRUE(config.has_value()) << log.Dump();
    EXPECT_EQ(config->DefaultTileScore, 20);
    EXPECT_EQ(config->TimeToNextLife, 600);
    EXPECT_EQ(config->NumTilesNeededForStarBooster, 10);
    EXPECT_EQ(config->ColorBombPowerupAmount, 4);
    EXPECT_EQ(config->ExtraSeconds, 20);
    EXPECT_EQ(config->ExtraSecondsCost, 900);
    EXPECT_FLOAT_EQ(config->DefaultZoomLevel, 1.1f);
    ASSERT_EQ(config->ResolutionOverrides.size(), 1u);
    EXPECT_EQ(config->ResolutionOverrides[0], (ResolutionOverride{"Test screen", 540, 960, 1.5f}));
    // A good file loads without a word at this level; the line saying where it was loaded from is
    // expected of LoadGameConfigurationOrFallback.
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

// One way to spoil the defaults. Name also becomes part of the test's name, so two names must
// still differ once spaces and punctuation are turned into underscores; Break edits the JSON in
// place; Fault is text the error line must contain.
struct BrokenConfigCase {
    const char* Name;
    std::function<void(json&)> Break;
    const char* Fault;
};

// The expected numbers lean on the defaults: with a regular size of 5 and a star size of 9, a
// cross size of 10 gives "5, 10, 9", and the first override's height of 1600 shows up in "0 x
// 1600". Changing those defaults means changing these texts.
const BrokenConfigCase BrokenConfigs[] = {
    {"missing field", [](json& j) { j.erase("numExtraTime"); }, R"(missing field "numExtraTime")"},
    {"text for a number", [](json& j) { j["MaxLives"] = "5"; },
     R"("MaxLives" must be an integer, not string)"},
    {"text for a zoom", [](json& j) { j["DefaultZoomLevel"] = "near"; },
     R"("DefaultZoomLevel" must be a number, not string)"},
    {"overrides not a list", [](json& j) { j["ResolutionOverrides"] = json::object(); },
     R"("ResolutionOverrides" must be a list, not object)"},
    {"override without a name", [](json& j) { j["ResolutionOverrides"][0].erase("Name"); },
     R"(missing field "ResolutionOverrides[0].Name")"},
    {"lives that never come back", [](json& j) { j["TimeToNextLife"] = 0; },
     R"("TimeToNextLife" is 0; it must be at least 1)"},
    {"no lives", [](json& j) { j["MaxLives"] = 0; }, R"("MaxLives" is 0; it must be at least 1)"},
    {"a price that pays the player", [](json& j) { j["BombPowerupPrice"] = -50; },
     R"("BombPowerupPrice" is -50; it must be at least 0)"},
    {"a purchase of nothing", [](json& j) { j["SwapPowerupAmount"] = 0; },
     R"("SwapPowerupAmount" is 0; it must be at least 1)"},
    {"booster from a chain too short to be a chain",
     [](json& j) { j["NumTilesNeededForRegularBooster"] = 2; },
     R"("NumTilesNeededForRegularBooster" is 2; it must be at least 3)"},
    {"booster sizes out of order", [](json& j) { j["NumTilesNeededForCrossBooster"] = 10; },
     "booster chain sizes must not decrease from regular to cross to star; they are 5, 10, 9"},
    {"no zoom", [](json& j) { j["DefaultZoomLevel"] = 0; },
     R"("DefaultZoomLevel" is 0; a zoom must be above 0)"},
    {"negative override zoom", [](json& j) { j["ResolutionOverrides"][2]["ZoomLevel"] = -1.5; },
     R"("ResolutionOverrides[2].ZoomLevel" is -1.5; a zoom must be above 0)"},
    {"override of no screen", [](json& j) { j["ResolutionOverrides"][0]["Width"] = 0; },
     R"("ResolutionOverrides[0]" is 0 x 1600; a screen size must be positive)"},
};

class BrokenConfigTest : public ::testing::TestWithParam<BrokenConfigCase> {};

TEST_P(BrokenConfigTest, LogsTheFaultWithTheFileAndGivesNoRecord) {
    test::TempDir dir;
    json config = DefaultsJson();
    GetParam().Break(config);
    const std::string path = dir / "config.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before it is loaded.
    std::ofstream(path) << config.dump(2);

    test::LogCapture log;
    EXPECT_FALSE(LoadGameConfiguration(path).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, {path, GetParam().Fault}), 1)
        << "expected: " << GetParam().Fault << "\nlogged:\n"
        << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(EachFault, BrokenConfigTest, ::testing::ValuesIn(BrokenConfigs),
                         [](const auto& info) {
                             std::string name = info.param.Name;
                             for (char& c : name) {
                                 // GoogleTest accepts only letters, digits and underscores here,
                                 // so "no lives" becomes "no_lives". The cast is needed because
                                 // isalnum is undefined for negative char values.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(GameConfigurationJsonTest, DoubtfulValuesAreWarnedAboutAndKept) {
    json config = DefaultsJson();
    // 4 passes the minimum of 3 and stays below the cross size, so it draws a warning and no
    // error.
    config["NumTilesNeededForRegularBooster"] = 4;
    // Appends a second entry for 1080 x 2340. The defaults hold seven entries, so it lands at
    // index 7; its own zoom of 2.0 lets the lookup below show which of the two wins.
    config["ResolutionOverrides"].push_back(config["ResolutionOverrides"][1]);
    config["ResolutionOverrides"].back()["ZoomLevel"] = 2.0;
    ReadProblems problems;
    const auto read = GameConfigurationFromJson(config, problems);
    ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(problems.Errors);
    EXPECT_EQ(read->NumTilesNeededForRegularBooster, 4);
    EXPECT_FLOAT_EQ(read->GetZoomLevel(1080, 2340), 1.25f) << "the first entry for a size holds";
    EXPECT_EQ(problems.Warnings,
              (std::vector<std::string>{
                  R"("NumTilesNeededForRegularBooster" is 4: chains shorter than 5 tiles are )"
                  R"(destroyed whole and leave no tile to carry their booster)",
                  R"("ResolutionOverrides[7]" repeats the screen size 1080 x 2340 of )"
                  R"("ResolutionOverrides[1]"; only the first one is used)"}));
}

class GameConfigurationFallbackTest : public ::testing::Test {
  protected:
    void TearDown() override { Files::SetContentRoot(originalContent_); }
    void UseContentRoot(const std::string& root) { Files::SetContentRoot(root); }

  private:
    // Read when the fixture is built, before the test body can change the root. TearDown restores
    // it even when a failed assertion ends the body early.
    std::string originalContent_ = Files::ContentRoot();
};

TEST_F(GameConfigurationFallbackTest, UsesTheRequestedFileWhenItIsGood) {
    test::LogCapture log;
    const GameConfiguration config = LoadGameConfigurationOrFallback(FixtureConfig + "/tuned.json");
    EXPECT_EQ(config.DefaultTileScore, 20);
    EXPECT_EQ(log.Count(LogLevel::Info, {"loaded from", "tuned.json"}), 1) << log.Dump();
}

TEST_F(GameConfigurationFallbackTest, FallsBackToTheShippedFileWhenTheRequestedOneIsBad) {
    for (const std::string& requested :
         {FixtureConfig + "/not_json.json", FixtureConfig + "/no_such_file.json"}) {
        test::LogCapture log;
        const GameConfiguration config = LoadGameConfigurationOrFallback(requested);
        // Holds only while the shipped file has the same values as the built-in defaults, so a
        // change to one must be made in the other.
        EXPECT_EQ(config, GameConfiguration::BuiltInDefaults());
        EXPECT_EQ(log.Count(LogLevel::Error, {requested}), 1) << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, {requested, "falling back to the shipped one"}), 1)
            << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Info, {ShippedGameConfigurationPath()}), 1) << log.Dump();
    }
}

TEST_F(GameConfigurationFallbackTest, WithoutARequestTheShippedFileIsUsed) {
    test::LogCapture log;
    EXPECT_EQ(LoadGameConfigurationOrFallback(""), GameConfiguration::BuiltInDefaults());
    // The record alone cannot tell the shipped file from the built-in defaults, as both hold the
    // same values; the absence of a warning does, since falling back to the defaults logs one.
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(GameConfigurationFallbackTest, UsesTheBuiltInDefaultsWhenNoFileIsUsable) {
    test::TempDir emptyContent;
    // With an empty folder as content root the shipped file cannot be found, which leaves only the
    // built-in defaults.
    UseContentRoot(emptyContent.Path().string());
    test::LogCapture log;
    const GameConfiguration config =
        LoadGameConfigurationOrFallback(FixtureConfig + "/not_json.json");
    EXPECT_EQ(config, GameConfiguration::BuiltInDefaults());
    EXPECT_EQ(log.Count(LogLevel::Warning, {"falling back to the shipped one"}), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, {ShippedGameConfigurationPath(), "cannot be read"}), 1)
        << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Warning, {ShippedGameConfigurationPath(), "built-in defaults"}),
              1)
        << log.Dump();
}

}  // namespace
}  // namespace tb
