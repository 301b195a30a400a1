/*
 * Next reads the waveform at the current phase and then advances by frequency / rate cycles, so
 * the frequency may change on every sample without a break in the phase.
 */
#include "Oscillator.h"

#include <cmath>

namespace tb::soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Smooths the step of a discontinuity that falls within one sample of t.
double PolyBlep(double t, double dt) {
    // At t = 0 the result is -1, which lifts a saw's raw -1 to 0, the middle of its jump.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double Wrap(double phase) {
    return phase - std::floor(phase);
}

}  // namespace

double Oscillator::Next(double frequency, int rate, double phaseOffset) {
    const double dt = frequency / rate;
    // The offset shifts only this lookup and is not stored in phase_, so modulation does not
    // accumulate as drift.
    const double t = Wrap(phase_ + phaseOffset);
    double value = 0.0;
    switch (waveform_) {
        case Waveform::Sine:
            value = std::sin(kTwoPi * t);
            break;
        case Waveform::Triangle:
            value = 1.0 - 4.0 * std::fabs(t - 0.5);
            break;
        case Waveform::Saw:
            value = 2.0 * t - 1.0 - PolyBlep(t, dt);
            break;
        case Waveform::Square:
        case Waveform::Pulse: {
            const double width = waveform_ == Waveform::Square ? 0.5 : pulseWidth_;
            value = t < width ? 1.0 : -1.0;
            value += PolyBlep(t, dt);
            // The shift moves the falling edge at t = width to phase 0; its correction has the
            // opposite sign to the rising edge's.
            value -= PolyBlep(Wrap(t + 1.0 - width), dt);
            break;
        }
    }
    phase_ = Wrap(phase_ + dt);
    return value;
}

}  // namespace tb::soundgen
