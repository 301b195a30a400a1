/*
 * Splits text into lines by adding up measured widths, greedily: a word joins the open line if it
 * fits, otherwise it starts the next. WrapTextLines cuts the text at '\n' and hands each paragraph
 * to a ParagraphWrapper, which appends to the shared list of lines until that holds maxLines.
 * Lines are byte ranges into the caller's text, not copies, and Utf8CharacterLength keeps cuts
 * between characters.
 */
#include "platform/ui/TextLayout.h"

#include <algorithm>

namespace tb {

// Needs at < text.size(), as the lead byte is read unchecked.
std::size_t Utf8CharacterLength(std::string_view text, std::size_t at) {
    const auto lead = static_cast<unsigned char>(text[at]);
    std::size_t length = 1;
    if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
    } else if (lead >= 0xE0) {
        // Leads from 0xF5 up also land in this branch and count as single bytes.
        length = lead <= 0xEF ? 3 : 1;
    } else if (lead >= 0xC2) {
        length = 2;
    }
    // A sequence cut off by the end of the text counts byte by byte, so callers can add the result
    // to at without passing the end.
    if (length == 1 || at + length > text.size()) {
        return 1;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80) {
            return 1;
        }
    }
    return length;
}

std::size_t FittingPrefixLength(std::string_view text, int maxWidth, const MeasureText& measure) {
    int width = 0;
    std::size_t at = 0;
    while (at < text.size()) {
        const std::size_t length = Utf8CharacterLength(text, at);
        width += measure(text.substr(at, length));
        // The character that overflows is not counted: with characters 10 wide and a maxWidth of
        // 25 the result covers two, and it is 0 when even the first is too wide.
        if (width > maxWidth) {
            break;
        }
        at += length;
    }
    return at;
}

namespace {

// Lines of one paragraph (no '\n' in it), starting at offset in the whole text.
class ParagraphWrapper {
  public:
    ParagraphWrapper(std::string_view text, int wrapWidth, const MeasureText& measure,
                     std::size_t maxLines, std::vector<TextLine>& lines)
        : text_(text),
          wrapWidth_(wrapWidth),
          measure_(measure),
          maxLines_(maxLines),
          lines_(lines) {}

    void Wrap(std::size_t begin, std::size_t end) {
        line_ = {begin, 0, 0};
        std::size_t at = begin;
        while (at < end && !Full()) {
            // The searches run over the whole text, so both results are capped at the paragraph's
            // end; this also turns npos into end.
            const std::size_t spaces = std::min(text_.find_first_not_of(' ', at), end);
            const std::size_t wordEnd = std::min(text_.find(' ', spaces), end);
            if (spaces == end) {
                break;  // trailing spaces belong to no line
            }
            // Spaces count only between words on the same line, so those that open a paragraph are
            // dropped too.
            const int spacesWidth =
                line_.length > 0 && spaces > at ? measure_(text_.substr(at, spaces - at)) : 0;
            const int wordWidth = measure_(text_.substr(spaces, wordEnd - spaces));
            // With a wrap width of 100, words 40 wide and spaces of 10, two words make 90 and stay
            // together; a third would make 140 and moves on.
            if (line_.length > 0 && line_.width + spacesWidth + wordWidth <= wrapWidth_) {
                line_.length = wordEnd - line_.begin;
                line_.width += spacesWidth + wordWidth;
            } else {
                if (line_.length > 0) {
                    Finish();
                }
                if (wordWidth <= wrapWidth_) {
                    line_ = {spaces, wordEnd - spaces, wordWidth};
                } else {
                    BreakWord(spaces, wordEnd);
                }
            }
            at = wordEnd;
        }
        // If the limit was reached while a line was still open, that line is dropped here.
        if (!Full() && line_.length > 0) {
            Finish();
        }
    }

  private:
    bool Full() const { return lines_.size() >= maxLines_; }

    // Leaves an open line of length 0, which the other methods read as "nothing on this line yet".
    void Finish() {
        lines_.push_back(line_);
        line_ = {line_.begin + line_.length, 0, 0};
    }

    // A word wider than a line: as many characters as fit on each line (at
    // least one), the last part left open for the words after it.
    void BreakWord(std::size_t begin, std::size_t end) {
        line_ = {begin, 0, 0};
        std::size_t at = begin;
        while (at < end && !Full()) {
            const std::size_t length = Utf8CharacterLength(text_, at);
            const int width = measure_(text_.substr(at, length));
            // The length test lets a character wider than the whole line still go in, so the loop
            // moves on at any width.
            if (line_.length > 0 && line_.width + width > wrapWidth_) {
                Finish();
                line_ = {at, 0, 0};
            }
            line_.length += length;
            line_.width += width;
            at += length;
        }
    }

    std::string_view text_;
    int wrapWidth_;
    const MeasureText& measure_;
    std::size_t maxLines_;
    std::vector<TextLine>& lines_;
    TextLine line_;
};

}  // namespace

std::vector<TextLine> WrapTextLines(std::string_view text, int wrapWidth,
                                    const MeasureText& measure, std::size_t maxLines) {
    std::vector<TextLine> lines;
    maxLines = std::max<std::size_t>(maxLines, 1);
    wrapWidth = std::max(wrapWidth, 1);
    std::size_t begin = 0;
    while (lines.size() < maxLines) {
        const std::size_t newline = std::min(text.find('\n', begin), text.size());
        const std::size_t before = lines.size();
        ParagraphWrapper(text, wrapWidth, measure, maxLines, lines).Wrap(begin, newline);
        // A paragraph of spaces alone ends up here as well. "a\n\nb" gives three lines, and "a\n"
        // gives two.
        if (lines.size() == before && lines.size() < maxLines) {
            lines.push_back({begin, 0, 0});  // an empty paragraph is an empty line
        }
        if (newline >= text.size()) {
            break;
        }
        begin = newline + 1;
    }
    if (lines.empty()) {
        lines.push_back({});
    }
    return lines;
}

}  // namespace tb
