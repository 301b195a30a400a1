/*
 * Edits a field's text and tracks the focused field in one pointer shared by all fields. Type and
 * Backspace work on whole UTF-8 characters, refresh the label and then tell the listeners.
 * Disabling or destroying a field blurs it, so the shared pointer does not outlive the field.
 */
#include "platform/ui/TextInput.h"

#include <cctype>

#include "platform/ui/Text.h"

namespace tb {
namespace {

TextInput* focused = nullptr;

// Number of characters in a UTF-8 text.
int Characters(const std::string& text) {
    int count = 0;
    for (unsigned char c : text) {
        // Continuation bytes have the form 10xxxxxx and are left out, so a two-byte character
        // counts once.
        count += (c & 0xC0) != 0x80;
    }
    return count;
}

}  // namespace

TextInput* TextInput::Focused() {
    return focused;
}

void TextInput::Focus() {
    if (Interactable) {
        focused = this;
    }
}

void TextInput::Blur() {
    // Without this check, disabling some other field would take the focus from the one that has
    // it.
    if (focused == this) {
        focused = nullptr;
    }
}

void TextInput::Type(const std::string& utf8) {
    if (!Interactable) {
        return;
    }
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        // One whole UTF-8 character at a time.
        size_t length = 1;
        while (i + length < utf8.size() &&
               (static_cast<unsigned char>(utf8[i + length]) & 0xC0) == 0x80) {
            ++length;
        }
        const std::string character = utf8.substr(i, length);
        i += length;
        const unsigned char first = static_cast<unsigned char>(character[0]);
        if (first < 0x20 || first == 0x7f) {
            continue;  // control characters never go into a field
        }
        // A minus is accepted only as the first character: typing "-5-3" into an empty field
        // leaves "-53".
        if (contentType == ContentType::IntegerNumber &&
            !(std::isdigit(first) || (first == '-' && text.empty()))) {
            continue;
        }
        // Counted again for each character, so with a limit of 5 and "abc" present, two more go in
        // and the rest is dropped.
        if (characterLimit > 0 && Characters(text) >= characterLimit) {
            break;
        }
        text += character;
        changed = true;
    }
    if (changed) {
        Refresh();
        auto listeners = onValueChanged;
        for (auto& listener : listeners) {
            listener(text);
        }
    }
}

void TextInput::Backspace() {
    if (text.empty()) {
        return;
    }
    size_t end = text.size() - 1;
    // Steps back to the character's first byte; erasing only the last byte would leave broken
    // UTF-8.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) {
        --end;
    }
    text.erase(end);
    Refresh();
    auto listeners = onValueChanged;
    for (auto& listener : listeners) {
        listener(text);
    }
}

void TextInput::Submit() {
    // Blurring first lets a listener focus a field, even this one, without losing it again.
    Blur();
    auto listeners = onEndEdit;
    for (auto& listener : listeners) {
        listener(text);
    }
}

void TextInput::OnDisable() {
    Blur();
}

void TextInput::OnDestroy() {
    Blur();
}

void TextInput::OnPointerClick(const PointerEventData& event) {
    if (event.button == PointerButton::Primary) {
        Focus();
    }
}

void TextInput::Refresh() {
    if (textComponent) {
        textComponent->text = text.empty() ? placeholder : text;
    }
}

}  // namespace tb
