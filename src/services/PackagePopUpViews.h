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
// The app services object installs this as the ad manager's opener
// (AdManager::SetPopUpOpener); the ad manager does not include it, since
// these popups call back into the manager.
bool OpenPackagePopUp(PopUpType type);

}  // namespace tb::AdPackage
