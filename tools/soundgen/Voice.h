#pragma once

#include <cstdint>

#include "Buffer.h"
#include "Envelope.h"
#include "Filter.h"
#include "Oscillator.h"

namespace tb::soundgen {

// Frequency of a MIDI note number (69 = A4 = 440 Hz); fractions detune.
double Midi(double note);

// One pitched note: an oscillator (optionally frequency-modulated by a sine,
// which gives bells, marimbas and metal), an exponential pitch glide, vibrato,
// an envelope and a filter whose cutoff may sweep.
struct Note {
    double frequency = 440.0;
    double endFrequency = 0.0;  // 0: no glide
    double glideTime = 0.0;     // seconds the glide takes; 0: the whole gate
    Waveform waveform = Waveform::Sine;
    double pulseWidth = 0.5;
    double amplitude = 1.0;
    Envelope envelope;
    double vibratoRate = 0.0;   // Hz
    double vibratoDepth = 0.0;  // semitones
    double fmRatio = 0.0;       // modulator frequency / carrier frequency; 0: no FM
    double fmIndex = 0.0;       // modulation index (peak phase swing in radians)
    double fmDecay = 0.0;       // time constant of the depth's fall; 0: constant
    FilterMode filter = FilterMode::None;
    double cutoff = 20000.0;
    double endCutoff = 0.0;  // 0: no sweep; else reached at the end of the gate
    double resonance = 0.7;
};

// Mixes a note held `gate` seconds into `out`, starting at `start` seconds.
void AddNote(Buffer& out, double start, double gate, const Note& note);

// Filtered white noise with an envelope: hiss, whooshes, cracks, thumps.
struct Noise {
    double amplitude = 1.0;
    Envelope envelope;
    FilterMode filter = FilterMode::BandPass;
    double cutoff = 1000.0;
    double endCutoff = 0.0;  // 0: no sweep; else reached at the end of the gate
    double resonance = 0.7;
    std::uint64_t seed = 1;
};

void AddNoise(Buffer& out, double start, double gate, const Noise& noise);

}  // namespace tb::soundgen
