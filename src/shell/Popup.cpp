#include "shell/Popup.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Graphic.h"
#include "shell/PopupStack.h"

namespace tb {

void Popup::Awake() {
    animator = gameObject().GetComponent<Animator>();
}

void Popup::Start() {
    OnOpen.Invoke();
}

void Popup::Close() {
    if (isClosing) {
        return;
    }
    isClosing = true;
    OnClose.Invoke();
    if (parentStack) {
        parentStack->ClosePopup(gameObject());
    }
    if (animator) {
        // While it animates away it takes no taps: they reach what is below,
        // the popup the player is back on.
        for (Graphic* graphic : gameObject().GetComponentsInChildren<Graphic>(true)) {
            graphic->raycastTarget = false;
        }
        animator->Play("Close");
        StartRoutine(DestroyPopup(this), "DestroyPopup");
    } else {
        GameObject::Destroy(gameObject());
    }
}

// Owned by the popup's object, so the pointer is valid whenever it resumes.
Routine Popup::DestroyPopup(Popup* popup) {
    co_await Wait(kDestroyDelay);
    GameObject::Destroy(popup->gameObject());
}

}  // namespace tb
