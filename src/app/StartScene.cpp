/*
 * Builds the first scene's objects: one that sets the frame rate, the services object, and a
 * full-screen loading overlay with a background, a logo and a spinner. The overlay is the root of
 * its own small tree, so whatever shows or removes it deals with one object and the three pictures
 * follow.
 */
#include "StartScene.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/AppServicesObject.h"
#include "services/LoadingPopUp.h"
#include "shell/LoadingOverlays.h"

namespace tb {
namespace {

GameObject& UiObject(const char* name, Transform* parent, RectTransform rect) {
    GameObject& object = GameObject::Create(name, parent);
    object.AddComponent<RectTransform>(rect);
    return object;
}

void CreateLoadingOverlay() {
    GameObject& overlay = UiObject("LoadingOverlay", nullptr, RectTransform::Stretch());
    // Persistent, so that the change to the next scene does not take the overlay down with the
    // start scene. Its children need no mark of their own, as they hang below it.
    overlay.SetPersistent(true);
    overlay.SetTag("LoadingPopUp");
    overlay.AddComponent<Canvas>(5000);
    overlay.AddComponent<LoadingPopUp>();
    UiObject("LoadingBackground", &overlay.transform(), RectTransform::Stretch())
        .AddComponent<Image>(Image("background_menu"));
    UiObject("LoadingLogo", &overlay.transform(), RectTransform({0.5f, 0.4f}, {560, 560}))
        .AddComponent<Image>(Image("logo"));
    GameObject& spinner =
        UiObject("LoadingSpinner", &overlay.transform(), RectTransform({0.5f, 0.72f}, {150, 150}));
    spinner.AddComponent<Image>(Image("spinner"));
    spinner.AddComponent<LoaderScript>();
}

}  // namespace

void BuildStartScene() {
    // The app's frame rate, set once as the app starts.
    GameObject::Create("FrameRate").AddComponent<SetFps>();
    AdPackage::CreateAppServicesObject();
    CreateLoadingOverlay();
}

}  // namespace tb
