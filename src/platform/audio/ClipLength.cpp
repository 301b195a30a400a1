#include "platform/audio/ClipLength.h"

#include <SDL.h>
#include <fmt/format.h>
// Only the callbacks given here; the header's own stdio ones are unused.
#define OV_EXCLUDE_STATIC_CALLBACKS
#include <vorbis/vorbisfile.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

std::string ClipPath(const std::string& name) {
    std::string wav = Files::ContentPath("sounds/" + name + ".wav");
    if (Files::Exists(wav)) {
        return wav;
    }
    std::string ogg = Files::ContentPath("sounds/" + name + ".ogg");
    return Files::Exists(ogg) ? ogg : wav;
}

namespace {

// vorbisfile reads through SDL's file API, so that on a phone the sound can
// come from the package.
std::size_t ReadFromFile(void* into, std::size_t size, std::size_t count, void* file) {
    return SDL_RWread(static_cast<SDL_RWops*>(file), into, size, count);
}
int SeekInFile(void* file, ogg_int64_t offset, int whence) {
    const int from = whence == SEEK_CUR   ? RW_SEEK_CUR
                     : whence == SEEK_END ? RW_SEEK_END
                                          : RW_SEEK_SET;
    return SDL_RWseek(static_cast<SDL_RWops*>(file), offset, from) < 0 ? -1 : 0;
}
long TellInFile(void* file) {
    return static_cast<long>(SDL_RWtell(static_cast<SDL_RWops*>(file)));
}

// The exact length of an Ogg Vorbis file: its sample count over its rate.
std::optional<float> OggLength(const std::string& name, SDL_RWops* file) {
    const ov_callbacks callbacks{ReadFromFile, SeekInFile, nullptr, TellInFile};
    OggVorbis_File vorbis;
    if (ov_open_callbacks(file, &vorbis, nullptr, 0, callbacks) != 0) {
        SDL_RWclose(file);
        Log::Warning(fmt::format("Sound \"{}\" is not a readable Ogg Vorbis file", name));
        return std::nullopt;
    }
    const ogg_int64_t samples = ov_pcm_total(&vorbis, -1);
    const vorbis_info* info = ov_info(&vorbis, -1);
    const long rate = info ? info->rate : 0;
    ov_clear(&vorbis);
    SDL_RWclose(file);
    if (samples < 0 || rate <= 0) {
        Log::Warning(fmt::format("Sound \"{}\" has no length in its Ogg Vorbis stream", name));
        return std::nullopt;
    }
    return static_cast<float>(samples) / static_cast<float>(rate);
}

std::optional<float> WavLength(const std::string& name, SDL_RWops* file) {
    SDL_AudioSpec format;
    Uint8* buffer = nullptr;
    Uint32 bytes = 0;
    if (!SDL_LoadWAV_RW(file, 1, &format, &buffer, &bytes)) {
        Log::Warning(
            fmt::format("Sound \"{}\" is not a readable WAV file: {}", name, SDL_GetError()));
        return std::nullopt;
    }
    SDL_FreeWAV(buffer);
    const int frameBytes = SDL_AUDIO_BITSIZE(format.format) / 8 * format.channels;
    if (frameBytes <= 0 || format.freq <= 0) {
        return 0.0f;
    }
    const auto wholeFrames = bytes / frameBytes;  // a partial frame at the end is not heard
    return static_cast<float>(wholeFrames) / static_cast<float>(format.freq);
}

}  // namespace

std::optional<float> ClipLength(const std::string& name) {
    const std::string path = ClipPath(name);
    // A folder, a pipe, a device or a huge file where a sound should be would
    // crash, block or exhaust the reader: only a regular file of sane size is
    // opened.
    if (const std::optional<std::string> problem = Files::RegularFileProblem(path, kMaxClipBytes)) {
        std::error_code error;
        if (!std::filesystem::exists(std::filesystem::symlink_status(path, error))) {
            Log::Warning(fmt::format("Sound \"{}\" not found at {}", name, path));
        } else {
            Log::Error(
                fmt::format("Sound \"{}\" at {}: {}; it is not loaded", name, path, *problem));
        }
        return std::nullopt;
    }
    // Read through the content interface (a phone's package, an archive).
    std::string why;
    const std::optional<std::string> bytes = Files::ReadText(path, &why, kMaxClipBytes);
    SDL_RWops* file =
        bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    if (!file) {
        Log::Warning(fmt::format("Sound \"{}\" cannot be read at {}: {}", name, path,
                                 bytes ? SDL_GetError() : why.c_str()));
        return std::nullopt;
    }
    return path.ends_with(".ogg") ? OggLength(name, file) : WavLength(name, file);
}

}  // namespace tb
