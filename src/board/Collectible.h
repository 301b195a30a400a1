#pragma once

#include <vector>

#include "model/BoardComponents.h"
#include "model/IFallingTile.h"
#include "platform/core/Component.h"
#include "platform/ecs/World.h"

namespace tb {

// On collectible visuals: a collectible that lands with nothing but holes (or
// the board's edge) below it is collected, and the board settles again.
class Collectible : public Behaviour, public IFallingTile {
  public:
    void OnTileFell() override;

    static bool IsBottomPosition(TilePosition tilePos, int width, int height,
                                 const std::vector<ecs::Entity>& tiles,
                                 const ecs::World& entityMgr);
};

}  // namespace tb
