/*
 * Collects the popup and widget classes of the game screen for the template registry, as three
 * registrar functions handed over by AddPlayTemplateClasses.
 */
#include "play/PlayTemplates.h"

#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/PausePopup.h"
#include "play/PowerupPopups.h"
#include "shell/PopupTemplates.h"

namespace tb {

namespace {

// The in-game popup classes (goals, pause, buy powerups, free powerup), with
// the actions their templates' buttons call.
void RegisterInGamePopupClasses() {
    PopupTemplates::RegisterPopupClass<LevelGoalsPopup>("LevelGoalsPopup");
    // Each pair ties an action name to a method. A template's button refers to the action by that
    // string, so renaming a method is harmless, but changing the string cuts off the buttons that
    // use it.
    PopupTemplates::RegisterPopupClass<PausePopup>(
        "PausePopup", {{"OnContinueButtonPressed", &PausePopup::OnContinueButtonPressed},
                       {"OnRestartButtonPressed", &PausePopup::OnRestartButtonPressed},
                       {"OnQuitButtonPressed", &PausePopup::OnQuitButtonPressed},
                       {"OnMusicButtonPressed", &PausePopup::OnMusicButtonPressed},
                       {"OnSoundButtonPressed", &PausePopup::OnSoundButtonPressed},
                       {"OnReportButtonPressed", &PausePopup::OnReportButtonPressed}});
    PopupTemplates::RegisterPopupClass<BuyPowerupsPopup>(
        "BuyPowerupsPopup", {{"OnBuyButtonPressed", &BuyPowerupsPopup::OnBuyButtonPressed}});
    PopupTemplates::RegisterPopupClass<AutoUnlockPowerupsPopup>("AutoUnlockPowerupsPopup");
}

}  // namespace

// Plain function addresses are passed, so a repeated call hands over the same three values.
void AddPlayTemplateClasses() {
    PopupTemplates::AddClassRegistrar(&RegisterEndGamePopupClasses);
    PopupTemplates::AddClassRegistrar(&RegisterGameWidgetsClasses);
    PopupTemplates::AddClassRegistrar(&RegisterInGamePopupClasses);
}

}  // namespace tb
