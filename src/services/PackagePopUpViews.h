#pragma once

#include "services/PopUpType.h"

namespace tb::AdPackage {

// Shows one of the package's popups (rate us, update, forced update, new
// app, back) over the current scene, built from the UI layer, with the
// button names the script driver uses (Star1..Star5, RateButton,
// CloseButton, UpdateButton, OkButton, CancelButton). Its buttons call the
// popup logic of PackagePopUps.h; its close fades the backdrop in 0.1 s,
// shrinks the panel in 0.2 s and destroys the popup 0.5 s after.
// False for a type that is not one of these popups.
//
// The screens' popup stack replaces this opener when it takes these popups
// over (AdManager::SetPopUpOpener).
bool OpenPackagePopUp(PopUpType type);

}  // namespace tb::AdPackage
