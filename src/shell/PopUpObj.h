#pragma once

#include <functional>
#include <string>

#include "platform/core/Component.h"
#include "platform/tweens/Easing.h"

namespace tb {

class Image;
class Text;

// The message popup, on the first child of the "PopUpObj" template: its own
// image is the backdrop; its first child is the content, whose first child
// is the message text and whose second the button ("MessageButton") with its
// label. When it starts the backdrop fades in to 0.6 and the content grows
// from nothing in `duration` seconds; the button runs the action of a
// playable popup, then both animate away and the whole template goes.
class PopUpObj : public Behaviour {
  public:
    static constexpr const char* kResource = "PopUpObj";
    static constexpr int kSortingOrder = 1050;
    static constexpr float kBackdropAlpha = 0.6f;
    static constexpr const char* kPlayableLabel = "Select";

    float duration = 1;
    std::string PopUpText;
    Ease style = Ease::InOutElastic;
    std::function<void()> OnPlayBtn;
    bool isPlayableBtnPopUp = false;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // The button's action.
    void OnButtonPressed();

    bool IsClosing() const { return closing; }

  private:
    Image* backdrop = nullptr;
    GameObject* content = nullptr;
    Text* messageText = nullptr;
    Text* buttonText = nullptr;
    bool closing = false;
};

}  // namespace tb
