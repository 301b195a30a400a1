/*
 * Helpers for the preference tests: a readable printout of an entry for failure messages, and
 * whole-file access in binary, so that bytes on disk compare exactly.
 */
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PrefValue.h"
#include "support/LogCapture.h"

namespace tb {

// GoogleTest finds this by the argument's namespace. A number prints bare, as in "front_test": 12,
// and a string in quotes.
inline void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << '"' << entry.key << "\": ";
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
        *out << *number;
    } else {
        *out << '"' << std::get<std::string>(entry.value) << '"';
    }
}

namespace test {

// The shared log capture, by the name these tests use.
using CapturedLog = LogCapture;

inline std::string ReadBytes(const std::filesystem::path& file) {
    // A file that can't be opened reads as empty.
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test
}  // namespace tb
