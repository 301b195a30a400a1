#pragma once

#include <cstdint>
#include <vector>

#include "model/Enums.h"
#include "model/LevelGoalData.h"
#include "model/LevelTileData.h"

namespace tb {

// The authored record of one level, fields in record order. The record's own
// keys (e.g. "limitType", "limit") are spelled only in model/LevelJson.cpp. Tiles holds
// exactly Width × Height cells, row-major with row 0 (the top row) first; see
// CellIndex.h.
struct LevelData {
    int32_t Number = 0;  // 1-based; the board is built from the record stored under it
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t StoredMoves = 0;  // kept with the record; play takes the limit from LimitAmount
    int32_t StoredId = 0;     // kept with the record; play does not consult it
    LimitType LimitKind = LimitType::Move;  // limited by moves or by time
    int32_t LimitAmount = 0;                // moves, or seconds for a timed level
    int32_t Star1Score = 0;
    int32_t Star2Score = 0;
    int32_t Star3Score = 0;
    bool IsCrusherAvailable = false;
    bool IsBombAvailable = false;
    bool IsSwapAvailable = false;
    bool IsColorBombAvailable = false;
    bool EndGameAward = false;  // turn the moves left after a win into boosters
    std::vector<LevelTileData> Tiles;
    std::vector<LevelGoalData> Goals;            // in display order
    std::vector<ColorTileType> AvailableColors;  // shuffled into the colour order at each start

    // Not authored and never stored in files: set at run time by the win handler.
    int32_t EditedNumber = 0;

    // Authoring aid: appends Color1 … Color6, in order, to AvailableColors.
    void Initialize();

    int32_t CellCount() const { return Width * Height; }

    bool operator==(const LevelData&) const = default;
};

}  // namespace tb
