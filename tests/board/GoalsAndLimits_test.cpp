/*
 * Plays small levels through the board's systems and checks how goals, score, moves and the win or
 * loss follow from what the board destroys. GoalsAndLimitsTest writes a level file, plays it and
 * drives it with chains or with events created directly in the world. WinCheckTest needs no file:
 * it gives the board a session of its own and announces settled boards by hand. Results are read
 * from the level in play after the engine has run, one frame being enough for an event while a
 * chain needs more for the board to settle.
 */
#include "BoardFixture.h"

#include <string>
#include <vector>

#include "board/BoardSystems.h"
#include "board/CheckWinConditionSystem.h"
#include "board/GameState.h"
#include "board/ILevelInPlay.h"
#include "board/ILevelWidgets.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelGoals.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "board/UpdateScoreSystem.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "platform/ecs/World.h"
#include "support/GoalRecords.h"

namespace tb::test {
namespace {

using Rows = std::vector<std::vector<std::string>>;

const auto Tiles = GoalType::CollectTiles;
const auto RandomTiles = GoalType::CollectRandomTiles;
const auto Slots = GoalType::CollectSlots;
const auto Blockers = GoalType::CollectBlockers;
const auto Collectibles = GoalType::CollectCollectibles;

// Three in a row of colour 0 across the middle row, nothing else to chain.
const Rows kRowOfThree = {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}};
// Cells are {column, row} with row 0 at the top, so {0, 1} is the first cell of the second row.
const std::vector<std::pair<int, int>> kMiddleRow = {{0, 1}, {1, 1}, {2, 1}};

class GoalsAndLimitsTest : public BoardFixture {
  protected:
    // Writes and opens a level; refills come in colour 5, which no goal here counts.
    void Open(int number, const Rows& rows, const std::vector<nlohmann::json>& goals,
              LimitType limitType = LimitType::Move, int limit = 20, std::vector<int> order = {5}) {
        // The order must be stored before Play, because the level takes it up while it is being
        // created. Starting a level also spends it, so it is stored again for each one.
        StoreColourOrder(order);
        WriteLevelFile(levels.Path(), number,
                       GoalsLevelRecord(number, rows, goals, limitType, limit, order));
        Play(number);
    }

