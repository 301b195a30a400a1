#pragma once

#include <concepts>
#include <cstddef>
#include <string_view>
#include <type_traits>

namespace tb::ecs {

// A component is a plain value type: no references, no const, movable. An
// empty struct is a tag: the store keeps only which entities carry it.
template <class C>
concept Component =
    std::is_object_v<C> && !std::is_const_v<C> && !std::is_volatile_v<C> && !std::is_array_v<C> &&
    std::is_move_constructible_v<C> && std::is_move_assignable_v<C>;

template <class C>
concept Tag = Component<C> && std::is_empty_v<C>;

// A small dense number per component type, handed out on first use. Used to
// index the world's pools without hashing or run-time type information.
using ComponentTypeId = std::size_t;

namespace detail {
ComponentTypeId NextComponentTypeId();
}  // namespace detail

template <Component C>
ComponentTypeId TypeIdOf() {
    static const ComponentTypeId id = detail::NextComponentTypeId();
    return id;
}

// The type's name as the compiler spells it ("tb::TileData"), for messages.
template <class T>
constexpr std::string_view TypeName() {
#if defined(__GNUC__) || defined(__clang__)
    constexpr std::string_view signature = __PRETTY_FUNCTION__;
    constexpr std::string_view marker = "T = ";
    constexpr std::size_t start = signature.find(marker);
    if constexpr (start == std::string_view::npos) {
        return "component";
    } else {
        constexpr std::size_t from = start + marker.size();
        constexpr std::size_t end = signature.find_first_of(";]", from);
        return signature.substr(from, end - from);
    }
#else
    return "component";
#endif
}

}  // namespace tb::ecs
