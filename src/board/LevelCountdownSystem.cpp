/*
 * Runs the clock of a timed level: DeclareTime arms it, and each update either takes the frame's
 * time off and redraws the banner or, near the end, calls the win check instead.
 */
#include "board/LevelCountdownSystem.h"

#include <algorithm>

#include "board/Board.h"
#include "board/CheckWinConditionSystem.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "platform/engine/AppLifecycle.h"

namespace tb {

LevelCountdownSystem::LevelCountdownSystem(Board& playedBoard, CheckWinConditionSystem& check)
    : ecs::System("LevelCountdownSystem"), board(playedBoard), winCheck(check) {
    Enabled = false;
    RunEveryFrame = true;
}

void LevelCountdownSystem::DeclareTime(float seconds) {
    isTimer = true;
    SetTimeLeft(seconds);
}

void LevelCountdownSystem::SetTimeLeft(float seconds) {
    startTime = std::max(0.0f, seconds);
}

void LevelCountdownSystem::OnUpdate(ecs::SystemContext& context) {
    ILevelInPlay* session = board.LevelInPlay();
    if (!isTimer || !session) {
        return;
    }
    const LevelData* level = session->PlayedLevel();
    if (!level || level->LimitKind != LimitType::Time) {
        return;
    }
    if (session->IsPowerupArmed() || session->IsPopupOpen() || AppLifecycle::InBackground()) {
        return;
    }
    // Counting ends below 1, not at 0: with 1.01 left, a frame of 0.02 leaves 0.99, and that value
    // stays while the following frames ask the win check.
    if (startTime >= 1.0f) {
        startTime = std::max(0.0f, startTime - context.DeltaTime);
        session->Widgets().SetLimit("Time", UpdateRemainingMovesUiSystem::FormatTime(startTime));
    } else {
        winCheck.CheckWinCondition();
    }
}

}  // namespace tb
