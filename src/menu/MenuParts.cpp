/*
 * Gives the menu code its shared steps: putting a template on a canvas of its own, sending the
 * player into a level, and telling whether a popup of some class is open.
 */
#include "menu/MenuParts.h"

#include <fmt/format.h>

#include "model/SceneIndex.h"
#include "platform/core/Resources.h"
#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "play/StartLevel.h"
#include "progress/PlayerProgress.h"
#include "shell/BaseScreen.h"
#include "shell/TransitionServices.h"

namespace tb {

GameObject* BuildScreenOnCanvas(const std::string& templatePath, const std::string& rootName,
                                int sortingOrder) {
    // Must precede Instantiate, which needs the template classes to be registered.
    PopupTemplates::EnsureRegistered();
    GameObject& canvasObject = GameObject::Create(rootName + "Canvas");
    canvasObject.AddComponent<RectTransform>(RectTransform::Stretch());
    Canvas& canvas = canvasObject.AddComponent<Canvas>(sortingOrder);
    if (!Resources::Exists(templatePath)) {
        Log::Error(fmt::format("Screen template {} is missing", templatePath));
        return nullptr;
    }
    GameObject* root = Resources::Instantiate(templatePath, &canvasObject.transform());
    if (!root) {
        Log::Error(fmt::format("Screen template {} could not be built", templatePath));
        return nullptr;
    }
    root->SetName(rootName);
    // The canvas is handed over only after the template is built. A root without a screen
    // component is returned as it is.
    if (auto* screen = root->GetComponent<BaseScreen>()) {
        screen->Canvas = &canvas;
    }
    return root;
}

void GoIntoLevel(int level, std::optional<LevelData> record) {
    // The request is stored before the scene change, so it is waiting when the game scene looks
    // for it.
    RequestLevel({level, LevelEntry::LevelMap, std::move(record)});
    TransitionServices::ChangeSceneTo(SceneIndex::Game);
}

bool IsPopupOpen(const BaseScreen& screen, const std::string& className) {
    for (const ObjectRef& entry : screen.CurrentPopups) {
        // Entries whose object is gone give null and are skipped. A closing popup does not count
        // either, so another of its class may be opened while it is still leaving.
        if (GameObject* object = entry.Get()) {
            if (const Popup* popup = object->GetComponent<Popup>();
                popup && popup->ClassName() == className && !popup->IsClosing()) {
                return true;
            }
        }
    }
    return false;
}

}  // namespace tb
