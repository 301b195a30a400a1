#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "model/LevelData.h"
#include "model/ReadProblems.h"

namespace tb {

// Level records as JSON: every field under its own name, in record order,
// enumerations as their numbers, Tiles row-major. EditedNumber is run-time
// state and is neither written nor read.

// The board is at most this many cells wide and high.
inline constexpr int32_t MaxBoardSide = 9;

nlohmann::ordered_json LevelToJson(const LevelData& level);

// Reads and checks a record. Returns nothing when any error was found; every
// fault found is in problems.Errors, one line each.
std::optional<LevelData> LevelFromJson(const nlohmann::json& json, ReadProblems& problems);

void to_json(nlohmann::ordered_json& json, const LevelTileData& tile);
void to_json(nlohmann::ordered_json& json, const LevelGoalData& goal);
void to_json(nlohmann::ordered_json& json, const LevelData& level);

}  // namespace tb
