#include "platform/render/ScreenShape.h"

#include <algorithm>
#include <cmath>

namespace tb {
namespace {

float width = ScreenShape::kDesignWidth;
float height = ScreenShape::kDesignHeight;

}  // namespace

float ScreenShape::Width() {
    return width;
}

float ScreenShape::Height() {
    return height;
}

void ScreenShape::FitWindow(int pixelsWide, int pixelsHigh) {
    width = kDesignWidth;
    height = kDesignHeight;
    if (pixelsWide <= 0 || pixelsHigh <= 0) {
        return;
    }
    const float aspect = static_cast<float>(pixelsHigh) / static_cast<float>(pixelsWide);
    const float design = kDesignHeight / kDesignWidth;
    if (aspect >= design) {
        // Taller than 9:16: the width stays, the height grows.
        height = std::round(kDesignWidth * std::min(aspect, kTallestAspect));
    } else {
        // Wider: the height stays, the width grows.
        width = std::round(kDesignHeight * std::min(1.0f / aspect, kWidestAspect));
    }
    // A window a pixel off the design shape is the design shape.
    if (height - kDesignHeight < 1) {
        height = kDesignHeight;
    }
    if (width - kDesignWidth < 1) {
        width = kDesignWidth;
    }
}

}  // namespace tb
