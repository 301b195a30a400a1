/*
 * Checks how level records travel between LevelData and JSON, and what is reported when a record
 * is bad. The first tests call LevelToJson and LevelFromJson directly and look at the returned
 * record and ReadProblems. The later ones go through FileUtils::LoadLevelFile with a path and
 * search the captured log for the fault. Most faulty inputs start as the valid fixture 3.json, are
 * altered in memory and written to a temporary directory, so a change to that fixture shifts the
 * cell indices and numbers the expected messages contain.
 */
#include "model/LevelJson.h"

#include <gtest/gtest.h>

#include "ModelPrinters.h"

#include <fstream>
#include <functional>

#include "model/FileUtils.h"
#include "platform/files/Files.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

const std::string FixtureLevels = std::string(TB_FIXTURES_DIR) + "/levels";

// Meant for fixtures that exist and hold valid JSON: the text is dereferenced at once, and
// json::parse throws on malformed input. Deliberately broken files are handed to LoadLevelFile by
// path instead.
json FixtureJson(const std::string& relative) {
    return json::parse(*Files::ReadText(FixtureLevels + "/" + relative));
}

// A valid record whose neighbouring fields mostly differ, so that a value read into the wrong
// field shows up: the availability flags alternate, the three star scores are distinct, and the
// move count 14 differs from the limit 90.
LevelData SampleLevel() {
    LevelData level;
    level.Number = 17;
    level.Width = 2;
    level.Height = 2;
    level.StoredMoves = 14;
    level.StoredId = 1017;
    level.LimitKind = LimitType::Time;
    level.LimitAmount = 90;
    level.Star1Score = 100;
    level.Star2Score = 250;
    level.Star3Score = 400;
    level.IsCrusherAvailable = true;
    level.IsBombAvailable = false;
    level.IsSwapAvailable = true;
    level.IsColorBombAvailable = false;
    level.EndGameAward = true;
    // Width x Height = 4 cells, row by row. The second cell uses RandomColor5, position 4,
    // although the level has only three colours. The reader accepts this for a cell, while a goal
    // with a position beyond the colours is refused.
    level.Tiles = {
        {TileType::Color, ColorTileType::Color6, RandomColorTileType::RandomColor1,
         BlockerType::Grass, CollectibleType::Cake, SlotType::Jelly},
        {TileType::RandomColor, ColorTileType::Color1, RandomColorTileType::RandomColor5,
         BlockerType::Grass, CollectibleType::Cake, SlotType::Ice},
        {TileType::Blocker, ColorTileType::Color1, RandomColorTileType::RandomColor1,
         BlockerType::Wood, CollectibleType::Cake, SlotType::Normal},
        {TileType::Collectible, ColorTileType::Color1, RandomColorTileType::RandomColor1,
         BlockerType::Grass, CollectibleType::Donut, SlotType::Normal},
    };
    LevelGoalData goal;
    goal.Type = GoalType::CollectCollectibles;
    goal.CollectibleType = CollectibleType::Donut;
    goal.Amount = 1;
    level.Goals = {goal};
    // Out of numerical order on purpose of the checks below: the list has to come back, and be
    // written, in the order it was given.
    level.AvailableColors = {ColorTileType::Color2, ColorTileType::Color6, ColorTileType::Color4};
    return level;
}

TEST(LevelJsonTest, WritingAndReadingBackGivesTheSameRecord) {
    const LevelData level = SampleLevel();
    ReadProblems problems;
    // Going through text does two jobs: it exercises what a file would contain, and it turns the
    // ordered_json of the writer into the plain json that the reader takes.
    const std::optional<LevelData> back =
        LevelFromJson(json::parse(LevelToJson(level).dump()), problems);
    ASSERT_TRUE(back.has_value()) << ::testing::PrintToString(problems.Errors);
    EXPECT_EQ(*back, level);
    EXPECT_TRUE(problems.Warnings.empty());
}

