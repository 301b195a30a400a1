#include "Backends.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/log/Log.h"

namespace tb {

std::unique_ptr<Backend> MakeBackend(const AppOptions& options) {
    const ScreenSize size{options.width, options.height};
    if (!options.headless) {
        Log::Warning("This build has no window backend yet; running headless");
    }
    return std::make_unique<HeadlessBackend>(options.fps, size);
}

}  // namespace tb
