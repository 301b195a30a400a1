#pragma once

#include "model/GameConfiguration.h"

namespace tb {

// The configuration record the game scene hands to its screen (the shipped
// one unless another was set, e.g. by --game-config).
void SetGameConfiguration(GameConfiguration config);
const GameConfiguration& CurrentGameConfiguration();

// Builds the objects of the game scene: the camera, the tile and particle
// pools, and the game screen. Registers the board systems and the piece
// templates the first time.
void BuildGameScene();

}  // namespace tb
