/*
 * Plays small grids with booster tiles and follows an explosion from its request until the player
 * has the board back. A booster token is the colour, an asterisk, the number of the kind, and '!'
 * once it is pending. A request makes a pending booster explode; its cells are cleared, an
 * ApplyGravityData follows after a wait, and then either the next booster goes off or a
 * GravityFinishedEvent ends the move. The input lock, the exploding flag, the pending marks and
 * the PendingBoosterTiles queue carry the state between these steps. Time is counted in frames, 60
 * to the second.
 */
#include <map>

#include "BoosterFixture.h"
#include "board/BoosterCreationSystem.h"
#include "board/BoosterEffects.h"
#include "board/BoosterResolutionSystem.h"
#include "model/BoardEvents.h"
#include "support/LogCapture.h"

namespace tb::test {
namespace {

using BoosterTest = BoosterFixture;

// Lays the changes over the base grid in order, so of two for the same cell the later one wins.
// Rows and columns are used as indices unchecked and have to lie inside the grid; a negative one
// would turn into a huge size_t.
BoosterFixture::Grid BaseWith(const std::vector<Put>& changes) {
    BoosterFixture::Grid grid = BoosterTest::Rows(kBase);
    for (const Put& put : changes) {
        grid[static_cast<size_t>(put.row)][static_cast<size_t>(put.column)] = put.token;
    }
    return grid;
}

// In a result row 'x' is a cleared cell, '.' an unchanged one and 's' a collectible that stays
// while its slot goes. A horizontal booster at (2, 2) lists cells 10 to 14; with five entries the
// last, 14, stays, which gives 'xxxx.'. At (4, 2) the last entry is the booster's own cell, so 14
// goes as well.
struct PatternCase {
    const char* name;
    std::vector<Put> board;           // the exploding booster carries '!'
    std::vector<std::string> result;  // right after the explosion (see Expected)
};

// Each booster kind in the middle, on edges and next to holes, blockers and
// collectibles: exactly which cells its one explosion clears. With more than
// four cells in the destroy list the last one stays, unless it is the
// booster's own cell: the booster never stays to go off again.
const std::vector<PatternCase> kPatterns = {
    {"horizontal in the middle: the row's last cell stays",
     {{2, 2, "C1*0!"}},
     {".....", ".....", "xxxx.", ".....", "....."}},
    {"horizontal on the last column goes with all its row",
     {{4, 2, "C0*0!"}},
     {".....", ".....", "xxxxx", ".....", "....."}},
    {"horizontal on the top row", {{2, 0, "C2*0!"}}, {"xxxx.", ".....", ".....", ".....", "....."}},
    {"horizontal next to a hole: four cells, all cleared",
     {{1, 2, "C0*0!"}, {4, 2, "H"}},
     {".....", ".....", "xxxx.", ".....", "....."}},
    {"vertical in the middle: the column's bottom cell stays",
     {{2, 2, "C1*1!"}},
     {"..x..", "..x..", "..x..", "..x..", "....."}},
    {"vertical on the bottom row goes with all its column",
     {{2, 4, "C0*1!"}},
     {"..x..", "..x..", "..x..", "..x..", "..x.."}},
    {"vertical under a hole: four cells, all cleared",
     {{2, 0, "H"}, {2, 2, "C1*1!"}},
     {".....", "..x..", "..x..", "..x..", "..x.."}},
    {"diagonal-left in the middle: the bottom-right end stays",
     {{2, 2, "C1*2!"}},
     {"x....", ".x...", "..x..", "...x.", "....."}},
    {"diagonal-left on the bottom row: its own cell is the last entry",
     {{2, 4, "C0*2!"}},
     {".....", ".....", "x....", ".x...", "..x.."}},
    {"diagonal-left on the first column",
     {{0, 2, "C2*2!"}},
     {".....", ".....", "x....", ".x...", "....."}},
    {"diagonal-right in the middle: the top-right end stays",
     {{2, 2, "C1*3!"}},
     {".....", "...x.", "..x..", ".x...", "x...."}},
    {"diagonal-right on the top row: four entries, all cleared",
     {{2, 0, "C2*3!"}},
     {"..x..", ".x...", "x....", ".....", "....."}},
    {"diagonal-right on the last column",
     {{4, 2, "C0*3!"}},
     {".....", ".....", "....x", "...x.", "..x.."}},
    {"diagonal-right next to a hole",
     {{2, 2, "C1*3!"}, {1, 3, "H"}},
     {".....", "...x.", "..x..", ".....", "x...."}},
    {"cross in the middle: the column's bottom cell stays",
     {{2, 2, "C1*4!"}},
     {"..x..", "..x..", "xxxxx", "..x..", "....."}},
    {"cross in the top-left corner",
     {{0, 0, "C0*4!"}},
     {"xxxxx", "x....", "x....", "x....", "....."}},
    {"star in the middle: the top-right end stays",
     {{2, 2, "C1*5!"}},
     {"x.x..", ".xxx.", "xxxxx", ".xxx.", "x.x.x"}},
    {"star in the top-right corner: every cell of its rays",
     {{4, 0, "C1*5!"}},
     {"xxxxx", "...xx", "..x.x", ".x..x", "x...x"}},
    {"horizontal on the bottom row",
     {{2, 4, "C0*0!"}},
     {".....", ".....", ".....", ".....", "xxxx."}},
    {"vertical on the top row", {{2, 0, "C2*1!"}}, {"..x..", "..x..", "..x..", "..x..", "....."}},
    {"vertical on the last column",
     {{4, 1, "C2*1!"}},
     {"....x", "....x", "....x", "....x", "....."}},
    {"diagonal-left on the top row",
     {{2, 0, "C2*2!"}},
     {"..x..", "...x.", ".....", ".....", "....."}},
    {"diagonal-left on the last column: its own cell is the last entry",
     {{4, 2, "C0*2!"}},
     {"..x..", "...x.", "....x", ".....", "....."}},
    {"diagonal-left next to a hole",
     {{2, 2, "C1*2!"}, {3, 3, "H"}},
     {"x....", ".x...", "..x..", ".....", "....."}},
    {"diagonal-right on the bottom row: four entries, all cleared",
     {{2, 4, "C0*3!"}},
     {".....", ".....", "....x", "...x.", "..x.."}},
    {"diagonal-right on the first column",
     {{0, 2, "C2*3!"}},
     {"..x..", ".x...", "x....", ".....", "....."}},
    {"cross in the bottom-right corner: all its row and column",
     {{4, 4, "C2*4!"}},
     {"....x", "....x", "....x", "....x", "xxxxx"}},
    {"cross above a hole: the column's lowest cell stays",
     {{2, 2, "C1*4!"}, {2, 4, "H"}},
     {"..x..", "..x..", "xxxxx", ".....", "....."}},
    {"star in the bottom-left corner",
     {{0, 4, "C1*5!"}},
     {"x....", "x..x.", "x.x..", "xx...", "xxxxx"}},
    {"star below a hole on its last ray: the ray's new end stays",
     {{2, 2, "C1*5!"}, {4, 0, "H"}},
     {"x.x..", ".xx..", "xxxxx", ".xxx.", "x.x.x"}},
    {"stone and wood beside the row go, grass in it stays, beside the kept cell nothing",
     {{1, 2, "C0*0!"}, {3, 2, "B0"}, {1, 1, "B1"}, {2, 3, "B2"}, {4, 1, "B1"}},
     {".....", ".x...", "xxx..", "..x..", "....."}},
    {"a collectible keeps its place, only its ice goes",
     {{2, 2, "C1*1!"}, {2, 0, "K0/1"}, {2, 1, "C0/2"}},
     {"..s..", "..x..", "..x..", "..x..", "....."}},
};

TEST_F(BoosterTest, EachPatternClearsExactlyItsCells) {
    int level = 1;
    for (const PatternCase& c : kPatterns) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        const Grid grid = BaseWith(c.board);
        PlayGrid(level++, grid);
        // The level has to come up exactly as written, pending mark included; after an early
        // shuffle or refill the comparison below would mean nothing.
        ASSERT_EQ(Cells(), grid);
        RequestExplosion();
        // One frame clears the cells, and the fall comes only after a wait, so the gaps are still
        // open when the board is compared.
        engine.Frames(1);
        EXPECT_EQ(Cells(), Expected(grid, c.result));
        EXPECT_EQ(Count("Booster"), 1);
        EXPECT_EQ(Count("TileMatch"), 1);
        // Its beams and sparks run along the pattern.
        EXPECT_GT(BoosterEffects::Find()->PlayedCount(), 0);
        // One explosion, one settle, and the board is the player's again.
        EXPECT_TRUE(Settle());
        EXPECT_EQ(Count("Booster"), 1);
        EXPECT_EQ(CountTokens("*"), 0);
    }
}

TEST_F(BoosterTest, PatternsListTheirCellsInOrderWithRepeats) {
    const Grid grid = BaseWith({{1, 2, "H"}});
    PlayGrid(1, grid);
    // AppendPattern fills a list and destroys nothing, so the calls can follow one another on the
    // same board.
    const auto pattern = [&](BoosterType type, int x, int y) {
        std::vector<int> cells;
        BoosterResolutionSystem::AppendPattern(type, x, y, Board().TileEntities, ecs::World::App(),
                                               5, 5, cells);
        return cells;
    };
    // Row 2 is cells 10 to 14, and 11 is the hole. Column 3 starts at 3 and goes on in steps of
    // the width, 5.
    EXPECT_EQ(pattern(BoosterType::Horizontal, 3, 2), (std::vector<int>{10, 12, 13, 14}));
    EXPECT_EQ(pattern(BoosterType::Vertical, 3, 2), (std::vector<int>{3, 8, 13, 18, 23}));
    // Own cell, up-left from it, down-right from it.
    EXPECT_EQ(pattern(BoosterType::DiagonalLeft, 3, 3),
              (std::vector<int>{18, 18, 12, 6, 0, 18, 24}));
    // Down-left from the own cell, then up-right; the hole at (1, 2) is skipped.
    EXPECT_EQ(pattern(BoosterType::DiagonalRight, 2, 1), (std::vector<int>{7, 15, 7, 3}));
    // Repeats count as entries. The cross has cell 0 twice and ends on 20, the cell that stays in
    // the table above. In the same way the diagonal-left at (0, 2) lists 10, 10, 10, 16, 22: five
    // entries for three cells, so 22 stays.
    EXPECT_EQ(pattern(BoosterType::Cross, 0, 0),
              (std::vector<int>{0, 1, 2, 3, 4, 0, 5, 10, 15, 20}));
}

TEST_F(BoosterTest, BoosterHitByAnExplosionGoesOffAfterTheNextSettle) {
    // The row's first booster hits two others: the first of them is set off
    // next, the second stays untouched.
    const Grid grid = BaseWith({{0, 2, "C2*0!"}, {2, 2, "C1*1"}, {3, 2, "C2*3"}});
    PlayGrid(1, grid);
    Input().LockInput();  // as the chain that started the sequence did
    Input().SetBoosterExploding(true);
    RequestExplosion();
    engine.Frames(1);
    // The two boosters that were hit stay standing and do not count as cells to destroy. That
    // leaves 10, 11 and 14, too few for the last to be spared, so (4, 2) is cleared too.
    EXPECT_EQ(Cells()[2], (std::vector<std::string>{"E", "E", "C1*1", "C2*3", "E"}));
    EXPECT_TRUE(Input().IsBoosterExploding());
    EXPECT_TRUE(Input().IsBoosterChainResolving());
    // A frame later the first booster hit carries the pending mark, and the chain-resolving flag,
    // which was up for the frame in between, is down again.
    engine.Frames(1);
    EXPECT_EQ(Cells()[2][2], "C1*1!");
    EXPECT_FALSE(Input().IsBoosterChainResolving());
    // Its settle ends the first explosion's wait; the fall cycle sets it off.
    engine.Frames(30);
    // Still one sound: the pending mark does not set a booster off by itself, it waits for the
    // fall that follows the explosion.
    EXPECT_EQ(Count("Booster"), 1);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Booster"), 2);
    EXPECT_EQ(CountTokens("*3"), 1);  // the third booster, never hit
    EXPECT_EQ(CountTokens("!"), 0);
}

// A booster that is already pending is cleared like a plain tile, unlike the unmarked ones in the
// test above. The list therefore keeps its five entries, 10 to 14, and the last cell stays.
TEST_F(BoosterTest, PendingBoosterHitByAnotherIsDestroyedWithoutExploding) {
    const Grid grid = BaseWith({{0, 2, "C2*0!"}, {2, 2, "C1*1!"}});
    PlayGrid(1, grid);
    RequestExplosion();
    engine.Frames(1);
    // The first in cell order explodes and takes the other with its row.
    EXPECT_EQ(Cells()[2], (std::vector<std::string>{"E", "E", "E", "E", "C0"}));
    // (2, 1) lies in the second booster's column and would be gone if that one had exploded as
    // well.
    EXPECT_EQ(Cells()[1][2], "C0");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Booster"), 1);
}

TEST_F(BoosterTest, ChainWithABoosterHoldsInputUntilTheLastSettle) {
    PlayGrid(1, Rows({"C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2", "C1 C2 C1 C2 C1", "C0*1 C0 C0 C2 C1",
                      "C2 C1 C2 C1 C2"}));
    ecs::World& world = ecs::World::App();
    Chain({{0, 3}, {1, 3}, {2, 3}});
    // The release of the chain marks the booster but does not explode it: the tiles fall first.
    EXPECT_EQ(Cells()[3][0], "C0*1!");
    int explodedAt = -1;
    int settleAt = -1;
    for (int frame = 0; frame < 120 && settleAt < 0; ++frame) {
        EXPECT_TRUE(Input().inputLocked) << "frame " << frame;
        engine.Frames(1);
        if (explodedAt < 0 && Count("Booster") > 0) {
            explodedAt = frame;
        }
        // The chain's own fall is requested with the same component, so a request counts only once
        // the booster has gone off.
        if (explodedAt >= 0 && world.Any<ApplyGravityData>()) {
            settleAt = frame;
        }
    }
    // The fall after the chain (0.3 s), then the explosion, then its 0.5 s
    // wait: all with input locked.
    EXPECT_GE(explodedAt, 17);
    // Half a second is 30 frames. The fall before it takes 0.3 s, or 18 frames, and since the loop
    // counts from 0 the eighteenth is frame 17, the earliest allowed above.
    EXPECT_NEAR(settleAt - explodedAt, 30, 2);
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Booster"), 1);
    EXPECT_EQ(CountTokens("*"), 0);
    // The board fell twice, after the chain and after the explosion, but the move is reported as
    // finished once.
    EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
}

TEST_F(BoosterTest, SettleFollowsTheExplosionAfterItsDelayOrAtOnceDuringTheAward) {
    struct Case {
        const char* name;
        bool award;
        int frames;  // from the explosion to the settle request
    };
    const std::vector<Case> cases = {{"in play: half a second", false, 30},
                                     {"during the end-game award: the next frame", true, 1}};
    int level = 1;
    ecs::World& world = ecs::World::App();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGrid(level++, BaseWith({{2, 2, "C1*0!"}}));
        Level().endGameSequence = c.award;
        RequestExplosion();
        engine.Frames(1);
        int frames = 0;
        // The bound is twice the longest wait expected; it turns a request that never comes into a
        // failed comparison instead of an endless loop.
        while (!world.Any<ApplyGravityData>() && frames < 60) {
            engine.Frames(1);
            ++frames;
        }
        EXPECT_NEAR(frames, c.frames, 1);
        Level().endGameSequence = false;
        EXPECT_TRUE(Settle());
    }
}

