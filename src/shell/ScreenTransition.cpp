#include "shell/ScreenTransition.h"

#include "platform/core/Scenes.h"
#include "shell/BackSteps.h"
#include "shell/Transition.h"

namespace tb {

void ScreenTransition::PerformTransition() {
    if (const auto& change = TransitionServices::Installed().changeScene) {
        change(Scene, kSceneChangeDuration);
    } else {
        Scenes::Load(Scene);
    }
}

void ScreenTransition::PerformTransitionNext() {
    // Every scene change of the game drops the same panel; the fade serves
    // only where no scene changer is installed.
    if (const auto& change = TransitionServices::Installed().changeScene) {
        change("Game", Duration);
    } else {
        Transition::LoadLevel("Game", Duration, Color);
    }
}

void ScreenTransition::OnBackButton() {
    const TransitionServices& services = TransitionServices::Installed();
    if (services.markBackButtonClicked) {
        services.markBackButtonClicked();
    }
    if (services.showInterstitial) {
        services.showInterstitial();
        return;
    }
    // No ad manager to run the back step: take it now.
    BackSteps::Run(Scenes::ActiveIndex());
}

void ScreenTransition::DelayBack() {
    if (const auto& change = TransitionServices::Installed().changeScene) {
        change("MainMenu", Duration);
    } else {
        Transition::LoadLevel("MainMenu", Duration, Color);
    }
}

}  // namespace tb
