#pragma once

#include <vector>

#include "model/BoardComponents.h"
#include "model/CellIndex.h"
#include "platform/core/Math.h"
#include "platform/ecs/Entity.h"

namespace tb {

class GameObject;
class ILevelInPlay;
class ParticlePools;
class PlayerInputSystem;
class TilePools;

// One level's board: the per-cell arrays, the size and the cell arithmetic,
// the checks over the whole board, and the scene objects the board systems
// work with. Owned by LevelCreationSystem, which builds it; the other board
// systems are handed it when they are made.
//
// Every per-cell array is in CellIndex order (row-major, row 0 at the top).
// The scene objects (pools, the routine owner) are found in the current scene
// when first asked for and forgotten with the board or when the scene changes,
// so no pointer outlives the scene that held its object.
class Board {
  public:
    int Width = 0;
    int Height = 0;
    std::vector<ecs::Entity> TileEntities;
    std::vector<GameObject*> TileGos;
    std::vector<GameObject*> Slots;
    std::vector<Vec3> TilePositions;
    // The world size of one colour tile (one cell), measured from the pools.
    float SpriteWidth = 1.0f;
    float SpriteHeight = 1.0f;

    bool HasBoard() const { return !TileEntities.empty(); }
    int CellCount() const { return static_cast<int>(TileEntities.size()); }

    // Cell arithmetic.
    bool Contains(int column, int row) const {
        return column >= 0 && column < Width && row >= 0 && row < Height;
    }
    bool Contains(int index) const { return index >= 0 && index < CellCount(); }
    bool Contains(TilePosition cell) const { return Contains(cell.X, cell.Y); }
    int IndexOf(int column, int row) const { return CellIndex(column, row, Width); }
    int IndexOf(TilePosition cell) const { return CellIndex(cell.X, cell.Y, Width); }
    TilePosition PositionOf(int index) const {
        return {CellColumn(index, Width), CellRow(index, Width)};
    }
    // Every cell index, in order.
    std::vector<int> AllCells() const;

    // Per-cell access; out-of-board indices give the null entity or null.
    ecs::Entity EntityAt(int index) const;
    GameObject* VisualAt(int index) const;

    // Whole-board checks.
    // True when some colour tile can start a chain of three (or when the
    // board holds no colour tile that could be shuffled).
    bool HasPossibleMove() const;
    // The no-moves check: shuffles the colour tiles when no chain can be
    // formed, and checks again 0.5 s later until one can.
    void CheckPossibleMoves();
    // True when a piece of the board still waits to set its booster off.
    bool HasPendingBooster() const;

    // The scene's pools, or null when the scene has none.
    TilePools* Pools();
    ParticlePools* Particles();
    // The scene object that owns the board's timers, tweens and routines, so
    // that those still due when the game scene closes are dropped with it.
    GameObject* RoutineOwner();

    // The level being played (set by its screen), or null.
    ILevelInPlay* LevelInPlay() const { return levelInPlay; }
    void SetLevelInPlay(ILevelInPlay* level) { levelInPlay = level; }
    // The player's hand on this board (input lock, boosters going off).
    PlayerInputSystem* Input() const { return input; }
    void SetInput(PlayerInputSystem* system) { input = system; }

    // Empties the arrays (their objects went with the scene).
    void Clear();
    // The scene changed: its objects are no longer ours to use.
    void ForgetSceneObjects();

  private:
    TilePools* pools = nullptr;
    ParticlePools* particles = nullptr;
    ILevelInPlay* levelInPlay = nullptr;
    PlayerInputSystem* input = nullptr;
};

// The board of the running engine, or null when there is no engine or the
// board systems were never added. For the few board parts that are not
// systems (piece behaviours, delayed checks) and so are not handed the board.
Board* BoardInPlay();

}  // namespace tb