    std::vector<int> Remaining() {
        std::vector<int> remaining;
        for (size_t i = 0; i < Level().goals.Count(); ++i) {
            remaining.push_back(Level().goals.Goal(i).Amount());
        }
        return remaining;
    }
    static UpdateRemainingMovesUiSystem& Moves() {
        return *Engine::Instance().Systems().Get<UpdateRemainingMovesUiSystem>();
    }
    static LevelCountdownSystem& Countdown() {
        return *Engine::Instance().Systems().Get<LevelCountdownSystem>();
    }
    // The goals the level was told were reached, counted.
    int Reached() { return static_cast<int>(Level().reachedGoals.size()); }
    // More than zero, not exactly one: the level can be told again on a later settled board while
    // its goals stay met.
    bool Won() { return Level().wins > 0; }
    bool Lost() { return Level().losses > 0; }
    // A chain, then the time for the board to settle (a fall cycle is 0.3 s).
    void Move(const std::vector<std::pair<int, int>>& cells) {
        Chain(cells);
        engine.Frames(60);
    }
};

TEST_F(GoalsAndLimitsTest, EachGoalKindCountsWhatTheBoardDestroys) {
    struct Case {
        const char* name;
        Rows rows;
        std::vector<std::pair<int, int>> chain;
        std::vector<nlohmann::json> goals;
        std::vector<int> remaining;
        std::vector<int> order = {5};
    };
    // Each case is one chain, with the amounts left afterwards. Three colour 0 tiles take a goal
    // of 5 to 2. Under the ice and jelly chain lie two slots of kind 1 and one of kind 2, so 4 and
    // 4 become 2 and 3; the slot in the bottom row is not under the chain and stays. The blockers
    // above and below the middle cell go, while the grass below the first cell stays at 1. The
    // collectible drops three rows once the tiles beneath it are gone.
    const std::vector<Case> cases = {
        {"colour tiles of the goal's colour only",
         kRowOfThree,
         kMiddleRow,
         {test::GoalRecord(Tiles, 0, 5), test::GoalRecord(Tiles, 1, 5)},
         {2, 5}},
        // The order {4, 0}: entry 1 (RandomColor2) stands for colour 0.
        {"random tiles stand for their entry of the colour order",
         kRowOfThree,
         kMiddleRow,
         {test::GoalRecord(RandomTiles, 1, 5), test::GoalRecord(RandomTiles, 0, 5)},
         {2, 5},
         {4, 0}},
        {"ice and jelly under the chain",
         {{"C1", "C2", "C1"}, {"C0/1", "C0/2", "C0/1"}, {"C2", "C1/2", "C2"}},
         kMiddleRow,
         {test::GoalRecord(Slots, 1, 4), test::GoalRecord(Slots, 2, 4)},
         {2, 3}},
        {"wood and stone beside the chain; grass stays",
         {{"C1", "B2", "C1"}, {"C0", "C0", "C0"}, {"B0", "B1", "C2"}},
         kMiddleRow,
         {test::GoalRecord(Blockers, 1, 2), test::GoalRecord(Blockers, 2, 2),
          test::GoalRecord(Blockers, 0, 1)},
         {1, 1, 1}},
        {"a collectible that falls to the bottom",
         {{"K1", "C1", "C2"}, {"C0", "C2", "C1"}, {"C0", "C1", "C2"}, {"C0", "C2", "C1"}},
         {{0, 1}, {0, 2}, {0, 3}},
         {test::GoalRecord(Collectibles, 1, 2), test::GoalRecord(Collectibles, 0, 1)},
         {1, 1}},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(number++, c.rows, c.goals, LimitType::Move, 20, c.order);
        Move(c.chain);
        EXPECT_EQ(Remaining(), c.remaining);
        // In each case at least one goal stays open and 19 of the 20 moves are left, so neither
        // outcome may be reported.
        EXPECT_FALSE(Won());
        EXPECT_FALSE(Lost());
    }
}

TEST_F(GoalsAndLimitsTest, EachMatchingEventLowersItsGoalsByOneNeverBelowZeroAndReachesThemOnce) {
    Open(1, kRowOfThree,
         {test::GoalRecord(Tiles, 0, 2), test::GoalRecord(Tiles, 0, 1),
          test::GoalRecord(Slots, 2, 1), test::GoalRecord(Blockers, 0, 1),
          test::GoalRecord(Collectibles, 2, 2)});
    ecs::World& world = ecs::World::App();
    // In a level record colour 0 is ColorTileType::Color1. Three such tiles in one frame bring the
    // goals of 2 and 1 both to 0, as an event is not used up by the first goal it matches.
    for (int i = 0; i < 3; ++i) {
        world.Create(TileDestroyedEvent{ColorTileType::Color1});
    }
    world.Create(TileDestroyedEvent{ColorTileType::Color2});
    world.Create(SlotDestroyedEvent{SlotType::Ice});
    world.Create(SlotDestroyedEvent{SlotType::Jelly});
    world.Create(SlotDestroyedEvent{SlotType::Jelly});
    world.Create(BlockerDestroyedEvent{BlockerType::Grass});
    world.Create(BlockerDestroyedEvent{BlockerType::Stone});
    world.Create(CollectibleCollectedEvent{CollectibleType::Cake});
    world.Create(CollectibleCollectedEvent{CollectibleType::Donut});
    engine.Frames(1);
    // Both colour-0 goals count every colour-0 tile; surplus stays at 0.
    EXPECT_EQ(Remaining(), (std::vector<int>{0, 0, 0, 0, 1}));
    // Four of the five goals are at 0; the last one matched only one of the two collectibles and
    // went from 2 to 1.
    EXPECT_EQ(Reached(), 4);
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 0u) << "the score consumes them";
    EXPECT_EQ(world.Count<SlotDestroyedEvent>() + world.Count<BlockerDestroyedEvent>() +
                  world.Count<CollectibleCollectedEvent>(),
              0u);
    // These match goals that are already at 0, which must neither go negative nor be announced
    // again.
    world.Create(TileDestroyedEvent{ColorTileType::Color1});
    world.Create(SlotDestroyedEvent{SlotType::Jelly});
    engine.Frames(1);
    EXPECT_EQ(Remaining(), (std::vector<int>{0, 0, 0, 0, 1}));
    EXPECT_EQ(Reached(), 4) << "a goal is reached once";
}

