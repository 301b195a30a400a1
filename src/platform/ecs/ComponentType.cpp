#include "platform/ecs/ComponentType.h"

#include <atomic>

namespace tb::ecs::detail {

// One counter for the whole program: the ids stay unique however many
// libraries instantiate TypeIdOf.
ComponentTypeId NextComponentTypeId() {
    static std::atomic<ComponentTypeId> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

}  // namespace tb::ecs::detail
