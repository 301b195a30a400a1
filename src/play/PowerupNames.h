#pragma once

#include <string>

#include "model/Enums.h"

namespace tb {

// How a powerup is shown to the player: its name and description (from the
// strings table) and its picture. Empty for a value that is no powerup.
std::string PowerupName(PowerupType type);
std::string PowerupDescription(PowerupType type);
std::string PowerupSprite(PowerupType type);

}  // namespace tb
