#pragma once

#include <functional>
#include <string_view>

namespace tb {

enum class LogLevel { Info, Warning, Error };

std::string_view LogLevelName(LogLevel level);

// The app log. Every line goes to one sink: standard error by default, SDL's
// log in the window build, JSON lines in the script driver.
class Log {
  public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Replaces the sink and returns the previous one; an empty sink restores
    // the default.
    static Sink SetSink(Sink sink);
};

// Routes the log into a sink for the lifetime of the guard (tests, driver).
class ScopedLogSink {
  public:
    explicit ScopedLogSink(Log::Sink sink) : previous_(Log::SetSink(std::move(sink))) {}
    ~ScopedLogSink() { Log::SetSink(std::move(previous_)); }
    ScopedLogSink(const ScopedLogSink&) = delete;
    ScopedLogSink& operator=(const ScopedLogSink&) = delete;

  private:
    Log::Sink previous_;
};

}  // namespace tb
