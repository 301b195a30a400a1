#include <algorithm>
#include <string>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/BoardRequests.h"
#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"
#include "platform/log/Log.h"

namespace tb::test {
namespace {

class SettleTest : public BoardFixture {
  protected:
    // One frame of a move as the player would see it.
    struct Frame {
        bool locked;
        size_t settled;  // GravityFinishedEvents so far
        bool atRest;     // every piece on its cell, nothing waiting to fall
    };

    bool AtRest() {
        if (ecs::World::App().Any<GravityTag>()) {
            return false;
        }
        for (size_t i = 0; i < Board().TileGos.size(); ++i) {
            if (GameObject* visual = Board().TileGos[i]) {
                const Vec3 at = visual->transform().position();
                const Vec3 cell = Board().TilePositions[i];
                if (std::abs(at.x - cell.x) > 1e-4f || std::abs(at.y - cell.y) > 1e-4f) {
                    return false;
                }
            }
        }
        return true;
    }

    std::vector<Frame> Watch(int frames) {
        std::vector<Frame> timeline;
        for (int i = 0; i < frames; ++i) {
            engine.Frames(1);
            timeline.push_back(
                {Input().inputLocked, ecs::World::App().Count<GravityFinishedEvent>(), AtRest()});
        }
        return timeline;
    }
};

// One move: input unlocks once, settled once, after the last landing.
TEST_F(SettleTest, OneMoveUnlocksOnceAndSettlesOnceAfterTheLastLanding) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
        std::vector<std::pair<int, int>> chain;
        int minimumFrames;  // frames after the release: one fall cycle is 18
    };
    const std::vector<Case> cases = {
        {"pieces fall and new ones drop in",
         {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}},
         {{0, 1}, {1, 1}, {2, 1}},
         17},
        {"only new tiles drop in",
         {{"C0", "C0", "C0"}, {"C1", "C1", "C1"}},
         {{0, 0}, {1, 0}, {2, 0}},
         17},
        {"a collectible lands on the bottom and the board falls again",
         {{"K1", "C1", "C2"}, {"C0", "C0", "C0"}, {"H", "C1", "C2"}},
         {{0, 1}, {1, 1}, {2, 1}},
         35},
    };
    int level = 70;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One refill colour, so that every board after the move has a chain
        // and no shuffle follows the fall.
        StoreColourOrder({3});
        WriteLevel(level, c.rows);
        Play(level);
        ++level;
        KeepInView("CheckWinConditionSystem");
        ecs::World& world = ecs::World::App();
        ASSERT_EQ(world.Count<GravityFinishedEvent>(), 0u);
        Chain(c.chain);
        ASSERT_TRUE(Input().inputLocked);
        const std::vector<Frame> timeline = Watch(90);
        int unlocks = 0;
        int settledAt = -1;
        bool wasLocked = true;
        for (size_t i = 0; i < timeline.size(); ++i) {
            const Frame& frame = timeline[i];
            if (wasLocked && !frame.locked) {
                ++unlocks;
                settledAt = static_cast<int>(i);
                EXPECT_TRUE(frame.atRest) << "unlocked at frame " << i << " while pieces fall";
                EXPECT_EQ(frame.settled, 1u) << "settled in the frame it unlocks";
            }
            if (frame.locked) {
                EXPECT_EQ(frame.settled, 0u) << "settled at frame " << i << " while locked";
            }
            wasLocked = frame.locked;
        }
        EXPECT_EQ(unlocks, 1);
        EXPECT_GE(settledAt, c.minimumFrames);
        EXPECT_EQ(timeline.back().settled, 1u);
    }
}

