#pragma once

#include "JsonLines.h"

namespace tb {

// While it lives, every named effect that starts or is stopped prints its
// `sound` / `sound_stop` line.
class SoundLines {
  public:
    explicit SoundLines(JsonLines& out);
    ~SoundLines();
    SoundLines(const SoundLines&) = delete;
    SoundLines& operator=(const SoundLines&) = delete;
};

}  // namespace tb
