/*
 * Tracks the entities of a pool as a sparse set: dense_ lists them without gaps, and sparse_ maps
 * an entity's index to its place there. Both change together, and only while the pool is not
 * locked.
 */
#include "platform/ecs/ComponentStorage.h"

#include "platform/ecs/Check.h"

namespace tb::ecs {

void ComponentStorageBase::Insert(Entity entity) {
    TB_ECS_CHECK(!IsLocked(),
                 "ecs: cannot add {} to entity {} while an Each over {} is running; record the "
                 "change in a CommandBuffer or walk a Collect snapshot",
                 typeName_, ToString(entity), typeName_);
    if (entity.Index >= sparse_.size()) {
        // Widened before adding 1 so that the largest index cannot wrap to 0.
        sparse_.resize(static_cast<std::size_t>(entity.Index) + 1, kAbsent);
    }
    sparse_[entity.Index] = static_cast<std::uint32_t>(dense_.size());
    dense_.push_back(entity);
}

bool ComponentStorageBase::Remove(Entity entity) {
    const std::uint32_t position = PositionOf(entity);
    if (position == kAbsent) {
        return false;
    }
    TB_ECS_CHECK(!IsLocked(),
                 "ecs: cannot remove {} from entity {} while an Each over {} is running; record "
                 "the change in a CommandBuffer or walk a Collect snapshot",
                 typeName_, ToString(entity), typeName_);
    const Entity last = dense_.back();
    // The last entry fills the hole: removing A from A, B, C leaves C, B.
    dense_[position] = last;
    sparse_[last.Index] = position;
    dense_.pop_back();
    // Has to follow the write for last, which hits the same slot when the entity is itself the
    // last one.
    sparse_[entity.Index] = kAbsent;
    RemoveValueAt(position);
    return true;
}

void ComponentStorageBase::Clear() {
    TB_ECS_CHECK(!IsLocked(), "ecs: cannot clear {} while an Each over it is running", typeName_);
    // Resets only the occupied slots, so sparse_ keeps its size.
    for (const Entity entity : dense_) {
        sparse_[entity.Index] = kAbsent;
    }
    dense_.clear();
    ClearValues();
}

}  // namespace tb::ecs
