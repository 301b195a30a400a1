#include "services/PackagePopUpViews.h"

#include <fmt/format.h>

#include <memory>
#include <string>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "services/PackagePopUps.h"

namespace tb::AdPackage {
namespace {

constexpr Color kInk{0.30f, 0.16f, 0.48f, 1};
constexpr Color kWhite{1, 1, 1, 1};
// Above the loading overlay (5000), below the ads provider (9000 and up).
constexpr int kPopUpOrder = 6000;

GameObject& UiObject(const std::string& name, Transform& parent, RectTransform rect) {
    GameObject& object = GameObject::Create(name, &parent);
    object.AddComponent<RectTransform>(rect);
    return object;
}

Text& Label(const std::string& name, Transform& parent, RectTransform rect, std::string text,
            float size, Color colour = kInk) {
    return UiObject(name, parent, rect).AddComponent<Text>(std::move(text), size, colour);
}

// A wide button: its sprite, an outlined label, the handler.
Button& WideButton(const std::string& name, Transform& parent, Vec2 at, const char* sprite,
                   std::string label, std::function<void()> onClick) {
    GameObject& object = UiObject(name, parent, RectTransform({0, 0}, {340, 136}, at));
    object.AddComponent<Image>(Image(sprite));
    Text& text =
        Label(name + "Label", object.transform(), RectTransform({0.5f, 0.5f}, {320, 100}, {0, -6}),
              std::move(label), 52, kWhite);
    text.outline = true;
    auto& button = object.AddComponent<Button>();
    button.onClick.AddListener(std::move(onClick));
    return button;
}

// The popup's own object: owns its logic and closes it.
class PackagePopUpView : public Behaviour {
  public:
    std::variant<std::monostate, RateUsPopUp, UpdatePopUp, ForceUpdatePopUp, NewAppPopUp, BackPopUp>
        logic;
    Image* backdrop = nullptr;
    GameObject* content = nullptr;
    std::vector<Image*> stars;
    bool closing = false;

