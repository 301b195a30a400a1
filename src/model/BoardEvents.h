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

// The board has settled after a move: raised once per move (and per settle
// request), after the last fall of it has ended.
struct GravityFinishedEvent {};

// No shuffle could give the board a possible chain: the player cannot move,
// and the level should end as lost. Raised once; Board::IsStuck stays set.
struct BoardStuckEvent {};

}  // namespace tb
