/*
 * Renders one voice sample by sample and adds it to whatever the buffer already holds. The source,
 * an oscillator or seeded noise, passes through the filter and is then scaled by amplitude and
 * envelope. Oscillators, filter and generator are created anew in each call, so voices do not
 * influence one another. The loops run for the envelope's full length, release included, not just
 * for the gate.
 */
#include "Voice.h"

#include <algorithm>
#include <cmath>

#include "Random.h"

namespace tb::soundgen {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// Exponential sweep from `from` to `to` over `time` seconds, then held.
double Sweep(double from, double to, double time, double t) {
    if (to <= 0.0 || time <= 0.0) {
        return from;
    }
    // Equal times give equal ratios: from 400 to 100 Hz, the halfway point is 200 Hz, not 250.
    const double x = std::min(1.0, t / time);
    return from * std::pow(to / from, x);
}

}  // namespace

double Midi(double note) {
    return 440.0 * std::pow(2.0, (note - 69.0) / 12.0);
}

void AddNote(Buffer& out, double start, double gate, const Note& note) {
    const int rate = out.Rate();
    const double length = note.envelope.Length(gate);
    const auto count = static_cast<std::size_t>(length * rate);
    const std::size_t first = out.IndexOf(start);
    const double glide = note.glideTime > 0.0 ? note.glideTime : gate;
    Oscillator carrier(note.waveform, note.pulseWidth);
    Oscillator modulator(Waveform::Sine);
    Filter filter(note.filter, note.resonance);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double frequency = Sweep(note.frequency, note.endFrequency, glide, t);
        if (note.vibratoDepth > 0.0) {
            // The vibrato fades in over the first 0.15 s, as a player's would.
            const double depth = note.vibratoDepth * std::min(1.0, t / 0.15);
            // A depth of 0.18 semitones moves the frequency by about 1 percent at most.
            frequency *= std::pow(2.0, depth * std::sin(kTwoPi * note.vibratoRate * t) / 12.0);
        }
        double offset = 0.0;
        if (note.fmRatio > 0.0) {
            const double index =
                note.fmDecay > 0.0 ? note.fmIndex * std::exp(-t / note.fmDecay) : note.fmIndex;
            // The index is in radians but Next takes its offset in cycles, hence the division. The
            // modulator follows the glided frequency, which keeps the FM ratio constant through
            // glides and vibrato.
            offset = index * modulator.Next(frequency * note.fmRatio, rate) / kTwoPi;
        }
        double value = carrier.Next(frequency, rate, offset);
        // The sweep is timed by the gate even when the pitch has its own glide time; during the
        // release the cutoff rests at its end value.
        const double cutoff = Sweep(note.cutoff, note.endCutoff, gate, t);
        value = filter.Process(value, cutoff, rate);
        out.Add(first + i, value * note.amplitude * note.envelope.Level(t, gate));
    }
}

void AddNoise(Buffer& out, double start, double gate, const Noise& noise) {
    const int rate = out.Rate();
    const auto count = static_cast<std::size_t>(noise.envelope.Length(gate) * rate);
    const std::size_t first = out.IndexOf(start);
    Random random(noise.seed);
    Filter filter(noise.filter, noise.resonance);
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double cutoff = Sweep(noise.cutoff, noise.endCutoff, gate, t);
        const double value = filter.Process(random.Bipolar(), cutoff, rate);
        out.Add(first + i, value * noise.amplitude * noise.envelope.Level(t, gate));
    }
}

}  // namespace tb::soundgen
