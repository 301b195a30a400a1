#pragma once

#include <vector>

#include "board/ObjectPool.h"
#include "model/Enums.h"

namespace tb {

// The pools of destruction effects, indexed like those of TilePools. Effects
// return themselves through their AutoKillPooled.
class ParticlePools : public Behaviour {
  public:
    std::vector<ObjectPool*> colorTilePools;
    std::vector<ObjectPool*> slotPools;
    std::vector<ObjectPool*> blockerPools;
    std::vector<ObjectPool*> collectiblePools;

    void Initialize();

    GameObject* GetColorTileParticles(ColorTileType type);
    GameObject* GetSlotParticles(SlotType type);
    GameObject* GetBlockerParticles(BlockerType type);
    GameObject* GetCollectibleParticles(CollectibleType type);
};

}  // namespace tb