TEST(LevelJsonTest, FieldsAreWrittenUnderTheirOwnNamesInRecordOrder) {
    LevelData level = SampleLevel();
    // A value other than 0, so that a writer which did emit this field would add a key and fail
    // the comparison of the key list.
    level.EditedNumber = 312;
    // Kept as ordered_json because it preserves insertion order. A plain json object sorts its
    // keys, and the order checks below would then say nothing about the writer.
    const nlohmann::ordered_json written = LevelToJson(level);

    std::vector<std::string> keys;
    for (const auto& item : written.items()) {
        keys.push_back(item.key());
    }
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "Number", "Width", "Height", "Moves", "id", "limitType", "limit",
                        "Star1Score", "Star2Score", "Star3Score", "IsCrusherAvailable",
                        "IsBombAvailable", "IsSwapAvailable", "IsColorBombAvailable",
                        "EndGameAward", "Tiles", "Goals", "AvailableColors"}));
    EXPECT_EQ(written["limitType"], 1);
    // Enumerations are written as numbers, and a cell writes all six fields even when its type
    // does not use them. Here RandomColor gives 1, RandomColor5 gives 4 and Ice gives 1, while the
    // unused colour, blocker and collectible are still present as 0.
    EXPECT_EQ(written["Tiles"][1].dump(),
              R"({"TileType":1,"ColorTileType":0,"RandomColorTileType":4,"BlockerType":0,)"
              R"("CollectibleType":0,"SlotType":1})");
    EXPECT_EQ(written["Goals"][0].dump(),
              R"({"Type":4,"ColorTileType":0,"RandomColorTileType":0,"SlotType":0,)"
              R"("BlockerType":0,"CollectibleType":2,"Amount":1})");
    // Values count from 0 while the names count from 1, so Color2, Color6 and Color4 become 1, 5
    // and 3.
    EXPECT_EQ(written["AvailableColors"].dump(), "[1,5,3]");
}

TEST(LevelJsonTest, EditedNumberIsNeitherWrittenNorRead) {
    json written = json::parse(LevelToJson(SampleLevel()).dump());
    // The key is added by hand because the writer leaves it out. The reader has to ignore it
    // without refusing the record, so the field keeps 0 instead of taking 400.
    written["EditedNumber"] = 400;
    ReadProblems problems;
    const std::optional<LevelData> level = LevelFromJson(written, problems);
    ASSERT_TRUE(level.has_value());
    EXPECT_EQ(level->EditedNumber, 0);
}

TEST(LevelJsonTest, ReadsTheCellsOfTheFixtureInRowMajorOrder) {
    ReadProblems problems;
    const std::optional<LevelData> level = LevelFromJson(FixtureJson("3.json"), problems);
    ASSERT_TRUE(level.has_value()) << ::testing::PrintToString(problems.Errors);
    // Fatal on a wrong count, because the checks below index up to Tiles[5].
    ASSERT_EQ(level->Tiles.size(), 6u);
    EXPECT_EQ(level->Tiles[0].TileType, TileType::Color);
    EXPECT_EQ(level->Tiles[0].ColorTileType, ColorTileType::Color5);
    EXPECT_EQ(level->Tiles[0].SlotType, SlotType::Jelly);
    // With three columns the index is row x 3 + column, so the Wood blocker at column 2 of row 0
    // is cell 2. Read column by column, in a board two rows high, it would land at 2 x 2 + 0 = 4.
    EXPECT_EQ(level->Tiles[2].BlockerType, BlockerType::Wood);
    EXPECT_EQ(level->Tiles[3].TileType, TileType::Collectible);  // column 0 of row 1
    EXPECT_EQ(level->Tiles[3].CollectibleType, CollectibleType::Cupcake);
    EXPECT_EQ(level->Tiles[5].TileType, TileType::Empty);
    EXPECT_FALSE(level->IsBombAvailable);
    // RandomColor2 is position 1, the last one a goal may name when the level has two colours.
    EXPECT_EQ(level->Goals[1].RandomColorTileType, RandomColorTileType::RandomColor2);
    EXPECT_EQ(level->AvailableColors,
              (std::vector<ColorTileType>{ColorTileType::Color5, ColorTileType::Color3}));
}

// Each case breaks one thing in the valid 3 x 2 fixture (a Color tile, a
// RandomColor tile, a Wood blocker; a Cupcake, a hole, an empty cell; a tile
// goal and a random-tile goal; two colours).
struct BrokenLevelCase {
    // Name also becomes part of the test's name, Break alters a fresh copy of the fixture, and
    // Fault is a fragment that the logged line must contain, not necessarily the whole line.
    const char* Name;
    std::function<void(json&)> Break;
    const char* Fault;
};

