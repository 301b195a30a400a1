/*
 * Each call pushes one sample through two integrator states and reads the chosen output from them,
 * so one Filter must be fed the samples of a single voice, in order.
 */
#include "Filter.h"

#include <algorithm>
#include <cmath>

namespace tb::soundgen {

double Filter::Process(double input, double cutoff, int rate) {
    if (mode_ == FilterMode::None) {
        return input;
    }
    // At 22050 Hz the cutoff stops at 9922.5 Hz; without the limit, the tangent below would blow
    // up as the cutoff neared half the rate.
    const double limited = std::clamp(cutoff, 10.0, 0.45 * rate);
    const double g = std::tan(3.141592653589793 * limited / rate);
    const double k = 1.0 / std::max(0.05, resonance_);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    const double v3 = input - state2_;
    const double v1 = a1 * state1_ + a2 * v3;
    const double v2 = state2_ + a2 * state1_ + a3 * v3;
    state1_ = 2.0 * v1 - state1_;
    state2_ = 2.0 * v2 - state2_;
    switch (mode_) {
        case FilterMode::LowPass:
            return v2;
        case FilterMode::BandPass:
            return v1;
        case FilterMode::HighPass:
            return input - k * v1 - v2;
        case FilterMode::None:
            break;
    }
    return input;
}

}  // namespace tb::soundgen