TEST_F(BoosterTest, QueuedBoosterOfTheChainGoesOffWhenTheExplosionReachesIt) {
    // The chain's second booster is its kept last tile: queued, then marked
    // by the first booster's row explosion and set off after that settle.
    PlayGrid(1, Rows({"C1 C2 C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2 C1 C2", "C0*0 C0 C0 C0 C0 C0*1 C2",
                      "C1 C2 C1 C2 C1 C2 C1"}));
    // Cell (5, 2) on a board seven wide is 2 * 7 + 5 = 19. The entity is taken before the chain is
    // played, to compare with the queue, which holds entities and not cells.
    const ecs::Entity second = Board().TileEntities[19];
    Chain({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
    // Of the chain's two boosters the first gets the pending mark at the release, while the second
    // goes into the queue and its tile shows no mark yet.
    EXPECT_EQ(Input().PendingBoosterTiles, std::vector<ecs::Entity>{second});
    EXPECT_EQ(Cells()[2][0], "C0*0!");
    EXPECT_EQ(Cells()[2][5], "C0*1");
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Booster"), 2);
    EXPECT_TRUE(Input().PendingBoosterTiles.empty());
    EXPECT_EQ(CountTokens("*"), 0);
}

TEST_F(BoosterTest, QueuedBoosterOfTheChainGoesOffAfterTheFallWhenNoExplosionReachesIt) {
    // The first booster clears its column only; the second, the chain's kept
    // last tile, goes off after the fall, before the move settles, and the
    // board is handed back once, with no booster left waiting.
    PlayGrid(1, Rows({"C1 C2 C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2 C1 C2", "C0*1 C0 C0 C0 C0 C0*1 C2",
                      "C1 C2 C1 C2 C1 C2 C1"}));
    ecs::World& world = ecs::World::App();
    Chain({{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}});
    // Once set it stays set, so input unlocked for even a single frame between the two explosions
    // is caught.
    bool handedBackEarly = false;
    for (int frame = 0; frame < 240 && Count("Booster") < 2; ++frame) {
        engine.Frames(1);
        handedBackEarly = handedBackEarly || !Input().inputLocked;
    }
    EXPECT_FALSE(handedBackEarly) << "the board was handed back with a booster of the chain due";
    ASSERT_TRUE(Settle());
    EXPECT_EQ(Count("Booster"), 2);
    EXPECT_TRUE(Input().PendingBoosterTiles.empty());
    EXPECT_EQ(CountTokens("*"), 0);
    EXPECT_FALSE(world.Any<PendingBoosterData>());
}

TEST_F(BoosterTest, EveryBoosterOfAChainGoesOffWhereverItLies) {
    // Column boosters that cannot reach one another: each goes off in turn,
    // the further ones after the fall, and the move settles once.
    struct Case {
        const char* name;
        const char* row;
        std::vector<std::pair<int, int>> chain;
        int explosions;
    };
    const std::vector<Case> cases = {
        {"a further booster in the middle of a long chain",
         "C0 C0*1 C0 C0*1 C0 C0 C0",
         {{0, 2}, {1, 2}, {2, 2}, {3, 2}, {4, 2}, {5, 2}, {6, 2}},
         2},
        {"a chain of boosters only", "C0*1 C0*1 C0*1 C2 C1 C2 C1", {{0, 2}, {1, 2}, {2, 2}}, 3},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGrid(level++, Rows({"C1 C2 C1 C2 C1 C2 C1", "C2 C1 C2 C1 C2 C1 C2", c.row,
                                "C1 C2 C1 C2 C1 C2 C1"}));
        // The capture starts after the level does, so the warnings checked below come from the
        // chain and its explosions.
        LogCapture log;
        // The sounds are not cleared between the cases, so the explosions of one case are counted
        // as a difference.
        const int before = Count("Booster");
        Chain(c.chain);
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Count("Booster") - before, c.explosions);
        EXPECT_EQ(log.Warnings(), std::vector<std::string>{}) << "no booster was left waiting";
        EXPECT_TRUE(Input().PendingBoosterTiles.empty());
        EXPECT_EQ(CountTokens("*"), 0);
    }
}

TEST_F(BoosterTest, RequestThatNoPendingBoosterCanServeHandsTheBoardBack) {
    PlayGrid(1, Rows(kBase));
    LogCapture log;
    ecs::World& world = ecs::World::App();
    // The lock and the flag stand for a sequence under way. With no booster to explode there is no
    // later fall to release them, so serving the request has to do it; otherwise the player could
    // not touch the board again.
    Input().LockInput();
    Input().SetBoosterExploding(true);
    RequestExplosion();
    engine.Frames(3);
    // The request is used up as well, so it cannot be taken for a new one in a later frame.
    EXPECT_FALSE(world.Any<ResolveBoostersData>());
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_FALSE(Input().IsBoosterExploding());
    EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
    EXPECT_EQ(log.Count(LogLevel::Warning, {"no pending booster"}), 1) << log.Dump();
}

TEST_F(BoosterTest, PendingMarkOnAPieceOffTheBoardIsTakenOff) {
    PlayGrid(1, Rows(kBase));
    LogCapture log;
    ecs::World& world = ecs::World::App();
    // This entity has a booster and the pending mark, but no cell of the board refers to it. The
    // mark has to go, or the world would keep holding a pending booster that has no place to
    // explode.
    const ecs::Entity stray = world.Create(BoosterData{BoosterType::Star}, PendingBoosterData{});
    Input().LockInput();
    Input().SetBoosterExploding(true);
    RequestExplosion();
    engine.Frames(3);
    EXPECT_FALSE(world.Has<PendingBoosterData>(stray));
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_EQ(Count("Booster"), 0);
    EXPECT_GE(log.Count(LogLevel::Warning, {"pending mark"}), 1) << log.Dump();
}

TEST_F(BoosterTest, SequenceThatStopsWithInputLockedIsEnded) {
    struct Case {
        const char* name;
        std::vector<Put> board;
        int explosions;  // what the ended sequence still sets off
    };
    const std::vector<Case> cases = {
        {"nothing left to explode", {}, 0},
        {"a pending booster that no fall cycle set off", {{2, 2, "C1*0!"}}, 1},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        PlayGrid(level++, BaseWith(c.board));
        LogCapture log;
        // No explosion is requested here: input is locked and the flag is set, but nothing drives
        // the sequence on, so it takes the guard to end it.
        Input().LockInput();
        Input().SetBoosterExploding(true);
        // Longer than any fall and wait of a sequence, shorter than the guard.
        engine.Frames(60);
        EXPECT_TRUE(Input().inputLocked);
        // After a full second the lock still holds, so the guard acts during this settle. It does
        // not throw a pending booster away: the second case still expects its one explosion.
        ASSERT_TRUE(Settle());
        EXPECT_EQ(Count("Booster"), c.explosions);
        EXPECT_EQ(log.Count(LogLevel::Warning, {"Booster resolution"}), 1) << log.Dump();
    }
}

TEST_F(BoosterTest, ChainSizeAndDirectionChooseTheBooster) {
    // Thresholds set here, not read from the shipped configuration, give fixed bands: under 5 no
    // booster, 5 and 6 a line booster, 7 and 8 a cross, 9 and more a star. A size equal to a
    // threshold belongs to the higher band, and the direction plays a part in the line band alone.
    GameConfiguration config;
    config.NumTilesNeededForRegularBooster = 5;
    config.NumTilesNeededForCrossBooster = 7;
    config.NumTilesNeededForStarBooster = 9;
    struct Case {
        int size;
        MoveDirection direction;
        std::optional<BoosterType> kind;
    };
    const std::vector<Case> cases = {
        {4, MoveDirection::Horizontal, std::nullopt},
        {0, MoveDirection::Horizontal, std::nullopt},
        {5, MoveDirection::Horizontal, BoosterType::Horizontal},
        {6, MoveDirection::Vertical, BoosterType::Vertical},
        {5, MoveDirection::DiagonalLeft, BoosterType::DiagonalRight},
        {6, MoveDirection::DiagonalRight, BoosterType::DiagonalRight},
        {7, MoveDirection::Horizontal, BoosterType::Cross},
        {8, MoveDirection::DiagonalLeft, BoosterType::Cross},
        {9, MoveDirection::Vertical, BoosterType::Star},
        {20, MoveDirection::DiagonalRight, BoosterType::Star},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "size " << c.size << " direction " << ToInt(c.direction));
        EXPECT_EQ(BoosterCreationSystem::ChooseBooster(c.size, c.direction, config), c.kind);
    }
}

