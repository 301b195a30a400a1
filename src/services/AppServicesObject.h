#pragma once

namespace tb {
class GameObject;
}

namespace tb::AdPackage {

// The persistent object of the start scene that carries the app services:
// the configuration manager, the ad manager and the rating controller.
GameObject& CreateAppServicesObject();

}  // namespace tb::AdPackage
