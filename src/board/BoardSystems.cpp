/*
 * Keeps one table of the board's systems and drives everything from it: adding them to the runner,
 * switching them with the level, running their start and restart hooks, and listing their names.
 * AddBoardSystems comes first, since the other operations look systems up in the runner by name
 * and pass over those they don't find. A restart then takes two calls, ResetLevelSystems before
 * RebuildLevelBoard. Table order matters throughout, because both the adding and the hooks walk it
 * from top to bottom.
 */
#include "board/BoardSystems.h"

#include <array>
#include <memory>

#include "board/AnimateGravitySystem.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterResolutionSystem.h"
#include "board/CheckWinConditionSystem.h"
#include "board/FillEmptySlotsSystem.h"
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

using LevelHook = void (*)(ecs::System& system);

// One row of the table. It holds only plain function pointers and literals, which lets the whole
// table be constexpr. Name is the key handed to the runner's Find, so it must match the name the
// system is known by there; otherwise the switch and the hooks skip that system without any error.
struct BoardSystemEntry {
    std::string_view Name;
    SystemGroup Group;
    bool RunsWithLevel;  // switched on while a level is open, off otherwise
    // Null means the loop in AddBoardSystems does not create the system; the row still takes part
    // in switching, hooks and names.
    void (*Add)(ecs::SystemRunner& systems, SystemGroup group, Board& board);
    // What a level start, and a restart of the attempt (before and after the
    // board is rebuilt), does to the system; null where it does nothing.
    LevelHook OnLevelStart = nullptr;
    LevelHook OnAttemptReset = nullptr;
    LevelHook OnBoardRebuilt = nullptr;
};

// This and the two templates below wrap a system's own method in the common LevelHook signature.
// The cast is unchecked, so T must be the very class that the row's Name finds.
template <class T>
void InitializeSystem(ecs::System& system) {
    static_cast<T&>(system).Initialize();
}

template <class T>
void ResetSystem(ecs::System& system) {
    static_cast<T&>(system).Reset();
}

template <class T>
void RestartSystem(ecs::System& system) {
    static_cast<T&>(system).OnGameRestarted();
}

// Fits systems whose constructor takes just the board. One that needs another system as well gets
// its own function, like the three below.
template <class T>
void AddOnBoard(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    systems.Add(group, std::make_unique<T>(board));
}

// The win check reads the moves counter; the slot tracker and the countdown
// call the win check. Each is added after what it uses.
void AddWinCheck(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    // Get's result is dereferenced straight away, so the moves counter's row has to stay above
    // this one in the table.
    systems.Add(group, std::make_unique<CheckWinConditionSystem>(
                           board, *systems.Get<UpdateRemainingMovesUiSystem>()));
}

void AddSlotsGoalTracking(ecs::SystemRunner& systems, SystemGroup group, Board& board) {
    systems.Add(group, std::make_unique<CollectSlotsGoalTrackingSystem>(
                           board, *systems.Get<CheckWinConditionSystem>()));
}

