#pragma once

#include "platform/core/Component.h"

namespace tb {

// Marks a loading overlay: the app services remove every object that carries
// it when they are ready (or when the first fetch of the remote
// configuration fails).
class LoadingPopUp : public Behaviour {};

// The loading overlay's spinner: one degree clockwise every frame.
class LoaderScript : public Behaviour {
  public:
    void Update() override;
};

// The backdrop behind app-open ads: it survives scene loads and keeps its
// canvas off until the ad manager shows it.
class adsBackgroundCanvas : public Behaviour {
  public:
    void Start() override;
    void OnEnable() override;
};

// Sets the app's target frame rate when it starts.
class SetFps : public Behaviour {
  public:
    int Fps = 60;
    void Start() override;
};

}  // namespace tb
