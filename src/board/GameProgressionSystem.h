#pragma once

#include "platform/ecs/System.h"

namespace tb {

// Carries the hand-over from the level map to the game screen: whether the
// player came from a level button (the level is then the stored
// last_selected_level).
class GameProgressionSystem : public ecs::System {
  public:
    GameProgressionSystem() : ecs::System("GameProgressionSystem") {}

    bool IsPlayerComingFromLevelScreen = false;

    void OnUpdate(ecs::SystemContext&) override {}
};

}  // namespace tb
