#pragma once

#include "platform/ecs/System.h"

namespace tb {

class Board;

class CheckWinConditionSystem;

// The four goal trackers: each turns one kind of destroy event into progress
// on the level's goals (LevelGoals holds the counting rules).

// Colour tiles. Reads TileDestroyedEvent without consuming it: the score,
// which runs next, does. Once a timed level is out of time, tiles no longer
// count.
class CollectTilesGoalTrackingSystem : public ecs::System {
  public:
    explicit CollectTilesGoalTrackingSystem(Board& board);

  private:
    Board& board;
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
};

// Ice and Jelly slots. A slot goal can end the level before the board has
// settled: after each slot the level is won at once if every goal is met.
class CollectSlotsGoalTrackingSystem : public ecs::System {
  public:
    CollectSlotsGoalTrackingSystem(Board& board, CheckWinConditionSystem& winCheck);
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;

  private:
    Board& board;
    CheckWinConditionSystem& winCheck;
};

// Grass, Stone and Wood blockers.
class CollectBlockersGoalTrackingSystem : public ecs::System {
  public:
    explicit CollectBlockersGoalTrackingSystem(Board& board);

  private:
    Board& board;
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
};

// Cakes, cupcakes and donuts that reached the bottom.
class CollectCollectiblesGoalTrackingSystem : public ecs::System {
  public:
    explicit CollectCollectiblesGoalTrackingSystem(Board& board);

  private:
    Board& board;
    void OnCreate(ecs::World& world) override;
    void OnUpdate(ecs::SystemContext& context) override;
};

}  // namespace tb
