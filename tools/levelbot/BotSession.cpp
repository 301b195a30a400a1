#include "BotSession.h"

#include "board/BoardSystems.h"
#include "board/EndGameAward.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/LevelStart.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "platform/core/SceneGraph.h"
#include "platform/routines/Scheduler.h"

namespace tb::levelbot {

BotSession::BotSession(GameConfiguration configuration, tb::LevelData record)
    : config(std::move(configuration)), level(std::move(record)) {}

BotSession::~BotSession() {
    // An award cut short (a board that never came to rest) must not run on
    // after its session.
    if (awardRun && Scheduler::Current().IsRunning(awardRun)) {
        Scheduler::Current().Stop(awardRun);
    }
}

bool BotSession::Begin() {
    auto* creation = BoardSystem<LevelCreationSystem>();
    if (!creation || !SceneGraph::Current().FindObjectOfType<TilePools>() || !level) {
        return false;
    }
    creation->GetBoard().SetLevelInPlay(this);
    // Each start makes its own colour order, as a level entered from the
    // map does (the hand-over keys of an earlier start are spent).
    ColorOrderKeys::DeleteStored();
    LevelStart::PrepareBoard(*level, goals, state);
    LevelStart::StartBoardSystems();
    // The bot plays at once, so a timed level's clock runs from the start.
    LevelStart::InitializeLimit(*level, true);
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
        // No one watches: the award runs without the waits for the eye, as
        // after a tap.
        if (auto* creation = BoardSystem<LevelCreationSystem>()) {
            awardRun = Scheduler::Current().Start(creation->GetBoard().RoutineOwner(),
                                                  EndGameAwardSequence::Play(&award, false),
                                                  "EndGameAwardSequence");
        }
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

int BotSession::MovesLeft() const {
    const auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
    return moves ? moves->NumRemainingMoves() : 0;
}

void BotSession::OnAwardOver() {
    playingEndGame = false;
    finished = true;
}

void BotSession::AdvanceEndGameSequence() {
    if (playingEndGame) {
        award.Advance();
    } else {
        OnAwardOver();
    }
}

}  // namespace tb::levelbot
