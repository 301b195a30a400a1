/*
 * Keeps the types of an archetype unique and in insertion order; a repeated type leaves the first
 * entry in place.
 */
#include "platform/ecs/Archetype.h"

namespace tb::ecs {

bool Archetype::Contains(ComponentTypeId type) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [type](const Entry& entry) { return entry.Type == type; });
}

void Archetype::Insert(const Entry& entry) {
    if (!Contains(entry.Type)) {
        entries_.push_back(entry);
    }
}

}  // namespace tb::ecs
