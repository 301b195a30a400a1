#pragma once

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

}  // namespace tb
