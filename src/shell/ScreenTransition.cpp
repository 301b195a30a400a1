#include "shell/ScreenTransition.h"

#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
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

void ScreenTransition::PerformTransition() {
    if (const auto& change = Installed().changeScene) {
        change(Scene, kSceneChangeDuration);
    } else {
        Scenes::Load(Scene);
    }
}

void ScreenTransition::PerformTransitionNext() {
    Transition::LoadLevel("Game", Duration, Color);
}

void ScreenTransition::OnBackButton() {
    const Services& services = Installed();
    if (services.markBackButtonClicked) {
        services.markBackButtonClicked();
    }
    if (services.showInterstitial) {
        services.showInterstitial();
        return;
    }
    // No ad manager to run the back step: take it now.
    const int previous = Scenes::ActiveIndex() - 1;
    if (const SceneInfo* scene = Scenes::Get(previous)) {
        if (services.changeScene) {
            services.changeScene(scene->name, kSceneChangeDuration);
        } else {
            Scenes::Load(previous);
        }
    } else {
        Log::Warning("Back step: there is no scene before this one");
    }
}

void ScreenTransition::DelayBack() {
    Transition::LoadLevel("MainMenu", Duration, Color);
}

}  // namespace tb
