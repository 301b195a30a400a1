#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/routines/Routine.h"
#include "platform/ui/ObjectRef.h"
#include "shell/PopupStack.h"

namespace tb {

class Canvas;
class Popup;

// A screen of the game: owns the screen's canvas and the stack of popups
// opened on it.
//
// OpenPopup<T>(path, onOpened) builds the template at the resource path
// ("Popups/WinPopup") on the canvas, above a dimming "Panel" that fades to
// kPanelAlpha in kPanelFade seconds, and pushes both on the stacks (popup and
// panel entries stay paired). onOpened receives the popup's component of
// class T before the popup's first frame, so what it sets is in place when
// OnOpen is raised. A path with no template logs an error and opens nothing.
//
// A popup that closes takes its own entry and its panel off the stacks,
// wherever it stands, so every popup on screen is on its screen's stack;
// ClosePopup() takes the topmost entry. The panel of an entry whose popup is
// already gone fades out too, so no dimming panel is ever left over the screen.
// The first-run hook (Start) makes the scene's sound player the shared one;
// screens with a start-up of their own override it.
class BaseScreen : public Behaviour, public PopupStack {
  public:
    static constexpr float kPanelAlpha = 0.859375f;
    static constexpr float kPanelFade = 0.2f;

    // The screen's canvas, set when the screen is built; popups and their
    // panels become its children.
    tb::Canvas* Canvas = nullptr;
    // Bottom first; the back is the most recently opened.
    std::vector<ObjectRef> CurrentPopups;

    void Start() override;

    template <class T>
    void OpenPopup(const std::string& popupName, std::function<void(T&)> onOpened = {}) {
        std::function<void(GameObject&)> opened;
        if (onOpened) {
            opened = [onOpened = std::move(onOpened), popupName](GameObject& root) {
                if (T* component = root.GetComponent<T>()) {
                    onOpened(*component);
                } else {
                    ReportMissingComponent(popupName);
                }
            };
        }
        StartRoutine(OpenPopupAsync(this, popupName, std::move(opened)), "OpenPopupAsync");
    }

    // Closes the top popup through its Close(); nothing when none is open.
    void CloseCurrentPopup();
    // Takes the top popup and its panel off the stacks and fades the panel out.
    void ClosePopup();
    // Takes this popup's entry and its panel off the stacks; nothing when it
    // is not on them.
    void ClosePopup(const GameObject& popup) override;

    // Entries of CurrentPopups, destroyed ones included (the board ignores
    // the pointer while this is above 0).
    int OpenPopupCount() const { return static_cast<int>(CurrentPopups.size()); }
    const std::vector<ObjectRef>& CurrentPanels() const { return currentPanels; }
    // The top popup when it still exists, else null.
    Popup* TopPopup() const;

  protected:
    std::vector<ObjectRef> currentPanels;

  private:
    static Routine OpenPopupAsync(BaseScreen* screen, std::string popupName,
                                  std::function<void(GameObject&)> onOpened);
    static void ReportMissingComponent(const std::string& popupName);
    void RemoveEntry(std::size_t index);
    // Where popups go: the canvas's object, or the screen's own object without one.
    Transform& PopupParent();
};

}  // namespace tb
