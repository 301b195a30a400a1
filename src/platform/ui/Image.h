#pragma once

#include <optional>
#include <string>

#include "platform/ui/Graphic.h"

namespace tb {

// A UI image: a sprite of content/sprites (by name, without .svg) stretched
// over the rectangle and tinted by `color`, or, with no sprite, a plain
// rectangle of `color`. A fill amount below 1 shows only that share of it.
class Image : public Graphic {
  public:
    enum class FillMethod { Horizontal, Vertical };

    Image() = default;
    explicit Image(std::string sprite, Color tint = {}) : sprite(std::move(sprite)) {
        color = tint;
    }
    static Image Plain(Color color) {
        Image image;
        image.color = color;
        return image;
    }

    std::string sprite;
    float fillAmount = 1;  // 0..1, from the left (or the bottom)
    FillMethod fillMethod = FillMethod::Horizontal;
    // Draws a 9-slice with corners of this many reference pixels (0: stretched).
    float sliceBorder = 0;
    // Keeps the sprite's own aspect, scaled to cover the whole rectangle and
    // cropped to it, with this point of the sprite (fractions, (0, 0)
    // top-left) kept at the same point of the rectangle: a backdrop made for
    // one screen shape drawn on another. Unset: stretched over the rectangle.
    std::optional<Vec2> cover;

    // The part of the rectangle the fill amount shows.
    Rect FilledRect() const;
};

}  // namespace tb
