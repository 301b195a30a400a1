/*
 * Stores the samples of one sound and shapes them after mixing. Sound sources sum into the vector
 * through Add, which settles what happens past the end, and the remaining steps then rewrite that
 * same vector in place. Levels in Normalise and TrimTail are relative to the current Peak, so
 * their result depends on which steps ran before. TrimTail is the one step that can change the
 * length.
 */
#include "Buffer.h"

#include <algorithm>
#include <cmath>

namespace tb::soundgen {

Buffer::Buffer(int rate, double seconds, bool looping)
    : rate_(rate),
      looping_(looping),
      samples_(static_cast<std::size_t>(std::max(1.0, std::round(seconds * rate))), 0.0f) {}

void Buffer::Add(std::size_t index, double value) {
    if (index >= samples_.size()) {
        if (!looping_) {
            return;
        }
        // The constructor makes at least one sample, so the modulo never divides by zero. In a
        // looping buffer of 100 samples, index 105 lands on 5.
        index %= samples_.size();
    }
    samples_[index] += static_cast<float>(value);
}

std::size_t Buffer::IndexOf(double seconds) const {
    // Negative times become index 0. Times past the end are not clamped; Add deals with such an
    // index.
    return static_cast<std::size_t>(std::max(0.0, std::round(seconds * rate_)));
}

float Buffer::Peak() const {
    float peak = 0.0f;
    for (float sample : samples_) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

void Buffer::Normalise(double peak) {
    const float current = Peak();
    // A silent buffer would otherwise divide by zero.
    if (current <= 0.0f) {
        return;
    }
    const auto gain = static_cast<float>(peak / current);
    for (float& sample : samples_) {
        sample *= gain;
    }
}

void Buffer::RemoveDc() {
    // One-pole DC blocker: y = x - x1 + r * y1. A looping buffer is run twice so
    // that the filter has settled when it passes the seam.
    const double r = 1.0 - (2.0 * 3.14159265358979 * 20.0 / rate_);
    double previousIn = 0.0;
    double previousOut = 0.0;
    const int passes = looping_ ? 2 : 1;
    for (int pass = 0; pass < passes; ++pass) {
        std::vector<float> out(samples_.size());
        for (std::size_t i = 0; i < samples_.size(); ++i) {
            const double in = samples_[i];
            previousOut = in - previousIn + r * previousOut;
            previousIn = in;
            out[i] = static_cast<float>(previousOut);
        }
        // Both passes read the unfiltered samples; only previousIn and previousOut carry over.
        // Output of the first pass is dropped.
        if (pass == passes - 1) {
            samples_ = std::move(out);
        }
    }
}

void Buffer::FadeEdges(double fadeIn, double fadeOut) {
    const auto ramp = [](std::size_t i, std::size_t length) {
        return static_cast<float>(0.5 - 0.5 * std::cos(3.14159265358979 * static_cast<double>(i) /
                                                       static_cast<double>(length)));
    };
    // Each ramp covers at most half the buffer, so the two cannot overlap. A length of zero skips
    // its loop, and with it the division in ramp.
    const std::size_t inLength =
        std::min(samples_.size() / 2, static_cast<std::size_t>(fadeIn * rate_));
    const std::size_t outLength =
        std::min(samples_.size() / 2, static_cast<std::size_t>(fadeOut * rate_));
    for (std::size_t i = 0; i < inLength; ++i) {
        samples_[i] *= ramp(i, inLength);
    }
    for (std::size_t i = 0; i < outLength; ++i) {
        samples_[samples_.size() - 1 - i] *= ramp(i, outLength);
    }
    if (!samples_.empty()) {
        samples_.front() = 0.0f;
        samples_.back() = 0.0f;
    }
}

void Buffer::TrimTail(double thresholdDb) {
    // At -50 dB the factor is 10^-2.5, about 0.0032 of the peak. It is compared with the RMS of
    // each window, so a lone click in a quiet window may not count.
    const double threshold = Peak() * std::pow(10.0, thresholdDb / 20.0);
    const auto window = std::max<std::size_t>(1, static_cast<std::size_t>(0.005 * rate_));
    std::size_t end = 0;
    for (std::size_t start = 0; start < samples_.size(); start += window) {
        const std::size_t stop = std::min(samples_.size(), start + window);
        double energy = 0.0;
        for (std::size_t i = start; i < stop; ++i) {
            energy += static_cast<double>(samples_[i]) * samples_[i];
        }
        if (std::sqrt(energy / static_cast<double>(stop - start)) > threshold) {
            end = stop;
        }
    }
    // If no window is loud enough, end stays 0 and the buffer keeps its full length instead of
    // becoming empty.
    if (end > 0 && end < samples_.size()) {
        samples_.resize(end);
    }
}

void Buffer::SoftLimit(double threshold) {
    for (float& sample : samples_) {
        const double magnitude = std::fabs(sample);
        if (magnitude > threshold) {
            // The threshold must be below 1. With 0.8, a sample of 1.2 gives over = 2 and comes
            // out near 0.993; tanh starts with slope 1, so there is no kink at the threshold.
            const double over = (magnitude - threshold) / (1.0 - threshold);
            const double limited = threshold + (1.0 - threshold) * std::tanh(over);
            sample = static_cast<float>(std::copysign(limited, sample));
        }
    }
}

}  // namespace tb::soundgen
