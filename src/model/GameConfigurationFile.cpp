#include "model/GameConfigurationFile.h"

#include <fmt/format.h>

#include "model/GameConfigurationJson.h"
#include "model/JsonFieldReader.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

std::string ShippedGameConfigurationPath() {
    return Files::ContentPath("config/game_configuration.json");
}

std::optional<GameConfiguration> LoadGameConfiguration(const std::string& path) {
    ReadProblems problems;
    std::optional<GameConfiguration> config;
    if (const std::optional<std::string> text = Files::ReadText(path); !text) {
        problems.Errors.push_back("cannot be read");
    } else {
        try {
            config = GameConfigurationFromJson(nlohmann::json::parse(*text), problems);
        } catch (const nlohmann::json::parse_error& error) {
            problems.Errors.push_back(
                fmt::format("not valid JSON ({})", JsonParseErrorText(error)));
        }
    }
    for (const std::string& warning : problems.Warnings) {
        Log::Warning(fmt::format("Game configuration \"{}\": {}", path, warning));
    }
    for (const std::string& error : problems.Errors) {
        Log::Error(fmt::format("Game configuration \"{}\": {}", path, error));
    }
    return config;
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
