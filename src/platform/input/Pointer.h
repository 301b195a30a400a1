#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

// One change of the primary pointer (finger or mouse button), in reference
// resolution pixels (1080 x 1920, origin top-left).
struct PointerEvent {
    enum class Kind { Down, Move, Up };
    Kind kind;
    Vec2 position;
};

// A gesture is one press of the pointer: its down, its moves and its up.
// Gestures are numbered from 1 in the order they begin; 0 is "no press"
// (a mouse moving with no button held).
using GestureId = std::uint64_t;

// An event as this frame applied it, with the gesture it belongs to.
struct GestureEvent {
    PointerEvent event;
    GestureId gesture = 0;
};

// What the pointer did in one frame as one reader sees it.
struct PointerView {
    bool wentDown = false, wentUp = false, held = false;
    Vec2 position;
    // The events this reader sees, in the order they happened.
    std::vector<GestureEvent> events;
};

// The primary pointer as seen by this frame: whether it went down or up
// during the frame, whether it is held, and where it is.
//
// Every gesture has one owner. The UI claims a gesture whose down lands on
// one of its objects (UiInput does, as it dispatches the frame's events);
// the world below the UI (the board) reads `World()`, which holds only the
// gestures nobody claimed, so a press on a button never reaches the board,
// in its own frame or later, and a press begun on the board stays the
// board's wherever it ends.
class Pointer {
  public:
    static bool WentDown();
    static bool WentUp();
    static bool Held();
    static Vec2 Position();

    // This frame's events in order, each with its gesture (several presses
    // can arrive in one frame when frames are slow or events are batched).
    static const std::vector<GestureEvent>& FrameEvents();
    // The gesture held now, or else the last one that began (0 before any).
    static GestureId CurrentGesture();

    // The UI takes a gesture for its whole life.
    static void Claim(GestureId gesture);
    static bool IsClaimed(GestureId gesture);
    // The pointer as seen below the UI: only unclaimed gestures.
    static PointerView World();

    // Backends queue events; the engine applies them at the start of a frame.
    static void Queue(PointerEvent event);
    static void BeginFrame();
    static void Reset();
};

}  // namespace tb
