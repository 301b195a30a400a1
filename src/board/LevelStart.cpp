/*
 * Carries a level from its record to a playable board in three separate steps: preparing, starting
 * the systems, setting the limit. Scene objects and systems are looked up on each call, and a part
 * that is absent is skipped instead of stopping the start. The board is only requested here, by an
 * event.
 */
#include "board/LevelStart.h"

#include <vector>

#include "board/BoardSystems.h"
#include "board/BoosterEffects.h"
#include "board/GameState.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelGoals.h"
#include "board/ParticlePools.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardRequests.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"

namespace tb::LevelStart {

void PrepareBoard(LevelData& record, LevelGoals& goals, GameState& state) {
    std::vector<ColorTileType> colourOrder;
    if (auto* tilePools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
        tilePools->Initialize(record);
        colourOrder = tilePools->ColorOrder();
    }
    // The pools must have been initialized by now, since their colour order decides which colour a
    // random goal counts. Without pools the order is empty.
    goals.Initialize(record.Goals, colourOrder);
    state = {};
    if (auto* particlePools = SceneGraph::Current().FindObjectOfType<ParticlePools>()) {
        particlePools->Initialize();
    }
    ecs::World::App().Create(CreateLevelEvent{record.Number});
}

void StartBoardSystems() {
    if (Engine::Exists()) {
        SetLevelSystemsEnabled(Engine::Instance().Systems(), true);
        StartLevelSystems(Engine::Instance().Systems());
    }
    if (auto* effects = BoosterEffects::Find()) {
        effects->Initialize();
    }
}

void InitializeLimit(const LevelData& record, bool startCountdown) {
    auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    if (!moves || !countdown) {
        return;
    }
    // Comes before the countdown, because both branches below read timeValue back from this
    // system.
    moves->Initialize(record.LimitAmount, static_cast<float>(record.LimitAmount), record.LimitKind);
    if (startCountdown) {
        countdown->DeclareTime(moves->timeValue);
    } else {
        // Until it starts the level has all its time left.
        countdown->Stop();
        countdown->SetTimeLeft(moves->timeValue);
    }
}

}  // namespace tb::LevelStart
