#include "BotSession.h"

#include "board/BoardSystems.h"
#include "board/BoosterEffects.h"
#include "board/BoosterResolutionSystem.h"
#include "board/EndGameAward.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardRequests.h"
#include "model/GameplayConstants.h"
#include "platform/core/Random.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/time/GameTime.h"

namespace tb::levelbot {

BotSession::BotSession(GameConfiguration configuration, tb::LevelData record)
    : config(std::move(configuration)), level(std::move(record)) {}

bool BotSession::Begin() {
    auto* creation = BoardSystem<LevelCreationSystem>();
    auto* tilePools = SceneGraph::Current().FindObjectOfType<TilePools>();
    if (!creation || !tilePools || !level) {
        return false;
    }
    creation->GetBoard().SetLevelInPlay(this);
    // Each start makes its own colour order, as a level entered from the
    // map does (the hand-over keys of an earlier start are spent).
    ColorOrderKeys::DeleteStored();
    // The level's colour order, its goals and a fresh score, then the
    // board request: the order of the game screen's start.
    tilePools->Initialize(*level);
    goals.Initialize(level->Goals, tilePools->ColorOrder());
    state = {};
    if (auto* particles = SceneGraph::Current().FindObjectOfType<ParticlePools>()) {
        particles->Initialize();
    }
    ecs::World::App().Create(CreateLevelEvent{level->Number});
    // The board systems, as the game screen starts them.
    SetLevelSystemsEnabled(Engine::Instance().Systems(), true);
    StartLevelSystems(Engine::Instance().Systems());
    if (auto* effects = BoosterEffects::Find()) {
        effects->Initialize();
    }
    auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    if (moves && countdown) {
        moves->Initialize(level->LimitAmount, static_cast<float>(level->LimitAmount),
                          level->LimitKind);
        // The bot plays at once, so a timed level's clock runs from the start.
        countdown->DeclareTime(moves->timeValue);
    }
    return true;
}

bool BotSession::IsBoardStuck() const {
    auto* creation = BoardSystem<LevelCreationSystem>();
    return creation && creation->GetBoard().IsStuck();
}

void BotSession::OnPlayerWon() {
    auto* countdown = BoardSystem<LevelCountdownSystem>();
    if (countdown) {
        countdown->Stop();
    }
    if (won || lost) {
        return;
    }
    if (countdown) {
        timeLeftAtWin = countdown->TimeLeft();
    }
    won = true;
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    if (moves && level->LimitKind == LimitType::Move) {
        movesLeftAtWin = moves->NumRemainingMoves();
    }
    if (moves && EndGameAward::Applies(*level, moves->NumRemainingMoves())) {
        awardDue = true;
    } else {
        finished = true;
    }
}

void BotSession::OnPlayerLost() {
    if (won || lost) {
        return;
    }
    lost = true;
    finished = true;
}

void BotSession::StartAward(Board& board) {
    // The game screen's timing: the award's popup after a short delay, its
    // first booster a while later, then one booster per step, each placed in
    // a frame of its own.
    Engine& engine = Engine::Instance();
    auto waitFor = [&engine](double seconds) {
        const double until = GameTime::time() + seconds;
        while (GameTime::time() < until) {
            engine.RunFrame();
        }
    };
    awardDue = false;
    waitFor(GameplayConstants::EndGameAwardPopupDelay);
    playingEndGame = true;
    placingAward = true;
    waitFor(EndGameAward::kStartDelay);
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    int left = moves ? moves->NumRemainingMoves() : 0;
    const float step = EndGameAward::PlacingStep(left);
    while (left > 0 && EndGameAward::PlaceOneBooster(board, ecs::World::App(), Random::Shared())) {
        --left;
        engine.RunFrame();
        waitFor(step - GameTime::deltaTime());
    }
    placingAward = false;
    AdvanceEndGameSequence();
}

void BotSession::AdvanceEndGameSequence() {
    if (placingAward) {
        return;
    }
    auto* creation = BoardSystem<LevelCreationSystem>();
    if (creation && playingEndGame &&
        EndGameAward::SetOffNextBooster(creation->GetBoard(), ecs::World::App(),
                                        BoardSystem<BoosterResolutionSystem>() != nullptr)) {
        return;
    }
    playingEndGame = false;
    finished = true;
}

}  // namespace tb::levelbot
