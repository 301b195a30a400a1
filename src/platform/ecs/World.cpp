/*
 * Manages entity lifetimes over a table of reusable slots. Create takes a freed slot or appends
 * one, and the slot's index and generation form the handle that IsAlive checks. Destroy passes
 * through three stages: listeners run while the components still exist, the pools drop the entity,
 * then the slot gets a new generation and returns to freeSlots_. Clear goes through Destroy, so
 * listeners hear of those entities too.
 */
#include "platform/ecs/World.h"

#include <algorithm>
#include <limits>

#include "platform/ecs/Archetype.h"

namespace tb::ecs {

World::World() = default;
World::~World() = default;

World& World::App() {
    static World world;
    return world;
}

Entity World::Create() {
    std::uint32_t index = 0;
    if (!freeSlots_.empty()) {
        index = freeSlots_.back();
        freeSlots_.pop_back();
    } else {
        TB_ECS_CHECK(slots_.size() < std::numeric_limits<std::uint32_t>::max(),
                     "ecs: out of entity indices");
        index = static_cast<std::uint32_t>(slots_.size());
        slots_.emplace_back();
    }
    Slot& slot = slots_[index];
    slot.State = SlotState::Alive;
    ++aliveCount_;
    return Entity{index, slot.Generation};
}

Entity World::Create(const Archetype& archetype) {
    const Entity entity = Create();
    for (const Archetype::Entry& entry : archetype.Entries()) {
        entry.AddDefault(*this, entity);
    }
    return entity;
}

bool World::IsAlive(Entity entity) const {
    if (entity.IsNull() || entity.Index >= slots_.size()) {
        return false;
    }
    const Slot& slot = slots_[entity.Index];
    // A Dying slot still counts as alive, which lets listeners use the handle during Destroy.
    return slot.State != SlotState::Free && slot.Generation == entity.Generation;
}

bool World::Destroy(Entity entity) {
    // A listener that destroys the same entity again stops here, which prevents endless recursion.
    if (!IsAlive(entity) || slots_[entity.Index].State == SlotState::Dying) {
        return false;
    }
    // Refuse before anything changes, so listeners never see a half-done destroy.
    for (const auto& storage : storages_) {
        TB_ECS_CHECK(!storage || !storage->IsLocked() || !storage->Contains(entity),
                     "ecs: cannot destroy entity {} while an Each over {} is running; record the "
                     "destroy in a CommandBuffer or walk a Collect snapshot",
                     ToString(entity), storage->TypeName());
    }

    slots_[entity.Index].State = SlotState::Dying;
    if (!listeners_.empty()) {
        ++notifyDepth_;
        // By index: a listener may add listeners (the deque keeps the running
        // one in place) or remove some (only marked until the sweep below).
        for (std::size_t i = 0; i < listeners_.size(); ++i) {
            if (!listeners_[i].Removed) {
                listeners_[i].Callback(*this, entity);
            }
        }
        --notifyDepth_;
        // A listener may destroy other entities, which nests these loops; erasing before the
        // outermost one ends would shift the indexes the outer loops rely on.
        if (notifyDepth_ == 0) {
            std::erase_if(listeners_, [](const Listener& listener) { return listener.Removed; });
        }
    }

    // Runs after the listeners, so components they add to the dying entity go too.
    for (const auto& storage : storages_) {
        if (storage) {
            storage->Remove(entity);
        }
    }
    // Fetched only now because a listener that creates entities can reallocate slots_.
    Slot& slot = slots_[entity.Index];
    slot.State = SlotState::Free;
    // Handle 5:1 goes stale here: slot 5 moves to generation 2, and the next entity placed in it
    // is 5:2.
    if (++slot.Generation == 0) {
        slot.Generation = 1;  // 0 is the null entity's
    }
    freeSlots_.push_back(entity.Index);
    --aliveCount_;
    return true;
}

void World::Clear() {
    // A dying entity still counts in aliveCount_, but the sweep skips it, so the loop below could
    // never finish.
    TB_ECS_CHECK(notifyDepth_ == 0, "ecs: Clear cannot run inside a destroy listener");
    for (const auto& storage : storages_) {
        TB_ECS_CHECK(!storage || !storage->IsLocked(),
                     "ecs: cannot clear the world while an Each over {} is running",
                     storage->TypeName());
    }
    // Listeners may create entities while others go, so sweep until none is left.
    while (aliveCount_ > 0) {
        for (std::uint32_t index = 0; index < slots_.size(); ++index) {
            if (slots_[index].State == SlotState::Alive) {
                Destroy(Entity{index, slots_[index].Generation});
            }
        }
    }
}

World::ListenerId World::AddDestroyListener(DestroyListener listener) {
    const ListenerId id = nextListenerId_++;
    TB_ECS_CHECK(static_cast<bool>(listener), "ecs: AddDestroyListener needs a callback");
    listeners_.push_back(Listener{id, std::move(listener), false});
    return id;
}

bool World::RemoveDestroyListener(ListenerId id) {
    const auto found = std::find_if(listeners_.begin(), listeners_.end(),
                                    [id](const Listener& listener) { return listener.Id == id; });
    // Marked entries stay listed until the sweep, so a second removal has to be caught by the
    // flag.
    if (found == listeners_.end() || found->Removed) {
        return false;
    }
    if (notifyDepth_ > 0) {
        found->Removed = true;  // it may be the one running; swept afterwards
    } else {
        listeners_.erase(found);
    }
    return true;
}

}  // namespace tb::ecs
