#pragma once

#include <optional>
#include <string>

namespace tb {

// The path of a clip's file: content/sounds/NAME.wav, else NAME.ogg.
std::string ClipPath(const std::string& name);

// The length in seconds of content/sounds/NAME.wav, read through SDL's file
// API without an audio device; nothing (after a warning) when it is missing
// or not a WAV file SDL can read.
std::optional<float> WavLength(const std::string& name);

}  // namespace tb
