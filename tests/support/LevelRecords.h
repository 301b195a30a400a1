/*
 * Builds level records as JSON from small text grids, so that a test can write a board by hand.
 * LevelRecord walks the grid row by row, turns each token into a cell through LevelCell and adds
 * fixed values for moves, scores, boosters and one goal.
 */
#pragma once

#include <cctype>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace tb::test {

// Level records written from small grids of dump tokens: "C2" a colour
// tile, "R0" a random tile of order entry 0, "B1" a blocker, "K0" a
// collectible, "H" a hole, "E" an empty cell, each optionally followed by
// "/1" (ice) or "/2" (jelly).
inline nlohmann::json LevelCell(const std::string& token) {
    // Every cell carries all six keys; those its token does not set stay 0.
    nlohmann::json cell = {{"TileType", 0},    {"ColorTileType", 0},   {"RandomColorTileType", 0},
                           {"BlockerType", 0}, {"CollectibleType", 0}, {"SlotType", 0}};
    const char kind = token[0];
    // Reads one digit at most, so "C12" gives 1. A token without a digit in second place, such as
    // "H" or "H/1", gives 0.
    const int value =
        token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1])) ? token[1] - '0' : 0;
    switch (kind) {
        // TileType stays 0 for a colour tile, so "C2/1" becomes ColorTileType 2 with SlotType 1
        // and nothing else set.
        case 'C':
            cell["ColorTileType"] = value;
            break;
        case 'R':
            cell["TileType"] = 1;
            cell["RandomColorTileType"] = value;
            break;
        case 'B':
            cell["TileType"] = 2;
            cell["BlockerType"] = value;
            break;
        case 'K':
            cell["TileType"] = 3;
            cell["CollectibleType"] = value;
            break;
        case 'H':
            cell["TileType"] = 4;
            break;
        // Takes "E", but also any letter not listed above and an empty token, so a mistyped token
        // turns into an empty cell.
        default:
            cell["TileType"] = 5;
            break;
    }
    if (const auto slash = token.find('/'); slash != std::string::npos) {
        cell["SlotType"] = token[slash + 1] - '0';
    }
    return cell;
}

inline nlohmann::json LevelRecord(int number, const std::vector<std::vector<std::string>>& rows,
                                  const std::vector<int>& colours) {
    nlohmann::json tiles = nlohmann::json::array();
    for (const auto& row : rows) {
        for (const auto& token : row) {
            tiles.push_back(LevelCell(token));
        }
    }
    // Needs at least one row, and rows of equal length, because Width comes from the first row
    // alone. The tile at column x and row y is at index y * Width + x: in {{"C0", "C1"}, {"H",
    // "E"}} the hole is tile 0 * 1 + 2 = 2. The extra pair of braces around the goal makes Goals
    // an array holding one object.
    return {{"Number", number},
            {"Width", rows.front().size()},
            {"Height", rows.size()},
            {"Moves", 20},
            {"id", number},
            {"limitType", 0},
            {"limit", 20},
            {"Star1Score", 10},
            {"Star2Score", 20},
            {"Star3Score", 30},
            {"IsCrusherAvailable", true},
            {"IsBombAvailable", true},
            {"IsSwapAvailable", true},
            {"IsColorBombAvailable", true},
            {"EndGameAward", false},
            {"Tiles", tiles},
            {"Goals",
             {{{"Type", 0},
               {"ColorTileType", 0},
               {"RandomColorTileType", 0},
               {"SlotType", 0},
               {"BlockerType", 0},
               {"CollectibleType", 0},
               {"Amount", 5}}}},
            {"AvailableColors", colours}};
}

}  // namespace tb::test
