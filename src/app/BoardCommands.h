#pragma once

#include <nlohmann/json.hpp>

namespace tb {

struct AppOptions;
class ScriptDriver;

// Applies --levels-dir and --game-config, and schedules the level given on
// the command line.
void ApplyBoardOptions(const AppOptions& options);

// The driver's board commands (start-level, cell, chain, tap) and the dump's
// "board" and "game" parts.
void AddBoardCommands(ScriptDriver& driver);

// The dump parts; null outside the game scene.
nlohmann::ordered_json DumpBoard();
nlohmann::ordered_json DumpGame();

}  // namespace tb
