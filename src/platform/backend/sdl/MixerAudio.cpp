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
    if (!open_) {
        return;
    }
    Mix_HaltChannel(-1);
    for (auto& [name, loaded] : clips_) {
        if (loaded) {
            Mix_FreeChunk(loaded->chunk);
        }
    }
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::optional<AudioClip> MixerAudio::LoadClip(const std::string& name) {
    auto found = clips_.find(name);
    if (found == clips_.end()) {
        std::optional<Loaded> loaded;
        const std::string path = ClipPath(name);
        // Read through the content interface (a phone's package, an archive).
        std::optional<std::string> bytes;
        if (IsLoadableContentFile(path, kMaxClipBytes, fmt::format("Sound \"{}\"", name))) {
            std::string why;
            bytes = Files::ReadText(path, &why, kMaxClipBytes);
            if (!bytes) {
                Log::Warning(fmt::format("Sound \"{}\" cannot be read: {}", name, why));
            }
        }
        SDL_RWops* file =
            bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
        if (file) {
            if (Mix_Chunk* chunk = Mix_LoadWAV_RW(file, 1)) {
                int frequency = 44100, channels = 2;
                Uint16 format = AUDIO_S16SYS;
                Mix_QuerySpec(&frequency, &format, &channels);
                const int frameBytes = SDL_AUDIO_BITSIZE(format) / 8 * channels;
                const float length = frameBytes > 0 && frequency > 0
                                         ? static_cast<float>(chunk->alen / frameBytes) / frequency
                                         : 0;
                loaded = Loaded{chunk, AudioClip{name, length}};
            } else {
                Log::Warning(fmt::format("Sound \"{}\" cannot be read: {}", name, Mix_GetError()));
            }
        }
        found = clips_.emplace(name, loaded).first;
    }
    if (!found->second) {
        return std::nullopt;
    }
    return found->second->clip;
}

VoiceId MixerAudio::StartVoice(const AudioClip& clip, bool loop, float volume) {
    auto found = clips_.find(clip.name);
    if (found == clips_.end() || !found->second) {
        if (!LoadClip(clip.name)) {
            return 0;
        }
        found = clips_.find(clip.name);
    }
    int channel = Mix_PlayChannel(-1, found->second->chunk, loop ? -1 : 0);
    if (channel < 0) {
        // Every channel busy: add more, so effects keep overlapping.
        const int count = static_cast<int>(channelVoice_.size()) * 2;
        Mix_AllocateChannels(count);
        channelVoice_.resize(count, 0);
        channelClip_.resize(count);
        channel = Mix_PlayChannel(-1, found->second->chunk, loop ? -1 : 0);
    }
    if (channel < 0) {
        Log::Warning(fmt::format("Sound \"{}\" could not play: {}", clip.name, Mix_GetError()));
        return 0;
    }
    Mix_Volume(channel, static_cast<int>(volume * MIX_MAX_VOLUME));
    if (allPaused_) {
        Mix_Pause(channel);
    }
    const VoiceId id = nextVoice_++;
    channelVoice_[channel] = id;
    channelClip_[channel] = clip.name;
    return id;
}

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
    return channel >= 0 && Mix_Playing(channel);
}

void MixerAudio::PauseAll() {
    allPaused_ = true;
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
