#pragma once

namespace tb {

// The duration of each frame of the SDL backend. A fixed step (offscreen
// runs, which must repeat exactly like headless ones), or the real time
// since the last frame, cut at 0.1 s so that a stall is not a jump in game
// time, and held to the target rate whenever presenting does not already
// hold it there: no vsync, a display faster than the target (a high-refresh
// screen is capped at it), or a frame that presented nothing (nothing moved):
// the loop sleeps instead of spinning. (Waiting on SDL's event queue instead
// would leave its poll marker between events and the next frame's poll.)
class FrameClock {
  public:
    FrameClock(int fps, bool fixedStep);
    // Whether presenting a frame already waits for the display, and the
    // display's refresh rate (0 when unknown).
    void SetVsync(bool vsync, int displayHz = 0) {
        vsync_ = vsync;
        displayHz_ = displayHz;
    }
    // Whether the frame just drawn was presented.
    void SetPresented(bool presented) { presented_ = presented; }
    // The seconds the coming frame stands for (waiting first when early).
    float Next();

  private:
    float step_;
    bool fixedStep_;
    bool vsync_ = false;
    int displayHz_ = 0;
    bool presented_ = true;
    unsigned long long lastCounter_ = 0;
};

}  // namespace tb
