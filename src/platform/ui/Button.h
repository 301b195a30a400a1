#pragma once

#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/ui/UiEvents.h"

namespace tb {

// A parameterless list of handlers.
class ButtonClickedEvent {
  public:
    void AddListener(std::function<void()> handler) { handlers_.push_back(std::move(handler)); }
    void RemoveAllListeners() { handlers_.clear(); }
    // Runs every handler, in the order added, on a copy so a handler may add or clear.
    void Invoke() const {
        auto handlers = handlers_;
        for (auto& handler : handlers) {
            handler();
        }
    }
    size_t Count() const { return handlers_.size(); }

  private:
    std::vector<std::function<void()>> handlers_;
};

// A UI element that can be switched off for the pointer.
class Selectable : public Behaviour {
  public:
    bool Interactable = true;
};

// A plain button: a primary click on it, while interactable, runs its handlers at once.
class Button : public Selectable, public IPointerClickHandler {
  public:
    ButtonClickedEvent onClick;

    void OnPointerClick(const PointerEventData& event) override {
        if (Interactable && event.button == PointerButton::Primary && isActiveAndEnabled()) {
            onClick.Invoke();
        }
    }
};

}  // namespace tb
