#include "platform/ui/Graphic.h"

#include "platform/render/Camera.h"

namespace tb {

Rect Graphic::ScreenRect() const {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) {
        return rect->ScreenRect();
    }
    return {0, 0, Camera::kReferenceWidth, Camera::kReferenceHeight};
}

}  // namespace tb
