#pragma once

#include "platform/ecs/Archetype.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// Moves every piece that changed cell to its new place in one fall cycle;
// at the cycle's end sets off the next pending booster. Declares the board
// settled (unlocks the input, raises GravityFinishedEvent) exactly once per
// move or settle request, when nothing of it is left: no fall cycle running,
// no fall or refill request waiting, no piece waiting to fall, no booster
// going off. It checks every frame, so a move in which nothing falls settles
// too.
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
    // Declares the board settled when it owes that and nothing is left to
    // run; true when it did.
    bool SettleIfQuiet(ecs::World& world);

    Board& board;
    ecs::Archetype boosterResolutionArchetype;
    int checkMoveCount = 0;
};

}  // namespace tb
