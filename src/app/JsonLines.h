#pragma once

#include <cstdio>

#include <nlohmann/json.hpp>

namespace tb {

// The driver's output: one JSON object per line, flushed as it is written.
class JsonLines {
  public:
    explicit JsonLines(std::FILE* out = stdout) : out_(out) {}

    void Write(const nlohmann::ordered_json& line) {
        const std::string text =
            line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
        std::fwrite(text.data(), 1, text.size(), out_);
        std::fputc('\n', out_);
        std::fflush(out_);
    }

  private:
    std::FILE* out_;
};

}  // namespace tb
