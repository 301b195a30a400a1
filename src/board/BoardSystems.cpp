#include "board/BoardSystems.h"

#include <memory>

#include "board/AnimateGravitySystem.h"
#include "board/CheckWinConditionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GoalTrackingSystems.h"
#include "board/GravitySystem.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "board/UpdateScoreSystem.h"

namespace tb {

void AddBoardSystems(ecs::SystemRunner& systems) {
    using ecs::SystemGroup;
    if (systems.Get<LevelCreationSystem>()) {
        return;
    }
    // Simulation: build the board, then settle it (fall, refill).
    systems.Add(SystemGroup::Simulation, std::make_unique<LevelCreationSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<GravitySystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<FillEmptySlotsSystem>());
    // Then count the move, decide the settled board, count goals and score:
    // the move is taken before the check, the goals after it.
    auto& moves =
        systems.Add(SystemGroup::Simulation, std::make_unique<UpdateRemainingMovesUiSystem>());
    auto& winCheck =
        systems.Add(SystemGroup::Simulation, std::make_unique<CheckWinConditionSystem>(moves));
    systems.Add(SystemGroup::Simulation, std::make_unique<CollectTilesGoalTrackingSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<UpdateScoreSystem>());
    systems.Add(SystemGroup::Simulation,
                std::make_unique<CollectSlotsGoalTrackingSystem>(winCheck));
    systems.Add(SystemGroup::Simulation, std::make_unique<CollectBlockersGoalTrackingSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<CollectCollectiblesGoalTrackingSystem>());
    auto& countdown =
        systems.Add(SystemGroup::Simulation, std::make_unique<LevelCountdownSystem>(winCheck));
    winCheck.UseCountdown(&countdown);
    systems.Add(SystemGroup::Simulation, std::make_unique<GameProgressionSystem>());
    // Presentation: the player's chain, then the falls it caused.
    systems.Add(SystemGroup::Presentation, std::make_unique<PlayerInputSystem>());
    systems.Add(SystemGroup::Presentation, std::make_unique<AnimateGravitySystem>());
}

}  // namespace tb
