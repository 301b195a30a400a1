/*
 * Drives the board through queued pointer events and checks what a drag selects, what its release
 * does and how the pieces settle afterwards. Each test stores the refill order and writes a level
 * before calling Play, then queues events frame by frame, hands a list of cells to Chain or
 * creates a settle request directly. Results are read from the input state, the board's tokens,
 * and the events and requests in the ECS world. Where a system would consume one of these too
 * early, the test holds that system back first. Cells are written as column, row; the flat index
 * is row times width plus column.
 */
#include "BoardFixture.h"

#include <cmath>
#include <numbers>

#include "board/PieceBehaviours.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/render/SpriteRenderer.h"

namespace tb::test {
namespace {

using ChainTest = BoardFixture;

// Colours 3 and 4 never occur in these boards' own tiles, so refills (from
// the order {3, 4}) are told apart from the tiles that were there.
const std::vector<int> kRefillColours = {3, 4};

// A chain of two is below the three tiles that a match needs, so the release clears the selection,
// leaves input unlocked and raises no match event.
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
    // Two tiles make one link but count two Connects, so the press on the first tile counts as
    // well as the link.
    EXPECT_EQ(Count("Connect"), 2);
    EXPECT_EQ(Count("TileMatch"), 0);
}

TEST_F(ChainTest, ChainOfThreeIsDestroyedAndTheBoardSettles) {
    StoreColourOrder(kRefillColours);
    WriteLevel(2, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}});
    Play(2);
    KeepInView("CheckWinConditionSystem");  // the settle event stays to be counted
    // Press, drag twice, and watch the request raised by the release.
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 1)});
    // Every pointer event gets a frame of its own, so the press and both links are handled one
    // after the other before the selection is checked.
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(1, 1)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(2, 1)});
    engine.Frames(1);
    EXPECT_EQ(Input().LineSegmentCount(), 2u);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    Creation().Enabled = false;  // keep the request in view: stop gravity for one frame
    auto* gravity = Engine::Instance().Systems().Find("GravitySystem");
    gravity->Enabled = false;
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(2, 1)});
    engine.Frames(1);
    ecs::World& world = ecs::World::App();
    const ecs::Entity request = world.First<ApplyGravityData>();
    ASSERT_FALSE(request.IsNull());
    const ApplyGravityData data = world.Get<ApplyGravityData>(request);
    EXPECT_EQ(data.MatchSize, 3);
    // The chain ends at column 2, row 1 of a board three wide: 1 * 3 + 2 = 5.
    EXPECT_EQ(data.MatchIndex, 5);
    EXPECT_EQ(data.MatchDirection, MoveDirection::DiagonalLeft);  // links to the right
    EXPECT_EQ(world.Count<MatchHappenedEvent>(), 1u);
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 3u);
    EXPECT_TRUE(Input().inputLocked);
    EXPECT_EQ(Count("TileMatch"), 1);

    // The request was only read above, not destroyed, so it is still waiting in the world and the
    // fall begins once gravity runs again.
    gravity->Enabled = true;
    Creation().Enabled = true;
    engine.Frames(30);  // the fall cycle lasts 0.3 s
    const auto cells = Cells();
    // The top row fell into the bottom row; new tiles dropped into the top row.
    EXPECT_EQ(cells[1], (std::vector<std::string>{"C1", "C2", "C1"}));
    // The refill order holds only 3 and 4, so one of these tokens in the top row proves that the
    // tile is new and not one that was moved there.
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

// Stepping back onto the tile before the last one removes the last. No other move in this test
// shortens the chain.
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
    // Links C again, so that the two refused moves below both start from a chain of three that
    // ends at C.
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(2, 0)});
    engine.Frames(1);
    // The first tile is already in the chain but is not the one before the last, so reaching it
    // neither cuts the chain back nor adds a tile.
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(0, 0)});  // not adjacent to C
    engine.Frames(1);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    // Column 3, row 1 touches column 2, row 0 diagonally, so distance does not rule it out; only
    // its colour, C2 against C0, does.
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(3, 1)});  // other colour
    engine.Frames(1);
    EXPECT_EQ(Input().selectedTiles.size(), 3u);
    // The pointer is let go over a tile outside the chain, and the three linked tiles still count
    // as a match.
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(3, 1)});
    engine.Frames(1);
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 1u);
}

