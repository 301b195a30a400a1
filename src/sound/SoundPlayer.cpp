/*
 * Passes each call to the SoundSystem in use, looked up afresh every time, so a system that goes
 * away is not called again. The switches have a second path for when there is none.
 */
#include "sound/SoundPlayer.h"

#include "platform/core/SceneGraph.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSystem.h"

namespace tb {

void SoundPlayer::Initialize() {
    // Finding no system stores null, which turns plays into no-ops.
    SoundSystem::Use(SceneGraph::Current().FindObjectOfType<SoundSystem>());
}

SoundSystem* SoundPlayer::InUse() {
    return SoundSystem::InUse();
}

void SoundPlayer::PlaySoundFx(const std::string& name) {
    if (SoundSystem* soundSystem = SoundSystem::InUse()) {
        soundSystem->PlaySoundFx(name);
    }
}

void SoundPlayer::StopSoundFx(const std::string& name) {
    if (SoundSystem* soundSystem = SoundSystem::InUse()) {
        soundSystem->StopSoundFx(name);
    }
}

void SoundPlayer::SetSoundEnabled(bool enabled) {
    if (SoundSystem* soundSystem = SoundSystem::InUse()) {
        soundSystem->SetSoundEnabled(enabled);
    } else {
        // Storing is enough, since SoundSystem reads the switch at each play.
        SoundSettings::StoreSoundOn(enabled);
    }
}

void SoundPlayer::SetMusicEnabled(bool enabled) {
    if (SoundSystem* soundSystem = SoundSystem::InUse()) {
        soundSystem->SetMusicEnabled(enabled);
    } else {
        BackgroundMusic::SwitchMusic(enabled);
    }
}

}  // namespace tb