TEST_F(GoalsAndLimitsTest, EveryDestroyedColourTileScoresTheConfiguredPoints) {
    const int perTile = configuration.DefaultTileScore;
    // With zero points per tile every expected score below would be 0, and the test would pass
    // without any scoring at all.
    ASSERT_GT(perTile, 0);
    struct Case {
        const char* name;
        Rows rows;
        std::vector<std::pair<int, int>> chain;
        int tiles;
    };
    const std::vector<Case> cases = {
        {"a chain of three", kRowOfThree, kMiddleRow, 3},
        // The last tile of a long chain stays on the board for its booster.
        {"a chain of six scores five",
         {{"C1", "C2", "C1", "C2", "C1", "C2"}, {"C0", "C0", "C0", "C0", "C0", "C0"}},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}},
         5},
        {"slots and stone give nothing",
         {{"C1", "B1", "C1"}, {"C0/1", "C0/2", "C0"}, {"C2", "C1", "C2"}},
         kMiddleRow,
         3},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No tile on these boards has colour 4, so the goal stays open and a win cannot cut the
        // case short.
        Open(number++, c.rows, {test::GoalRecord(Tiles, 4, 50)});
        Move(c.chain);
        EXPECT_EQ(Level().state.Score, c.tiles * perTile);
        EXPECT_EQ(Level().shownScore, c.tiles * perTile);
        // Two cells, or a single one after the long chain, are too few for a match, so the score
        // must stay where the first chain left it.
        Move(c.chain.size() == 3 ? std::vector<std::pair<int, int>>{{0, 0}, {1, 0}}
                                 : std::vector<std::pair<int, int>>{{0, 0}});
        EXPECT_EQ(Level().state.Score, c.tiles * perTile) << "no match, no points";
    }
    // A frame with only slot and blocker events leaves the score as it is.
    ecs::World::App().Create(SlotDestroyedEvent{SlotType::Ice});
    ecs::World::App().Create(BlockerDestroyedEvent{BlockerType::Wood});
    engine.Frames(1);
    // The score still belongs to the last case played, whose chain destroyed three tiles.
    EXPECT_EQ(Level().state.Score, 3 * perTile);
}

TEST_F(GoalsAndLimitsTest, AMoveIsCountedPerChainNotPerEventNorPerSettle) {
    Open(1, kRowOfThree, {test::GoalRecord(Tiles, 4, 50)}, LimitType::Move, 7);
    EXPECT_EQ(Moves().NumRemainingMoves(), 7);
    EXPECT_EQ(Level().limitCaption, "Moves");
    EXPECT_EQ(Level().limitAmount, "7");
    Move(kMiddleRow);
    EXPECT_EQ(Moves().NumRemainingMoves(), 6);
    EXPECT_EQ(Level().limitAmount, "6");
    // Two events in one frame cost one move.
    ecs::World::App().Create(MatchHappenedEvent{});
    ecs::World::App().Create(MatchHappenedEvent{});
    engine.Frames(1);
    EXPECT_EQ(Moves().NumRemainingMoves(), 5);
    // A chain too short to match, and a settle with destroyed tiles but no
    // chain (what a powerup raises), cost nothing.
    Move({{0, 0}, {1, 0}});
    ecs::World::App().Create(TileDestroyedEvent{ColorTileType::Color1});
    ecs::World::App().Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    engine.Frames(60);
    // Of the 7 moves, the first chain took one and the frame with two match events took another,
    // which leaves 5.
    EXPECT_EQ(Moves().NumRemainingMoves(), 5);
    EXPECT_EQ(Level().limitAmount, "5");
}

TEST_F(GoalsAndLimitsTest, TheTimeBannerShowsMinutesAndSeconds) {
    struct Case {
        float seconds;
        const char* shown;
    };
    // Fractions of a second are cut off, not rounded, so 59.9 shows 00:59. Whole hours are
    // dropped: 3725 s is 1 h 2 min 5 s and shows 02:05, and 3600 s shows 00:00. Negative times
    // show as zero.
    const Case cases[] = {{90, "01:30"}, {75, "01:15"},   {30, "00:30"},   {59.9f, "00:59"},
                          {0, "00:00"},  {3600, "00:00"}, {3725, "02:05"}, {-4, "00:00"}};
    for (const Case& c : cases) {
        EXPECT_EQ(UpdateRemainingMovesUiSystem::FormatTime(c.seconds), c.shown) << c.seconds;
    }
}

TEST_F(GoalsAndLimitsTest, TheSettledBoardDecidesWinOrLoss) {
    struct Case {
        const char* name;
        std::vector<nlohmann::json> goals;
        int moves;
        bool won;
        bool lost;
    };
    // The chain destroys three tiles of colour 0 and costs one move. A goal of 3 is therefore just
    // met and a goal of 4 stays one short, while a limit of 1 leaves no moves when the board
    // settles.
    const Case cases[] = {
        {"goals met with moves left", {test::GoalRecord(Tiles, 0, 3)}, 5, true, false},
        {"goals met on the last move: the win beats the loss",
         {test::GoalRecord(Tiles, 0, 3)},
         1,
         true,
         false},
        {"goals open on the last move", {test::GoalRecord(Tiles, 0, 4)}, 1, false, true},
        {"goals open with moves left", {test::GoalRecord(Tiles, 0, 4)}, 2, false, false},
        {"a level without goals", {}, 5, true, false},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(number++, kRowOfThree, c.goals, LimitType::Move, c.moves);
        Chain(kMiddleRow);
        // Ten frames are too few for the fall to finish, so a decision here would have come too
        // early. The 50 frames that follow complete the same 60 that Move waits.
        engine.Frames(10);
        EXPECT_FALSE(Won() || Lost()) << "not before the board settles";
        engine.Frames(50);
        EXPECT_EQ(Won(), c.won);
        EXPECT_EQ(Lost(), c.lost);
    }
}

