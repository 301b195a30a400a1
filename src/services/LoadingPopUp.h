#pragma once

#include "shell/LoadingOverlays.h"

namespace tb::AdPackage {

// Destroys every loading overlay (each object carrying the `LoadingPopUp`
// marker) of the loaded scenes: the configuration manager calls it when a
// fetch fails, the ad manager 5 s after the menu is first shown.
void DestroyLoadingOverlays();

}  // namespace tb::AdPackage
