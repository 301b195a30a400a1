#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/ecs/Check.h"
#include "platform/ecs/ComponentStorage.h"
#include "platform/ecs/ComponentType.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Without.h"

namespace tb::ecs {

class Archetype;

// The entity store: entities, and one sparse-set pool per component type.
//
// Handles are generation-checked: every call takes a stale or null handle
// safely. Destroy, Remove, Has and TryGet answer false or nullptr for it, Add
// does nothing and returns false. Get and Set promise that the component is
// there and stop the program with a message when it is not.
//
// Queries: Each<A, B...>(fn) calls fn(Entity, A&, B&...) for every entity
// that carries all of A, B..., and Each<A>(Without<X...>{}, fn) skips those
// that carry any of X. Tags in the list are passed by reference too (an empty
// shared instance), so the callback's parameters always mirror the type list.
// The walk follows the smallest of the listed pools, in its stored order.
//
// Changes inside Each: setting values (Set, Get and write, Add on an entity
// that already has the component) is fine, and so is changing pools the query
// does not list. Adding or removing a listed component type, or destroying an
// entity that carries one, would move values under the walk; it is refused
// with a message. Record such changes in a CommandBuffer, or walk a Collect
// snapshot instead.
//
// A pointer or reference to a value stays valid until a component of the same
// type is next added to or removed from any entity.
class World {
  public:
    // Run with the entity still alive and its components readable, before
    // they are removed.
    using DestroyListener = std::function<void(World&, Entity)>;
    using ListenerId = std::uint32_t;

    World();
    // Frees everything without running destroy listeners: what they would
    // reach may already be gone.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The app-wide world. It is created on first use and outlives every
    // scene; the board's entities and systems live here.
    static World& App();

    // --- Entities ---

    Entity Create();
    // An entity with the given component values: world.Create(TilePosition{2, 3}, TileData{}).
    template <Component First, Component... Rest>
    requires(!std::is_same_v<First, Archetype>) Entity Create(First first, Rest... rest) {
        const Entity entity = Create();
        Add(entity, std::move(first));
        (Add(entity, std::move(rest)), ...);
        return entity;
    }
    // An entity with a default value of each of the archetype's components.
    Entity Create(const Archetype& archetype);

    // Removes the entity and all its components; false for a stale or null
    // handle (and for an entity whose destroy listeners are running).
    bool Destroy(Entity entity);
    bool IsAlive(Entity entity) const;
    std::size_t EntityCount() const { return aliveCount_; }

    // Destroys every entity (destroy listeners run for each). Handles taken
    // before stay stale afterwards.
    void Clear();

    ListenerId AddDestroyListener(DestroyListener listener);
    // False when no listener has this id. Safe to call from a listener.
    bool RemoveDestroyListener(ListenerId id);

    // --- Components ---

    // Adds the component, or replaces its value when the entity has one.
    // False (and nothing happens) when the entity is not alive.
    template <Component C>
    bool Add(Entity entity, C value = C{}) {
        if (!IsAlive(entity)) {
            return false;
        }
        StorageFor<C>().Put(entity, std::move(value));
        return true;
    }

    // Replaces the value of a component the entity has.
    template <Component C>
    void Set(Entity entity, C value) {
        static_assert(!Tag<C>, "a tag has no value to set; use Add");
        C* current = TryGet<C>(entity);
        TB_ECS_CHECK(current != nullptr, "ecs: Set<{}>: entity {} {}", ecs::TypeName<C>(),
                     ToString(entity),
                     IsAlive(entity) ? "has no such component (Add attaches one)" : "is not alive");
        *current = std::move(value);
    }

    // False when the entity had no such component (or is not alive).
    template <Component C>
    bool Remove(Entity entity) {
        ComponentStorage<C>* storage = FindStorage<C>();
        return storage != nullptr && storage->Remove(entity);
    }

    template <Component C>
    bool Has(Entity entity) const {
        const ComponentStorage<C>* storage = FindStorage<C>();
        return storage != nullptr && storage->Contains(entity);
    }

    template <Component C>
    C* TryGet(Entity entity) {
        ComponentStorage<C>* storage = FindStorage<C>();
        return storage != nullptr ? storage->Find(entity) : nullptr;
    }
    template <Component C>
    const C* TryGet(Entity entity) const {
        const ComponentStorage<C>* storage = FindStorage<C>();
        return storage != nullptr ? storage->Find(entity) : nullptr;
    }

    template <Component C>
    C& Get(Entity entity) {
        C* value = TryGet<C>(entity);
        TB_ECS_CHECK(value != nullptr, "ecs: Get<{}>: entity {} {}", ecs::TypeName<C>(),
                     ToString(entity), IsAlive(entity) ? "has no such component" : "is not alive");
        return *value;
    }
    template <Component C>
    const C& Get(Entity entity) const {
        return const_cast<World*>(this)->Get<C>(entity);
    }

    // Number of entities carrying the component.
    template <Component C>
    std::size_t Count() const {
        return Count(TypeIdOf<C>());
    }
    std::size_t Count(ComponentTypeId type) const {
        return type < storages_.size() && storages_[type] ? storages_[type]->Size() : 0;
    }
    template <Component C>
    bool Any() const {
        return Count<C>() > 0;
    }

