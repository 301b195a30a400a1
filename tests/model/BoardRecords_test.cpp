/*
 * Pins down the layout and arithmetic of the board's plain data records, using values alone with
 * no world or engine running. One group checks field order, sizes and zeroed defaults, and that a
 * gravity request becomes a refill request field by field. The other checks that cell indices
 * convert to column and row and back, and how a level's colour list grows. The tests share no
 * state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include "ModelPrinters.h"

#include <cstddef>

#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "model/CellIndex.h"
#include "model/LevelData.h"
#include "model/TransformComponents.h"

namespace tb {
namespace {

// The gravity request stores MatchSize first, the refill request MatchIndex
// first; a copy that went by position would swap the two.
TEST(BoardRecordsTest, GravityAndRefillRequestsOrderTheirMatchFieldsDifferently) {
    EXPECT_LT(offsetof(ApplyGravityData, MatchSize), offsetof(ApplyGravityData, MatchIndex));
    EXPECT_LT(offsetof(FillEmptySlotsData, MatchIndex), offsetof(FillEmptySlotsData, MatchSize));

    // 6 and 41 differ so that a swapped size and index cannot pass unnoticed.
    const ApplyGravityData gravity{6, 41, MoveDirection::DiagonalRight};
    const FillEmptySlotsData fill = ToFillEmptySlotsData(gravity);
    EXPECT_EQ(fill.MatchSize, 6);
    EXPECT_EQ(fill.MatchIndex, 41);
    EXPECT_EQ(fill.MatchDirection, MoveDirection::DiagonalRight);
}

// Totals count four bytes per field, so Translation's three make 12 and a matrix of sixteen makes
// 64. Adding or widening a field breaks the matching line.
TEST(BoardRecordsTest, EveryFieldIsThirtyTwoBits) {
    EXPECT_EQ(sizeof(TilePosition), 8u);
    EXPECT_EQ(sizeof(TileData), 4u);
    EXPECT_EQ(sizeof(BoosterData), 4u);
    EXPECT_EQ(sizeof(AddBoosterData), 8u);
    EXPECT_EQ(sizeof(ApplyGravityData), 12u);
    EXPECT_EQ(sizeof(FillEmptySlotsData), 12u);
    EXPECT_EQ(sizeof(CreateLevelEvent), 4u);
    EXPECT_EQ(sizeof(SlotDestroyedEvent), 4u);
    EXPECT_EQ(sizeof(Translation), 12u);
    EXPECT_EQ(sizeof(LocalToWorld), 64u);
}

TEST(BoardRecordsTest, AWorldMatrixStartsZeroed) {
    const LocalToWorld matrix;
    for (float value : matrix.Value) {
        EXPECT_EQ(value, 0.0f);
    }
}

TEST(CellIndexTest, RowMajorFromTheTopLeftCell) {
    constexpr int32_t width = 9;
    const struct {
        int32_t Column;
        int32_t Row;
        int32_t Index;
    } cases[] = {
        {0, 0, 0}, {8, 0, 8}, {0, 1, 9}, {4, 4, 40}, {8, 8, 80},
    };
    // Index is row times width plus column: 4 * 9 + 4 = 40, and the last cell is 8 * 9 + 8 = 80.
    for (const auto& c : cases) {
        EXPECT_EQ(CellIndex(c.Column, c.Row, width), c.Index);
        EXPECT_EQ(CellColumn(c.Index, width), c.Column);
        EXPECT_EQ(CellRow(c.Index, width), c.Row);
    }
    LevelData level;
    level.Width = 9;
    level.Height = 9;
    EXPECT_EQ(level.CellCount(), 81);
    // A narrow board: the index depends on the width, not the height.
    EXPECT_EQ(CellIndex(0, 1, 5), 5);
    // 14 = 2 * 5 + 4, so row 2, column 4.
    EXPECT_EQ(CellRow(14, 5), 2);
    EXPECT_EQ(CellColumn(14, 5), 4);
}

// Initialize keeps the colours already listed and does not remove duplicates, so Color3 appears
// twice, first and again in its place among the six.
TEST(LevelDataTest, InitializeAppendsEveryColourInOrder) {
    LevelData level;
    level.AvailableColors = {ColorTileType::Color3};
    level.Initialize();
    EXPECT_EQ(level.AvailableColors,
              (std::vector<ColorTileType>{ColorTileType::Color3, ColorTileType::Color1,
                                          ColorTileType::Color2, ColorTileType::Color3,
                                          ColorTileType::Color4, ColorTileType::Color5,
                                          ColorTileType::Color6}));
}

}  // namespace
}  // namespace tb
