#include "platform/backend/sdl/ContentFile.h"

#include <fmt/format.h>

#include <filesystem>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

bool IsLoadableContentFile(const std::string& path, std::uintmax_t maxBytes,
                           const std::string& what) {
    const std::optional<std::string> problem = Files::RegularFileProblem(path, maxBytes);
    if (!problem) {
        return true;
    }
    // A missing file is a content gap; anything else in its place is damage.
    std::error_code error;
    if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
        Log::Warning(fmt::format("{} not found at {}", what, path));
    } else {
        Log::Error(fmt::format("{} at {}: {}; it is not loaded", what, path, *problem));
    }
    return false;
}

}  // namespace tb
