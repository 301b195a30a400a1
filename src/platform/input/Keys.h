#pragma once

namespace tb {

// The device keys the game listens to. Back is the phone's Back button, or
// Escape on a desktop; it counts for the one frame after it was pressed.
class Keys {
  public:
    static bool BackPressed();

    // Backends queue key presses; the engine applies them at the start of a frame.
    static void QueueBack();
    static void BeginFrame();
    static void Reset();
};

}  // namespace tb