// The two systems refer to each other, so the link is made in two steps: the countdown receives
// the win check in its constructor, and the win check is given the countdown's address once the
// runner has taken ownership of it.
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
    BoardSystemEntry{"LevelCreationSystem", SystemGroup::Simulation, true, nullptr,
                     InitializeSystem<LevelCreationSystem>, nullptr,
                     RestartSystem<LevelCreationSystem>},
    BoardSystemEntry{"GravitySystem", SystemGroup::Simulation, true, AddOnBoard<GravitySystem>},
    BoardSystemEntry{"FillEmptySlotsSystem", SystemGroup::Simulation, true,
                     AddOnBoard<FillEmptySlotsSystem>, InitializeSystem<FillEmptySlotsSystem>},
    // Long chains leave boosters (after the refill, which may carry the
    // request), and boosters explode one at a time.
    BoardSystemEntry{"BoosterCreationSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BoosterCreationSystem>, InitializeSystem<BoosterCreationSystem>},
    BoardSystemEntry{"BoosterResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BoosterResolutionSystem>, InitializeSystem<BoosterResolutionSystem>,
                     ResetSystem<BoosterResolutionSystem>},
    // Then count the move, decide the settled board, count goals and score:
    // the move is taken before the check, the goals after it.
    BoardSystemEntry{"UpdateRemainingMovesUiSystem", SystemGroup::Simulation, true,
                     AddOnBoard<UpdateRemainingMovesUiSystem>},
    BoardSystemEntry{"CheckWinConditionSystem", SystemGroup::Simulation, true, AddWinCheck},
    BoardSystemEntry{"CollectTilesGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectTilesGoalTrackingSystem>},
    BoardSystemEntry{"UpdateScoreSystem", SystemGroup::Simulation, true,
                     AddOnBoard<UpdateScoreSystem>, InitializeSystem<UpdateScoreSystem>, nullptr,
                     RestartSystem<UpdateScoreSystem>},
    BoardSystemEntry{"CollectSlotsGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddSlotsGoalTracking},
    BoardSystemEntry{"CollectBlockersGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectBlockersGoalTrackingSystem>},
    BoardSystemEntry{"CollectCollectiblesGoalTrackingSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CollectCollectiblesGoalTrackingSystem>},
    BoardSystemEntry{"LevelCountdownSystem", SystemGroup::Simulation, true, AddCountdown},
    // The powerups, each waiting for the tap that sets it off.
    BoardSystemEntry{"CrusherPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<CrusherPowerupResolutionSystem>,
                     InitializeSystem<CrusherPowerupResolutionSystem>,
                     ResetSystem<CrusherPowerupResolutionSystem>},
    BoardSystemEntry{"BombPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<BombPowerupResolutionSystem>,
                     InitializeSystem<BombPowerupResolutionSystem>,
                     ResetSystem<BombPowerupResolutionSystem>},
    BoardSystemEntry{"SwapPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<SwapPowerupResolutionSystem>,
                     InitializeSystem<SwapPowerupResolutionSystem>,
                     ResetSystem<SwapPowerupResolutionSystem>},
    BoardSystemEntry{"ColorBombPowerupResolutionSystem", SystemGroup::Simulation, true,
                     AddOnBoard<ColorBombPowerupResolutionSystem>,
                     InitializeSystem<ColorBombPowerupResolutionSystem>,
                     ResetSystem<ColorBombPowerupResolutionSystem>},
    BoardSystemEntry{"PlayerInputSystem", SystemGroup::Presentation, true,
                     AddOnBoard<PlayerInputSystem>, InitializeSystem<PlayerInputSystem>,
                     InitializeSystem<PlayerInputSystem>},
    BoardSystemEntry{"AnimateGravitySystem", SystemGroup::Presentation, true,
                     AddOnBoard<AnimateGravitySystem>},
};

}  // namespace

void AddBoardSystems(ecs::SystemRunner& systems) {
    // The presence of LevelCreationSystem stands for the whole list, so a second call, such as
    // from building another scene, adds nothing twice.
    if (systems.Get<LevelCreationSystem>()) {
        return;
    }
    // The board belongs to this system, which the runner now holds. The reference passed to the
    // others is therefore good only as long as the runner keeps it.
    Board& board =
        systems.Add(SystemGroup::Simulation, std::make_unique<LevelCreationSystem>()).GetBoard();
    // LevelCreationSystem's row has a null Add and is skipped here, as it was added just above.
    for (const BoardSystemEntry& entry : kBoardSystems) {
        if (entry.Add) {
            entry.Add(systems, entry.Group, board);
        }
    }
    // Has to follow the loop, since PlayerInputSystem is created there and Get would have nothing
    // to return before it.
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

namespace {

// The member pointer picks which hook column to run, so one loop serves all three. With
// OnAttemptReset, for example, GravitySystem's null is passed over, BoosterResolutionSystem and
// the four powerup systems get Reset, and PlayerInputSystem gets Initialize. The loop doesn't look
// at Enabled, so a hook also runs on a system that is switched off.
void RunLevelHooks(ecs::SystemRunner& systems, LevelHook BoardSystemEntry::*hook) {
    for (const BoardSystemEntry& entry : kBoardSystems) {
        if (entry.*hook) {
            if (ecs::System* system = systems.Find(entry.Name)) {
                (entry.*hook)(*system);
            }
        }
    }
}

}  // namespace

void StartLevelSystems(ecs::SystemRunner& systems) {
    RunLevelHooks(systems, &BoardSystemEntry::OnLevelStart);
}

void ResetLevelSystems(ecs::SystemRunner& systems) {
    RunLevelHooks(systems, &BoardSystemEntry::OnAttemptReset);
}

// Two rows have this hook, and table order runs them as LevelCreationSystem first and
// UpdateScoreSystem second, so the score restarts after the board has been rebuilt.
void RebuildLevelBoard(ecs::SystemRunner& systems) {
    RunLevelHooks(systems, &BoardSystemEntry::OnBoardRebuilt);
}

// The views point at string literals in the table, so they stay valid after the vector is gone.
std::vector<std::string_view> BoardSystemNames() {
    std::vector<std::string_view> names;
    for (const BoardSystemEntry& entry : kBoardSystems) {
        names.push_back(entry.Name);
    }
    return names;
}

// Each row currently has RunsWithLevel set, so this gives the same names as BoardSystemNames; a
// row with false would appear only there.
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
