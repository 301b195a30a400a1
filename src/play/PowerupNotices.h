#pragma once

#include "model/Enums.h"

namespace tb {

// What the game screen hands to the powerup popups it opens by path; the
// popups implement these, so the screen names none of their classes.

// The free-powerup notice: shows the powerup the player was just given.
class IFreePowerupNotice {
  public:
    virtual ~IFreePowerupNotice() = default;
    virtual void ShowFreePowerup(PowerupType type) = 0;
};

// The buy-powerups offer: offers units of the powerup whose button was pressed.
class IPowerupOffer {
  public:
    virtual ~IPowerupOffer() = default;
    virtual void OfferPowerup(PowerupType type) = 0;
};

}  // namespace tb
