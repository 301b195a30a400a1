#pragma once

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/RectTransform.h"

namespace tb {

// Something a UI object draws inside its rectangle. A raycast target takes
// the pointer: it receives clicks (through the nearest handler at or above
// it) and blocks whatever lies behind it, as a popup's dimming panel does.
class Graphic : public Component, public IFadeable {
  public:
    Color color;
    bool raycastTarget = true;
    bool enabled = true;

    float GetAlpha() const override { return color.a; }
    void SetAlpha(float alpha) override { color.a = alpha; }
    GameObject& FadeTarget() override { return gameObject(); }

    // The object's rectangle (the full screen when it has no RectTransform).
    Rect ScreenRect() const;
};

}  // namespace tb
