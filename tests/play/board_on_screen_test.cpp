#include <string>
#include <vector>

#include "LevelScreenFixture.h"
#include "board/LevelCountdownSystem.h"
#include "board/PieceBehaviours.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardEvents.h"
#include "model/LevelJson.h"
#include "platform/audio/Audio.h"
#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/ecs/World.h"
#include "platform/engine/AppLifecycle.h"
#include "support/GoalRecords.h"

// The board as the game screen plays it: the road into a level, the screen
// closing under the board, restarts, and the limit's clock, which the
// screen starts and holds.

namespace tb::test {
namespace {

using BoardObjectTest = LevelScreenFixture;

TEST_F(BoardObjectTest, ForgetsItsSceneAndItsCellsWhenTheGameSceneCloses) {
    WriteLevel(1, {{"C0", "C0", "C1"}, {"C1", "C2", "C2"}});
    Play(1);
    ASSERT_TRUE(Board().HasBoard());
    ASSERT_NE(Board().Pools(), nullptr);
    EXPECT_EQ(Board().RoutineOwner(), &Board().Pools()->gameObject());
    EXPECT_EQ(Board().LevelInPlay(), static_cast<ILevelInPlay*>(SessionInScene()));
    Scenes::Register(2, "LevelMap", [] {});
    Scenes::Load(2);
    engine.Frames(2);
    EXPECT_FALSE(Board().HasBoard());
    EXPECT_EQ(Board().LevelInPlay(), nullptr);
    EXPECT_EQ(Board().Pools(), nullptr);  // the new scene has none
}

using LevelCreationTest = LevelScreenFixture;

// The road into a level hands the game scene a request; the level's session
// reads the record once and the board is built from that one reading.
TEST_F(LevelCreationTest, TheRequestGoesToTheSceneAndTheBoardIsBuiltFromTheSessionsOneReading) {
    WriteLevel(6, {{"C0", "C1", "C2"}, {"C2", "C1", "C0"}});
    RequestLevel({6, LevelEntry::LevelMap, std::nullopt});
    EXPECT_EQ(Prefs::GetInt("last_selected_level", 0), 6) << "the chosen level is stored at once";
    // The file changes after the session has read it: the board keeps to the reading.
    Scenes::Load(3);
    engine.Frames(1);
    ASSERT_NE(SessionInScene(), nullptr);
    ASSERT_NE(SessionInScene()->PlayedLevel(), nullptr);
    WriteLevel(6, {{"C1", "C1", "C1"}, {"C1", "C1", "C1"}});
    engine.Frames(2);
    CloseStartPopups();
    EXPECT_EQ(Cells(),
              (std::vector<std::vector<std::string>>{{"C0", "C1", "C2"}, {"C2", "C1", "C0"}}));
    EXPECT_EQ(Session().ShownLevelNumber(), 6);
    EXPECT_EQ(Session().Request().From, LevelEntry::LevelMap);
    // The request was taken: the next load with none asked plays level 1 as it is.
    EXPECT_EQ(TakeLevelRequest().From, LevelEntry::Direct);
}

TEST_F(LevelCreationTest, ARequestThatBringsItsRecordIsPlayedWithoutAFile) {
    ReadProblems problems;
    std::optional<LevelData> record =
        LevelFromJson(LevelRecord(40, {{"C0", "C2"}, {"C1", "C0"}}, {0, 1, 2}), problems);
    ASSERT_TRUE(record);
    RequestLevel({40, LevelEntry::LevelMap, std::move(record)});
    Scenes::Load(3);
    engine.Frames(3);
    CloseStartPopups();
    EXPECT_EQ(Cells(), (std::vector<std::vector<std::string>>{{"C0", "C2"}, {"C1", "C0"}}));
}

using ChainTest = LevelScreenFixture;

// Colours 3 and 4 never occur in these boards' own tiles, so refills (from
// the order {3, 4}) are told apart from the tiles that were there.
const std::vector<int> kRefillColours = {3, 4};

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

TEST_F(ChainTest, RestartWhileAChainIsHeldRemovesItsLine) {
    StoreColourOrder(kRefillColours);
    WriteLevel(8, {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}});
    Play(8);
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(1, 0)});
    engine.Frames(1);
    ASSERT_EQ(LiveSegments().size(), 1u);
    // The restart comes from a popup, over which the finger lifts unseen.
    GameScreen::InScene()->Session().SetHeldPopupCount(1);
    Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(1, 0)});
    engine.Frames(1);
    ASSERT_EQ(LiveSegments().size(), 1u) << "a chain is held while a popup is open";
    GameScreen::InScene()->RestartGame();
    GameScreen::InScene()->Session().SetHeldPopupCount(0);
    engine.Frames(1);
    EXPECT_TRUE(LiveSegments().empty());
    EXPECT_TRUE(Input().selectedTiles.empty());
    EXPECT_FALSE(Input().IsDragging());
    // The rebuilt board plays as before.
    Chain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 1u);
}

