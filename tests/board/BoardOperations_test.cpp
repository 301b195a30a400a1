/*
 * Plays small levels written as grids of cell tokens and checks what the tile operations leave
 * behind: destroying a list of cells, listing neighbours, shuffling a board without a move, and
 * gravity with its refill. Results are read from the cell tokens, from the event entities waiting
 * in the ECS world and from the sounds played. The colour order is stored before each Play,
 * because Play deletes it once the level has taken it. Cell indices run row by row, as row * width
 * + column.
 */
#include "BoardFixture.h"

#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"
#include "platform/render/SpriteRenderer.h"

namespace tb::test {
namespace {

using BoardOperationsTest = BoardFixture;

TEST_F(BoardOperationsTest, DestroyTilesBreaksNearbyStoneAndWoodOnce) {
    StoreColourOrder({3});
    WriteLevel(1, {{"B1", "C0", "B0"},  //
                   {"C0", "C0/2", "B2"},
                   {"K0/1", "B2", "C1"}});
    Play(1);
    auto& b = Board();
    // The indices name (0,1), (1,1) and (0,2). The wood at 7 touches both 4 and 6 yet must break
    // once. The grass at 2 touches only 1 and 5, and neither is in the list.
    TileUtils::DestroyTiles({0 + 3, 4, 6}, b.TileEntities, b.TileGos, b.Slots, nullptr, 3, 3);
    ecs::World& world = ecs::World::App();
    // Stone above (0,1) goes; grass at (2,0) stays; wood right of (1,1) and
    // below (1,1) go; the collectible stays but loses its ice.
    const std::vector<std::vector<std::string>> expected = {
        {"E", "C0", "B0"}, {"E", "E", "E"}, {"K0", "E", "C1"}};
    EXPECT_EQ(Cells(), expected);
    // No frame runs between the call and these counts, so no system has taken the events away yet.
    EXPECT_EQ(world.Count<BlockerDestroyedEvent>(), 3u);
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 2u);
    EXPECT_EQ(world.Count<SlotDestroyedEvent>(), 2u);
    EXPECT_EQ(world.Count<CollectibleCollectedEvent>(), 0u);
    EXPECT_EQ(Count("Stone"), 1);
    EXPECT_EQ(Count("Wood"), 2);
    EXPECT_EQ(Count("Jelly"), 1);
    EXPECT_EQ(Count("Ice"), 1);
    // One sound for the whole call, though two tiles went.
    EXPECT_EQ(Count("TileMatch"), 1);
}

TEST_F(BoardOperationsTest, FiveIndicesLeaveTheLastCellAlone) {
    StoreColourOrder({3});
    WriteLevel(2, {{"C0", "C0", "C0", "C0", "C0/1"}, {"C1", "C1", "C1", "C1", "B1"}});
    Play(2);
    auto& b = Board();
    // Five entries are more than four, so the last one, index 4, keeps both its tile and its slot.
    // The stone at index 9 touches only 4 and 8, and neither is cleared.
    TileUtils::DestroyTiles({0, 1, 2, 3, 4}, b.TileEntities, b.TileGos, b.Slots, nullptr, 5, 2);
    EXPECT_EQ(Cells()[0], (std::vector<std::string>{"E", "E", "E", "E", "C0/1"}));
    EXPECT_EQ(Cells()[1][4], "B1");  // not looked at around the kept cell
}

TEST_F(BoardOperationsTest, NeighboursFollowTheirOrderAndSkipEmptyCells) {
    StoreColourOrder({3});
    WriteLevel(3, {{"C0", "C1", "C2"}, {"H", "E", "B0"}, {"C0", "C1", "C2"}});
    Play(3);
    const auto& tiles = Board().TileEntities;
    // The order is up, down, left, right, and GetAllNeighbours adds up-left, up-right, down-left
    // and down-right after them. The hole at 3 and the grass at 5 are listed like tiles.
    EXPECT_EQ(TileUtils::GetNeighbours(4, tiles, 3, 3), (std::vector<int>{1, 7, 3, 5}));
    EXPECT_EQ(TileUtils::GetAllNeighbours(4, tiles, 3, 3),
              (std::vector<int>{1, 7, 3, 5, 0, 2, 6, 8}));
    // From the corner only down and right remain: the one diagonal is cell 4, which is empty.
    EXPECT_EQ(TileUtils::GetAllNeighbours(0, tiles, 3, 3), (std::vector<int>{3, 1}));
    EXPECT_EQ(TileUtils::GetNeighbours(1, tiles, 3, 3), (std::vector<int>{0, 2}));
}

TEST_F(BoardOperationsTest, ShufflesOnlyWhenNoChainOfThreeExists) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        bool shuffles;
    };
    // A chain of three exists when some tile has two neighbours of its own colour. In the first
    // case the C0 at (1, 1) touches those at (0, 0) and (2, 1).
    const std::vector<Case> cases = {
        {"two same-coloured neighbours", {{"C0", "C1", "C2"}, {"C1", "C0", "C0"}}, false},
        {"diagonal neighbours count", {{"C0", "C1", "C0"}, {"C1", "C0", "C1"}}, false},
        {"no tile has two", {{"C0", "C1", "C2"}, {"C2", "C3", "C4"}}, true},
        {"stone breaks the link", {{"C0", "B1", "C0"}, {"C1", "C2", "C3"}}, true},
        {"no colour tiles", {{"B1", "H", "K0"}}, false},
    };
    int level = 10;
    for (const Case& c : cases) {
        StoreColourOrder({5});
        WriteLevel(level, c.rows);
        Play(level);
        ++level;
        // Drops what was played while the level started, so that a TileMatch counted below comes
        // from the check.
        sounds.clear();
        auto& b = Board();
        b.CheckPossibleMoves();
        EXPECT_EQ(Count("TileMatch"), c.shuffles ? 1 : 0) << c.name;
        // Entities and visuals stay paired through a shuffle.
        for (size_t i = 0; i < b.TileEntities.size(); ++i) {
            if (b.TileGos[i]) {
                EXPECT_EQ(TileUtils::EntityOf(b.TileGos[i]), b.TileEntities[i]) << c.name;
                const auto& cell = ecs::World::App().Get<TilePosition>(b.TileEntities[i]);
                EXPECT_EQ(cell.Y * b.Width + cell.X, static_cast<int>(i)) << c.name;
            }
        }
    }
}

