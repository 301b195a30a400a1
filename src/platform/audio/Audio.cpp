/*
 * Wraps the device's own start and stop of a voice so that one observer, shared by the whole
 * process, hears of them.
 */
#include "platform/audio/Audio.h"

namespace tb {

namespace {

Audio::Observer& CurrentObserver() {
    static Audio::Observer observer;
    return observer;
}

}  // namespace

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
    // Read before StopVoice, after which the device may no longer know the voice's clip.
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
