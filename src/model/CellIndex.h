#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tb {

// Cell order of every per-cell array of the board: row-major, row 0 at the top
// and column 0 at the left. Rows grow downwards; gravity moves pieces towards
// larger rows.

constexpr int32_t CellIndex(int32_t column, int32_t row, int32_t width) {
    return row * width + column;
}

constexpr int32_t CellColumn(int32_t index, int32_t width) {
    return index % width;
}

constexpr int32_t CellRow(int32_t index, int32_t width) {
    return index / width;
}

// The up to eight cells touching a cell (diagonals included) that lie on a
// width x height grid, row by row from the top left, as chains may step.
struct CellNeighbours {
    std::array<int32_t, 8> cells{};
    int count = 0;
    const int32_t* begin() const { return cells.data(); }
    const int32_t* end() const { return cells.data() + count; }
};

constexpr CellNeighbours NeighbourCells(int32_t index, int32_t width, int32_t height) {
    CellNeighbours found;
    const int32_t column = CellColumn(index, width), row = CellRow(index, width);
    for (int32_t r = row - 1; r <= row + 1; ++r) {
        for (int32_t c = column - 1; c <= column + 1; ++c) {
            if ((c != column || r != row) && c >= 0 && c < width && r >= 0 && r < height) {
                found.cells[static_cast<std::size_t>(found.count++)] = CellIndex(c, r, width);
            }
        }
    }
    return found;
}

}  // namespace tb
