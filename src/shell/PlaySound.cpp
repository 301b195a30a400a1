/*
 * Passes sound effect names straight to SoundPlayer and keeps no state of its own.
 */
#include "shell/PlaySound.h"

#include "sound/SoundPlayer.h"

namespace tb {

void PlaySound::Play(const std::string& name) {
    SoundPlayer::PlaySoundFx(name);
}

void PlaySound::Stop(const std::string& name) {
    SoundPlayer::StopSoundFx(name);
}

}  // namespace tb