    void Close() {
        if (closing) {
            return;
        }
        closing = true;
        GameTime::SetTimeScale(1);
        Tweens::Fade(*backdrop, 0, 0.1f);
        Tweens::Scale(content->transform(), 0, 0.2f);
        Invoke("ClosePopUp", 0.5f, [this] { GameObject::Destroy(gameObject()); });
    }
    void ShowStars(int lit) {
        for (size_t i = 0; i < stars.size(); ++i) {
            stars[i]->sprite = static_cast<int>(i) < lit ? "star_filled" : "star_empty";
        }
    }
};

// The dimmed backdrop, the panel and its ribbon title; returns the view.
PackagePopUpView& Frame(PopUpType type, const std::string& title, float panelHeight) {
    const std::string name(*PopUpTypeName(type));
    GameObject& root = GameObject::Create(name);
    root.SetTag(name);
    root.AddComponent<Canvas>(kPopUpOrder);
    root.AddComponent<RectTransform>(RectTransform::Stretch());
    auto& view = root.AddComponent<PackagePopUpView>();
    view.backdrop = &UiObject("Backdrop", root.transform(), RectTransform::Stretch())
                         .AddComponent<Image>(Image::Plain({0.08f, 0.03f, 0.16f, 0.6f}));
    GameObject& panel =
        UiObject("Content", root.transform(), RectTransform({0.5f, 0.5f}, {920, panelHeight}));
    Image& paper = panel.AddComponent<Image>(Image("panel"));
    paper.sliceBorder = 56;
    view.content = &panel;
    GameObject& ribbon =
        UiObject("Header", panel.transform(), RectTransform({0.5f, 0}, {760, 190}, {0, 10}));
    ribbon.AddComponent<Image>(Image("panel_header"));
    Text& heading = Label("Title", ribbon.transform(),
                          RectTransform({0.5f, 0.5f}, {640, 110}, {0, -14}), title, 66, kWhite);
    heading.outline = true;
    return view;
}

Text& Message(PackagePopUpView& view, std::string text, float top, float height, float size = 50) {
    Text& message =
        Label("MessageText", view.content->transform(),
              RectTransform({0.5f, 0}, {780, height}, {0, top}, {0.5f, 0}), std::move(text), size);
    message.wrap = true;
    return message;
}

void OpenRateUs() {
    PackagePopUpView& view = Frame(PopUpType::RateUsPopUp, "Rate Us", 860);
    view.logic.emplace<RateUsPopUp>([&view] { view.Close(); });
    Message(view, "Enjoying Tumbleberry?\nTap the stars to rate it!", 200, 160);
    Transform& panel = view.content->transform();
    for (int i = 0; i < RateUsPopUp::StarCount; ++i) {
        GameObject& star = UiObject(fmt::format("Star{}", i + 1), panel,
                                    RectTransform({0, 0}, {150, 150}, {160.0f + i * 150, 480}));
        view.stars.push_back(&star.AddComponent<Image>(Image("star_empty")));
        star.AddComponent<Button>().onClick.AddListener([&view, i] {
            auto& logic = std::get<RateUsPopUp>(view.logic);
            logic.OnClick_Star(static_cast<uint8_t>(i));
            view.ShowStars(logic.starsRated);
        });
    }
    WideButton("RateButton", panel, {460, 700}, "button_green", "RATE",
               [&view] { std::get<RateUsPopUp>(view.logic).OnClickBtn_RateUs(); });
    GameObject& close =
        UiObject("CloseButton", panel, RectTransform({1, 0}, {130, 130}, {-40, 40}));
    close.AddComponent<Image>(Image("button_round"));
    UiObject("CloseIcon", close.transform(), RectTransform({0.5f, 0.5f}, {84, 84}, {0, -4}))
        .AddComponent<Image>(Image("icon_close"))
        .raycastTarget = false;
    close.AddComponent<Button>().onClick.AddListener(
        [&view] { std::get<RateUsPopUp>(view.logic).OnCloseBtn_RateUs(); });
}

void OpenUpdate() {
    PackagePopUpView& view = Frame(PopUpType::UpdatePopUp, "Update", 760);
    view.logic.emplace<UpdatePopUp>([&view] { view.Close(); });
    Transform& panel = view.content->transform();
    UiObject("UpdateIcon", panel, RectTransform({0.5f, 0}, {150, 150}, {0, 200}, {0.5f, 0}))
        .AddComponent<Image>(Image("icon_update"));
    Message(view, "A new version of Tumbleberry is ready.", 370, 130);
    WideButton("UpdateButton", panel, {270, 610}, "button_green", "UPDATE",
               [&view] { std::get<UpdatePopUp>(view.logic).OnUpdateClicked(); });
    WideButton("OkButton", panel, {650, 610}, "button_grey", "LATER",
               [&view] { std::get<UpdatePopUp>(view.logic).OnCloseClicked(); });
    GameObject& cancel =
        UiObject("CancelButton", panel, RectTransform({1, 0}, {130, 130}, {-40, 40}));
    cancel.AddComponent<Image>(Image("button_round"));
    UiObject("CancelIcon", cancel.transform(), RectTransform({0.5f, 0.5f}, {84, 84}, {0, -4}))
        .AddComponent<Image>(Image("icon_close"))
        .raycastTarget = false;
    cancel.AddComponent<Button>().onClick.AddListener(
        [&view] { std::get<UpdatePopUp>(view.logic).OnCloseClicked(); });
}

void OpenForceUpdate() {
    PackagePopUpView& view = Frame(PopUpType::ForceUpdatePopUp, "Update", 760);
    view.logic.emplace<ForceUpdatePopUp>();
    Transform& panel = view.content->transform();
    UiObject("UpdateIcon", panel, RectTransform({0.5f, 0}, {150, 150}, {0, 190}, {0.5f, 0}))
        .AddComponent<Image>(Image("icon_update"));
    Message(view, ForceUpdatePopUp::DescriptionText(), 350, 220, 46)
        .gameObject()
        .SetName("DescriptionText");
    WideButton("UpdateButton", panel, {460, 630}, "button_green", "UPDATE",
               [&view] { std::get<ForceUpdatePopUp>(view.logic).OnUpdateClicked(); });
}

void OpenNewApp() {
    PackagePopUpView& view = Frame(PopUpType::NewAppPopUp, "New Game", 760);
    view.logic.emplace<NewAppPopUp>([&view] { view.Close(); });
    Transform& panel = view.content->transform();
    Message(view, "Try our newest game!", 260, 200);
    WideButton("CancelButton", panel, {460, 620}, "button_grey", "NO, THANKS",
               [&view] { std::get<NewAppPopUp>(view.logic).OnCancelClicked(); });
}

void OpenBack() {
    PackagePopUpView& view = Frame(PopUpType::BackPopUp, "Leaving?", 640);
    view.logic.emplace<BackPopUp>([&view] { view.Close(); });
    Transform& panel = view.content->transform();
    Message(view, "Do you really want to go back?", 220, 160);
    WideButton("OkButton", panel, {270, 500}, "button_red", "YES",
               [&view] { std::get<BackPopUp>(view.logic).OnOkButtonClicked(); });
    WideButton("CancelButton", panel, {650, 500}, "button_green", "NO",
               [&view] { std::get<BackPopUp>(view.logic).OnCancelClicked(); });
}

}  // namespace

bool OpenPackagePopUp(PopUpType type) {
    switch (type) {
        case PopUpType::RateUsPopUp:
            OpenRateUs();
            return true;
        case PopUpType::UpdatePopUp:
            OpenUpdate();
            return true;
        case PopUpType::ForceUpdatePopUp:
            OpenForceUpdate();
            return true;
        case PopUpType::NewAppPopUp:
            OpenNewApp();
            return true;
        case PopUpType::BackPopUp:
            OpenBack();
            return true;
        default:
            return false;
    }
}

}  // namespace tb::AdPackage
