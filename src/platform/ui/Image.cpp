/*
 * Cuts an image's screen rectangle down to its filled share.
 */
#include "platform/ui/Image.h"

#include <algorithm>

namespace tb {

Rect Image::FilledRect() const {
    Rect rect = ScreenRect();
    const float fill = std::clamp(fillAmount, 0.0f, 1.0f);
    if (fillMethod == FillMethod::Horizontal) {
        rect.width *= fill;
    } else {
        const float height = rect.height * fill;
        // Keeps the bottom edge in place: height 200 at fill 0.25 starts 150 lower.
        rect.y += rect.height - height;
        rect.height = height;
    }
    return rect;
}

}  // namespace tb
