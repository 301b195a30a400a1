#include "board/Collectible.h"

#include "board/BoardSounds.h"
#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/PlayerInputSystem.h"
#include "board/TileUtils.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/Engine.h"

namespace tb {

bool Collectible::IsBottomPosition(TilePosition tilePos, int width, int height,
                                   const std::vector<ecs::Entity>& tiles,
                                   const ecs::World& entityMgr) {
    for (int row = tilePos.Y + 1; row < height; ++row) {
        const size_t i = static_cast<size_t>(row * width + tilePos.X);
        if (i >= tiles.size() || !entityMgr.Has<HoleSlotData>(tiles[i])) {
            return false;
        }
    }
    return true;
}

void Collectible::OnTileFell() {
    ecs::World& world = ecs::World::App();
    const ecs::Entity entity = TileUtils::EntityOf(&gameObject());
    const TilePosition* cell = world.TryGet<TilePosition>(entity);
    LevelCreationSystem* board = Engine::Instance().Systems().Get<LevelCreationSystem>();
    if (!cell || !board || !board->HasBoard() ||
        !IsBottomPosition(*cell, board->Width, board->Height, board->TileEntities, world)) {
        return;
    }
    PlayerInputSystem* input = Engine::Instance().Systems().Get<PlayerInputSystem>();
    if (input) {
        input->inputLocked = true;
    }
    const int idx = cell->Y * board->Width + cell->X;
    TileUtils::DestroyTile(idx, board->TileEntities, board->TileGos, board->Slots,
                           SceneGraph::Current().FindObjectOfType<ParticlePools>(), true);
    if (!(input && input->IsBoosterExploding())) {
        world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    }
    BoardSounds::Play("Collectable");
}

}  // namespace tb
