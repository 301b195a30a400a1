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

namespace tb {

inline void PrintTo(const PrefEntry& entry, std::ostream* out) {
    *out << '"' << entry.key << "\": ";
    if (const auto* number = std::get_if<std::int32_t>(&entry.value)) {
        *out << *number;
    } else {
        *out << '"' << std::get<std::string>(entry.value) << '"';
    }
}

namespace test {

// Collects the log lines written while it lives.
class CapturedLog {
  public:
    std::vector<std::string> Lines(LogLevel level) const {
        std::vector<std::string> texts;
        for (const auto& [lineLevel, text] : lines_) {
            if (lineLevel == level) {
                texts.push_back(text);
            }
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Lines(LogLevel::Error); }

  private:
    std::vector<std::pair<LogLevel, std::string>> lines_;
    ScopedLogSink sink_{[this](LogLevel level, std::string_view text) {
        lines_.emplace_back(level, std::string(text));
    }};
};

inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

}  // namespace test
}  // namespace tb
