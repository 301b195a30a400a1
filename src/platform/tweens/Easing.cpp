/*
 * Turns linear progress into eased progress with pure functions that keep no state. Evaluate
 * clamps its input, then builds most curves from a few base shapes: an Out curve is the In curve
 * mirrored in both axes, and an InOut curve joins two half-size copies.
 */
#include "platform/tweens/Easing.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tb {
namespace {

constexpr float kBack = 1.70158f;
constexpr float kPi = std::numbers::pi_v<float>;

float OutBounce(float t) {
    // The four parabolas meet at height 1, where the bounces touch the target; their low points
    // rise from 0.75 to 0.9375 to 0.984375.
    constexpr float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) {
        return n * t * t;
    }
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float OutElastic(float t) {
    // The ends are returned exactly because the formula gives about 1.0005 at t = 1.
    if (t <= 0 || t >= 1) {
        return t <= 0 ? 0 : 1;
    }
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

template <class In>
float InOut(float t, In in) {
    // With quad, 0.25 gives 0.5 * 0.5 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875, so the halves
    // meet at 0.5.
    return t < 0.5f ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}

}  // namespace

float Evaluate(Ease ease, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    auto quad = [](float x) { return x * x; };
    auto cubic = [](float x) { return x * x * x; };
    // Dips below zero before rising, about -0.088 at x = 0.5, so callers must accept results
    // outside [0, 1].
    auto back = [](float x) { return (kBack + 1) * x * x * x - kBack * x * x; };
    auto bounce = [](float x) { return 1 - OutBounce(1 - x); };
    auto elastic = [](float x) { return 1 - OutElastic(1 - x); };
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InQuad:
            return quad(t);
        case Ease::OutQuad:
            return 1 - quad(1 - t);
        case Ease::InOutQuad:
            return InOut(t, quad);
        case Ease::InCubic:
            return cubic(t);
        case Ease::OutCubic:
            return 1 - cubic(1 - t);
        case Ease::InOutCubic:
            return InOut(t, cubic);
        case Ease::InBack:
            return back(t);
        case Ease::OutBack:
            return 1 - back(1 - t);
        case Ease::InOutBack:
            return InOut(t, back);
        case Ease::InBounce:
            return bounce(t);
        case Ease::OutBounce:
            return OutBounce(t);
        case Ease::InOutBounce:
            return InOut(t, bounce);
        case Ease::InElastic:
            return elastic(t);
        case Ease::OutElastic:
            return OutElastic(t);
        case Ease::InOutElastic:
            return InOut(t, elastic);
    }
    // Reached only when ease holds a value outside the enum.
    return t;
}

}  // namespace tb
