#pragma once

#include <functional>
#include <string_view>

namespace tb {

// The one place where the board plays its named sound effects ("Connect",
// "TileMatch", ...): through the game's SoundPlayer, and to a listener that
// tests install to record them.
class BoardSounds {
  public:
    using Listener = std::function<void(std::string_view name)>;

    static void Play(std::string_view name);
    // Installs the listener (an empty one removes it).
    static void SetListener(Listener listener);
};

}  // namespace tb
