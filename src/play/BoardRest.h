#pragma once

#include "board/Board.h"
#include "board/PlayerInputSystem.h"

namespace tb {

// The board waits for the player: nothing falls, explodes or shuffles, no
// chain is held and the input is not locked.
inline bool IsBoardAtRest(const Board& board) {
    const PlayerInputSystem* input = board.Input();
    return board.HasBoard() && input && !input->inputLocked && !input->IsDragging() &&
           !board.IsSettleDue() && board.RunningFallCycles() == 0 &&
           !board.IsBoosterSequenceRunning() && !board.IsShuffling() && !board.IsStuck();
}

}  // namespace tb
