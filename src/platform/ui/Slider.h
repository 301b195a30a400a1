#pragma once

#include <functional>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/UiEvents.h"

namespace tb {

class Image;
class RectTransform;

// A horizontal slider: press or drag across its rectangle to set a value
// between minValue and maxValue. A fill image shows the share, a handle
// rides along. Listeners hear every change of value.
class Slider : public Selectable, public IPointerDownHandler, public IDragHandler {
  public:
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    Image* fillImage = nullptr;
    RectTransform* handle = nullptr;
    std::vector<std::function<void(float)>> onValueChanged;

    float value() const { return value_; }
    float normalizedValue() const;
    // Clamps (and rounds for whole numbers); listeners run when it changed.
    void SetValue(float value);
    // The same without telling the listeners (setting up a screen).
    void SetValueWithoutNotify(float value);

    void Start() override { UpdateVisuals(); }
    void OnPointerDown(const PointerEventData& event) override;
    void OnDrag(const PointerEventData& event) override;

  private:
    void SetFromPointer(Vec2 position);
    void UpdateVisuals();
    float Clamp(float value) const;

    float value_ = 0;
};

}  // namespace tb
