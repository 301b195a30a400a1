#include "board/BoardSystems.h"

#include <memory>

#include "board/AnimateGravitySystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GravitySystem.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"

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
    systems.Add(SystemGroup::Simulation, std::make_unique<GameProgressionSystem>());
    // Presentation: the player's chain, then the falls it caused.
    systems.Add(SystemGroup::Presentation, std::make_unique<PlayerInputSystem>());
    systems.Add(SystemGroup::Presentation, std::make_unique<AnimateGravitySystem>());
}

}  // namespace tb
