/*
 * Keeps one record for the whole program, loaded on the first read when none was set. A later set
 * assigns into the same object, so references handed out earlier show the new values.
 */
#include "play/GameConfigurationInUse.h"

#include <optional>
#include <utility>

#include "model/GameConfigurationFile.h"

namespace tb {

namespace {

std::optional<GameConfiguration>& StoredConfiguration() {
    static std::optional<GameConfiguration> config;
    return config;
}

}  // namespace

void SetGameConfiguration(GameConfiguration config) {
    StoredConfiguration() = std::move(config);
}

const GameConfiguration& CurrentGameConfiguration() {
    if (!StoredConfiguration()) {
        StoredConfiguration() = LoadGameConfigurationOrFallback("");
    }
    return *StoredConfiguration();
}

}  // namespace tb
