#pragma once

#include <cstdint>
#include <optional>
#include <utility>

#include "platform/core/Math.h"
#include "platform/engine/Backend.h"

struct SDL_Window;

namespace tb {

class SdlRenderer;

// SDL's event queue turned into the engine's input: the left mouse button
// and the first finger down as the primary pointer (that finger until it
// lifts; other fingers are ignored, and mouse events made from touch are
// dropped so one finger is not seen twice), Back and Escape, text entry for
// the focused field, going to the background and back, resizes and quit.
class SdlInput {
  public:
    struct Polled {
        bool quit = false;
        std::optional<ScreenSize> resized;  // the window's new size, already applied to the view
        bool exposed = false;  // the window's pixels may be lost: the next frame is drawn
    };

    // window: null offscreen (no window units to convert, no device keyboard).
    explicit SdlInput(SDL_Window* window) : window_(window) {}

    // Reads every waiting event; positions are mapped through the view.
    Polled Poll(SdlRenderer& view);

  private:
    // Window coordinates (mouse) and finger fractions to reference pixels.
    Vec2 MouseToReference(int x, int y, const SdlRenderer& view) const;
    Vec2 FingerToReference(float x, float y, const SdlRenderer& view) const;

    SDL_Window* window_;
    // The finger that is the primary pointer: touch device and finger ids.
    std::optional<std::pair<std::int64_t, std::int64_t>> primaryFinger_;
};

}  // namespace tb
