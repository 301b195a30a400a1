#pragma once

#include <cstdint>

#include "model/Enums.h"

namespace tb {

// Components on the entities of board pieces. Plain data; every field is 32
// bits, enumeration fields use the values of Enums.h, and the field order is
// part of the record.

// The cell of a piece: X is the column, Y the row (0 = top).
struct TilePosition {
    int32_t X = 0;
    int32_t Y = 0;
};

// The piece is a colour tile of this colour.
struct TileData {
    ColorTileType Type = ColorTileType::Color1;
};

struct BlockerData {
    BlockerType Type = BlockerType::Grass;
};

struct CollectibleData {
    CollectibleType Type = CollectibleType::Cake;
};

// The colour tile carries a booster of this kind.
struct BoosterData {
    BoosterType Type = BoosterType::Horizontal;
};

// Tag: the entity of a hole cell, which carries nothing else.
struct HoleSlotData {};

// Tag: the piece changed cell and its visual must be animated there.
struct GravityTag {};

// Tag: this booster tile explodes next.
struct PendingBoosterData {};

// Asks for a booster to be created for the last chain. The entity carrying it
// is only the messenger.
struct AddBoosterData {
    int32_t MatchSize = 0;
    MoveDirection MatchDirection = MoveDirection::Horizontal;
};

}  // namespace tb
