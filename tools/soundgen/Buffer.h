#pragma once

#include <cstddef>
#include <vector>

namespace tb::soundgen {

// Mono samples at one rate. A looping buffer wraps whatever is mixed past its
// end back to its start, so a piece rendered into it repeats without a seam.
class Buffer {
  public:
    Buffer(int rate, double seconds, bool looping = false);

    int Rate() const { return rate_; }
    bool Looping() const { return looping_; }
    std::size_t Size() const { return samples_.size(); }
    double Seconds() const { return static_cast<double>(samples_.size()) / rate_; }
    const std::vector<float>& Samples() const { return samples_; }

    // Adds a value at a sample index; past the end it wraps (looping) or is dropped.
    void Add(std::size_t index, double value);
    std::size_t IndexOf(double seconds) const;

    float Peak() const;
    // Scales so that the loudest sample is `peak` (0..1); silence stays silence.
    void Normalise(double peak);
    // Removes any constant offset with a gentle high-pass (about 20 Hz).
    void RemoveDc();
    // Ramps the start in over `fadeIn` and the end out over `fadeOut` seconds
    // (raised cosine), so playback starts and stops without a click and a tail
    // cut short dies away instead of stopping. Not for looping buffers.
    void FadeEdges(double fadeIn, double fadeOut);
    // Drops the quiet end: everything after the last 5 ms stretch that comes
    // within `thresholdDb` (negative) of the peak. Not for looping buffers.
    void TrimTail(double thresholdDb);
    // Rounds peaks off smoothly instead of clipping them.
    void SoftLimit(double threshold);

  private:
    int rate_;
    bool looping_;
    std::vector<float> samples_;
};

}  // namespace tb::soundgen
