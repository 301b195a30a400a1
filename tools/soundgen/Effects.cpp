// The game's sound effects, each built from the shared instruments. Every
// effect is deterministic: random details come from fixed seeds.
#include <algorithm>
#include <cstdint>

#include "Instruments.h"
#include "Random.h"
#include "Sounds.h"
#include "Voice.h"

namespace tb::soundgen {
namespace {

using namespace instrument;

constexpr int kEffectRate = 44100;

// Makes an effect ready to ship: no offset, no silent end, peak at `level`,
// a 2 ms start ramp and an end that dies away over the last quarter (at most
// `fadeOut` seconds), so a tail cut at the length limit still sounds natural.
Buffer Finish(Buffer buffer, double level, double fadeOut = 0.12) {
    // The order matters. An offset would count towards the peak and keep silent windows above the
    // trim threshold, so it goes first. Trimming comes before the fade because the fade has to sit
    // on the final end. Trimming and edge fades would break a loop, so this is for one-shot
    // sounds.
    buffer.RemoveDc();
    buffer.TrimTail(-50.0);
    // Because of this step, amplitudes inside an effect only balance its layers against each
    // other; how loud the effect is comes from `level`. The fade that follows can still lower the
    // peak if the loudest sample lies within a ramp.
    buffer.Normalise(level);
    // A sound of 0.2 s fades over its last 0.05 s; from 0.48 s upwards the default limit of 0.12 s
    // applies.
    buffer.FadeEdges(0.002, std::min(fadeOut, buffer.Seconds() * 0.25));
    return buffer;
}

// Sets the four fields that nearly every layer needs and leaves the others at the defaults of
// Note. Callers then change glide, filter, vibrato or FM on the returned copy before they pass it
// to AddNote.
Note Tone(double frequency, double amplitude, Envelope envelope,
          Waveform waveform = Waveform::Sine) {
    Note note;
    note.frequency = frequency;
    note.amplitude = amplitude;
    note.envelope = envelope;
    note.waveform = waveform;
    return note;
}

// Short random noise grains: crackle of ice, gravel of stone, splinters.
void Grains(Buffer& out, double start, double duration, int count, double lowCutoff,
            double highCutoff, double amplitude, std::uint64_t seed) {
    Random random(seed);
    for (int i = 0; i < count; ++i) {
        // One draw from 0 to 1 sets both the position and the fall in loudness. Halfway through,
        // an amplitude of 0.6 is scaled by 0.65 to 0.39, and the second draw then takes that down
        // to somewhere between 0.195 and 0.39.
        const double at = random.Uniform();
        // Later grains are quieter, so the crumble settles.
        const double loudness = amplitude * (1.0 - 0.7 * at) * random.Range(0.5, 1.0);
        // Each grain gets its own noise seed, so the grains do not repeat one another. Seed 22
        // with 12 grains uses 2882 to 2893. Neighbouring seeds share no grain seed as long as
        // count is at most 131.
        Burst(out, start + at * duration, random.Range(lowCutoff, highCutoff), loudness,
              random.Range(0.006, 0.02), seed * 131 + static_cast<std::uint64_t>(i));
    }
}

// A retro coin: a short high square note that jumps up a fourth.
void CoinDing(Buffer& out, double start, double pitch, double amplitude) {
    // The pitch is a MIDI note number, not a frequency; Midi converts it, which lets the later
    // notes be given as semitone offsets.
    Note first = Tone(Midi(pitch), amplitude * 0.8, {0.002, 0.0, 1.0, 0.01}, Waveform::Pulse);
    first.pulseWidth = 0.3;
    first.filter = FilterMode::LowPass;
    first.cutoff = 5000.0;
    AddNote(out, start, 0.05, first);
    // Copying the first note keeps its pulse width and low-pass filter; only pitch and envelope
    // change. From pitch 83 the jump goes to 88.
    Note second = first;
    second.frequency = Midi(pitch + 5);
    second.envelope = Envelope::Pluck(0.14, 0.03);
    AddNote(out, start + 0.055, 0.4, second);
    // The bell rings 17 semitones above the first note, which is one octave above the second, and
    // starts together with it.
    Bell(out, start + 0.055, Midi(pitch + 17), amplitude * 0.25, 0.12);
}

// --- Board -----------------------------------------------------------------

Buffer Connect() {
    Buffer out(kEffectRate, 0.2);
    // The pop carries the attack and the marimba note follows 4 ms later to give it a pitch. Both
    // are short because this sound plays again for each tile that joins a chain.
    Pop(out, 0.0, 620.0, 0.8, 0.035);
    Marimba(out, 0.004, Midi(84), 0.5, 0.05);
    return Finish(out, 0.7);
}

// A click, a puff of noise whose cutoff falls from 3200 to 600, and a pop all start at zero, so
// they are heard as one hit. The two bells enter after it, a fifth apart (88 and 95). The burst
// and the puff take different seeds so that their noise differs.
Buffer TileMatch() {
    Buffer out(kEffectRate, 0.5);
    Burst(out, 0.0, 2500.0, 0.6, 0.02, 11);
    Noise puff;
    puff.amplitude = 0.45;
    puff.envelope = Envelope::Pluck(0.05, 0.03);
    puff.cutoff = 3200.0;
    puff.endCutoff = 600.0;
    puff.seed = 12;
    AddNoise(out, 0.0, 0.15, puff);
    Pop(out, 0.0, 480.0, 0.75, 0.05);
    Bell(out, 0.02, Midi(88), 0.35, 0.11);
    Bell(out, 0.06, Midi(95), 0.25, 0.1);
    return Finish(out, 0.85);
}

Buffer Ice() {
    Buffer out(kEffectRate, 0.55);
    Burst(out, 0.0, 4500.0, 0.8, 0.02, 21, true);
    // Twelve grains are scattered between 0.005 and 0.205 s, which leaves the rest of the buffer
    // for the bells to ring out.
    Grains(out, 0.005, 0.2, 12, 3000.0, 9000.0, 0.6, 22);
    Random random(23);
    for (int i = 0; i < 4; ++i) {
        // Adding a random offset of up to 9 semitones to note 96 allows pitches between the notes
        // of the scale, so the shards do not form a tune. They start 40 ms apart, the last at 0.13
        // s.
        Bell(out, 0.01 + 0.04 * i, Midi(96 + random.Range(0.0, 9.0)), 0.25,
             random.Range(0.08, 0.16));
    }
    Thud(out, 0.0, 320.0, 160.0, 0.3, 0.035);
    return Finish(out, 0.85);
}

Buffer Jelly() {
    Buffer out(kEffectRate, 0.5);
    // The wet character comes from a pitch that drops from 380 to 170 while strong vibrato bends
    // it. The low-pass filters on this note and on the squelch keep the sound dull.
    Note wobble = Tone(380.0, 0.8, {0.01, 0.12, 0.0, 0.05});
    wobble.endFrequency = 170.0;
    wobble.vibratoRate = 14.0;
    wobble.vibratoDepth = 2.5;
    wobble.filter = FilterMode::LowPass;
    wobble.cutoff = 1800.0;
    AddNote(out, 0.0, 0.3, wobble);
    Pop(out, 0.0, 240.0, 0.5, 0.05);
    Noise squelch;
    squelch.amplitude = 0.3;
    squelch.envelope = Envelope::Pluck(0.06, 0.03);
    squelch.filter = FilterMode::LowPass;
    squelch.cutoff = 900.0;
    squelch.seed = 31;
    AddNoise(out, 0.0, 0.15, squelch);
    return Finish(out, 0.8);
}

// Three layers follow the break: a thud falling from 140 to 45 for the weight, noise that darkens
// as its cutoff closes from 1400 to 300, and gravel that is scattered until 0.36 s.
Buffer Stone() {
    Buffer out(kEffectRate, 0.6);
    Thud(out, 0.0, 140.0, 45.0, 1.0, 0.12);
    Noise crash;
    crash.amplitude = 0.6;
    crash.envelope = Envelope::Pluck(0.08, 0.04);
    crash.filter = FilterMode::LowPass;
    crash.cutoff = 1400.0;
    crash.endCutoff = 300.0;
    crash.seed = 41;
    AddNoise(out, 0.0, 0.25, crash);
    Grains(out, 0.02, 0.34, 16, 1500.0, 4000.0, 0.45, 42);
    return Finish(out, 0.9);
}

Buffer Wood() {
    Buffer out(kEffectRate, 0.45);
    Burst(out, 0.0, 2200.0, 0.7, 0.012, 51);
    // A plank rings at a few inharmonic modes; the second knock is the crate
    // giving way.
    const double modes[3][2] = {{1.0, 0.7}, {2.3, 0.4}, {3.9, 0.25}};
    // Each row is a frequency ratio and an amplitude. Dividing the decay by the ratio makes high
    // modes die sooner: ratio 2.3 gives 713 Hz with a decay of about 0.039 s, against 0.09 s for
    // the 310 Hz base. The second knock uses a lower base, 255 Hz, at 0.6 of the strength.
    for (const auto& mode : modes) {
        AddNote(out, 0.0, 0.2, Tone(310.0 * mode[0], mode[1], Envelope::Pluck(0.09 / mode[0])));
        AddNote(out, 0.07, 0.2,
                Tone(255.0 * mode[0], mode[1] * 0.6, Envelope::Pluck(0.08 / mode[0])));
    }
    // Starts at 0.07 s, exactly with the second knock, to give it an attack of its own.
    Burst(out, 0.07, 1600.0, 0.4, 0.015, 52);
    Grains(out, 0.03, 0.15, 6, 1000.0, 3000.0, 0.3, 53);
    return Finish(out, 0.88);
}

// Noise and tone both sweep downwards to suggest falling. The tone is much weaker than the whoosh,
// so it only tints the noise.
Buffer TileFalling() {
    Buffer out(kEffectRate, 0.36);
    Whoosh(out, 0.0, 0.3, 1800.0, 500.0, 0.6, 61);
    Note fwoop = Tone(520.0, 0.15, {0.02, 0.0, 1.0, 0.04}, Waveform::Triangle);
    fwoop.endFrequency = 330.0;
    AddNote(out, 0.0, 0.2, fwoop);
    // The lowest level among these effects, which keeps a fall below the match sound at 0.85.
    return Finish(out, 0.55);
}

Buffer Collectable() {
    Buffer out(kEffectRate, 0.6);
    // A major arpeggio over one octave, 50 ms per note. The sparkles begin at 0.08 s, while the
    // bells are still climbing.
    const int notes[4] = {84, 88, 91, 96};
    for (int i = 0; i < 4; ++i) {
        Bell(out, 0.05 * i, Midi(notes[i]), 0.6, 0.12);
    }
    Sparkles(out, 0.08, 0.25, 6, 96, 108, 0.2, 71);
    return Finish(out, 0.85);
}

Buffer Booster() {
    Buffer out(kEffectRate, 0.6);
    Note zap = Tone(1400.0, 0.5, Envelope::Pluck(0.12), Waveform::Saw);
    zap.endFrequency = 120.0;
    // The glide ends 0.05 s before the note's 0.3 s gate does, so the zap reaches its low pitch
    // while it still sounds.
    zap.glideTime = 0.25;
    zap.filter = FilterMode::LowPass;
    zap.cutoff = 6000.0;
    zap.endCutoff = 600.0;
    AddNote(out, 0.0, 0.3, zap);
    Thud(out, 0.0, 120.0, 40.0, 0.9, 0.15);
    Noise blast;
    blast.amplitude = 0.5;
    blast.envelope = Envelope::Pluck(0.12, 0.05);
    blast.filter = FilterMode::LowPass;
    blast.cutoff = 4000.0;
    blast.endCutoff = 400.0;
    blast.seed = 81;
    AddNoise(out, 0.0, 0.3, blast);
    Sparkles(out, 0.05, 0.32, 10, 88, 105, 0.3, 82);
    return Finish(out, 0.9);
}

// --- Goals, score and shop -------------------------------------------------------

Buffer ReachedGoal() {
    Buffer out(kEffectRate, 0.6);
    // Two steps a fourth apart, 79 and then 84, with 88 added to the second for a fuller arrival.
    // Each marimba note doubles its bell an octave lower, so keep the pairs 12 apart when changing
    // the tune.
    Bell(out, 0.0, Midi(79), 0.6, 0.14);
    Marimba(out, 0.0, Midi(67), 0.35);
    Bell(out, 0.11, Midi(84), 0.6, 0.18);
    Bell(out, 0.11, Midi(88), 0.35, 0.18);
    Marimba(out, 0.11, Midi(72), 0.35);
    Sparkles(out, 0.15, 0.25, 5, 96, 108, 0.15, 91);
    return Finish(out, 0.85);
}

Buffer StarProgressBar() {
    Buffer out(kEffectRate, 0.6);
    // Notes of a major pentatonic scale, which blend even though each bell still rings when the
    // next one enters 35 ms later. Loudness grows from 0.3 to 0.65, so the run builds towards its
    // top note.
    const int notes[8] = {84, 86, 88, 91, 93, 96, 98, 100};
    for (int i = 0; i < 8; ++i) {
        Bell(out, 0.035 * i, Midi(notes[i]), 0.3 + 0.05 * i, 0.1);
    }
    Note swell = Tone(1000.0, 0.1, Envelope::Pad(0.15, 0.08));
    swell.endFrequency = 2000.0;
    AddNote(out, 0.0, 0.3, swell);
    return Finish(out, 0.85);
}

Buffer AwardBoosterPop() {
    Buffer out(kEffectRate, 0.35);
    // The pop supplies the body, and the bell follows 15 ms later so that its pitch stands out
    // from the attack.
    Pop(out, 0.0, 440.0, 0.8, 0.05);
    Bell(out, 0.015, Midi(91), 0.4, 0.09);
    Burst(out, 0.0, 6000.0, 0.2, 0.01, 101, true);
    return Finish(out, 0.85);
}

Buffer BuyCoinsButton() {
    Buffer out(kEffectRate, 0.6);
    // The coins start 80 ms apart, less than one coin lasts, so they overlap like a handful. Pitch
    // rises while amplitude falls, which keeps the first coin in front.
    CoinDing(out, 0.0, 83, 0.6);
    CoinDing(out, 0.08, 85, 0.5);
    CoinDing(out, 0.16, 88, 0.45);
    Sparkles(out, 0.2, 0.25, 4, 100, 110, 0.15, 111);
    return Finish(out, 0.8);
}

Buffer Rain() {
    // A shower of soft glints over a faint hiss, for the celebration of a won
    // level; it is stopped when the popup is left, so it may run a while.
    Buffer out(kEffectRate, 2.6);
    // Glints are spread over 2.3 s of a 2.6 s buffer, leaving the last ones room to ring.
    Sparkles(out, 0.0, 2.3, 46, 84, 108, 0.5, 121);
    Noise hiss;
    hiss.amplitude = 0.06;
    hiss.envelope = Envelope::Pad(0.3, 0.15);
    hiss.filter = FilterMode::HighPass;
    hiss.cutoff = 5000.0;
    hiss.seed = 122;
    AddNoise(out, 0.0, 1.8, hiss);
    // The longer limit gives the shower a softer end. It applies in full once the trimmed sound
    // lasts at least 1.2 s, since a quarter of the length is then 0.3 s or more.
    return Finish(out, 0.6, 0.3);
}

// --- Menu clips ----------------------------------------------------------------

Buffer ButtonClick() {
    Buffer out(kEffectRate, 0.1);
    // Decays of a few milliseconds make this a click rather than a note. The triangle layer below
    // adds a little body under the falling tick.
    Note tick = Tone(1500.0, 0.8, Envelope::Pluck(0.012, 0.01));
    tick.endFrequency = 900.0;
    tick.glideTime = 0.02;
    AddNote(out, 0.0, 0.03, tick);
    Burst(out, 0.0, 4000.0, 0.5, 0.004, 131);
    AddNote(out, 0.0, 0.03, Tone(700.0, 0.3, Envelope::Pluck(0.02, 0.01), Waveform::Triangle));
    return Finish(out, 0.75);
}

Buffer ResultPanel() {
    Buffer out(kEffectRate, 0.9);
    Whoosh(out, 0.0, 0.35, 600.0, 3000.0, 0.6, 141);
    // The chord lands at 0.22 s, before the 0.35 s whoosh is over, so the sweep runs into it
    // without a gap. The marimba's note 48 is two octaves below the lowest bell.
    for (int note : {72, 76, 79, 84}) {
        Bell(out, 0.22, Midi(note), 0.35, 0.25);
    }
    Marimba(out, 0.22, Midi(48), 0.5, 0.25);
    return Finish(out, 0.85);
}

Buffer BuilderSound1() {
    Buffer out(kEffectRate, 0.5);
    // These are frequencies in hertz, not note numbers: 392 and 523 are close to G4 and C5, a
    // rising fourth. Each knock is paired with a burst at the same start time, so move both
    // together.
    Marimba(out, 0.0, 392.0, 0.8, 0.06);
    Burst(out, 0.0, 2000.0, 0.3, 0.006, 151);
    Marimba(out, 0.12, 523.0, 0.8, 0.08);
    Burst(out, 0.12, 2400.0, 0.3, 0.006, 152);
    Bell(out, 0.24, Midi(91), 0.3, 0.1);
    return Finish(out, 0.85);
}

Buffer BuilderSound2() {
    Buffer out(kEffectRate, 0.6);
    // Five clicks 45 ms apart, each slightly higher than the last (3000 to 3600 for the burst,
    // 1100 to 1260 for the marimba), sound like a ratchet tightening. The last is at 0.18 s, and
    // the ding follows at 0.25 s.
    for (int i = 0; i < 5; ++i) {
        Burst(out, 0.045 * i, 3000.0 + 150.0 * i, 0.6, 0.006, 161 + static_cast<std::uint64_t>(i));
        Marimba(out, 0.045 * i, 1100.0 + 40.0 * i, 0.2, 0.015);
    }
    Bell(out, 0.25, Midi(84), 0.5, 0.14);
    Bell(out, 0.25, Midi(91), 0.3, 0.14);
    return Finish(out, 0.85);
}

Buffer ManSound() {
    // A cartoon "hoo-hoo!": a buzzy source through two vowel formants.
    Buffer out(kEffectRate, 0.45);
    // Each row holds start time, first frequency and last frequency. The second syllable starts
    // higher and rises further.
    const double syllables[2][3] = {{0.0, 220.0, 330.0}, {0.18, 260.0, 400.0}};
    for (const auto& syllable : syllables) {
        // The same sawtooth is added twice, each time through a band-pass at one formant, and the
        // sum gives the vowel. The upper formant is weaker, 0.6 against 1.0.
        for (const double formant : {700.0, 1150.0}) {
            Note voice = Tone(syllable[1], formant < 1000.0 ? 1.0 : 0.6, {0.02, 0.0, 1.0, 0.05},
                              Waveform::Saw);
            voice.endFrequency = syllable[2];
            voice.vibratoRate = 6.0;
            voice.vibratoDepth = 0.4;
            voice.filter = FilterMode::BandPass;
            voice.cutoff = formant;
            voice.resonance = 4.0;
            // A gate of 0.13 s with starts 0.18 s apart leaves a short break between the
            // syllables.
            AddNote(out, syllable[0], 0.13, voice);
        }
    }
    return Finish(out, 0.8);
}

Buffer HammerSound() {
    Buffer out(kEffectRate, 0.5);
    Thud(out, 0.0, 180.0, 60.0, 0.8, 0.06);
    Note clang = Tone(620.0, 0.5, Envelope::Pluck(0.18, 0.05));
    // A ratio that is not a whole number puts the FM sidebands off the harmonic series, which
    // makes the tone metallic. The short fmDecay keeps most of that to the moment of the strike.
    clang.fmRatio = 1.41;
    clang.fmIndex = 3.0;
    clang.fmDecay = 0.05;
    AddNote(out, 0.0, 0.4, clang);
    AddNote(out, 0.0, 0.3, Tone(1580.0, 0.2, Envelope::Pluck(0.1)));
    Burst(out, 0.0, 3500.0, 0.6, 0.01, 171);
    return Finish(out, 0.9);
}

Buffer SpeedUpSound() {
    Buffer out(kEffectRate, 0.55);
    // The pitch climbs three octaves, from 200 to 1600, while the filter opens from 800 to 6000,
    // so the sound gets brighter as well as higher.
    Note rise = Tone(200.0, 0.35, {0.02, 0.0, 1.0, 0.05}, Waveform::Saw);
    rise.endFrequency = 1600.0;
    rise.filter = FilterMode::LowPass;
    rise.cutoff = 800.0;
    rise.endCutoff = 6000.0;
    AddNote(out, 0.0, 0.45, rise);
    Whoosh(out, 0.0, 0.5, 400.0, 5000.0, 0.5, 181);
    return Finish(out, 0.8);
}

Buffer UnlockLevelSound() {
    Buffer out(kEffectRate, 0.9);
    Burst(out, 0.0, 2500.0, 0.7, 0.005, 191);
    // Two very short knocks, the second lower, stand for the lock; the chime starts only at 0.1 s
    // so that they stay distinct.
    Marimba(out, 0.0, 900.0, 0.5, 0.03);
    Marimba(out, 0.05, 700.0, 0.4, 0.03);
    const int notes[4] = {79, 84, 88, 91};
    for (int i = 0; i < 4; ++i) {
        Bell(out, 0.1 + 0.06 * i, Midi(notes[i]), 0.45, 0.22);
    }
    Sparkles(out, 0.3, 0.3, 5, 96, 108, 0.15, 192);
    return Finish(out, 0.85);
}

// --- Interface sounds ----------------------------------------------------------

Buffer PopupOpen() {
    Buffer out(kEffectRate, 0.3);
    // The pop comes at 0.12 s, inside the 0.22 s sweep, so the popup seems to land as it arrives.
    Whoosh(out, 0.0, 0.22, 500.0, 2500.0, 0.5, 201);
    Pop(out, 0.12, 520.0, 0.6, 0.05);
    return Finish(out, 0.75);
}

// The counterpart of PopupOpen: the whoosh runs the same range in the other direction, and a soft
// thud replaces the pop.
Buffer PopupClose() {
    Buffer out(kEffectRate, 0.28);
    Whoosh(out, 0.0, 0.2, 2500.0, 500.0, 0.5, 211);
    Thud(out, 0.1, 300.0, 180.0, 0.4, 0.04);
    return Finish(out, 0.7);
}

Buffer Coin() {
    Buffer out(kEffectRate, 0.45);
    // The same call as the first coin of BuyCoinsButton, so a change to CoinDing alters both
    // sounds.
    CoinDing(out, 0.0, 83, 0.6);
    return Finish(out, 0.8);
}

Buffer Star() {
    Buffer out(kEffectRate, 0.6);
    Whoosh(out, 0.0, 0.2, 2000.0, 8000.0, 0.15, 221);
    // The main bell waits 20 ms for the whoosh to begin; the second is a fifth above it and half
    // as loud.
    Bell(out, 0.02, Midi(96), 0.6, 0.25);
    Bell(out, 0.05, Midi(103), 0.3, 0.2);
    Sparkles(out, 0.02, 0.33, 6, 100, 112, 0.2, 222);
    return Finish(out, 0.85);
}

Buffer WinJingle() {
    // A short fanfare: a rising arpeggio, a leap and a held chord with sparkles.
    Buffer out(kEffectRate, 2.2);
    // Times and gates are in seconds and the note is a MIDI number. The last notes start at 0.84 s
    // and are held for 0.85 s, so they let go at 1.69 s and have about half a second of the buffer
    // left to die away.
    struct Step {
        double at, gate;
        int note;
    };
    const Step melody[] = {{0.0, 0.11, 72}, {0.12, 0.11, 76}, {0.24, 0.11, 79},
                           {0.36, 0.3, 84}, {0.72, 0.11, 79}, {0.84, 0.85, 84}};
    for (const Step& step : melody) {
        Note lead = Tone(Midi(step.note), 0.35, {0.005, 0.3, 0.6, 0.08}, Waveform::Pulse);
        lead.pulseWidth = 0.25;
        lead.filter = FilterMode::LowPass;
        lead.cutoff = 5000.0;
        lead.vibratoRate = 5.5;
        // Only the final note, with its gate of 0.85 s, passes this test. The leap at 0.36 s has a
        // gate of 0.3 s and stays straight like the short notes.
        lead.vibratoDepth = step.gate > 0.5 ? 0.25 : 0.0;
        AddNote(out, step.at, step.gate, lead);
        Bell(out, step.at, Midi(step.note + 12), 0.2, 0.15);
    }
    // The bass moves from 48 down to 43 and back, changing on the first note, the leap and the
    // final chord.
    const Step bass[] = {{0.0, 0.3, 48}, {0.36, 0.3, 43}, {0.84, 0.85, 48}};
    for (const Step& step : bass) {
        Note low = Tone(Midi(step.note), 0.5, {0.005, 0.4, 0.5, 0.1}, Waveform::Triangle);
        AddNote(out, step.at, step.gate, low);
    }
    for (int note : {64, 67, 72, 76}) {
        Note pad = Tone(Midi(note), 0.12, Envelope::Pad(0.05, 0.2), Waveform::Triangle);
        AddNote(out, 0.84, 0.8, pad);
    }
    // The drum hits share their start times with the bass notes; change both lists together to
    // keep the beat.
    for (double at : {0.0, 0.36, 0.84}) {
        Thud(out, at, 130.0, 50.0, 0.6, 0.07);
    }
    // Falls on the pickup note just before the final chord and leads into it.
    Burst(out, 0.72, 1800.0, 0.35, 0.05, 231);
    Sparkles(out, 0.84, 0.8, 12, 91, 108, 0.2, 232);
    return Finish(out, 0.9);
}

Buffer LoseJingle() {
    // Four falling "wah" notes, the last one long and wobbling.
    Buffer out(kEffectRate, 1.95);
    // The notes fall one semitone at a time and start 0.38 s apart. With a gate of 0.3 s there is
    // a breath between them; the last runs from 1.14 to 1.74 s in a buffer of 1.95 s.
    const int notes[4] = {67, 66, 65, 64};
    for (int i = 0; i < 4; ++i) {
        const bool last = i == 3;
        const double gate = last ? 0.6 : 0.3;
        Note wah = Tone(Midi(notes[i]), 0.35, {0.02, 0.0, 1.0, 0.08}, Waveform::Saw);
        wah.filter = FilterMode::LowPass;
        wah.cutoff = 450.0;
        // The opening filter makes the "wah". On the last note it opens only to 900 instead of
        // 1600, so the ending sounds more muffled.
        wah.endCutoff = last ? 900.0 : 1600.0;
        wah.resonance = 1.6;
        wah.vibratoRate = last ? 5.0 : 0.0;
        wah.vibratoDepth = last ? 0.5 : 0.0;
        AddNote(out, 0.38 * i, gate, wah);
        // A triangle an octave lower follows each note and gives the thin, filtered sawtooth some
        // weight.
        AddNote(out, 0.38 * i, gate,
                Tone(Midi(notes[i] - 12), 0.25, {0.02, 0.0, 1.0, 0.08}, Waveform::Triangle));
    }
    return Finish(out, 0.8);
}

Buffer Toggle() {
    Buffer out(kEffectRate, 0.15);
    // Two quick knocks, 1200 then 1600, rise by a fourth and are 40 ms apart, near enough to be
    // heard as one flick of a switch.
    Marimba(out, 0.0, 1200.0, 0.6, 0.015);
    Marimba(out, 0.04, 1600.0, 0.6, 0.02);
    Burst(out, 0.0, 5000.0, 0.3, 0.003, 241);
    return Finish(out, 0.7);
}

Buffer Transition() {
    Buffer out(kEffectRate, 0.6);
    Whoosh(out, 0.0, 0.55, 300.0, 3000.0, 0.7, 251);
    // A second whoosh, 30 ms later with its own range and seed, widens the sweep; the same seed
    // would bring the two noises closer together. It ends at 0.58 s, just inside the buffer.
    Whoosh(out, 0.03, 0.55, 500.0, 4000.0, 0.3, 252);
    Note swell = Tone(80.0, 0.2, Envelope::Pad(0.2, 0.06));
    swell.endFrequency = 120.0;
    AddNote(out, 0.0, 0.4, swell);
    return Finish(out, 0.75);
}

Buffer LivesRefill() {
    Buffer out(kEffectRate, 0.8);
    // The pair of low thuds is a heartbeat, the second a little weaker. The chime begins at 0.22
    // s, after both beats.
    Thud(out, 0.0, 90.0, 60.0, 0.7, 0.05);
    Thud(out, 0.12, 90.0, 60.0, 0.6, 0.05);
    const int notes[4] = {77, 81, 84, 89};
    for (int i = 0; i < 4; ++i) {
        Bell(out, 0.22 + 0.06 * i, Midi(notes[i]), 0.4, 0.15);
        // Doubles each bell an octave lower at the same moment.
        Marimba(out, 0.22 + 0.06 * i, Midi(notes[i] - 12), 0.25);
    }
    return Finish(out, 0.85);
}

Buffer DailyReward() {
    Buffer out(kEffectRate, 1.0);
    Whoosh(out, 0.0, 0.25, 600.0, 4000.0, 0.4, 261);
    Pop(out, 0.2, 400.0, 0.6, 0.05);
    const int notes[4] = {74, 78, 81, 86};
    for (int i = 0; i < 4; ++i) {
        // A major arpeggio that starts just after the pop at 0.2 s. Each bell has a marimba note
        // an octave below it, as in LivesRefill.
        Bell(out, 0.25 + 0.07 * i, Midi(notes[i]), 0.45, 0.22);
        Marimba(out, 0.25 + 0.07 * i, Midi(notes[i] - 12), 0.3);
    }
    Sparkles(out, 0.3, 0.55, 12, 93, 110, 0.2, 262);
    return Finish(out, 0.85);
}

Buffer PowerupArm() {
    Buffer out(kEffectRate, 0.5);
    Note rise = Tone(600.0, 0.35, {0.05, 0.0, 1.0, 0.05});
    rise.endFrequency = 1800.0;
    // The glide is longer than the 0.3 s gate, so the pitch is still rising when the note is
    // released and the sound stays expectant.
    rise.glideTime = 0.35;
    rise.fmRatio = 2.0;
    rise.fmIndex = 1.2;
    rise.vibratoRate = 9.0;
    rise.vibratoDepth = 0.6;
    AddNote(out, 0.0, 0.3, rise);
    Sparkles(out, 0.1, 0.3, 5, 96, 108, 0.2, 271);
    return Finish(out, 0.8);
}

Buffer Shuffle() {
    Buffer out(kEffectRate, 0.58);
    for (int i = 0; i < 4; ++i) {
        // Even steps sweep up and odd steps sweep down, like tiles pushed back and forth. The
        // marimba alternates between 79 and 76 in time with them, 0.06 s into each 0.16 s whoosh.
        // The step number is added to the seed so that no two sweeps share their noise.
        const bool up = i % 2 == 0;
        Whoosh(out, 0.12 * i, 0.16, up ? 800.0 : 2400.0, up ? 2400.0 : 800.0, 0.5,
               281 + static_cast<std::uint64_t>(i));
        Marimba(out, 0.12 * i + 0.06, Midi(up ? 79 : 76), 0.2, 0.05);
    }
    return Finish(out, 0.7);
}

Buffer Locked() {
    Buffer out(kEffectRate, 0.28);
    Note first = Tone(220.0, 0.4, Envelope::Pluck(0.05), Waveform::Square);
    first.filter = FilterMode::LowPass;
    first.cutoff = 900.0;
    AddNote(out, 0.0, 0.1, first);
    // The copy keeps the square wave and the filter. Going from 220 to 175 is a drop of about four
    // semitones, which reads as a refusal.
    Note second = first;
    second.frequency = 175.0;
    second.envelope = Envelope::Pluck(0.07);
    AddNote(out, 0.09, 0.12, second);
    Thud(out, 0.0, 150.0, 90.0, 0.4, 0.04);
    return Finish(out, 0.7);
}

Buffer Swap() {
    Buffer out(kEffectRate, 0.42);
    // Both glides start together and cross, one from 500 to 900 and the other from 900 to 500,
    // mirroring two tiles that trade places. The pop at 0.26 s comes after their 0.22 s gate and
    // marks the landing.
    for (const bool upward : {true, false}) {
        Note glide = Tone(upward ? 500.0 : 900.0, 0.4, {0.01, 0.0, 1.0, 0.04}, Waveform::Triangle);
        glide.endFrequency = upward ? 900.0 : 500.0;
        AddNote(out, 0.0, 0.22, glide);
    }
    Whoosh(out, 0.0, 0.3, 1000.0, 2500.0, 0.35, 291);
    Pop(out, 0.26, 500.0, 0.4, 0.04);
    return Finish(out, 0.8);
}

Buffer Bomb() {
    Buffer out(kEffectRate, 0.6);
    // A deeper and longer relative of the thud in Stone, falling from 110 to 30. The blast closes
    // its filter from 3000 to 200 over it, and the debris is scattered until 0.38 s.
    Thud(out, 0.0, 110.0, 30.0, 1.0, 0.15);
    Noise blast;
    blast.amplitude = 0.8;
    blast.envelope = Envelope::Pluck(0.18, 0.06);
    blast.filter = FilterMode::LowPass;
    blast.cutoff = 3000.0;
    blast.endCutoff = 200.0;
    blast.seed = 301;
    AddNoise(out, 0.0, 0.4, blast);
    Grains(out, 0.02, 0.36, 16, 800.0, 3000.0, 0.35, 302);
    // The highest level of all the effects here.
    return Finish(out, 0.92);
}

Buffer ColorBomb() {
    Buffer out(kEffectRate, 0.6);
    // Two octaves of a major pentatonic scale, one bell every 25 ms. The last starts at 0.225 s,
    // just ahead of the thud at 0.25 s that ends the run.
    const int notes[10] = {72, 74, 76, 79, 81, 84, 86, 88, 91, 93};
    for (int i = 0; i < 10; ++i) {
        Bell(out, 0.025 * i, Midi(notes[i]), 0.35, 0.1);
    }
    Note zap = Tone(300.0, 0.25, {0.01, 0.0, 1.0, 0.05}, Waveform::Saw);
    zap.endFrequency = 3000.0;
    zap.filter = FilterMode::LowPass;
    zap.cutoff = 1000.0;
    zap.endCutoff = 8000.0;
    AddNote(out, 0.0, 0.3, zap);
    Thud(out, 0.25, 100.0, 40.0, 0.5, 0.1);
    Sparkles(out, 0.2, 0.28, 10, 91, 110, 0.25, 311);
    return Finish(out, 0.9);
}

}  // namespace

// Each row holds a name, a description and the function that renders the sound. The functions are
// listed, not called, so building the list renders nothing. The effects above are local to this
// file and can be reached from outside only through this table, so a new one needs a row here.
std::vector<SoundDefinition> GameSounds() {
    return {
        {"Connect", "Effect: a chain starts and each time a tile joins it.", Connect},
        {"TileMatch", "Effect: a set of cells is destroyed; also after a shuffle.", TileMatch},
        {"Ice", "Effect: an ice slot breaks.", Ice},
        {"Jelly", "Effect: a jelly slot is cleared.", Jelly},
        {"Stone", "Effect: a stone blocker crumbles.", Stone},
        {"Wood", "Effect: a wooden crate breaks.", Wood},
        {"TileFalling", "Effect: a fall of pieces starts.", TileFalling},
        {"Collectable", "Effect: a collectible reaches the bottom row and is collected.",
         Collectable},
        {"Booster", "Effect: a booster explodes.", Booster},
        {"ReachedGoal", "Effect: a goal counts down to zero.", ReachedGoal},
        {"StarProgressBar", "Effect: the score reaches a star.", StarProgressBar},
        {"AwardBoosterPop", "Effect: the end-of-level award puts a booster on a tile.",
         AwardBoosterPop},
        {"BuyCoinsButton", "Effect: coins are bought or spent in a shop popup.", BuyCoinsButton},
        {"Rain",
         "Effect: a shower of glints started on the end-of-level popup (stopped when it is "
         "left).",
         Rain},
        {"ButtonClick", "Menu clip `buttonClick`: a button press.", ButtonClick},
        {"ResultPanel", "Menu clip `resultPanel`: a result panel appears.", ResultPanel},
        {"BuilderSound1", "Menu clip `builderSound1`: two rising wooden knocks and a ting.",
         BuilderSound1},
        {"BuilderSound2", "Menu clip `builderSound2`: a ratchet and a ding.", BuilderSound2},
        {"ManSound", "Menu clip `manSound`: the character's cheerful \"hoo-hoo\".", ManSound},
        {"HammerSound", "Menu clip `hammerSound`: a hammer strike (also the crusher powerup).",
         HammerSound},
        {"SpeedUpSound", "Menu clip `speedUpSound`: a rising rush.", SpeedUpSound},
        {"UnlockLevelSound", "Menu clip `unlockLevelSound`: a lock clicks open and a chime rises.",
         UnlockLevelSound},
        {"PopupOpen", "Interface: a popup opens.", PopupOpen},
        {"PopupClose", "Interface: a popup closes.", PopupClose},
        {"Coin", "Interface: one coin is gained (daily reward, rewarded ad).", Coin},
        {"Star", "Interface: a star lights up on the win popup or the map.", Star},
        {"WinJingle", "Interface: the level is won.", WinJingle},
        {"LoseJingle", "Interface: the level is lost.", LoseJingle},
        {"Toggle", "Interface: a music, sound or settings switch flips.", Toggle},
        {"Transition", "Interface: the scene-change panel sweeps over the screen.", Transition},
        {"LivesRefill", "Interface: lives are refilled.", LivesRefill},
        {"DailyReward", "Interface: the daily reward is opened.", DailyReward},
        {"PowerupArm", "Interface: a powerup is armed and waits for a tile.", PowerupArm},
        {"Shuffle", "Interface: the board is shuffled because no chain is possible.", Shuffle},
        {"Locked", "Interface: a locked level or a disabled button is pressed.", Locked},
        {"Swap", "Interface: the swap powerup exchanges two tiles.", Swap},
        {"Bomb", "Interface: the bomb powerup goes off.", Bomb},
        {"ColorBomb", "Interface: the colour bomb clears every tile of a colour.", ColorBomb},
        {"music_loop",
         "Music: the background loop (`BackgroundMusic` and the menu clip `backGroundMusic`); "
         "22050 Hz, loops without a seam.",
         MakeMusicLoop},
    };
}

}  // namespace tb::soundgen