TEST_F(ChainTest, PressesOffColourTilesDoNothing) {
    StoreColourOrder(kRefillColours);
    WriteLevel(4, {{"B1", "K0", "E", "H"}, {"C0", "C0", "C0", "C0"}});
    Play(4);
    // Presses each tile of the top row in turn. The release at the end of each pass keeps one
    // column's press from running into the next.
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
    KeepInView("UpdateScoreSystem");  // the destroy events stay to be counted
    // Keep the request in view: booster creation would consume it at once.
    Engine::Instance().Systems().Find("BoosterCreationSystem")->Enabled = false;
    Chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
    engine.Frames(1);
    ecs::World& world = ecs::World::App();
    // Five destroyed; the sixth stays, now carrying the booster request.
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 5u);
    // The last tile of the chain is column 5, row 1 of a board six wide: 1 * 6 + 5 = 11.
    const ecs::Entity kept = Board().TileEntities[11];
    ASSERT_TRUE(world.Has<AddBoosterData>(kept));
    // The size counts the whole chain, including the tile that is kept, so it is 6 although only
    // five tiles are destroyed.
    EXPECT_EQ(world.Get<AddBoosterData>(kept).MatchSize, 6);
    EXPECT_EQ(Cells()[1][5], "C0");
}

TEST_F(ChainTest, ChainWithBoostersMarksTheFirstAndQueuesTheRest) {
    StoreColourOrder(kRefillColours);
    WriteLevel(6, {{"C1", "C1", "C1", "C1"}, {"C0", "C0", "C0", "C0"}});
    Play(6);
    ecs::World& world = ecs::World::App();
    // On a board four wide, index 5 is column 1, row 1 and index 6 is column 2, row 1, the two
    // middle tiles of the chain made below.
    TileUtils::AddBoosterToTile(Board().TileGos[5], BoosterType::Horizontal, world);
    TileUtils::AddBoosterToTile(Board().TileGos[6], BoosterType::Star, world);
    // A tile that already has a booster keeps it: the token checked next is still C0*5, from the
    // Star, after this call.
    TileUtils::AddBoosterToTile(Board().TileGos[6], BoosterType::Vertical, world);  // already one
    EXPECT_EQ(Cells()[1], (std::vector<std::string>{"C0", "C0*0", "C0*5", "C0"}));
    const ecs::Entity second = Board().TileEntities[6];
    Chain({{0, 1}, {1, 1}, {2, 1}, {3, 1}});
    // The exclamation mark shows that the first booster in chain order is marked to go off. The
    // second waits in PendingBoosterTiles and gets no mark yet.
    EXPECT_EQ(Cells()[1][1], "C0*0!");
    EXPECT_EQ(Input().PendingBoosterTiles, std::vector<ecs::Entity>{second});
    EXPECT_TRUE(Input().IsBoosterExploding());
    EXPECT_EQ(world.Count<TileDestroyedEvent>(), 2u) << "the plain tiles only";
    EXPECT_EQ(Cells()[1][2], "C0*5") << "the queued booster stays to go off";
}

// Collects the selection line segments whose object is not destroyed. The search can still return
// destroyed ones, and counting those would spoil both the check for a single segment and the check
// that none is left after the release.
std::vector<SelectionLineSegment*> LiveSegments() {
    std::vector<SelectionLineSegment*> live;
    for (SelectionLineSegment* segment :
         SceneGraph::Current().FindObjectsOfType<SelectionLineSegment>(true)) {
        if (!segment->gameObject().IsDestroyed()) {
            live.push_back(segment);
        }
    }
    return live;
}

