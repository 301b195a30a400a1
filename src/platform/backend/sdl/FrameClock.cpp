#include "platform/backend/sdl/FrameClock.h"

#include <SDL.h>

#include <algorithm>

#include "platform/time/GameTime.h"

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
    // The game may ask for a lower rate than the display's (a menu at rest).
    const int target = GameTime::TargetFrameRate();
    const float paced = target > 0 ? 1.0f / static_cast<float>(target) : step_;
    // A display within a few percent of the target is the target.
    const bool fasterDisplay = target > 0 && displayHz_ > target + target / 20;
    if ((!vsync_ || fasterDisplay || !presented_) && elapsed < paced) {
        SDL_Delay(static_cast<Uint32>((paced - elapsed) * 1000));
        now = SDL_GetPerformanceCounter();
        elapsed = SecondsSince(lastCounter_, now);
    }
    lastCounter_ = now;
    return std::min(elapsed, 0.1f);  // a stall is not a jump in game time
}

}  // namespace tb
