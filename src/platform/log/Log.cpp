/*
 * Passes each log line to one replaceable sink, held in a function-local static so that it is
 * ready on first use.
 */
#include "Log.h"

#include <cstdio>
#include <string>

namespace tb {
namespace {

void WriteToStandardError(LogLevel level, std::string_view text) {
    // A string_view need not end in a null character, so the length goes along with the pointer.
    std::fprintf(stderr, "[%s] %.*s\n", std::string(LogLevelName(level)).c_str(),
                 static_cast<int>(text.size()), text.data());
}

Log::Sink& CurrentSink() {
    static Log::Sink sink = WriteToStandardError;
    return sink;
}

}  // namespace

std::string_view LogLevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void Log::Write(LogLevel level, std::string_view text) {
    CurrentSink()(level, text);
}

Log::Sink Log::SetSink(Sink sink) {
    Sink previous = std::move(CurrentSink());
    // Calling an empty std::function throws, so the default takes its place here.
    CurrentSink() = sink ? std::move(sink) : Sink(WriteToStandardError);
    return previous;
}

}  // namespace tb
