#pragma once

#include <array>

namespace tb {

// The transform components that board pieces carry, as plain data: where the
// piece's visual must end up, in world units, and its local-to-world matrix,
// which is added zeroed and kept up to date by the engine.

struct Translation {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
};

struct LocalToWorld {
    std::array<float, 16> Value{};  // column-major 4 × 4
};

}  // namespace tb
