#pragma once

namespace tb {

// Room at the bottom of the screen that the layout leaves free, in reference
// pixels: the ads provider's banner while it is on screen. The
// world camera fits its view into the rest of the screen, and every canvas
// lays out in it unless it asks to cover the whole screen.
//
// Room at the top that the device takes (a camera cutout, the status bar):
// the top widgets stand below it (RectTransform::belowTopInset), while
// backdrops still cover it. SDL reports no such room on any platform, so the
// platform's start-up glue (or a test) hands it over in the environment:
// TUMBLEBERRY_SAFE_AREA_TOP, in window pixels.
class ScreenInsets {
  public:
    static constexpr const char* kTopEnvironment = "TUMBLEBERRY_SAFE_AREA_TOP";

    static float Bottom();
    static void SetBottom(float pixels);
    static float Top();
    static void SetTop(float pixels);
    // Sets the top room from the environment, if it names one; a window
    // pixel is `referencePerPixel` reference pixels. A value that is no
    // number of pixels is logged and ignored.
    static void ReadTopFromEnvironment(float referencePerPixel);
    // The screen's usable height, ScreenShape::Height() less the bottom inset.
    static float UsableHeight();
    static void Reset() {
        SetBottom(0);
        SetTop(0);
    }
};

}  // namespace tb
