/*
 * Passes scene changes and back steps from buttons to functions that other layers install, with a
 * fallback where one is empty. All instances share one set of services. InstallServices replaces
 * that set whole, so a caller that wants to add one function must start from a copy of
 * InstalledServices.
 */
#include "shell/ScreenTransition.h"

#include "platform/core/Scenes.h"
#include "shell/BackSteps.h"
#include "shell/Transition.h"

namespace tb {
namespace {

ScreenTransition::Services& Installed() {
    static ScreenTransition::Services services;
    return services;
}

}  // namespace

void ScreenTransition::InstallServices(Services services) {
    Installed() = std::move(services);
}

const ScreenTransition::Services& ScreenTransition::InstalledServices() {
    return Installed();
}

void ScreenTransition::ResetServices() {
    Installed() = {};
}

// The index is resolved to a name first, because the scene changer takes names. True means that
// the change was handed on, not that it was accepted or has ended.
bool ScreenTransition::ChangeSceneTo(int buildIndex) {
    const SceneInfo* scene = Scenes::Get(buildIndex);
    if (!scene) {
        return false;
    }
    if (const auto& change = Installed().changeScene) {
        change(scene->name, kSceneChangeDuration);
    } else {
        Scenes::Load(scene->buildIndex);
    }
    return true;
}

void ScreenTransition::PerformTransition() {
    if (const auto& change = Installed().changeScene) {
        change(Scene, kSceneChangeDuration);
    } else {
        Scenes::Load(Scene);
    }
}

void ScreenTransition::PerformTransitionNext() {
    // Every scene change of the game drops the same panel; the fade serves
    // only where no scene changer is installed.
    if (const auto& change = Installed().changeScene) {
        change("Game", Duration);
    } else {
        Transition::LoadLevel("Game", Duration, Color);
    }
}

void ScreenTransition::OnBackButton() {
    const Services& services = Installed();
    // The flag is set before the ad is requested, so it already holds if the back step runs within
    // that request.
    if (services.markBackButtonClicked) {
        services.markBackButtonClicked();
    }
    if (services.showInterstitial) {
        services.showInterstitial();
        // Leaving here keeps the back step from being taken twice, since the ad manager runs it.
        return;
    }
    // No ad manager to run the back step: take it now.
    BackSteps::Run(Scenes::ActiveIndex());
}

void ScreenTransition::DelayBack() {
    if (const auto& change = Installed().changeScene) {
        change("MainMenu", Duration);
    } else {
        Transition::LoadLevel("MainMenu", Duration, Color);
    }
}

}  // namespace tb
