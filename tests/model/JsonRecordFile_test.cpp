/*
 * Feeds the readers of levels and configurations input that is broken, oversized, too deeply
 * nested or not a regular file, and expects a reported problem instead of an exception or a hang.
 * Level files go through FileUtils::LoadLevelFile and configurations through
 * LoadGameConfigurationOrFallback, both checked by their log lines; the later tests hand JSON or
 * text straight to the readers and look at ReadProblems. Broken text is mostly made by one
 * replacement in a valid text, so that a single known field is at fault. Each case captures its
 * own log, because the expected counts are per case.
 */
#include "model/JsonRecordFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "model/FileUtils.h"
#include "model/GameConfigurationFile.h"
#include "model/GameConfigurationJson.h"
#include "platform/files/Files.h"
#include "platform/files/JsonText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using nlohmann::json;

const std::string FixtureLevels = std::string(TB_FIXTURES_DIR) + "/levels";

// Returns empty text after a failed read, because the ASSERT macros cannot be used in a function
// that returns a value.
std::string FixtureText(const std::string& path) {
    std::optional<std::string> text = Files::ReadText(path);
    EXPECT_TRUE(text.has_value()) << path;
    return text.value_or("");
}

// Binary mode and the length carried by string_view keep every byte, NUL included. An existing
// file is overwritten, and the file is closed on return.
void WriteFile(const std::string& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Replaces the first occurrence of from in text.
std::string Replaced(std::string text, std::string_view from, std::string_view to) {
    const size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // A missing text fails the test and gives the input back unchanged, since replace would throw
    // for npos.
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// The JSON library throws for numbers beyond a double; those errors, like
// every other fault, become a line naming the file and the field.
TEST(JsonRecordFileTest, LibraryErrorsInALevelFileBecomeALineNamingFileAndField) {
    const std::string valid = FixtureText(FixtureLevels + "/3.json");
    // A double ends near 1.8e308, so an integer of 400 digits overflows just as 1e400 does.
    const std::string fourHundredDigits(400, '7');
    // Replaced changes the first match, so the SlotType fault lies in Tiles[0]. The strings
    // holding a NUL need their explicit lengths: without the 8, the replacement key would end
    // after "Mo". The Moves[0] fragment has no closing quote, so that the reported path may go on
    // into deeper lists.
    const struct {
        const char* Name;
        std::string Text;
        std::vector<std::string> Fragments;
    } cases[] = {
        {"huge exponent",
         Replaced(valid, "\"Moves\": 20", "\"Moves\": 1e400"),
         {"not valid JSON in \"Moves\"", "number overflow", "1e400"}},
        {"400-digit integer",
         Replaced(valid, "\"SlotType\": 2", "\"SlotType\": " + fourHundredDigits),
         {"not valid JSON in \"Tiles[0].SlotType\"", "number overflow"}},
        {"huge number in a list",
         Replaced(valid, "\"AvailableColors\": [", "\"AvailableColors\": [-1e999, "),
         {"not valid JSON in \"AvailableColors[0]\"", "number overflow"}},
        {"arrays nested 100,000 deep",
         Replaced(valid, "\"Moves\": 20",
                  "\"Moves\": " + std::string(100'000, '[') + std::string(100'000, ']')),
         {"not valid JSON in \"Moves[0]", "nested deeper than 64"}},
        {"text after a NUL byte",
         valid + std::string("\0{\"ignored\": true}", 19),
         {"not valid JSON", "NUL byte at byte " + std::to_string(valid.size())}},
        {"NUL byte inside the record",
         Replaced(valid, "\"Moves\"", std::string("\"Mo\0ves\"", 8)),
         {"not valid JSON", "NUL byte"}},
    };
    test::TempDir dir;
    for (const auto& c : cases) {
        const std::string path = dir / "3.json";
        WriteFile(path, c.Text);
        test::LogCapture log;
        EXPECT_FALSE(FileUtils::LoadLevelFile(path, 3).has_value()) << c.Name;
        int matching = 0;
        for (const auto& line : log.Lines()) {
            // All fragments must stand in one error line that also names the file; spread over two
            // lines they do not count.
            bool all = line.Level == LogLevel::Error && line.Text.find(path) != std::string::npos;
            for (const std::string& fragment : c.Fragments) {
                all = all && line.Text.find(fragment) != std::string::npos;
            }
            matching += all ? 1 : 0;
        }
        EXPECT_EQ(matching, 1) << c.Name << " logged:\n" << log.Dump();
    }
}

TEST(JsonRecordFileTest, ThingsThatAreNotRegularFilesOfSaneSizeAreNotRead) {
    test::TempDir dir;
    const std::string folder = dir / "7.json";
    std::filesystem::create_directory(folder);
    const std::string fifo = dir / "8.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir / "9.json";
    // One byte over the limit. The expected fragment is about the size, so a complaint about the
    // blank text not being JSON would not pass.
    WriteFile(huge, std::string(Files::MaxTextBytes + 1, ' '));
    const struct {
        std::string Path;
        int32_t Level;
        const char* Fragment;
    } cases[] = {
        {folder, 7, "it is a folder"},
        {fifo, 8, "it is not a regular file"},         // would block on open
        {"/dev/zero", 5, "it is not a regular file"},  // would read forever
        {huge, 9, "more than the"},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_FALSE(FileUtils::LoadLevelFile(c.Path, c.Level).has_value()) << c.Path;
        EXPECT_EQ(log.Count(LogLevel::Error,
                            {c.Path, "cannot be read; there is no record for level", c.Fragment}),
                  1)
            << c.Path << " logged:\n"
            << log.Dump();
    }
}

class GameConfigurationInputTest : public ::testing::Test {
  protected:
    // The indent matters: dump(2) puts a space after each colon, which the texts searched for
    // below contain. A compact dump has none, and Replaced would find nothing.
    std::string DefaultsText() const {
        return GameConfigurationToJson(GameConfiguration::BuiltInDefaults()).dump(2);
    }
    test::TempDir dir_;
};

TEST_F(GameConfigurationInputTest, BadInputFallsBackToTheShippedFileWithALineNamingIt) {
    const std::string fifo = dir_ / "fifo.json";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string huge = dir_ / "huge.json";
    WriteFile(huge, Replaced(DefaultsText(), "\"MaxLives\": 5", "\"MaxLives\": 1e400"));
    const std::string digits = dir_ / "digits.json";
    // The first Width of 720 belongs to the first override, hence index 0 in the expected line.
    WriteFile(digits,
              Replaced(DefaultsText(), "\"Width\": 720", "\"Width\": " + std::string(400, '9')));
    const struct {
        std::string Path;
        const char* Fragment;
    } cases[] = {
        {"/dev/zero", "it is not a regular file"},
        {fifo, "it is not a regular file"},
        {dir_.Path().string(), "it is a folder"},
        {huge, "not valid JSON in \"MaxLives\""},
        {digits, "not valid JSON in \"ResolutionOverrides[0].Width\""},
    };
    for (const auto& c : cases) {
        test::LogCapture log;
        EXPECT_EQ(LoadGameConfigurationOrFallback(c.Path), GameConfiguration::BuiltInDefaults());
        EXPECT_EQ(log.Count(LogLevel::Error, {"Game configuration \"" + c.Path + "\"", c.Fragment}),
                  1)
            << c.Path << " logged:\n"
            << log.Dump();
        EXPECT_EQ(log.Count(LogLevel::Warning, {c.Path, "falling back to the shipped one"}), 1)
            << log.Dump();
    }
}

// A million entries took hours with a pairwise check; each size is now looked
// up once.
TEST_F(GameConfigurationInputTest, ALongListOfResolutionOverridesIsCheckedInOnePass) {
    json config = json::parse(DefaultsText());
    json& overrides = config["ResolutionOverrides"];
    // overrides refers into config, so this empties the list there and the indexes below start at
    // 0.
    overrides = json::array();
    constexpr int Count = 300000;
    for (int i = 0; i < Count; ++i) {
        // Widths run from 100 to 300099, so no size occurs twice here; a pairwise check would need
        // about 45 billion comparisons. The nested braces become a JSON object because each inner
        // pair begins with a string.
        overrides.push_back({{"Name", "s"}, {"Width", 100 + i}, {"Height", 200}, {"ZoomLevel", 1}});
    }
    // Width 101 was given at i = 1, and this entry sits at index 300000, which gives the two
    // indexes in the warning.
    overrides.push_back({{"Name", "again"}, {"Width", 101}, {"Height", 200}, {"ZoomLevel", 1}});
    ReadProblems problems;
    const std::optional<GameConfiguration> read = GameConfigurationFromJson(config, problems);
    ASSERT_TRUE(read.has_value()) << ::testing::PrintToString(problems.Errors);
    EXPECT_EQ(read->ResolutionOverrides.size(), size_t{Count + 1});
    ASSERT_EQ(problems.Warnings.size(), 1u) << ::testing::PrintToString(problems.Warnings);
    EXPECT_EQ(problems.Warnings[0],
              fmt::format("\"ResolutionOverrides[{}]\" repeats the screen size 101 x 200 of "
                          "\"ResolutionOverrides[1]\"; only the first one is used",
                          Count));
}

// The nesting limit holds however strings around the brackets are spelled: an
// escaped quote or backslash must not hide brackets that follow a string.
TEST(JsonRecordTextTest, TheNestingLimitCountsEveryBracketOutsideStrings) {
    const auto nested = [](int depth) {
        return std::string(depth, '[') + "1" + std::string(depth, ']');
    };
    // The outer list counts as a level: 64 inside it make 65 and are refused, 63 make 64 and pass.
    // In the two escape cases, a scan that mistook the end of the string would take the brackets
    // after it for text and let them through.
    const struct {
        const char* Name;
        std::string Text;
        bool Parses;
    } cases[] = {
        {"64 deep", nested(MaxJsonDepth), true},
        {"65 deep", nested(MaxJsonDepth + 1), false},
        {"brackets inside a string", "[\"" + std::string(100, '[') + "\"]", true},
        {"after a string ending in an escaped backslash",
         "[\"a\\\\\", " + nested(MaxJsonDepth) + "]", false},
        {"after a string holding an escaped quote", "[\"a\\\"b\", " + nested(MaxJsonDepth) + "]",
         false},
        {"63 deep inside a list beside a string", "[\"]\", " + nested(MaxJsonDepth - 1) + "]",
         true},
    };
    for (const auto& c : cases) {
        ReadProblems problems;
        const std::optional<json> parsed = ParseJsonText(c.Text, problems);
        EXPECT_EQ(parsed.has_value(), c.Parses) << c.Name;
        if (!c.Parses) {
            ASSERT_EQ(problems.Errors.size(), 1u) << c.Name;
            EXPECT_NE(problems.Errors[0].find("nested deeper than 64"), std::string::npos)
                << c.Name << ": " << problems.Errors[0];
        }
    }
}

TEST(JsonRecordTextTest, ReadersThatThrowAreReportedNotPropagated) {
    ReadProblems problems;
    // The call to at throws because the record has no such key, so get is not reached. The text
    // itself is valid JSON, so the one error comes from the reader and not from parsing.
    const auto throwing = [](const json& value, ReadProblems&) -> std::optional<int> {
        return value.at("missing").get<int>();
    };
    EXPECT_FALSE(ReadJsonRecordText("{\"present\": 1}", throwing, problems).has_value());
    ASSERT_EQ(problems.Errors.size(), 1u);
    EXPECT_NE(problems.Errors[0].find("cannot be read (key 'missing' not found)"),
              std::string::npos)
        << problems.Errors[0];
}

}  // namespace
}  // namespace tb
