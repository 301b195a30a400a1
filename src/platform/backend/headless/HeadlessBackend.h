#pragma once

#include "platform/engine/Backend.h"

namespace tb {

// No window and no device: a fixed time step, nothing drawn.
class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(int framesPerSecond = 60, ScreenSize screen = {})
        : step_(1.0f / (framesPerSecond > 0 ? framesPerSecond : 60)), screen_(screen) {}

    float FrameDelta() override { return step_; }
    bool IsHeadless() const override { return true; }
    ScreenSize Screen() const override { return screen_; }

  private:
    float step_;
    ScreenSize screen_;
};

}  // namespace tb