    // --- Queries ---

    template <Component... C, class Fn>
    void Each(Fn&& fn) {
        Each<C...>(Without<>{}, std::forward<Fn>(fn));
    }
    template <Component... C, Component... X, class Fn>
    void Each(Without<X...> without, Fn&& fn) {
        static_assert(sizeof...(C) > 0, "Each needs at least one component type");
        static_assert(std::is_invocable_v<Fn&, Entity, C&...>,
                      "Each<C...> calls fn(Entity, C&...)");
        EachIn(without, fn, FindStorage<C>()...);
    }

    // The matching entities at this moment; the world may be changed freely
    // while walking the result.
    template <Component... C, Component... X>
    std::vector<Entity> Collect(Without<X...> without = {}) const {
        std::vector<Entity> entities;
        CollectInto<C...>(entities, without);
        return entities;
    }
    // Same, into a caller's vector (cleared first) to reuse its memory.
    template <Component... C, Component... X>
    void CollectInto(std::vector<Entity>& out, Without<X...> without = {}) const {
        static_assert(sizeof...(C) > 0, "Collect needs at least one component type");
        out.clear();
        VisitMatches(
            without,
            [&out](Entity entity, auto*...) {
                out.push_back(entity);
                return true;
            },
            FindStorage<C>()...);
    }

    // The first matching entity in walk order, or NullEntity.
    template <Component... C, Component... X>
    Entity First(Without<X...> without = {}) const {
        static_assert(sizeof...(C) > 0, "First needs at least one component type");
        Entity found = NullEntity;
        VisitMatches(
            without,
            [&found](Entity entity, auto*...) {
                found = entity;
                return false;
            },
            FindStorage<C>()...);
        return found;
    }

  private:
    enum class SlotState : std::uint8_t { Free, Alive, Dying };
    struct Slot {
        std::uint32_t Generation = 1;
        SlotState State = SlotState::Free;
    };

    // Holds a pool locked for the length of an Each.
    class PoolLock {
      public:
        explicit PoolLock(ComponentStorageBase* pool) : pool_(pool) { pool_->Lock(); }
        ~PoolLock() { pool_->Unlock(); }
        PoolLock(const PoolLock&) = delete;
        PoolLock& operator=(const PoolLock&) = delete;

      private:
        ComponentStorageBase* pool_;
    };

    template <Component C>
    ComponentStorage<C>* FindStorage() const {
        const ComponentTypeId type = TypeIdOf<C>();
        return type < storages_.size() ? static_cast<ComponentStorage<C>*>(storages_[type].get())
                                       : nullptr;
    }

    template <Component C>
    ComponentStorage<C>& StorageFor() {
        const ComponentTypeId type = TypeIdOf<C>();
        if (type >= storages_.size()) {
            storages_.resize(type + 1);
        }
        if (!storages_[type]) {
            storages_[type] = std::make_unique<ComponentStorage<C>>();
        }
        return static_cast<ComponentStorage<C>&>(*storages_[type]);
    }

    // Calls visit(entity, C*...) for every entity in all pools and in none
    // of the excluded ones, until visit returns false.
    template <Component... X, class Visit, Component... C>
    void VisitMatches(Without<X...>, Visit&& visit, ComponentStorage<C>*... pools) const {
        if ((!pools || ...)) {
            return;
        }
        const std::array<const ComponentStorageBase*, sizeof...(C)> included{pools...};
        const ComponentStorageBase* driver = included[0];
        for (const ComponentStorageBase* pool : included) {
            if (pool->Size() < driver->Size()) {
                driver = pool;
            }
        }
        const std::array<const ComponentStorageBase*, sizeof...(X)> excluded{FindStorage<X>()...};
        for (const Entity entity : driver->Entities()) {
            bool skip = false;
            for (const ComponentStorageBase* pool : excluded) {
                skip = skip || (pool != nullptr && pool->Contains(entity));
            }
            if (skip) {
                continue;
            }
            const std::tuple<C*...> values{pools->Find(entity)...};
            if (!std::apply([](auto*... value) { return ((value != nullptr) && ...); }, values)) {
                continue;
            }
            if (!std::apply([&](C*... value) { return visit(entity, value...); }, values)) {
                return;
            }
        }
    }

    template <Component... X, class Fn, Component... C>
    void EachIn(Without<X...> without, Fn& fn, ComponentStorage<C>*... pools) {
        if ((!pools || ...)) {
            return;
        }
        const std::array<PoolLock, sizeof...(C)> locks{PoolLock(pools)...};
        VisitMatches(
            without,
            [&fn](Entity entity, C*... values) {
                fn(entity, *values...);
                return true;
            },
            pools...);
    }

    std::vector<Slot> slots_;
    std::vector<std::uint32_t> freeSlots_;
    std::size_t aliveCount_ = 0;
    std::vector<std::unique_ptr<ComponentStorageBase>> storages_;  // by ComponentTypeId

    struct Listener {
        ListenerId Id;
        DestroyListener Callback;
        bool Removed;
    };
    std::deque<Listener> listeners_;
    ListenerId nextListenerId_ = 1;
    int notifyDepth_ = 0;
};

}  // namespace tb::ecs
