/*
 * Spends and refunds powerup units as the player arms and puts away powerups, and rings the armed
 * button. The armed type is kept in the PowerupOverlay alone, so each function that needs to know
 * what is armed reads it there, and with a null overlay nothing counts as armed. Arming runs from
 * the stock check through putting away the previous powerup and spending the unit to an ECS event
 * for the board. Putting away runs the other way: the board system is disarmed, the unit is added
 * back, then the overlay and ring are cleared.
 */
#include "play/PowerupSelection.h"

#include "platform/strings/Strings.h"

#include <cmath>
#include <numbers>

#include <fmt/format.h>

#include "board/PowerupResolutionSystem.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/GameWidgetsLayout.h"
#include "play/PowerupOverlay.h"
#include "progress/PlayerProgress.h"
#include "shell/PopupTemplates.h"

namespace tb {

namespace {

// The armed button's ring: a little larger than the button, gently breathing.
constexpr float kRingScale = 1.18f;
constexpr float kRingPulse = 1.08f;
constexpr float kRingPulseSeconds = 0.9f;  // one breath
constexpr const char* kRingName = "ArmedRing";

class RingPulse : public Behaviour {
  public:
    void Update() override {
        // Unscaled time keeps the ring breathing when game time is slowed or stopped.
        const double phase = GameTime::unscaledTime() * 2 * std::numbers::pi / kRingPulseSeconds;
        // The sine, from -1 to 1, is shifted to 0 to 2 and halved, so the scale swings between 1
        // and 1.08 and never drops below the ring's own size; at sine 0 it is 1.04.
        const float scale = 1 + (kRingPulse - 1) * 0.5f * (1 + static_cast<float>(std::sin(phase)));
        transform().localScale = {scale, scale, 1};
    }
};

// Null without an engine or for a type outside the four, so callers must check the result.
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

// Rings the armed powerup's button, and only it.
void ShowArmedButton(std::optional<PowerupType> armed) {
    for (int i = 0; i < EnumCount<PowerupType>(); ++i) {
        const auto type = static_cast<PowerupType>(i);
        // The enum's value is the index into kPowerupButtons, so the two must keep the same order.
        // A button missing from the scene is passed over.
        GameObject* button = SceneGraph::Current().Find(GameWidgetsLayout::kPowerupButtons[i]);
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
        // The ring is made the first time its button is armed and afterwards only hidden and
        // shown, so a button never gathers a second one.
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

const std::string& PowerupHint(PowerupType type) {
    return Strings::Get(type == PowerupType::Swap ? "powerup.hint.swap" : "powerup.hint.select");
}

bool ArmPowerup(PowerupType type, PowerupOverlay* overlay) {
    if (!IsValidEnum(type)) {
        return false;
    }
    if (overlay && overlay->ArmedType() == type) {
        return true;  // armed already: nothing more is spent
    }
    if (PlayerProgress::PowerupUnits(type) <= 0) {
        return false;
    }
    // Comes after the stock check, so that pressing a powerup with no units leaves the other one
    // armed. It must come before SetArmedType below, which would overwrite the type whose unit is
    // to be given back.
    DisarmPowerup(overlay);
    if (!PlayerProgress::UsePowerupUnit(type)) {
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
    if (overlay) {
        overlay->SetArmedType(type);
        overlay->Enable();
        overlay->SetText(PowerupHint(type));
    }
    ShowArmedButton(type);
    return true;
}

bool DisarmPowerup(PowerupOverlay* overlay) {
    const std::optional<PowerupType> armed = overlay ? overlay->ArmedType() : std::nullopt;
    if (!armed) {
        return false;
    }
    // With no system found the unit is still given back below.
    if (PowerupResolutionSystem* system = SystemOf(*armed)) {
        system->Disarm(ecs::World::App());
    }
    PlayerProgress::AddPowerupUnits(*armed, 1);
    Log::Info(fmt::format("Powerup {} put away unused; its unit is back", EnumName(*armed)));
    ForgetArmedPowerup(overlay);
    overlay->Disable();
    return true;
}

bool PressPowerupButton(PowerupType type, PowerupOverlay* overlay) {
    if (overlay && overlay->ArmedType() == type) {
        return DisarmPowerup(overlay);
    }
    return ArmPowerup(type, overlay);
}

void ForgetArmedPowerup(PowerupOverlay* overlay) {
    if (overlay) {
        overlay->SetArmedType(std::nullopt);
    }
    ShowArmedButton(std::nullopt);
}

}  // namespace tb