TEST_F(ChainTest, SelectionLineJoinsTheCentresOfTheLinkedTiles) {
    struct Case {
        const char* name;
        std::pair<int, int> to;
    };
    const Case cases[] = {
        {"right", {1, 1}}, {"left", {0, 1}},     {"down", {1, 2}},
        {"up", {1, 0}},    {"up-right", {2, 0}}, {"down-left", {0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder(kRefillColours);
        WriteLevel(7, {{"C0", "C0", "C0"}, {"C0", "C0", "C0"}, {"C0", "C0", "C0"}});
        Play(7);
        // Drags start at the centre cell. Only the case that ends there starts at column 0, row 1
        // instead, since a link needs two different tiles.
        const std::pair<int, int> from =
            c.to == std::pair{1, 1} ? std::pair{0, 1} : std::pair{1, 1};
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(from.first, from.second)});
        engine.Frames(1);
        Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(c.to.first, c.to.second)});
        engine.Frames(1);
        const auto segments = LiveSegments();
        ASSERT_EQ(segments.size(), 1u);
        ASSERT_NE(segments[0]->sprite, nullptr);
        const Transform& drawn = segments[0]->sprite->transform();
        const SpriteRenderer* sprite = segments[0]->sprite->GetComponent<SpriteRenderer>();
        ASSERT_NE(sprite, nullptr);
        const auto& cells = Board().TilePositions;
        const Vec3 a = cells[static_cast<size_t>(from.second * 3 + from.first)];
        const Vec3 b = cells[static_cast<size_t>(c.to.second * 3 + c.to.first)];
        // Drawn centred on the link, as long as the link, its width along it.
        EXPECT_NEAR(drawn.position().x, (a.x + b.x) / 2, 1e-4);
        EXPECT_NEAR(drawn.position().y, (a.y + b.y) / 2, 1e-4);
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        // Size times world scale gives the drawn extent, so the check holds however the length is
        // split between the two.
        EXPECT_NEAR(sprite->size.x * drawn.lossyScale().x, length, 1e-4);
        EXPECT_NEAR(sprite->size.y * drawn.lossyScale().y, segments[0]->thickness, 1e-4);
        const float angle = drawn.rotation() * std::numbers::pi_v<float> / 180.0f;
        // Compares the direction through cosine and sine rather than as an angle, since one
        // direction has several angles: a link to the left may be 180 or -180 degrees, and both
        // give a cosine of -1 and a sine of 0.
        EXPECT_NEAR(std::cos(angle) * length, b.x - a.x, 1e-3);
        EXPECT_NEAR(std::sin(angle) * length, b.y - a.y, 1e-3);
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(c.to.first, c.to.second)});
        engine.Frames(1);
        // The chain here has two tiles, so this also covers the line of a chain that is dropped
        // without a match.
        EXPECT_TRUE(LiveSegments().empty()) << "the release removes the line";
    }
}

TEST_F(ChainTest, ADragAcrossTheCornerLinksTheDiagonalTile) {
    StoreColourOrder(kRefillColours);
    WriteLevel(11, {{"C0", "C0"}, {"C1", "C0"}});
    Play(11);
    const auto& cells = Board().TilePositions;
    // The middle of cells 0 and 3, which are diagonal neighbours on a board two wide, is the point
    // where all four tiles meet.
    const Vec3 corner = (cells[0] + cells[3]) * 0.5f;
    // Just off the corner, towards the tile on the right.
    const Vec2 nearCorner = Camera::Main()->WorldToScreen(corner + Vec3{0.06f, 0.06f, 0});
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, nearCorner});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(1, 1)});
    engine.Frames(1);
    // The tile on the right is C0 too, so it could be linked by colour. If the point near the
    // corner had picked it up, the chain would hold three tiles, with that one second.
    ASSERT_EQ(Input().selectedTiles.size(), 2u);
    EXPECT_EQ(Input().selectedTiles[1], Board().TileGos[3]);
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(1, 1)});
    engine.Frames(1);
}

TEST_F(ChainTest, AShuffleOnTheFirstLandingLeavesEveryPieceOnItsCell) {
    // After the fall no tile has two same-coloured neighbours whatever the
    // refills are (refills draw 4 and 5, which the board's tiles never use,
    // and two refills are at most one neighbour of each other).
    StoreColourOrder({4, 5});
    WriteLevel(10, {{"C0", "C1"}, {"E", "E"}, {"C2", "C3"}});
    Play(10);
    // A bare settle request starts the fall without a chain, so the pieces drop into the empty
    // middle row and new tiles fill in behind them.
    ecs::World::App().Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
    // The falls end at 0.3 s and set off the shuffle, whose moves end 0.3 s
    // later; the re-check shuffles again at 0.8 s.
    engine.Frames(42);
    // No chain is released in this test, so this count comes from the shuffle and shows that it
    // took place.
    EXPECT_GE(Count("TileMatch"), 1);
    const auto& b = Board();
    for (size_t i = 0; i < b.TileGos.size(); ++i) {
        ASSERT_NE(b.TileGos[i], nullptr) << "cell " << i;
        const Vec3 at = b.TileGos[i]->transform().position();
        EXPECT_NEAR(at.x, b.TilePositions[i].x, 1e-4) << "cell " << i;
        EXPECT_NEAR(at.y, b.TilePositions[i].y, 1e-4) << "cell " << i;
    }
}

