#pragma once

#include <functional>
#include <vector>

#include "model/BoardComponents.h"
#include "model/CellIndex.h"
#include "platform/core/Math.h"
#include "platform/ecs/Entity.h"

namespace tb {

class BoosterEffects;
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
    // Reference pixels per world unit at the configured zoom: the largest the
    // board is drawn (BoardFraming.h draws it smaller where it must).
    float DesignPixelsPerUnit = 0.0f;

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
    // A chain the player could draw now, for a hint: among the moves the
    // no-moves check's search finds, each grown to the longest chain of its
    // colour through plain colour tiles, the first that `advancesGoal` takes,
    // else the longest (the earliest found on a tie). Cell indices in chain
    // order; empty when the board holds no move.
    std::vector<int> SuggestedChain(
        const std::function<bool(const std::vector<int>&)>& advancesGoal = {}) const;
    // The no-moves check: shuffles the colour tiles when no chain can be
    // formed, and checks again 0.5 s later until one can.
    void CheckPossibleMoves();
    // How long the pieces of a no-moves shuffle take to trade places.
    static constexpr float kShuffleMoveSeconds = 0.3f;
    // A no-moves shuffle is under way: from the first shuffle until the
    // pieces of the last one rest on a board that holds a chain (or the board
    // is stuck). The move it follows is not settled before it ends.
    bool IsShuffling() const { return shuffling; }
    // True when a piece of the board still waits to set its booster off.
    bool HasPendingBooster() const;
    // The board as the level starts: when it holds no possible chain, its
    // colour tiles are shuffled in place, without animation or sound, until
    // it does (a bounded number of times; a board no shuffle solves is stuck).
    void EnsurePossibleMove();

    // After this many shuffles in a row that leave no chain the board stops
    // shuffling, logs a warning, and is stuck.
    static constexpr int kMaxFutileShuffles = 8;
    // No shuffle could give the board a possible chain (BoardStuckEvent was
    // raised). The level cannot go on and should end as lost.
    bool IsStuck() const { return stuck; }

    // Settling. A fall request makes the board owe one "settled" signal; the
    // fall cycles under way are counted so that the signal comes after the
    // last of them.
    void MarkSettleDue() { settleDue = true; }
    bool IsSettleDue() const { return settleDue; }
    void ClearSettleDue() { settleDue = false; }
    void OnFallCycleStarted() { ++runningFallCycles; }
    void OnFallCycleEnded() {
        if (runningFallCycles > 0) {
            --runningFallCycles;
        }
    }
    int RunningFallCycles() const { return runningFallCycles; }
    // A booster sequence is under way (an explosion, or the wait before the
    // settle it asks for): the board is not settled until it ends.
    void SetBoosterSequenceRunning(bool running) { boosterSequenceRunning = running; }
    bool IsBoosterSequenceRunning() const { return boosterSequenceRunning; }

    // A level starts or restarts: drops every request and event the board's
    // systems raised before (the entity world outlives scenes), forgets the
    // settle, shuffle and stuck state with a re-check still due (the level's
    // creation then hands the board to the player, input unlocked).
    void ResetForLevel();

    // The scene's pools, or null when the scene has none.
    TilePools* Pools();
    // The scene's particle pools and booster effects, looked up once per
    // built board scene; null when it has none (the level bot's).
    ParticlePools* Particles();
    BoosterEffects* Effects();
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
    void MarkStuck();
    // The shuffle just made animates: it ends with its pieces' moves when
    // the board it dealt holds a chain; otherwise the re-check shuffles again.
    void WaitForShuffle();
    // The shuffle itself: the colour tiles trade places in pairs (animated
    // from where they rest), the level is told, and the check runs again later.
    void ShuffleColourTiles();
    // Puts piece k (its entity and visual) on cells[k], at rest.
    void PlacePieces(const std::vector<int>& cells, const std::vector<ecs::Entity>& entities,
                     const std::vector<GameObject*>& visuals);

    TilePools* pools = nullptr;
    bool settleDue = false;
    int runningFallCycles = 0;
    bool boosterSequenceRunning = false;
    int futileShuffles = 0;
    bool stuck = false;
    bool shuffling = false;
    // Tells a shuffle's end from that of one made before the last reset.
    unsigned shuffleGeneration = 0;
    ParticlePools* particles = nullptr;
    bool particlesLookedUp = false;
    BoosterEffects* effects = nullptr;
    bool effectsLookedUp = false;
    ILevelInPlay* levelInPlay = nullptr;
    PlayerInputSystem* input = nullptr;
};

// The board of the running engine, or null when there is no engine or the
// board systems were never added. For the few board parts that are not
// systems (piece behaviours, delayed checks) and so are not handed the board.
Board* BoardInPlay();

}  // namespace tb
