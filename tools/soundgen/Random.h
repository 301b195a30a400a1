#pragma once

#include <cstdint>

namespace tb::soundgen {

// A small seeded generator (xorshift64*), so that every run of the tool writes
// the same samples on every machine.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed == 0 ? 0x9e3779b97f4a7c15ULL : seed) {}

    std::uint64_t NextBits() {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return state_ * 0x2545f4914f6cdd1dULL;
    }
    // Uniform in [0, 1).
    double Uniform() { return static_cast<double>(NextBits() >> 11) * (1.0 / 9007199254740992.0); }
    double Range(double low, double high) { return low + (high - low) * Uniform(); }
    // Uniform in [-1, 1): white noise.
    double Bipolar() { return Uniform() * 2.0 - 1.0; }

  private:
    std::uint64_t state_;
};

}  // namespace tb::soundgen
