#include "play/PowerupOverlay.h"

#include "platform/strings/Strings.h"

#include "platform/core/GameObject.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace tb {

namespace {

// The dim: above the board, below the game's own widgets (the armed button
// stays bright). The hint: above the widgets; it hides while a popup is open.
constexpr int kOverlayOrder = 5;
constexpr int kHintOrder = 15;
// The hint's bubble sits over the top edge of the board, below the top bar.
constexpr float kHintHeight = 0.215f;

// Keeps a graphic as opaque as another one, so that the hint's bubble fades
// in and out with its text.
class FollowAlpha : public Behaviour {
  public:
    Graphic* source = nullptr;
    Graphic* target = nullptr;

    void Update() override {
        if (source && target) {
            target->SetAlpha(source->GetAlpha());
        }
    }
};

// Shows the hint while the dim is up and no popup covers the board.
class HintVisibility : public Behaviour {
  public:
    GameObject* dim = nullptr;
    std::function<bool()> popupOpen;

    void Update() override {
        const bool shown = dim && dim->activeSelf() && !(popupOpen && popupOpen());
        for (Transform* child : transform().children()) {
            if (child->gameObject().activeSelf() != shown) {
                child->gameObject().SetActive(shown);
            }
        }
    }
};

}  // namespace

void PowerupOverlay::Build(std::function<bool()> popupOpen) {
    GameObject& root = GameObject::Create("PowerupCanvas");
    // The canvases span the screen: their parts are laid out against them.
    root.AddComponent<RectTransform>(RectTransform::Stretch());
    root.AddComponent<tb::Canvas>(kOverlayOrder);

    GameObject& dim = GameObject::Create("PowerupImage", &root.transform());
    dim.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& dimming = dim.AddComponent<Image>(Image::Plain({0.07f, 0.04f, 0.16f, 0}));
    // The board below must stay reachable: the tap goes to the powerup.
    dimming.raycastTarget = false;

    GameObject& hintRoot = GameObject::Create("PowerupHintCanvas");
    hintRoot.AddComponent<RectTransform>(RectTransform::Stretch());
    hintRoot.AddComponent<tb::Canvas>(kHintOrder);
    auto& visibility = hintRoot.AddComponent<HintVisibility>();
    visibility.dim = &root;
    visibility.popupOpen = std::move(popupOpen);

    GameObject& bubble = GameObject::Create("PowerupHintBubble", &hintRoot.transform());
    bubble.AddComponent<RectTransform>(Vec2{0.5f, kHintHeight}, Vec2{760, 170});
    Image& bubbleImage = bubble.AddComponent<Image>("toast");
    bubbleImage.color.a = 0;
    bubbleImage.raycastTarget = false;

    GameObject& hint = GameObject::Create("PowerupText", &hintRoot.transform());
    hint.AddComponent<RectTransform>(Vec2{0.5f, kHintHeight}, Vec2{900, 140});
    Text& hintText =
        hint.AddComponent<Text>(Strings::Get("powerup.hint.select"), 78, Color{1, 0.97f, 0.86f, 0});
    hintText.outline = true;
    hintText.outlineWidth = 6;
    hintText.outlineColor = {0.32f, 0.14f, 0.36f, 1};

    auto& follow = bubble.AddComponent<FollowAlpha>();
    follow.source = &hintText;
    follow.target = &bubbleImage;

    canvas = &root;
    image = &dimming;
    text = &hintText;
    canvas->SetActive(false);
}

void PowerupOverlay::Enable() {
    armed = true;
    if (!Built()) {
        return;
    }
    canvas->SetActive(true);
    Tweens::KillOf(image->gameObject());
    Tweens::KillOf(text->gameObject());
    Tweens::Fade(*image, kDimAlpha, 0.4f);
    Tweens::Fade(*text, 1.0f, 0.4f);
}

void PowerupOverlay::SetText(const std::string& hint) {
    if (text) {
        text->text = hint;
    }
}

void PowerupOverlay::Disable() {
    if (!Built() || !canvas->activeSelf()) {
        armed = false;
        return;
    }
    Tweens::KillOf(image->gameObject());
    Tweens::KillOf(text->gameObject());
    Tweens::Fade(*image, 0.0f, 0.3f);
    Tweens::Fade(*text, 0.0f, 0.3f).OnComplete([this] {
        armed = false;
        canvas->SetActive(false);
    });
}

void PowerupOverlay::HideNow() {
    armed = false;
    if (!Built()) {
        return;
    }
    Tweens::KillOf(image->gameObject());
    Tweens::KillOf(text->gameObject());
    image->SetAlpha(0);
    text->SetAlpha(0);
    canvas->SetActive(false);
}

}  // namespace tb
