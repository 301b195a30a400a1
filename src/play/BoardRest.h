#pragma once

#include "board/Board.h"
#include "board/ILevelInPlay.h"
#include "board/PlayerInputSystem.h"
#include "play/LevelHelpHost.h"

namespace tb {

// The board waits for the player: nothing falls, explodes or shuffles, no
// chain is held and the input is not locked.
inline bool IsBoardAtRest(const Board& board) {
    const PlayerInputSystem* input = board.Input();
    return board.HasBoard() && input && !input->inputLocked && !input->IsDragging() &&
           !board.IsSettleDue() && board.RunningFallCycles() == 0 &&
           !board.IsBoosterSequenceRunning() && !board.IsShuffling() && !board.IsStuck();
}

// The level the board plays, or null outside a level.
inline ILevelInPlay* LevelOnBoard() {
    Board* board = BoardInPlay();
    return board ? board->LevelInPlay() : nullptr;
}
// The same level as the help sees it, or null.
inline LevelHelpHost* HelpHostOnBoard() {
    return dynamic_cast<LevelHelpHost*>(LevelOnBoard());
}

}  // namespace tb
