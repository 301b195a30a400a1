#pragma once

#include <cstdint>

#include "Buffer.h"

namespace tb::soundgen {

// The small set of sound building blocks the effects and the music share.
// Times are in seconds, frequencies in Hz, amplitudes linear.
namespace instrument {

// A struck metal bar: bright FM partials that die away faster than the tone.
void Bell(Buffer& out, double start, double frequency, double amplitude, double decay = 0.35);
// A soft wooden mallet tone.
void Marimba(Buffer& out, double start, double frequency, double amplitude, double decay = 0.22);
// A bubble-like pop: a sine whose pitch jumps up as it fades.
void Pop(Buffer& out, double start, double frequency, double amplitude, double decay = 0.06);
// A falling sine: the body of a thud or kick.
void Thud(Buffer& out, double start, double from, double to, double amplitude, double decay);
// Band-passed noise whose centre moves from `from` to `to`, swelling and fading.
void Whoosh(Buffer& out, double start, double duration, double from, double to, double amplitude,
            std::uint64_t seed);
// A short noise burst: clicks, cracks, hats, snare bodies.
void Burst(Buffer& out, double start, double cutoff, double amplitude, double decay,
           std::uint64_t seed, bool highPass = false);
// `count` tiny bell pings at seeded random times within `duration`, pitched
// on a major pentatonic scale between MIDI notes `low` and `high`.
void Sparkles(Buffer& out, double start, double duration, int count, int low, int high,
              double amplitude, std::uint64_t seed);

}  // namespace instrument
}  // namespace tb::soundgen
