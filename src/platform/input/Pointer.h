#pragma once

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

// The primary pointer as seen by this frame: whether it went down or up
// during the frame, whether it is held, and where it is.
class Pointer {
  public:
    static bool WentDown();
    static bool WentUp();
    static bool Held();
    static Vec2 Position();

    // Backends queue events; the engine applies them at the start of a frame.
    static void Queue(PointerEvent event);
    static void BeginFrame();
    static void Reset();
};

}  // namespace tb
