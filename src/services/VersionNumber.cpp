/*
 * Compares dotted version texts by reading each as one integer. IsSameVersion and IsNewerVersion
 * both go through BothNumbers, which converts the two texts with VersionNumber and yields a pair
 * only when both succeed. Without a pair either comparison answers false, and no state is kept
 * between calls.
 */
#include "services/VersionNumber.h"

#include <fmt/format.h>

#include <charconv>
#include <string>

#include "platform/log/Log.h"

namespace tb::AdPackage {
namespace {

// Both numbers, or nothing with a warning for each text that is not a
// version. The warning names the setting, never its published text.
std::optional<std::pair<int32_t, int32_t>> BothNumbers(std::string_view what,
                                                       std::string_view first,
                                                       std::string_view appVersion) {
    const std::optional<int32_t> a = VersionNumber(first);
    const std::optional<int32_t> b = VersionNumber(appVersion);
    if (!a) {
        Log::Warning(fmt::format("The {} is not a version number; not compared", what));
    }
    if (!b) {
        Log::Warning("The app's version is not a version number; not compared");
    }
    if (!a || !b) {
        return std::nullopt;
    }
    return std::pair{*a, *b};
}

}  // namespace

std::optional<int32_t> VersionNumber(std::string_view text) {
    std::string digits;
    for (char c : text) {
        if (c != '.') {
            digits.push_back(c);
        }
    }
    std::string_view rest = digits;
    // from_chars refuses a plus sign but takes a minus, so only the plus is removed: "+1.2" reads
    // as 12 and "-1.2" as -12.
    if (rest.starts_with('+')) {
        rest.remove_prefix(1);
    }
    int32_t number = 0;
    const char* end = rest.data() + rest.size();
    const auto [stop, error] = std::from_chars(rest.data(), end, number);
    // Stopping before the end means trailing characters, as in "1.0.7b", and a value above
    // 2147483647 sets the error.
    if (rest.empty() || error != std::errc{} || stop != end) {
        return std::nullopt;
    }
    return number;
}

bool IsSameVersion(std::string_view what, std::string_view version, std::string_view appVersion) {
    const auto numbers = BothNumbers(what, version, appVersion);
    return numbers && numbers->first == numbers->second;
}

bool IsNewerVersion(std::string_view what, std::string_view latest, std::string_view appVersion) {
    const auto numbers = BothNumbers(what, latest, appVersion);
    return numbers && numbers->first > numbers->second;
}

}  // namespace tb::AdPackage
