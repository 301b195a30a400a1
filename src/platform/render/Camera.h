#pragma once

#include <optional>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// The orthographic camera of the world. The game is designed at the
// reference resolution, 1080 x 1920 portrait (kReference*), and laid out in a
// screen of the window's shape (ScreenShape.h); the camera shows
// 2 * orthographicSize world units of height across it, centred on its
// object's position. Screen coordinates are reference pixels, origin top-left.
// While the screen has a bottom inset (the ad banner, ScreenInsets.h) the
// view fits, centred, into the height above it.
class Camera : public Component {
  public:
    static constexpr float kReferenceWidth = 1080;
    static constexpr float kReferenceHeight = 1920;

    // A world rectangle, `min` its left-bottom corner and `max` its right-top.
    struct WorldArea {
        Vec2 min, max;
    };

    float orthographicSize = 5;
    Color background = {0.09f, 0.11f, 0.2f, 1};
    // Where sprites that ask to be clipped (SpriteRenderer::clipped) may show:
    // the board's pieces stay inside the board; none clips nothing.
    std::optional<WorldArea> spriteClip;

    // The first active camera of the scene, or null.
    static Camera* Main();

    float PixelsPerUnit() const;
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
};

}  // namespace tb
