/*
 * Carries out purchases during a level: it pays through the session or looks at the stored
 * powerups, then brings the screen's widgets up to date. A price out of reach leads to the coins
 * popup, and a powerup press that is not accepted leads to the powerup offer. The coin label is
 * written when the top bar opens and again by the coin subscription, whose callback holds this
 * object and so must be dropped before the object goes.
 */
#include "play/LevelPurchases.h"

#include "platform/strings/Strings.h"

#include <fmt/format.h>

#include "board/PlayerInputSystem.h"
#include "model/Enums.h"
#include "model/NumberFormat.h"
#include "platform/core/GameObject.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/ObjectRef.h"
#include "platform/ui/Text.h"
#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/ILevelScreen.h"
#include "play/LevelSession.h"
#include "play/PowerupNames.h"
#include "play/PowerupNotices.h"
#include "play/PowerupSelection.h"
#include "progress/CoinsSystem.h"
#include "progress/PlayerProgress.h"
#include "services/GlobalVariables.h"
#include "shell/BaseScreen.h"
#include "shell/PopupTemplates.h"

namespace tb {

namespace {

// The free powerup's notice shows this soon after the level starts (as the
// goals popup goes), for this long, beside the powerup strip.
constexpr float kFreePowerupDelay = 1.0f;
constexpr float kFreePowerupNoticeTime = 2.5f;

}  // namespace

LevelPurchases::~LevelPurchases() {
    StopFollowingCoins();
}

void LevelPurchases::StopFollowingCoins() {
    if (coinsSubscription) {
        CoinsSystem::Shared().Unsubscribe(*coinsSubscription);
        // Emptied so that a second call, such as the destructor's after an explicit stop, does
        // nothing.
        coinsSubscription.reset();
    }
}

void LevelPurchases::FollowCoins() {
    // There is room for one subscription id, so StopFollowingCoins has to come before following
    // again.
    coinsSubscription =
        CoinsSystem::Shared().Subscribe([this](int32_t coins) { ShowCoins(coins); });
}

void LevelPurchases::GiveFreePowerupIfNone() {
    bool ownsAny = false;
    for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
        ownsAny = ownsAny || PlayerProgress::PowerupUnits(static_cast<PowerupType>(i)) > 0;
    }
    if (!ownsAny) {
        const int turn = AdPackage::GlobalVariables::BoosterTurn();
        // Brings any stored turn into 0 to 3, negative ones too: 6 gives 2, and -1 gives (-1 + 4)
        // % 4 = 3.
        const PowerupType type = static_cast<PowerupType>(((turn % 4) + 4) % 4);
        PlayerProgress::AddPowerupUnits(type, 1);
        screen.Popups().StartRoutine(DelayAutoUnlockOpen(&screen, type), "DelayAutoUnlockOpen");
    }
    RefreshPowerupCounts();
}

// The unit is already stored when this starts; only the notice and the step to the next turn wait.
// The turn moves on even without widgets to show the notice, and after type 3 it returns to 0.
Routine LevelPurchases::DelayAutoUnlockOpen(ILevelScreen* screen, PowerupType type) {
    co_await Wait(kFreePowerupDelay);
    if (GameWidgetsLayout* widgets = screen->Widgets()) {
        widgets->ShowPowerupNotice(PowerupSprite(type),
                                   Strings::Format("powerup.free_notice", PowerupName(type)),
                                   kFreePowerupNoticeTime);
    }
    AdPackage::GlobalVariables::SetBoosterTurn((ToInt(type) + 1) % 4);
}

void LevelPurchases::BuyMoreMoves(OutOfMovesPopup& popup) {
    // Keeps a second press from paying again while the popup closes.
    if (popup.IsClosing()) {
        return;
    }
    LevelSession& session = screen.Session();
    if (session.IsBoardStuck()) {
        // Never coins for moves on a board without a chain (its level ends lost).
        Log::Warning("No moves are sold for a board without a possible chain");
        return;
    }
    session.ClearOutOfTime();
    // Nothing is spent when this fails, and the offer stays open under the coins popup, so the
    // player can buy once there are enough coins.
    if (!session.BuyExtraLimit()) {
        OpenCoinsPopup();
        return;
    }
    popup.Close();
    screen.ContinueGame();
    // Set after the game continues, so that this time is the one that stands.
    session.SetTimeLeft(kContinueSeconds);
    if (auto* input = Engine::Instance().Systems().Get<PlayerInputSystem>()) {
        input->OnMouseUp();
    }
}

void LevelPurchases::OnPowerupButtonPressed(PowerupType type) {
    const bool pressed = PressPowerupButton(type, &screen.Overlay());
    // Refreshed whether or not the press was accepted, as arming may change the units in store.
    RefreshPowerupCounts();
    if (!pressed) {
        screen.Popups().OpenPopup<Popup>("Popups/BuyPowerupsPopup", [type](Popup& popup) {
            if (auto* offer = dynamic_cast<IPowerupOffer*>(&popup)) {
                offer->OfferPowerup(type);
            }
        });
    }
}

void LevelPurchases::RefreshPowerupCounts() {
    if (GameWidgetsLayout* widgets = screen.Widgets()) {
        for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
            // The strip's slot number is the powerup's enum value, so the two orders must stay the
            // same.
            widgets->SetPowerupCount(i, PlayerProgress::PowerupUnits(static_cast<PowerupType>(i)));
        }
    }
}

void LevelPurchases::OpenCoinsPopup() {
    screen.Popups().OpenPopup<Popup>("Popups/BuyCoinsPopup");
}

void LevelPurchases::OpenTopCanvas() {
    if (GameObject* top = screen.TopCanvas()) {
        // Written before the bar becomes visible, so it does not appear with an old balance.
        ShowCoins(CoinsSystem::Shared().Coins());
        top->SetActive(true);
    }
}

void LevelPurchases::ShowCoins(int coins) {
    GameObject* top = screen.TopCanvas();
    if (GameObject* label = top ? FindDescendant(*top, "CoinsText") : nullptr) {
        if (auto* text = label->GetComponent<Text>()) {
            text->text = FormatThousands(coins);
        }
    }
}

void LevelPurchases::CloseTopCanvas() {
    if (GameObject* top = screen.TopCanvas()) {
        top->SetActive(false);
    }
}

}  // namespace tb
