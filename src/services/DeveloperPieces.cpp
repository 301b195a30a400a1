/*
 * Gives the button a click listener that does nothing, and passes banner requests to the live
 * AdManager, if there is one.
 */
#include "services/DeveloperPieces.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "services/AdManager.h"

namespace tb::AdPackage {

void ButtonOtherWork::Start() {
    if (auto* button = gameObject().GetComponent<tb::Button>()) {
        button->onClick.AddListener([] {});
    }
}

void TestScene::Banner() {
    if (AdManager* ads = AdManager::Instance) {
        ads->ShowBanner();
    }
}

}  // namespace tb::AdPackage
