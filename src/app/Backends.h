#pragma once

#include <memory>

#include "AppOptions.h"
#include "platform/engine/Backend.h"

namespace tb {

// The backend the options ask for: headless, offscreen or a window.
std::unique_ptr<Backend> MakeBackend(const AppOptions& options);

}  // namespace tb
