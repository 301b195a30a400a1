/*
 * Checks the lookup of texts by key in JSON tables, one for each language, with fallback from
 * language to language and then to English. Strings is used through static calls and its state
 * outlives a test, so the fixture points it at a temporary folder and resets it before and after.
 * The last test has no such folder and checks the tables in place after a reset.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "platform/strings/Strings.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// A folder of tables of our own: English and German, and whatever a case adds.
class StringsTest : public ::testing::Test {
  protected:
    // The tables are written before SetFolder, so they exist whenever Strings reads them, and
    // Reset comes before it so that nothing from an earlier test remains.
    StringsTest() {
        Write("en", R"({"greeting": "Hello", "farewell": "Bye", "count": "{} tiles"})");
        Write("de", R"({"greeting": "Hallo"})");
        Strings::Reset();
        Strings::SetFolder(folder.Path().string());
    }
    ~StringsTest() override { Strings::Reset(); }
    void Write(const std::string& language, const std::string& body) {
        // The temporary stream is closed at the end of the statement, so the file is complete on
        // return. A table that already exists is replaced as a whole.
        std::ofstream(folder.Path() / (language + ".json")) << body;
    }

    test::TempDir folder;
};

TEST_F(StringsTest, TheFirstLanguageThatHasAKeyGivesItsTextEnglishLast) {
    struct Case {
        std::vector<std::string> languages;
        const char* key;
        const char* text;
    };
    const Case cases[] = {
        {{"de"}, "greeting", "Hallo"},
        {{"de"}, "farewell", "Bye"},          // German lacks it: English stands in
        {{"fr", "de"}, "greeting", "Hallo"},  // no French table: the next language
        {{"en", "de"}, "greeting", "Hello"},
        {{}, "greeting", "Hello"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        Strings::UseLanguages(c.languages);
        EXPECT_EQ(Strings::Get(c.key), c.text);
    }
    // French is preferred but has no table, so the language reported is the first one that has.
    Strings::UseLanguages({"fr", "de"});
    EXPECT_EQ(Strings::Language(), "de");
}

TEST_F(StringsTest, AMissingKeyShowsItselfAndIsReportedOnce) {
    test::LogCapture log;
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    EXPECT_EQ(Strings::Get("no.such.key"), "no.such.key");
    EXPECT_FALSE(Strings::Has("no.such.key"));
    // Two lookups and one Has leave a single warning.
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no.such.key"}), 1);
}

TEST_F(StringsTest, PlaceholdersAreFilledAndABrokenPatternShowsUnfilled) {
    EXPECT_EQ(Strings::Format("count", 7), "7 tiles");
    Write("en", R"({"count": "{} tiles {"})");
    // Set again, to the same path, so that the rewritten table is the one in use.
    Strings::SetFolder(folder.Path().string());
    test::LogCapture log;
    // The lone brace spoils the pattern, so even the valid placeholder stays unfilled: the text is
    // not "7 tiles {".
    EXPECT_EQ(Strings::Format("count", 7), "{} tiles {");
    EXPECT_EQ(log.Count(LogLevel::Warning, {"count"}), 1);
}

TEST_F(StringsTest, ABrokenTableIsLeftOutWithAnErrorAndTheOthersServe) {
    Write("de", "{ this is not json");
    // Capturing starts before German is asked for, so an error from reading its table is counted.
    test::LogCapture log;
    Strings::UseLanguages({"de"});
    EXPECT_EQ(Strings::Get("greeting"), "Hello");
    EXPECT_EQ(log.Count(LogLevel::Error, {"de.json"}), 1);
}

TEST(ShippedStringsTest, EveryTutorialHasItsTextsAndGermanReadsAsGerman) {
    Strings::Reset();
    Strings::UseLanguages({"de"});
    EXPECT_EQ(Strings::Language(), "de");
    EXPECT_EQ(Strings::Get("tutorial.chain.text"), "Verbinde 3 oder mehr Steine derselben Farbe!");
    // Drops the choice of German, so the keys below are looked up with the languages a reset
    // leaves.
    Strings::Reset();
    for (const char* id :
         {"chain", "booster", "stone", "wood", "grass", "ice", "jelly", "cake", "cupcake", "donut",
          "holes", "timed", "crusher", "bomb", "swap", "colorbomb"}) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(Strings::Has(std::string("tutorial.") + id + ".title"));
        EXPECT_TRUE(Strings::Has(std::string("tutorial.") + id + ".text"));
    }
}

}  // namespace
}  // namespace tb
