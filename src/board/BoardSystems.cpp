#include "board/BoardSystems.h"

#include <array>
#include <memory>

#include "board/AnimateGravitySystem.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterResolutionSystem.h"
#include "board/CheckWinConditionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GameProgressionSystem.h"
#include "board/GoalTrackingSystems.h"
#include "board/GravitySystem.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/PowerupResolutionSystem.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "board/UpdateScoreSystem.h"

namespace tb {

namespace {

using ecs::SystemGroup;

struct BoardSystemEntry {
    std::string_view Name;
    SystemGroup Group;
    bool RunsWithLevel;  // switched on while a level is open, off otherwise
    void (*Add)(ecs::SystemRunner& systems, SystemGroup group, Board& board);
};

template <class T>
void AddOnBoard(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    systems.Add(group, std::make_unique<T>(board));
}

template <class T>
void AddAlone(ecs::SystemRunner& systems, SystemGroup group, Board&) {
    systems.Add(group, std::make_unique<T>());
}

// The win check reads the moves counter; the slot tracker and the countdown
// call the win check. Each is added after what it uses.
void AddWinCheck(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    systems.Add(group, std::make_unique<CheckWinConditionSystem>(
                           board, *systems.Get<UpdateRemainingMovesUiSystem>()));
}

void AddSlotsGoalTracking(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    systems.Add(group, std::make_unique<CollectSlotsGoalTrackingSystem>(
                           board, *systems.Get<CheckWinConditionSystem>()));
}

void AddCountdown(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    auto& winCheck = *systems.Get<CheckWinConditionSystem>();
    winCheck.UseCountdown(
        &systems.Add(group, std::make_unique<LevelCountdownSystem>(board, winCheck)));
}

// The one list. Simulation: build the board, then settle it (fall, refill).
// Presentation: the player's chain, then the falls it caused.
// LevelCreationSystem is added by hand, first: it owns the board the others
// are handed.
constexpr std::array kBoardSystems = {
    BoardSystemEntry{"LevelCreationSystem", SystemGroup::Simulation, true, nullptr},
    BoardSystemEntry{"GravitySystem", SystemGroup::Simulation, true, AddOnBoard<GravitySystem>},
    BoardSystemEntry{"FillEmptySlotsSystem", SystemGroup::Simulation, true,
                     AddOnBoard<FillEmptySlotsSystem>},
    // Long chains leave boosters (after the refill, which may carry the
    // request), and boosters explode one at a time.
    BoardSystemEntry{"BoosterCreationSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BoosterCreationSystem>},
    BoardSystemEntry{"BoosterResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BoosterResolutionSystem>},
    // Then count the move, decide the settled board, count goals and score:
    // the move is taken before the check, the goals after it.
    BoardSystemEntry{"UpdateRemainingMovesUiSystem", SystemGroup::Simulation, true,
                     AddOnBoard<UpdateRemainingMovesUiSystem>},
    BoardSystemEntry{"CheckWinConditionSystem", SystemGroup::Simulation, true, AddWinCheck},
    BoardSystemEntry{"CollectTilesGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectTilesGoalTrackingSystem>},
    BoardSystemEntry{"UpdateScoreSystem", SystemGroup::Simulation, true,
                     AddOnBoard<UpdateScoreSystem>},
    BoardSystemEntry{"CollectSlotsGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddSlotsGoalTracking},
    BoardSystemEntry{"CollectBlockersGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectBlockersGoalTrackingSystem>},
    BoardSystemEntry{"CollectCollectiblesGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectCollectiblesGoalTrackingSystem>},
    BoardSystemEntry{"LevelCountdownSystem", SystemGroup::Simulation, true, AddCountdown},
    // The powerups, each waiting for the tap that sets it off.
    BoardSystemEntry{"CrusherPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CrusherPowerupResolutionSystem>},
    BoardSystemEntry{"BombPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BombPowerupResolutionSystem>},
    BoardSystemEntry{"SwapPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<SwapPowerupResolutionSystem>},
    BoardSystemEntry{"ColorBombPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<ColorBombPowerupResolutionSystem>},
    BoardSystemEntry{"GameProgressionSystem", SystemGroup::Simulation, false,
                     AddAlone<GameProgressionSystem>},
    BoardSystemEntry{"PlayerInputSystem", SystemGroup::Presentation, true,
                     AddOnBoard<PlayerInputSystem>},
    BoardSystemEntry{"AnimateGravitySystem", SystemGroup::Presentation, true,
                     AddOnBoard<AnimateGravitySystem>},
};

}  // namespace

void AddBoardSystems(ecs::SystemRunner& systems) {
    if (systems.Get<LevelCreationSystem>()) {
        return;
    }
    Board& board =
        systems.Add(SystemGroup::Simulation, std::make_unique<LevelCreationSystem>()).GetBoard();
    for (const BoardSystemEntry& entry : kBoardSystems) {
        if (entry.Add) {
            entry.Add(systems, entry.Group, board);
        }
    }
    board.SetInput(systems.Get<PlayerInputSystem>());
}

void SetLevelSystemsEnabled(ecs::SystemRunner& systems, bool enabled) {
    for (const BoardSystemEntry& entry : kBoardSystems) {
        if (!entry.RunsWithLevel) {
            continue;
        }
        if (ecs::System* system = systems.Find(entry.Name)) {
            system->Enabled = enabled;
        }
    }
}

std::vector<std::string_view> BoardSystemNames() {
    std::vector<std::string_view> names;
    for (const BoardSystemEntry& entry : kBoardSystems) {
        names.push_back(entry.Name);
    }
    return names;
}

std::vector<std::string_view> LevelSystemNames() {
    std::vector<std::string_view> names;
    for (const BoardSystemEntry& entry : kBoardSystems) {
        if (entry.RunsWithLevel) {
            names.push_back(entry.Name);
        }
    }
    return names;
}

}  // namespace tb
