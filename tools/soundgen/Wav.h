#pragma once

#include <filesystem>

#include "Buffer.h"

namespace tb::soundgen {

// Writes the buffer as a 16-bit PCM mono WAV file. Samples are clamped to
// [-1, 1]. Returns false when the file cannot be written.
bool WriteWav(const std::filesystem::path& file, const Buffer& buffer);

}  // namespace tb::soundgen
