/*
 * Stores powerup units in Prefs, spends one to arm a powerup, and builds the overlay that goes
 * with it. BuildPowerupOverlay creates the canvas hidden and leaves its canvas, image and text
 * pointers in the screen. ArmPowerup then reads the count, creates the event entity in the app's
 * world, writes the reduced count, and asks the current screen to show the overlay and hint.
 */
#include "play/PowerupSelection.h"

#include <fmt/format.h>

#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "play/GameScreen.h"

namespace tb {

namespace {

// Above the board and the game's own widgets; below popups.
constexpr int kOverlayOrder = 5;

// Keeps a graphic as opaque as another one, so that the hint's bubble fades
// in and out with its text.
class FollowAlpha : public Behaviour {
  public:
    // Both pointers are set after the component is added; Update does nothing until they are.
    Graphic* source = nullptr;
    Graphic* target = nullptr;

    void Update() override {
        if (source && target) {
            target->SetAlpha(source->GetAlpha());
        }
    }
};

}  // namespace

std::string PowerupCharges::Key(PowerupType type) {
    // The enum's number is part of the key, so renumbering PowerupType would attach stored units
    // to a different powerup.
    return fmt::format("num_boosters_{}", ToInt(type));
}

int PowerupCharges::Get(PowerupType type) {
    return Prefs::GetInt(Key(type), 0);
}

void PowerupCharges::Set(PowerupType type, int amount) {
    // Stores the amount unchecked; ArmPowerup treats 0 and negative counts alike as none owned.
    Prefs::SetInt(Key(type), amount);
}

const char* PowerupHint(PowerupType type) {
    return type == PowerupType::Swap ? "Swap two tiles" : "Select a tile";
}

bool ArmPowerup(PowerupType type) {
    // Without this test an invalid type could match no case below and still lose a unit with no
    // event raised.
    if (!IsValidEnum(type)) {
        return false;
    }
    const int amount = PowerupCharges::Get(type);
    if (amount <= 0) {
        return false;
    }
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
    // The amount is at least 1 here, so the stored count cannot drop below 0: 3 becomes 2, and 1
    // becomes 0.
    PowerupCharges::Set(type, amount - 1);
    // With no game screen the unit is still spent, the event still raised and true returned; just
    // the overlay is skipped.
    if (GameScreen::Instance) {
        GameScreen::Instance->EnablePowerupOverlay();
        GameScreen::Instance->SetPowerupText(PowerupHint(type));
    }
    return true;
}

void BuildPowerupOverlay(GameScreen& screen) {
    GameObject& canvas = GameObject::Create("PowerupCanvas");
    canvas.AddComponent<Canvas>(kOverlayOrder);

    GameObject& dim = GameObject::Create("PowerupImage", &canvas.transform());
    dim.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& image = dim.AddComponent<Image>("overlay_dim");
    // Starts transparent, as do the bubble and the text, so activating the canvas shows nothing
    // until an alpha is raised.
    image.color.a = 0;
    // The board below must stay reachable: the tap goes to the powerup.
    image.raycastTarget = false;

    GameObject& bubble = GameObject::Create("PowerupHintBubble", &canvas.transform());
    // The hint text below uses the same first vector; change both together or the text leaves its
    // bubble.
    bubble.AddComponent<RectTransform>(Vec2{0.5f, 0.16f}, Vec2{720, 170});
    Image& bubbleImage = bubble.AddComponent<Image>("toast");
    bubbleImage.color.a = 0;
    bubbleImage.raycastTarget = false;

    GameObject& hint = GameObject::Create("PowerupText", &canvas.transform());
    hint.AddComponent<RectTransform>(Vec2{0.5f, 0.16f}, Vec2{900, 140});
    Text& text = hint.AddComponent<Text>("Select a tile", 78, Color{1, 0.97f, 0.86f, 0});
    text.outline = true;
    text.outlineWidth = 6;
    text.outlineColor = {0.32f, 0.14f, 0.36f, 1};

    auto& follow = bubble.AddComponent<FollowAlpha>();
    // Whatever changes the text's alpha thereby fades the bubble too, without having to know about
    // it.
    follow.source = &text;
    follow.target = &bubbleImage;

    screen.powerupCanvas = &canvas;
    screen.powerupImage = &image;
    screen.powerupText = &text;
    canvas.SetActive(false);
}

}  // namespace tb
