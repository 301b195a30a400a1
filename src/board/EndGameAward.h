#pragma once

#include "model/LevelData.h"

namespace tb {

class Board;
class Random;
namespace ecs {
class World;
}

// The end-of-level award: a level won with moves left turns one plain colour
// tile into a booster per move left, then sets those boosters off, a few
// together when many are left. EndGameAwardSequence runs it, for the game
// screen with its waits and sounds and for the level bot without, so the
// rule lives in one place.
namespace EndGameAward {

// After the win, the award's popup opens after GameplayConstants'
// EndGameAwardPopupDelay; the first booster is placed this long after that,
// then one booster each step, all of them within kPlacingTime, so that the
// outro stays short however many moves are left.
inline constexpr float kStartDelay = 0.6f;
inline constexpr float kPlacingTime = 0.6f;

// The wait between two award boosters when `left` are still to be placed.
float PlacingStep(int left);

// The award runs for a level that grants it, won by moves with moves left.
bool Applies(const LevelData& level, int movesLeft);

// Turns one plain colour tile, drawn from `random`, into a DiagonalLeft,
// DiagonalRight, Cross or Star booster (never a plain line) and raises the
// match event that scores it. False when no plain colour tile is left.
bool PlaceOneBooster(Board& board, ecs::World& world, Random& random);

// The award's boosters go off in at most about this many steps (one step
// after each settle), more of them together when many are left, so that
// the outro stays short on a large board with many moves left too. Boosters
// hit by an explosion go off in the settle after it, not as a step of
// their own.
inline constexpr int kExplosionSteps = 6;

// How many of `left` boosters go off together at step `step` (counted from 0):
// one per step while they fit into the steps still to come.
int BoostersForStep(int left, int step);

// Sets off the boosters of award step `step` (when the booster resolution
// runs), spread over the board. False when none is left: the award is over.
bool SetOffNextBoosters(Board& board, ecs::World& world, bool resolutionRuns, int step);

}  // namespace EndGameAward

}  // namespace tb
