/*
 * Implements the popup that sells powerup units and the notice for a free one. The offer is filled
 * by Initialize; the buy button then either spends coins and adds the units, or opens the coins
 * popup and brings the same offer back once that closes. Opening and closing the offer also raises
 * and lowers the purchases' top canvas and locks and unlocks the board. The notice shows its
 * powerup and closes itself after a delay.
 */
#include "play/PowerupPopups.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "model/NumberFormat.h"
#include "platform/ui/Image.h"
#include "platform/ui/ObjectRef.h"
#include "platform/ui/Text.h"
#include "play/GameConfigurationInUse.h"
#include "play/GameScreen.h"
#include "play/InGamePopupSupport.h"
#include "play/PowerupNames.h"
#include "progress/CoinsSystem.h"
#include "progress/PlayerProgress.h"
#include "shell/PopupTemplates.h"
#include "sound/SoundPlayer.h"

namespace tb {
namespace {

void SetText(Text* text, const std::string& value) {
    if (text) {
        text->text = value;
    }
}

void OfferAgain(GameScreen& screen, PowerupType type) {
    // The popup is opened by path and reached through IPowerupOffer, so a template whose class
    // does not implement it opens without an offer being set.
    screen.OpenPopup<Popup>(BuyPowerupsPopup::kSelf, [type](Popup& popup) {
        if (auto* offer = dynamic_cast<IPowerupOffer*>(&popup)) {
            offer->OfferPowerup(type);
        }
    });
}

}  // namespace

// --- Buy powerups ------------------------------------------------------------

void BuyPowerupsPopup::Awake() {
    Popup::Awake();
    // A starting value that keeps prices usable without a game screen; Initialize replaces it with
    // the configuration of the running session.
    gameConfig = CurrentGameConfiguration();
    powerupImage = PartNamed<Image>(gameObject(), "PowerupImage");
    powerupNameText = PartNamed<Text>(gameObject(), "PowerupNameText");
    powerupAmountText = PartNamed<Text>(gameObject(), "PowerupAmountText");
    powerupDescriptionText = PartNamed<Text>(gameObject(), "PowerupDescriptionText");
    powerupPriceText = PartNamed<Text>(gameObject(), "PowerupPriceText");
    // The two listeners mirror each other: what opening raises and locks, closing has to lower and
    // unlock, so a change to one needs its counterpart in the other.
    OnOpen.AddListener([this] {
        if (GameScreen* game = AsGameScreen(ParentScreen)) {
            game->Purchases().OpenTopCanvas();
            LockBoardInput();
        }
    });
    OnClose.AddListener([this] {
        if (GameScreen* game = AsGameScreen(ParentScreen)) {
            game->Purchases().CloseTopCanvas();
            UnlockBoardInputWhenSettled();
        }
    });
}

int BuyPowerupsPopup::GetPowerupAmount(PowerupType type) const {
    switch (type) {
        case PowerupType::Crusher:
            return gameConfig.CrusherPowerupAmount;
        case PowerupType::Bomb:
            return gameConfig.BombPowerupAmount;
        case PowerupType::Swap:
            return gameConfig.SwapPowerupAmount;
        // ColorBomb has no case of its own and lands here, as would any value outside the enum;
        // GetPowerupCost does the same.
        default:
            return gameConfig.ColorBombPowerupAmount;
    }
}

int BuyPowerupsPopup::GetPowerupCost(PowerupType type) const {
    switch (type) {
        case PowerupType::Crusher:
            return gameConfig.CrusherPowerupPrice;
        case PowerupType::Bomb:
            return gameConfig.BombPowerupPrice;
        case PowerupType::Swap:
            return gameConfig.SwapPowerupPrice;
        default:
            return gameConfig.ColorBombPowerupPrice;
    }
}

void BuyPowerupsPopup::Initialize(PowerupType type) {
    powerupType = type;
    if (GameScreen* game = AsGameScreen(ParentScreen)) {
        // Has to come before the amount and price are written below, so that the labels show the
        // numbers the buy button will use.
        gameConfig = game->Session().Configuration();
    }
    if (!IsValidEnum(type)) {
        return;
    }
    if (powerupImage) {
        powerupImage->sprite = PowerupSprite(type);
    }
    SetText(powerupNameText, PowerupName(type));
    SetText(powerupDescriptionText, PowerupDescription(type));
    // An amount of 3 is shown as "x3".
    SetText(powerupAmountText, fmt::format("x{}", GetPowerupAmount(type)));
    SetText(powerupPriceText, FormatThousands(GetPowerupCost(type)));
}

void BuyPowerupsPopup::OnBuyButtonPressed() {
    // Close below makes a second tap end here, so one offer is not paid for twice.
    if (IsClosing()) {
        return;
    }
    const PowerupType type = powerupType;
    // Closes before the balance is checked, so the offer is already on its way out when the coins
    // popup opens.
    Close();
    GameScreen* game = AsGameScreen(ParentScreen);
    if (!game) {
        return;
    }
    const int price = GetPowerupCost(type);
    CoinsSystem& coins = CoinsSystem::Shared();
    coins.EnsureBalance();
    // A balance equal to the price is enough: with 100 coins, a price of 100 goes through and 101
    // opens the coins popup. Nothing is spent on that branch.
    if (coins.Coins() < price) {
        game->OpenPopup<Popup>(kCoinsPopup, [game, type](Popup& coinsPopup) {
            coinsPopup.OnClose.AddListener([game, type] {
                // The screen is gone when the scene closed under the coins
                // popup. The offer opens once the coins popup has left the
                // stack, which happens right after this event.
                if (GameScreen::InScene() == game) {
                    game->Invoke("OfferPowerupAgain", 0, [game, type] { OfferAgain(*game, type); });
                }
            });
        });
        return;
    }
    coins.SpendCoins(price);
    SoundPlayer::PlaySoundFx(kBuySound);
    PlayerProgress::AddPowerupUnits(type, GetPowerupAmount(type));
    // Comes after the units are added, so the refreshed counts include them.
    game->Purchases().RefreshPowerupCounts();
}

// --- Free powerup --------------------------------------------------------------

void AutoUnlockPowerupsPopup::Awake() {
    Popup::Awake();
    powerImg = PartNamed<Image>(gameObject(), "PowerImage");
    powerText = PartNamed<Text>(gameObject(), "PowerText");
}

void AutoUnlockPowerupsPopup::ClosePopUp(float a, int value) {
    const auto type = static_cast<PowerupType>(value);
    // A value outside the enum leaves the template's picture and text as they are, but the popup
    // still closes after its delay.
    if (IsValidEnum(type)) {
        if (powerImg) {
            powerImg->sprite = PowerupSprite(type);
        }
        SetText(powerText, Strings::Format("powerup.free_title", PowerupName(type)));
    }
    StartRoutine(CloseLater(this, a), "CloseLater");
}

Routine AutoUnlockPowerupsPopup::CloseLater(AutoUnlockPowerupsPopup* popup, float seconds) {
    // The wait is a routine started on the popup, so ClosePopUp returns at once and the notice
    // stays up for the given seconds.
    co_await Wait(seconds);
    popup->Close();
}

}  // namespace tb
