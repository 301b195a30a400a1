#pragma once

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tb {

// One pooled voice of a SoundSystem: plays a clip, then goes back to its
// pool 0.1 s after the clip ends.
class SoundFx : public Behaviour {
  public:
    static constexpr float kReleaseDelay = 0.1f;

    AudioSource* audioSource = nullptr;

    void Awake() override;
    void Play(const AudioClip& clip);
    // Returns the voice to its pool, which stops it.
    void KillSoundFx();
    bool InUse() const;
};

}  // namespace tb
