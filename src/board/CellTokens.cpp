/*
 * Describes board cells as text by testing which components each cell's entity carries and
 * appending marks for a pending booster and the slot; CellTokens gathers these tokens into rows.
 */
#include "board/CellTokens.h"

#include <fmt/format.h>

#include "board/Board.h"
#include "board/PieceBehaviours.h"
#include "model/BoardComponents.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"

namespace tb {

std::string CellToken(const Board& board, std::size_t i) {
    const ecs::World& world = ecs::World::App();
    // An index past the tile list becomes the null entity and so reads as empty.
    const ecs::Entity entity =
        i < board.TileEntities.size() ? board.TileEntities[i] : ecs::NullEntity;
    std::string token;
    if (entity.IsNull() || !world.IsAlive(entity)) {
        token = "E";
    } else if (world.Has<HoleSlotData>(entity)) {
        token = "H";
    } else if (const TileData* tile = world.TryGet<TileData>(entity)) {
        // The parts are added in a fixed order: colour 3 with booster kind 2, pending, on a slot
        // of kind 1 gives "C3*2!/1".
        token = fmt::format("C{}", ToInt(tile->Type));
        if (const BoosterData* booster = world.TryGet<BoosterData>(entity)) {
            token += fmt::format("*{}", ToInt(booster->Type));
        }
    } else if (const BlockerData* blocker = world.TryGet<BlockerData>(entity)) {
        token = fmt::format("B{}", ToInt(blocker->Type));
    } else if (const CollectibleData* collectible = world.TryGet<CollectibleData>(entity)) {
        token = fmt::format("K{}", ToInt(collectible->Type));
    } else {
        token = "E";
    }
    if (world.Has<PendingBoosterData>(entity)) {
        token += "!";
    }
    // The slot does not depend on the piece, so an empty cell can read "E/1".
    if (i < board.Slots.size() && board.Slots[i]) {
        if (const Slot* slot = board.Slots[i]->GetComponent<Slot>()) {
            token += fmt::format("/{}", ToInt(slot->Type));
        }
    }
    return token;
}

std::vector<std::vector<std::string>> CellTokens(const Board& board) {
    std::vector<std::vector<std::string>> rows;
    if (!board.HasBoard()) {
        // Without a board there are no rows at all, rather than rows of empty tokens.
        return rows;
    }
    for (int row = 0; row < board.Height; ++row) {
        std::vector<std::string>& line = rows.emplace_back();
        for (int column = 0; column < board.Width; ++column) {
            line.push_back(CellToken(board, static_cast<std::size_t>(board.IndexOf(column, row))));
        }
    }
    return rows;
}

}  // namespace tb
