#include "platform/engine/AppLifecycle.h"

#include "platform/input/InputRecording.h"

namespace tb {
namespace {

bool& inBackground() {
    static bool value = false;
    return value;
}

}  // namespace

bool AppLifecycle::InBackground() {
    return inBackground();
}

void AppLifecycle::SetInBackground(bool value) {
    if (value != inBackground()) {
        InputRecording::RecordKey(value ? RecordedInput::Kind::Background
                                        : RecordedInput::Kind::Foreground);
    }
    inBackground() = value;
}

}  // namespace tb
