#pragma once

#include <optional>
#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Component.h"

namespace tb {

// The names of the menu clips in content/sounds.
struct SoundManagerClips {
    std::string backGroundMusic = "music_loop";
    std::string buttonClick = "ButtonClick";
    std::string resultPanel = "ResultPanel";
    std::string builderSound1 = "BuilderSound1";
    std::string builderSound2 = "BuilderSound2";
    std::string manSound = "ManSound";
    std::string hammerSound = "HammerSound";
    std::string speedUpSound = "SpeedUpSound";
    std::string unlockLevelSound = "UnlockLevelSound";
};

// The app-wide player of the menus' clips: music, effects and button clicks
// on three sources of their own. One instance lives for the whole run; a
// second one brought in by a later scene removes itself.
class SoundManager : public Behaviour {
  public:
    explicit SoundManager(SoundManagerClips clips = {}) : names_(std::move(clips)) {}

    static SoundManager* Instance;

    bool IsSoundOn = true;
    bool IsMusicOn = true;
    AudioSource* audioForMusic = nullptr;
    AudioSource* audioForSound = nullptr;
    AudioSource* audioForButtonSound = nullptr;

    std::optional<AudioClip> backGroundMusic, buttonClick, resultPanel, builderSound1,
        builderSound2, manSound, hammerSound, speedUpSound, unlockLevelSound;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void PlaySound(const std::optional<AudioClip>& clip);
    void PlayButtonSound(const std::optional<AudioClip>& clip);
    void PauseSound(const std::optional<AudioClip>& clip);
    void ResumeSound();
    void StopSound();
    void PlayMusic();
    void StopMusic();

    void OnButtonClickSound();

  private:
    void PlayOn(AudioSource* source, const std::optional<AudioClip>& clip);

    SoundManagerClips names_;
};

}  // namespace tb
