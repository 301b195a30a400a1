#pragma once

#include "model/Enums.h"

namespace tb {

class PowerupOverlay;

// Arming a powerup, as its button does: with a unit in store, spends it,
// raises the powerup's arming event (its board system then waits for the
// tap), and shows the powerup overlay (when given) with the powerup's hint. Returns false,
// and changes nothing, when no unit is owned (the button then offers to buy).
bool ArmPowerup(PowerupType type, PowerupOverlay* overlay);

// The hint shown while a powerup is armed.
const std::string& PowerupHint(PowerupType type);

}  // namespace tb
