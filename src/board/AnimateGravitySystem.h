#pragma once

#include "platform/ecs/Archetype.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// Moves every piece that changed cell to its new place in one fall cycle;
// at the cycle's end sets off the next pending booster or declares the board
// settled (GravityFinishedEvent) and unlocks the input.
class AnimateGravitySystem : public ecs::System {
  public:
    static constexpr const char* Falling = "Falling";

    explicit AnimateGravitySystem(Board& board);

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    // The no-moves check, on the first landing of a fall cycle.
    void CheckForShuffle();

  private:
    void OnLanded();
    void OnCycleEnd();

    Board& board;
    ecs::Archetype boosterResolutionArchetype;
    int checkMoveCount = 0;
};

}  // namespace tb
