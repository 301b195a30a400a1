/*
 * Writes the header with sizes computed up front from the sample count, then streams the samples,
 * so it never has to seek back to fill in a length.
 */
#include "Wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tb::soundgen {
namespace {

// Splitting the value by shifts fixes the byte order in the file, whatever the machine's own order
// is.
void Put16(std::ofstream& stream, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    stream.write(bytes, 2);
}

void Put32(std::ofstream& stream, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xff), static_cast<char>((value >> 8) & 0xff),
                           static_cast<char>((value >> 16) & 0xff),
                           static_cast<char>((value >> 24) & 0xff)};
    stream.write(bytes, 4);
}

}  // namespace

bool WriteWav(const std::filesystem::path& file, const Buffer& buffer) {
    std::ofstream stream(file, std::ios::binary | std::ios::trunc);
    if (!stream) {
        return false;
    }
    const auto rate = static_cast<std::uint32_t>(buffer.Rate());
    const auto dataBytes = static_cast<std::uint32_t>(buffer.Size() * 2);
    // RIFF header, "fmt " chunk (PCM, mono, 16 bits), "data" chunk; little-endian.
    stream.write("RIFF", 4);
    // The 36 counts the header bytes after this field: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's name and size.
    Put32(stream, 36 + dataBytes);
    stream.write("WAVE", 4);
    stream.write("fmt ", 4);
    Put32(stream, 16);
    Put16(stream, 1);
    Put16(stream, 1);
    Put32(stream, rate);
    Put32(stream, rate * 2);
    Put16(stream, 2);
    Put16(stream, 16);
    stream.write("data", 4);
    Put32(stream, dataBytes);
    for (float sample : buffer.Samples()) {
        const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        // Scaling by 32767 maps 1.0 and -1.0 to 32767 and -32767, so both ends fit in 16 bits.
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        Put16(stream, static_cast<std::uint16_t>(value));
    }
    return static_cast<bool>(stream);
}

}  // namespace tb::soundgen
