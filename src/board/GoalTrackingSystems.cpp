/*
 * Passes what was destroyed or collected on the board to the level's goals. Four systems work
 * alike: each sleeps until its kind of event exists, copies the types out with TakeTypes, then
 * reports them one by one together with the goal widgets. They differ in whether the events are
 * consumed, and the slot system also checks for a win.
 */
#include "board/GoalTrackingSystems.h"

#include <utility>
#include <vector>

#include "board/Board.h"
#include "board/CheckWinConditionSystem.h"
#include "board/ILevelInPlay.h"
#include "board/LevelGoals.h"
#include "model/BoardEvents.h"

namespace tb {
namespace {

// The types carried by every event of kind E, in the order they were raised;
// each event is destroyed when `consume` is set.
template <class E>
auto TakeTypes(ecs::SystemContext& context, bool consume) {
    // Works for any event with a `Type` member. The values are copied out first, so the goal calls
    // run after the iteration has ended.
    std::vector<decltype(E::Type)> types;
    context.World.Each<E>([&](ecs::Entity entity, E& event) {
        types.push_back(event.Type);
        if (consume) {
            context.Commands.Destroy(entity);
        }
    });
    return types;
}

}  // namespace

CollectTilesGoalTrackingSystem::CollectTilesGoalTrackingSystem(Board& playedBoard)
    : ecs::System("CollectTilesGoalTrackingSystem"), board(playedBoard) {
    Enabled = false;
}

void CollectTilesGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<TileDestroyedEvent>();
}

void CollectTilesGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    // These events are read but not destroyed here, so one still present at the next update would
    // be counted again.
    const auto colours = TakeTypes<TileDestroyedEvent>(context, false);
    ILevelInPlay* session = board.LevelInPlay();
    // Once time has run out, destroyed tiles no longer count towards a goal.
    if (!session || session->IsOutOfTime()) {
        return;
    }
    for (const ColorTileType colour : colours) {
        // One call is made per event, so five tiles of one colour give five calls.
        session->Goals().OnTileDestroyed(colour, &session->Widgets());
    }
}

CollectSlotsGoalTrackingSystem::CollectSlotsGoalTrackingSystem(Board& playedBoard,
                                                               CheckWinConditionSystem& check)
    : ecs::System("CollectSlotsGoalTrackingSystem"), board(playedBoard), winCheck(check) {
    Enabled = false;
}

void CollectSlotsGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<SlotDestroyedEvent>();
}

void CollectSlotsGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    // The events are consumed before the session is looked up, so slots destroyed without a
    // session are dropped and not counted later.
    const auto slots = TakeTypes<SlotDestroyedEvent>(context, true);
    ILevelInPlay* session = board.LevelInPlay();
    if (!session) {
        return;
    }
    for (const SlotType slot : slots) {
        session->Goals().OnSlotDestroyed(slot, &session->Widgets());
        // The goal has to be updated first, as the check reads the goals. It looks only for a win,
        // so a slot can never lose the level here.
        winCheck.CheckForWin();
    }
}

CollectBlockersGoalTrackingSystem::CollectBlockersGoalTrackingSystem(Board& playedBoard)
    : ecs::System("CollectBlockersGoalTrackingSystem"), board(playedBoard) {
    Enabled = false;
}

void CollectBlockersGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<BlockerDestroyedEvent>();
}

void CollectBlockersGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    // Taken even when no session is there, so old events cannot count towards the next level.
    const auto blockers = TakeTypes<BlockerDestroyedEvent>(context, true);
    if (ILevelInPlay* session = board.LevelInPlay()) {
        for (const BlockerType blocker : blockers) {
            session->Goals().OnBlockerDestroyed(blocker, &session->Widgets());
        }
    }
}

CollectCollectiblesGoalTrackingSystem::CollectCollectiblesGoalTrackingSystem(Board& playedBoard)
    : ecs::System("CollectCollectiblesGoalTrackingSystem"), board(playedBoard) {
    Enabled = false;
}

void CollectCollectiblesGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<CollectibleCollectedEvent>();
}

void CollectCollectiblesGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    // Each event is consumed here, so a collectible is counted once.
    const auto collected = TakeTypes<CollectibleCollectedEvent>(context, true);
    if (ILevelInPlay* session = board.LevelInPlay()) {
        for (const CollectibleType collectible : collected) {
            session->Goals().OnCollectibleCollected(collectible, &session->Widgets());
        }
    }
}

}  // namespace tb
