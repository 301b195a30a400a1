#pragma once

#include <vector>

#include "board/Board.h"
#include "board/ILevelInPlay.h"
#include "board/LevelGoals.h"
#include "model/BoardEvents.h"
#include "platform/ecs/System.h"

namespace tb {

class CheckWinConditionSystem;

// The goal trackers: each turns one kind of destroy event into progress on
// the level's goals (LevelGoals holds the counting rules). What differs per
// kind is written in its Kind: the event, the system's name, whether the
// event is consumed here, and which count of LevelGoals it feeds.
template <class Kind>
class GoalTrackingSystem : public ecs::System {
  public:
    explicit GoalTrackingSystem(Board& playedBoard) : ecs::System(Kind::Name), board(playedBoard) {
        Enabled = false;
    }

    void OnCreate(ecs::World&) override { RequireForUpdate<typename Kind::Event>(); }

    void OnUpdate(ecs::SystemContext& context) override {
        std::vector<decltype(Kind::Event::Type)> types;
        context.World.Each<typename Kind::Event>(
            [&](ecs::Entity entity, typename Kind::Event& event) {
                types.push_back(event.Type);
                if (Kind::Consumes) {
                    context.Commands.Destroy(entity);
                }
            });
        ILevelInPlay* session = board.LevelInPlay();
        if (!session || !Kind::Counts(*session)) {
            return;
        }
        for (const auto type : types) {
            Kind::Count(session->Goals(), type, session->Widgets());
            AfterEach();
        }
    }

  protected:
    // Runs after each counted event.
    virtual void AfterEach() {}

    Board& board;
};

// Colour tiles. Reads TileDestroyedEvent without consuming it: the score,
// which runs next, does. Once a timed level is out of time, tiles no longer
// count.
struct TileGoalKind {
    using Event = TileDestroyedEvent;
    static constexpr const char* Name = "CollectTilesGoalTrackingSystem";
    static constexpr bool Consumes = false;
    static bool Counts(const ILevelInPlay& session) { return !session.IsOutOfTime(); }
    static void Count(LevelGoals& goals, ColorTileType colour, ILevelWidgets& widgets) {
        goals.OnTileDestroyed(colour, &widgets);
    }
};

// Ice and Jelly slots.
struct SlotGoalKind {
    using Event = SlotDestroyedEvent;
    static constexpr const char* Name = "CollectSlotsGoalTrackingSystem";
    static constexpr bool Consumes = true;
    static bool Counts(const ILevelInPlay&) { return true; }
    static void Count(LevelGoals& goals, SlotType slot, ILevelWidgets& widgets) {
        goals.OnSlotDestroyed(slot, &widgets);
    }
};

// Grass, Stone and Wood blockers.
struct BlockerGoalKind {
    using Event = BlockerDestroyedEvent;
    static constexpr const char* Name = "CollectBlockersGoalTrackingSystem";
    static constexpr bool Consumes = true;
    static bool Counts(const ILevelInPlay&) { return true; }
    static void Count(LevelGoals& goals, BlockerType blocker, ILevelWidgets& widgets) {
        goals.OnBlockerDestroyed(blocker, &widgets);
    }
};

// Cakes, cupcakes and donuts that reached the bottom.
struct CollectibleGoalKind {
    using Event = CollectibleCollectedEvent;
    static constexpr const char* Name = "CollectCollectiblesGoalTrackingSystem";
    static constexpr bool Consumes = true;
    static bool Counts(const ILevelInPlay&) { return true; }
    static void Count(LevelGoals& goals, CollectibleType collectible, ILevelWidgets& widgets) {
        goals.OnCollectibleCollected(collectible, &widgets);
    }
};

using CollectTilesGoalTrackingSystem = GoalTrackingSystem<TileGoalKind>;
using CollectBlockersGoalTrackingSystem = GoalTrackingSystem<BlockerGoalKind>;
using CollectCollectiblesGoalTrackingSystem = GoalTrackingSystem<CollectibleGoalKind>;

// A slot goal can end the level before the board has settled: after each
// slot the level is won at once if every goal is met.
class CollectSlotsGoalTrackingSystem : public GoalTrackingSystem<SlotGoalKind> {
  public:
    CollectSlotsGoalTrackingSystem(Board& board, CheckWinConditionSystem& winCheck);

  private:
    void AfterEach() override;

    CheckWinConditionSystem& winCheck;
};

}  // namespace tb
