#pragma once

namespace tb {

// The screen's size in reference pixels. The game is designed at 1080 x 1920
// (9:16); a window of another shape gets a screen of its own shape instead of
// bars: a taller phone one 1080 wide and taller than 1920, a tablet one 1920
// high and wider than 1080, so anchored layouts reach the window's edges.
// Shapes beyond the range the layouts are made for (taller than 21:9, wider
// than 3:4, a desktop's landscape window) keep the nearest shape in range,
// shown with bars beside or above and below it.
class ScreenShape {
  public:
    static constexpr float kDesignWidth = 1080;
    static constexpr float kDesignHeight = 1920;
    // Height over width of the tallest screen laid out edge to edge (21:9).
    static constexpr float kTallestAspect = 21.0f / 9.0f;
    // Width over height of the widest one (a 4:3 tablet held upright).
    static constexpr float kWidestAspect = 3.0f / 4.0f;

    static float Width();
    static float Height();
    // Fits the screen to a window of that many pixels (none: the design shape).
    static void FitWindow(int pixelsWide, int pixelsHigh);
    static void Reset() { FitWindow(0, 0); }
};

}  // namespace tb
