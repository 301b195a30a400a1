/*
 * Flips the stored music and sound switches, reading the old value first because SoundPlayer's
 * setters write the same key, and treating a key not yet stored as on.
 */
#include "shell/SoundSwitches.h"

#include "platform/prefs/Prefs.h"
#include "shell/SoundManager.h"
#include "sound/SoundPlayer.h"

namespace tb {

bool SoundSwitches::ToggleMusic() {
    const bool wasOn = Prefs::GetInt("music_enabled", 1) == 1;
    SoundPlayer::SetMusicEnabled(!wasOn);
    Prefs::SetInt("music_enabled", wasOn ? 0 : 1);
    if (SoundManager::Instance) {
        if (wasOn) {
            SoundManager::Instance->StopMusic();
        } else {
            SoundManager::Instance->PlayMusic();
        }
    }
    return !wasOn;
}

bool SoundSwitches::ToggleSound() {
    const bool wasOn = Prefs::GetInt("sound_enabled", 1) == 1;
    SoundPlayer::SetSoundEnabled(!wasOn);
    Prefs::SetInt("sound_enabled", wasOn ? 0 : 1);
    return !wasOn;
}

}  // namespace tb
