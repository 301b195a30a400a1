/*
 * Passes a vibration request to one observer and then one device, both optional and held in
 * process-wide state. A request made while switched off, or for 0 ms or less, reaches neither.
 */
#include "platform/haptics/Haptics.h"

namespace tb {

namespace {

struct State {
    Haptics* device = nullptr;
    Haptics::Observer observer;
    bool enabled = true;
};

State& Current() {
    static State state;
    return state;
}

// A tick is felt, a booster or a win is a clear buzz.
float StrengthOf(std::string_view kind) {
    return kind == "tick" ? 0.35f : 0.8f;
}

}  // namespace

// Clears the slot only while it still holds this device, so destroying an old one leaves its
// replacement installed.
Haptics::~Haptics() {
    if (Current().device == this) {
        Current().device = nullptr;
    }
}

void Haptics::Use(Haptics* device) {
    Current().device = device;
}

void Haptics::SetObserver(Observer observer) {
    Current().observer = std::move(observer);
}

void Haptics::SetEnabled(bool enabled) {
    Current().enabled = enabled;
}

bool Haptics::Enabled() {
    return Current().enabled;
}

void Haptics::Vibrate(std::string_view kind, int milliseconds) {
    State& state = Current();
    if (!state.enabled || milliseconds <= 0) {
        return;
    }
    if (state.observer) {
        state.observer(kind, milliseconds);
    }
    if (state.device) {
        state.device->Rumble(StrengthOf(kind), milliseconds);
    }
}

}  // namespace tb
