/*
 * Keeps one process-wide background flag, false until it is first set, behind a getter and setter.
 */
#include "platform/engine/AppLifecycle.h"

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
    inBackground() = value;
}

}  // namespace tb
