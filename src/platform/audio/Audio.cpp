#include "platform/audio/Audio.h"

#include "platform/audio/HeadlessAudio.h"
#include "platform/core/ServiceSlot.h"

namespace tb {

namespace {

Audio::Observer& CurrentObserver() {
    static Audio::Observer observer;
    return observer;
}

}  // namespace

// The installed audio, or the built-in stand-in.
using Slot = ServiceSlot<Audio, HeadlessAudio>;

Audio::~Audio() {
    Slot::Forget(this);
}

Audio& Audio::Current() {
    return Slot::Current();
}

void Audio::Use(Audio* audio) {
    Slot::Use(audio);
}

void Audio::SetObserver(Observer observer) {
    CurrentObserver() = std::move(observer);
}

VoiceId Audio::Play(const AudioClip& clip, bool loop, float volume) {
    VoiceId voice = StartVoice(clip, loop, volume);
    if (voice != 0 && CurrentObserver()) {
        CurrentObserver()(true, clip.name);
    }
    return voice;
}

void Audio::Stop(VoiceId voice, bool reported) {
    if (voice == 0) {
        return;
    }
    std::string clip = ClipOf(voice);
    if (clip.empty()) {
        return;
    }
    StopVoice(voice);
    if (reported && CurrentObserver()) {
        CurrentObserver()(false, clip);
    }
}

}  // namespace tb
