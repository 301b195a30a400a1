#include "board/AnimateGravitySystem.h"

#include "board/BoardSounds.h"
#include "board/LevelCreationSystem.h"
#include "board/PieceBehaviours.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/GameplayConstants.h"
#include "model/IFallingTile.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EntityBinding.h"
#include "platform/tweens/Tween.h"

namespace tb {

AnimateGravitySystem::AnimateGravitySystem() : ecs::System("AnimateGravitySystem") {
    Enabled = false;
}

void AnimateGravitySystem::OnCreate(ecs::World&) {
    RequireForUpdate<GravityTag>();
    boosterResolutionArchetype = ecs::Archetype::Of<ResolveBoostersData>();
}

void AnimateGravitySystem::OnUpdate(ecs::SystemContext& context) {
    checkMoveCount = 0;
    LevelCreationSystem* board = Engine::Instance().Systems().Get<LevelCreationSystem>();
    const ILevelInPlay* level = board ? board->LevelInPlay() : nullptr;
    const float duration = level && level->IsPlayingEndGameSequence()
                               ? GameplayConstants::EndGameSequenceExplosionSpeed
                               : GameplayConstants::FallingExistingTilesSpeed;
    int handled = 0;
    context.World.Each<GravityTag, BoundObject>(
        [&](ecs::Entity entity, GravityTag&, BoundObject& bound) {
            GameObject* visual = bound.object;
            if (!visual) {
                return;
            }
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
            const TilePosition* cell = context.World.TryGet<TilePosition>(entity);
            if (board && board->HasBoard() && cell) {
                const size_t i = static_cast<size_t>(cell->Y * board->Width + cell->X);
                if (i < board->TileGos.size()) {
                    board->TileGos[i] = visual;
                }
            }
            ++handled;
        });
    if (handled == 0) {
        return;
    }
    BoardSounds::Play("TileFalling");
    TilePools* pools = SceneGraph::Current().FindObjectOfType<TilePools>();
    Tweens::MakeSequence(pools ? &pools->gameObject() : nullptr)
        .AppendInterval(duration)
        .AppendCallback([this] { OnCycleEnd(); });
}

void AnimateGravitySystem::OnLanded() {
    ++checkMoveCount;
    if (checkMoveCount == 1) {
        CheckForShuffle();
    }
}

void AnimateGravitySystem::CheckForShuffle() {
    LevelCreationSystem* board = Engine::Instance().Systems().Get<LevelCreationSystem>();
    if (!board || !board->HasBoard()) {
        return;
    }
    std::vector<int> all(board->TileEntities.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    TileUtils::CheckPossibleMoves(all, board->TileEntities, board->TileGos, board->Width,
                                  board->Height);
}

void AnimateGravitySystem::OnCycleEnd() {
    ecs::World& world = ecs::World::App();
    LevelCreationSystem* board = Engine::Instance().Systems().Get<LevelCreationSystem>();
    PlayerInputSystem* input = Engine::Instance().Systems().Get<PlayerInputSystem>();
    bool pendingFound = false;
    if (board) {
        for (const ecs::Entity entity : board->TileEntities) {
            if (world.Has<PendingBoosterData>(entity)) {
                pendingFound = true;
                break;
            }
        }
    }
    if (pendingFound) {
        world.Create(boosterResolutionArchetype);
    }
    if (!input || input->IsBoosterExploding()) {
        return;
    }
    if (!pendingFound && !input->IsBoosterChainResolving()) {
        input->UnlockInput();
        world.Create(GravityFinishedEvent{});
        if (input->IsBoosterExploding()) {
            return;
        }
    }
    if (!input->PendingBoosterTiles.empty()) {
        const ecs::Entity next = input->PendingBoosterTiles.front();
        input->PendingBoosterTiles.erase(input->PendingBoosterTiles.begin());
        if (world.IsAlive(next)) {
            world.Add(next, PendingBoosterData{});
        }
    }
}

}  // namespace tb
