#include "platform/ecs/ComponentType.h"

namespace tb::ecs::detail {

// One counter for the whole program: the ids stay unique however many
// libraries instantiate TypeIdOf.
ComponentTypeId NextComponentTypeId() {
    static ComponentTypeId next = 0;
    return next++;
}

}  // namespace tb::ecs::detail
