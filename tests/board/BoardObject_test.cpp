/*
 * Checks how the board systems are wired together and how the board numbers its cells. The system
 * tests each start a headless engine, add the board systems to its runner and look at the order
 * within both groups, the level switch and the one board the systems share. The expected orders
 * are literal lists, so adding, removing or moving a system means changing them here too. The cell
 * test needs no engine and sizes a bare Board by hand.
 */
#include <string>
#include <string_view>
#include <vector>

#include "BoardFixture.h"
#include "board/Board.h"
#include "board/BoardSystems.h"

namespace tb::test {
namespace {

std::vector<std::string> Names(const std::vector<ecs::System*>& systems) {
    std::vector<std::string> names;
    for (const ecs::System* system : systems) {
        names.push_back(system->Name());
    }
    return names;
}

// Copies the views into strings, so that the lists can be compared with the expected vectors of
// std::string.
std::vector<std::string> Strings(const std::vector<std::string_view>& views) {
    return {views.begin(), views.end()};
}

TEST(BoardSystemsTest, RunInTheOrderTheBoardRulesNeed) {
    HeadlessEngine engine(60);
    ecs::SystemRunner& systems = Engine::Instance().Systems();
    AddBoardSystems(systems);
    AddBoardSystems(systems);  // a second call adds nothing
    // Simulation: build, fall, refill; then the move is counted before the
    // settled board is judged, and the goals and score after it; then the
    // countdown and the level map's hand-over.
    const std::vector<std::string> simulation = {"LevelCreationSystem",
                                                 "GravitySystem",
                                                 "FillEmptySlotsSystem",
                                                 "BoosterCreationSystem",
                                                 "BoosterResolutionSystem",
                                                 "UpdateRemainingMovesUiSystem",
                                                 "CheckWinConditionSystem",
                                                 "CollectTilesGoalTrackingSystem",
                                                 "UpdateScoreSystem",
                                                 "CollectSlotsGoalTrackingSystem",
                                                 "CollectBlockersGoalTrackingSystem",
                                                 "CollectCollectiblesGoalTrackingSystem",
                                                 "LevelCountdownSystem",
                                                 "CrusherPowerupResolutionSystem",
                                                 "BombPowerupResolutionSystem",
                                                 "SwapPowerupResolutionSystem",
                                                 "ColorBombPowerupResolutionSystem"};
    EXPECT_EQ(Names(systems.Systems(ecs::SystemGroup::Simulation)), simulation);
    // Presentation: the player's chain, then the falls it caused.
    const std::vector<std::string> presentation = {"PlayerInputSystem", "AnimateGravitySystem"};
    EXPECT_EQ(Names(systems.Systems(ecs::SystemGroup::Presentation)), presentation);
    // BoardSystemNames() gives one flat list: the seventeen simulation names first, then the two
    // of presentation.
    std::vector<std::string> all = simulation;
    all.insert(all.end(), presentation.begin(), presentation.end());
    EXPECT_EQ(Strings(BoardSystemNames()), all);
}

TEST(BoardSystemsTest, TheLevelSwitchTurnsEveryLevelSystemAndNothingElse) {
    HeadlessEngine engine(60);
    ecs::SystemRunner& systems = Engine::Instance().Systems();
    AddBoardSystems(systems);
    const std::vector<std::string> level = Strings(LevelSystemNames());
    // These are the same nineteen names, in the same order, as the whole board list in the test
    // above.
    EXPECT_EQ(
        level,
        (std::vector<std::string>{
            "LevelCreationSystem", "GravitySystem", "FillEmptySlotsSystem", "BoosterCreationSystem",
            "BoosterResolutionSystem", "UpdateRemainingMovesUiSystem", "CheckWinConditionSystem",
            "CollectTilesGoalTrackingSystem", "UpdateScoreSystem", "CollectSlotsGoalTrackingSystem",
            "CollectBlockersGoalTrackingSystem", "CollectCollectiblesGoalTrackingSystem",
            "LevelCountdownSystem", "CrusherPowerupResolutionSystem", "BombPowerupResolutionSystem",
            "SwapPowerupResolutionSystem", "ColorBombPowerupResolutionSystem", "PlayerInputSystem",
            "AnimateGravitySystem"}));
    // On, off and on again: the switch has to work in both directions, and a system once turned
    // off has to come back.
    for (const bool enabled : {true, false, true}) {
        SCOPED_TRACE(enabled ? "on" : "off");
        SetLevelSystemsEnabled(systems, enabled);
        for (const std::string& name : level) {
            EXPECT_EQ(systems.Find(name)->Enabled, enabled) << name;
        }
    }
}

TEST(BoardSystemsTest, EverySystemWorksOnTheOneBoard) {
    HeadlessEngine engine(60);
    AddBoardSystems(Engine::Instance().Systems());
    Board* board = BoardInPlay();
    // Ends the test on null, because the board is dereferenced below.
    ASSERT_NE(board, nullptr);
    // Compares addresses, not contents: with a copy of the board the systems would change
    // different cells.
    EXPECT_EQ(board, &Engine::Instance().Systems().Get<LevelCreationSystem>()->GetBoard());
    EXPECT_EQ(board->Input(), Engine::Instance().Systems().Get<PlayerInputSystem>());
}

TEST(BoardCellsTest, IndicesAndPositionsRoundTripInRowMajorOrder) {
    // A bare board of 4 by 3. The entity list is sized by hand to Width times Height, 12, to match
    // the indices 0 to 11.
    Board board;
    board.Width = 4;
    board.Height = 3;
    board.TileEntities.assign(12, ecs::NullEntity);
    struct Case {
        int column, row, index;
    };
    for (const Case& c :
         {Case{0, 0, 0}, Case{3, 0, 3}, Case{0, 1, 4}, Case{2, 1, 6}, Case{3, 2, 11}}) {
        SCOPED_TRACE(c.index);
        // An index is row * Width + column, so (2, 1) is 1 * 4 + 2 = 6. PositionOf undoes it: 6 /
        // 4 gives row 1, and the remainder 2 is the column.
        EXPECT_EQ(board.IndexOf(c.column, c.row), c.index);
        EXPECT_EQ(board.IndexOf(TilePosition{c.column, c.row}), c.index);
        const TilePosition cell = board.PositionOf(c.index);
        EXPECT_EQ(cell.X, c.column);
        EXPECT_EQ(cell.Y, c.row);
        EXPECT_TRUE(board.Contains(c.column, c.row));
        EXPECT_TRUE(board.Contains(c.index));
    }
    // One step past each of the four edges. (4, 0) would work out to index 4, which is the real
    // cell (0, 1), so the column has to be checked by itself and not just the index.
    for (const auto& [column, row] : {std::pair{-1, 0}, {4, 0}, {0, -1}, {0, 3}}) {
        EXPECT_FALSE(board.Contains(column, row)) << column << "," << row;
    }
    EXPECT_FALSE(board.Contains(-1));
    EXPECT_FALSE(board.Contains(12));
    // Lookups just past either end of 0 to 11 give a null entity or a null pointer instead of
    // reading outside the lists.
    EXPECT_TRUE(board.EntityAt(12).IsNull());
    EXPECT_EQ(board.VisualAt(-1), nullptr);
    EXPECT_EQ(board.AllCells().size(), 12u);
}

}  // namespace
}  // namespace tb::test
