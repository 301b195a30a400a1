#pragma once

#include "model/LevelData.h"

namespace tb {

class LevelGoals;
class GameState;

// How a level starts on the board, in the order the game screen runs it and
// the level bot repeats it: the board prepared for the record, the board
// systems started, the limit set.
namespace LevelStart {

// The level's colour order (in the scene's tile pools), the goals counted
// in it, a fresh score, the particle pools, then the request for the board.
void PrepareBoard(LevelData& record, LevelGoals& goals, GameState& state);

// The board systems on and started, the booster effects ready.
void StartBoardSystems();

// The level's moves or time; a timed level's countdown runs from now, or
// waits with all its time left.
void InitializeLimit(const LevelData& record, bool startCountdown);

}  // namespace LevelStart

}  // namespace tb
