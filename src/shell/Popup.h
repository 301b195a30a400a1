#pragma once

#include "platform/core/Component.h"
#include "platform/routines/Routine.h"
#include "platform/ui/Button.h"

namespace tb {

class Animator;
class BaseScreen;
class PopupStack;

// The behaviour on the root of every popup template.
//
// Awake (the creation hook) takes the popup's Animator, when it has one;
// Start (the first-run hook) raises OnOpen. Subclasses that override either
// call the base. Close() raises OnClose, takes the popup off its screen's
// stacks and either plays the "Close" state and destroys the popup 0.5 s
// later (taking no taps meanwhile) or, without an animator, destroys it at once. A popup placed in
// a scene by hand has no ParentScreen and touches no stack when it closes.
class Popup : public Behaviour {
  public:
    static constexpr float kDestroyDelay = 0.5f;

    // The screen that opened the popup; null for one placed by hand.
    BaseScreen* ParentScreen = nullptr;
    // Set by the screen that opens the popup: the screen, and its stack that
    // Close() takes the popup off (the same object, seen as its interface).
    void SetParent(BaseScreen& screen, PopupStack& stack) {
        ParentScreen = &screen;
        parentStack = &stack;
    }
    ButtonClickedEvent OnOpen;
    ButtonClickedEvent OnClose;

    void Awake() override;
    void Start() override;

    // Closes this popup. A second call while it closes does nothing, so a
    // late tap or timer can never take another popup's entry off the stack.
    void Close();
    bool IsClosing() const { return isClosing; }

    // The class name the popup was registered under ("WinPopup"), for logs
    // and the driver's dump.
    const std::string& ClassName() const { return className; }
    void SetClassName(std::string name) { className = std::move(name); }

  protected:
    Animator* animator = nullptr;

  private:
    static Routine DestroyPopup(Popup* popup);

    PopupStack* parentStack = nullptr;
    bool isClosing = false;
    std::string className = "Popup";
};

}  // namespace tb
