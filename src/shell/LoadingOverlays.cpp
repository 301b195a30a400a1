/*
 * Holds small start-up and per-frame behaviours: one spins its object, one keeps its object tree
 * across scene loads with its canvas off, and one sets the frame rate.
 */
#include "shell/LoadingOverlays.h"

#include "platform/core/GameObject.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"

namespace tb {

void LoaderScript::Update() {
    // Rotation counts counter-clockwise: a clockwise turn is negative.
    transform().localRotation -= 1;
}

void adsBackgroundCanvas::Start() {
    Transform* root = &transform();
    while (root->parent()) {
        root = root->parent();
    }
    // Set on the topmost ancestor, so the parents above this object survive too.
    root->gameObject().SetPersistent(true);
}

void adsBackgroundCanvas::OnEnable() {
    if (auto* canvas = gameObject().GetComponent<Canvas>()) {
        canvas->SetEnabled(false);
    }
}

void SetFps::Start() {
    GameTime::SetTargetFrameRate(Fps);
}

}  // namespace tb