// A move that leaves no chain is followed by a shuffle: the player gets the
// board back once, after the last shuffle's pieces rest, and no shuffle
// moves pieces under a free hand.
TEST_F(SettleTest, AfterAMoveThatLeavesNoChainInputUnlocksOnlyOnceTheShuffleRests) {
    // The bottom row is the move. The two rows above it fall and hold no
    // chain, yet three tiles of C0 that a shuffle can bring together. New
    // tiles drop into the top row from two colours the board has no more of,
    // so the board after the move has a chain only when all three come alike.
    const std::vector<std::vector<std::string>> rows = {
        {"C0", "C1", "C2"}, {"C0", "C3", "C0"}, {"C4", "C4", "C4"}};
    int shuffled = 0;
    for (int level = 90; level < 110 && shuffled == 0; ++level) {
        StoreColourOrder({5, 4});
        WriteLevel(level, rows, {0, 1, 2, 3, 4});
        Play(level);
        KeepInView("CheckWinConditionSystem");
        sounds.clear();
        Chain({{0, 2}, {1, 2}, {2, 2}});
        ASSERT_TRUE(Input().inputLocked);
        const int matchSounds = Count("TileMatch");
        std::vector<int> shufflesSoFar;
        std::vector<Frame> timeline;
        for (int i = 0; i < 240; ++i) {
            timeline.push_back(Watch(1).front());
            shufflesSoFar.push_back(Count("TileMatch") - matchSounds);
        }
        shuffled = shufflesSoFar.back();
        if (shuffled == 0) {
            continue;  // the new tiles came alike: try another deal
        }
        SCOPED_TRACE(fmt::format("level {}, {} shuffles", level, shuffled));
        ASSERT_FALSE(Board().IsStuck());
        int unlocks = 0;
        int unlockedAt = -1;
        for (size_t i = 0; i < timeline.size(); ++i) {
            const bool wasLocked = i == 0 || timeline[i - 1].locked;
            if (wasLocked && !timeline[i].locked) {
                ++unlocks;
                unlockedAt = static_cast<int>(i);
                EXPECT_TRUE(timeline[i].atRest)
                    << "unlocked at frame " << i << " while pieces move";
                EXPECT_EQ(timeline[i].settled, 1u) << "settled in the frame it unlocks";
            }
            if (timeline[i].locked) {
                EXPECT_EQ(timeline[i].settled, 0u) << "settled at frame " << i << " while locked";
            }
        }
        ASSERT_EQ(unlocks, 1);
        EXPECT_EQ(shufflesSoFar[static_cast<size_t>(unlockedAt)], shuffled)
            << "a shuffle came after the board was handed back";
        EXPECT_TRUE(Board().HasPossibleMove());
        // The shuffle's pieces take 0.3 s after the 0.3 s fall.
        EXPECT_GE(unlockedAt, 30);
    }
    EXPECT_GT(shuffled, 0) << "no deal of the new tiles left the board without a chain";
}

TEST_F(SettleTest, ASecondChainDuringTheFallIsIgnored) {
    StoreColourOrder({3, 4});
    WriteLevel(80, {{"C0", "C0", "C0"}, {"C1", "C1", "C1"}});
    Play(80);
    KeepInView("CheckWinConditionSystem");
    KeepInView("UpdateRemainingMovesUiSystem");
    ecs::World& world = ecs::World::App();
    Chain({{0, 0}, {1, 0}, {2, 0}});  // only the new tiles fall
    ASSERT_EQ(world.Count<MatchHappenedEvent>(), 1u);
    Chain({{0, 1}, {1, 1}, {2, 1}});  // four frames into their fall
    EXPECT_EQ(world.Count<MatchHappenedEvent>(), 1u);
    engine.Frames(30);
    EXPECT_EQ(world.Count<MatchHappenedEvent>(), 1u);
    EXPECT_EQ(Cells()[1], (std::vector<std::string>{"C1", "C1", "C1"}));
    EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
    EXPECT_FALSE(Input().inputLocked);
}

TEST_F(SettleTest, APressAndReleaseInOneFrameLeavesNothingSelected) {
    StoreColourOrder({3, 4});
    WriteLevel(81, {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}});
    Play(81);
    // A tap inside one frame.
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(0, 0)});
    engine.Frames(1);
    EXPECT_TRUE(Input().selectedTiles.empty());
    EXPECT_FALSE(Input().IsDragging());
    // The next gesture is the player's own.
    Chain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 1u);
    engine.Frames(30);

    // A release and a new press inside one frame: the old chain ends, the new
    // press starts one.
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 1)});
    engine.Frames(1);
    ASSERT_EQ(Input().selectedTiles.size(), 1u);
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(0, 1)});
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(1, 1)});
    engine.Frames(1);
    ASSERT_EQ(Input().selectedTiles.size(), 1u);
    EXPECT_EQ(Input().selectedTiles[0], Board().TileGos[4]);
    EXPECT_TRUE(Input().IsDragging());
}

TEST_F(SettleTest, AFreshBoardWithoutAChainIsDealtAgainBeforeThePlayerSeesIt) {
    const std::vector<std::vector<std::string>> rows = {{"C0", "C1", "C2", "C0"},
                                                        {"C1", "C2", "C0", "C1"}};
    StoreColourOrder({3});
    WriteLevel(82, rows);
    Play(82);
    EXPECT_TRUE(Board().HasPossibleMove());
    EXPECT_FALSE(Board().IsStuck());
    EXPECT_EQ(Count("TileMatch"), 0) << "dealt without a shuffle's sound";
    // The same pieces, each resting on its own cell.
    std::vector<std::string> built, dealt;
    for (const auto& row : rows) {
        built.insert(built.end(), row.begin(), row.end());
    }
    for (const auto& row : Cells()) {
        dealt.insert(dealt.end(), row.begin(), row.end());
    }
    EXPECT_NE(dealt, built);
    std::sort(built.begin(), built.end());
    std::sort(dealt.begin(), dealt.end());
    EXPECT_EQ(dealt, built);
    EXPECT_TRUE(AtRest());
    const ecs::World& world = ecs::World::App();
    for (int i = 0; i < Board().CellCount(); ++i) {
        EXPECT_EQ(Board().IndexOf(world.Get<TilePosition>(Board().EntityAt(i))), i);
    }
}

