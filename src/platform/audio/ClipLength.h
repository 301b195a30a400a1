#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace tb {

// Effects and music are a few megabytes at most: a sound file larger than
// this is not one, and is not read.
inline constexpr std::uint64_t kMaxClipBytes = 64u << 20;

// The path of a clip's file: content/sounds/NAME.wav, else NAME.ogg.
std::string ClipPath(const std::string& name);

// The length in seconds of the clip's file (ClipPath: WAV, or Ogg Vorbis),
// read through SDL's file API without an audio device; nothing (after a log
// line) when it is missing, not a regular file of at most kMaxClipBytes, or
// not a sound file that can be read.
std::optional<float> ClipLength(const std::string& name);

}  // namespace tb
