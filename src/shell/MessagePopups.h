#pragma once

#include <functional>
#include <string>

#include "shell/Popup.h"

namespace tb {

class Text;

// One message and two ways to close it ("OkButton", "CloseButton"); the
// opener sets the text ("AlertText").
class AlertPopup : public Popup {
  public:
    Text* textLabel = nullptr;

    void Awake() override;
    void SetText(const std::string& text);
    // In place of the template's own title ("Oops!").
    void SetTitle(const std::string& title);
    void OnButtonPressed() { Close(); }
    void OnCloseButtonPressed() { Close(); }
};

// A question with an accept action set by the opener. Accepting runs the
// action and leaves closing to it; declining closes the popup and nothing else.
class ConfirmationPopup : public Popup {
  public:
    Text* primaryText = nullptr;
    Text* secondaryText = nullptr;
    std::function<void()> onAcceptAction;

    void Awake() override;
    void SetInfo(const std::string& primary, const std::string& secondary,
                 std::function<void()> onAccept);
    void OnAcceptButtonPressed();
    void OnCancelButtonPressed() { Close(); }
};

}  // namespace tb
