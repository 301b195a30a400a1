#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tb {

// The game's music: a looping source on an object that lives across scene
// changes, muted while "music_enabled" is stored as 0. Only one plays: a
// second one brought in by a later scene removes itself.
class BackgroundMusic : public Behaviour {
  public:
    explicit BackgroundMusic(std::string clipName = "music_loop")
        : clipName_(std::move(clipName)) {}

    AudioSource* audioSource = nullptr;

    void Awake() override;
    void Start() override;

    // Stores the music switch ("music_enabled") and mutes or unmutes the
    // music playing now.
    static void SwitchMusic(bool on);

  private:
    std::string clipName_;
    bool duplicate_ = false;
};

}  // namespace tb
