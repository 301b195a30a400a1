#pragma once

#include <array>
#include <functional>
#include <vector>

#include "model/Enums.h"
#include "platform/core/Math.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/World.h"

namespace tb {

class GameObject;
class ParticlePools;

// Board operations shared by the board systems. Each works in place on the
// board arrays of LevelCreationSystem: `tiles` (entities), `gos` (piece
// visuals), `slots` (slot visuals) and `positions` (cell centres), all
// indexed by row × width + column. Destroy events are created directly in
// the app world, so they exist when an operation returns.
class TileUtils {
  public:
    using Tiles = std::vector<ecs::Entity>;
    using Visuals = std::vector<GameObject*>;

    // Destroys the cells of `indices`, then the Stone and Wood blockers next
    // to them; with more than 4 indices the last one is left alone (it keeps
    // the tile that becomes the chain's booster). Plays "TileMatch".
    static void DestroyTiles(const std::vector<int>& indices, Tiles& tiles, Visuals& gos,
                             Visuals& slots, ParticlePools* particlePools, int width, int height);
    // Destroys the colour tile (or, when asked, the collectible) of one cell,
    // then the slot under it. A cell without a visual is left untouched.
    static void DestroyTile(int idx, Tiles& tiles, Visuals& gos, Visuals& slots,
                            ParticlePools* particlePools, bool destroyCollectibles);
    static void DestroySlot(GameObject* slotGo, Visuals& slots, const std::vector<Vec3>& positions,
                            ParticlePools* particlePools);
    static void DestroyBlocker(int idx, Tiles& tiles, Visuals& gos, ParticlePools* particlePools);

    // Occupied orthogonal neighbours: above, below, left, right.
    static std::vector<int> GetNeighbours(int idx, const Tiles& tiles, int width, int height);
    // The same four, then above-left, above-right, below-left, below-right.
    static std::vector<int> GetAllNeighbours(int idx, const Tiles& tiles, int width, int height);

    // True when some colour tile has two same-coloured neighbours (the test
    // the no-moves check, Board::CheckPossibleMoves, makes before it shuffles).
    static bool HasPossibleMove(const Tiles& tiles, const Visuals& tileGos, int count, int width,
                                int height);
    // A chain of three the move search found: a colour tile between two
    // neighbours of its colour, in chain order, and that colour.
    struct PossibleMove {
        std::array<int, 3> cells;
        int colour = 0;
    };
    // The move search itself: hands every possible move it meets, in board
    // order, to `found` until it returns true. The result is that of
    // HasPossibleMove (true when a move was taken or no colour tile was
    // looked at), so whoever asks for moves and the no-moves check agree.
    static bool SearchPossibleMoves(const Tiles& tiles, const Visuals& tileGos, int count,
                                    int width, int height,
                                    const std::function<bool(const PossibleMove&)>& found);

    // Puts a booster on a colour tile, at once or through the buffer; a tile
    // that already carries one, or a visual that is no colour tile, is left.
    static void AddBoosterToTile(GameObject* go, BoosterType type, ecs::World& world);
    static void AddBoosterToTile(GameObject* go, BoosterType type, ecs::World& world,
                                 ecs::CommandBuffer& commands);

    // The entity a piece visual is bound to, or the null entity.
    static ecs::Entity EntityOf(const GameObject* go);

  private:
    static void PlaySlotSoundFx(SlotType type);
    static void PlayBlockerSoundFx(BlockerType type);
};

}  // namespace tb
