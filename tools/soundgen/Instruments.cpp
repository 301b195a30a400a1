/*
 * Turns a few musical arguments into the settings of a Note or a Noise and has AddNote or AddNoise
 * mix the result into the caller's buffer. Nothing is kept between calls, so sounds can be layered
 * freely and equal arguments give equal samples. Envelope times are mostly multiples of the
 * caller's decay or duration, so one number stretches or shortens the whole sound. Sparkles goes
 * through Bell, and so shares its partials and its limits near the top of the range.
 */
#include "Instruments.h"

#include <algorithm>
#include <array>

#include "Random.h"
#include "Voice.h"

namespace tb::soundgen::instrument {
namespace {

// The largest FM index whose strong sidebands (up to about index + 1 of them)
// stay below the Nyquist limit, so high notes ring clean instead of aliasing.
double SafeIndex(double wanted, double frequency, double ratio, int rate) {
    // At 22050 Hz, a 2000 Hz note with ratio 3.5 has room for 7922.5 / 7000 - 1, about 0.13, so a
    // wanted index of 1.6 falls to 0.13. A negative room becomes 0, which leaves a plain sine.
    const double room = (0.45 * rate - frequency) / (ratio * frequency) - 1.0;
    return std::clamp(room, 0.0, wanted);
}

}  // namespace

void Bell(Buffer& out, double start, double frequency, double amplitude, double decay) {
    Note tone;
    tone.frequency = frequency;
    tone.amplitude = amplitude;
    tone.envelope = Envelope::Pluck(decay, 0.05);
    tone.fmRatio = 3.5;
    tone.fmIndex = SafeIndex(1.6, frequency, tone.fmRatio, out.Rate());
    tone.fmDecay = decay * 0.25;
    // After three decay constants the level is down to about 5 percent, and the release fades out
    // the rest. With a decay of 0.35 the tone lasts 1.05 s plus 6 * 0.05 s, 1.35 s in all.
    AddNote(out, start, decay * 3.0, tone);
    // A quiet partial two octaves up gives the strike its glint.
    if (frequency * 4.0 > 0.45 * out.Rate()) {
        return;
    }
    Note glint = tone;
    glint.frequency = frequency * 4.0;
    glint.amplitude = amplitude * 0.12;
    // The glint starts as a copy of the tone, whose FM index was limited for the lower pitch; a
    // ratio of 0 makes AddNote skip the modulator, so the copied index and decay have no effect.
    glint.fmRatio = 0.0;
    glint.envelope = Envelope::Pluck(decay * 0.3, 0.03);
    AddNote(out, start, decay, glint);
}

void Marimba(Buffer& out, double start, double frequency, double amplitude, double decay) {
    Note tone;
    tone.frequency = frequency;
    tone.amplitude = amplitude;
    tone.envelope = Envelope::Pluck(decay, 0.04);
    tone.fmRatio = 4.0;
    tone.fmIndex = SafeIndex(1.2, frequency, tone.fmRatio, out.Rate());
    // Fixed rather than scaled by `decay`, so the bright knock stays equally short on long notes.
    tone.fmDecay = 0.015;
    AddNote(out, start, decay * 3.0, tone);
}

void Pop(Buffer& out, double start, double frequency, double amplitude, double decay) {
    Note tone;
    tone.frequency = frequency;
    tone.endFrequency = frequency * 2.2;
    // The pitch arrives halfway through the gate, while the level is still about 22 percent, so
    // the rise is heard before the sound fades.
    tone.glideTime = decay * 1.5;
    tone.amplitude = amplitude;
    tone.envelope = Envelope::Pluck(decay, 0.02);
    AddNote(out, start, decay * 3.0, tone);
}

void Thud(Buffer& out, double start, double from, double to, double amplitude, double decay) {
    Note tone;
    tone.frequency = from;
    tone.endFrequency = to;
    tone.glideTime = decay * 1.5;
    tone.amplitude = amplitude;
    tone.envelope = Envelope::Pluck(decay, 0.03);
    AddNote(out, start, decay * 3.0, tone);
}

void Whoosh(Buffer& out, double start, double duration, double from, double to, double amplitude,
            std::uint64_t seed) {
    Noise noise;
    noise.amplitude = amplitude;
    // For a duration of 1 s the level rises until 0.45 s, holds until the gate closes at 0.5 s and
    // reaches zero at 1.04 s. The cutoff sweep follows the gate, so it arrives at `to` after 0.5 s
    // and stays there.
    noise.envelope = {duration * 0.45, 0.0, 1.0, duration * 0.09};
    noise.filter = FilterMode::BandPass;
    noise.cutoff = from;
    noise.endCutoff = to;
    noise.resonance = 1.8;
    noise.seed = seed;
    AddNoise(out, start, duration * 0.5, noise);
}

void Burst(Buffer& out, double start, double cutoff, double amplitude, double decay,
           std::uint64_t seed, bool highPass) {
    Noise noise;
    noise.amplitude = amplitude;
    // The release scales with the decay, so a burst lasts 3 + 6 * 0.5 = 6 decays in all: 0.36 s
    // for a decay of 0.06.
    noise.envelope = Envelope::Pluck(decay, decay * 0.5);
    noise.filter = highPass ? FilterMode::HighPass : FilterMode::BandPass;
    noise.cutoff = cutoff;
    noise.resonance = highPass ? 0.7 : 1.2;
    noise.seed = seed;
    AddNoise(out, start, decay * 3.0, noise);
}

void Sparkles(Buffer& out, double start, double duration, int count, int low, int high,
              double amplitude, std::uint64_t seed) {
    static constexpr std::array<int, 5> kPentatonic = {0, 2, 4, 7, 9};
    // One generator supplies pitch, time, loudness and decay in turn, so an added or reordered
    // draw changes the pings that follow it.
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // Draw notes until one is on the scale; a range without any scale note
        // falls back to its lowest note.
        int note = low;
        for (int attempt = 0; attempt < 32; ++attempt) {
            // The + 1 makes `high` reachable: 84 to 96 gives 13 candidates. The remainder by 12
            // roots the scale on C, whatever `low` is.
            const int candidate = low + static_cast<int>(random.Uniform() * (high - low + 1));
            if (std::find(kPentatonic.begin(), kPentatonic.end(), candidate % 12) !=
                kPentatonic.end()) {
                note = candidate;
                break;
            }
        }
        const double when = start + random.Uniform() * duration;
        const double loudness = amplitude * random.Range(0.45, 1.0);
        Bell(out, when, Midi(note), loudness, random.Range(0.05, 0.12));
    }
}

}  // namespace tb::soundgen::instrument
