/*
 * Fades the screen to a colour, loads a scene behind it and fades back. LoadLevel adds the
 * component, starts the RunFade routine and then moves the object under the shared canvas. The
 * routine advances its alpha once a frame, so its loops set the pace of the fade. It keeps its own
 * pointer to the canvas, because canvasObject may point to another one by the time it ends.
 */
#include "shell/Transition.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tb {

GameObject* Transition::canvasObject = nullptr;

void Transition::LoadLevel(const std::string& level, float duration, Color fadeColor) {
    GameObject& object = GameObject::Create("Transition");
    Transition& transition = object.AddComponent<Transition>();
    transition.StartFade(level, duration, fadeColor);
    if (canvasObject) {
        object.transform().SetParent(&canvasObject->transform());
        object.transform().SetAsLastSibling();
    }
}

void Transition::Awake() {
    MakeCanvas();
}

void Transition::MakeCanvas() {
    GameObject& canvas = GameObject::Create("TransitionCanvas");
    canvas.AddComponent<Canvas>(kSortingOrder);
    canvas.AddComponent<RectTransform>(RectTransform::Stretch());
    canvas.SetPersistent(true);
    canvasObject = &canvas;
}

void Transition::OnDestroy() {
    if (canvasObject == &gameObject() || (canvasObject && canvasObject->IsDestroyed())) {
        canvasObject = nullptr;
    }
}

void Transition::StartFade(const std::string& level, float duration, Color fadeColor) {
    // Covers a call that finds no live canvas, so that RunFade has one to draw on.
    if (!canvasObject || canvasObject->IsDestroyed()) {
        MakeCanvas();
    }
    // RunFade takes the level name by value: the routine outlives this call, and a reference could
    // dangle.
    StartRoutine(RunFade(this, level, duration, fadeColor), "RunFade");
}

// The routine belongs to the "Transition" object, which lives on the
// persistent canvas, so it runs on through the scene load.
Routine Transition::RunFade(Transition* transition, std::string level, float duration,
                            Color fadeColor) {
    GameObject* canvas = canvasObject;
    GameObject& overlayObject =
        GameObject::Create("Overlay", canvas ? &canvas->transform() : nullptr);
    overlayObject.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& image = overlayObject.AddComponent<Image>(Image::Plain(fadeColor));
    image.SetAlpha(0);
    overlayObject.transform().SetAsFirstSibling();
    transition->overlay = &image;

    const float half = duration * 0.5f;
    float t = 0;
    // With a duration of 0, half is 0 and the loop is skipped, so t / half never divides by zero.
    while (t < half) {
        t += GameTime::deltaTime();
        image.SetAlpha(std::clamp(t / half, 0.0f, 1.0f));
        co_await EndOfFrame();
    }
    // The loop may be skipped, so full opacity is set here and held for a frame before the load.
    image.SetAlpha(1);
    co_await EndOfFrame();

    Scenes::Load(level);
    t = 0;
    while (t < half) {
        t += GameTime::deltaTime();
        image.SetAlpha(1 - std::clamp(t / half, 0.0f, 1.0f));
        co_await EndOfFrame();
    }
    image.SetAlpha(0);
    co_await EndOfFrame();
    if (canvas && !canvas->IsDestroyed()) {
        // A later transition may have put its own canvas here; that pointer has to stay.
        if (canvasObject == canvas) {
            canvasObject = nullptr;
        }
        GameObject::Destroy(*canvas);
    }
}

}  // namespace tb
