/*
 * Collects a collectible once it has come to rest at the bottom of its column. The landing
 * callback checks the cells below, destroys the tile and asks for another settle to close the gap.
 */
#include "board/Collectible.h"

#include "board/Board.h"
#include "board/BoardSounds.h"
#include "board/PlayerInputSystem.h"
#include "board/TileUtils.h"
#include "model/BoardRequests.h"
#include "model/CellIndex.h"
#include "platform/core/GameObject.h"

namespace tb {

// Rows count downwards. With height 9, a tile in row 6 needs holes in rows 7 and 8, and one in row
// 8 passes at once. A cell missing from the list counts as not a hole.
bool Collectible::IsBottomPosition(TilePosition tilePos, int width, int height,
                                   const std::vector<ecs::Entity>& tiles,
                                   const ecs::World& entityMgr) {
    for (int row = tilePos.Y + 1; row < height; ++row) {
        const size_t i = static_cast<size_t>(CellIndex(tilePos.X, row, width));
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
    Board* board = BoardInPlay();
    if (!cell || !board || !board->HasBoard() ||
        !IsBottomPosition(*cell, board->Width, board->Height, board->TileEntities, world)) {
        return;
    }
    PlayerInputSystem* input = board->Input();
    if (input) {
        input->inputLocked = true;
    }
    TileUtils::DestroyTile(board->IndexOf(*cell), board->TileEntities, board->TileGos, board->Slots,
                           board->Particles(), true);
    // While a booster sequence is exploding no request is made here, because ResolveBooster starts
    // a settle of its own after the next explosion.
    if (!(input && input->IsBoosterExploding())) {
        world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    }
    BoardSounds::Play("Collectable");
}

}  // namespace tb
