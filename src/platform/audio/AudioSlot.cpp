// Where the audio device in use is kept. Apart from Audio.cpp so that the
// interface does not include the headless stand-in that takes its place.
#include "platform/audio/Audio.h"
#include "platform/audio/HeadlessAudio.h"
#include "platform/core/ServiceSlot.h"

namespace tb {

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

}  // namespace tb
