/*
 * Picks the configuration the game runs with by trying up to three sources in turn, the last of
 * which needs no file. LoadGameConfiguration serves both file steps and logs the faults itself, so
 * the fallback function only adds which source was taken or given up.
 */
#include "model/GameConfigurationFile.h"

#include <fmt/format.h>

#include "model/GameConfigurationJson.h"
#include "model/JsonRecordFile.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

std::string ShippedGameConfigurationPath() {
    return Files::ContentPath("config/game_configuration.json");
}

std::optional<GameConfiguration> LoadGameConfiguration(const std::string& path) {
    return LoadJsonRecordFile("Game configuration", path, GameConfigurationFromJson);
}

GameConfiguration LoadGameConfigurationOrFallback(const std::string& requestedPath) {
    if (!requestedPath.empty()) {
        if (std::optional<GameConfiguration> config = LoadGameConfiguration(requestedPath)) {
            Log::Info(fmt::format("Game configuration loaded from \"{}\"", requestedPath));
            return *config;
        }
        Log::Warning(
            fmt::format("Game configuration \"{}\" is not usable; falling back to the shipped one",
                        requestedPath));
    }
    // Reached without a warning when no path was requested. A requested file that failed is
    // dropped whole, so none of its values mix with the shipped ones.
    const std::string shippedPath = ShippedGameConfigurationPath();
    if (std::optional<GameConfiguration> config = LoadGameConfiguration(shippedPath)) {
        Log::Info(fmt::format("Game configuration loaded from \"{}\"", shippedPath));
        return *config;
    }
    Log::Warning(
        fmt::format("Shipped game configuration \"{}\" is not usable; using the built-in defaults",
                    shippedPath));
    return GameConfiguration::BuiltInDefaults();
}

}  // namespace tb
