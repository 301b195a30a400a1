#pragma once

#include <string>

namespace tb {

class SoundSystem;

// The static front through which the game plays and stops named effects and
// switches sound and music. Forwards to the SoundSystem set up last (the one
// in use); while there is none, plays and stops do nothing but the switches
// still store.
class SoundPlayer {
  public:
    // Makes the current scene's SoundSystem the one in use.
    static void Initialize();
    static void PlaySoundFx(const std::string& name);
    static void StopSoundFx(const std::string& name);
    static void SetSoundEnabled(bool enabled);
    static void SetMusicEnabled(bool enabled);

    static SoundSystem* InUse();
};

}  // namespace tb
