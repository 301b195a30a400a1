/*
 * Runs the idle-chain hint as a small per-frame state machine. Update either resets the wait and
 * takes the hint down, leaves a showing hint alone, or adds to the wait until ShowHint picks a
 * chain. ShowHint fills three lists in step (cells, visuals, base scales), Pulse animates from
 * them, and Stop restores the scales and empties them. Whether a hint is showing is read from the
 * visuals list, so that list also decides whether the pulse repeats.
 */
#include "play/IdleHint.h"

#include <cmath>
#include <numbers>

#include "board/Board.h"
#include "board/LevelGoals.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/input/Pointer.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "play/BoardRest.h"
#include "play/Tutorials.h"
#include "progress/TipsSettings.h"

namespace tb {

IdleHint* IdleHint::Instance = nullptr;

namespace {

constexpr float kPulseSeconds = 1.1f;
// Share added to the base scale at the peak of a pulse, so a tile at scale 1 reaches 1.12.
constexpr float kPulseGrowth = 0.12f;

// True when clearing `chain` brings an open goal closer: its colour is
// collected, a slot under it breaks, or a stone or crate beside it does.
bool AdvancesGoal(const Board& board, const LevelGoals& goals, const std::vector<int>& chain) {
    const ecs::World& world = ecs::World::App();
    if (chain.empty()) {
        return false;
    }
    // Only the first cell's tile is compared with a goal's colour; a cell without tile data gives
    // null and matches no colour goal.
    const TileData* first = world.TryGet<TileData>(board.EntityAt(chain.front()));
    for (std::size_t g = 0; g < goals.Count(); ++g) {
        const LevelGoal& goal = goals.Goal(g);
        if (goal.IsCompleted()) {
            continue;
        }
        switch (goal.Data().Type) {
            case GoalType::CollectTiles:
            case GoalType::CollectRandomTiles: {
                const std::optional<ColorTileType> colour = goals.CountedColour(g);
                if (first && colour && first->Type == *colour) {
                    return true;
                }
                break;
            }
            case GoalType::CollectSlots:
                for (const int cell : chain) {
                    // The size test comes first, so a cell beyond the end of Slots counts as
                    // having no slot.
                    if (board.Slots.size() > static_cast<size_t>(cell) &&
                        board.Slots[static_cast<size_t>(cell)]) {
                        return true;
                    }
                }
                break;
            case GoalType::CollectBlockers:
                for (const int cell : chain) {
                    // Blockers are looked for next to the chain, not in its own cells, and must be
                    // of the type the goal asks for.
                    for (const int next : TileUtils::GetNeighbours(cell, board.TileEntities,
                                                                   board.Width, board.Height)) {
                        const BlockerData* blocker =
                            world.TryGet<BlockerData>(board.EntityAt(next));
                        if (blocker && blocker->Type == goal.Data().BlockerType) {
                            return true;
                        }
                    }
                }
                break;
            default:
                break;
        }
    }
    return false;
}

}  // namespace

void IdleHint::Awake() {
    Instance = this;
}

void IdleHint::OnDisable() {
    Stop();
}

void IdleHint::OnDestroy() {
    Stop();
    // Another hint may have woken since and taken Instance over; that one must stay registered.
    if (Instance == this) {
        Instance = nullptr;
    }
}

bool IdleHint::MayHint(const ILevelInPlay& session) const {
    const Board* board = BoardInPlay();
    const LevelHelpHost* host = HelpHostOnBoard();
    const bool cardUp = Tutorials::Instance && Tutorials::Instance->Current();
    // The pointers are tested first because the later terms dereference them.
    return board && host && session.LevelData() && IsBoardAtRest(*board) &&
           session.OpenPopupCount() == 0 && !cardUp && !session.IsPowerupArmed() &&
           !host->IsDecided() && !session.IsOutOfTime() && TipsSettings::HintsEnabled() &&
           Tutorials::HelpOnInThisRun();
}

void IdleHint::Update() {
    ILevelInPlay* screen = LevelOnBoard();
    const bool touched = Pointer::WentDown() || Pointer::Held() || Pointer::WentUp();
    if (!screen || touched || !MayHint(*screen)) {
        // The wait must be unbroken: with HintIdleSeconds at 5, a touch or a moving board after 4
        // seconds starts the count again from 0.
        idle = 0;
        Stop();
        return;
    }
    // The checks above still run in each frame of a showing hint, which is how a touch or a popup
    // ends it.
    if (IsShowing()) {
        return;
    }
    idle += GameTime::deltaTime();
    if (idle >= screen->Configuration().HintIdleSeconds) {
        ShowHint(*screen);
    }
}

void IdleHint::ShowHint(ILevelInPlay& screen) {
    const Board* board = BoardInPlay();
    if (!board) {
        return;
    }
    const LevelGoals& goals = screen.Goals();
    const std::vector<int> chain =
        board->SuggestedChain([board, &goals](const std::vector<int>& cells) {
            return AdvancesGoal(*board, goals, cells);
        });
    if (chain.empty()) {
        idle = 0;  // nothing to show; look again after the next idle spell
        return;
    }
    for (const int cell : chain) {
        // A cell without a visual is left out of all three lists, so index i means the same tile
        // in each.
        GameObject* visual = board->VisualAt(cell);
        if (!visual) {
            continue;
        }
        const TilePosition at = board->PositionOf(cell);
        cells.emplace_back(at.X, at.Y);
        visuals.emplace_back(visual);
        baseScales.push_back(visual->transform().localScale);
    }
    Pulse();
}

void IdleHint::Pulse() {
    // One swell and back, again and again, while the hint stands.
    Tweens::Value(&gameObject(), 0, 1, kPulseSeconds, [this](float t) {
        // The sine is 0 at t = 0, 1 at t = 0.5 and 0 again at t = 1, so growth goes 1, 1.12, 1 and
        // the next pulse joins without a jump. It multiplies the stored base scale, not the
        // current one, so repeated pulses don't add up.
        const float growth = 1 + kPulseGrowth * std::sin(t * std::numbers::pi_v<float>);
        for (std::size_t i = 0; i < visuals.size(); ++i) {
            if (GameObject* visual = visuals[i].Get()) {
                visual->transform().localScale = baseScales[i] * growth;
            }
        }
    }).OnComplete([this] {
        if (IsShowing()) {
            Pulse();
        }
    });
}

void IdleHint::Stop() {
    if (visuals.empty() && cells.empty()) {
        return;
    }
    // The tween belongs to the hint's own object, not to the tiles. It ends before the lists are
    // cleared, or it could run on into the next hint beside that hint's own pulse.
    Tweens::KillOf(gameObject());
    for (std::size_t i = 0; i < visuals.size(); ++i) {
        if (GameObject* visual = visuals[i].Get()) {
            // A pulse can be cut off mid-swell, so the tile gets its exact earlier scale back.
            visual->transform().localScale = baseScales[i];
        }
    }
    visuals.clear();
    baseScales.clear();
    cells.clear();
}

}  // namespace tb
