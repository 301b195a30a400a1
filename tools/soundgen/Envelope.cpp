#include "Envelope.h"

#include <algorithm>
#include <cmath>

namespace tb::soundgen {
namespace {

double Held(const Envelope& envelope, double t) {
    if (t < envelope.attack) {
        const double x = t / envelope.attack;
        return x * x * (3.0 - 2.0 * x);
    }
    if (envelope.decay <= 0.0) {
        return 1.0;
    }
    return envelope.sustain +
           (1.0 - envelope.sustain) * std::exp(-(t - envelope.attack) / envelope.decay);
}

}  // namespace

double Envelope::Level(double t, double gate) const {
    if (t < 0.0) {
        return 0.0;
    }
    if (t <= gate) {
        return Held(*this, t);
    }
    const double end = Length(gate);
    if (t >= end || release <= 0.0) {
        return 0.0;
    }
    const double since = t - gate;
    // The last stretch of the release also ramps linearly to zero, so the
    // exponential tail never stops on a step.
    const double ramp = std::clamp((end - t) / (2.0 * release), 0.0, 1.0);
    return Held(*this, gate) * std::exp(-since / release) * ramp;
}

}  // namespace tb::soundgen
