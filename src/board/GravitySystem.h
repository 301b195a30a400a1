#pragma once

#include <vector>

#include "model/BoardRequests.h"
#include "platform/ecs/Archetype.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/System.h"

namespace tb {

class Board;
class GameObject;

// The fall pass: every movable piece drops straight down its column to the
// lowest empty cell above the first blocker below it, passing over holes.
// Tiles (and Visuals) are updated at once; the pieces' new cell, translation and GravityTag
// go through Ecb.
struct ApplyGravityJob {
    ecs::CommandBuffer* Ecb = nullptr;
    std::vector<ecs::Entity>* Tiles = nullptr;
    // The cells' visuals, moved along with their pieces (optional).
    std::vector<GameObject*>* Visuals = nullptr;
    const ecs::World* World = nullptr;  // lookups of TilePosition, Translation, holes, blockers
    int Width = 0;
    int Height = 0;
    float SpriteHeight = 1.0f;

    // True when some piece moved.
    bool Execute();
};

// Settles the board after something was removed: runs the fall pass, hands
// the booster request of a chain to the piece at the match cell, and raises
// the refill request. The board then owes one "settled" signal, which
// AnimateGravitySystem gives once nothing of the move is left to run.
class GravitySystem : public ecs::System {
  public:
    explicit GravitySystem(Board& board);

    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

    // Runs the fall pass to completion; true when a piece moved.
    bool ApplyGravity(ecs::SystemContext& context, int matchSize, int matchIndex,
                      MoveDirection matchDir);

  private:
    Board& board;
    ecs::Archetype fillEmptySlotsArchetype;
};

}  // namespace tb
