#include "board/BoardSystems.h"

#include <memory>

#include "board/AnimateGravitySystem.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterResolutionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GravitySystem.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/PowerupResolutionSystem.h"

namespace tb {

void AddBoardSystems(ecs::SystemRunner& systems) {
    using ecs::SystemGroup;
    if (systems.Get<LevelCreationSystem>()) {
        return;
    }
    // Simulation: build the board, then settle it (fall, refill), turn long
    // chains into boosters and explode them; then the powerups.
    systems.Add(SystemGroup::Simulation, std::make_unique<LevelCreationSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<GravitySystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<FillEmptySlotsSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<BoosterCreationSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<BoosterResolutionSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<CrusherPowerupResolutionSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<BombPowerupResolutionSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<SwapPowerupResolutionSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<ColorBombPowerupResolutionSystem>());
    systems.Add(SystemGroup::Simulation, std::make_unique<GameProgressionSystem>());
    // Presentation: the player's chain, then the falls it caused.
    systems.Add(SystemGroup::Presentation, std::make_unique<PlayerInputSystem>());
    systems.Add(SystemGroup::Presentation, std::make_unique<AnimateGravitySystem>());
}

}  // namespace tb
