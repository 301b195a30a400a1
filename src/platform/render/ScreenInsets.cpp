#include "platform/render/ScreenInsets.h"

#include <algorithm>

#include "platform/render/ScreenShape.h"

namespace tb {
namespace {

float bottomInset = 0;

}  // namespace

float ScreenInsets::Bottom() {
    return bottomInset;
}

void ScreenInsets::SetBottom(float pixels) {
    // Never so much that nothing is left to lay out in.
    bottomInset = std::clamp(pixels, 0.0f, ScreenShape::kDesignHeight / 2);
}

float ScreenInsets::UsableHeight() {
    return ScreenShape::Height() - bottomInset;
}

}  // namespace tb
