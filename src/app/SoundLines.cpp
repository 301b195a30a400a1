/*
 * Turns Audio's start and stop reports into JSON lines; the observer refers to `out`, which must
 * outlive it.
 */
#include "SoundLines.h"

#include "platform/audio/Audio.h"

namespace tb {

SoundLines::SoundLines(JsonLines& out) {
    Audio::SetObserver([&out](bool started, const std::string& clip) {
        out.Write({{started ? "sound" : "sound_stop", clip}});
    });
}

SoundLines::~SoundLines() {
    Audio::SetObserver(nullptr);
}

}  // namespace tb