TEST_F(SettleTest, ABoardNoShuffleCanSolveStopsShufflingAndIsStuck) {
    StoreColourOrder({5});
    const std::vector<std::vector<std::string>> rows = {{"C0", "C1", "C2", "C3"}};
    // The stuck signal is told once: one warning, one BoardStuckEvent (which
    // the win check takes at once, so the warning is what is counted).
    int stuckWarnings = 0;
    ScopedLogSink sink([&](LogLevel level, std::string_view text) {
        if (level == LogLevel::Warning && text.find("No shuffle") != std::string_view::npos) {
            ++stuckWarnings;
        }
    });
    WriteLevel(83, rows);
    Play(83);
    EXPECT_EQ(Cells(), rows) << "left as it was built";
    EXPECT_TRUE(Board().IsStuck());
    EXPECT_EQ(stuckWarnings, 1);
    // The check a landing makes: a bounded number of shuffles, then none.
    Board().CheckPossibleMoves();
    engine.Frames(60 * 10);
    EXPECT_EQ(Count("TileMatch"), Board::kMaxFutileShuffles);
    engine.Frames(60 * 5);
    EXPECT_EQ(Count("TileMatch"), Board::kMaxFutileShuffles);
    EXPECT_EQ(stuckWarnings, 1);
}

TEST_F(SettleTest, ABoardBuiltStuckEndsTheLevelAsLost) {
    StoreColourOrder({5});
    WriteLevel(86, {{"C0", "C1", "C2", "C3"}});
    Play(86);
    engine.Frames(2);
    EXPECT_GT(Level().losses, 0) << "no move is possible, so the level is lost";
    EXPECT_EQ(Level().wins, 0);
    EXPECT_EQ(ecs::World::App().Count<BoardStuckEvent>(), 0u);
}

TEST_F(SettleTest, NothingOfTheLastLevelIsLeftWhenALevelStartsOrRestarts) {
    StoreColourOrder({3, 4});
    WriteLevel(84, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}});
    WriteLevel(85, {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}});
    ecs::World& world = ecs::World::App();
    const auto leftovers = [&world] {
        return world.Count<MatchHappenedEvent>() + world.Count<TileDestroyedEvent>() +
               world.Count<GravityFinishedEvent>() + world.Count<ApplyGravityData>() +
               world.Count<FillEmptySlotsData>();
    };
    for (const bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "next level");
        Play(84);
        Chain({{0, 1}, {1, 1}, {2, 1}});
        engine.Frames(30);
        world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});  // a request left over
        ASSERT_GT(leftovers(), 0u);
        if (restart) {
            Creation().OnGameRestarted();
        } else {
            Play(85);
        }
        EXPECT_EQ(leftovers(), 0u);
        EXPECT_FALSE(Input().inputLocked);
    }
}

TEST_F(SettleTest, ASettleRequestWithoutAChainPutsNoBoosterRequestOnAnyPiece) {
    struct Case {
        const char* name;
        std::vector<std::vector<std::string>> rows;
    };
    const std::vector<Case> cases = {
        {"a hole in cell 0", {{"H", "C0"}, {"C1", "C2"}}},
        {"a blocker in cell 0", {{"B1", "C0"}, {"C1", "C2"}}},
        {"a new tile drops into cell 0", {{"E", "C0"}, {"C1", "C2"}}},
    };
    int level = 86;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreColourOrder({3});
        WriteLevel(level, c.rows);
        Play(level);
        ++level;
        KeepInView("CheckWinConditionSystem");
        ecs::World& world = ecs::World::App();
        world.Create(ApplyGravityData{0, 0, MoveDirection::Vertical});
        // These boards hold no chain: once a new tile lands they are shuffled
        // (in vain) before the request settles.
        for (int frame = 0; frame < 60 * 5; ++frame) {
            engine.Frames(1);
            EXPECT_EQ(world.Count<AddBoosterData>(), 0u) << "frame " << frame;
        }
        EXPECT_EQ(world.Count<GravityFinishedEvent>(), 1u);
    }
}

}  // namespace
}  // namespace tb::test
