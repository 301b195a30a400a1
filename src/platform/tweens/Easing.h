#pragma once

namespace tb {

enum class Ease {
    Linear,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InBack,
    OutBack,
    InOutBack,
    InBounce,
    OutBounce,
    InOutBounce,
    InElastic,
    OutElastic,
    InOutElastic,
};

// The eased progress for linear progress t in [0, 1]; 0 maps to 0 and 1 to 1.
float Evaluate(Ease ease, float t);

}  // namespace tb
