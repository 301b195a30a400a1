/*
 * Refills the board after tiles have gone. A FillEmptySlotsData request wakes the system, which
 * goes through the columns from the top and puts a pooled tile into each empty cell it reaches.
 * The entity gets its final cell at once, while its visual starts higher up and is tagged to fall.
 * The request can also name a cell whose new tile is to become a booster.
 */
#include "board/FillEmptySlotsSystem.h"

#include "board/Board.h"
#include "board/PieceBehaviours.h"
#include "board/TilePools.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/TransformComponents.h"
#include "platform/core/GameObject.h"
#include "platform/render/SpriteRenderer.h"

namespace tb {

FillEmptySlotsSystem::FillEmptySlotsSystem(Board& board)
    : ecs::System("FillEmptySlotsSystem"), board(board) {
    Enabled = false;
}

void FillEmptySlotsSystem::OnCreate(ecs::World&) {
    RequireForUpdate<FillEmptySlotsData>();
}

void FillEmptySlotsSystem::Initialize() {
    board.Pools();
}

// All requests are destroyed but the board is filled once. If there are several, the match data of
// the last one visited is used.
void FillEmptySlotsSystem::OnUpdate(ecs::SystemContext& context) {
    FillEmptySlotsData fill;
    context.World.Each<FillEmptySlotsData>([&](ecs::Entity entity, FillEmptySlotsData& data) {
        fill = data;
        context.Commands.Destroy(entity);
    });
    CreateNewTilesInEmptySlots(fill);
}

void FillEmptySlotsSystem::CreateNewTilesInEmptySlots(const FillEmptySlotsData& fill) {
    TilePools* tilePools = board.Pools();
    if (!board.HasBoard() || !tilePools) {
        return;
    }
    ecs::World& world = ecs::World::App();
    const int width = board.Width;
    const int height = board.Height;
    auto& tiles = board.TileEntities;
    for (int column = 0; column < width; ++column) {
        // The gaps are counted before any tile is placed, because every new tile in the column is
        // raised by the full count. Holes hold an entity and so are not counted.
        int empty = 0;
        for (int row = 0; row < height; ++row) {
            const ecs::Entity entity = board.EntityAt(board.IndexOf(column, row));
            if (world.Has<BlockerData>(entity)) {
                break;
            }
            if (entity.IsNull()) {
                ++empty;
            }
        }
        if (empty == 0) {
            continue;
        }
        for (int row = 0; row < height; ++row) {
            const size_t i = static_cast<size_t>(board.IndexOf(column, row));
            const ecs::Entity current = tiles[i];
            if (world.Has<BlockerData>(current)) {
                break;
            }
            if (!current.IsNull()) {
                continue;
            }
            GameObject* visual = tilePools->GetRandomColorTile();
            if (!visual) {
                return;  // no colour order: nothing can drop in
            }
            const ecs::Entity entity = TileUtils::EntityOf(visual);
            const TileDataProxy* proxy = visual->GetComponent<TileDataProxy>();
            world.Add(entity, TileData{proxy ? proxy->Type : ColorTileType::Color1});
            world.Add(entity, TilePosition{column, row});
            tiles[i] = entity;
            board.TileGos[i] = visual;
            const Vec3 target = board.TilePositions[i];
            // The entity already stands at its landing place; only the visual is moved up below.
            world.Add(entity, Translation{target.x, target.y, 0.0f});
            world.Add(entity, LocalToWorld{});
            world.Add(entity, GravityTag{});
            float spriteHeight = board.SpriteHeight;
            if (const SpriteRenderer* sprite = visual->GetComponent<SpriteRenderer>()) {
                // The scale turns the sprite's own size into its height on the board.
                spriteHeight = sprite->size.y * visual->transform().lossyScale().y;
            }
            // With three gaps and a sprite height of 1, each new visual starts 3 above its target,
            // so the tiles keep their spacing as they fall.
            visual->transform().SetPosition(
                {target.x, target.y + spriteHeight * static_cast<float>(empty), target.z});
            // A size of 0 asks for no booster. A named cell that was already filled, or lies below
            // a blocker, gets no booster here.
            if (fill.MatchSize > 0 && static_cast<int>(i) == fill.MatchIndex) {
                world.Add(entity, AddBoosterData{fill.MatchSize, fill.MatchDirection});
            }
        }
    }
}

}  // namespace tb
