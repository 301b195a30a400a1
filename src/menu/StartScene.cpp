/*
 * Sets up what must outlive the start scene: the app services, the push starter, the music and the
 * loading overlay. BuildStartScene does this on the first visit only, taking the existence of the
 * configuration manager as the sign of a later one. On such a return it builds at most a small
 * object that loads the menu.
 */
#include "menu/StartScene.h"

#include "model/SceneIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/push/PushService.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "services/APIManager.h"
#include "services/AppServicesObject.h"
#include "services/GlobalVariables.h"
#include "services/LoadingPopUp.h"
#include "shell/LoadingOverlays.h"
#include "sound/BackgroundMusic.h"

namespace tb {
namespace {

// Above every screen and popup, below the app services' popups and the ads.
constexpr int kOverlayOrder = 5000;

// A null parent makes the object a root of the scene, as the overlay needs.
GameObject& UiObject(const char* name, Transform* parent, RectTransform rect) {
    GameObject& object = GameObject::Create(name, parent);
    object.AddComponent<RectTransform>(rect);
    return object;
}

void CreateLoadingOverlay() {
    GameObject& overlay = UiObject("LoadingOverlay", nullptr, RectTransform::Stretch());
    // Persistent, so the overlay still covers the screen while the start scene gives way to the
    // menu.
    overlay.SetPersistent(true);
    overlay.SetTag("LoadingPopUp");
    overlay.AddComponent<Canvas>(kOverlayOrder);
    overlay.AddComponent<LoadingPopUp>();
    Image& background =
        UiObject("LoadingBackground", &overlay.transform(), RectTransform::Stretch())
            .AddComponent<Image>(Image("background_menu"));
    background.cover = Vec2{0.5f, 1};
    // Anchors are fractions of the screen, so the logo at 0.4 of the height stays above the
    // spinner at 0.72 on taller and shorter screens.
    UiObject("LoadingLogo", &overlay.transform(), RectTransform({0.5f, 0.4f}, {560, 560}))
        .AddComponent<Image>(Image("logo"));
    GameObject& spinner =
        UiObject("LoadingSpinner", &overlay.transform(), RectTransform({0.5f, 0.72f}, {150, 150}));
    spinner.AddComponent<Image>(Image("spinner"));
    spinner.AddComponent<LoaderScript>();
}

}  // namespace

void AdLoadingScript::Awake() {
    gameObject().SetPersistent(true);
}

void PushNotificationScript::Start() {
    // BuildStartScene puts this component beside AdLoadingScript, which already keeps the object;
    // setting it here as well lets the component work on an object of its own.
    gameObject().SetPersistent(true);
    PushService::Initialize(AdPackage::GlobalVariables::pushNotificationID());
}

void StartSceneReturn::Start() {
    // Asked for in Start rather than while building, so the start scene is complete before the
    // next load begins.
    Scenes::LoadAsync(SceneIndex::MainMenu);
}

void BuildStartScene() {
    // While the road is still undecided nothing is created: the running services will move the app
    // on themselves, and building again would double the persistent objects.
    if (AdPackage::APIManager::Instance) {
        // The services of this run exist already: the road was decided.
        if (AdPackage::APIManager::StartUpRoadDecided()) {
            GameObject::Create("StartSceneReturn").AddComponent<StartSceneReturn>();
        }
        return;
    }
    // The app's frame rate, set once as the app starts.
    GameObject::Create("FrameRate").AddComponent<SetFps>();
    AdPackage::CreateAppServicesObject();
    GameObject& outside = GameObject::Create("AppLifetimeServices");
    outside.AddComponent<AdLoadingScript>();
    outside.AddComponent<PushNotificationScript>();
    GameObject::Create("Music").AddComponent<BackgroundMusic>();
    CreateLoadingOverlay();
}

}  // namespace tb
