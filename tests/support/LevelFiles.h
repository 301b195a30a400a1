#pragma once

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "board/TilePools.h"
#include "model/Enums.h"
#include "support/LevelRecords.h"

namespace tb::test {

// Writes a level record into `folder` as the game reads its levels.
inline void WriteLevelFile(const std::filesystem::path& folder, int number,
                           const nlohmann::json& record) {
    std::ofstream(folder / fmt::format("{}.json", number)) << record.dump(1);
}
// The same for level `number` made from a grid of dump tokens.
inline void WriteLevelFile(const std::filesystem::path& folder, int number,
                           const std::vector<std::vector<std::string>>& rows,
                           const std::vector<int>& colours) {
    WriteLevelFile(folder, number, LevelRecord(number, rows, colours));
}

// A level of that grid with these goals and limit, its colours `order`.
inline nlohmann::json GoalsLevelRecord(int number,
                                       const std::vector<std::vector<std::string>>& rows,
                                       const std::vector<nlohmann::json>& goals,
                                       LimitType limitType, int limit,
                                       const std::vector<int>& order) {
    nlohmann::json record = LevelRecord(number, rows, order);
    record["Goals"] = goals;
    record["limitType"] = ToInt(limitType);
    record["limit"] = limit;
    return record;
}

// Stores a colour order, as the level's start popup would.
inline void StoreColourOrder(const std::vector<int>& order) {
    std::vector<ColorTileType> colours;
    for (const int colour : order) {
        colours.push_back(static_cast<ColorTileType>(colour));
    }
    ColorOrderKeys::Store(colours);
}

}  // namespace tb::test
