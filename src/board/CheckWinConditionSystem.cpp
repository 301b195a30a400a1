#include "board/CheckWinConditionSystem.h"

#include <vector>

#include "board/ILevelSession.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelGoals.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardEvents.h"

namespace tb {

CheckWinConditionSystem::CheckWinConditionSystem(const UpdateRemainingMovesUiSystem& counter)
    : ecs::System("CheckWinConditionSystem"), moves(counter) {
    Enabled = false;
}

void CheckWinConditionSystem::OnCreate(ecs::World&) {
    RequireForUpdate<GravityFinishedEvent>();
}

void CheckWinConditionSystem::OnUpdate(ecs::SystemContext& context) {
    // Collected first: the calls below may change the world.
    const std::vector<ecs::Entity> settled = context.World.Collect<GravityFinishedEvent>();
    bool advanceAward = false;
    for (const ecs::Entity entity : settled) {
        context.Commands.Destroy(entity);
        ILevelSession* session = ILevelSession::Current();
        if (session && session->IsPlayingEndGameSequence()) {
            advanceAward = true;
        } else {
            CheckWinCondition();
        }
    }
    if (advanceAward) {
        if (ILevelSession* session = ILevelSession::Current()) {
            session->AdvanceEndGameSequence();
        }
    }
}

void CheckWinConditionSystem::CheckForWin() {
    ILevelSession* session = ILevelSession::Current();
    if (session && session->Goals().HasPlayerWon()) {
        session->OnPlayerWon();
    }
}

void CheckWinConditionSystem::CheckWinCondition() {
    ILevelSession* session = ILevelSession::Current();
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
    if (level->limitType == LimitType::Time) {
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
