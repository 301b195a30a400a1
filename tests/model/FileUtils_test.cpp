/*
 * Checks how level numbers, resource paths and files on disk map to one another, and what a load
 * returns and logs. The path conversions are tested without setup, while tests that touch the disk
 * run in a fixture that points the static levels folder at the test data and resets it afterwards.
 * A load is judged by both its optional result and its log lines, so a LogCapture is created
 * before the call under test.
 */
#include "model/FileUtils.h"

#include <gtest/gtest.h>

#include "platform/files/Files.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

const std::string FixtureLevels = std::string(TB_FIXTURES_DIR) + "/levels";

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override { FileUtils::SetLevelsDirectory(FixtureLevels); }
    // The folder is static state shared by the whole test process. The empty string selects the
    // shipped folder again, so later tests do not inherit the fixture folder.
    void TearDown() override { FileUtils::SetLevelsDirectory(""); }
};

TEST(LevelResourcePathTest, NamesLevelsInPlainDecimal) {
    EXPECT_EQ(FileUtils::LevelResourcePath(7), "Levels/7");
    EXPECT_EQ(FileUtils::LevelResourcePath(250), "Levels/250");

    // The reverse mapping accepts only text that the forward mapping could have written for a
    // positive level. 2147483647 is the largest int32_t and is read; 2147483648 is one more and
    // gives nullopt instead of a wrapped number.
    const struct {
        const char* Path;
        std::optional<int32_t> Number;
    } cases[] = {
        {"Levels/7", 7},
        {"Levels/250", 250},
        {"Levels/2147483647", 2147483647},
        {"Levels/07", std::nullopt},  // no leading zeros
        {"Levels/0", std::nullopt},
        {"Levels/-3", std::nullopt},
        {"Levels/+3", std::nullopt},
        {"Levels/", std::nullopt},
        {"Levels/7.json", std::nullopt},
        {"Levels/7 ", std::nullopt},
        {"Levels/2147483648", std::nullopt},
        {"levels/7", std::nullopt},
        {"Popups/WinPopup", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::LevelNumberOf(c.Path), c.Number) << '"' << c.Path << '"';
    }
}

TEST_F(FileUtilsTest, LoadsTheFileOfTheLevelNumberFromTheLevelsFolder) {
    EXPECT_EQ(FileUtils::LevelFilePath(3), FixtureLevels + "/3.json");
    test::LogCapture log;
    const std::optional<LevelData> byNumber = FileUtils::LoadLevel(3);
    const std::optional<LevelData> byPath = FileUtils::LoadLevel("Levels/3");
    ASSERT_TRUE(byNumber.has_value()) << log.Dump();
    ASSERT_TRUE(byPath.has_value());
    EXPECT_EQ(byNumber->Number, 3);
    EXPECT_EQ(byNumber->Width, 3);
    // Both overloads must end at the same file and give equal records, so callers may use a number
    // or a path.
    EXPECT_EQ(*byNumber, *byPath);
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(FileUtilsTest, ALevelThatIsNotStoredGivesNothingAndAnError) {
    test::LogCapture log;
    EXPECT_FALSE(FileUtils::LoadLevel(42).has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, {FixtureLevels + "/42.json", "no record for level 42"}), 1)
        << log.Dump();
}

TEST_F(FileUtilsTest, APathThatNamesNoLevelGivesNothingAndAnError) {
    test::LogCapture log;
    EXPECT_FALSE(FileUtils::LoadLevel("Levels/03").has_value());
    EXPECT_EQ(log.Count(LogLevel::Error, {"\"Levels/03\" is not of the form"}), 1) << log.Dump();
}

// The file's place decides which level it is: stars and progress are stored
// under the number the game asked for, so the record takes that number.
TEST_F(FileUtilsTest, ARecordWhoseNumberDiffersFromItsFileIsUsedUnderTheFileNumber) {
    test::LogCapture log;
    const std::optional<LevelData> level = FileUtils::LoadLevel(4);
    ASSERT_TRUE(level.has_value()) << log.Dump();
    EXPECT_EQ(level->Number, 4);
    EXPECT_EQ(
        log.Count(LogLevel::Warning, {FixtureLevels + "/4.json",
                                      R"("Number" is 5 but the file holds level 4; using 4)"}),
        1)
        << log.Dump();
    // A wrong number inside the record is only a warning, because the load still succeeds.
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

TEST_F(FileUtilsTest, FileExistsTellsWhetherARecordCanBeLoadedWithoutLogging) {
    test::LogCapture log;
    // The false cases fail for different reasons: "Levels/42" is well formed but has no file,
    // "Levels/03" and "Levels/broken" hold no plain level number, and "3" lacks the folder prefix.
    const struct {
        const char* Path;
        bool Exists;
    } cases[] = {
        {"Levels/3", true},   {"Levels/4", true},  // loads, under its file's number
        {"Levels/42", false}, {"Levels/03", false}, {"Levels/broken", false}, {"3", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileUtils::FileExists(c.Path), c.Exists) << c.Path;
    }
    EXPECT_TRUE(log.Lines().empty()) << log.Dump();
}

TEST_F(FileUtilsTest, AnEmptyLevelsFolderRestoresTheShippedOne) {
    // Replaces the folder chosen by SetUp, so the two expectations below see the shipped location.
    FileUtils::SetLevelsDirectory("");
    EXPECT_EQ(FileUtils::LevelsDirectory(), Files::ContentPath("levels"));
    EXPECT_EQ(FileUtils::LevelFilePath(12), Files::ContentPath("levels") + "/12.json");
}

}  // namespace
}  // namespace tb
