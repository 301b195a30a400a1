#pragma once

#include <vector>

#include "platform/core/Component.h"

namespace tb::AdPackage {

// The marker of a loading overlay: every object carrying it is one. The
// configuration manager removes them all when a fetch fails, the ad manager
// 5 s after the menu is first shown.
class LoadingPopUp : public Component {};

// Destroys every loading overlay of the loaded scenes.
void DestroyLoadingOverlays();

}  // namespace tb::AdPackage
