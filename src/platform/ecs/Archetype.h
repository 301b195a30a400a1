#pragma once

#include <algorithm>
#include <cstddef>
#include <span>
#include <type_traits>
#include <vector>

#include "platform/ecs/ComponentType.h"
#include "platform/ecs/World.h"

namespace tb::ecs {

// A set of component types that an entity is created with, each with its
// default value: Archetype::Of<ApplyGravityData>(). Build it once (a system
// keeps it) and create from it as often as needed.
class Archetype {
  public:
    struct Entry {
        ComponentTypeId Type;
        void (*AddDefault)(World&, Entity);
    };

    Archetype() = default;

    // Repeated types are kept once.
    template <Component... C>
    static Archetype Of() {
        static_assert((std::is_default_constructible_v<C> && ...),
                      "archetype components are created with their default value");
        Archetype archetype;
        (archetype.Insert(Entry{TypeIdOf<C>(), &AddDefaultValue<C>}), ...);
        return archetype;
    }

    template <Component C>
    bool Has() const {
        return Contains(TypeIdOf<C>());
    }
    bool Contains(ComponentTypeId type) const;
    std::size_t Size() const { return entries_.size(); }
    std::span<const Entry> Entries() const { return entries_; }

  private:
    template <Component C>
    static void AddDefaultValue(World& world, Entity entity) {
        world.Add<C>(entity);
    }

    void Insert(const Entry& entry);

    std::vector<Entry> entries_;
};

}  // namespace tb::ecs
