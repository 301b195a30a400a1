/*
 * Opens a package popup by turning its type into a name, the name into a template path, and then
 * pushing that template onto a host screen's stack. The popup classes must be registered before
 * the template is built, so that is settled first. The same name becomes the object's tag, by
 * which GlobalVariables::DestroyObjectWithTag can find it.
 */
#include "services/PackagePopUpViews.h"

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTemplate.h"
#include "services/PackagePopUps.h"
#include "shell/BaseScreen.h"
#include "shell/PopupTemplates.h"

namespace tb::AdPackage {
namespace {

// Above the loading overlay (5000), below the ads provider (9000 and up).
constexpr int kOwnScreenOrder = 6000;
constexpr const char* kOwnScreenName = "PackagePopUpScreen";

bool IsPackagePopUp(PopUpType type) {
    switch (type) {
        case PopUpType::RateUsPopUp:
        case PopUpType::UpdatePopUp:
        case PopUpType::ForceUpdatePopUp:
        case PopUpType::NewAppPopUp:
        case PopUpType::BackPopUp:
            return true;
        default:
            return false;
    }
}

// The screen whose canvas is drawn on top; a screen of this package's own
// when the scene has none.
BaseScreen& HostScreen() {
    BaseScreen* host = nullptr;
    int hostOrder = 0;
    for (BaseScreen* screen : SceneGraph::Current().FindObjectsOfType<BaseScreen>()) {
        if (!screen->Canvas || !screen->gameObject().activeInHierarchy()) {
            continue;
        }
        const int order = screen->Canvas->sortingOrder;
        // Ties go to the screen found later: with orders 0, 10 and 10 the second 10 wins. The test
        // for no host lets a first screen with a negative order count.
        if (!host || order >= hostOrder) {
            host = screen;
            hostOrder = order;
        }
    }
    if (host) {
        return *host;
    }
    GameObject& object = GameObject::Create(kOwnScreenName);
    object.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& canvas = object.AddComponent<tb::Canvas>(kOwnScreenOrder);
    auto& screen = object.AddComponent<BaseScreen>();
    // The search above passes over screens whose Canvas is not set.
    screen.Canvas = &canvas;
    return screen;
}

}  // namespace

bool OpenPackagePopUp(PopUpType type) {
    if (!IsPackagePopUp(type)) {
        return false;
    }
    PopupTemplates::AddClassRegistrar(&RegisterPackagePopUpClasses);
    PopupTemplates::EnsureRegistered();
    // One class stands for all five, since they are registered together.
    if (!UiTemplateTypes::FindClass("RateUsPopUp")) {
        RegisterPackagePopUpClasses();  // the templates were registered before this folder's
    }
    // The five types let through above all have names, so the optional holds a value here.
    const std::string name(*PopUpTypeName(type));
    const std::string path = "Popups/" + name;
    if (!Resources::Exists(path)) {
        Log::Error("No template for the " + name + "; nothing opened");
        // False tells the caller that no popup will come, so it can perform the waiting action
        // itself.
        return false;
    }
    // The name is captured by copy because the popup is built after this function has returned.
    HostScreen().OpenPopup<PopUp>(path, [name](PopUp& popup) { popup.gameObject().SetTag(name); });
    return true;
}

}  // namespace tb::AdPackage
