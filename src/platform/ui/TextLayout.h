#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace tb {

// Breaking a label into lines, in time linear in its length: every piece of
// the text is measured once (a word, the spaces before it, or, in a word too
// wide for a line, each of its characters), and a line's width is the sum of
// its pieces. Lines break at '\n' and at spaces; a word wider than a whole
// line breaks between characters (UTF-8 sequences are never split). Spaces
// where a line breaks are not part of either line.
struct TextLine {
    std::size_t begin = 0;   // byte offset into the text
    std::size_t length = 0;  // in bytes
    int width = 0;           // the sum of its pieces' widths
};

// The width of a piece of text in pixels.
using MeasureText = std::function<int(std::string_view piece)>;

// The lines of text wrapped at wrapWidth pixels (at least one line, even for
// an empty text); at most maxLines of them, the rest dropped.
std::vector<TextLine> WrapTextLines(std::string_view text, int wrapWidth,
                                    const MeasureText& measure, std::size_t maxLines);

// The length in bytes of the longest start of text (whole characters) that
// is at most maxWidth pixels wide, each character measured once.
std::size_t FittingPrefixLength(std::string_view text, int maxWidth, const MeasureText& measure);

// The byte length of the UTF-8 character starting at text[at] (1 for a byte
// that starts no valid sequence), never past the end of text.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at);

}  // namespace tb
