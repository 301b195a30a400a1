/*
 * Keeps one set of callbacks for the whole program and changes scenes by index through it, loading
 * directly while no scene changer is set.
 */
#include "shell/TransitionServices.h"

#include "platform/core/Scenes.h"

namespace tb {
namespace {

TransitionServices& InstalledServices() {
    static TransitionServices services;
    return services;
}

}  // namespace

void TransitionServices::Install(TransitionServices services) {
    InstalledServices() = std::move(services);
}

const TransitionServices& TransitionServices::Installed() {
    return InstalledServices();
}

void TransitionServices::Reset() {
    InstalledServices() = {};
}

bool TransitionServices::ChangeSceneTo(int buildIndex) {
    const SceneInfo* scene = Scenes::Get(buildIndex);
    if (!scene) {
        return false;
    }
    // An empty std::function tests false, so after Reset the direct load is used again.
    if (const auto& change = InstalledServices().changeScene) {
        change(scene->name, kSceneChangeDuration);
    } else {
        Scenes::Load(scene->buildIndex);
    }
    return true;
}

}  // namespace tb
