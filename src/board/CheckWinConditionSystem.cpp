#include "board/CheckWinConditionSystem.h"

#include <vector>

#include "board/Board.h"
#include "board/ICountdownClock.h"
#include "board/ILevelInPlay.h"
#include "board/LevelGoals.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardEvents.h"

namespace tb {

CheckWinConditionSystem::CheckWinConditionSystem(Board& playedBoard,
                                                 const UpdateRemainingMovesUiSystem& counter)
    : ecs::System("CheckWinConditionSystem"), board(playedBoard), moves(counter) {
    Enabled = false;
}

void CheckWinConditionSystem::OnCreate(ecs::World&) {
    RequireForUpdate<GravityFinishedEvent>();
    RequireForUpdate<BoardStuckEvent>();
}

void CheckWinConditionSystem::OnUpdate(ecs::SystemContext& context) {
    // Collected first: the calls below may change the world.
    const std::vector<ecs::Entity> settled = context.World.Collect<GravityFinishedEvent>();
    // A board no shuffle can solve ends the level once nothing is left to
    // settle: a board built stuck gives the player no move, so no settled
    // signal would ever come to judge it.
    const std::vector<ecs::Entity> stuck = context.World.Collect<BoardStuckEvent>();
    if (!stuck.empty() && settled.empty() && !board.IsSettleDue() &&
        board.RunningFallCycles() == 0) {
        for (const ecs::Entity entity : stuck) {
            context.Commands.Destroy(entity);
        }
        CheckWinCondition();
        return;
    }
    bool advanceAward = false;
    for (const ecs::Entity entity : settled) {
        context.Commands.Destroy(entity);
        ILevelInPlay* session = board.LevelInPlay();
        if (session && session->IsPlayingEndGameSequence()) {
            advanceAward = true;
        } else {
            CheckWinCondition();
        }
    }
    if (advanceAward) {
        if (ILevelInPlay* session = board.LevelInPlay()) {
            session->AdvanceEndGameSequence();
        }
    }
}

void CheckWinConditionSystem::CheckForWin() {
    ILevelInPlay* session = board.LevelInPlay();
    if (session && session->Goals().HasPlayerWon()) {
        session->OnPlayerWon();
    }
}

void CheckWinConditionSystem::CheckWinCondition() {
    ILevelInPlay* session = board.LevelInPlay();
    if (!session) {
        return;
    }
    if (session->Goals().HasPlayerWon()) {
        session->OnPlayerWon();
        return;
    }
    if (session->IsBoardStuck()) {
        session->OnPlayerLost();
        return;
    }
    const LevelData* level = session->PlayedLevel();
    if (!level) {
        return;
    }
    if (level->LimitKind == LimitType::Time) {
        // Before the countdown has started the level has all its time left.
        if (countdown && countdown->IsRunning() && countdown->TimeLeft() < 1.0f) {
            session->SetOutOfTime();
            session->OnPlayerLost();
        }
    } else if (moves.NumRemainingMoves() <= 0) {
        session->OnPlayerLost();
    }
}

}  // namespace tb
