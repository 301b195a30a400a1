#pragma once

#include <cstdint>
#include <string>

namespace tb {

// Whether a content file (sprite, font, sound) may be opened: a regular file
// of at most maxBytes. A folder, a FIFO, a device or a huge file where a
// content file should be would crash or hang the loaders; it is logged as an
// error (naming `what`) and reported false, and nothing is drawn or played.
// A missing file is a warning.
bool IsLoadableContentFile(const std::string& path, std::uintmax_t maxBytes,
                           const std::string& what);

}  // namespace tb
