#include "board/AnimateGravitySystem.h"

#include "board/Board.h"
#include "board/BoardSounds.h"
#include "board/ILevelInPlay.h"
#include "board/PieceBehaviours.h"
#include "board/PlayerInputSystem.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/GameplayConstants.h"
#include "model/IFallingTile.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/engine/EntityBinding.h"
#include "platform/tweens/Tween.h"

namespace tb {

AnimateGravitySystem::AnimateGravitySystem(Board& board)
    : ecs::System("AnimateGravitySystem"), board(board) {
    Enabled = false;
    // The settle check runs in frames in which nothing falls too.
    RunEveryFrame = true;
}

void AnimateGravitySystem::OnCreate(ecs::World&) {
    RequireForUpdate<GravityTag>();
    boosterResolutionArchetype = ecs::Archetype::Of<ResolveBoostersData>();
}

void AnimateGravitySystem::OnUpdate(ecs::SystemContext& context) {
    if (context.World.Any<GravityTag>()) {
        checkMoveCount = 0;  // a new cycle: its first landing runs the no-moves check
    }
    const ILevelInPlay* level = board.LevelInPlay();
    const float duration = level && level->IsPlayingEndGameSequence()
                               ? GameplayConstants::EndGameSequenceExplosionSpeed
                               : GameplayConstants::FallingExistingTilesSpeed;
    int handled = 0;
    context.World.Each<GravityTag, BoundObject>(
        [&](ecs::Entity entity, GravityTag&, BoundObject& bound) {
            GameObject* visual = bound.object;
            // An entity without a visual keeps its tag, so it is tried again in a later frame and
            // holds up settling until then.
            if (!visual) {
                return;
            }
            // Removed through Commands rather than on the world itself, since the loop is still
            // walking the entities with this tag.
            context.Commands.Remove<GravityTag>(entity);
            const Translation* target = context.World.TryGet<Translation>(entity);
            if (target) {
                Tweens::Move(visual->transform(), {target->x, target->y, target->z}, duration)
                    .OnComplete([this, visual] {
                        if (auto* animator = visual->GetComponent<PieceAnimator>()) {
                            animator->SetTrigger(Falling);
                        }
                        if (auto* falling = visual->GetComponent<IFallingTile>()) {
                            falling->OnTileFell();
                        }
                        OnLanded();
                    });
            }
            // The visual is entered under its new cell as the fall starts, not when it lands, so a
            // lookup by index already finds it during the move.
            const TilePosition* cell = context.World.TryGet<TilePosition>(entity);
            if (board.HasBoard() && cell) {
                const size_t i = static_cast<size_t>(board.IndexOf(*cell));
                if (i < board.TileGos.size()) {
                    board.TileGos[i] = visual;
                }
            }
            ++handled;
        });
    if (handled == 0) {
        SettleIfQuiet(context.World);
        return;
    }
    BoardSounds::Play("TileFalling");
    // Whatever made pieces fall, the board owes a "settled" once they rest.
    board.MarkSettleDue();
    board.OnFallCycleStarted();
    // One callback serves the whole batch. Its interval equals the moves' duration and the
    // sequence is made after them, so the cycle ends once the pieces have landed.
    Tweens::MakeSequence(board.RoutineOwner()).AppendInterval(duration).AppendCallback([this] {
        OnCycleEnd();
    });
}

// Called for each piece that lands, but only the first after a reset starts the check: when five
// pieces land, the count runs from 1 to 5 and the check runs once.
void AnimateGravitySystem::OnLanded() {
    ++checkMoveCount;
    if (checkMoveCount == 1) {
        CheckForShuffle();
    }
}

void AnimateGravitySystem::CheckForShuffle() {
    board.CheckPossibleMoves();
}

bool AnimateGravitySystem::SettleIfQuiet(ecs::World& world) {
    PlayerInputSystem* input = board.Input();
    // While one of these conditions holds, the flag stays set and a later call tries again. A
    // missing input also counts as not quiet, because there is nothing to unlock yet.
    if (!board.IsSettleDue() || board.RunningFallCycles() > 0 || !input ||
        input->IsBoosterExploding() || input->IsBoosterChainResolving() ||
        board.HasPendingBooster() || board.IsBoosterSequenceRunning() || board.IsShuffling() ||
        world.Any<ApplyGravityData>() || world.Any<FillEmptySlotsData>() ||
        world.Any<GravityTag>()) {
        return false;
    }
    // Clearing the flag is what limits a settle request to one GravityFinishedEvent: a second call
    // in the same frame finds nothing due and returns false.
    board.ClearSettleDue();
    input->UnlockInput();
    world.Create(GravityFinishedEvent{});
    return true;
}

void AnimateGravitySystem::OnCycleEnd() {
    ecs::World& world = ecs::World::App();
    board.OnFallCycleEnded();
    PlayerInputSystem* input = board.Input();
    // The next booster of the released chain goes off after this fall:
    // marked before the settle is judged, so that the move does not settle
    // (and hand the board back) with it still due.
    if (input && !input->IsBoosterExploding() && !input->PendingBoosterTiles.empty()) {
        const ecs::Entity next = input->PendingBoosterTiles.front();
        input->PendingBoosterTiles.erase(input->PendingBoosterTiles.begin());
        if (world.IsAlive(next)) {
            world.Add(next, PendingBoosterData{});
        }
    }
    const bool pendingFound = board.HasPendingBooster();
    if (pendingFound) {
        world.Create(boosterResolutionArchetype);
    }
    if (!input || input->IsBoosterExploding()) {
        return;
    }
    // A landing of this cycle may have asked for another fall (a collectible
    // collected): the move then settles after that one.
    if (!pendingFound && !input->IsBoosterChainResolving()) {
        SettleIfQuiet(world);
    }
}

}  // namespace tb
