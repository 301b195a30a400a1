#pragma once

#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// A world-space sprite: an SVG of content/sprites by name (file name without
// extension), drawn centred on its object at `size` world units (times the
// object's scale), tinted by `color`. Higher sorting orders draw on top.
// A backdrop (the scenery behind the board) also fills the bars of a window
// whose shape is not the game's own (see SdlRenderer.h).
class SpriteRenderer : public Component {
  public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(std::string sprite, Vec2 size = {1, 1}, int sortingOrder = 0)
        : sprite(std::move(sprite)), size(size), sortingOrder(sortingOrder) {}

    std::string sprite;
    Vec2 size = {1, 1};
    int sortingOrder = 0;
    Color color;
    bool enabled = true;
    bool backdrop = false;
    // Shown only inside the camera's sprite clip, when it has one (Camera.h).
    bool clipped = false;
};

}  // namespace tb
