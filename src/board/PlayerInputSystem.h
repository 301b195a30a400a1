#pragma once

#include <array>
#include <vector>

#include "model/Enums.h"
#include "platform/core/Math.h"
#include "platform/ecs/Archetype.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;
class Camera;
class Collider2D;
class GameObject;
class Tile;

// The player's hand on the board: press a colour tile, drag across
// neighbouring tiles of its colour, lift to destroy a chain of three or more.
class PlayerInputSystem : public ecs::System {
  public:
    static constexpr const char* Pressed = "Pressed";
    static constexpr const char* Idle = "Idle";
    static constexpr const char* LinePrefabPath = "SelectionLine/SelectionLine";

    explicit PlayerInputSystem(Board& board);
    ~PlayerInputSystem() override;

    // Boosters of released chains after each chain's first, oldest first.
    std::vector<ecs::Entity> PendingBoosterTiles;
    std::vector<GameObject*> selectedTiles;
    bool inputLocked = false;

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
    // Takes the scene's camera and pools and starts with no chain; a line
    // still drawn (a restart while a chain was held) is removed.
    void Initialize();

    void LockInput() { inputLocked = true; }
    void UnlockInput() { inputLocked = false; }
    // Resolves or drops the chain held now.
    void OnMouseUp();
    void DestroySelectionLine();

    bool IsBoosterExploding() const { return isBoosterExploding; }
    void SetBoosterExploding(bool exploding) { isBoosterExploding = exploding; }
    bool IsBoosterChainResolving() const { return isBoosterChainResolving; }
    void SetBoosterChainResolving(bool resolving) { isBoosterChainResolving = resolving; }

    size_t LineSegmentCount() const { return lineSegments.size(); }
    bool IsDragging() const { return isDraggingInput; }
    // Chains of three or more the player has released since the engine started.
    unsigned AcceptedChainCount() const { return acceptedChains; }
    // The short vibration of an accepted chain.
    static constexpr int kChainHapticMs = 15;

  private:
    // The tile under a screen position (reference pixels).
    Tile* HitTest(Vec2 screenPosition) const;
    void OnMouseDown(Vec2 screenPosition);
    void OnMouseDrag(Vec2 screenPosition);
    void CreateLineSegment(Vec3 start, Vec3 end);
    // The chain's tiles and line lived in a scene that is gone.
    void ForgetSceneObjects();

    Board& board;
    Camera* mainCamera = nullptr;
    int tileLayer = 0;
    mutable std::array<Collider2D*, 8> raycastResults{};
    bool isDraggingInput = false;
    ColorTileType selectedType = ColorTileType::Color1;
    std::vector<GameObject*> lineSegments;
    Vec3 lastSegmentPos;
    MoveDirection lastMoveDirection = MoveDirection::Horizontal;
    ecs::Archetype applyGravityArchetype;
    ecs::Archetype matchHappenedArchetype;
    bool isBoosterExploding = false;
    bool isBoosterChainResolving = false;
    int sceneListener = -1;
    unsigned acceptedChains = 0;
};

}  // namespace tb
