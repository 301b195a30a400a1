#pragma once

#include "services/PopUpType.h"

namespace tb::AdPackage {

// Opens one of the package's popups (rate us, update, forced update, new
// app, back) from its template "Popups/<type name>", tagged with the type's
// name, on the popup stack of the scene's screen: the topmost screen with a
// canvas, or, in a scene without one, a screen of its own above the loading
// overlay. The popup appears on the next frame. False for a type that is not
// one of these popups.
//
// This is the ad manager's opener (AdManager::SetPopUpOpener) unless the app
// installs another.
bool OpenPackagePopUp(PopUpType type);

}  // namespace tb::AdPackage
