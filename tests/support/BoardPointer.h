#pragma once

#include <cstddef>
#include <utility>
#include <vector>

#include "board/Board.h"
#include "platform/input/Pointer.h"
#include "platform/render/Camera.h"
#include "support/HeadlessEngine.h"

namespace tb::test {

// Where a cell of the board lies on the screen, through the main camera.
inline Vec2 ScreenOfCell(const Board& board, int column, int row) {
    return Camera::Main()->WorldToScreen(
        board.TilePositions[static_cast<size_t>(board.IndexOf(column, row))]);
}

// A player's chain: presses the first cell, drags over the others and lets
// go on the last, one frame each.
inline void DragChain(HeadlessEngine& engine, const Board& board,
                      const std::vector<std::pair<int, int>>& cells) {
    Pointer::Queue(
        {PointerEvent::Kind::Down, ScreenOfCell(board, cells[0].first, cells[0].second)});
    engine.Frames(1);
    for (size_t i = 1; i < cells.size(); ++i) {
        Pointer::Queue(
            {PointerEvent::Kind::Move, ScreenOfCell(board, cells[i].first, cells[i].second)});
        engine.Frames(1);
    }
    Pointer::Queue(
        {PointerEvent::Kind::Up, ScreenOfCell(board, cells.back().first, cells.back().second)});
    engine.Frames(1);
}

}  // namespace tb::test
