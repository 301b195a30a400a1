#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tb {

// A camera zoom for one exact screen size in pixels.
struct ResolutionOverride {
    std::string Name;  // a label for the entry
    int32_t Width = 0;
    int32_t Height = 0;
    float ZoomLevel = 1.0f;

    bool operator==(const ResolutionOverride&) const = default;
};

// The game's tuning record, shared by the whole game and read-only at run
// time. Fields in record order; the file's own keys are spelled only in
// model/GameConfigurationJson.cpp.
struct GameConfiguration {
    int32_t DefaultTileScore = 0;  // points per destroyed colour tile
    int32_t MaxLives = 0;
    int32_t TimeToNextLife = 0;  // seconds until the next life regenerates
    int32_t LivesRefillCost = 0;
    int32_t InitialCoins = 0;  // balance stored when none has been stored yet
    int32_t NumTilesNeededForRegularBooster = 0;
    int32_t NumTilesNeededForCrossBooster = 0;
    int32_t NumTilesNeededForStarBooster = 0;
    int32_t CrusherPowerupAmount = 0;  // units granted by one purchase
    int32_t CrusherPowerupPrice = 0;   // coin price of that purchase
    int32_t BombPowerupAmount = 0;
    int32_t BombPowerupPrice = 0;
    int32_t SwapPowerupAmount = 0;
    int32_t SwapPowerupPrice = 0;
    int32_t ColorBombPowerupAmount = 0;
    int32_t ColorBombPowerupPrice = 0;
    int32_t ExtraMoves = 0;  // moves bought at the end of a move-limited level
    int32_t ExtraMovesCost = 0;
    int32_t ExtraSeconds = 0;  // seconds bought at the end of a timed level
    int32_t ExtraSecondsCost = 0;
    float DefaultZoomLevel = 1.0f;  // camera zoom when no override matches
    // Seconds of a settled board without input before a possible chain is shown.
    // Optional in the file (older files lack it).
    float HintIdleSeconds = 6.0f;
    std::vector<ResolutionOverride> ResolutionOverrides;

    // The zoom of the first override whose size equals the screen's exactly,
    // else DefaultZoomLevel. The engine passes the current screen size.
    float GetZoomLevel(int screenWidth, int screenHeight) const;

    // The values shipped in content/config/game_configuration.json, used when
    // no configuration file can be read.
    static GameConfiguration BuiltInDefaults();

    bool operator==(const GameConfiguration&) const = default;
};

}  // namespace tb
