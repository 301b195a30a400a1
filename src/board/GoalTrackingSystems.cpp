#include "board/GoalTrackingSystems.h"

#include <utility>
#include <vector>

#include "board/CheckWinConditionSystem.h"
#include "board/ILevelSession.h"
#include "board/LevelGoals.h"
#include "model/BoardEvents.h"

namespace tb {
namespace {

// The types carried by every event of kind E, in the order they were raised;
// each event is destroyed when `consume` is set.
template <class E>
auto TakeTypes(ecs::SystemContext& context, bool consume) {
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

CollectTilesGoalTrackingSystem::CollectTilesGoalTrackingSystem()
    : ecs::System("CollectTilesGoalTrackingSystem") {
    Enabled = false;
}

void CollectTilesGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<TileDestroyedEvent>();
}

void CollectTilesGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    const auto colours = TakeTypes<TileDestroyedEvent>(context, false);
    ILevelSession* session = ILevelSession::Current();
    if (!session || session->IsOutOfTime()) {
        return;
    }
    for (const ColorTileType colour : colours) {
        session->Goals().OnTileDestroyed(colour, &session->Widgets());
    }
}

CollectSlotsGoalTrackingSystem::CollectSlotsGoalTrackingSystem(CheckWinConditionSystem& check)
    : ecs::System("CollectSlotsGoalTrackingSystem"), winCheck(check) {
    Enabled = false;
}

void CollectSlotsGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<SlotDestroyedEvent>();
}

void CollectSlotsGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    const auto slots = TakeTypes<SlotDestroyedEvent>(context, true);
    ILevelSession* session = ILevelSession::Current();
    if (!session) {
        return;
    }
    for (const SlotType slot : slots) {
        session->Goals().OnSlotDestroyed(slot, &session->Widgets());
        winCheck.CheckForWin();
    }
}

CollectBlockersGoalTrackingSystem::CollectBlockersGoalTrackingSystem()
    : ecs::System("CollectBlockersGoalTrackingSystem") {
    Enabled = false;
}

void CollectBlockersGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<BlockerDestroyedEvent>();
}

void CollectBlockersGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    const auto blockers = TakeTypes<BlockerDestroyedEvent>(context, true);
    if (ILevelSession* session = ILevelSession::Current()) {
        for (const BlockerType blocker : blockers) {
            session->Goals().OnBlockerDestroyed(blocker, &session->Widgets());
        }
    }
}

CollectCollectiblesGoalTrackingSystem::CollectCollectiblesGoalTrackingSystem()
    : ecs::System("CollectCollectiblesGoalTrackingSystem") {
    Enabled = false;
}

void CollectCollectiblesGoalTrackingSystem::OnCreate(ecs::World&) {
    RequireForUpdate<CollectibleCollectedEvent>();
}

void CollectCollectiblesGoalTrackingSystem::OnUpdate(ecs::SystemContext& context) {
    const auto collected = TakeTypes<CollectibleCollectedEvent>(context, true);
    if (ILevelSession* session = ILevelSession::Current()) {
        for (const CollectibleType collectible : collected) {
            session->Goals().OnCollectibleCollected(collectible, &session->Widgets());
        }
    }
}

}  // namespace tb
