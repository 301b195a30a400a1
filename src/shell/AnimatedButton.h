#pragma once

#include "platform/routines/Routine.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace tb {

// The game's button: a click plays the press animation, runs the handlers
// 0.1 s later and then ignores clicks until 0.5 s after the click, so a
// double tap never runs an action twice. Both waits die with the object; a
// button hidden during its lock-out is pressable again once it is shown.
class AnimatedButton : public Selectable, public IPointerClickHandler {
  public:
    static constexpr float kHandlerDelay = 0.1f;
    static constexpr float kLockOut = 0.5f;
    static const int Pressed;

    ButtonClickedEvent onClick;

    void Start() override;
    // The routine that would have lifted the lock-out died with the object.
    void OnDisable() override;
    void OnPointerClick(const PointerEventData& event) override;
    // Plays the press and runs the handlers; also callable by code.
    void Press();
    bool IsBlocked() const { return blockInput; }

  private:
    static Routine BlockInputTemporarily(AnimatedButton* button);
    static Routine InvokeOnClickAction(AnimatedButton* button);

    Animator* animator = nullptr;
    bool blockInput = false;
};

}  // namespace tb
