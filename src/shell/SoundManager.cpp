/*
 * Keeps one sound manager for the whole app, with separate audio sources for music, sounds and
 * button clicks. Awake claims Instance, loads the clips and creates the sources, and Start then
 * applies the saved settings, so it relies on Awake having run. Sounds go through PlayOn, which
 * checks the sound setting, while the music calls act on their source directly.
 */
#include "shell/SoundManager.h"

#include "platform/core/GameObject.h"
#include "sound/SoundSettings.h"

namespace tb {

SoundManager* SoundManager::Instance = nullptr;

void SoundManager::Awake() {
    // A later copy removes itself before it loads clips or adds sources; Start tests Instance
    // again so that such a copy does not touch its music source.
    if (Instance && Instance != this) {
        GameObject::Destroy(gameObject());
        return;
    }
    Instance = this;
    // Only a root object is made persistent; under a parent, its lifetime is left to that parent.
    if (!gameObject().transform().parent()) {
        gameObject().SetPersistent(true);
    }
    Audio& audio = Audio::Current();
    backGroundMusic = audio.LoadClip(names_.backGroundMusic);
    buttonClick = audio.LoadClip(names_.buttonClick);
    resultPanel = audio.LoadClip(names_.resultPanel);
    builderSound1 = audio.LoadClip(names_.builderSound1);
    builderSound2 = audio.LoadClip(names_.builderSound2);
    manSound = audio.LoadClip(names_.manSound);
    hammerSound = audio.LoadClip(names_.hammerSound);
    speedUpSound = audio.LoadClip(names_.speedUpSound);
    unlockLevelSound = audio.LoadClip(names_.unlockLevelSound);
    audioForMusic = &gameObject().AddComponent<AudioSource>(backGroundMusic, true);
    audioForSound = &gameObject().AddComponent<AudioSource>();
    audioForButtonSound = &gameObject().AddComponent<AudioSource>();
}

void SoundManager::Start() {
    if (Instance != this) {
        return;
    }
    IsSoundOn = SoundSettings::SoundOn();
    IsMusicOn = SoundSettings::MusicOn();
    if (IsMusicOn) {
        audioForMusic->Play();
    } else {
        audioForMusic->Stop(false);
    }
}

void SoundManager::OnDestroy() {
    // A duplicate being destroyed must not clear the pointer to the manager that stays.
    if (Instance == this) {
        Instance = nullptr;
    }
}

void SoundManager::PlayOn(AudioSource* source, const std::optional<AudioClip>& clip) {
    if (!source || !SoundSettings::SoundOn()) {
        return;
    }
    // A source holds one clip at a time, so a new sound replaces the last one on the same source;
    // button clicks have their own and leave other sounds alone.
    source->clip = clip;
    source->Play();
}

void SoundManager::PlaySound(const std::optional<AudioClip>& clip) {
    PlayOn(audioForSound, clip);
}

void SoundManager::PlayButtonSound(const std::optional<AudioClip>& clip) {
    PlayOn(audioForButtonSound, clip);
}

void SoundManager::PauseSound(const std::optional<AudioClip>& clip) {
    (void)clip;
    if (audioForSound) {
        audioForSound->Pause();
    }
}

void SoundManager::ResumeSound() {
    // This goes by the IsSoundOn member, which Start fills, whereas PlayOn asks SoundSettings at
    // each call.
    if (audioForSound && IsSoundOn) {
        audioForSound->UnPause();
    }
}

void SoundManager::StopSound() {
    if (audioForSound) {
        audioForSound->Stop();
    }
}

// The music setting is not consulted here, so a caller that must respect it checks first.
void SoundManager::PlayMusic() {
    if (audioForMusic) {
        audioForMusic->Play();
    }
}

void SoundManager::StopMusic() {
    if (audioForMusic) {
        audioForMusic->Stop(false);
    }
}

void SoundManager::OnButtonClickSound() {
    PlayButtonSound(buttonClick);
}

}  // namespace tb