// Paths in the messages count from 0, so Tiles[1] is the second cell. Some values sit right at a
// limit: 4294967296 is 2^32, which would turn into 0 if cut to 32 bits, and RandomColor3 is
// position 2 where two colours allow only 0 and 1. The hole at Tiles[4] shows that a field is
// checked even where the cell's type makes no use of it.
const BrokenLevelCase BrokenLevels[] = {
    {"missing field", [](json& j) { j.erase("Width"); }, R"(missing field "Width")"},
    {"missing cell field", [](json& j) { j["Tiles"][1].erase("SlotType"); },
     R"(missing field "Tiles[1].SlotType")"},
    {"missing goal field", [](json& j) { j["Goals"][0].erase("Amount"); },
     R"(missing field "Goals[0].Amount")"},
    {"text for a number", [](json& j) { j["Height"] = "2"; },
     R"("Height" must be an integer, not string)"},
    {"fraction for a number", [](json& j) { j["Moves"] = 2.5; },
     R"("Moves" must be an integer, not a fraction)"},
    {"number beyond 32 bits", [](json& j) { j["Star3Score"] = 4294967296LL; },
     R"("Star3Score" is 4294967296, which does not fit a 32-bit integer)"},
    {"number for a flag", [](json& j) { j["EndGameAward"] = 1; },
     R"("EndGameAward" must be true or false, not number)"},
    {"no columns", [](json& j) { j["Width"] = 0; },
     R"("Width" is 0, outside 1..9 (the board is at most 9 x 9 cells))"},
    {"too many rows", [](json& j) { j["Height"] = 10; },
     R"("Height" is 10, outside 1..9 (the board is at most 9 x 9 cells))"},
    {"too few cells", [](json& j) { j["Tiles"].erase(5); },
     R"("Tiles" has 5 cells, but Width x Height is 3 x 2 = 6)"},
    {"too many cells", [](json& j) { j["Tiles"].push_back(j["Tiles"][0]); },
     R"("Tiles" has 7 cells, but Width x Height is 3 x 2 = 6)"},
    {"cells not a list", [](json& j) { j["Tiles"] = json::object(); },
     R"("Tiles" must be a list, not object)"},
    {"cell not an object", [](json& j) { j["Tiles"][2] = 2; },
     "Tiles[2] must be a JSON object, not number"},
    {"unknown tile type", [](json& j) { j["Tiles"][0]["TileType"] = 6; },
     R"("Tiles[0].TileType": 6 is not a TileType value (0..5))"},
    {"unknown value in a field the cell does not use",
     [](json& j) { j["Tiles"][4]["BlockerType"] = 3; },
     R"("Tiles[4].BlockerType": 3 is not a BlockerType value (0..2))"},
    {"colour of a tile out of range", [](json& j) { j["Tiles"][0]["ColorTileType"] = -1; },
     R"("Tiles[0].ColorTileType": -1 is not a ColorTileType value (0..5))"},
    {"unknown slot", [](json& j) { j["Tiles"][1]["SlotType"] = 3; },
     R"("Tiles[1].SlotType": 3 is not a SlotType value (0..2))"},
    {"unknown limit type", [](json& j) { j["limitType"] = 2; },
     R"("limitType": 2 is not a LimitType value (0..1))"},
    {"unknown goal type", [](json& j) { j["Goals"][0]["Type"] = 5; },
     R"("Goals[0].Type": 5 is not a GoalType value (0..4))"},
    {"goal of nothing", [](json& j) { j["Goals"][0]["Amount"] = 0; },
     R"("Goals[0].Amount" is 0; a goal needs at least 1)"},
    {"random goal beyond the colours", [](json& j) { j["Goals"][1]["RandomColorTileType"] = 2; },
     R"("Goals[1].RandomColorTileType" is RandomColor3, but the level has only 2 colours in "AvailableColors")"},
    {"colour out of range", [](json& j) { j["AvailableColors"][1] = 6; },
     R"("AvailableColors[1]": 6 is not a ColorTileType value (0..5))"},
    {"colour as text", [](json& j) { j["AvailableColors"][0] = "red"; },
     R"("AvailableColors[0]" must be an integer, not string)"},
    {"no colours with random tiles", [](json& j) { j["AvailableColors"] = json::array(); },
     R"("AvailableColors" is empty, but the level has random tiles and refills need at least one colour)"},
    {"no colours without random tiles",
     [](json& j) {
         j["AvailableColors"] = json::array();
         // Type 0 is Color. Tiles[1] is the fixture's only random tile, so fixing its colour
         // removes the part of the message about random tiles.
         j["Tiles"][1]["TileType"] = 0;
     },
     R"("AvailableColors" is empty, but refills need at least one colour)"},
    {"no moves", [](json& j) { j["limit"] = 0; }, R"("limit" is 0; a level needs at least 1 move)"},
    {"no time",
     [](json& j) {
         // Type 1 is Time, which changes the unit in the message from moves to seconds. The limit
         // is negative here, where the case before it uses 0.
         j["limitType"] = 1;
         j["limit"] = -5;
     },
     R"("limit" is -5; a level needs at least 1 second)"},
    {"star scores out of order", [](json& j) { j["Star2Score"] = 50; },
     "star scores 100, 50, 300 must not be negative and must not decrease"},
    {"negative star score", [](json& j) { j["Star1Score"] = -10; },
     "star scores -10, 200, 300 must not be negative"},
};

