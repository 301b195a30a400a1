#pragma once

#include "platform/core/Component.h"

namespace tb {

// Keeps its object alive across scene loads.
class AdLoadingScript : public Behaviour {
  public:
    void Awake() override;
};

// Starts the push service with the app id (once per run) and keeps its
// object alive across scene loads.
class PushNotificationScript : public Behaviour {
  public:
    void Start() override;
};

// Coming back to the start scene once the start-up road has been decided:
// nothing else will move the app on, so this goes straight to the menu.
class StartSceneReturn : public Behaviour {
  public:
    void Start() override;
};

// Builds the start scene (build index 0): once per run the persistent
// objects of the app services (configuration manager, ad manager, rating
// controller), the push-service starter and the music, and the loading
// overlay over everything until the ad manager removes it. The services move
// the app on to the menu when the first fetch of the remote configuration
// ends, either way.
void BuildStartScene();

}  // namespace tb
