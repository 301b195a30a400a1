/*
 * Scans the text once into a flat list of tags, then checks each tag by its own name and
 * attributes, without building a tree. Ids and url references are gathered during that pass and
 * compared only after it, since a shape may refer to a gradient defined further down. Problems
 * therefore come out in document order, followed by a missing root and then by dangling
 * references.
 */
#include "SvgLint.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <regex>
#include <set>
#include <utility>

namespace tb::tools {
namespace {

// Attributes keep their written order, and repeated names are all kept. The line is the one
// holding the opening bracket.
struct Tag {
    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    int line = 1;
};

// Splits the document into its opening (and self-closing) tags. Comments,
// declarations and closing tags are skipped; that is all the checks need.
std::vector<Tag> ReadTags(std::string_view svg) {
    // Group 1 is the name, group 3 a double-quoted value and group 4 a single-quoted one. Being
    // static, the pattern is compiled on the first call only.
    static const std::regex attributePattern(
        R"re(([A-Za-z_:][-A-Za-z0-9_:.]*)\s*=\s*("([^"]*)"|'([^']*)'))re");
    std::vector<Tag> tags;
    int line = 1;
    std::size_t position = 0;
    while (position < svg.size()) {
        const std::size_t open = svg.find('<', position);
        if (open == std::string_view::npos) {
            break;
        }
        // At the top of the loop, line is the line number at position. Each branch that moves
        // position must count the newlines it passes, or later reports drift.
        line += static_cast<int>(std::count(svg.begin() + static_cast<std::ptrdiff_t>(position),
                                            svg.begin() + static_cast<std::ptrdiff_t>(open), '\n'));
        // A comment is skipped as a whole because it may contain tags of its own, which would
        // otherwise be checked. One that is never closed swallows the rest of the text.
        if (svg.substr(open, 4) == "<!--") {
            const std::size_t end = svg.find("-->", open);
            position = end == std::string_view::npos ? svg.size() : end + 3;
            line += static_cast<int>(std::count(svg.begin() + static_cast<std::ptrdiff_t>(open),
                                                svg.begin() + static_cast<std::ptrdiff_t>(position),
                                                '\n'));
            continue;
        }
        const std::size_t close = svg.find('>', open);
        // An unfinished tag ends the scan; the tags read so far are still returned and checked.
        if (close == std::string_view::npos) {
            break;
        }
        const std::string_view body = svg.substr(open + 1, close - open - 1);
        position = close + 1;
        // Saved before the newlines inside the tag are added, so a tag spread over several lines
        // is reported where it begins.
        const int tagLine = line;
        line += static_cast<int>(std::count(body.begin(), body.end(), '\n'));
        if (body.empty() || body.front() == '/' || body.front() == '?' || body.front() == '!') {
            continue;
        }
        Tag tag;
        tag.line = tagLine;
        std::size_t nameEnd = 0;
        // Stopping at a slash as well as at white space makes <g/> yield the name g.
        while (nameEnd < body.size() && !std::isspace(static_cast<unsigned char>(body[nameEnd])) &&
               body[nameEnd] != '/') {
            ++nameEnd;
        }
        tag.name = std::string(body.substr(0, nameEnd));
        const std::string rest(body.substr(nameEnd));
        for (auto it = std::sregex_iterator(rest.begin(), rest.end(), attributePattern);
             it != std::sregex_iterator(); ++it) {
            const std::smatch& match = *it;
            // Asking whether group 3 took part, not whether it is empty, keeps fill="" apart from
            // a single-quoted value.
            tag.attributes.emplace_back(match[1].str(),
                                        match[3].matched ? match[3].str() : match[4].str());
        }
        tags.push_back(std::move(tag));
    }
    return tags;
}

// Accepts # with three or six hex digits, so #fff and #d9d4cc pass while #ffff does not. The
// length test comes first and shields front() from an empty value.
bool IsHexColour(std::string_view value) {
    if ((value.size() != 4 && value.size() != 7) || value.front() != '#') {
        return false;
    }
    return std::all_of(value.begin() + 1, value.end(),
                       [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

std::string Where(const Tag& tag) {
    return "line " + std::to_string(tag.line) + " <" + tag.name + ">";
}

}  // namespace

std::vector<std::string> LintSvg(std::string_view svg) {
    static const std::set<std::string, std::less<>> unsupported = {
        "text",  "tspan",         "filter", "use",   "clipPath", "mask",    "pattern",
        "image", "foreignObject", "symbol", "style", "marker",   "textPath"};
    // The elements are C strings, but each search below compares them with a std::string, so the
    // match is by content and not by pointer.
    static constexpr std::array colourAttributes = {"fill", "stroke", "stop-color", "color"};
    static constexpr std::array gradientCoordinates = {"x1", "y1", "x2", "y2", "cx",
                                                       "cy", "r",  "fx", "fy"};
    static const std::regex reference(R"(url\(#([^)]+)\))");

    std::vector<std::string> problems;
    std::set<std::string> ids;
    std::vector<std::pair<std::string, std::string>> references;  // id, where
    bool sawRoot = false;

    for (const Tag& tag : ReadTags(svg)) {
        if (unsupported.count(tag.name) != 0) {
            problems.push_back(Where(tag) + ": element is not drawn by the rasteriser");
        }
        const bool gradient = tag.name == "linearGradient" || tag.name == "radialGradient";
        bool userSpace = false;
        // A separate pass, because gradientUnits may be written after the coordinates whose
        // meaning it changes.
        for (const auto& [name, value] : tag.attributes) {
            if (name == "gradientUnits" && value == "userSpaceOnUse") {
                userSpace = true;
            }
        }
        for (const auto& [name, value] : tag.attributes) {
            if (name == "id") {
                ids.insert(value);
            }
            if (name == "style") {
                problems.push_back(Where(tag) + ": use attributes, not a style text");
            }
            // The whole value must be a url reference to be deferred: url(#sky) is checked at the
            // end, while url(#sky) red falls through to the colour test and is reported, as is a
            // name such as red.
            if (std::find(colourAttributes.begin(), colourAttributes.end(), name) !=
                colourAttributes.end()) {
                std::smatch match;
                if (std::regex_match(value, match, reference)) {
                    references.emplace_back(match[1].str(), Where(tag));
                } else if (value != "none" && !IsHexColour(value)) {
                    problems.push_back(Where(tag) + ": " + name + "=\"" + value +
                                       "\" is not a hex colour");
                }
            }
            if (name == "href" || name == "xlink:href") {
                problems.push_back(Where(tag) + ": references (" + name + ") are not followed");
            }
            // Without userSpaceOnUse, x1="50%" passes and x1="0.5" is reported. The empty test
            // must precede back().
            if (gradient && !userSpace &&
                std::find(gradientCoordinates.begin(), gradientCoordinates.end(), name) !=
                    gradientCoordinates.end() &&
                (value.empty() || value.back() != '%')) {
                problems.push_back(Where(tag) + ": " + name + "=\"" + value +
                                   "\" must be a percentage (or use userSpaceOnUse)");
            }
        }
        // Applies to each svg element, so a nested one without a viewBox is reported as well.
        if (tag.name == "svg") {
            sawRoot = true;
            const bool hasViewBox =
                std::any_of(tag.attributes.begin(), tag.attributes.end(),
                            [](const auto& attribute) { return attribute.first == "viewBox"; });
            if (!hasViewBox) {
                problems.push_back(Where(tag) + ": the root has no viewBox");
            }
        }
    }
    if (!sawRoot) {
        problems.push_back("no <svg> root element");
    }
    // An id on any kind of element satisfies a reference. Each use of a missing id gets its own
    // problem line.
    for (const auto& [id, where] : references) {
        if (ids.count(id) == 0) {
            problems.push_back(where + ": url(#" + id + ") names no element");
        }
    }
    return problems;
}

}  // namespace tb::tools
