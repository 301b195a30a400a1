#pragma once

#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "platform/log/Log.h"

namespace tb::fuzz {

// The log is dropped while a target runs: a line per input would slow the
// fuzzer down to the speed of the terminal.
class QuietLog {
  public:
    QuietLog() : sink_([](LogLevel, std::string_view) {}) {}

  private:
    ScopedLogSink sink_;
};

// A broken promise of the code under test: reported like a crash, so the
// fuzzer keeps the input.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

}  // namespace tb::fuzz
