/*
 * Forwards a canvas's Update to the static UiInput::ProcessFrame.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/UiInput.h"

namespace tb {

void Canvas::Update() {
    UiInput::ProcessFrame();
}

}  // namespace tb
