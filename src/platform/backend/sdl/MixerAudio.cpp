/*
 * Plays clips on mixer channels while a second thread decodes their samples. LoadClip checks the
 * file, reads its length and queues a Decoding; DecodeQueued fills that in, and StartVoice waits
 * for it through ChunkOf before playing. The queue, the stop flag and the results of decoding are
 * shared under decodeMutex_, while the clip and voice tables are used outside the loader thread. A
 * voice is found again by looking for its number among the channels.
 */
#include "platform/backend/sdl/MixerAudio.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fmt/format.h>

#include "platform/audio/ClipLength.h"
#include "platform/backend/sdl/ContentFile.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {
namespace {
constexpr int kInitialChannels = 16;
}

MixerAudio::MixerAudio() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Warning(fmt::format("No audio device: {}", SDL_GetError()));
        return;
    }
    // On failure the subsystem started above is shut down again, and open_ stays false so that the
    // destructor skips the mixer.
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Warning(fmt::format("No audio device: {}", Mix_GetError()));
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kInitialChannels);
    channelVoice_.assign(kInitialChannels, 0);
    channelClip_.assign(kInitialChannels, {});
}

MixerAudio::~MixerAudio() {
    // The loader is joined first because it writes the chunks freed below. Channels are halted
    // before their chunks go, and the chunks are freed while the mixer is still open.
    StopLoader();
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [name, loaded] : clips_) {
        if (loaded && loaded->decoding->chunk) {
            Mix_FreeChunk(loaded->decoding->chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void MixerAudio::StopLoader() {
    {
        std::lock_guard lock(decodeMutex_);
        // Set under the lock, so the loader cannot miss it between testing its condition and going
        // to sleep. A clip already being decoded is finished first, and the join waits for it.
        decodeStopping_ = true;
        // Clips not started are never decoded (nothing of them to free).
        decodeQueue_.clear();
    }
    decodeWanted_.notify_all();
    if (loader_.joinable()) {
        loader_.join();
    }
}

void MixerAudio::DecodeQueued() {
    std::unique_lock lock(decodeMutex_);
    while (true) {
        decodeWanted_.wait(lock, [this] { return decodeStopping_ || !decodeQueue_.empty(); });
        if (decodeStopping_) {
            return;
        }
        // A shared owner, so the Decoding outlives its removal from the queue.
        std::shared_ptr<Decoding> decoding = decodeQueue_.front();
        decodeQueue_.pop_front();
        // Reading and decoding run unlocked, so LoadClip can queue more clips meanwhile.
        lock.unlock();
        // Read through the content interface (a phone's package, an archive).
        std::string why;
        const std::optional<std::string> bytes =
            Files::ReadText(decoding->path, &why, kMaxClipBytes);
        Mix_Chunk* chunk = nullptr;
        if (bytes) {
            // The stream only points into bytes, which is enough because the samples are fully
            // loaded before bytes goes out of scope. The 1 below has the mixer close the stream.
            SDL_RWops* file = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
            chunk = file ? Mix_LoadWAV_RW(file, 1) : nullptr;
            if (!chunk) {
                why = Mix_GetError();
            }
        }
        lock.lock();
        // The results are written under the lock and before the notification, so a waiter that
        // sees done also sees the chunk or the error.
        decoding->chunk = chunk;
        decoding->error = chunk ? std::string() : why;
        decoding->done = true;
        decodeDone_.notify_all();
    }
}

std::optional<AudioClip> MixerAudio::LoadClip(const std::string& name) {
    // Failures are remembered too, as an empty entry: a missing sound is checked and logged once,
    // and later calls return nothing straight away.
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        std::optional<Loaded> loaded;
        const std::string path = ClipPath(name);
        if (IsLoadableContentFile(path, kMaxClipBytes, fmt::format("Sound \"{}\"", name))) {
            // The length from the header (ClipLength logs a file it cannot read).
            if (const std::optional<float> length = ClipLength(name)) {
                auto decoding = std::make_shared<Decoding>();
                decoding->path = path;
                {
                    std::lock_guard lock(decodeMutex_);
                    decodeQueue_.push_back(decoding);
                    // The thread starts with the first clip queued and then serves all later ones.
                    if (!loader_.joinable()) {
                        loader_ = std::thread([this] { DecodeQueued(); });
                    }
                }
                decodeWanted_.notify_one();
                loaded = Loaded{std::move(decoding), AudioClip{name, *length}};
            }
        }
        found = clips_.emplace(name, loaded).first;
    }
    if (!found->second) {
        return std::nullopt;
    }
    return found->second->clip;
}

Mix_Chunk* MixerAudio::ChunkOf(Loaded& loaded) {
    Decoding& decoding = *loaded.decoding;
    std::unique_lock lock(decodeMutex_);
    // Blocks the caller until this clip is decoded, including those queued ahead of it.
    decodeDone_.wait(lock, [&decoding] { return decoding.done; });
    if (!decoding.chunk && !decoding.reported) {
        decoding.reported = true;
        Log::Warning(
            fmt::format("Sound \"{}\" cannot be read: {}", loaded.clip.name, decoding.error));
    }
    return decoding.chunk;
}

// Returns 0 when nothing plays; real voices count up from 1. A clip not loaded yet is loaded here.
VoiceId MixerAudio::StartVoice(const AudioClip& clip, bool loop, float volume) {
    auto found = clips_.find(clip.name);
    if (found == clips_.end() || !found->second) {
        if (!LoadClip(clip.name)) {
            return 0;
        }
        found = clips_.find(clip.name);
    }
    Mix_Chunk* chunk = ChunkOf(*found->second);
    if (!chunk) {
        return 0;
    }
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: add more, so effects keep overlapping.
        const int count = static_cast<int>(channelVoice_.size()) * 2;
        Mix_AllocateChannels(count);
        channelVoice_.resize(count, 0);
        channelClip_.resize(count);
        channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning(fmt::format("Sound \"{}\" could not play: {}", clip.name, Mix_GetError()));
        return 0;
    }
    // The mixer counts volume from 0 to 128, so 0.5 becomes 64.
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    // A voice started during PauseAll waits on its channel until ResumeAll.
    if (allPaused_) {
        Mix_Pause(channel);
    }
    const VoiceId id = nextVoice_++;
    // Replaces the number of a voice that ended on this channel, which ChannelOf then no longer
    // finds.
    channelVoice_[channel] = id;
    channelClip_[channel] = clip.name;
    return id;
}

// A voice that ended by itself is still found until its channel is reused, so ClipOf and IsPlaying
// also ask the mixer.
int MixerAudio::ChannelOf(VoiceId voice) const {
    for (size_t channel = 0; channel < channelVoice_.size(); ++channel) {
        if (channelVoice_[channel] == voice) {
            return static_cast<int>(channel);
        }
    }
    return -1;
}

void MixerAudio::StopVoice(VoiceId voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channelVoice_[channel] = 0;
        channelClip_[channel].clear();
    }
    // Done even when no channel was found, so that a voice whose channel was reused leaves no
    // pause mark.
    paused_.erase(voice);
}

