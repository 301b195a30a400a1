#include "model/GameConfiguration.h"

namespace tb {

float GameConfiguration::GetZoomLevel(int screenWidth, int screenHeight) const {
    for (const ResolutionOverride& entry : ResolutionOverrides) {
        if (entry.Width == screenWidth && entry.Height == screenHeight) {
            return entry.ZoomLevel;
        }
    }
    return DefaultZoomLevel;
}

GameConfiguration GameConfiguration::BuiltInDefaults() {
    GameConfiguration config;
    config.DefaultTileScore = 10;
    config.MaxLives = 5;
    config.TimeToNextLife = 1800;
    config.LivesRefillCost = 300;
    config.InitialCoins = 500;
    config.NumTilesNeededForRegularBooster = 5;
    config.NumTilesNeededForCrossBooster = 7;
    config.NumTilesNeededForStarBooster = 9;
    config.CrusherPowerupAmount = 3;
    config.CrusherPowerupPrice = 300;
    config.BombPowerupAmount = 3;
    config.BombPowerupPrice = 400;
    config.SwapPowerupAmount = 3;
    config.SwapPowerupPrice = 300;
    config.ColorBombPowerupAmount = 2;
    config.ColorBombPowerupPrice = 500;
    config.ExtraMoves = 5;
    config.ExtraMovesCost = 200;
    config.ExtraSeconds = 30;
    config.ExtraSecondsCost = 200;
    // Zoom 1 puts the centres of the outer columns on the screen edges; 1.25
    // shows a 9-wide board whole with half a tile to spare on each side, and a
    // 7-wide one (the tightest, as 6 and 5 get extra zoom) with a quarter tile.
    config.DefaultZoomLevel = 1.25f;
    config.HintIdleSeconds = 6.0f;
    config.ResolutionOverrides = {
        // The game is drawn into its portrait area, with bars beside or above
        // it on screens of another shape, so every screen shows the reference
        // layout: a closer camera on a tall phone would push the board under
        // the goals, a farther one on a tablet would only shrink it.
        {"Tall phone 720x1600", 720, 1600, 1.25f},
        {"Tall phone 1080x2340", 1080, 2340, 1.25f},
        {"Tall phone 1080x2400", 1080, 2400, 1.25f},
        {"Tall phone 1440x3200", 1440, 3200, 1.25f},
        {"Tablet 10:16 1200x1920", 1200, 1920, 1.25f},
        {"Tablet 10:16 1600x2560", 1600, 2560, 1.25f},
        {"Tablet 3:4 1536x2048", 1536, 2048, 1.25f},
    };
    return config;
}

}  // namespace tb
