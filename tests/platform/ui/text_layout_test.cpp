/*
 * Checks where text is broken into lines, how much measuring that costs and how a prefix is fitted
 * to a width. A fake measure makes width follow from byte count, so each expected break can be
 * worked out by hand. One test reads the lines back as strings through Lines; the cost test calls
 * WrapTextLines itself to see the byte counter.
 */
#include "platform/ui/TextLayout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tb {
namespace {

// Ten pixels a byte, counting every byte measured.
struct CountingMeasure {
    std::size_t measuredBytes = 0;
    // The returned function points back to this object to add to its counter, so the object must
    // outlive it.
    MeasureText Function() {
        return [this](std::string_view piece) {
            measuredBytes += piece.size();
            return static_cast<int>(piece.size()) * 10;
        };
    }
};

std::vector<std::string> Lines(std::string_view text, int wrapWidth, std::size_t maxLines = 100) {
    CountingMeasure measure;
    std::vector<std::string> lines;
    for (const TextLine& line : WrapTextLines(text, wrapWidth, measure.Function(), maxLines)) {
        lines.emplace_back(text.substr(line.begin, line.length));
        // The width covers just the bytes the line keeps: spaces dropped at a break must not
        // count.
        EXPECT_EQ(line.width, static_cast<int>(line.length) * 10) << lines.back();
    }
    return lines;
}

using Strings = std::vector<std::string>;

TEST(TextLayoutTest, LinesBreakAtSpacesNewlinesAndInsideWordsTooWideForALine) {
    // The limit is inclusive: at 50 pixels "aa bb" measures exactly 50 and stays whole. When not
    // even one character fits, a line still takes one, so wrapping moves on.
    const struct {
        const char* name;
        std::string text;
        int wrapWidth;
        std::size_t maxLines;
        Strings lines;
    } cases[] = {
        {"fits", "a bc", 100, 100, {"a bc"}},
        {"breaks at the last space that fits", "aa bb cc dd", 50, 100, {"aa bb", "cc dd"}},
        {"several spaces are one break", "aa   bb", 40, 100, {"aa", "bb"}},
        {"spaces kept inside a line", "a  b", 40, 100, {"a  b"}},
        {"newlines end lines", "a\nb c\n\nd", 100, 100, {"a", "b c", "", "d"}},
        {"a trailing newline is an empty line", "a\n", 100, 100, {"a", ""}},
        {"a long word breaks between characters", "abcdefg hi", 30, 100, {"abc", "def", "g", "hi"}},
        {"the end of a broken word takes the next word",
         "abcdefg h",
         30,
         100,
         {"abc", "def", "g h"}},
        {"a character wider than a line stands alone", "abc", 5, 100, {"a", "b", "c"}},
        {"UTF-8 is never split",
         "\xC3\xA9\xC3\xA9\xC3\xA9",
         40,
         100,
         {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},
        {"at most maxLines", "a b c d e", 10, 3, {"a", "b", "c"}},
        {"empty text is one empty line", "", 100, 100, {""}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Lines(c.text, c.wrapWidth, c.maxLines), c.lines);
    }
}

// Whatever the text, every byte is measured at most about twice (a word,
// then its characters when it is too wide for a line), so laying out a
// text costs time in proportion to its length.
TEST(TextLayoutTest, EveryPieceOfALongTextIsMeasuredOnce) {
    std::string words;
    while (words.size() < 100'000) {
        words += "update ";
    }
    std::string shortLines;
    for (int i = 0; i < 30'000; ++i) {
        shortLines += "ab\n";
    }
    const struct {
        const char* name;
        std::string text;
    } cases[] = {
        {"words", words},
        {"one long word", std::string(100'000, 'x')},
        {"short lines", shortLines},
        {"spaces", std::string(100'000, ' ')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CountingMeasure measure;
        // A line holds 90 bytes, so the long word gives 1112 lines; measuring all the remaining
        // text for each would cost about 55 million bytes against the 200,000 allowed.
        const auto lines = WrapTextLines(c.text, 900, measure.Function(), 1'000'000);
        EXPECT_LE(measure.measuredBytes, 2 * c.text.size());
        EXPECT_GE(lines.size(), 1u);
    }
}

TEST(TextLayoutTest, TheFittingStartOfALineEndsAtAWholeCharacter) {
    CountingMeasure measure;
    EXPECT_EQ(FittingPrefixLength("abcdef", 35, measure.Function()), 3u);
    EXPECT_EQ(FittingPrefixLength("ab", 100, measure.Function()), 2u);
    // A cut after two bytes would measure 20 and fit into 25, but it would split the character.
    EXPECT_EQ(FittingPrefixLength("a\xC3\xA9z", 25, measure.Function()), 1u)
        << "the two bytes of \xC3\xA9 measure 20";
    // 0xE2 opens a three-byte sequence, of which two bytes are present.
    EXPECT_EQ(Utf8CharacterLength("\xE2\x82", 0), 1u) << "a cut sequence is one byte";
    EXPECT_EQ(Utf8CharacterLength("\xF0\x9F\x8D\x93", 0), 4u);
}

}  // namespace
}  // namespace tb
