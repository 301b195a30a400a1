#include "platform/audio/WavLength.h"

#include <SDL.h>
#include <fmt/format.h>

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

std::optional<float> WavLength(const std::string& name) {
    const std::string path = Files::ContentPath("sounds/" + name + ".wav");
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
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::Warning(
            fmt::format("Sound \"{}\" cannot be opened at {}: {}", name, path, SDL_GetError()));
        return std::nullopt;
    }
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

}  // namespace tb