// The cases mix link directions so that only the last link can explain the result. In the chain
// with a step back, column 1, row 0 is reached again and drops column 1, row 1; the chain then
// ends at column 2, row 0, which is index 2, with a link going up.
TEST_F(ChainTest, TheLastLinkSetsTheMatchDirectionAndTheLastPlainTileTheMatchCell) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> chain;
        MoveDirection direction;
        int matchIndex;
    };
    // Links to the right record DiagonalLeft; every other link DiagonalRight.
    const std::vector<Case> cases = {
        {"ends going right", {{0, 1}, {0, 0}, {1, 0}}, MoveDirection::DiagonalLeft, 1},
        {"ends going left", {{1, 1}, {2, 1}, {1, 0}}, MoveDirection::DiagonalRight, 1},
        {"ends going up",
         {{0, 0}, {1, 0}, {1, 1}, {1, 0} /* back */, {2, 1}, {2, 0}},
         MoveDirection::DiagonalRight,
         2},
        {"ends going down", {{0, 0}, {1, 0}, {1, 1}}, MoveDirection::DiagonalRight, 4},
        {"ends going down-right", {{0, 0}, {0, 1}, {1, 0}, {2, 1}}, MoveDirection::DiagonalLeft, 5},
        {"ends going up-left", {{2, 0}, {2, 1}, {1, 0}}, MoveDirection::DiagonalRight, 1},
    };
    int level = 30;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder(kRefillColours);
        WriteLevel(level, {{"C0", "C0", "C0"}, {"C0", "C0", "C0"}});
        Play(level);
        ++level;
        // With gravity off, the request raised by the release stays in the world to be read.
        Engine::Instance().Systems().Find("GravitySystem")->Enabled = false;
        Chain(c.chain);
        ecs::World& world = ecs::World::App();
        const ecs::Entity request = world.First<ApplyGravityData>();
        ASSERT_FALSE(request.IsNull());
        EXPECT_EQ(world.Get<ApplyGravityData>(request).MatchDirection, c.direction);
        EXPECT_EQ(world.Get<ApplyGravityData>(request).MatchIndex, c.matchIndex);
        // Removed before gravity is switched on again, so that it starts no fall and the next case
        // does not find it in place of its own request.
        world.Destroy(request);
        Engine::Instance().Systems().Find("GravitySystem")->Enabled = true;
    }
}

TEST_F(ChainTest, PopupsAndTheEndGameSequenceHoldThePointerWithoutDroppingTheChain) {
    struct Case {
        const char* name;
        void (*hold)(FakeLevelInPlay&, bool);
    };
    const Case cases[] = {
        {"a popup", [](FakeLevelInPlay& level, bool on) { level.popupsOpen = on ? 1 : 0; }},
        {"the end-game sequence",
         [](FakeLevelInPlay& level, bool on) { level.endGameSequence = on; }},
    };
    int level = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder(kRefillColours);
        WriteLevel(level, {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}});
        Play(level);
        ++level;
        FakeLevelInPlay& inPlay = Level();
        // Taken afresh for each case, so the checks below measure only the matches made since this
        // point.
        const size_t matches = ecs::World::App().Count<MatchHappenedEvent>();
        // A press while held is not seen.
        c.hold(inPlay, true);
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
        engine.Frames(1);
        EXPECT_FALSE(Input().IsDragging());
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(0, 0)});
        engine.Frames(1);
        c.hold(inPlay, false);
        // A chain held when the hold begins stays selected through a release.
        Chain({{0, 0}, {1, 0}});  // two tiles: dropped, nothing spent
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
        engine.Frames(1);
        for (const int column : {1, 2}) {
            Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(column, 0)});
            engine.Frames(1);
        }
        c.hold(inPlay, true);
        // This release falls within the hold, so the input does not see it and the three tiles
        // stay selected with their two links.
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(2, 0)});
        engine.Frames(1);
        EXPECT_EQ(Input().selectedTiles.size(), 3u);
        EXPECT_EQ(Input().LineSegmentCount(), 2u);
        EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), matches);
        c.hold(inPlay, false);
        // Runs frames with the hold lifted, so that a release kept back until now would show up as
        // a new match.
        engine.Frames(2);
        EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), matches)
            << "the release made meanwhile is not seen later";
        // Released from outside, the chain resolves.
        Input().OnMouseUp();
        EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), matches + 1);
        EXPECT_EQ(Input().LineSegmentCount(), 0u);
    }
}

