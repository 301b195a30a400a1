#pragma once

#include <cstdint>

#include "model/Enums.h"

namespace tb {

// Requests: entities with one of these records, each consumed and destroyed
// by exactly one system. MatchSize is the number of tiles of the chain that
// caused the request (boosters included), MatchIndex the cell index of its last
// plain tile (0 when the chain held only boosters), MatchDirection the chain's
// recorded direction; requests with other causes carry 0, 0 and a fixed
// direction.

// Let the pieces fall.
struct ApplyGravityData {
    int32_t MatchSize = 0;
    int32_t MatchIndex = 0;
    MoveDirection MatchDirection = MoveDirection::Horizontal;
};

// Refill the empty cells. Note the field order: MatchIndex comes before
// MatchSize, unlike ApplyGravityData, so copy between the two by name
// (ToFillEmptySlotsData), never by position.
struct FillEmptySlotsData {
    int32_t MatchIndex = 0;
    int32_t MatchSize = 0;
    MoveDirection MatchDirection = MoveDirection::Horizontal;
};

// The refill request that carries on the match data of a gravity request.
constexpr FillEmptySlotsData ToFillEmptySlotsData(const ApplyGravityData& gravity) {
    FillEmptySlotsData fill;
    fill.MatchIndex = gravity.MatchIndex;
    fill.MatchSize = gravity.MatchSize;
    fill.MatchDirection = gravity.MatchDirection;
    return fill;
}

// Explode the pending booster.
struct ResolveBoostersData {};

// Build the board of this level.
struct CreateLevelEvent {
    int32_t Number = 0;
};

// The player armed a powerup; its system waits for the tap.
struct ResolveCrusherPowerupEvent {};
struct ResolveBombPowerupEvent {};
struct ResolveSwapPowerupEvent {};
struct ResolveColorBombPowerupEvent {};

}  // namespace tb
