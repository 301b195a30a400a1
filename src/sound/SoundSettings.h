#pragma once

#include <string_view>

namespace tb {

// The player's two sound switches, stored as integers: "music_enabled" and
// "sound_enabled", 1 on and 0 off. An absent switch is on; a stored value
// other than 1 reads as off. Saves of an older version kept the effects
// switch as the text "Sound" ("true" on, anything else off); it is read while
// "sound_enabled" is absent, and never written.
class SoundSettings {
  public:
    static constexpr std::string_view MusicKey = "music_enabled";
    static constexpr std::string_view SoundKey = "sound_enabled";
    static constexpr std::string_view OldSoundKey = "Sound";

    static bool MusicOn();
    static bool SoundOn();
    // Stores the switch (the players of music and effects are told by SoundPlayer).
    static void StoreMusicOn(bool on);
    static void StoreSoundOn(bool on);
    // Stores both switches as they read now, so that a fresh install holds
    // them on (the sound system does it as it starts).
    static void StoreDefaults();
};

}  // namespace tb
