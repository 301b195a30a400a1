#pragma once

namespace tb {
class GameObject;
}

namespace tb::AdPackage {

// The persistent object of the start scene that carries the app services:
// the configuration manager, the ad manager and the rating controller.
// Installs the package popups' opener (PackagePopUpViews.h) into the ad
// manager when none is installed.
GameObject& CreateAppServicesObject();

}  // namespace tb::AdPackage
