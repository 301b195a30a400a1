#pragma once

namespace tb {

// The sound and music switches of the main menu and the pause popup.
class SoundSwitches {
  public:
    // Flips "music_enabled", mutes or unmutes the background music and stops
    // or starts the app-wide music. Returns whether music is now on.
    static bool ToggleMusic();
    // Flips "sound_enabled"; effects already sounding play on. Returns whether sound is now on.
    static bool ToggleSound();
};

}  // namespace tb
