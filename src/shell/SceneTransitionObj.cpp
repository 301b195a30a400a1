#include "shell/SceneTransitionObj.h"

#include <chrono>

#include <fmt/format.h>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/RectTransform.h"
#include "shell/TransitionServices.h"

namespace tb {

Transform* SceneTransitionObj::Panel() const {
    const Transform& own = transform();
    return own.childCount() > 0 ? own.GetChild(0) : nullptr;
}

void SceneTransitionObj::Start() {
    // Only roots survive a scene load: the canvas that holds this object.
    Transform* root = &transform();
    while (root->parent()) {
        root = root->parent();
    }
    root->gameObject().SetPersistent(true);
    StartRoutine(Run(this), "SceneTransition");
}

Routine SceneTransitionObj::Run(SceneTransitionObj* transition) {
    Transform* panel = transition->Panel();
    const float d = transition->duration;
    if (!panel) {
        Log::Error("Scene transition: the template has no panel; the scene loads at once");
        transition->StartLoad();
        co_await NextFrame();
        transition->Finish();
        co_return;
    }
    // The layout places the panel above the screen; the moves work on its
    // local position, so the layout's offset is handed to it.
    if (auto* rect = panel->gameObject().GetComponent<RectTransform>()) {
        panel->localPosition.y += rect->anchoredPosition.y;
        rect->anchoredPosition.y = 0;
    }
    transition->startPosY = panel->localPosition.y;

    // Above the screen the panel is drawn in no frame, but the frame hands
    // its sprites (the curtain, its glow and logo) to the drawing's worker
    // threads; the drop waits for them, so that its first frames on the
    // screen do not wait for their rasterising.
    if (TransitionServices::Installed().spritesPending) {
        co_await NextFrame();
        co_await SpritesMade();
    }

    const double riseAt = GameTime::time() + d;
    const double coveredAt = GameTime::time() + kDropShare * d;
    Tweens::MoveLocal(*panel, {0, 0, 0}, kDropShare * d)
        .SetEase(transition->style)
        .OnComplete([transition] { transition->StartLoad(); });
    co_await WaitUntil([transition, riseAt, coveredAt] {
        const double now = GameTime::time();
        const bool revealed = transition->revealSoon && transition->loadStarted &&
                              !Scenes::LoadPending() && now >= coveredAt + kRevealHold;
        return transition->loadFailed || now >= riseAt || revealed;
    });
    // The new scene's first frames under the panel handed its sprites to
    // the workers: it rises once they are made, so that its first frames
    // uncovering the scene do not wait for them.
    co_await SpritesMade();

    const bool soon = transition->revealSoon && !transition->loadFailed;
    Tweens::MoveLocal(*panel, {0, transition->startPosY, 0}, soon ? kRevealRise : kRiseShare * d)
        .SetEase(transition->style)
        .OnComplete([transition] { transition->Finish(); });
}

Routine SceneTransitionObj::SpritesMade() {
    const TransitionServices& services = TransitionServices::Installed();
    const std::function<bool()> pending = services.spritesPending;
    if (!pending) {
        co_return;
    }
    // Frames of a fixed step wait for them before the next frame; in real
    // time, frames go on meanwhile.
    if (services.awaitSprites) {
        services.awaitSprites();
    }
    const auto heldSince = std::chrono::steady_clock::now();
    co_await WaitUntil([pending, heldSince] {
        return !pending() || std::chrono::steady_clock::now() - heldSince > kLongestHold;
    });
}

void SceneTransitionObj::RevealSceneSoon() {
    for (SceneTransitionObj* change :
         SceneGraph::Current().FindObjectsOfType<SceneTransitionObj>()) {
        change->RevealSoon();
    }
}

void SceneTransitionObj::StartLoad() {
    loadStarted = true;
    // A name takes precedence; the index counts only when the name is empty.
    const SceneInfo* scene = SceneName.empty() ? Scenes::Get(SceneIndex) : Scenes::Get(SceneName);
    if (!scene) {
        loadFailed = true;
        Log::Error(fmt::format(
            "Scene change failed: scene {} is not in the build; the panel rises again",
            SceneName.empty() ? std::to_string(SceneIndex) : fmt::format("\"{}\"", SceneName)));
        return;
    }
    Scenes::LoadAsync(scene->buildIndex);
}

void SceneTransitionObj::Finish() {
    if (finished) {
        return;
    }
    finished = true;
    if (onFinished) {
        onFinished();
    }
    Transform* root = &transform();
    while (root->parent()) {
        root = root->parent();
    }
    GameObject::Destroy(root->gameObject());
}

void SceneTransitionObj::OnDestroy() {
    // Gone before its end: named scene changes must not stay refused for good.
    if (!finished) {
        finished = true;
        if (onFinished) {
            onFinished();
        }
    }
}

}  // namespace tb
