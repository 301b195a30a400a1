/*
 * Writes an integer in decimal with a comma between groups of three digits.
 */
#include "model/NumberFormat.h"

#include <fmt/format.h>

namespace tb {

std::string FormatThousands(long long value) {
    const bool negative = value < 0;
    // Negated as unsigned, since the lowest long long has no positive counterpart.
    const std::string digits = fmt::format("{}", negative ? -static_cast<unsigned long long>(value)
                                                          : static_cast<unsigned long long>(value));
    std::string out;
    const size_t count = digits.size();
    for (size_t i = 0; i < count; ++i) {
        // For 12345, count - i is 3 at i = 2, giving 12,345.
        if (i > 0 && (count - i) % 3 == 0) {
            out.push_back(',');
        }
        out.push_back(digits[i]);
    }
    return negative ? "-" + out : out;
}

}  // namespace tb