TEST_F(GoalsAndLimitsTest, TheLastSlotWinsAtOnceButALossWaitsForTheSettledBoard) {
    const Rows rows = {{"C1", "C2", "C1"}, {"C0/1", "C0", "C0"}, {"C2", "C1", "C2"}};
    // The chain covers the board's only slot, the one under {0, 1}, so a goal of 1 is met in the
    // very first frame.
    Open(1, rows, {test::GoalRecord(Slots, 1, 1)}, LimitType::Move, 5);
    Chain(kMiddleRow);
    engine.Frames(1);
    EXPECT_TRUE(Won()) << "won while the pieces still fall";

    // With a goal of 2 the same chain leaves one slot to collect and uses up the only move. The
    // loss is certain from then on, yet it must not be reported until the pieces have come to
    // rest.
    Open(2, rows, {test::GoalRecord(Slots, 1, 2)}, LimitType::Move, 1);
    Chain(kMiddleRow);
    engine.Frames(1);
    EXPECT_EQ(Remaining(), std::vector<int>{1});
    EXPECT_FALSE(Lost());
    engine.Frames(60);
    EXPECT_TRUE(Lost());
}

// The win check against a level in play of its own: the calls it makes.
class WinCheckTest : public ::testing::Test {
  protected:
    void SetUp() override {
        AddBoardSystems(Engine::Instance().Systems());
        Engine::Instance().Systems().Get<CheckWinConditionSystem>()->Enabled = true;
        session.goals.Initialize(
            {LevelGoalData{GoalType::CollectTiles, ColorTileType::Color1, {}, {}, {}, {}, 3}},
            {ColorTileType::Color1});
        Engine::Instance().Systems().Get<UpdateRemainingMovesUiSystem>()->Initialize(
            4, 0, LimitType::Move);
        Played().SetLevelInPlay(&session);
    }
    // The board belongs to the engine's systems, and the session is destroyed before the engine,
    // so the pointer has to be cleared here.
    void TearDown() override { Played().SetLevelInPlay(nullptr); }
    static Board& Played() {
        return Engine::Instance().Systems().Get<LevelCreationSystem>()->GetBoard();
    }

    // Raises all the events before running a single frame, so several boards count as settled in
    // the same frame.
    void Settle(int boards) {
        for (int i = 0; i < boards; ++i) {
            ecs::World::App().Create(GravityFinishedEvent{});
        }
        engine.Frames(1);
    }

    HeadlessEngine engine;
    FakeLevelInPlay session{{}, tb::LevelData{}};
};

TEST_F(WinCheckTest, AStuckBoardLosesUnlessTheGoalsAreMet) {
    session.stuck = true;
    Settle(1);
    EXPECT_EQ(session.losses, 1);
    EXPECT_EQ(session.wins, 0);
    // Lowers the goal directly on the session, without events or trackers: three calls take it
    // from 3 to 0. The board is still marked as stuck, so the next check shows that met goals
    // outrank a stuck board and add no second loss.
    session.goals.OnTileDestroyed(ColorTileType::Color1, nullptr);
    session.goals.OnTileDestroyed(ColorTileType::Color1, nullptr);
    session.goals.OnTileDestroyed(ColorTileType::Color1, nullptr);
    Settle(1);
    EXPECT_EQ(session.wins, 1);
    EXPECT_EQ(session.losses, 1);
}

TEST_F(WinCheckTest, DuringTheAwardEverySettledFrameAdvancesItOnceInsteadOfChecking) {
    session.endGameSequence = true;
    session.stuck = true;
    // Three events in one frame advance the award by one step, not three. They are consumed all
    // the same; left in the world, they would count again in the next frame.
    Settle(3);
    EXPECT_EQ(session.endGameSteps, 1);
    EXPECT_EQ(session.wins + session.losses, 0);
    EXPECT_EQ(ecs::World::App().Count<GravityFinishedEvent>(), 0u);
    Settle(1);
    EXPECT_EQ(session.endGameSteps, 2);
    session.endGameSequence = false;
    // Outside the award the events are handled one by one: two settled boards in one frame give
    // two losses.
    Settle(2);
    EXPECT_EQ(session.losses, 2) << "each settled board is checked; the screen ignores repeats";
}

}  // namespace
}  // namespace tb::test
