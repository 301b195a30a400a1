#include "play/PowerupSelection.h"

#include "model/BoardRequests.h"
#include "platform/ecs/World.h"
#include "play/PowerupOverlay.h"
#include "progress/PlayerProgress.h"

namespace tb {

const char* PowerupHint(PowerupType type) {
    return type == PowerupType::Swap ? "Swap two tiles" : "Select a tile";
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
