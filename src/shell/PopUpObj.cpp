/*
 * Runs a message popup whose parts are found by child position, not by name. Awake stores pointers
 * to the parts, Start fills them in and animates them, and a button press runs the optional
 * action, then animates them out before the root object is destroyed. A part the template lacks
 * stays null, and the later steps skip it.
 */
#include "shell/PopUpObj.h"

#include "platform/core/GameObject.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace tb {
namespace {

Text* FirstChildText(GameObject* object) {
    if (!object || object->transform().childCount() == 0) {
        return nullptr;
    }
    return object->transform().GetChild(0)->gameObject().GetComponent<Text>();
}

}  // namespace

void PopUpObj::Awake() {
    backdrop = gameObject().GetComponent<Image>();
    if (transform().childCount() > 0) {
        content = &transform().GetChild(0)->gameObject();
        messageText = FirstChildText(content);
        if (content->transform().childCount() > 1) {
            buttonText = FirstChildText(&content->transform().GetChild(1)->gameObject());
        }
    }
}

void PopUpObj::Start() {
    if (backdrop) {
        backdrop->SetAlpha(0);
        Tweens::Fade(*backdrop, kBackdropAlpha, duration);
    }
    if (messageText) {
        messageText->text = PopUpText;
    }
    if (content) {
        content->transform().localScale = {0, 0, 1};
        Tweens::Scale(content->transform(), {1, 1, 1}, duration).SetEase(style);
    }
    if (isPlayableBtnPopUp && buttonText) {
        buttonText->text = kPlayableLabel;
    }
}

void PopUpObj::OnButtonPressed() {
    if (closing) {
        return;
    }
    // Set before the action runs, so a second press, whether from inside OnPlayBtn or during the
    // shrink, returns at the check above and cannot run the action twice.
    closing = true;
    if (isPlayableBtnPopUp && OnPlayBtn) {
        OnPlayBtn();
    }
    if (backdrop) {
        Tweens::Fade(*backdrop, 0, duration);
    }
    // The holder (this object's parent) goes with the canvas it stands on.
    Transform* root = &transform();
    while (root->parent()) {
        root = root->parent();
    }
    GameObject* holder = &root->gameObject();
    // The holder is destroyed from the tween's end because the content being shrunk lies below it;
    // without content there is no shrink to wait for.
    if (content) {
        Tweens::Scale(content->transform(), {0, 0, 1}, duration)
            .SetEase(style)
            .OnComplete([holder] { GameObject::Destroy(*holder); });
    } else {
        GameObject::Destroy(*holder);
    }
}

void PopUpObj::OnDestroy() {
    OnPlayBtn = nullptr;
}

}  // namespace tb
