#pragma once

#include "model/Enums.h"

namespace tb {

// One cell of a level record. Only the field that matches TileType is
// consulted (ColorTileType for Color, RandomColorTileType for RandomColor,
// BlockerType for Blocker, CollectibleType for Collectible, none for Hole and
// Empty); SlotType is consulted for every cell. The field names equal their
// types' names, so the types are written qualified.
struct LevelTileData {
    tb::TileType TileType = tb::TileType::Color;
    tb::ColorTileType ColorTileType = tb::ColorTileType::Color1;
    tb::RandomColorTileType RandomColorTileType = tb::RandomColorTileType::RandomColor1;
    tb::BlockerType BlockerType = tb::BlockerType::Grass;
    tb::CollectibleType CollectibleType = tb::CollectibleType::Cake;
    tb::SlotType SlotType = tb::SlotType::Normal;

    bool operator==(const LevelTileData&) const = default;
};

}  // namespace tb