TEST_F(ChainTest, LeavingTheGameWhileAChainIsHeldForgetsItsTiles) {
    StoreColourOrder(kRefillColours);
    WriteLevel(9, {{"C0", "C0", "C0"}, {"C1", "C2", "C1"}});
    Play(9);
    Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(0, 0)});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(1, 0)});
    engine.Frames(1);
    Scenes::Load(1);
    engine.Frames(2);
    Pointer::Queue({PointerEvent::Kind::Up, {0, 0}});
    engine.Frames(1);
    EXPECT_TRUE(Input().selectedTiles.empty());
    EXPECT_EQ(Input().LineSegmentCount(), 0u);
    // Coming back starts clean (the old scene's objects are never touched).
    Play(9);
    EXPECT_TRUE(LiveSegments().empty());
    Chain({{0, 0}, {1, 0}, {2, 0}});
    EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 1u);
}

using Rows = std::vector<std::vector<std::string>>;

const auto Tiles = GoalType::CollectTiles;
const auto Slots = GoalType::CollectSlots;

// Three in a row of colour 0 across the middle row, nothing else to chain.
const Rows kRowOfThree = {{"C1", "C2", "C1"}, {"C0", "C0", "C0"}, {"C2", "C1", "C2"}};
const std::vector<std::pair<int, int>> kMiddleRow = {{0, 1}, {1, 1}, {2, 1}};

class GoalsAndLimitsTest : public LevelScreenFixture {
  protected:
    void SetUp() override {
        LevelScreenFixture::SetUp();
        Audio::SetObserver([this](bool started, const std::string& clip) {
            if (started) {
                played.push_back(clip);
            }
        });
    }
    void TearDown() override {
        Audio::SetObserver({});
        LevelScreenFixture::TearDown();
    }

    // Writes and opens a level; refills come in colour 5, which no goal here counts.
    void Open(int number, const Rows& rows, const std::vector<nlohmann::json>& goals,
              LimitType limitType = LimitType::Move, int limit = 20, std::vector<int> order = {5}) {
        StoreColourOrder(order);
        WriteLevelFile(levels.Path(), number,
                       GoalsLevelRecord(number, rows, goals, limitType, limit, order));
        Play(number);
    }

    std::vector<int> Remaining() {
        std::vector<int> remaining;
        for (size_t i = 0; i < Screen().Session().Goals().Count(); ++i) {
            remaining.push_back(Screen().Session().Goals().Goal(i).Amount());
        }
        return remaining;
    }
    static UpdateRemainingMovesUiSystem& Moves() {
        return *Engine::Instance().Systems().Get<UpdateRemainingMovesUiSystem>();
    }
    static LevelCountdownSystem& Countdown() {
        return *Engine::Instance().Systems().Get<LevelCountdownSystem>();
    }
    int Played(const std::string& clip) const {
        return static_cast<int>(std::count(played.begin(), played.end(), clip));
    }
    // A chain, then the time for the board to settle (a fall cycle is 0.3 s).
    void Move(const std::vector<std::pair<int, int>>& cells) {
        Chain(cells);
        engine.Frames(60);
    }

    std::vector<std::string> played;
};

TEST_F(GoalsAndLimitsTest, ATimedLevelCountsDownFromItsLimitAndChainsSpendNoMoves) {
    Open(1, kRowOfThree, {test::GoalRecord(Tiles, 4, 50)}, LimitType::Time, 75);
    EXPECT_EQ(Screen().LimitCaption(), "Time");
    EXPECT_EQ(Screen().LimitAmount(), "01:15");
    EXPECT_FALSE(Countdown().IsRunning()) << "armed 2.5 s after the start";
    Move(kMiddleRow);
    EXPECT_FALSE(Screen().Session().Lost())
        << "a move before the countdown starts has all the time";
    engine.Frames(120);
    // The free powerup's notice (at 2 s) holds the countdown while it is up.
    CloseStartPopups();
    engine.Frames(6);
    EXPECT_TRUE(Countdown().IsRunning());
    const float armed = Countdown().TimeLeft();
    EXPECT_LT(armed, 75.0f);
    engine.Frames(60);
    EXPECT_NEAR(Countdown().TimeLeft(), armed - 1.0f, 0.02f);
    EXPECT_EQ(Screen().LimitAmount(),
              UpdateRemainingMovesUiSystem::FormatTime(Countdown().TimeLeft()));
    Move(kMiddleRow);
    EXPECT_EQ(Screen().LimitCaption(), "Time") << "a chain does not write a move count";
}

