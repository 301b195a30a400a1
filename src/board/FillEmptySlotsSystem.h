#pragma once

#include "model/BoardRequests.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;

// Drops a new random-colour tile into every empty cell above each column's
// first blocker; the new tiles of a column start stacked above the board.
class FillEmptySlotsSystem : public ecs::System {
  public:
    explicit FillEmptySlotsSystem(Board& board);

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    // Kept for the game screen's start-up order; the board finds its pools.
    void Initialize();
    void CreateNewTilesInEmptySlots(const FillEmptySlotsData& fill);

  private:
    Board& board;
};

}  // namespace tb
