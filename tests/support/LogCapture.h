#pragma once

#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "platform/log/Log.h"

namespace tb::test {

// Collects the app log while it lives: the one log capture of the tests.
class LogCapture {
  public:
    struct Line {
        LogLevel Level;
        std::string Text;
    };

    LogCapture()
        : sink_([this](LogLevel level, std::string_view text) {
              lines_.push_back({level, std::string(text)});
          }) {}

    const std::vector<Line>& Lines() const { return lines_; }

    // The texts of the lines of one level, in order.
    std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : lines_) {
            if (line.Level == level) {
                texts.push_back(line.Text);
            }
        }
        return texts;
    }
    std::vector<std::string> Errors() const { return Texts(LogLevel::Error); }
    std::vector<std::string> Warnings() const { return Texts(LogLevel::Warning); }

    // Lines of this level that contain every one of the fragments.
    int Count(LogLevel level, std::initializer_list<std::string_view> fragments = {}) const {
        int count = 0;
        for (const Line& line : lines_) {
            bool matches = line.Level == level;
            for (std::string_view fragment : fragments) {
                matches = matches && line.Text.find(fragment) != std::string::npos;
            }
            count += matches ? 1 : 0;
        }
        return count;
    }

    // Everything logged, for failure messages.
    std::string Dump() const {
        std::string text;
        for (const Line& line : lines_) {
            text += "  [" + std::string(LogLevelName(line.Level)) + "] " + line.Text + "\n";
        }
        return text.empty() ? "  (nothing logged)\n" : text;
    }

  private:
    std::vector<Line> lines_;
    ScopedLogSink sink_;
};

}  // namespace tb::test
