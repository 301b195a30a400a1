#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "model/Enums.h"

namespace tb {

class Board;
class LevelGoals;

namespace levelbot {

// A plain copy of what a player sees on the board at rest: per cell, its
// piece and the slot under it. The policies choose from it, so they can be
// tested on a small grid without an engine.
struct CellView {
    enum class Piece : std::uint8_t { None, Hole, Colour, Blocker, Collectible };
    Piece Kind = Piece::None;
    ColorTileType Colour = ColorTileType::Color1;
    bool HasBooster = false;
    BlockerType Blocker = BlockerType::Grass;
    CollectibleType Collectible = CollectibleType::Cake;
    SlotType Slot = SlotType::Normal;
};

// One goal still open: what it counts and how many are left.
struct GoalView {
    GoalType Type = GoalType::CollectTiles;
    std::optional<ColorTileType> Colour;  // tile goals
    SlotType Slot = SlotType::Normal;
    BlockerType Blocker = BlockerType::Grass;
    CollectibleType Collectible = CollectibleType::Cake;
    int Remaining = 0;
};

struct BoardView {
    int Width = 0;
    int Height = 0;
    std::vector<CellView> Cells;  // row-major, row 0 at the top
    std::vector<GoalView> Goals;  // the open ones

    const CellView& At(int column, int row) const {
        return Cells[static_cast<std::size_t>(row * Width + column)];
    }
    bool Contains(int column, int row) const {
        return column >= 0 && column < Width && row >= 0 && row < Height;
    }

    // The board of the running level, with the goals still open.
    static BoardView Of(const Board& board, const LevelGoals& goals);
};

}  // namespace levelbot
}  // namespace tb
