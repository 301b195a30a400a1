/*
 * Ties the slot goal tracker to the win check, so that each counted slot can end the level at
 * once.
 */
#include "board/GoalTrackingSystems.h"

#include "board/CheckWinConditionSystem.h"

namespace tb {

CollectSlotsGoalTrackingSystem::CollectSlotsGoalTrackingSystem(Board& playedBoard,
                                                               CheckWinConditionSystem& check)
    : GoalTrackingSystem<SlotGoalKind>(playedBoard), winCheck(check) {}

void CollectSlotsGoalTrackingSystem::AfterEach() {
    winCheck.CheckForWin();
}

}  // namespace tb
