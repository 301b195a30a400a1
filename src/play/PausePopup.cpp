/*
 * Runs the pause popup: the board's input is locked when it starts, and continue and restart each
 * give it back, while quit leaves the scene. Restart and quit open a confirmation whose callback
 * returns to AcceptRestart or AcceptQuit. Two flags keep these apart: quitAccepted shuts continue,
 * restart and quit while the interstitial is pending, and leaving marks that a life is being
 * taken, so a restart and DelayAdOpen cannot both charge one. The music and sound switches store
 * the new setting first and then change their icon.
 */
#include "play/PausePopup.h"

#include "platform/strings/Strings.h"

#include "board/PlayerInputSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/ui/ObjectRef.h"
#include "play/GameScreen.h"
#include "play/InGamePopupSupport.h"
#include "services/GlobalVariables.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/PopupTemplates.h"
#include "shell/ProblemReport.h"
#include "shell/SoundManager.h"
#include "shell/SpriteSwapper.h"
#include "sound/SoundPlayer.h"
#include "sound/SoundSettings.h"

namespace tb {
namespace {

// The on/off picture of a switch: its "Icon" child, else the button itself.
SpriteSwapper* AddSwitchLook(GameObject& root, const char* button, const char* on,
                             const char* off) {
    // A template without this button gives null, which is why the users of musicButton and
    // soundButton check them first.
    GameObject* object = FindDescendant(root, button);
    if (!object) {
        return nullptr;
    }
    GameObject* icon = FindDescendant(*object, "Icon");
    return &(icon ? *icon : *object).AddComponent<SpriteSwapper>(on, off);
}

}  // namespace

void PausePopup::Awake() {
    Popup::Awake();
    musicButton = AddSwitchLook(gameObject(), "MusicButton", "icon_music_on", "icon_music_off");
    soundButton = AddSwitchLook(gameObject(), "SoundButton", "icon_sound_on", "icon_sound_off");
}

void PausePopup::Start() {
    Popup::Start();
    inputSystem =
        Engine::Exists() ? Engine::Instance().Systems().Get<PlayerInputSystem>() : nullptr;
    if (inputSystem) {
        inputSystem->LockInput();
    }
    if (musicButton) {
        musicButton->SetEnabled(SoundSettings::MusicOn());
    }
    if (soundButton) {
        soundButton->SetEnabled(SoundSettings::SoundOn());
    }
    // Comes last, so the lock is held and the switches are set before the question covers this
    // popup.
    if (askQuitOnOpen) {
        OnQuitButtonPressed();
    }
}

void PausePopup::OnContinueButtonPressed() {
    // After an accepted quit the popup stays up until the back step, and continuing then would
    // give the board back to a level that is being left.
    if (quitAccepted || IsClosing()) {
        return;
    }
    UnlockBoardInputWhenSettled();
    Close();
}

void PausePopup::OnRestartButtonPressed() {
    if (!ParentScreen || quitAccepted || IsClosing()) {
        return;
    }
    const ObjectRef self(&gameObject());
    ParentScreen->OpenPopup<ConfirmationPopup>(
        kConfirmationPopup, [self](ConfirmationPopup& confirmation) {
            // The answer comes later, when either popup may have gone, so the callback holds
            // references that it looks up again instead of pointers. Both are needed because
            // AcceptRestart closes the confirmation as well as this popup.
            const ObjectRef asked(&confirmation.gameObject());
            confirmation.SetInfo(Strings::Get(kRestartTitle), Strings::Get(kRestartQuestion),
                                 [self, asked] {
                                     GameObject* pause = self.Get();
                                     GameObject* question = asked.Get();
                                     if (pause && question) {
                                         pause->GetComponent<PausePopup>()->AcceptRestart(
                                             *question->GetComponent<Popup>());
                                     }
                                 });
        });
}

void PausePopup::AcceptRestart(Popup& confirmation) {
    // A second answer stops here, before another life is taken.
    if (leaving) {
        return;
    }
    leaving = true;
    // Both popups leave the stack before the restart, so a buy-lives popup the
    // restart may open sits on top of a clean stack.
    confirmation.Close();
    Close();
    if (GameScreen* game = AsGameScreen(ParentScreen)) {
        // The life is taken first, so the restart already runs with the reduced count.
        game->Session().TakeLife();
        game->RestartGame();
    }
    // Releases the lock taken in Start; without an input system none was taken.
    if (inputSystem) {
        inputSystem->UnlockInput();
    }
    ShowInterstitialThenBackStep();
}

void PausePopup::OnQuitButtonPressed() {
    if (!ParentScreen || quitAccepted || IsClosing()) {
        return;
    }
    const ObjectRef self(&gameObject());
    ParentScreen->OpenPopup<ConfirmationPopup>(
        kConfirmationPopup, [self](ConfirmationPopup& confirmation) {
            // Only this popup is referenced, since AcceptQuit closes nothing: the pause popup has
            // to stay for StartDelayAdOpen.
            confirmation.SetInfo(Strings::Get(kQuitTitle), Strings::Get(kQuitQuestion), [self] {
                if (GameObject* pause = self.Get()) {
                    pause->GetComponent<PausePopup>()->AcceptQuit();
                }
            });
        });
}

void PausePopup::AcceptQuit() {
    if (quitAccepted || leaving) {
        return;
    }
    quitAccepted = true;
    // Raised before the interstitial is asked for, so it is already set when the back step
    // follows. A restart asks for the same interstitial without raising it.
    AdPackage::GlobalVariables::isBackButtonClicked = true;
    ShowInterstitialThenBackStep();
}

void PausePopup::StartDelayAdOpen() {
    // This checks leaving and not quitAccepted, which is already true on the quit path: the first
    // call passes and sets leaving, a second one returns before another life is lost.
    if (leaving) {
        return;
    }
    leaving = true;
    StartRoutine(DelayAdOpen(this), "DelayAdOpen");
}

Routine PausePopup::DelayAdOpen(PausePopup* popup) {
    co_await NextFrame();
    if (GameScreen* game = AsGameScreen(popup->ParentScreen)) {
        game->Session().TakeLife();
    }
    // The target is the scene one index below the active one: from index 2 it goes to 1.
    PopUpAndScreenTransition::ChangeScene(Scenes::ActiveIndex() - 1, kQuitTransitionDuration);
}

void PausePopup::OnMusicButtonPressed() {
    // The old value is read before it is overwritten, as it decides below whether the music stops
    // or starts. PlayMusic therefore runs with the setting already on.
    const bool wasOn = SoundSettings::MusicOn();
    SoundPlayer::SetMusicEnabled(!wasOn);
    if (SoundManager::Instance) {
        if (wasOn) {
            SoundManager::Instance->StopMusic();
        } else {
            SoundManager::Instance->PlayMusic();
        }
    }
    if (musicButton) {
        musicButton->SetEnabled(!wasOn);
    }
}

void PausePopup::OnSoundButtonPressed() {
    const bool wasOn = SoundSettings::SoundOn();
    SoundPlayer::SetSoundEnabled(!wasOn);
    if (soundButton) {
        soundButton->SetEnabled(!wasOn);
    }
}

void PausePopup::OnReportButtonPressed() {
    ProblemReport::FromButton(ParentScreen);
}

}  // namespace tb
