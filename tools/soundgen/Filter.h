#pragma once

namespace tb::soundgen {

enum class FilterMode { None, LowPass, BandPass, HighPass };

// A state-variable filter (trapezoidal form): stable while its cutoff moves
// every sample, which the sweeps of whooshes and zaps need.
class Filter {
  public:
    Filter(FilterMode mode, double resonance = 0.7) : mode_(mode), resonance_(resonance) {}

    double Process(double input, double cutoff, int rate);

  private:
    FilterMode mode_;
    double resonance_;
    double state1_ = 0.0;
    double state2_ = 0.0;
};

}  // namespace tb::soundgen
