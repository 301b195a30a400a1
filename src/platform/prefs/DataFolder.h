#pragma once

#include <string>

namespace tb {

// The per-user folder SDL gives this game for its data (created when
// missing), ending in a path separator; empty, with an error logged, when the
// platform has none.
std::string DefaultDataFolder();

}  // namespace tb
