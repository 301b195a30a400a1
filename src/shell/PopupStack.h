#pragma once

namespace tb {

class GameObject;

// What a popup asks of the stack it was opened on: to be taken off it when
// it closes. BaseScreen implements it; a popup sees its screen's stack
// through this, so the popup does not include the screen.
class PopupStack {
  public:
    // Takes this popup's entry and its panel off the stack; nothing when it
    // is not on it.
    virtual void ClosePopup(const GameObject& popup) = 0;

  protected:
    ~PopupStack() = default;
};

}  // namespace tb
