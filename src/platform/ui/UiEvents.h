#pragma once

#include "platform/core/Math.h"

namespace tb {

enum class PointerButton { Primary, Secondary };

// A pointer event as UI elements see it, in reference pixels.
struct PointerEventData {
    Vec2 position;
    PointerButton button = PointerButton::Primary;
    Vec2 pressPosition;
    Vec2 delta;  // movement since the last drag event
};

// UI behaviours implement the events they take. The topmost raycast target
// under the pointer receives them (or the nearest parent that takes them).
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    // Down and up on the same element.
    virtual void OnPointerClick(const PointerEventData& event) = 0;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& event) = 0;
};

class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnBeginDrag(const PointerEventData& event) { (void)event; }
    virtual void OnDrag(const PointerEventData& event) = 0;
    virtual void OnEndDrag(const PointerEventData& event) { (void)event; }
};

}  // namespace tb
