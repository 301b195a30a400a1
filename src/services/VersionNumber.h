#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tb::AdPackage {

// A version text as a number: every "." removed and the rest read as a signed
// 32-bit decimal integer, so "1.0.7" is 107 and "1.2" is 12. Nothing when the
// rest is not such a number ("1.0.7b", letters, an empty text).
std::optional<int32_t> VersionNumber(std::string_view text);

// The version gates. A text that is not a version makes its gate stay shut,
// with a warning naming `what` (the setting it came from, "in-review
// version"), not the text; the caller's other steps go on.
// Whether the two texts are the same version (the in-review rule).
bool IsSameVersion(std::string_view what, std::string_view version, std::string_view appVersion);
// Whether latest is newer than the installed appVersion (an update is due).
bool IsNewerVersion(std::string_view what, std::string_view latest, std::string_view appVersion);

}  // namespace tb::AdPackage
