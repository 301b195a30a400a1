#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tb::tools {

// Checks an SVG text against what the game's rasteriser draws: elements it
// skips (text, filters, use, clip paths, masks, patterns, images, style
// sheets), colour names instead of hex, gradient coordinates written as plain
// fractions (drawn as a one-pixel ramp) and references to gradients that do
// not exist. Returns one line per problem; empty when the file is fine.
std::vector<std::string> LintSvg(std::string_view svg);

}  // namespace tb::tools
