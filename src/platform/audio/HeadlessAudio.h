#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/audio/Audio.h"

namespace tb {

// An audio device that plays nothing and records what it was asked to do.
// Clip lengths come from the WAV files of content/sounds (read, not played);
// tests can add clips of their own.
class HeadlessAudio : public Audio {
  public:
    struct Voice {
        AudioClip clip;
        bool loop = false;
        float volume = 1;
        bool paused = false;  // paused on its own (not by the app going to the background)
        // Game seconds of the clip still to play (a voice that does not loop
        // ends when they run out, as on a device); counted from playedSince.
        double left = 0;
        double playedSince = 0;
    };

    std::optional<AudioClip> LoadClip(const std::string& name) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    void SetVolume(VoiceId voice, float volume) override;
    bool IsPlaying(VoiceId voice) const override;
    void PauseAll() override;
    void ResumeAll() override;

    // A clip that needs no file.
    void AddClip(const std::string& name, float length);

    // Every start and every stop, in order, by clip name: the latest
    // kRecordedEvents of each, so a long run does not keep them all.
    static constexpr std::size_t kRecordedEvents = 4096;
    const std::vector<std::string>& Started() const { return started_; }
    const std::vector<std::string>& Stopped() const { return stopped_; }
    // The voices still sounding (or paused): a voice that does not loop is
    // gone once its clip has played to its end.
    const std::map<VoiceId, Voice>& Voices() const;
    // The voices now sounding with that clip (not paused, volume above 0).
    int Audible(const std::string& clip) const;
    // Whether everything is paused because the app is in the background.
    bool AllPaused() const { return allPaused_; }
    void ClearRecord();

  protected:
    VoiceId StartVoice(const AudioClip& clip, bool loop, float volume) override;
    void StopVoice(VoiceId voice) override;
    std::string ClipOf(VoiceId voice) const override;

  private:
    // Forgets the voices whose clip has ended.
    void DropEnded() const;
    static void Record(std::vector<std::string>& record, const std::string& clip);

    std::map<std::string, std::optional<AudioClip>> clips_;
    mutable std::map<VoiceId, Voice> voices_;
    std::vector<std::string> started_;
    std::vector<std::string> stopped_;
    VoiceId nextVoice_ = 1;
    bool allPaused_ = false;
};

}  // namespace tb
