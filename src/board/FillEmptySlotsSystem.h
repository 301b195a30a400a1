#pragma once

#include "model/BoardRequests.h"
#include "platform/ecs/System.h"

namespace tb {

class TilePools;

// Drops a new random-colour tile into every empty cell above each column's
// first blocker; the new tiles of a column start stacked above the board.
class FillEmptySlotsSystem : public ecs::System {
  public:
    FillEmptySlotsSystem();

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    void Initialize();
    void CreateNewTilesInEmptySlots(const FillEmptySlotsData& fill);

  private:
    TilePools* tilePools = nullptr;
};

}  // namespace tb
