#include "platform/audio/HeadlessAudio.h"

#include "platform/audio/ClipLength.h"
#include "platform/time/GameTime.h"

namespace tb {

namespace {

// A voice's clip runs while the game runs and while neither it nor the app is paused.
bool Running(const HeadlessAudio::Voice& voice, bool allPaused) {
    return !voice.loop && !voice.paused && !allPaused;
}

}  // namespace

void HeadlessAudio::Record(std::vector<std::string>& record, const std::string& clip) {
    if (record.size() >= kRecordedEvents) {
        record.erase(record.begin(), record.begin() + kRecordedEvents / 2);
    }
    record.push_back(clip);
}

void HeadlessAudio::DropEnded() const {
    const double now = GameTime::time();
    std::erase_if(voices_, [&](const auto& entry) {
        const Voice& voice = entry.second;
        return Running(voice, allPaused_) && now - voice.playedSince > voice.left;
    });
}

const std::map<VoiceId, HeadlessAudio::Voice>& HeadlessAudio::Voices() const {
    DropEnded();
    return voices_;
}

std::optional<AudioClip> HeadlessAudio::LoadClip(const std::string& name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        std::optional<AudioClip> clip;
        if (auto length = ClipLength(name)) {
            clip = AudioClip{name, *length};
        }
        found = clips_.emplace(name, clip).first;
    }
    return found->second;
}

void HeadlessAudio::AddClip(const std::string& name, float length) {
    clips_[name] = AudioClip{name, length};
}

VoiceId HeadlessAudio::StartVoice(const AudioClip& clip, bool loop, float volume) {
    DropEnded();
    VoiceId id = nextVoice_++;
    voices_[id] = Voice{clip, loop, volume, false, clip.length, GameTime::time()};
    Record(started_, clip.name);
    return id;
}

void HeadlessAudio::StopVoice(VoiceId voice) {
    auto found = voices_.find(voice);
    if (found != voices_.end()) {
        Record(stopped_, found->second.clip.name);
        voices_.erase(found);
    }
}

std::string HeadlessAudio::ClipOf(VoiceId voice) const {
    auto found = voices_.find(voice);
    return found == voices_.end() ? std::string() : found->second.clip.name;
}

void HeadlessAudio::Pause(VoiceId voice) {
    DropEnded();
    if (auto found = voices_.find(voice); found != voices_.end() && !found->second.paused) {
        if (Running(found->second, allPaused_)) {
            found->second.left -= GameTime::time() - found->second.playedSince;
        }
        found->second.paused = true;
    }
}

void HeadlessAudio::Resume(VoiceId voice) {
    if (auto found = voices_.find(voice); found != voices_.end() && found->second.paused) {
        found->second.paused = false;
        found->second.playedSince = GameTime::time();
    }
}

void HeadlessAudio::SetVolume(VoiceId voice, float volume) {
    if (auto found = voices_.find(voice); found != voices_.end()) {
        found->second.volume = volume;
    }
}

bool HeadlessAudio::IsPlaying(VoiceId voice) const {
    DropEnded();
    return voices_.contains(voice);
}

// Voices paused on their own stay paused when the app comes back.
void HeadlessAudio::PauseAll() {
    DropEnded();
    if (allPaused_) {
        return;
    }
    const double now = GameTime::time();
    for (auto& [id, voice] : voices_) {
        if (Running(voice, false)) {
            voice.left -= now - voice.playedSince;
        }
    }
    allPaused_ = true;
}

void HeadlessAudio::ResumeAll() {
    if (!allPaused_) {
        return;
    }
    const double now = GameTime::time();
    for (auto& [id, voice] : voices_) {
        voice.playedSince = now;
    }
    allPaused_ = false;
}

int HeadlessAudio::Audible(const std::string& clip) const {
    DropEnded();
    int count = 0;
    for (const auto& [id, voice] : voices_) {
        count += voice.clip.name == clip && !allPaused_ && !voice.paused && voice.volume > 0;
    }
    return count;
}

void HeadlessAudio::ClearRecord() {
    started_.clear();
    stopped_.clear();
}

}  // namespace tb
