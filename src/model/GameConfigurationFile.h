#pragma once

#include <optional>
#include <string>

#include "model/GameConfiguration.h"

namespace tb {

// The configuration file shipped with the game.
std::string ShippedGameConfigurationPath();

// Reads and checks a configuration file, logging every fault; nothing when the
// file is missing or faulty.
std::optional<GameConfiguration> LoadGameConfiguration(const std::string& path);

// The configuration the game runs with: the file at requestedPath (the
// --game-config option; empty for none), else the shipped file, else the
// built-in defaults, which equal the shipped values. Each step down is logged.
GameConfiguration LoadGameConfigurationOrFallback(const std::string& requestedPath);

}  // namespace tb
