#pragma once

namespace tb::soundgen {

// Loudness of a note over time: a smooth rise over `attack`, an exponential
// fall towards `sustain` with time constant `decay` (no fall when decay is 0),
// and after the gate closes an exponential release that reaches exactly zero.
struct Envelope {
    double attack = 0.005;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.05;

    // Level at `t` seconds after the note started, for a note held `gate` seconds.
    double Level(double t, double gate) const;
    // How long the note sounds in all, release included.
    double Length(double gate) const { return gate + 6.0 * release; }

    // A plucked or struck sound: instant attack, decays by `decay`, sustain 0.
    static Envelope Pluck(double decay, double release = 0.03) {
        return {0.002, decay, 0.0, release};
    }
    // A held sound with a soft start and end.
    static Envelope Pad(double attack, double release) { return {attack, 0.0, 1.0, release}; }
};

}  // namespace tb::soundgen
