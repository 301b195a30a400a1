#include "platform/backend/sdl/FrameClock.h"

#include <SDL.h>

#include <algorithm>

namespace tb {
namespace {
float SecondsSince(Uint64 then, Uint64 now) {
    return static_cast<float>(now - then) / static_cast<float>(SDL_GetPerformanceFrequency());
}
}  // namespace

FrameClock::FrameClock(int fps, bool fixedStep)
    : step_(1.0f / static_cast<float>(fps > 0 ? fps : 60)),
      fixedStep_(fixedStep),
      lastCounter_(SDL_GetPerformanceCounter()) {}

float FrameClock::Next() {
    if (fixedStep_) {
        return step_;
    }
    Uint64 now = SDL_GetPerformanceCounter();
    float elapsed = SecondsSince(lastCounter_, now);
    if (!vsync_ && elapsed < step_) {
        SDL_Delay(static_cast<Uint32>((step_ - elapsed) * 1000));
        now = SDL_GetPerformanceCounter();
        elapsed = SecondsSince(lastCounter_, now);
    }
    lastCounter_ = now;
    return std::min(elapsed, 0.1f);  // a stall is not a jump in game time
}

}  // namespace tb
