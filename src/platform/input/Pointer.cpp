/*
 * Turns queued pointer events into the state of one frame and splits them between the UI and the
 * world. Queue records and stores an event, and BeginFrame drains the queue, numbers the gestures
 * and fills the frame's event list. Claims for a new gesture belong between BeginFrame, which
 * gives it its number, and World(), which filters by the claims made so far.
 */
#include "platform/input/Pointer.h"

#include <algorithm>

#include "platform/input/InputRecording.h"

namespace tb {
namespace {

struct State {
    bool wentDown = false, wentUp = false, held = false;
    Vec2 position;
    std::vector<PointerEvent> queued;
    std::vector<GestureEvent> frameEvents;
    GestureId lastGesture = 0;
    // Claimed gestures that may still send events: the held one and this frame's.
    std::vector<GestureId> claimed;
    // Where the world last saw the pointer.
    Vec2 worldPosition;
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

const std::vector<GestureEvent>& Pointer::FrameEvents() {
    return state().frameEvents;
}

GestureId Pointer::CurrentGesture() {
    return state().lastGesture;
}

void Pointer::Claim(GestureId gesture) {
    State& s = state();
    if (gesture != 0 && !IsClaimed(gesture)) {
        s.claimed.push_back(gesture);
    }
}

bool Pointer::IsClaimed(GestureId gesture) {
    const State& s = state();
    return gesture != 0 &&
           std::find(s.claimed.begin(), s.claimed.end(), gesture) != s.claimed.end();
}

PointerView Pointer::World() {
    State& s = state();
    PointerView view;
    for (const GestureEvent& event : s.frameEvents) {
        // Gesture 0 can't be claimed, so moves with nothing held always reach the world.
        if (IsClaimed(event.gesture)) {
            continue;
        }
        view.events.push_back(event);
        // Only unclaimed events move this position, and it outlives the frame: while a claimed
        // gesture drags across the screen, the world keeps seeing the last place it was shown.
        s.worldPosition = event.event.position;
        if (event.event.kind == PointerEvent::Kind::Down) {
            view.wentDown = true;
        } else if (event.event.kind == PointerEvent::Kind::Up) {
            view.wentUp = true;
        }
    }
    view.held = s.held && !IsClaimed(s.lastGesture);
    view.position = s.worldPosition;
    return view;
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
    // Both flags can end up true in one frame, when a whole tap was queued since the last one;
    // held is then false again.
    s.wentDown = false;
    s.wentUp = false;
    s.frameEvents.clear();
    // Claims of gestures that ended before this frame are spent.
    const GestureId oldest = s.held ? s.lastGesture : s.lastGesture + 1;
    // With gesture 5 still held its claim stays; once 5 has ended the bound is 6 and the claim
    // goes. This runs before the queue is applied, so a gesture that ends in this frame stays
    // claimed until the next.
    std::erase_if(s.claimed, [oldest](GestureId id) { return id < oldest; });
    for (PointerEvent event : s.queued) {
        s.position = event.position;
        switch (event.kind) {
            case PointerEvent::Kind::Down:
                if (s.held) {
                    // A second down for the press held (one press reported
                    // twice): it goes on as a move of the same gesture.
                    event.kind = PointerEvent::Kind::Move;
                } else {
                    s.wentDown = true;
                    s.held = true;
                    ++s.lastGesture;
                }
                break;
            case PointerEvent::Kind::Up:
                if (!s.held) {
                    continue;  // an up for no press
                }
                s.wentUp = true;
                s.held = false;
                break;
            case PointerEvent::Kind::Move:
                break;
        }
        // An up has already cleared held, so it is recognised by its kind and keeps its gesture's
        // number. Down, down, up queued from rest become down, move and up of one gesture.
        const bool inGesture = s.held || event.kind == PointerEvent::Kind::Up;
        s.frameEvents.push_back({event, inGesture ? s.lastGesture : 0});
    }
    s.queued.clear();
}

void Pointer::Reset() {
    state() = State{};
}

}  // namespace tb
