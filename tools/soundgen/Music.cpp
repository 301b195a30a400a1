// The background music: sixteen bars in C major at 120 beats a minute (32 s),
// with bass, a marimba arpeggio, a soft pad, a lead melody and light drums.
// It is rendered into a looping buffer, so the notes that ring past the last
// bar land at the start and the loop has no seam.
#include <array>
#include <cstdint>

#include "Instruments.h"
#include "Sounds.h"
#include "Voice.h"

namespace tb::soundgen {
namespace {

using namespace instrument;

constexpr int kMusicRate = 22050;
constexpr double kBeat = 0.5;
constexpr double kBar = 4 * kBeat;
constexpr int kBars = 16;

struct Chord {
    int bass;                  // MIDI note of the bass root
    std::array<int, 4> tones;  // arpeggio and pad voicing, around middle C
};

constexpr Chord kC{48, {60, 64, 67, 72}};
constexpr Chord kG{43, {59, 62, 67, 71}};
constexpr Chord kAm{45, {57, 60, 64, 69}};
constexpr Chord kF{41, {57, 60, 65, 69}};
constexpr Chord kDm{50, {57, 62, 65, 69}};

// Two eight-bar halves; the last bar is the dominant, which leads back to the top.
constexpr std::array<Chord, kBars> kProgression = {kC,  kG, kAm, kF, kC,  kG, kF, kG,
                                                   kAm, kF, kC,  kG, kDm, kG, kC, kG};

struct MelodyNote {
    int bar;
    double beat;    // where in the bar
    double length;  // in beats
    int note;       // MIDI
};

constexpr MelodyNote kMelody[] = {
    // First half.
    {0, 0, 1, 76},
    {0, 1, 1, 79},
    {0, 2, 1.5, 84},
    {0, 3.5, 0.5, 83},
    {1, 0, 1.5, 79},
    {1, 1.5, 0.5, 77},
    {1, 2, 1, 76},
    {1, 3, 1, 74},
    {2, 0, 1, 72},
    {2, 1, 1, 76},
    {2, 2, 1.5, 81},
    {2, 3.5, 0.5, 79},
    {3, 0, 2, 77},
    {3, 2, 1, 76},
    {3, 3, 1, 77},
    {4, 0, 1, 79},
    {4, 1, 0.5, 76},
    {4, 1.5, 0.5, 79},
    {4, 2, 1.5, 84},
    {4, 3.5, 0.5, 86},
    {5, 0, 1.5, 83},
    {5, 1.5, 0.5, 81},
    {5, 2, 2, 79},
    {6, 0, 1, 81},
    {6, 1, 1, 77},
    {6, 2, 1, 81},
    {6, 3, 1, 84},
    {7, 0, 1.5, 83},
    {7, 1.5, 0.5, 84},
    {7, 2, 1, 86},
    {7, 3, 1, 79},
    // Second half.
    {8, 0, 1.5, 84},
    {8, 1.5, 0.5, 83},
    {8, 2, 1, 81},
    {8, 3, 1, 76},
    {9, 0, 1, 77},
    {9, 1, 1, 81},
    {9, 2, 2, 84},
    {10, 0, 1, 79},
    {10, 1, 1, 84},
    {10, 2, 1, 88},
    {10, 3, 1, 86},
    {11, 0, 2, 83},
    {11, 2, 1, 79},
    {11, 3, 1, 81},
    {12, 0, 1, 77},
    {12, 1, 1, 81},
    {12, 2, 1, 86},
    {12, 3, 1, 84},
    {13, 0, 1.5, 83},
    {13, 1.5, 0.5, 81},
    {13, 2, 2, 79},
    {14, 0, 1, 76},
    {14, 1, 1, 79},
    {14, 2, 2, 84},
    {15, 0, 1, 83},
    {15, 1, 1, 79},
    {15, 2, 1, 77},
    {15, 3, 1, 74},
};

void AddBass(Buffer& out, double barStart, const Chord& chord) {
    // Root, octave bounce, fifth, octave bounce: a light two-step.
    const double steps[4][3] = {{0.0, 0.45, 0}, {1.5, 0.2, 12}, {2.0, 0.45, 7}, {3.5, 0.2, 12}};
    for (const auto& step : steps) {
        Note bass;
        bass.frequency = Midi(chord.bass + step[2]);
        bass.waveform = Waveform::Triangle;
        bass.amplitude = 0.32;
        bass.envelope = {0.005, 0.25, 0.4, 0.05};
        bass.filter = FilterMode::LowPass;
        bass.cutoff = 1200.0;
        AddNote(out, barStart + step[0] * kBeat, step[1], bass);
    }
}

void AddArpeggio(Buffer& out, double barStart, const Chord& chord) {
    static constexpr std::array<int, 8> kPattern = {0, 1, 2, 3, 1, 2, 3, 2};
    for (std::size_t i = 0; i < kPattern.size(); ++i) {
        const double accent = i % 2 == 0 ? 0.11 : 0.075;
        Marimba(out, barStart + 0.5 * kBeat * static_cast<double>(i),
                Midi(chord.tones[static_cast<std::size_t>(kPattern[i])]), accent, 0.18);
    }
}

void AddPad(Buffer& out, double barStart, const Chord& chord) {
    for (std::size_t i = 0; i < 3; ++i) {
        Note pad;
        pad.frequency = Midi(chord.tones[i] + (i == 0 ? 12.0 : 0.0) + 0.04);
        pad.waveform = Waveform::Triangle;
        pad.amplitude = 0.045;
        pad.envelope = Envelope::Pad(0.25, 0.25);
        pad.filter = FilterMode::LowPass;
        pad.cutoff = 1500.0;
        AddNote(out, barStart, kBar - 0.3, pad);
    }
}

void AddLead(Buffer& out) {
    for (const MelodyNote& step : kMelody) {
        const double start = step.bar * kBar + step.beat * kBeat;
        Note lead;
        lead.frequency = Midi(step.note);
        lead.waveform = Waveform::Pulse;
        lead.pulseWidth = 0.35;
        lead.amplitude = 0.2;
        lead.envelope = {0.01, 0.25, 0.55, 0.07};
        lead.filter = FilterMode::LowPass;
        lead.cutoff = 2800.0;
        lead.vibratoRate = 5.5;
        lead.vibratoDepth = step.length >= 1.5 ? 0.18 : 0.0;
        AddNote(out, start, step.length * kBeat * 0.9, lead);
        // A soft bell on each note gives the lead a sparkling front.
        Bell(out, start, Midi(step.note), 0.07, 0.18);
    }
}

void AddDrums(Buffer& out, int bar, double barStart) {
    for (double beat : {0.0, 2.0}) {
        Thud(out, barStart + beat * kBeat, 130.0, 45.0, 0.45, 0.08);
    }
    for (double beat : {1.0, 3.0}) {
        const auto seed = static_cast<std::uint64_t>(1000 + bar * 8 + static_cast<int>(beat));
        Burst(out, barStart + beat * kBeat, 1800.0, 0.18, 0.06, seed);
        Thud(out, barStart + beat * kBeat, 220.0, 160.0, 0.1, 0.03);
    }
    for (int eighth = 1; eighth < 8; eighth += 2) {
        const auto seed = static_cast<std::uint64_t>(5000 + bar * 8 + eighth);
        Burst(out, barStart + eighth * 0.5 * kBeat, 7000.0, 0.05, 0.015, seed, true);
    }
    // A small fill closes each half.
    if (bar == 7 || bar == 15) {
        for (double beat : {3.5, 3.75}) {
            const auto seed =
                static_cast<std::uint64_t>(9000 + bar * 4 + static_cast<int>(beat * 4));
            Burst(out, barStart + beat * kBeat, 2000.0, 0.14, 0.05, seed);
        }
    }
}

}  // namespace

Buffer MakeMusicLoop() {
    Buffer out(kMusicRate, kBars * kBar, /*looping=*/true);
    for (int bar = 0; bar < kBars; ++bar) {
        const double barStart = bar * kBar;
        const Chord& chord = kProgression[static_cast<std::size_t>(bar)];
        AddBass(out, barStart, chord);
        AddArpeggio(out, barStart, chord);
        AddPad(out, barStart, chord);
        AddDrums(out, bar, barStart);
    }
    AddLead(out);
    // A few glints on the last beat lift the turn back to the top.
    Sparkles(out, kBars * kBar - kBeat, kBeat, 4, 84, 96, 0.05, 77);
    out.RemoveDc();
    out.Normalise(0.95);
    out.SoftLimit(0.8);
    out.Normalise(0.8);
    return out;
}

}  // namespace tb::soundgen
