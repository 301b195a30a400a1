#include "play/PowerupSelection.h"

#include "platform/strings/Strings.h"

#include "model/BoardRequests.h"
#include "platform/ecs/World.h"
#include "play/PowerupOverlay.h"
#include "progress/PlayerProgress.h"

namespace tb {

const std::string& PowerupHint(PowerupType type) {
    return Strings::Get(type == PowerupType::Swap ? "powerup.hint.swap" : "powerup.hint.select");
}

bool ArmPowerup(PowerupType type, PowerupOverlay* overlay) {
    if (!IsValidEnum(type)) {
        return false;
    }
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
        overlay->Enable();
        overlay->SetText(PowerupHint(type));
    }
    return true;
}

}  // namespace tb
