#include "play/InGameControls.h"

#include "model/SceneIndex.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/AppLifecycle.h"
#include "platform/input/Keys.h"
#include "platform/log/Log.h"
#include "play/GameScreen.h"
#include "play/LevelGoalsPopup.h"
#include "play/PausePopup.h"
#include "play/PowerupPopups.h"
#include "play/PowerupSelection.h"
#include "services/AdManager.h"
#include "shell/BackSteps.h"
#include "shell/MessagePopups.h"
#include "shell/PopUpAndScreenTransition.h"

namespace tb {

void InGameControls::Start() {
    if (!screen) {
        screen = gameObject().GetComponent<GameScreen>();
    }
    // Away already when the level opened: it pauses once it can.
    pausedWhileAway = false;
    AdPackage::AdManager::SetBackStepHandler(SceneIndex::Game, &GameBackStep);
    backStepToken = BackSteps::Set(SceneIndex::Game, &GameBackStep);
}

void InGameControls::OnDestroy() {
    BackSteps::Clear(SceneIndex::Game, backStepToken);
}

void InGameControls::Update() {
    // Paused once per absence, as soon as nothing else is open: a popup that
    // was up when the app left (the goals at a level's start) may close meanwhile.
    if (!AppLifecycle::InBackground()) {
        pausedWhileAway = false;
    } else if (!pausedWhileAway) {
        pausedWhileAway = PauseForBackground();
    }
    if (Keys::BackPressed()) {
        OnBackKey();
    }
}

bool InGameControls::LevelInPlay() const {
    return screen && screen->Session().LevelData() && !screen->Session().Won() &&
           !screen->Session().Lost() && !screen->Session().IsPlayingEndGameSequence() &&
           !PopUpAndScreenTransition::isSceneChanging &&
           PopUpAndScreenTransition::RunningTransitions() == 0;
}

bool InGameControls::PauseForBackground() {
    if (!LevelInPlay() || screen->BaseScreen::OpenPopupCount() > 0) {
        return false;
    }
    Log::Info("The app went to the background during a level; the level is paused");
    screen->OpenPopup<PausePopup>(kPausePopup);
    return true;
}

void InGameControls::OnBackKey() {
    if (!screen || PopUpAndScreenTransition::RunningTransitions() > 0) {
        return;  // the screen is already on its way out
    }
    if (screen->BaseScreen::OpenPopupCount() == 0) {
        // Back first puts an armed powerup away (its unit back), as a second press does.
        if (DisarmPowerup(&screen->Overlay())) {
            return;
        }
        if (LevelInPlay()) {
            screen->OpenPopup<PausePopup>(kPausePopup,
                                          [](PausePopup& pause) { pause.askQuitOnOpen = true; });
        }
        return;
    }
    Popup* top = screen->TopPopup();
    if (!top || top->IsClosing()) {
        return;
    }
    if (auto* pause = dynamic_cast<PausePopup*>(top)) {
        pause->OnContinueButtonPressed();
    } else if (auto* confirmation = dynamic_cast<ConfirmationPopup*>(top)) {
        // A quit already accepted waits for its back step; Back cannot undo it.
        auto* pause = SceneGraph::Current().FindObjectOfType<PausePopup>();
        if (!pause || !pause->IsQuitting()) {
            confirmation->OnCancelButtonPressed();
        }
    } else if (dynamic_cast<BuyPowerupsPopup*>(top) || dynamic_cast<AlertPopup*>(top) ||
               dynamic_cast<LevelGoalsPopup*>(top) || dynamic_cast<AutoUnlockPowerupsPopup*>(top) ||
               top->ClassName() == "BuyCoinsPopup" || top->ClassName() == "BuyLivesPopup") {
        top->Close();
    }
}

void InGameControls::GameBackStep() {
    if (auto* pause = SceneGraph::Current().FindObjectOfType<PausePopup>()) {
        pause->StartDelayAdOpen();
        return;
    }
    // Asked for without the pause popup (a screen's back button): the same
    // step, a life and the level map.
    if (LevelSession* session = SessionInScene()) {
        session->TakeLife();
    }
    PopUpAndScreenTransition::ChangeScene(Scenes::ActiveIndex() - 1,
                                          PausePopup::kQuitTransitionDuration);
}

}  // namespace tb
