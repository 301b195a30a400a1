/*
 * Works out where a UI object stands on the screen, anew on each call: nothing is cached, so a
 * changed anchor, scale or inset shows in the next result. ScreenRect asks ParentRect, which calls
 * ScreenRect of the nearest RectTransform above, and so on up to the root, where ScreenRectFor
 * supplies the screen. A parent's rectangle comes back already scaled, while fixed sizes and
 * offsets still need InheritedScale.
 */
#include "platform/ui/RectTransform.h"

#include "platform/core/GameObject.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"
#include "platform/ui/Canvas.h"

namespace tb {

Rect ScreenRectFor(const GameObject& root) {
    const auto* canvas = root.GetComponent<Canvas>();
    const bool inset = canvas && canvas->keepsClearOfBottomInset;
    return {0, 0, ScreenShape::Width(),
            inset ? ScreenInsets::UsableHeight() : ScreenShape::Height()};
}

Rect RectTransform::ParentRect() const {
    const Transform* top = &transform();
    // Ancestors without a RectTransform are passed over, so their position and scale do not count;
    // InheritedScale skips the same ones.
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (auto* rect = t->gameObject().GetComponent<RectTransform>()) {
            return rect->ScreenRect();
        }
        top = t;
    }
    return ScreenRectFor(top->gameObject());
}

Vec2 RectTransform::InheritedScale() const {
    Vec2 scale{1, 1};
    for (Transform* t = transform().parent(); t; t = t->parent()) {
        if (t->gameObject().GetComponent<RectTransform>()) {
            scale.x *= t->localScale.x;
            scale.y *= t->localScale.y;
        }
    }
    return scale;
}

Vec2 RectTransform::LossyScale() const {
    const Vec2 inherited = InheritedScale();
    return {inherited.x * transform().localScale.x, inherited.y * transform().localScale.y};
}

Rect RectTransform::ScreenRect() const {
    const Rect parent = ParentRect();
    const Vec3 offset = transform().localPosition;
    const Vec3 scale = transform().localScale;
    // Sizes and offsets are in the parent's units: a scaled parent (a popup
    // growing in) scales its whole tree, not only the rectangles stretched in it.
    const Vec2 inherited = InheritedScale();
    // In a parent 400 wide and scaled by 0.5, a stretched child with a sizeDelta of -40 gets 200 -
    // 20 = 180.
    const float width = (anchorMax.x - anchorMin.x) * parent.width + sizeDelta.x * inherited.x;
    const float height = (anchorMax.y - anchorMin.y) * parent.height + sizeDelta.y * inherited.y;
    // The pivot's place: the anchors' reference point plus the offsets.
    const float anchorX =
        parent.x + parent.width * (anchorMin.x + (anchorMax.x - anchorMin.x) * pivot.x);
    const float anchorY =
        parent.y + parent.height * (anchorMin.y + (anchorMax.y - anchorMin.y) * pivot.y);
    const float pivotX = anchorX + (anchoredPosition.x + offset.x) * inherited.x;
    // The inset is added unscaled. Children receive it through the parent's rectangle, so setting
    // the flag on both would shift the child twice.
    const float pivotY = anchorY + (anchoredPosition.y + offset.y) * inherited.y +
                         (belowTopInset ? ScreenInsets::Top() : 0.0f);
    const float scaledW = width * scale.x;
    const float scaledH = height * scale.y;
    return {pivotX - pivot.x * scaledW, pivotY - pivot.y * scaledH, scaledW, scaledH};
}

}  // namespace tb
