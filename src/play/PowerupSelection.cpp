#include "play/PowerupSelection.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "board/PowerupResolutionSystem.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameScreen.h"
#include "play/GameWidgetsLayout.h"
#include "shell/PopupTemplates.h"

namespace tb {

namespace {

// The dim: above the board, below the game's own widgets (the armed button
// stays bright). The hint: above the widgets; it hides while a popup is open.
constexpr int kOverlayOrder = 5;
constexpr int kHintOrder = 15;
// The hint's bubble sits over the top edge of the board, below the top bar.
constexpr float kHintHeight = 0.215f;
// The armed button's ring: a little larger than the button, gently pulsing.
constexpr float kRingScale = 1.18f;
constexpr float kRingPulse = 1.08f;
constexpr float kRingPulseSeconds = 0.9f;  // one breath
constexpr const char* kRingName = "ArmedRing";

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

// Shows the hint while the overlay is up and no popup covers the board.
class PowerupHintVisibility : public Behaviour {
  public:
    GameScreen* screen = nullptr;

    void Update() override {
        const bool shown = screen && screen->powerupCanvas && screen->powerupCanvas->activeSelf() &&
                           screen->OpenPopupCount() == 0;
        for (Transform* child : transform().children()) {
            if (child->gameObject().activeSelf() != shown) {
                child->gameObject().SetActive(shown);
            }
        }
    }
};

// Breathes the armed button's ring in and out.
class RingPulse : public Behaviour {
  public:
    void Update() override {
        const double phase = GameTime::unscaledTime() * 2 * std::numbers::pi / kRingPulseSeconds;
        const float scale = 1 + (kRingPulse - 1) * 0.5f * (1 + static_cast<float>(std::sin(phase)));
        transform().localScale = {scale, scale, 1};
    }
};

PowerupResolutionSystem* SystemOf(PowerupType type) {
    if (!Engine::Exists()) {
        return nullptr;
    }
    ecs::SystemRunner& systems = Engine::Instance().Systems();
    switch (type) {
        case PowerupType::Crusher:
            return systems.Get<CrusherPowerupResolutionSystem>();
        case PowerupType::Bomb:
            return systems.Get<BombPowerupResolutionSystem>();
        case PowerupType::Swap:
            return systems.Get<SwapPowerupResolutionSystem>();
        case PowerupType::ColorBomb:
            return systems.Get<ColorBombPowerupResolutionSystem>();
    }
    return nullptr;
}

GameObject* PowerupButton(PowerupType type) {
    GameScreen* screen = GameScreen::Instance;
    if (!screen || !screen->widgets || !IsValidEnum(type)) {
        return nullptr;
    }
    return FindDescendant(screen->widgets->gameObject(),
                          GameWidgetsLayout::kPowerupButtons[ToInt(type)]);
}

// Rings the armed powerup's button, and only it.
void ShowArmedButton(std::optional<PowerupType> armed) {
    for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
        const auto type = static_cast<PowerupType>(i);
        GameObject* button = PowerupButton(type);
        if (!button) {
            continue;
        }
        GameObject* ring = FindDescendant(*button, kRingName);
        if (armed != type) {
            if (ring && ring->activeSelf()) {
                ring->SetActive(false);
            }
            continue;
        }
        if (!ring) {
            ring = &GameObject::Create(kRingName, &button->transform());
            const auto* rect = button->GetComponent<RectTransform>();
            const Vec2 size = rect ? rect->sizeDelta : Vec2{200, 200};
            ring->AddComponent<RectTransform>(Vec2{0.5f, 0.5f}, size * kRingScale);
            ring->AddComponent<Image>("powerup_armed_ring").raycastTarget = false;
            ring->AddComponent<RingPulse>();
            // Under the icon and the count badge, over the button's face.
            ring->transform().SetAsFirstSibling();
        }
        ring->SetActive(true);
    }
}

}  // namespace

std::string PowerupCharges::Key(PowerupType type) {
    return fmt::format("num_boosters_{}", ToInt(type));
}

int PowerupCharges::Get(PowerupType type) {
    return Prefs::GetInt(Key(type), 0);
}

void PowerupCharges::Set(PowerupType type, int amount) {
    Prefs::SetInt(Key(type), amount);
}

const char* PowerupHint(PowerupType type) {
    return type == PowerupType::Swap ? "Swap two tiles" : "Select a tile";
}

