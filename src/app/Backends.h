#pragma once

#include <memory>
#include <string>

#include "AppOptions.h"
#include "platform/engine/Backend.h"

namespace tb {

class SceneGraph;

// The backend the options ask for: headless, offscreen or a window. When no
// window or renderer can be made it says so and runs headless.
std::unique_ptr<Backend> MakeBackend(const AppOptions& options);

// Saves the current frame as a PNG. Throws nothing; returns an error text,
// empty on success (headless has no frame to save).
std::string SaveScreenshot(Backend& backend, SceneGraph& graph, const std::string& path);

}  // namespace tb
