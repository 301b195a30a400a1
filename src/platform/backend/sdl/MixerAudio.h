#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace tb {

// The audio device through SDL_mixer: every voice on a mixer channel of its
// own (channels are added when all are busy), clips loaded once through
// SDL's file API.
class MixerAudio : public Audio {
  public:
    // Opens the device; Ok() is false (after a warning) when there is none.
    MixerAudio();
    ~MixerAudio() override;
    bool Ok() const { return open_; }

    std::optional<AudioClip> LoadClip(const std::string& name) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void PauseAll() override;
    void ResumeAll() override;

  protected:
    VoiceId StartVoice(const AudioClip& clip, bool loop, float volume) override;
    void StopVoice(VoiceId voice) override;
    std::string ClipOf(VoiceId voice) const override;

  private:
    struct Loaded {
        Mix_Chunk* chunk = nullptr;
        AudioClip clip;
    };
    int ChannelOf(VoiceId voice) const;

    bool open_ = false;
    std::map<std::string, std::optional<Loaded>> clips_;
    std::vector<VoiceId> channelVoice_;  // the voice on each channel
    std::vector<std::string> channelClip_;
    std::set<VoiceId> paused_;
    VoiceId nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace tb
