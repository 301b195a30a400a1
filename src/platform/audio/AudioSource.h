#pragma once

#include <optional>
#include <string>

#include "platform/audio/Audio.h"
#include "platform/core/Component.h"

namespace tb {

// A place sound comes from: one clip at a time on one voice. Playing again
// cuts off what it was playing. Muting keeps the voice running silently, so
// music unmuted later is where it would have been. Stops when its object is
// deactivated or destroyed.
class AudioSource : public Behaviour {
  public:
    AudioSource() = default;
    explicit AudioSource(std::optional<AudioClip> clip, bool loop = false)
        : clip(std::move(clip)), loop(loop) {}

    std::optional<AudioClip> clip;
    bool loop = false;
    float volume = 1;

    void Play();
    // Stops the voice; `reported` as in Audio::Stop.
    void Stop(bool reported = true);
    void Pause();
    void UnPause();
    bool isPlaying() const;
    bool paused() const { return paused_; }

    bool mute() const { return mute_; }
    void SetMute(bool mute);

    void OnDisable() override;

  private:
    float EffectiveVolume() const { return mute_ ? 0.0f : volume; }

    VoiceId voice_ = 0;
    bool mute_ = false;
    bool paused_ = false;
};

}  // namespace tb
