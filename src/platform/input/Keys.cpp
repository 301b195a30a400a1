/*
 * Holds a queued Back press until BeginFrame moves it into the frame's state, where it lasts until
 * the next BeginFrame; several presses queued before one frame count as one.
 */
#include "platform/input/Keys.h"

#include "platform/input/InputRecording.h"

namespace tb {
namespace {

struct State {
    bool backQueued = false;
    bool backPressed = false;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool Keys::BackPressed() {
    return state().backPressed;
}

void Keys::QueueBack() {
    InputRecording::RecordKey(RecordedInput::Kind::Back);
    state().backQueued = true;
}

void Keys::BeginFrame() {
    State& s = state();
    s.backPressed = s.backQueued;
    s.backQueued = false;
}

void Keys::Reset() {
    state() = State{};
}

}  // namespace tb
