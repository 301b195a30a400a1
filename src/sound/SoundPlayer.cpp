#include "sound/SoundPlayer.h"

#include "platform/audio/AudioSource.h"
#include "platform/core/SceneGraph.h"
#include "sound/BackgroundMusic.h"
#include "sound/SoundSettings.h"
#include "sound/SoundSystem.h"

namespace tb {

SoundSystem* SoundPlayer::soundSystem = nullptr;

void SoundPlayer::Initialize() {
    soundSystem = SceneGraph::Current().FindObjectOfType<SoundSystem>();
}

void SoundPlayer::PlaySoundFx(const std::string& name) {
    if (soundSystem) {
        soundSystem->PlaySoundFx(name);
    }
}

void SoundPlayer::StopSoundFx(const std::string& name) {
    if (soundSystem) {
        soundSystem->StopSoundFx(name);
    }
}

void SoundPlayer::SetSoundEnabled(bool enabled) {
    if (soundSystem) {
        soundSystem->SetSoundEnabled(enabled);
    } else {
        SoundSettings::StoreSoundOn(enabled);
    }
}

void SoundPlayer::SetMusicEnabled(bool enabled) {
    if (soundSystem) {
        soundSystem->SetMusicEnabled(enabled);
    } else {
        StoreMusicEnabled(enabled);
    }
}

void SoundPlayer::Forget(SoundSystem* system) {
    if (soundSystem == system) {
        soundSystem = nullptr;
    }
}

void SoundPlayer::StoreMusicEnabled(bool enabled) {
    SoundSettings::StoreMusicOn(enabled);
    if (auto* music = SceneGraph::Current().FindObjectOfType<BackgroundMusic>()) {
        music->audioSource->SetMute(!enabled);
    }
}

}  // namespace tb
