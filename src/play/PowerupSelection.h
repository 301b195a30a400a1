#pragma once

#include <optional>
#include <string>

#include "model/Enums.h"

namespace tb {

class GameScreen;

// The stored units of each powerup the player owns ("num_boosters_{type}",
// default 0), read and written at once.
class PowerupCharges {
  public:
    static std::string Key(PowerupType type);
    static int Get(PowerupType type);
    static void Set(PowerupType type, int amount);
};

// Arming a powerup: with a unit in store, spends it, raises the powerup's
// arming event (its board system then waits for the tap), rings its button
// and shows the powerup overlay with the powerup's hint. One powerup is armed
// at a time: another one armed is disarmed first, its unit given back; the
// same one armed again spends nothing. Returns false, and changes nothing,
// when no unit is owned (the button then offers to buy).
bool ArmPowerup(PowerupType type);

// The powerup armed now and not yet used, if any.
std::optional<PowerupType> ArmedPowerup();

// Puts the armed powerup away unused: its unit goes back to the store, its
// board system stops waiting, the ring and the overlay go. False when none
// was armed.
bool DisarmPowerup();

// What a powerup's button does: a press on the armed powerup's button puts
// it away; any other press arms (see ArmPowerup). False when nothing is
// owned to arm.
bool PressPowerupButton(PowerupType type);

// The armed powerup has acted: nothing is armed any more.
void ForgetArmedPowerup();

// The hint shown while a powerup is armed.
const char* PowerupHint(PowerupType type);

// Builds the game screen's powerup overlay, hidden until a powerup is armed:
// a canvas under the game's widgets that dims the board, and one above them
// with the hint over the top of the board (hidden while a popup is open).
void BuildPowerupOverlay(GameScreen& screen);

}  // namespace tb
