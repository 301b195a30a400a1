/*
 * Ties one clip to at most one device voice, where a voice_ of 0 means none is held.
 */
#include "platform/audio/AudioSource.h"

namespace tb {

void AudioSource::Play() {
    // Comes before the clip check, so playing without a clip still silences the previous sound.
    Stop(false);
    if (!clip) {
        return;
    }
    paused_ = false;
    voice_ = Audio::Current().Play(*clip, loop, EffectiveVolume());
}

void AudioSource::Stop(bool reported) {
    if (voice_ != 0) {
        Audio::Current().Stop(voice_, reported);
        voice_ = 0;
    }
    paused_ = false;
}

void AudioSource::Pause() {
    if (voice_ != 0) {
        Audio::Current().Pause(voice_);
        paused_ = true;
    }
}

void AudioSource::UnPause() {
    if (voice_ != 0 && paused_) {
        Audio::Current().Resume(voice_);
        paused_ = false;
    }
}

bool AudioSource::isPlaying() const {
    return voice_ != 0 && !paused_ && Audio::Current().IsPlaying(voice_);
}

void AudioSource::SetMute(bool mute) {
    mute_ = mute;
    if (voice_ != 0) {
        // A running voice gets its new volume here; changing the volume field alone waits for the
        // next Play or SetMute.
        Audio::Current().SetVolume(voice_, EffectiveVolume());
    }
}

void AudioSource::OnDisable() {
    Stop(false);
}

}  // namespace tb
