#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace tb {

class GameObject;

// A vertical scroll view. Its own rectangle is the viewport; `content` (a
// RectTransform below it, usually anchored at the top) is moved up and down
// by its anchored position. A drag moves the content with the finger; past
// either end it follows less and less (a soft edge) and springs back when
// released. A release while moving keeps the content gliding, slowing by
// `decelerationRate` (the share of speed kept per second). A press stops a
// glide. What lies outside the viewport is neither drawn nor pressed.
// Taps on buttons inside still click: the pointer only turns into a drag
// once it has moved a few pixels.
class ScrollView : public Behaviour, public IDragHandler {
  public:
    RectTransform* content = nullptr;
    bool inertia = true;
    float decelerationRate = 0.135f;
    float elasticity = 0.1f;  // seconds the spring back takes, roughly
    std::vector<std::function<void(float)>> onValueChanged;  // the normalized position

    // 1 with the content's top at the viewport's top, 0 with its bottom at
    // the viewport's bottom; 1 when the content fits.
    float verticalNormalizedPosition() const;
    void SetVerticalNormalizedPosition(float position);
    // Reference pixels per second, positive when the content moves down.
    float velocity() const { return velocity_; }
    bool dragging() const { return dragging_; }
    // Stops a glide where it is.
    void StopMovement() { velocity_ = 0; }

    void Update() override;
    void OnBeginDrag(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;
    void OnEndDrag(const PointerEventData& event) override;

    // The rectangle a UI object is seen through: the intersection of the
    // viewports of every scroll view above it, or nothing when none clips it.
    static std::optional<Rect> ClipOf(const GameObject& object);

  private:
    Rect Viewport() const;
    // How far the content lies past its allowed range (positive: pulled down
    // past the top; negative: pushed up past the bottom; 0: inside).
    float Overshoot() const;
    void SetContentY(float y);

    bool dragging_ = false;
    float velocity_ = 0;
    float dragStartContentY_ = 0;
    float dragStartPointerY_ = 0;
    double lastDragTime_ = 0;
    float lastNormalized_ = -1;
};

}  // namespace tb
