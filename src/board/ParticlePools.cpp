/*
 * Fills the effect pools and hands out effects by type: each getter turns its enum value into an
 * index and passes the matching list to TakeFromPool.
 */
#include "board/ParticlePools.h"

#include "board/TilePools.h"

namespace tb {

void ParticlePools::Initialize() {
    for (const auto* pools : {&colorTilePools, &slotPools, &blockerPools, &collectiblePools}) {
        for (ObjectPool* pool : *pools) {
            // Null entries are skipped but keep their place, because the position in a list stands
            // for a type.
            if (pool) {
                pool->Initialize();
            }
        }
    }
}

GameObject* ParticlePools::GetColorTileParticles(ColorTileType type) {
    return TakeFromPool(colorTilePools, ToInt(type), "colour tile particles");
}

GameObject* ParticlePools::GetSlotParticles(SlotType type) {
    return TakeFromPool(slotPools, ToInt(type), "slot particles");
}

GameObject* ParticlePools::GetBlockerParticles(BlockerType type) {
    return TakeFromPool(blockerPools, ToInt(type), "blocker particles");
}

GameObject* ParticlePools::GetCollectibleParticles(CollectibleType type) {
    return TakeFromPool(collectiblePools, ToInt(type), "collectible particles");
}

}  // namespace tb