TEST_F(BoosterTest, LongChainLeavesItsBoosterOnItsLastTileWhereverItFell) {
    // boosterCell is where the kept tile lies after the fall, which need not be where the chain
    // ended. In the column case (0, 4) up to (0, 1) are cleared, and the kept tile at (0, 0) drops
    // four rows to (0, 4). In the other cases nothing below the chain's last tile is cleared, so
    // the cell is the same.
    struct Case {
        const char* name;
        std::vector<std::string> board;
        std::vector<std::pair<int, int>> chain;
        std::pair<int, int> boosterCell;
        std::string token;
    };
    // The shipped thresholds: 5 a line booster, 7 a cross, 9 a star.
    const std::vector<Case> cases = {
        {"five to the right: a diagonal-right booster",
         {"C1 C2 C1 C2 C1", "C0 C0 C0 C0 C0", "C2 C1 C2 C1 C2"},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}},
         {4, 1},
         "C0*3"},
        {"five up a column: the kept top tile falls to the bottom",
         {"C0 C1", "C0 C2", "C0 C1", "C0 C2", "C0 C1"},
         {{0, 4}, {0, 3}, {0, 2}, {0, 1}, {0, 0}},
         {0, 4},
         "C0*3"},
        {"seven: a cross",
         {"C1 C2 C1 C2 C1 C2 C1", "C0 C0 C0 C0 C0 C0 C0", "C2 C1 C2 C1 C2 C1 C2"},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}, {6, 1}},
         {6, 1},
         "C0*4"},
        {"nine: a star",
         {"C1 C2 C1 C2 C1", "C0 C0 C0 C0 C0", "C0 C0 C0 C0 C2", "C2 C1 C2 C1 C2"},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {3, 2}, {2, 2}, {1, 2}, {0, 2}},
         {0, 2},
         "C0*5"},
        {"four: no booster",
         {"C1 C2 C1 C2", "C0 C0 C0 C0", "C2 C1 C2 C1"},
         {{0, 1}, {1, 1}, {2, 1}, {3, 1}},
         {3, 1},
         ""},
    };
    int level = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGrid(level++, Rows(c.board));
        Chain(c.chain);
        // The frame applies the fall to the board's arrays, ahead of its animation, so the token
        // can already be read at its final cell.
        engine.Frames(1);
        // The pair holds the column and then the row, while the tokens are indexed by row first.
        const std::string at = Cells()[static_cast<size_t>(c.boosterCell.second)]
                                      [static_cast<size_t>(c.boosterCell.first)];
        // A chain of four clears its last tile too, so there is no kept tile to look at, and the
        // count over the whole board has to answer.
        if (c.token.empty()) {
            EXPECT_EQ(CountTokens("*"), 0);
        } else {
            EXPECT_EQ(at, c.token);
            EXPECT_EQ(CountTokens("*"), 1);
        }
        EXPECT_TRUE(Settle());
    }
}

TEST_F(BoosterTest, ChainEndingOnABoosterMakesNoNewOne) {
    // The booster is the chain's only one, so it is marked to explode; the
    // fifth plain tile is the kept last entry; no second booster appears.
    PlayGrid(1, Rows({"C1 C2 C1 C2 C1 C2", "C0 C0 C0 C0 C0 C0*1", "C2 C1 C2 C1 C2 C1"}));
    // The marked booster is not among the tiles to destroy, which leaves cells 6 to 10 of a board
    // six wide: five entries, so 10, at (4, 1), is kept. Six tiles in a chain would be enough for
    // a line booster, yet none is made here.
    Chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    engine.Frames(1);
    EXPECT_EQ(Cells()[1][4], "C0");
    EXPECT_EQ(Cells()[1][5], "C0*1!");
    EXPECT_EQ(CountTokens("*"), 1);
    EXPECT_TRUE(Settle());
    // The marked booster goes off once during the settle, and the count after it shows that it
    // leaves no other booster behind.
    EXPECT_EQ(Count("Booster"), 1);
    EXPECT_EQ(CountTokens("*"), 0);
}

}  // namespace
}  // namespace tb::test
