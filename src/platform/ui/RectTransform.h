#pragma once

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// A rectangle in reference pixels, origin top-left, y down.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    Vec2 Center() const { return {x + width / 2, y + height / 2}; }
    bool Contains(Vec2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    friend bool operator==(Rect, Rect) = default;
};

// The layout of a UI object inside its parent's rectangle (the whole
// 1080 x 1920 screen for a canvas child). Anchors and pivot are fractions of
// the parent and of this rectangle, (0, 0) top-left; with both anchors equal
// the size is `sizeDelta`, otherwise the anchored span plus `sizeDelta`.
// The object's local position adds to `anchoredPosition` (pixels, y down),
// so position tweens work on UI too; its local scale scales about the pivot.
class GameObject;

// The screen a UI tree with this root lays out in: the whole screen, less
// the bottom inset when the root's canvas keeps clear of it.
Rect ScreenRectFor(const GameObject& root);

class RectTransform : public Component {
  public:
    RectTransform() = default;
    RectTransform(Vec2 anchor, Vec2 size, Vec2 position = {}, Vec2 pivot = {0.5f, 0.5f})
        : anchorMin(anchor),
          anchorMax(anchor),
          pivot(pivot),
          sizeDelta(size),
          anchoredPosition(position) {}

    // Fills the parent, inset by nothing.
    static RectTransform Stretch() {
        RectTransform rect;
        rect.anchorMin = {0, 0};
        rect.anchorMax = {1, 1};
        rect.sizeDelta = {0, 0};
        return rect;
    }

    Vec2 anchorMin = {0.5f, 0.5f};
    Vec2 anchorMax = {0.5f, 0.5f};
    Vec2 pivot = {0.5f, 0.5f};
    Vec2 sizeDelta = {100, 100};
    Vec2 anchoredPosition;
    // Stands below the screen's top inset (ScreenInsets.h): set on the top
    // widgets of a screen, so that no cutout or status bar covers them.
    bool belowTopInset = false;

    Rect ScreenRect() const;
    // The rectangle before this object's own scale (children lay out in the scaled one).
    Rect ParentRect() const;
    // The product of the scales of the UI objects above this one, and with its own.
    Vec2 InheritedScale() const;
    Vec2 LossyScale() const;
};

}  // namespace tb
