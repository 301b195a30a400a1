/*
 * Holds one process-wide background flag and a list of token-tagged callbacks, with no lock. A
 * real change is recorded with the input, stored, then passed to the listeners in the order they
 * were added.
 */
#include "platform/engine/AppLifecycle.h"

#include <utility>
#include <vector>

#include "platform/input/InputRecording.h"

namespace tb {
namespace {

struct State {
    bool inBackground = false;
    int nextToken = 1;
    std::vector<std::pair<int, AppLifecycle::Listener>> listeners;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool AppLifecycle::InBackground() {
    return state().inBackground;
}

void AppLifecycle::SetInBackground(bool value) {
    State& s = state();
    if (s.inBackground == value) {
        return;
    }
    InputRecording::RecordKey(value ? RecordedInput::Kind::Background
                                    : RecordedInput::Kind::Foreground);
    // Stored before the calls, so a listener that reads InBackground() sees the new value, and one
    // that sets it again causes no second round.
    s.inBackground = value;
    // A copy: a listener may add or remove listeners.
    const auto listeners = s.listeners;
    for (const auto& [token, listener] : listeners) {
        listener(value);
    }
}

int AppLifecycle::AddListener(Listener listener) {
    State& s = state();
    const int token = s.nextToken++;
    s.listeners.emplace_back(token, std::move(listener));
    return token;
}

void AppLifecycle::RemoveListener(int token) {
    std::erase_if(state().listeners, [token](const auto& entry) { return entry.first == token; });
}

}  // namespace tb
