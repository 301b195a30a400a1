#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace tb {

// The enumerations of board content. Every value is stored as a 32-bit signed
// integer, in level files and in the settings store, so the numbers are part of
// the file format: never renumber them. Lists indexed by an enumeration (pools,
// sprites, templates) are ordered by these values.

enum class TileType : int32_t {
    Color = 0,
    RandomColor = 1,
    Blocker = 2,
    Collectible = 3,
    Hole = 4,
    Empty = 5
};

enum class ColorTileType : int32_t {
    Color1 = 0,
    Color2 = 1,
    Color3 = 2,
    Color4 = 3,
    Color5 = 4,
    Color6 = 5
};

enum class RandomColorTileType : int32_t {
    RandomColor1 = 0,
    RandomColor2 = 1,
    RandomColor3 = 2,
    RandomColor4 = 3,
    RandomColor5 = 4,
    RandomColor6 = 5
};

enum class BlockerType : int32_t { Grass = 0, Stone = 1, Wood = 2 };

enum class CollectibleType : int32_t { Cake = 0, Cupcake = 1, Donut = 2 };

enum class SlotType : int32_t { Normal = 0, Ice = 1, Jelly = 2 };

enum class BoosterType : int32_t {
    Horizontal = 0,
    Vertical = 1,
    DiagonalLeft = 2,
    DiagonalRight = 3,
    Cross = 4,
    Star = 5
};

enum class PowerupType : int32_t { Crusher = 0, Bomb = 1, Swap = 2, ColorBomb = 3 };

enum class GoalType : int32_t {
    CollectTiles = 0,
    CollectRandomTiles = 1,
    CollectSlots = 2,
    CollectBlockers = 3,
    CollectCollectibles = 4
};

enum class LimitType : int32_t { Move = 0, Time = 1 };

enum class MoveDirection : int32_t {
    Horizontal = 0,
    Vertical = 1,
    DiagonalLeft = 2,
    DiagonalRight = 3
};

// The type's name and the names of its values in value order (all our
// enumerations run from 0 without gaps). Used for checked conversion and logs.
template <typename E>
struct EnumInfo;

#define TB_ENUM_INFO(Type, ...)                                                             \
    template <>                                                                             \
    struct EnumInfo<Type> {                                                                 \
        static constexpr std::string_view TypeName = #Type;                                 \
        static constexpr std::array Names = std::to_array<std::string_view>({__VA_ARGS__}); \
    }

TB_ENUM_INFO(TileType, "Color", "RandomColor", "Blocker", "Collectible", "Hole", "Empty");
TB_ENUM_INFO(ColorTileType, "Color1", "Color2", "Color3", "Color4", "Color5", "Color6");
TB_ENUM_INFO(RandomColorTileType, "RandomColor1", "RandomColor2", "RandomColor3", "RandomColor4",
             "RandomColor5", "RandomColor6");
TB_ENUM_INFO(BlockerType, "Grass", "Stone", "Wood");
TB_ENUM_INFO(CollectibleType, "Cake", "Cupcake", "Donut");
TB_ENUM_INFO(SlotType, "Normal", "Ice", "Jelly");
TB_ENUM_INFO(BoosterType, "Horizontal", "Vertical", "DiagonalLeft", "DiagonalRight", "Cross",
             "Star");
TB_ENUM_INFO(PowerupType, "Crusher", "Bomb", "Swap", "ColorBomb");
TB_ENUM_INFO(GoalType, "CollectTiles", "CollectRandomTiles", "CollectSlots", "CollectBlockers",
             "CollectCollectibles");
TB_ENUM_INFO(LimitType, "Move", "Time");
TB_ENUM_INFO(MoveDirection, "Horizontal", "Vertical", "DiagonalLeft", "DiagonalRight");

#undef TB_ENUM_INFO

// Number of values of the enumeration.
template <typename E>
constexpr int32_t EnumCount() {
    return static_cast<int32_t>(EnumInfo<E>::Names.size());
}

template <typename E>
constexpr int32_t ToInt(E value) {
    return static_cast<int32_t>(value);
}

template <typename E>
constexpr bool IsValidEnum(E value) {
    return ToInt(value) >= 0 && ToInt(value) < EnumCount<E>();
}

// The value with this number, or nothing when the number names no value. Takes
// a 64-bit number so that values read from files are checked before narrowing.
template <typename E>
constexpr std::optional<E> EnumFromInt(int64_t value) {
    if (value < 0 || value >= EnumCount<E>()) {
        return std::nullopt;
    }
    return static_cast<E>(value);
}

// The value's name as written in code ("Jelly"), or "?" for a number that names
// no value.
template <typename E>
constexpr std::string_view EnumName(E value) {
    return IsValidEnum(value) ? EnumInfo<E>::Names[static_cast<size_t>(ToInt(value))] : "?";
}

}  // namespace tb
