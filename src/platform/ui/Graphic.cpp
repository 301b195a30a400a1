/*
 * Finds the screen area a graphic covers: its own RectTransform's rectangle or, without one, the
 * layout area of its topmost ancestor.
 */
#include "platform/ui/Graphic.h"

#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/ui/Canvas.h"

namespace tb {

Rect Graphic::ScreenRect() const {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) {
        return rect->ScreenRect();
    }
    const Transform* top = &transform();
    while (top->parent()) {
        top = top->parent();
    }
    return ScreenRectFor(top->gameObject());
}

}  // namespace tb