class BrokenLevelTest : public ::testing::TestWithParam<BrokenLevelCase> {};

TEST_P(BrokenLevelTest, LogsTheFaultWithTheFileAndGivesNoRecord) {
    test::TempDir dir;
    json level = FixtureJson("3.json");
    GetParam().Break(level);
    const std::string path = dir / "3.json";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the loader opens it.
    std::ofstream(path) << level.dump(2);

    test::LogCapture log;
    EXPECT_FALSE(FileUtils::LoadLevelFile(path, 3).has_value());
    // Both fragments must be found in the same line, so a fault logged without its file does not
    // count. The count is exactly 1, which also rejects a fault reported twice; other error lines
    // are not looked at here.
    EXPECT_EQ(log.Count(LogLevel::Error, {path, GetParam().Fault}), 1)
        << "expected: " << GetParam().Fault << "\nlogged:\n"
        << log.Dump();
}

INSTANTIATE_TEST_SUITE_P(EachFault, BrokenLevelTest, ::testing::ValuesIn(BrokenLevels),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in a
                             // parameter name, so "missing field" becomes "missing_field". The
                             // names must still differ from each other after this replacement.
                             std::string name = info.param.Name;
                             for (char& c : name) {
                                 // The cast matters because std::isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             }
                             return name;
                         });

TEST(BrokenLevelFileTest, FilesThatHoldNoRecordAreReportedAsSuch) {
    // These fail before any field is looked at: two do not parse, one parses to the wrong kind of
    // value, and one does not exist. The last message repeats the level number passed to the
    // loader, 8.
    const struct {
        const char* File;
        const char* Fault;
    } cases[] = {
        {"broken/truncated.json", "not valid JSON"},
        {"broken/empty.json", "not valid JSON"},
        {"broken/list_instead_of_record.json", "the record must be a JSON object, not array"},
        {"broken/no_such_file.json", "cannot be read; there is no record for level 8"},
    };
    for (const auto& c : cases) {
        const std::string path = FixtureLevels + "/" + c.File;
        // A new capture for each case keeps the lines of earlier files out of the count.
        test::LogCapture log;
        EXPECT_FALSE(FileUtils::LoadLevelFile(path, 8).has_value()) << c.File;
        EXPECT_EQ(log.Count(LogLevel::Error, {path, c.Fault}), 1) << c.File << " logged:\n"
                                                                  << log.Dump();
    }
}

TEST(BrokenLevelFileTest, EveryFaultOfARecordGetsItsOwnLine) {
    const std::string path = FixtureLevels + "/broken/several_faults.json";
    test::LogCapture log;
    EXPECT_FALSE(FileUtils::LoadLevelFile(path, 1).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, {path, R"("Width" is 12, outside 1..9)"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, {path, R"("limitType": 7 is not a LimitType)"}), 1);
    EXPECT_EQ(log.Count(LogLevel::Error, {path, R"(missing field "Goals")"}), 1);
    // The total shows that reading goes on after the first fault, and that these three bring no
    // follow-up errors with them.
    EXPECT_EQ(log.Count(LogLevel::Error), 3) << log.Dump();
}

TEST(BrokenLevelFileTest, AFileFullOfFaultsLogsTheFirstOnesAndCountsTheRest) {
    test::TempDir dir;
    json level = FixtureJson("3.json");
    // The size is raised to 9 x 9 so that 81 cells are the right number. A mismatch would add a
    // fault of its own and upset the counts below.
    level["Width"] = 9;
    level["Height"] = 9;
    json bad = level["Tiles"][0];
    // Outside 0..5, and the only thing wrong with the cell, so each of the 81 copies yields
    // exactly one fault.
    bad["TileType"] = 9;
    level["Tiles"] = json::array();
    for (int i = 0; i < 81; ++i) {
        level["Tiles"].push_back(bad);
    }
    const std::string path = dir / "3.json";
    std::ofstream(path) << level.dump();

    test::LogCapture log;
    EXPECT_FALSE(FileUtils::LoadLevelFile(path, 3).has_value());
    // Twenty faults are written out and the remaining 81 - 20 = 61 are summed up in one further
    // error line.
    EXPECT_EQ(log.Count(LogLevel::Error, {"is not a TileType value"}), 20);
    EXPECT_EQ(log.Count(LogLevel::Error, {path, "61 more faults not shown"}), 1) << log.Dump();
}

}  // namespace
}  // namespace tb
