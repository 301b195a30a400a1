/*
 * Moves a content rectangle vertically inside a viewport. Drag events place the content from the
 * finger and estimate a velocity; after release, Update glides on that velocity and pulls the
 * content back when Overshoot reports it past an end. These moves go through SetContentY, which
 * tells the listeners when the normalized position changes. Time is unscaled, so scrolling does
 * not follow the game's time scale.
 */
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/input/Pointer.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiInput.h"

namespace tb {
namespace {

// Glides slower than this (reference pixels a second) stop.
constexpr float kStopSpeed = 1;
// A finger held still this long before release leaves no glide.
constexpr double kStillTime = 0.1;

// The soft edge: a pull of `over` past the end shows as a smaller one that
// never reaches the viewport's size.
float RubberBand(float over, float viewSize) {
    if (viewSize <= 0) {
        return 0;
    }
    // In a view of 1000, a pull of 200 shows as (1 - 1 / 1.11) * 1000, about 99. The sign of
    // `over` is kept.
    return (1 - 1 / (std::abs(over) * 0.55f / viewSize + 1)) * viewSize * (over < 0 ? -1 : 1);
}

}  // namespace

Rect ScrollView::Viewport() const {
    if (auto* rect = gameObject().GetComponent<RectTransform>()) {
        return rect->ScreenRect();
    }
    return {};
}

float ScrollView::Overshoot() const {
    if (!content) {
        return 0;
    }
    const Rect view = Viewport();
    const Rect area = content->ScreenRect();
    const float top = area.y - view.y;
    // The content's top may lie between this and 0, relative to the viewport's top. A view of 800
    // with content of 2000 gives -1200; content shorter than the view gives 0 and so rests at the
    // top.
    const float lowest = std::min(0.0f, view.height - area.height);
    if (top > 0) {
        return top;
    }
    return top < lowest ? top - lowest : 0;
}

float ScrollView::verticalNormalizedPosition() const {
    if (!content) {
        return 1;
    }
    const Rect view = Viewport();
    const Rect area = content->ScreenRect();
    const float range = area.height - view.height;
    if (range <= 0) {
        return 1;
    }
    // Content of 2000 in a view of 800 has a range of 1200, so a top 300 above the viewport's
    // gives 1 - 0.25 = 0.75.
    return std::clamp(1 + (area.y - view.y) / range, 0.0f, 1.0f);
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    if (!content) {
        return;
    }
    const Rect view = Viewport();
    const Rect area = content->ScreenRect();
    const float range = std::max(0.0f, area.height - view.height);
    const float wantedTop = (std::clamp(position, 0.0f, 1.0f) - 1) * range;
    // A glide left running would carry the content away from the requested position on the next
    // Update.
    velocity_ = 0;
    SetContentY(content->anchoredPosition.y + wantedTop - (area.y - view.y));
}

void ScrollView::SetContentY(float y) {
    content->anchoredPosition.y = y;
    const float normalized = verticalNormalizedPosition();
    // lastNormalized_ starts at -1, outside 0..1, so the first call notifies. Past an end the
    // value is clamped, so pulling further there stays silent.
    if (normalized != lastNormalized_) {
        lastNormalized_ = normalized;
        auto listeners = onValueChanged;
        for (auto& listener : listeners) {
            listener(normalized);
        }
    }
}

void ScrollView::OnBeginDrag(const PointerEventData& event) {
    if (!content) {
        return;
    }
    dragging_ = true;
    velocity_ = 0;
    // The content follows the finger from here on, without a jump.
    dragStartPointerY_ = event.position.y;
    dragStartContentY_ = content->anchoredPosition.y;
    lastDragTime_ = GameTime::unscaledTime();
}

void ScrollView::OnDrag(const PointerEventData& event) {
    if (!content || !dragging_) {
        return;
    }
    const float before = content->anchoredPosition.y;
    // Where the finger would put the content, then softened past the ends.
    SetContentY(dragStartContentY_ + event.position.y - dragStartPointerY_);
    // Overshoot measures the content where it now stands, so the raw position has to be written
    // first; the excess is then swapped for its softened size.
    if (const float over = Overshoot(); over != 0) {
        SetContentY(content->anchoredPosition.y - over + RubberBand(over, Viewport().height));
    }
    const float dt = GameTime::unscaledDeltaTime();
    if (dt > 0) {
        const float speed = (content->anchoredPosition.y - before) / dt;
        // Blending evens out jitter: a frame of 0.02 s takes over a fifth of the difference, and
        // one of 0.1 s or more takes all of it.
        velocity_ += (speed - velocity_) * std::min(1.0f, dt * 10);
    }
    lastDragTime_ = GameTime::unscaledTime();
}

void ScrollView::OnEndDrag(const PointerEventData&) {
    dragging_ = false;
    if (!inertia || GameTime::unscaledTime() - lastDragTime_ > kStillTime) {
        velocity_ = 0;
    }
}

void ScrollView::Update() {
    if (!content) {
        return;
    }
    // A press inside the viewport catches a glide.
    if (Pointer::WentDown() && Viewport().Contains(Pointer::Position())) {
        // The graphic hit must be on this object or below it, so a press on something covering the
        // viewport does not stop the glide.
        Graphic* hit = UiInput::Raycast(Pointer::Position());
        for (Transform* t = hit ? &hit->transform() : nullptr; t; t = t->parent()) {
            if (t == &transform()) {
                velocity_ = 0;
                break;
            }
        }
    }
    if (dragging_) {
        return;
    }
    const float dt = GameTime::unscaledDeltaTime();
    if (dt <= 0) {
        return;
    }
    float y = content->anchoredPosition.y;
    const float over = Overshoot();
    if (velocity_ != 0) {
        // Raising decelerationRate to the power dt makes the slowdown independent of the frame
        // rate: at 0.135, half a second leaves about 37% of the speed.
        y += velocity_ * dt;
        // Past an end the glide dies quickly; inside it slows gently.
        velocity_ *= over != 0 ? std::exp(-dt * 20) : std::pow(decelerationRate, dt);
        if (std::abs(velocity_) < kStopSpeed) {
            velocity_ = 0;
        }
    }
    // With elasticity 0.1 and no glide, 0.1 s of frames leaves about exp(-3), or 5%, of the
    // overshoot. The floor of 0.001 avoids a division by zero.
    if (over != 0) {
        // Springs back to the end it passed; the last fraction of a pixel snaps.
        const float pull = over * (1 - std::exp(-dt / std::max(elasticity, 0.001f) * 3));
        y -= std::abs(over) < 0.5f ? over : pull;
    }
    if (y != content->anchoredPosition.y) {
        SetContentY(y);
    }
}

std::optional<Rect> ScrollView::ClipOf(const GameObject& object) {
    std::optional<Rect> clip;
    for (Transform* t = object.transform().parent(); t; t = t->parent()) {
        auto* view = t->gameObject().GetComponent<ScrollView>();
        if (!view || !view->isActiveAndEnabled()) {
            continue;
        }
        const Rect r = view->Viewport();
        if (!clip) {
            clip = r;
        } else {
            // Viewports that do not overlap give a size of 0, never a negative one; that differs
            // from no value, which means unclipped.
            const float left = std::max(clip->x, r.x), top = std::max(clip->y, r.y);
            const float right = std::min(clip->x + clip->width, r.x + r.width);
            const float bottom = std::min(clip->y + clip->height, r.y + r.height);
            clip = Rect{left, top, std::max(0.0f, right - left), std::max(0.0f, bottom - top)};
        }
    }
    return clip;
}

}  // namespace tb
