#pragma once

#include <optional>

#include "model/Enums.h"

namespace tb {

class PowerupOverlay;

// Arming a powerup, as its button does: with a unit in store, spends it,
// raises the powerup's arming event (its board system then waits for the
// tap), rings its button and shows the powerup overlay (when given) with the
// powerup's hint. One powerup is armed at a time: another one armed is put
// away first, its unit given back; the same one armed again spends nothing.
// Returns false, and changes nothing, when no unit is owned (the button then
// offers to buy).
bool ArmPowerup(PowerupType type, PowerupOverlay* overlay);

// Puts the armed powerup away unused: its unit goes back to the store, its
// board system stops waiting, the ring and the overlay go. False when none
// was armed.
bool DisarmPowerup(PowerupOverlay* overlay);

// What a powerup's button does: a press on the armed powerup's button puts
// it away; any other press arms (see ArmPowerup). False when nothing is
// owned to arm.
bool PressPowerupButton(PowerupType type, PowerupOverlay* overlay);

// The armed powerup has acted: nothing is armed any more.
void ForgetArmedPowerup(PowerupOverlay* overlay);

// The hint shown while a powerup is armed.
const std::string& PowerupHint(PowerupType type);

}  // namespace tb
