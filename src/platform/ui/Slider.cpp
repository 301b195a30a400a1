/*
 * Keeps a slider's value within its limits and shows it through a fill image and a handle.
 * SetFromPointer turns a press or drag into a share of the rectangle's width, and SetValue clamps
 * the result, updates the visuals and then notifies the listeners.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace tb {

float Slider::Clamp(float value) const {
    // std::clamp needs its bounds in order, and minValue may be the larger one on a reversed
    // slider.
    const float low = std::min(minValue, maxValue);
    const float high = std::max(minValue, maxValue);
    if (std::isnan(value)) {
        value = low;
    }
    value = std::clamp(value, low, high);
    return wholeNumbers ? std::round(value) : value;
}

float Slider::normalizedValue() const {
    return maxValue == minValue ? 0 : (value_ - minValue) / (maxValue - minValue);
}

void Slider::SetValue(float value) {
    const float clamped = Clamp(value);
    // A drag within one whole-number step ends here, as does a listener that sets the same value
    // again.
    if (clamped == value_) {
        return;
    }
    value_ = clamped;
    UpdateVisuals();
    auto listeners = onValueChanged;
    for (auto& listener : listeners) {
        listener(value_);
    }
}

void Slider::SetValueWithoutNotify(float value) {
    value_ = Clamp(value);
    UpdateVisuals();
}

void Slider::OnPointerDown(const PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
    SetFromPointer(event.position);
}

void Slider::SetFromPointer(Vec2 position) {
    auto* rect = gameObject().GetComponent<RectTransform>();
    if (!Interactable || !rect) {
        return;
    }
    const Rect area = rect->ScreenRect();
    const float share =
        area.width > 0 ? std::clamp((position.x - area.x) / area.width, 0.0f, 1.0f) : 0;
    // Limits 10 and 20 with a share of 0.25 give 12.5.
    SetValue(minValue + share * (maxValue - minValue));
}

void Slider::UpdateVisuals() {
    const float share = normalizedValue();
    if (fillImage) {
        fillImage->fillAmount = share;
    }
    if (handle) {
        handle->anchorMin.x = handle->anchorMax.x = share;
    }
}

}  // namespace tb
