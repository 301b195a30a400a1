#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace tb {

class Text;

// A one-line text field. A click focuses it (the backend then starts the
// device's text entry); typed characters go in up to the character limit,
// Backspace removes the last one, Return submits and drops the focus.
class TextInput : public Selectable, public IPointerClickHandler {
  public:
    enum class ContentType { Standard, IntegerNumber };

    std::string text;
    std::string placeholder;
    int characterLimit = 0;  // 0: no limit (counted in characters, not bytes)
    ContentType contentType = ContentType::Standard;
    Text* textComponent = nullptr;  // shows the text, or the placeholder when empty
    std::vector<std::function<void(const std::string&)>> onValueChanged;
    std::vector<std::function<void(const std::string&)>> onEndEdit;

    // The field that has the keyboard, or null.
    static TextInput* Focused();
    bool isFocused() const { return Focused() == this; }
    void Focus();
    void Blur();

    // What typing does: each character that the field accepts is appended.
    void Type(const std::string& utf8);
    void Backspace();
    void Submit();

    void Start() override { Refresh(); }
    void OnDisable() override;
    void OnDestroy() override;
    void OnPointerClick(const PointerEventData& event) override;

  private:
    void Refresh();
};

}  // namespace tb
