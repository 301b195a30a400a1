/*
 * Plays one clip on its own object and uses the object's active flag to tell whether the voice is
 * taken.
 */
#include "sound/SoundFx.h"

#include "platform/core/GameObject.h"

namespace tb {

void SoundFx::Awake() {
    audioSource = gameObject().GetComponent<AudioSource>();
    if (!audioSource) {
        audioSource = &gameObject().AddComponent<AudioSource>();
    }
}

void SoundFx::Play(const AudioClip& clip) {
    audioSource->clip = clip;
    audioSource->Play();
    // A clip of 1.5 s frees its voice after 1.6 s.
    Invoke("KillSoundFx", clip.length + kReleaseDelay, [this] { KillSoundFx(); });
}

void SoundFx::KillSoundFx() {
    gameObject().SetActive(false);
}

bool SoundFx::InUse() const {
    return gameObject().activeSelf() && !gameObject().IsDestroyed();
}

}  // namespace tb
