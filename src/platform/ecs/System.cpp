/*
 * Decides whether a system runs this frame: Enabled outranks everything else, then one non-empty
 * required pool is enough.
 */
#include "platform/ecs/System.h"

namespace tb::ecs {

bool System::ShouldRun(const World& world) const {
    if (!Enabled) {
        return false;
    }
    if (RunEveryFrame || required_.empty()) {
        return true;
    }
    for (const ComponentTypeId type : required_) {
        if (world.Count(type) > 0) {
            return true;
        }
    }
    return false;
}

}  // namespace tb::ecs
