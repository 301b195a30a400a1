#pragma once

#include <functional>
#include <string_view>

namespace tb {

// The device's vibration. The game asks for a kind ("tick", "booster",
// "win") lasting some milliseconds; a device that can vibrate does, one that
// cannot does nothing. While switched off (the player's setting) nothing is
// asked at all. Until a backend installs its device, nothing vibrates.
class Haptics {
  public:
    // A device that goes uninstalls itself, so none is left dangling.
    virtual ~Haptics();

    // Installs the device every request goes to; nullptr leaves none.
    static void Use(Haptics* device);
    // Called for every request made while on (the script driver prints its
    // haptic lines from here), whether or not a device vibrates.
    using Observer = std::function<void(std::string_view kind, int milliseconds)>;
    static void SetObserver(Observer observer);
    // The player's switch; on until told otherwise.
    static void SetEnabled(bool enabled);
    static bool Enabled();

    // A vibration of `kind` for `milliseconds`, at the strength the kind stands for.
    static void Vibrate(std::string_view kind, int milliseconds);

  protected:
    // strength 0..1
    virtual void Rumble(float strength, int milliseconds) = 0;
};

}  // namespace tb