TEST_F(BoardOperationsTest, AnImpossibleBoardIsReshuffledEveryHalfSecond) {
    StoreColourOrder({5});
    WriteLevel(4, {{"C0", "C1", "C2", "C3"}});
    Play(4);
    auto& b = Board();
    b.CheckPossibleMoves();
    // At 60 frames a second the re-checks fall due at about frames 30 and 60, so 62 frames hold
    // both; with the first shuffle that makes three sounds. Four different colours cannot form a
    // chain in any order, so each check shuffles again.
    engine.Frames(62);
    EXPECT_EQ(Count("TileMatch"), 3);
}

TEST_F(BoardOperationsTest, TilesComeBackAtTheirOwnDrawingOrderWhenAShuffleIsCutShort) {
    StoreColourOrder({5});
    WriteLevel(7, {{"C0", "C1", "C2", "C3"}});
    Play(7);
    auto& b = Board();
    const int resting = b.TileGos[0]->GetComponent<SpriteRenderer>()->sortingOrder;
    b.CheckPossibleMoves();
    engine.Frames(5);  // the swaps are under way: one tile of each pair drawn on top
    int onTop = 0;
    for (GameObject* visual : b.TileGos) {
        onTop += visual->GetComponent<SpriteRenderer>()->sortingOrder != resting ? 1 : 0;
    }
    EXPECT_EQ(onTop, 2);
    Creation().OnGameRestarted();  // every visual goes back to its pool mid-move
    engine.Frames(1);              // (the re-check due 0.5 s after the shuffle would shuffle again)
    for (GameObject* visual : b.TileGos) {
        EXPECT_EQ(visual->GetComponent<SpriteRenderer>()->sortingOrder, resting);
    }
}

TEST_F(BoardOperationsTest, GravityFallsThroughHolesAndStopsAtBlockers) {
    StoreColourOrder({4});
    WriteLevel(5, {{"C0", "C1", "C2"},  //
                   {"H", "B1", "E"},
                   {"E", "E", "C3"},
                   {"C5", "E", "E"}});
    Play(5);
    ecs::World::App().Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    // The arrays change in the frame of the request, before the falls are
    // animated (and before the settled board may be shuffled).
    engine.Frames(1);
    // Column 0: C0 drops past the hole to row 2 and rests on C5. Column 1: the stone holds C1 up,
    // and nothing fills the cells under it. Column 2: C3 and C2 sink to rows 3 and 2. The new
    // tiles are C4, the stored colour, which the level does not use itself, so they can be told
    // apart.
    const std::vector<std::vector<std::string>> expected = {
        {"C4", "C1", "C4"}, {"H", "B1", "C4"}, {"C0", "E", "C2"}, {"C5", "E", "C3"}};
    EXPECT_EQ(Cells(), expected);
}

TEST_F(BoardOperationsTest, CollectibleLandingOnTheBottomIsCollected) {
    StoreColourOrder({4});
    // Column 0 ends in a hole at row 2, so its lowest real cell is in row 1, and K1 is collected
    // after falling a single cell.
    WriteLevel(6, {{"K1", "C0"}, {"E", "C1"}, {"H", "C2"}});
    Play(6);
    KeepInView("CollectCollectiblesGoalTrackingSystem");  // the event stays to be counted
    ecs::World::App().Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    engine.Frames(40);
    EXPECT_EQ(Count("Collectable"), 1);
    EXPECT_EQ(ecs::World::App().Count<CollectibleCollectedEvent>(), 1u);
    const auto cells = Cells();
    for (const auto& row : cells) {
        EXPECT_NE(row[0], "K1");
    }
    EXPECT_EQ(cells[2][0], "H");
}

}  // namespace
}  // namespace tb::test
