#pragma once

#include "model/Enums.h"

namespace tb {

// Events: entities with one of these records, raised by the board operations
// and systems and destroyed by their one consumer.

// The player made a move (or the end-game award placed a booster).
struct MatchHappenedEvent {};

// A colour tile of this colour was destroyed.
struct TileDestroyedEvent {
    ColorTileType Type = ColorTileType::Color1;
};

struct SlotDestroyedEvent {
    SlotType Type = SlotType::Normal;
};

struct BlockerDestroyedEvent {
    BlockerType Type = BlockerType::Grass;
};

// A collectible reached the bottom and was collected.
struct CollectibleCollectedEvent {
    CollectibleType Type = CollectibleType::Cake;
};

// The board has settled after a move.
struct GravityFinishedEvent {};

}  // namespace tb
