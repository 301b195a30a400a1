#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tb::ecs {

// A handle to an entity of a World: the slot index and the generation the
// slot had when the entity was created. Destroying an entity bumps its slot's
// generation, so an old handle never reaches a later entity that reuses the
// index. Generation 0 is never handed out: a default-constructed handle is
// the null entity.
struct Entity {
    std::uint32_t Index = 0;
    std::uint32_t Generation = 0;

    constexpr bool IsNull() const { return Generation == 0; }

    friend constexpr bool operator==(Entity, Entity) = default;
    friend constexpr auto operator<=>(Entity, Entity) = default;
};

inline constexpr Entity NullEntity{};

// "12:3" (index:generation) or "null", for log lines.
std::string ToString(Entity entity);

}  // namespace tb::ecs

template <>
struct std::hash<tb::ecs::Entity> {
    std::size_t operator()(tb::ecs::Entity entity) const noexcept {
        const std::uint64_t packed =
            (static_cast<std::uint64_t>(entity.Generation) << 32) | entity.Index;
        return std::hash<std::uint64_t>{}(packed);
    }
};
