#pragma once

#include <functional>
#include <optional>
#include <string>

namespace tb {

// A sound file of content/sounds, by name (file name without extension).
struct AudioClip {
    std::string name;
    float length = 0;  // seconds
};

// One voice of the audio device: a clip playing on its own, so that effects
// overlap. Ids are never reused within a run; 0 is no voice.
using VoiceId = unsigned;

// The audio device as the game sees it. Each effect plays on a voice of its
// own; music is a looping voice like any other, so several music sources
// can exist. Until a backend installs its device, a recording device that
// plays nothing answers (headless runs and unit tests).
class Audio {
  public:
    virtual ~Audio();

    static Audio& Current();
    // Installs the device every call goes to; nullptr goes back to the built-in one.
    static void Use(Audio* audio);

    // Called when a voice starts and when it is stopped on purpose (not when
    // it simply ends); the script driver prints its sound lines from here.
    using Observer = std::function<void(bool started, const std::string& clip)>;
    static void SetObserver(Observer observer);

    // The clip of that name, loaded once; nothing (and a warning) when there is no such file.
    virtual std::optional<AudioClip> LoadClip(const std::string& name) = 0;

    VoiceId Play(const AudioClip& clip, bool loop, float volume);
    // Stops a voice. `reported` tells the observer (a stop the player hears);
    // returning a finished voice to its pool is not reported.
    void Stop(VoiceId voice, bool reported = true);
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;
    virtual void SetVolume(VoiceId voice, float volume) = 0;
    virtual bool IsPlaying(VoiceId voice) const = 0;

    // The app went to the background / came back: everything pauses and resumes.
    virtual void PauseAll() = 0;
    virtual void ResumeAll() = 0;

  protected:
    virtual VoiceId StartVoice(const AudioClip& clip, bool loop, float volume) = 0;
    virtual void StopVoice(VoiceId voice) = 0;
    // The clip name of a voice that is playing or paused, or empty.
    virtual std::string ClipOf(VoiceId voice) const = 0;
};

}  // namespace tb
