/*
 * Raises destroyed-piece events by hand on the board systems of a headless engine and checks the
 * counts a fake level ends up with. A test opens a level with its goals, creates events in the
 * application's world, runs one frame and then reads the goals and the updates, reached goals and
 * wins that the fake recorded. Open has to come first, since it creates the level and points the
 * board at it; TearDown takes that pointer away again.
 */
#include <gtest/gtest.h>

#include <vector>

#include "board/Board.h"
#include "board/BoardSystems.h"
#include "board/GoalTrackingSystems.h"
#include "model/BoardEvents.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "support/FakeLevelInPlay.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

LevelGoalData Goal(GoalType type, int amount) {
    LevelGoalData goal;
    goal.Type = type;
    goal.Amount = amount;
    return goal;
}

// The board's systems on a headless engine, playing a fake level: no game
// screen, no scene, only the board library.
class GoalTrackingTest : public ::testing::Test {
  protected:
    void Open(std::vector<LevelGoalData> goals) {
        level.emplace(std::move(goals));
        ecs::SystemRunner& systems = Engine::Instance().Systems();
        AddBoardSystems(systems);
        BoardInPlay()->SetLevelInPlay(&*level);
        SetLevelSystemsEnabled(systems, true);
    }
    // Runs before the members are destroyed. They go in reverse order, the level before the
    // engine, so without this the engine would shut down with a board still pointing at a dead
    // level.
    void TearDown() override {
        if (Board* board = BoardInPlay()) {
            board->SetLevelInPlay(nullptr);
        }
    }
    int Remaining(std::size_t goal) const { return level->goals.Goal(goal).Amount(); }

    test::HeadlessEngine engine;
    std::optional<test::FakeLevelInPlay> level;
};

TEST_F(GoalTrackingTest, EachTrackerCountsItsOwnPiecesOnTheGoalsAndTellsTheWidgets) {
    LevelGoalData tiles = Goal(GoalType::CollectTiles, 5);
    tiles.ColorTileType = ColorTileType::Color2;
    LevelGoalData blockers = Goal(GoalType::CollectBlockers, 4);
    blockers.BlockerType = BlockerType::Stone;
    LevelGoalData collectibles = Goal(GoalType::CollectCollectibles, 3);
    collectibles.CollectibleType = CollectibleType::Donut;
    Open({tiles, blockers, collectibles});
    ecs::World& world = ecs::World::App();
    world.Create(TileDestroyedEvent{ColorTileType::Color2});
    world.Create(TileDestroyedEvent{ColorTileType::Color2});
    world.Create(TileDestroyedEvent{ColorTileType::Color1});  // another colour: not counted
    world.Create(BlockerDestroyedEvent{BlockerType::Stone});
    world.Create(BlockerDestroyedEvent{BlockerType::Grass});  // another blocker
    world.Create(CollectibleCollectedEvent{CollectibleType::Donut});
    engine.Frames(1);
    // Two Color2 tiles take 5 to 3, one stone takes 4 to 3 and one donut takes 3 to 2. No goal is
    // at 0 yet, so none may be reported as reached.
    EXPECT_EQ(Remaining(0), 3);
    EXPECT_EQ(Remaining(1), 3);
    EXPECT_EQ(Remaining(2), 2);
    EXPECT_EQ(world.Count<BlockerDestroyedEvent>(), 0u) << "the blocker tracker consumes";
    EXPECT_EQ(world.Count<CollectibleCollectedEvent>(), 0u);
    EXPECT_FALSE(level->updatedGoals.empty());
    EXPECT_TRUE(level->reachedGoals.empty());
    EXPECT_EQ(level->wins, 0);
}

TEST_F(GoalTrackingTest, TilesNoLongerCountOnceATimedLevelIsOutOfTime) {
    Open({Goal(GoalType::CollectTiles, 2)});
    level->outOfTime = true;
    ecs::World::App().Create(TileDestroyedEvent{ColorTileType::Color1});
    engine.Frames(1);
    EXPECT_EQ(Remaining(0), 2);
}

TEST_F(GoalTrackingTest, TheLastSlotWinsTheLevelAtOnceAndIsAnnouncedOnce) {
    LevelGoalData slots = Goal(GoalType::CollectSlots, 2);
    slots.SlotType = SlotType::Ice;
    Open({slots});
    ecs::World& world = ecs::World::App();
    world.Create(SlotDestroyedEvent{SlotType::Ice});
    engine.Frames(1);
    EXPECT_EQ(level->wins, 0);
    world.Create(SlotDestroyedEvent{SlotType::Ice});
    world.Create(SlotDestroyedEvent{SlotType::Ice});  // past the goal: stays at 0
    engine.Frames(1);
    EXPECT_EQ(Remaining(0), 0);
    EXPECT_GE(level->wins, 1) << "won without waiting for the board to settle";
    // Three ice events meet a goal of 2, one in the first frame and two in the second; the surplus
    // one must not add index 0 a second time.
    EXPECT_EQ(level->reachedGoals, std::vector<std::size_t>{0});
}

}  // namespace
}  // namespace tb