TEST_F(GoalsAndLimitsTest, TheCountdownStandsStillWhileThePlayerCannotPlay) {
    struct Case {
        const char* name;
        void (*hold)(GameScreen&, bool);
    };
    const Case cases[] = {
        {"a popup is open",
         [](GameScreen& s, bool on) { s.Session().SetHeldPopupCount(on ? 1 : 0); }},
        {"a powerup is armed",
         [](GameScreen& s, bool on) { on ? s.Overlay().Enable() : s.Overlay().HideNow(); }},
        // Coming back finds the level paused; continuing lets the clock run.
        {"the app is in the background",
         [](GameScreen& s, bool on) {
             AppLifecycle::SetInBackground(on);
             if (!on) {
                 s.CloseCurrentPopup();
             }
         }},
    };
    int number = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Open(number++, kRowOfThree, {test::GoalRecord(Tiles, 4, 50)}, LimitType::Time, 30);
        engine.Frames(160);
        CloseStartPopups();
        engine.Frames(6);
        const float before = Countdown().TimeLeft();
        c.hold(Screen(), true);
        engine.Frames(120);
        EXPECT_EQ(Countdown().TimeLeft(), before);
        c.hold(Screen(), false);
        engine.Frames(60);
        EXPECT_NEAR(Countdown().TimeLeft(), before - 1.0f, 0.02f);
    }
}

TEST_F(GoalsAndLimitsTest, RunningOutOfTimeLosesAndThenTilesNoLongerCount) {
    Open(1, kRowOfThree, {test::GoalRecord(Tiles, 0, 50), test::GoalRecord(Slots, 1, 2)},
         LimitType::Time, 2);
    engine.Frames(150);  // armed 2.5 s after the start
    CloseStartPopups();  // the free powerup's notice would hold the clock
    engine.Frames(30);   // then half a second
    EXPECT_FALSE(Screen().Session().Lost()) << "over one second left";
    engine.Frames(90);
    EXPECT_TRUE(Screen().Session().Lost());
    EXPECT_TRUE(Screen().Session().IsOutOfTime());
    EXPECT_FALSE(Screen().Session().Won());
    ecs::World::App().Create(TileDestroyedEvent{ColorTileType::Color1});
    ecs::World::App().Create(SlotDestroyedEvent{SlotType::Ice});
    engine.Frames(1);
    EXPECT_EQ(Remaining(), (std::vector<int>{50, 1}));
}

TEST_F(GoalsAndLimitsTest, WinningATimedLevelStopsItsCountdown) {
    Open(1, kRowOfThree, {test::GoalRecord(Tiles, 0, 3)}, LimitType::Time, 30);
    engine.Frames(160);
    CloseStartPopups();
    ASSERT_TRUE(Countdown().IsRunning());
    Move(kMiddleRow);
    ASSERT_TRUE(Screen().Session().Won());
    EXPECT_FALSE(Countdown().IsRunning());
    const float left = Countdown().TimeLeft();
    engine.Frames(120);
    EXPECT_EQ(Countdown().TimeLeft(), left);
    EXPECT_FALSE(Screen().Session().Lost());
}

TEST_F(GoalsAndLimitsTest, ARestartStartsGoalsScoreAndMovesOver) {
    Open(1, kRowOfThree, {test::GoalRecord(Tiles, 0, 3), test::GoalRecord(Tiles, 1, 9)},
         LimitType::Move, 5);
    Move(kMiddleRow);
    ASSERT_EQ(Remaining(), (std::vector<int>{0, 9}));
    ASSERT_GT(Screen().Session().State().Score, 0);
    ASSERT_EQ(Moves().NumRemainingMoves(), 4);
    Screen().RestartGame();
    engine.Frames(3);
    EXPECT_EQ(Remaining(), (std::vector<int>{3, 9}));
    EXPECT_EQ(Screen().Session().State().Score, 0);
    EXPECT_EQ(Screen().ShownScore(), 0);
    EXPECT_EQ(Moves().NumRemainingMoves(), 5);
    EXPECT_EQ(Screen().LimitAmount(), "5");
    Move(kMiddleRow);
    EXPECT_EQ(Remaining(), (std::vector<int>{0, 9}));
    EXPECT_EQ(Played("ReachedGoal"), 2) << "reached once in each attempt";
}

}  // namespace
}  // namespace tb::test
