/*
 * Assembles the service components on one object that outlives scene changes, then makes the
 * package's popups usable by registering their classes with the popup templates.
 */
#include "services/AppServicesObject.h"

#include "platform/core/GameObject.h"
#include "services/APIManager.h"
#include "services/AdManager.h"
#include "services/GameController.h"
#include "services/PackagePopUpViews.h"
#include "services/PackagePopUps.h"
#include "shell/PopupTemplates.h"

namespace tb::AdPackage {

GameObject& CreateAppServicesObject() {
    GameObject& object = GameObject::Create("AdPackage");
    object.SetPersistent(true);
    object.AddComponent<APIManager>();
    object.AddComponent<AdManager>();
    object.AddComponent<GameController>();
    PopupTemplates::AddClassRegistrar(&RegisterPackagePopUpClasses);
    // The opener hook is static, so one set before this call is still in place here.
    if (!AdManager::HasPopUpOpener()) {
        AdManager::SetPopUpOpener(&OpenPackagePopUp);  // a test's own opener stays
    }
    return object;
}

}  // namespace tb::AdPackage
