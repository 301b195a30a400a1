#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/audio/Audio.h"

struct Mix_Chunk;

namespace tb {

// The audio device through SDL_mixer: every voice on a mixer channel of its
// own (channels are added when all are busy), clips loaded once through
// SDL's file API. A clip's length is read from its file's header when it is
// loaded; its samples are decoded on a loader thread of the device's own
// (the music takes tens of milliseconds), so that the game's start does not
// wait for them: a clip played before it is decoded waits for the rest.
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
    // A clip's samples, made on the loader thread.
    struct Decoding {
        std::string path;
        bool done = false;
        Mix_Chunk* chunk = nullptr;
        std::string error;  // why there is no chunk
        bool reported = false;
    };
    struct Loaded {
        std::shared_ptr<Decoding> decoding;
        AudioClip clip;
    };
    int ChannelOf(VoiceId voice) const;
    // The clip's chunk once decoded (waiting for it); null, logged once, when
    // it cannot be decoded.
    Mix_Chunk* ChunkOf(Loaded& loaded);
    void DecodeQueued();  // the loader thread
    void StopLoader();

    std::mutex decodeMutex_;
    std::condition_variable decodeWanted_, decodeDone_;
    std::deque<std::shared_ptr<Decoding>> decodeQueue_;
    bool decodeStopping_ = false;
    std::thread loader_;

    bool open_ = false;
    std::map<std::string, std::optional<Loaded>> clips_;
    std::vector<VoiceId> channelVoice_;  // the voice on each channel
    std::vector<std::string> channelClip_;
    std::set<VoiceId> paused_;
    VoiceId nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace tb
