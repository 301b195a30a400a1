#pragma once

#include "platform/core/Component.h"

namespace tb {

// The root of a screen-space UI tree at the reference resolution,
// 1080 x 1920. Canvases with a higher sorting order are drawn, and take the
// pointer, above the others; equal orders go by creation. The engine
// dispatches the pointer to the UI in a frame step of its own. A canvas
// lays out in the screen above the bottom inset (ScreenInsets.h).
class Canvas : public Behaviour {
  public:
    explicit Canvas(int sortingOrder = 0) : sortingOrder(sortingOrder) {}

    int sortingOrder = 0;
    // False for a canvas that covers the whole screen, the bottom inset
    // (the ad banner's room, ScreenInsets.h) included.
    bool keepsClearOfBottomInset = true;
};

}  // namespace tb