std::optional<PowerupType> ArmedPowerup() {
    return GameScreen::Instance ? GameScreen::Instance->armedPowerup : std::nullopt;
}

bool ArmPowerup(PowerupType type) {
    if (!IsValidEnum(type)) {
        return false;
    }
    if (ArmedPowerup() == type) {
        return true;  // armed already: nothing more is spent
    }
    const int amount = PowerupCharges::Get(type);
    if (amount <= 0) {
        return false;
    }
    DisarmPowerup();
    ecs::World& world = ecs::World::App();
    switch (type) {
        case PowerupType::Crusher:
            world.Create(ResolveCrusherPowerupEvent{});
            break;
        case PowerupType::Bomb:
            world.Create(ResolveBombPowerupEvent{});
            break;
        case PowerupType::Swap:
            world.Create(ResolveSwapPowerupEvent{});
            break;
        case PowerupType::ColorBomb:
            world.Create(ResolveColorBombPowerupEvent{});
            break;
    }
    PowerupCharges::Set(type, amount - 1);
    if (GameScreen::Instance) {
        GameScreen::Instance->armedPowerup = type;
        GameScreen::Instance->EnablePowerupOverlay();
        GameScreen::Instance->SetPowerupText(PowerupHint(type));
    }
    ShowArmedButton(type);
    return true;
}

bool DisarmPowerup() {
    const std::optional<PowerupType> armed = ArmedPowerup();
    if (!armed) {
        return false;
    }
    if (PowerupResolutionSystem* system = SystemOf(*armed)) {
        system->Disarm(ecs::World::App());
    }
    PowerupCharges::Set(*armed, PowerupCharges::Get(*armed) + 1);
    Log::Info(fmt::format("Powerup {} put away unused; its unit is back", EnumName(*armed)));
    ForgetArmedPowerup();
    if (GameScreen::Instance) {
        GameScreen::Instance->DisablePowerupOverlay();
        GameScreen::Instance->RefreshPowerupCounts();
    }
    return true;
}

bool PressPowerupButton(PowerupType type) {
    if (ArmedPowerup() == type) {
        return DisarmPowerup();
    }
    return ArmPowerup(type);
}

void ForgetArmedPowerup() {
    if (GameScreen::Instance) {
        GameScreen::Instance->armedPowerup.reset();
    }
    ShowArmedButton(std::nullopt);
}

void BuildPowerupOverlay(GameScreen& screen) {
    GameObject& canvas = GameObject::Create("PowerupCanvas");
    // The canvases span the screen: their parts are laid out against them.
    canvas.AddComponent<RectTransform>(RectTransform::Stretch());
    canvas.AddComponent<Canvas>(kOverlayOrder);

    GameObject& dim = GameObject::Create("PowerupImage", &canvas.transform());
    dim.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& image = dim.AddComponent<Image>(Image::Plain({0.07f, 0.04f, 0.16f, 0}));
    // The board below must stay reachable: the tap goes to the powerup.
    image.raycastTarget = false;

    GameObject& hintCanvas = GameObject::Create("PowerupHintCanvas");
    hintCanvas.AddComponent<RectTransform>(RectTransform::Stretch());
    hintCanvas.AddComponent<Canvas>(kHintOrder);
    hintCanvas.AddComponent<PowerupHintVisibility>().screen = &screen;

    GameObject& bubble = GameObject::Create("PowerupHintBubble", &hintCanvas.transform());
    bubble.AddComponent<RectTransform>(Vec2{0.5f, kHintHeight}, Vec2{760, 170});
    Image& bubbleImage = bubble.AddComponent<Image>("toast");
    bubbleImage.color.a = 0;
    bubbleImage.raycastTarget = false;

    GameObject& hint = GameObject::Create("PowerupText", &hintCanvas.transform());
    hint.AddComponent<RectTransform>(Vec2{0.5f, kHintHeight}, Vec2{900, 140});
    Text& text = hint.AddComponent<Text>("Select a tile", 78, Color{1, 0.97f, 0.86f, 0});
    text.outline = true;
    text.outlineWidth = 6;
    text.outlineColor = {0.32f, 0.14f, 0.36f, 1};
    text.raycastTarget = false;

    auto& follow = bubble.AddComponent<FollowAlpha>();
    follow.source = &text;
    follow.target = &bubbleImage;

    screen.powerupCanvas = &canvas;
    screen.powerupImage = &image;
    screen.powerupText = &text;
    canvas.SetActive(false);
}

}  // namespace tb
