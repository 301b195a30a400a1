#pragma once

#include <string>

#include "platform/ui/Graphic.h"

namespace tb {

// A UI text label in the shipped rounded font, laid out inside the
// rectangle: alignment, wrapping at the rectangle's width, an optional
// outline. Labels do not take the pointer unless asked.
class Text : public Graphic {
  public:
    enum class Align { Left, Center, Right };
    enum class VerticalAlign { Top, Middle, Bottom };

    Text() { raycastTarget = false; }
    explicit Text(std::string text, float fontSize = 60, Color tint = {}) : Text() {
        this->text = std::move(text);
        this->fontSize = fontSize;
        color = tint;
    }

    std::string text;
    float fontSize = 60;  // reference pixels
    Align alignment = Align::Center;
    VerticalAlign verticalAlignment = VerticalAlign::Middle;
    bool wrap = true;
    bool outline = false;
    float outlineWidth = 4;  // reference pixels
    Color outlineColor = {0.2f, 0.1f, 0.25f, 1};
};

}  // namespace tb
