#pragma once

namespace tb {

// Game time of the running frame: scaled by timeScale, advanced once per
// frame by the engine (a fixed step headless, the real one in a window).
class GameTime {
  public:
    static float deltaTime();          // scaled seconds since the last frame
    static float unscaledDeltaTime();  // real seconds since the last frame
    static double time();              // scaled seconds since start
    static double unscaledTime();
    static long long frameCount();  // frames run so far, this one included
    static float timeScale();
    static void SetTimeScale(float scale);
    // The frame rate a window paces itself to (0: the backend's own). A fixed
    // step (headless, offscreen) keeps its own rate.
    static int TargetFrameRate();
    static void SetTargetFrameRate(int fps);

    // Engine step: starts a frame that lasted `unscaledDelta` seconds.
    static void Advance(float unscaledDelta);
    static void Reset();
};

}  // namespace tb
