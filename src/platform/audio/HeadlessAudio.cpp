/*
 * Stands in for an audio device with bookkeeping alone: a started voice becomes a map entry under
 * a fresh id, and stopping it erases the entry. The other voice calls look the id up and pass over
 * one they do not find. Starts and stops are also logged by clip name, and that log outlives the
 * voices until it is cleared.
 */
#include "platform/audio/HeadlessAudio.h"

#include "platform/audio/ClipLength.h"

namespace tb {

std::optional<AudioClip> HeadlessAudio::LoadClip(const std::string& name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        std::optional<AudioClip> clip;
        // A failure is stored too, as an empty optional, so a missing file is looked for only
        // once.
        if (auto length = ClipLength(name)) {
            clip = AudioClip{name, *length};
        }
        found = clips_.emplace(name, clip).first;
    }
    return found->second;
}

void HeadlessAudio::AddClip(const std::string& name, float length) {
    // Replaces what LoadClip remembered under this name, even a failure.
    clips_[name] = AudioClip{name, length};
}

VoiceId HeadlessAudio::StartVoice(const AudioClip& clip, bool loop, float volume) {
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{clip, loop, volume, false};
    started_.push_back(clip.name);
    return id;
}

void HeadlessAudio::StopVoice(VoiceId voice) {
    auto found = voices_.find(voice);
    if (found != voices_.end()) {
        stopped_.push_back(found->second.clip.name);
        voices_.erase(found);
    }
}

std::string HeadlessAudio::ClipOf(VoiceId voice) const {
    auto found = voices_.find(voice);
    return found == voices_.end() ? std::string() : found->second.clip.name;
}

void HeadlessAudio::Pause(VoiceId voice) {
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.paused = true;
    }
}

void HeadlessAudio::Resume(VoiceId voice) {
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.paused = false;
    }
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.volume = volume;
    }
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    // A paused voice still counts as playing.
    return voices_.contains(voice);
}

// Voices paused on their own stay paused when the app comes back.
void HeadlessAudio::PauseAll() {
    allPaused_ = true;
}

void HeadlessAudio::ResumeAll() {
    allPaused_ = false;
}

int HeadlessAudio::Audible(const std::string& clip) const {
    int count = 0;
    for (const auto& [id, voice] : voices_) {
        // The condition adds 0 or 1: two voices of the clip, one at volume 0, count as 1.
        count += voice.clip.name == clip && !allPaused_ && !voice.paused && voice.volume > 0;
    }
    return count;
}

void HeadlessAudio::ClearRecord() {
    started_.clear();
    stopped_.clear();
}

}  // namespace tb
