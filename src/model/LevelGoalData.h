#pragma once

#include <cstdint>
#include <string>

#include "model/Enums.h"

namespace tb {

// One goal of a level record. The field that matches Type names what is
// collected: ColorTileType for CollectTiles, RandomColorTileType for
// CollectRandomTiles (the colour at that position of the level's colour order),
// SlotType for CollectSlots, BlockerType for CollectBlockers, CollectibleType
// for CollectCollectibles.
struct LevelGoalData {
    GoalType Type = GoalType::CollectTiles;
    tb::ColorTileType ColorTileType = tb::ColorTileType::Color1;
    tb::RandomColorTileType RandomColorTileType = tb::RandomColorTileType::RandomColor1;
    tb::SlotType SlotType = tb::SlotType::Normal;
    tb::BlockerType BlockerType = tb::BlockerType::Grass;
    tb::CollectibleType CollectibleType = tb::CollectibleType::Cake;
    int32_t Amount = 0;

    // "Collect 12 slots" and so on; the empty string for a Type that names no
    // goal kind.
    std::string ToString() const;

    bool operator==(const LevelGoalData&) const = default;
};

}  // namespace tb
