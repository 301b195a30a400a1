#pragma once

namespace tb {

// The duration of each frame of the SDL backend. A fixed step (offscreen
// runs, which must repeat exactly like headless ones), or the real time
// since the last frame, held to the target rate when there is no vsync and
// cut at 0.1 s so that a stall is not a jump in game time.
class FrameClock {
  public:
    FrameClock(int fps, bool fixedStep);
    // Whether presenting a frame already waits for the display.
    void SetVsync(bool vsync) { vsync_ = vsync; }
    // The seconds the coming frame stands for (waiting first when early).
    float Next();

  private:
    float step_;
    bool fixedStep_;
    bool vsync_ = false;
    unsigned long long lastCounter_ = 0;
};

}  // namespace tb
