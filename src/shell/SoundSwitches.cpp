/*
 * Each toggle reads the stored switch first, writes its opposite and returns the new state.
 */
#include "shell/SoundSwitches.h"

#include "shell/SoundManager.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSettings.h"

namespace tb {

bool SoundSwitches::ToggleMusic() {
    const bool wasOn = SoundSettings::MusicOn();
    SoundPlayer::SetMusicEnabled(!wasOn);
    if (SoundManager::Instance) {
        // SoundManager has a music source of its own, which SoundPlayer does not reach.
        if (wasOn) {
            SoundManager::Instance->StopMusic();
        } else {
            SoundManager::Instance->PlayMusic();
        }
    }
    return !wasOn;
}

bool SoundSwitches::ToggleSound() {
    const bool wasOn = SoundSettings::SoundOn();
    SoundPlayer::SetSoundEnabled(!wasOn);
    return !wasOn;
}

}  // namespace tb