TEST_F(ChainTest, AMoveInWhichNothingAboveMovesSettlesOnceAfterItsLastFall) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::pair<int, int>> chain;  // none: a bare settle request
        bool falls;
    };
    const std::vector<Case> cases = {
        {"a full board (after a swap)", {{"C0", "C1"}, {"C1", "C0"}}, {}, false},
        {"only new tiles drop in",
         {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}},
         {{0, 0}, {1, 0}, {2, 0}},
         true},
        {"a chain right under grass: nothing falls or drops in",
         {{"B0", "B0", "B0"}, {"C0", "C0", "C0"}, {"C1", "C2", "C1"}},
         {{0, 1}, {1, 1}, {2, 1}},
         false},
    };
    int level = 50;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder(kRefillColours);
        WriteLevel(level, c.rows);
        Play(level);
        ++level;
        KeepInView("CheckWinConditionSystem");
        // Sound counts add up over the cases, so they are cleared for the exact TileFalling count
        // below.
        sounds.clear();
        ecs::World& world = ecs::World::App();
        if (c.chain.empty()) {
            // A chain's release locks the input by itself; a bare request does not come from a
            // release, so the lock is set by hand for the settle to lift.
            Input().LockInput();
            world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
        } else {
            Chain(c.chain);
            EXPECT_TRUE(Input().inputLocked);
        }
        engine.Frames(1);
        // Unlocked at once only when nothing is left to fall.
        EXPECT_EQ(Input().inputLocked, c.falls);
        // Thirty frames are 0.5 s, longer than a fall cycle of 0.3 s, so a second settle event
        // straight after the first would be counted too.
        engine.Frames(30);
        EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
        // One sound stands for the whole cycle: three new tiles drop in together in the second
        // case, and the count is still 1.
        EXPECT_EQ(Count("TileFalling"), c.falls ? 1 : 0);
        EXPECT_FALSE(Input().inputLocked);
    }
}

TEST_F(ChainTest, AFallCycleLastsLessDuringTheEndGameSequence) {
    struct Case {
        const char* name;
        bool endGame;
        int framesBeforeTheEnd;  // at 60 frames a second
    };
    const Case cases[] = {{"in play: 0.3 s", false, 16}, {"end-game sequence: 0.12 s", true, 6}};
    int level = 60;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The refill makes a chain of C3, so that no shuffle follows the fall.
        StoreColourOrder({3});
        // C3 and C1 fall to the bottom row and two new C3 tiles fill the top, so three touching C3
        // tiles are there to be linked.
        WriteLevel(level, {{"C3", "C1"}, {"E", "E"}});
        Play(level);
        ++level;
        KeepInView("CheckWinConditionSystem");
        Level().endGameSequence = c.endGame;
        ecs::World& world = ecs::World::App();
        const size_t before = world.Count<GravityFinishedEvent>();
        world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
        // Counted from the request, 17 frames are about 0.283 s and 7 frames about 0.117 s, each
        // just short of its cycle of 0.3 s or 0.12 s.
        engine.Frames(1 + c.framesBeforeTheEnd);
        EXPECT_EQ(world.Count<GravityFinishedEvent>(), before);
        // Two more frames bring the totals to about 0.317 s and 0.15 s, past the end of either
        // cycle, so the settle event must have come by now.
        engine.Frames(2);
        EXPECT_EQ(world.Count<GravityFinishedEvent>(), before + 1);
    }
}

}  // namespace
}  // namespace tb::test
