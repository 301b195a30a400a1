/*
 * Runs a button's click through two timed routines. OnPointerClick raises blockInput, Press
 * triggers the animation and schedules onClick, and BlockInputTemporarily lowers the flag later. A
 * direct call to Press neither checks nor raises the flag.
 */
#include "shell/AnimatedButton.h"

#include "platform/core/GameObject.h"

namespace tb {

const int AnimatedButton::Pressed = Animator::StringToHash("Pressed");

void AnimatedButton::Start() {
    animator = gameObject().GetComponent<Animator>();
}

void AnimatedButton::OnDisable() {
    blockInput = false;
}

void AnimatedButton::OnPointerClick(const PointerEventData& event) {
    if (!Interactable || event.button != PointerButton::Primary || blockInput) {
        return;
    }
    blockInput = true;
    Press();
    StartRoutine(BlockInputTemporarily(this), "BlockInputTemporarily");
}

void AnimatedButton::Press() {
    if (!gameObject().activeInHierarchy()) {
        return;
    }
    // Press can be called before Start has run, so the animator is looked up here as well; without
    // one, onClick is still invoked.
    if (!animator) {
        animator = gameObject().GetComponent<Animator>();
    }
    if (animator) {
        animator->SetTrigger(Pressed);
    }
    StartRoutine(InvokeOnClickAction(this), "InvokeOnClickAction");
}

// The routines belong to the button's object, so the pointer stays valid
// for as long as they can resume.
Routine AnimatedButton::BlockInputTemporarily(AnimatedButton* button) {
    co_await Wait(kLockOut);
    button->blockInput = false;
}

Routine AnimatedButton::InvokeOnClickAction(AnimatedButton* button) {
    co_await Wait(kHandlerDelay);
    button->onClick.Invoke();
}

}  // namespace tb
