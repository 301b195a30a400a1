#pragma once

#include <string>

namespace tb {

// Every count the player reads (coins, scores, prices) in one format, with
// thousands separators: "12,345".
std::string FormatThousands(long long value);

}  // namespace tb