std::string MixerAudio::ClipOf(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) ? channelClip_[channel] : std::string();
}

void MixerAudio::Pause(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Pause(channel);
        paused_.insert(voice);
    }
}

void MixerAudio::Resume(VoiceId voice) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        paused_.erase(voice);
        // While everything is paused only the voice's own mark is removed; ResumeAll then starts
        // it.
        if (!allPaused_) {
            Mix_Resume(channel);
        }
    }
}

void MixerAudio::SetVolume(VoiceId voice, float volume) {
    if (const int channel = ChannelOf(voice); channel >= 0) {
        Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    }
}

bool MixerAudio::IsPlaying(VoiceId voice) const {
    const int channel = ChannelOf(voice);
    // The mixer counts a paused channel as playing, so a paused voice is reported as playing.
    return channel >= 0 && Mix_Playing(channel);
}

void MixerAudio::PauseAll() {
    allPaused_ = true;
    // The marks in paused_ are left alone, so ResumeAll can tell which voices had been paused
    // singly.
    Mix_Pause(-1);
}

void MixerAudio::ResumeAll() {
    allPaused_ = false;
    // Voices paused on their own stay paused.
    for (size_t channel = 0; channel < channelVoice_.size(); ++channel) {
        if (channelVoice_[channel] != 0 && !paused_.contains(channelVoice_[channel])) {
            Mix_Resume(static_cast<int>(channel));
        }
    }
}

}  // namespace tb
