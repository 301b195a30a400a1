#pragma once

#include <nlohmann/json.hpp>
#include <optional>

#include "model/GameConfiguration.h"
#include "model/ReadProblems.h"

namespace tb {

// The game configuration as JSON: every field under its own name, in record
// order; "ResolutionOverrides" is a list of objects with "Name", "Width",
// "Height" and "ZoomLevel".

nlohmann::ordered_json GameConfigurationToJson(const GameConfiguration& config);

// Reads and checks a configuration. Returns nothing when any error was found;
// every fault found is in problems.Errors, doubtful values in problems.Warnings.
std::optional<GameConfiguration> GameConfigurationFromJson(const nlohmann::json& json,
                                                           ReadProblems& problems);

void to_json(nlohmann::ordered_json& json, const ResolutionOverride& entry);
void to_json(nlohmann::ordered_json& json, const GameConfiguration& config);

}  // namespace tb
