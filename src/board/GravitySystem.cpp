/*
 * Answers removals from the board in one update: marks a settle as due, lets each column fall,
 * hands the chain's booster request to the piece now in the match cell, and raises one refill
 * request. The cell arrays change at once, while the moved pieces' components change through the
 * command buffer. Later steps of the same update must therefore read the new layout from the
 * arrays, not from TilePosition.
 */
#include "board/GravitySystem.h"

#include "board/Board.h"
#include "board/PlayerInputSystem.h"
#include "model/BoardComponents.h"
#include "model/CellIndex.h"
#include "model/TransformComponents.h"

namespace tb {

bool ApplyGravityJob::Execute() {
    bool moved = false;
    std::vector<ecs::Entity>& tiles = *Tiles;
    for (int column = 0; column < Width; ++column) {
        // Rows count downwards, so the scan starts at the bottom: a lower piece has left its cell
        // before the one above looks for room. In a column of four with pieces in rows 0 and 1,
        // row 1 falls to 3, then row 0 falls to 2.
        for (int row = Height - 1; row >= 0; --row) {
            const size_t from = static_cast<size_t>(CellIndex(column, row, Width));
            const ecs::Entity piece = tiles[from];
            if (piece.IsNull() || World->Has<BlockerData>(piece) ||
                World->Has<HoleSlotData>(piece)) {
                continue;
            }
            int landing = -1;
            // The search runs on past holes and resting pieces and keeps the last empty cell it
            // saw; only a blocker ends it. With a hole in row 2 and rows 1 and 3 empty, a piece in
            // row 0 lands in row 3.
            for (int below = row + 1; below < Height; ++below) {
                const ecs::Entity other =
                    tiles[static_cast<size_t>(CellIndex(column, below, Width))];
                if (other.IsNull()) {
                    landing = below;
                } else if (World->Has<BlockerData>(other)) {
                    break;
                }
            }
            if (landing < 0) {
                continue;
            }
            const size_t to = static_cast<size_t>(CellIndex(column, landing, Width));
            tiles[to] = piece;
            tiles[from] = ecs::NullEntity;
            // The visual moves with its piece at once: whatever destroys
            // cells before the fall's animation starts (a booster going off
            // in this frame) must find each cell's own visual, or it returns
            // another piece's and leaves this one on the board, unplayable.
            if (Visuals && from < Visuals->size() && to < Visuals->size()) {
                (*Visuals)[to] = (*Visuals)[from];
                (*Visuals)[from] = nullptr;
            }
            moved = true;
            TilePosition cell = World->TryGet<TilePosition>(piece) ? World->Get<TilePosition>(piece)
                                                                   : TilePosition{column, row};
            cell.Y = landing;
            Ecb->Add(piece, cell);
            Translation place =
                World->TryGet<Translation>(piece) ? World->Get<Translation>(piece) : Translation{};
            // Rows grow downwards but y grows upwards, so a fall lowers y by one sprite height per
            // row.
            place.y -= SpriteHeight * static_cast<float>(landing - row);
            Ecb->Add(piece, place);
            Ecb->Add(piece, GravityTag{});
        }
    }
    return moved;
}

GravitySystem::GravitySystem(Board& board) : ecs::System("GravitySystem"), board(board) {
    Enabled = false;
}

void GravitySystem::OnCreate(ecs::World&) {
    RequireForUpdate<ApplyGravityData>();
    fillEmptySlotsArchetype = ecs::Archetype::Of<FillEmptySlotsData>();
}

bool GravitySystem::ApplyGravity(ecs::SystemContext& context, int, int, MoveDirection) {
    if (!board.HasBoard()) {
        return false;
    }
    ApplyGravityJob job;
    job.Ecb = &context.EndSimulation;
    job.Tiles = &board.TileEntities;
    job.Visuals = &board.TileGos;
    job.World = &context.World;
    job.Width = board.Width;
    job.Height = board.Height;
    job.SpriteHeight = board.SpriteHeight;
    return job.Execute();
}

void GravitySystem::OnUpdate(ecs::SystemContext& context) {
    ecs::World& world = context.World;
    const std::vector<ecs::Entity> requests = world.Collect<ApplyGravityData>();
    if (requests.empty()) {
        return;
    }
    // One pass over the whole board serves all the requests of this update; the match data come
    // from the first.
    const ApplyGravityData match = world.Get<ApplyGravityData>(requests.front());
    PlayerInputSystem* input = board.Input();
    // The move is settled (input unlocked, GravityFinishedEvent) once, when
    // its last fall has ended, whether or not anything falls now.
    board.MarkSettleDue();
    ApplyGravity(context, match.MatchSize, match.MatchIndex, match.MatchDirection);
    // A request that no chain made (a collectible collected) carries no booster.
    if (match.MatchSize > 0 && board.HasBoard() && !(input && input->IsBoosterExploding()) &&
        board.Contains(match.MatchIndex)) {
        // Looked up after the fall, so this is the piece that has come to lie in the match cell.
        // One that already carries a booster request keeps it.
        const ecs::Entity carrier = board.EntityAt(match.MatchIndex);
        if (world.IsAlive(carrier) && !world.Has<AddBoosterData>(carrier)) {
            world.Add(carrier, AddBoosterData{match.MatchSize, match.MatchDirection});
        }
    }
    // Raised even when nothing fell: cells emptied at the top of a column have no piece above them
    // and still need new tiles.
    const ecs::Entity fill = world.Create(fillEmptySlotsArchetype);
    world.Set(fill, ToFillEmptySlotsData(match));
    for (const ecs::Entity request : requests) {
        world.Destroy(request);
    }
}

}  // namespace tb
