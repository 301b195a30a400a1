/*
 * Builds each scene transition or message popup on a new screen-wide canvas, then sets the fields
 * of the component found on the template. Named scene changes are guarded by isSceneChanging,
 * which goes up once a transition exists and comes down through that transition's onFinished.
 * InstallDropTransition sends the scene changes of TransitionServices down the same named path.
 */
#include "shell/PopUpAndScreenTransition.h"

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "shell/PopUpObj.h"
#include "shell/PopupTemplates.h"
#include "shell/SceneTransitionObj.h"
#include "shell/TransitionServices.h"

namespace tb {
namespace {

// A screen-wide canvas holding one instance of the template, or null (logged)
// when the template is missing.
GameObject* InstantiateOnCanvas(const char* resource, int sortingOrder) {
    // Has to run before the lookup below, which would otherwise miss templates not yet registered.
    PopupTemplates::EnsureRegistered();
    if (!Resources::Exists(resource)) {
        Log::Error(fmt::format("No template at {}; nothing shown", resource));
        return nullptr;
    }
    GameObject& holder = GameObject::Create(fmt::format("{}Canvas", resource));
    holder.AddComponent<RectTransform>(RectTransform::Stretch());
    holder.AddComponent<Canvas>(sortingOrder);
    GameObject* root = Resources::Instantiate(resource, &holder.transform());
    if (!root) {
        // Without its content the holder would stay behind as an empty canvas.
        GameObject::Destroy(holder);
    }
    return root;
}

}  // namespace

SceneTransitionObj* PopUpAndScreenTransition::MakeTransition(float duration) {
    GameObject* root =
        InstantiateOnCanvas(SceneTransitionObj::kResource, SceneTransitionObj::kSortingOrder);
    SceneTransitionObj* transition = root ? root->GetComponent<SceneTransitionObj>() : nullptr;
    if (root && !transition) {
        Log::Error(
            fmt::format("Template {} carries no scene transition", SceneTransitionObj::kResource));
        // The parent is the holder made by InstantiateOnCanvas. Destroying only the root would
        // leave that canvas in the scene.
        GameObject::Destroy(root->transform().parent()->gameObject());
        return nullptr;
    }
    if (transition) {
        transition->duration = duration;
        // Every change's end accepts named changes again.
        transition->onFinished = [] { isSceneChanging = false; };
    }
    return transition;
}

SceneTransitionObj* PopUpAndScreenTransition::ChangeScene(const std::string& SceneName,
                                                          float Duration) {
    if (isSceneChanging) {
        return nullptr;
    }
    SceneTransitionObj* transition = MakeTransition(Duration);
    // The flag is raised only for a transition that was really made. With a missing template there
    // is no onFinished to lower it, and every later named change would be refused.
    if (transition) {
        isSceneChanging = true;
        transition->SceneName = SceneName;
    }
    return transition;
}

SceneTransitionObj* PopUpAndScreenTransition::ChangeScene(int SceneIndex, float Duration) {
    SceneTransitionObj* transition = MakeTransition(Duration);
    if (transition) {
        transition->SceneIndex = SceneIndex;
    }
    return transition;
}

SceneTransitionObj* PopUpAndScreenTransition::ChangeScene(const std::string& SceneName,
                                                          float Duration, Ease droppingStyle) {
    SceneTransitionObj* transition = ChangeScene(SceneName, Duration);
    // Null here also covers a refused change, so the transition already running keeps its own
    // style.
    if (transition) {
        transition->style = droppingStyle;
    }
    return transition;
}

PopUpObj* PopUpAndScreenTransition::OpenPopUp(const std::string& PopUpInfo, float Duration) {
    GameObject* root = InstantiateOnCanvas(PopUpObj::kResource, PopUpObj::kSortingOrder);
    // The popup class may sit on a child of the template's root, while MakeTransition expects its
    // class on the root itself.
    PopUpObj* popup = root ? root->GetComponentInChildren<PopUpObj>(true) : nullptr;
    if (root && !popup) {
        Log::Error(fmt::format("Template {} carries no message popup", PopUpObj::kResource));
        GameObject::Destroy(root->transform().parent()->gameObject());
        return nullptr;
    }
    if (popup) {
        popup->duration = Duration;
        popup->PopUpText = PopUpInfo;
    }
    return popup;
}

PopUpObj* PopUpAndScreenTransition::OpenPopUp(const std::string& PopUpInfo, float Duration,
                                              bool isPlayable, std::function<void()> OnPlayClick) {
    PopUpObj* popup = OpenPopUp(PopUpInfo, Duration);
    // When no popup was made, the action is discarded without being run.
    if (popup) {
        popup->isPlayableBtnPopUp = isPlayable;
        popup->OnPlayBtn = std::move(OnPlayClick);
    }
    return popup;
}

int PopUpAndScreenTransition::RunningTransitions() {
    return static_cast<int>(
        SceneGraph::Current().FindObjectsOfType<SceneTransitionObj>(true).size());
}

void PopUpAndScreenTransition::Reset() {
    // Lowers the flag only; transitions still alive are left running and still count in
    // RunningTransitions.
    isSceneChanging = false;
}

void InstallDropTransition() {
    // Starts from the installed set and replaces one member, because Install takes a whole set and
    // a fresh one would lose the others.
    TransitionServices services = TransitionServices::Installed();
    services.changeScene = [](const std::string& scene, float duration) {
        // The returned pointer is dropped, so whoever changes scene through the services is not
        // told here that a change was refused.
        PopUpAndScreenTransition::ChangeScene(scene, duration);
    };
    TransitionServices::Install(std::move(services));
}

}  // namespace tb
