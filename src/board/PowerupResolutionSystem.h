#pragma once

#include <array>
#include <vector>

#include "model/Enums.h"
#include "platform/core/Math.h"
#include "platform/ecs/System.h"

namespace tb {

class Camera;
class Collider2D;
class GameObject;
class Board;
class ParticlePools;
class PlayerInputSystem;

// The base of the four powerup systems. Each consumes its own arming event
// (raised when the player spends a charge on its button), locks the chain
// input and waits for a tap that meets its conditions; it then acts once,
// asks for the board to settle, unlocks the input and lifts the powerup
// overlay. A tap that misses leaves the powerup armed; `Disarm` cancels it.
// The systems see only presses begun on the board (never one a button or a
// popup took), and none while a popup is open. All four run every frame
// while enabled.
class PowerupResolutionSystem : public ecs::System {
  public:
    PowerupResolutionSystem(Board& board, std::string name);

    // Takes the main camera; forgets an armed powerup.
    void Initialize();
    virtual void Reset() { isResolvingPowerup = false; }
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) final;

    bool IsResolvingPowerup() const { return isResolvingPowerup; }
    // Forgets the armed powerup without acting (its arming event, if not yet
    // taken, goes too) and unlocks the chain input. True when one was armed.
    bool Disarm(ecs::World& world);

  protected:
    // Collects the entities of this system's arming event.
    virtual void CollectEvents(const ecs::World& world, std::vector<ecs::Entity>& out) const = 0;
    // Called every frame while armed.
    virtual void ResolvePowerup(ecs::World& world) { (void)world; }
    // The powerup has acted: settle request, input unlocked, overlay lifted.
    virtual void OnResolvedPowerup(ecs::World& world);

    // The first object under the pointer on the layers of `layerMask`.
    GameObject* HitTest(int layerMask) const;
    // The colour tile the pointer went down on this frame, on a built board;
    // null for any other frame, object or board state.
    GameObject* TappedTile() const;
    // The board in play, or null while none is built.
    tb::Board* BoardInUse() const;
    PlayerInputSystem* Input() const;
    ParticlePools* Particles() const;

    bool isResolvingPowerup = false;
    int tileLayer = 0;
    int slotLayer = 0;
    int blockerLayer = 0;

  private:
    tb::Board& board;
    Camera* mainCamera = nullptr;
    mutable std::array<Collider2D*, 8> raycastResults{};
    std::vector<ecs::Entity> events;
};

// Destroys the one tile, slot or blocker under the tap (tile first, any
// blocker kind at once, Grass included; a booster goes without exploding).
class CrusherPowerupResolutionSystem : public PowerupResolutionSystem {
  public:
    explicit CrusherPowerupResolutionSystem(tb::Board& board)
        : PowerupResolutionSystem(board, "CrusherPowerupResolutionSystem") {}

  protected:
    void CollectEvents(const ecs::World& world, std::vector<ecs::Entity>& out) const override;
    void ResolvePowerup(ecs::World& world) override;
};

// Destroys the 3 x 3 block around the tapped tile.
class BombPowerupResolutionSystem : public PowerupResolutionSystem {
  public:
    explicit BombPowerupResolutionSystem(tb::Board& board)
        : PowerupResolutionSystem(board, "BombPowerupResolutionSystem") {}

  protected:
    void CollectEvents(const ecs::World& world, std::vector<ecs::Entity>& out) const override;
    void ResolvePowerup(ecs::World& world) override;
};

// Exchanges the pressed tile with the first other tile the pointer is
// dragged onto, or with the next tile tapped (no adjacency needed).
class SwapPowerupResolutionSystem : public PowerupResolutionSystem {
  public:
    static constexpr float MoveSeconds = 0.3f;

    explicit SwapPowerupResolutionSystem(tb::Board& board)
        : PowerupResolutionSystem(board, "SwapPowerupResolutionSystem") {}

    void SwapTiles(ecs::World& world);
    void Reset() override;

  protected:
    void CollectEvents(const ecs::World& world, std::vector<ecs::Entity>& out) const override;
    void ResolvePowerup(ecs::World& world) override;
    void OnResolvedPowerup(ecs::World& world) override;

  private:
    // The first tile chosen, shown pressed until the swap or until let go.
    void MarkFirstTile(GameObject* tile);

    bool isDragging = false;
    GameObject* tileA = nullptr;
    GameObject* tileB = nullptr;
};

// Destroys every tile of the tapped tile's colour (boosters without exploding).
class ColorBombPowerupResolutionSystem : public PowerupResolutionSystem {
  public:
    explicit ColorBombPowerupResolutionSystem(tb::Board& board)
        : PowerupResolutionSystem(board, "ColorBombPowerupResolutionSystem") {}

  protected:
    void CollectEvents(const ecs::World& world, std::vector<ecs::Entity>& out) const override;
    void ResolvePowerup(ecs::World& world) override;
};

}  // namespace tb
