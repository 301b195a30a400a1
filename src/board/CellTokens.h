#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace tb {

class Board;

// The board written as short tokens, one per cell, as the script driver's
// dump and the board's tests read it:
//   "E" empty, "H" a hole, "C<colour>" a colour tile ("*<kind>" with its
//   booster), "B<kind>" a blocker, "K<kind>" a collectible; "!" marks a
//   booster due to explode, "/<kind>" the slot under the piece.
std::string CellToken(const Board& board, std::size_t index);

// Every cell's token, row by row from the top; empty without a board.
std::vector<std::vector<std::string>> CellTokens(const Board& board);

}  // namespace tb
