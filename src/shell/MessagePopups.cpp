/*
 * Looks up the popups' labels by object name when they awake, so that the opener's later calls can
 * fill them in. A label that was not found stays null and its text is dropped silently. The
 * opener's accept action is stored until the accept button runs it.
 */
#include "shell/MessagePopups.h"

#include "platform/ui/Text.h"
#include "shell/TemplateParts.h"

namespace tb {
namespace {

// Null both when no descendant has the name and when the one found carries no Text.
Text* TextNamed(GameObject& root, const std::string& name) {
    GameObject* object = FindDescendant(root, name);
    return object ? object->GetComponent<Text>() : nullptr;
}

}  // namespace

void AlertPopup::Awake() {
    Popup::Awake();
    textLabel = TextNamed(gameObject(), "AlertText");
}

void AlertPopup::SetText(const std::string& text) {
    if (textLabel) {
        textLabel->text = text;
    }
}

void AlertPopup::SetTitle(const std::string& title) {
    // Looked up on each call, unlike the message label, which Awake keeps.
    if (Text* label = TextNamed(gameObject(), "Title")) {
        label->text = title;
    }
}

void ConfirmationPopup::Awake() {
    Popup::Awake();
    primaryText = TextNamed(gameObject(), "PrimaryText");
    secondaryText = TextNamed(gameObject(), "SecondaryText");
}

void ConfirmationPopup::SetInfo(const std::string& primary, const std::string& secondary,
                                std::function<void()> onAccept) {
    if (primaryText) {
        primaryText->text = primary;
    }
    if (secondaryText) {
        secondaryText->text = secondary;
    }
    onAcceptAction = std::move(onAccept);
}

void ConfirmationPopup::OnAcceptButtonPressed() {
    if (onAcceptAction) {
        onAcceptAction();
    }
}

}  // namespace tb
