#pragma once

#include "platform/ecs/System.h"

namespace tb {

class Board;

class ICountdownClock;
class UpdateRemainingMovesUiSystem;

// Decides, each time the board has settled after a move (GravityFinishedEvent),
// whether the level is won, lost or still going, and tells the level session:
//   1. every goal reached: won (a win beats a loss in the same check);
//   2. the board is stuck (no chain, and no shuffle can make one): lost;
//   3. a timed level whose countdown runs with less than 1 s left: out of
//      time, lost;
//   4. a move-limited level with no move left: lost.
// While the end-of-level award plays, a settled board advances the award
// instead (once per frame, however many boards settled).
class CheckWinConditionSystem : public ecs::System {
  public:
    CheckWinConditionSystem(Board& board, const UpdateRemainingMovesUiSystem& moves);

    // The countdown whose time left the check reads for a timed level.
    void UseCountdown(const ICountdownClock* clock) { countdown = clock; }

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // The whole check, at once (also asked by the countdown near its end).
    void CheckWinCondition();
    // Only the win part of the check: a slot goal ends the level as soon as
    // its last slot goes; a loss waits for the board to settle, so that what
    // the last move sets off can still win.
    void CheckForWin();

  private:
    Board& board;
    const UpdateRemainingMovesUiSystem& moves;
    const ICountdownClock* countdown = nullptr;
};

}  // namespace tb
