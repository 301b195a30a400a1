#pragma once

namespace tb {

// Room at the bottom of the screen that the layout leaves free, in reference
// pixels: the ads provider's banner while it is on screen. The
// world camera fits its view into the rest of the screen, and every canvas
// lays out in it unless it asks to cover the whole screen.
class ScreenInsets {
  public:
    static float Bottom();
    static void SetBottom(float pixels);
    // The screen's usable height, ScreenShape::Height() less the bottom inset.
    static float UsableHeight();
    static void Reset() { SetBottom(0); }
};

}  // namespace tb
