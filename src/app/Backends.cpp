/*
 * Picks the backend the engine runs on and saves screenshots through it. A window or offscreen
 * surface that cannot be made leads to a warning and a headless run, not to a failed start.
 */
#include "Backends.h"

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/log/Log.h"

namespace tb {

std::unique_ptr<Backend> MakeBackend(const AppOptions& options) {
    const ScreenSize size{options.width, options.height};
    if (!options.headless) {
        auto backend =
            std::make_unique<SdlBackend>(SdlBackendOptions{size, options.offscreen, options.fps});
        // A backend that is not Ok is destroyed at the end of this block, before the headless one
        // is made.
        if (backend->Ok()) {
            return backend;
        }
        Log::Warning(options.offscreen ? "No offscreen renderer could be made; running headless"
                                       : "No window could be opened; running headless");
    }
    return std::make_unique<HeadlessBackend>(options.fps, size);
}

std::string SaveScreenshot(Backend& backend, SceneGraph& graph, const std::string& path) {
    // Asks the backend and not the options, so a run that fell back to headless is caught too.
    if (backend.IsHeadless()) {
        return "screenshot: nothing is drawn in headless mode (use --offscreen)";
    }
    return backend.SaveScreenshot(graph, path) ? std::string()
                                               : "screenshot: could not save " + path;
}

}  // namespace tb
