/*
 * Removes pieces from the board arrays, searches them for possible moves and attaches boosters to
 * tiles. A removal follows one pattern: find the cell's visual and type, raise the destroy event,
 * place the effect, return the visual to its pool and empty the cell. `DestroyTiles` runs a whole
 * chain through `DestroyTile` and `DestroyBlocker`, while the other destroyers can be used alone.
 * The class holds no board state; callers pass the arrays, and components and events live in the
 * app world. A cell's entity and visual are cleared together, because some checks read one and
 * some the other.
 */
#include "board/TileUtils.h"

#include <algorithm>

#include "board/BoardSounds.h"
#include "board/ObjectPool.h"
#include "board/ParticlePools.h"
#include "board/PieceBehaviours.h"
#include "board/TilePools.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/CellIndex.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/engine/EntityBinding.h"

namespace tb {

namespace {

bool InBoard(int idx, const TileUtils::Tiles& tiles) {
    return idx >= 0 && idx < static_cast<int>(tiles.size());
}

// Treats an index outside the array like an empty cell, so callers need only one null test.
GameObject* At(const TileUtils::Visuals& visuals, int idx) {
    return idx >= 0 && idx < static_cast<int>(visuals.size()) ? visuals[static_cast<size_t>(idx)]
                                                              : nullptr;
}

// Row and column are tested separately because the flat index alone would wrap: at width 5, the
// cell right of index 4 would be 5, the start of the next row. `InBoard` then covers a `tiles`
// array shorter than the grid.
void AddNeighbour(int row, int column, const TileUtils::Tiles& tiles, int width, int height,
                  std::vector<int>& result) {
    if (row < 0 || row >= height || column < 0 || column >= width) {
        return;
    }
    const int idx = CellIndex(column, row, width);
    if (InBoard(idx, tiles) && !tiles[static_cast<size_t>(idx)].IsNull()) {
        result.push_back(idx);
    }
}

void PlaceEffect(GameObject* effect, Vec3 position) {
    if (effect) {
        effect->transform().SetPosition(position);
    }
}

}  // namespace

ecs::Entity TileUtils::EntityOf(const GameObject* go) {
    if (!go) {
        return ecs::NullEntity;
    }
    const EntityBinding* binding = go->GetComponent<EntityBinding>();
    return binding ? binding->entity() : ecs::NullEntity;
}

std::vector<int> TileUtils::GetNeighbours(int idx, const Tiles& tiles, int width, int height) {
    std::vector<int> result;
    result.reserve(4);
    // Without a width there are no rows to divide the index into.
    if (width <= 0) {
        return result;
    }
    const int row = CellRow(idx, width);
    const int column = CellColumn(idx, width);
    AddNeighbour(row - 1, column, tiles, width, height, result);
    AddNeighbour(row + 1, column, tiles, width, height, result);
    AddNeighbour(row, column - 1, tiles, width, height, result);
    AddNeighbour(row, column + 1, tiles, width, height, result);
    return result;
}

// At width 4 on a full board of 4 rows, cell 5 gives 1, 9, 4, 6 and then the corners 0, 2, 8, 10.
std::vector<int> TileUtils::GetAllNeighbours(int idx, const Tiles& tiles, int width, int height) {
    // The four sides first, then the four corners.
    std::vector<int> result = GetNeighbours(idx, tiles, width, height);
    if (width <= 0) {
        return result;
    }
    const int row = CellRow(idx, width);
    const int column = CellColumn(idx, width);
    AddNeighbour(row - 1, column - 1, tiles, width, height, result);
    AddNeighbour(row - 1, column + 1, tiles, width, height, result);
    AddNeighbour(row + 1, column - 1, tiles, width, height, result);
    AddNeighbour(row + 1, column + 1, tiles, width, height, result);
    return result;
}

void TileUtils::DestroyTiles(const std::vector<int>& indices, Tiles& tiles, Visuals& gos,
                             Visuals& slots, ParticlePools* particlePools, int width, int height) {
    ecs::World& world = ecs::World::App();
    // With 5 indices only the first 4 are walked, so blockers that touch nothing but the kept tile
    // survive too. A chain of 4 or fewer is walked whole.
    size_t n = indices.size();
    if (n > 4) {
        --n;  // the kept last tile
    }
    std::vector<int> blockers;
    blockers.reserve(8);
    for (size_t k = 0; k < n; ++k) {
        const int idx = indices[k];
        if (!InBoard(idx, tiles)) {
            continue;
        }
        for (const int neighbour : GetNeighbours(idx, tiles, width, height)) {
            const BlockerData* blocker =
                world.TryGet<BlockerData>(tiles[static_cast<size_t>(neighbour)]);
            if (!blocker) {
                continue;
            }
            // Only these two kinds break from a neighbouring match; other kinds are passed over. A
            // Stone beside two tiles is listed twice, but the second `DestroyBlocker` finds its
            // visual gone and does nothing.
            if (blocker->Type == BlockerType::Stone) {
                blockers.push_back(neighbour);
            } else if (blocker->Type == BlockerType::Wood &&
                       std::find(blockers.begin(), blockers.end(), neighbour) == blockers.end()) {
                blockers.push_back(neighbour);
            }
        }
        const ecs::Entity entity = tiles[static_cast<size_t>(idx)];
        // A collectible passes this test although it is not to be destroyed: with `false` below it
        // stays in place and only the slot under it goes. Cells holding a blocker are skipped,
        // slot included.
        if (world.Has<TileData>(entity) || world.Has<CollectibleData>(entity)) {
            DestroyTile(idx, tiles, gos, slots, particlePools, false);
        }
    }
    // Left until the whole chain is walked, so the blockers stay in the arrays while neighbours
    // are still being looked up.
    for (const int blocker : blockers) {
        DestroyBlocker(blocker, tiles, gos, particlePools);
    }
    BoardSounds::Play("TileMatch");
}

void TileUtils::DestroyTile(int idx, Tiles& tiles, Visuals& gos, Visuals& slots,
                            ParticlePools* particlePools, bool destroyCollectibles) {
    GameObject* visual = At(gos, idx);
    if (!visual || !InBoard(idx, tiles)) {
        return;
    }
    ecs::World& world = ecs::World::App();
    // Copied while the visual is still in place, since the slot's effect further down needs it
    // after the visual has gone back to its pool.
    const Vec3 position = visual->transform().position();
    const ecs::Entity entity = tiles[static_cast<size_t>(idx)];
    GameObject* effect = nullptr;
    bool destroyed = false;
    if (const TileData* tile = world.TryGet<TileData>(entity)) {
        // The type is copied out first, so nothing reads through the component pointer once
        // `Create` has changed the world.
        const ColorTileType colour = tile->Type;
        world.Create(TileDestroyedEvent{colour});
        effect = particlePools ? particlePools->GetColorTileParticles(colour) : nullptr;
        destroyed = true;
    } else if (const CollectibleData* collectible = world.TryGet<CollectibleData>(entity);
               collectible && destroyCollectibles) {
        const CollectibleType type = collectible->Type;
        world.Create(CollectibleCollectedEvent{type});
        effect = particlePools ? particlePools->GetCollectibleParticles(type) : nullptr;
        destroyed = true;
    }
    // False for a blocker, or for a collectible that was not asked for: the piece then keeps its
    // cell, but the slot below is still destroyed.
    if (destroyed) {
        PlaceEffect(effect, position);
        ReturnToPool(*visual);
        // Both arrays must be emptied: neighbour lookups test the entity, while the destroy
        // methods test the visual.
        tiles[static_cast<size_t>(idx)] = ecs::NullEntity;
        gos[static_cast<size_t>(idx)] = nullptr;
    }
    GameObject* slotGo = At(slots, idx);
    if (!slotGo) {
        return;
    }
    const Slot* slot = slotGo->GetComponent<Slot>();
    if (!slot) {
        return;
    }
    // Read before the slot visual returns to its pool, because the event, the effect and the sound
    // all still need it.
    const SlotType type = slot->Type;
    ReturnToPool(*slotGo);
    slots[static_cast<size_t>(idx)] = nullptr;
    world.Create(SlotDestroyedEvent{type});
    PlaceEffect(particlePools ? particlePools->GetSlotParticles(type) : nullptr, position);
    PlaySlotSoundFx(type);
}

void TileUtils::DestroySlot(GameObject* slotGo, Visuals& slots, const std::vector<Vec3>& positions,
                            ParticlePools* particlePools) {
    if (!slotGo) {
        return;
    }
    // The caller has only the visual, so its cell is found by searching for the pointer. A visual
    // no longer in `slots` ends here without an event, which keeps a repeated call from counting
    // the same slot twice.
    const auto found = std::find(slots.begin(), slots.end(), slotGo);
    if (found == slots.end()) {
        return;
    }
    const size_t index = static_cast<size_t>(found - slots.begin());
    const Slot* slot = slotGo->GetComponent<Slot>();
    if (!slot) {
        return;
    }
    const SlotType type = slot->Type;
    ecs::World::App().Create(SlotDestroyedEvent{type});
    // The effect goes to the cell centre, not to the visual's own position. A missing position
    // costs only the effect; the slot is still removed.
    if (index < positions.size()) {
        PlaceEffect(particlePools ? particlePools->GetSlotParticles(type) : nullptr,
                    positions[index]);
    }
    ReturnToPool(*slotGo);
    slots[index] = nullptr;
    PlaySlotSoundFx(type);
}

// Acts on a blocker of any kind; the limit to Stone and Wood belongs to `DestroyTiles`. The cell
// is emptied at once, so a second call for the same index returns early and raises no second
// event.
void TileUtils::DestroyBlocker(int idx, Tiles& tiles, Visuals& gos, ParticlePools* particlePools) {
    GameObject* visual = At(gos, idx);
    if (!visual || !InBoard(idx, tiles)) {
        return;
    }
    ecs::World& world = ecs::World::App();
    const BlockerData* blocker = world.TryGet<BlockerData>(tiles[static_cast<size_t>(idx)]);
    if (!blocker) {
        return;  // not a blocker: nothing of it to destroy here
    }
    const BlockerType type = blocker->Type;
    world.Create(BlockerDestroyedEvent{type});
    PlaceEffect(particlePools ? particlePools->GetBlockerParticles(type) : nullptr,
                visual->transform().position());
    ReturnToPool(*visual);
    tiles[static_cast<size_t>(idx)] = ecs::NullEntity;
    gos[static_cast<size_t>(idx)] = nullptr;
    PlayBlockerSoundFx(type);
}

// Slot types other than these two are destroyed without a sound of their own.
void TileUtils::PlaySlotSoundFx(SlotType type) {
    if (type == SlotType::Ice) {
        BoardSounds::Play("Ice");
    } else if (type == SlotType::Jelly) {
        BoardSounds::Play("Jelly");
    }
}

// Kinds not listed, Grass among them, break silently, though `DestroyBlocker` still raises their
// event.
void TileUtils::PlayBlockerSoundFx(BlockerType type) {
    if (type == BlockerType::Stone) {
        BoardSounds::Play("Stone");
    } else if (type == BlockerType::Wood) {
        BoardSounds::Play("Wood");
    }
}

bool TileUtils::HasPossibleMove(const Tiles& tiles, const Visuals& tileGos, int count, int width,
                                int height) {
    // Accepting whatever comes first ends the search at the first move found.
    return SearchPossibleMoves(tiles, tileGos, count, width, height,
                               [](const PossibleMove&) { return true; });
}

bool TileUtils::SearchPossibleMoves(const Tiles& tiles, const Visuals& tileGos, int count,
                                    int width, int height,
                                    const std::function<bool(const PossibleMove&)>& found) {
    // A colour tile with two neighbours of its colour (diagonals included)
    // starts a chain of three. Each cell is looked at once: what colour it
    // starts a chain with, and what colour it lends a neighbour's chain;
    // then every candidate counts its neighbours. Returns true when `found`
    // took a move or no colour tile was examined (then there is nothing to
    // shuffle either).
    constexpr int kNone = -1;
    const ecs::World& world = ecs::World::App();
    // Only cells below this limit may start a chain; cells past it can still lend their colour.
    const int cells = std::min(count, static_cast<int>(tiles.size()));
    // A neighbour may lie past `count` (the arrays are longer): the whole
    // board within the grid is looked at for what neighbours lend.
    const int known =
        width > 0 && height > 0 ? std::min(static_cast<int>(tiles.size()), width * height) : 0;
    // Kept between calls to reuse their memory and refilled by `assign` each time. As they are
    // shared by every search on the thread, `found` must not start another search: that would
    // overwrite the colours this one is still reading.
    thread_local std::vector<int> own, lent;
    // Sized for the larger of the two ranges, both capped by `tiles`: 20 tiles, a 4 by 4 grid and
    // a count of 18 give 18 entries. Without a grid `known` is 0, yet the candidates are still
    // recorded, which the return value depends on.
    own.assign(static_cast<size_t>(std::max(known, cells)), kNone);
    lent.assign(own.size(), kNone);
    for (int i = 0; i < static_cast<int>(own.size()); ++i) {
        const ecs::Entity entity = tiles[static_cast<size_t>(i)];
        // Holes and collectibles keep `kNone` in both lists, so they neither start a chain nor
        // join one.
        if (entity.IsNull() || world.Has<HoleSlotData>(entity) ||
            world.Has<CollectibleData>(entity)) {
            continue;
        }
        const BlockerData* blocker = world.TryGet<BlockerData>(entity);
        if (!blocker || blocker->Type == BlockerType::Grass) {
            // Not left out of a neighbour's chain: it lends its visual's colour.
            const GameObject* visual = At(tileGos, i);
            const TileDataProxy* proxy = visual ? visual->GetComponent<TileDataProxy>() : nullptr;
            if (proxy) {
                lent[static_cast<size_t>(i)] = ToInt(proxy->Type);
            }
        }
        // A tile under Grass lends its colour but starts nothing, so it can be an end of a found
        // move, never its middle.
        if (!blocker && i < cells) {
            if (const TileData* tile = world.TryGet<TileData>(entity)) {
                own[static_cast<size_t>(i)] = ToInt(tile->Type);
            }
        }
    }
    bool examined = false;
    for (int i = 0; i < cells; ++i) {
        const int colour = own[static_cast<size_t>(i)];
        if (colour == kNone) {
            continue;
        }
        // Set before the width test, so a board that has colour tiles but no grid reports no move
        // instead of passing as a board without tiles.
        examined = true;
        if (width <= 0) {
            continue;  // no grid, so no neighbours
        }
        const int row = CellRow(i, width);
        const int column = CellColumn(i, width);
        int first = kNone;
        for (int dy = -1; dy <= 1; ++dy) {
            const int r = row + dy;
            if (r < 0 || r >= height) {
                continue;
            }
            for (int dx = -1; dx <= 1; ++dx) {
                const int c = column + dx;
                if ((dx == 0 && dy == 0) || c < 0 || c >= width) {
                    continue;
                }
                const int neighbour = CellIndex(c, r, width);
                // The grid can be larger than the array, so a cell inside the width and height may
                // still have no entry.
                if (neighbour >= static_cast<int>(lent.size()) ||
                    lent[static_cast<size_t>(neighbour)] != colour) {
                    continue;
                }
                // The first match stays as one end and each later match is offered as the other.
                // At width 4, if cell 5 matches 0, 2 and 10, `found` gets {0, 5, 2} and, if it
                // declines, {0, 5, 10}.
                if (first == kNone) {
                    first = neighbour;
                } else if (found(PossibleMove{{first, i, neighbour}, colour})) {
                    return true;
                }
            }
        }
    }
    return !examined;
}

void TileUtils::AddBoosterToTile(GameObject* go, BoosterType type, ecs::World& world) {
    const ecs::Entity entity = EntityOf(go);
    if (!go || world.Has<BoosterData>(entity)) {
        return;
    }
    // A visual without a `Tile` is turned away before the entity is touched, so the component and
    // the shown booster are added together or not at all.
    if (Tile* tile = go->GetComponent<Tile>()) {
        world.Add(entity, BoosterData{type});
        tile->AddBooster(type);
    }
}

void TileUtils::AddBoosterToTile(GameObject* go, BoosterType type, ecs::World& world,
                                 ecs::CommandBuffer& commands) {
    const ecs::Entity entity = EntityOf(go);
    // This sees only components already in the world; a booster still waiting in `commands` does
    // not count as carried.
    if (!go || world.Has<BoosterData>(entity)) {
        return;
    }
    if (Tile* tile = go->GetComponent<Tile>()) {
        commands.Add(entity, BoosterData{type});
        // The visual changes at once, ahead of the component, which arrives when the buffer is
        // played back.
        tile->AddBooster(type);
    }
}

}  // namespace tb
