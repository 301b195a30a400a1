#pragma once

#include "model/GameConfiguration.h"

namespace tb {

// The configuration record the game plays with: the shipped one unless
// another was set (e.g. by --game-config). The game scene hands it to its
// screen; the menus and popups price and count with it.
void SetGameConfiguration(GameConfiguration config);
const GameConfiguration& CurrentGameConfiguration();

}  // namespace tb
