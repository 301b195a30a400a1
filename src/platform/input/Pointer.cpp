#include "platform/input/Pointer.h"

#include "platform/input/InputRecording.h"

namespace tb {
namespace {

struct State {
    bool wentDown = false, wentUp = false, held = false;
    Vec2 position;
    std::vector<PointerEvent> queued;
};

State& state() {
    static State s;
    return s;
}

}  // namespace

bool Pointer::WentDown() {
    return state().wentDown;
}
bool Pointer::WentUp() {
    return state().wentUp;
}
bool Pointer::Held() {
    return state().held;
}
Vec2 Pointer::Position() {
    return state().position;
}

void Pointer::Queue(PointerEvent event) {
    InputRecording::RecordPointer(event.kind == PointerEvent::Kind::Down ? RecordedInput::Kind::Down
                                  : event.kind == PointerEvent::Kind::Up
                                      ? RecordedInput::Kind::Up
                                      : RecordedInput::Kind::Move,
                                  event.position);
    state().queued.push_back(event);
}

void Pointer::BeginFrame() {
    State& s = state();
    s.wentDown = false;
    s.wentUp = false;
    for (const PointerEvent& event : s.queued) {
        s.position = event.position;
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                s.wentDown = !s.held || s.wentDown;
                s.held = true;
                break;
            case PointerEvent::Kind::Up:
                s.wentUp = s.held || s.wentUp;
                s.held = false;
                break;
            case PointerEvent::Kind::Move:
                break;
        }
    }
    s.queued.clear();
}

void Pointer::Reset() {
    state() = State{};
}

}  // namespace tb
