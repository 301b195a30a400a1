/*
 * Holds the two insets in file-wide variables and clamps them as they are set, so readers need no
 * checks of their own. Only the bottom one shortens the usable height.
 */
#include "platform/render/ScreenInsets.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <string>

#include <fmt/format.h>

#include "platform/log/Log.h"
#include "platform/render/ScreenShape.h"

namespace tb {
namespace {

float bottomInset = 0;
float topInset = 0;

}  // namespace

float ScreenInsets::Bottom() {
    return bottomInset;
}

void ScreenInsets::SetBottom(float pixels) {
    // Never so much that nothing is left to lay out in.
    bottomInset = std::clamp(pixels, 0.0f, ScreenShape::kDesignHeight / 2);
}

float ScreenInsets::Top() {
    return topInset;
}

void ScreenInsets::SetTop(float pixels) {
    // At most a quarter of the design height, 480 reference pixels.
    topInset = std::clamp(pixels, 0.0f, ScreenShape::kDesignHeight / 4);
}

void ScreenInsets::ReadTopFromEnvironment(float referencePerPixel) {
    const char* value = std::getenv(kTopEnvironment);
    if (!value || !*value) {
        return;
    }
    char* end = nullptr;
    // strtod leaves errno alone on success, so an old error would otherwise reject a good value.
    errno = 0;
    const double pixels = std::strtod(value, &end);
    // Nothing parsed, trailing text such as "90px", out-of-range values, and the "inf" and "nan"
    // that strtod accepts all leave the inset as it was.
    if (errno != 0 || end == value || *end != '\0' || !std::isfinite(pixels) || pixels < 0) {
        Log::Warning(fmt::format("{} is \"{}\", which is no number of pixels; no top room is kept",
                                 kTopEnvironment, value));
        return;
    }
    SetTop(static_cast<float>(pixels) * referencePerPixel);
}

float ScreenInsets::UsableHeight() {
    return ScreenShape::Height() - bottomInset;
}

}  // namespace tb
