#include "shell/BaseScreen.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstddef>

#include "platform/core/Resources.h"
#include "platform/log/Log.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "shell/Popup.h"
#include "shell/PopupTemplates.h"
#include "sound/SoundPlayer.h"

namespace tb {

void BaseScreen::Start() {
    SoundPlayer::Initialize();
}

Transform& BaseScreen::PopupParent() {
    return Canvas ? Canvas->transform() : transform();
}

void BaseScreen::ReportMissingComponent(const std::string& popupName) {
    Log::Error(fmt::format("Popup {} does not carry the class its opener asked for", popupName));
}

Routine BaseScreen::OpenPopupAsync(BaseScreen* screen, std::string popupName,
                                   std::function<void(GameObject&)> onOpened) {
    PopupTemplates::EnsureRegistered();
    if (!Resources::Exists(popupName)) {
        Log::Error(fmt::format("No popup template at {}; nothing opened", popupName));
        co_return;
    }
    Transform& parent = screen->PopupParent();

    GameObject& panel = GameObject::Create("Panel", &parent);
    panel.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& shade = panel.AddComponent<Image>(Image::Plain({0, 0, 0, 0}));
    screen->currentPanels.emplace_back(&panel);
    Tweens::Fade(shade, kPanelAlpha, kPanelFade);

    GameObject* root = Resources::Instantiate(popupName, &parent);
    if (!root) {
        // No popup to pair it with: the panel goes, so the stacks stay paired.
        screen->currentPanels.pop_back();
        GameObject::Destroy(panel);
        co_return;
    }
    Popup* popup = root->GetComponent<Popup>();
    if (popup) {
        popup->SetParent(*screen, *screen);
    } else {
        Log::Error(fmt::format("Popup template {} has no popup class on its root", popupName));
    }
    if (onOpened) {
        onOpened(*root);
    }
    screen->CurrentPopups.emplace_back(root);
}

Popup* BaseScreen::TopPopup() const {
    if (CurrentPopups.empty()) {
        return nullptr;
    }
    GameObject* top = CurrentPopups.back().Get();
    return top ? top->GetComponent<Popup>() : nullptr;
}

void BaseScreen::CloseCurrentPopup() {
    if (Popup* popup = TopPopup()) {
        popup->Close();
    }
}

void BaseScreen::ClosePopup() {
    if (!CurrentPopups.empty()) {
        RemoveEntry(CurrentPopups.size() - 1);
    }
}

void BaseScreen::ClosePopup(const GameObject& popup) {
    // The popup's own entry, wherever it stands: a popup below the top that
    // closes (its timer ran out) must not take the entry of the one above,
    // which would stay on screen without being on the stack.
    for (std::size_t i = CurrentPopups.size(); i-- > 0;) {
        if (CurrentPopups[i].Get() == &popup) {
            RemoveEntry(i);
            return;
        }
    }
}

void BaseScreen::RemoveEntry(std::size_t index) {
    CurrentPopups.erase(CurrentPopups.begin() + static_cast<std::ptrdiff_t>(index));
    // The panel goes even when its popup is already gone: left behind it
    // would dim the screen and block the pointer for good.
    if (currentPanels.empty()) {
        return;
    }
    const std::size_t panelIndex = std::min(index, currentPanels.size() - 1);
    const ObjectRef panelRef = currentPanels[panelIndex];
    currentPanels.erase(currentPanels.begin() + static_cast<std::ptrdiff_t>(panelIndex));
    GameObject* panel = panelRef.Get();
    Image* shade = panel ? panel->GetComponent<Image>() : nullptr;
    if (!shade) {
        return;
    }
    // Fading out, it no longer holds taps off the screen below.
    shade->raycastTarget = false;
    Tweens::Fade(*shade, 0, kPanelFade).OnComplete([panelRef] {
        if (GameObject* gone = panelRef.Get()) {
            GameObject::Destroy(*gone);
        }
    });
}

}  // namespace tb
