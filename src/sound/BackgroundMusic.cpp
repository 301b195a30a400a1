/*
 * Keeps one looping music source alive across scenes and ties its mute state to the stored music
 * switch.
 */
#include "sound/BackgroundMusic.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "sound/SoundSettings.h"

namespace tb {

void BackgroundMusic::Awake() {
    for (BackgroundMusic* other : SceneGraph::Current().FindObjectsOfType<BackgroundMusic>(true)) {
        // Only an instance that already has its source counts, so the first to wake stays.
        if (other != this && other->audioSource) {
            duplicate_ = true;
            GameObject::Destroy(gameObject());
            return;
        }
    }
    audioSource =
        &gameObject().AddComponent<AudioSource>(Audio::Current().LoadClip(clipName_), true);
    if (!gameObject().transform().parent()) {
        gameObject().SetPersistent(true);
    }
    if (!SoundSettings::MusicOn()) {
        // Muted, not stopped: Start still plays the clip, so SwitchMusic can bring it back by
        // unmuting.
        audioSource->SetMute(true);
    }
}

void BackgroundMusic::SwitchMusic(bool on) {
    SoundSettings::StoreMusicOn(on);
    if (auto* music = SceneGraph::Current().FindObjectOfType<BackgroundMusic>()) {
        music->audioSource->SetMute(!on);
    }
}

void BackgroundMusic::Start() {
    if (!duplicate_ && audioSource && !audioSource->isPlaying()) {
        audioSource->Play();
    }
}

}  // namespace tb
