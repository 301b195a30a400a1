#pragma once

#include <string>

#include "model/Enums.h"
#include "model/GameConfiguration.h"
#include "platform/routines/Routine.h"
#include "play/PowerupNotices.h"
#include "shell/Popup.h"

namespace tb {

class Image;
class Text;

// The offer of units of one powerup for coins: its picture
// ("PowerupImage"), name, "x{units}", description and price
// ("PowerupNameText", "PowerupAmountText", "PowerupDescriptionText",
// "PowerupPriceText"), "BuyButton" and "CloseButton". While it is open the
// coin balance shows over the popups and the board takes no chain.
//
// Buying with enough coins spends the price and adds the units (it does not
// arm the powerup). With too few, nothing is spent: the coins popup opens,
// and when it closes, whatever happened there, the offer comes back.
class BuyPowerupsPopup : public Popup, public IPowerupOffer {
  public:
    static constexpr const char* kCoinsPopup = "Popups/BuyCoinsPopup";
    static constexpr const char* kSelf = "Popups/BuyPowerupsPopup";
    static constexpr const char* kBuySound = "BuyCoinsButton";

    GameConfiguration gameConfig;
    Image* powerupImage = nullptr;
    Text* powerupNameText = nullptr;
    Text* powerupAmountText = nullptr;
    Text* powerupDescriptionText = nullptr;
    Text* powerupPriceText = nullptr;
    PowerupType powerupType = PowerupType::Crusher;

    void Awake() override;
    void OfferPowerup(PowerupType type) override { Initialize(type); }
    // Shows the powerup; a type outside the four leaves the texts as authored.
    void Initialize(PowerupType type);
    void OnBuyButtonPressed();

    // Units sold and price of one purchase; the colour bomb's for a type
    // other than the first three.
    int GetPowerupAmount(PowerupType type) const;
    int GetPowerupCost(PowerupType type) const;
};

// The notice of a free powerup: shows its picture ("PowerImage") and closes
// itself after a few seconds.
class AutoUnlockPowerupsPopup : public Popup, public IFreePowerupNotice {
  public:
    static constexpr float kShowTime = 2.0f;

    Image* powerImg = nullptr;
    Text* powerText = nullptr;

    void Awake() override;
    void ShowFreePowerup(PowerupType type) override { ClosePopUp(kShowTime, ToInt(type)); }
    // Shows powerup `value` and closes the popup `a` seconds later.
    void ClosePopUp(float a, int value);

  private:
    static Routine CloseLater(AutoUnlockPowerupsPopup* popup, float seconds);
};

}  // namespace tb
