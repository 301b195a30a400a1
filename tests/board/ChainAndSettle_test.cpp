#include "BoardFixture.h"

#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "platform/ecs/World.h"

namespace tb::test {
namespace {

using ChainTest = BoardFixture;

// Colours 3 and 4 never occur in these boards' own tiles, so refills (from
// the order {3, 4}) are told apart from the tiles that were there.
const std::vector<int> kRefillColours = {3, 4};

TEST_F(ChainTest, ShortChainIsDroppedWithoutSpendingAMove) {
    StoreColourOrder(kRefillColours);
    WriteLevel(1, {{"C0", "C0", "C1"}, {"C1", "C2", "C2"}});
    Play(1);
    const auto before = Cells();
    Chain({{0, 0}, {1, 0}});
    EXPECT_EQ(Cells(), before);
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_EQ(Input().LineSegmentCount(), 0u);
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 0u);
    EXPECT_EQ(Count("Connect"), 2);
    EXPECT_EQ(Count("TileMatch"), 0);
}

TEST_F(ChainTest, ChainOfThreeIsDestroyedAndTheBoardSettles) {
    StoreColourOrder(kRefillColours);
    WriteLevel(2, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}});
    Play(2);
    // Press, drag twice, and watch the request raised by the release.
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 1)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(1, 1)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(2, 1)});
    engine.Frames(1);
    EXPECT_EQ(Input().LineSegmentCount(), 2u);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    Board().Enabled = false;  // keep the request in view: stop gravity for one frame
    auto* gravity = Engine::Instance().Systems().Find("GravitySystem");
    gravity->Enabled = false;
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(2, 1)});
    engine.Frames(1);
    ecs::World& world = ecs::World::App();
    const ecs::Entity request = world.First<ApplyGravityData>();
    ASSERT_FALSE(request.IsNull());
    const ApplyGravityData data = world.Get<ApplyGravityData>(request);
    EXPECT_EQ(data.MatchSize, 3);
    EXPECT_EQ(data.MatchIndex, 5);
    EXPECT_EQ(data.MatchDirection, MoveDirection::DiagonalLeft);  // links to the right
    EXPECT_EQ(world.Count<MatchHappenedEvent>(), 1u);
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 3u);
    EXPECT_TRUE(Input().inputLocked);
    EXPECT_EQ(Count("TileMatch"), 1);

    gravity->Enabled = true;
    Board().Enabled = true;
    engine.Frames(30);  // the fall cycle lasts 0.3 s
    const auto cells = Cells();
    // The top row fell into the bottom row; new tiles dropped into the top row.
    EXPECT_EQ(cells[1], (std::vector<std::string>{"C1", "C2", "C1"}));
    for (const std::string& token : cells[0]) {
        EXPECT_TRUE(token == "C3" || token == "C4") << token;
    }
    EXPECT_FALSE(Input().inputLocked);
    EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
    EXPECT_EQ(world.Count<GravityTag>(), 0u);
    EXPECT_GE(Count("TileFalling"), 1);
    // Every visual ended on its cell.
    for (size_t i = 0; i < Board().TileGos.size(); ++i) {
        const Vec3 at = Board().TileGos[i]->transform().position();
        EXPECT_NEAR(at.y, Board().TilePositions[i].y, 1e-4) << "cell " << i;
    }
}

TEST_F(ChainTest, DraggingBackShortensTheChainFromItsEndOnly) {
    StoreColourOrder(kRefillColours);
    WriteLevel(3, {{"C0", "C0", "C0", "C0"}, {"C1", "C2", "C1", "C2"}});
    Play(3);
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
    engine.Frames(1);
    for (const auto& [column, row] : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {1, 0}}) {
        Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(column, row)});
        engine.Frames(1);
    }
    EXPECT_EQ(Input().selectedTiles.size(), 2u);  // A B C B: C is dropped
    EXPECT_EQ(Input().LineSegmentCount(), 1u);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(2, 0)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(0, 0)});  // not adjacent to C
    engine.Frames(1);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(3, 1)});  // other colour
    engine.Frames(1);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(3, 1)});
    engine.Frames(1);
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 1u);
}

TEST_F(ChainTest, PressesOffColourTilesDoNothing) {
    StoreColourOrder(kRefillColours);
    WriteLevel(4, {{"B1", "K0", "E", "H"}, {"C0", "C0", "C0", "C0"}});
    Play(4);
    for (int column = 0; column < 4; ++column) {
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(column, 0)});
        engine.Frames(1);
        EXPECT_FALSE(Input().IsDragging()) << "column " << column;
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(column, 0)});
        engine.Frames(1);
    }
    EXPECT_EQ(Count("Connect"), 0);
}

TEST_F(ChainTest, LongChainKeepsItsLastTileAndMarksItForABooster) {
    StoreColourOrder(kRefillColours);
    WriteLevel(5, {{"C1", "C1", "C1", "C1", "C1", "C1"}, {"C0", "C0", "C0", "C0", "C0", "C0"}});
    Play(5);
    Chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    engine.Frames(1);
    ecs::World& world = ecs::World::App();
    // Five destroyed; the sixth stays, now carrying the booster request.
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 5u);
    const ecs::Entity kept = Board().TileEntities[11];
    ASSERT_TRUE(world.Has<AddBoosterData>(kept));
    EXPECT_EQ(world.Get<AddBoosterData>(kept).MatchSize, 6);
    EXPECT_EQ(Cells()[1][5], "C0");
}

TEST_F(ChainTest, ChainWithBoostersMarksTheFirstAndQueuesTheRest) {
    StoreColourOrder(kRefillColours);
    WriteLevel(6, {{"C1", "C1", "C1", "C1"}, {"C0", "C0", "C0", "C0"}});
    Play(6);
    ecs::World& world = ecs::World::App();
    TileUtils::AddBoosterToTile(Board().TileGos[5], BoosterType::Horizontal, world);
    TileUtils::AddBoosterToTile(Board().TileGos[6], BoosterType::Star, world);
    TileUtils::AddBoosterToTile(Board().TileGos[6], BoosterType::Vertical, world);  // already one
    EXPECT_EQ(Cells()[1], (std::vector<std::string>{"C0", "C0*0", "C0*5", "C0"}));
    const ecs::Entity second = Board().TileEntities[6];
    Chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    EXPECT_EQ(Cells()[1][1], "C0*0!");
    EXPECT_EQ(Input().PendingBoosterTiles, std::vector<ecs::Entity>{second});
    EXPECT_TRUE(Input().IsBoosterExploding());
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 3u);
}

}  // namespace
}  // namespace tb::test
