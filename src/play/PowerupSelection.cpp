#include "play/PowerupSelection.h"

#include <fmt/format.h>

#include "model/BoardRequests.h"
#include "platform/ecs/World.h"
#include "platform/prefs/Prefs.h"
#include "play/PowerupOverlay.h"

namespace tb {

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

bool ArmPowerup(PowerupType type, PowerupOverlay* overlay) {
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
    PowerupCharges::Set(type, amount - 1);
    if (overlay) {
        overlay->Enable();
        overlay->SetText(PowerupHint(type));
    }
    return true;
}

}  // namespace tb
