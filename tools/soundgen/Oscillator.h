#pragma once

namespace tb::soundgen {

enum class Waveform { Sine, Triangle, Square, Saw, Pulse };

// One periodic waveform with a running phase. Square, pulse and saw use
// PolyBLEP corrections so that high notes do not alias into harsh tones.
class Oscillator {
  public:
    explicit Oscillator(Waveform waveform, double pulseWidth = 0.5, double phase = 0.0)
        : waveform_(waveform), pulseWidth_(pulseWidth), phase_(phase) {}

    // The next sample at this frequency; `phaseOffset` (in cycles) is added for
    // frequency modulation.
    double Next(double frequency, int rate, double phaseOffset = 0.0);

  private:
    Waveform waveform_;
    double pulseWidth_;
    double phase_;
};

}  // namespace tb::soundgen
