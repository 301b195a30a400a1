/*
 * Plays prepared boards on the game screen and checks what each powerup does to them, what it
 * costs and when it is put away. A test lays out a grid with PlayGrid, arms a powerup through the
 * overlay, sends pointer events one frame at a time and compares the cells read back with the grid
 * it expects. Arming needs a stored unit, so the tests set or add units first. The overlay, the
 * resolving system and the input lock each hold part of the armed state, and the tests check them
 * against one another.
 */
#include "LevelScreenFixture.h"
#include "board/BoosterEffects.h"
#include "board/PowerupResolutionSystem.h"
#include "model/BoardEvents.h"
#include "platform/core/GameObject.h"
#include "platform/input/Keys.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "play/GameScreen.h"
#include "play/PowerupSelection.h"
#include "progress/PlayerProgress.h"
#include "support/BoosterGrids.h"

namespace tb::test {
namespace {

// Booster grids played on the game screen, whose powerup buttons and overlay arm the powerups.
using BoosterFixture = BoosterGrids<LevelScreenFixture>;

// Down, Move and Up each queue one pointer event at the centre of interest, a cell given as column
// and row, and then run one frame. Events therefore arrive one per frame and the board has reacted
// when the helper returns.
class PowerupTest : public BoosterFixture {
  protected:
    // Arms the powerup as its button does, with one unit bought for it.
    void Arm(PowerupType type) {
        // ArmPowerup refuses when no unit is stored, so one is added for it to spend. The stored
        // count is the same afterwards as before.
        PlayerProgress::AddPowerupUnits(type, 1);
        ASSERT_TRUE(ArmPowerup(type, &GameScreen::InScene()->Overlay()));
        // The frame lets the powerup's system take up the request; Armed asks that system, not the
        // overlay.
        engine.Frames(1);
    }
    void Down(int column, int row) {
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(column, row)});
        engine.Frames(1);
    }
    void Move(int column, int row) {
        Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(column, row)});
        engine.Frames(1);
    }
    void Up(int column, int row) {
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(column, row)});
        engine.Frames(1);
    }
    // There is no direct setter, so the difference is added: with 1 unit stored and 3 wanted it
    // adds 2, with 5 stored and 2 wanted it adds -3.
    static void SetUnits(PowerupType type, int units) {
        PlayerProgress::AddPowerupUnits(type, units - PlayerProgress::PowerupUnits(type));
    }
    // Asks the system that carries out the powerup whether it is waiting for a target. The names
    // have to stay in the order of ToInt(type): crusher, bomb, swap, colour bomb. A system that is
    // not found, or is of another class, counts as not armed.
    bool Armed(PowerupType type) {
        const char* names[] = {"CrusherPowerupResolutionSystem", "BombPowerupResolutionSystem",
                               "SwapPowerupResolutionSystem", "ColorBombPowerupResolutionSystem"};
        auto* system = dynamic_cast<PowerupResolutionSystem*>(
            Engine::Instance().Systems().Find(names[ToInt(type)]));
        return system && system->IsResolvingPowerup();
    }
};

// One tap on one board. The result is a mask laid over the starting grid: a dot leaves the cell as
// it was, an x clears it, and an s takes away only the slot, as for the jelly under an empty cell.
struct TapCase {
    const char* name;
    PowerupType powerup;
    std::vector<std::string> rows;  // empty: the base board
    // Tokens written over single cells of the board, each given as column, row and token.
    std::vector<Put> put;
    // Column first, then row, counted from the top left.
    std::pair<int, int> tap;
    std::vector<std::string> result;  // empty: the tap misses, the powerup stays armed
};

// What each powerup's one tap clears, on tiles, slots, every blocker kind,
// boosters, holes, empty cells and collectibles.
const std::vector<TapCase> kTaps = {
    {"crusher on a tile: that tile only",
     PowerupType::Crusher,
     {},
     {},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on a tile on ice: the tile and the ice",
     PowerupType::Crusher,
     {},
     {{2, 2, "C1/1"}},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on a booster: gone without exploding",
     PowerupType::Crusher,
     {},
     {{2, 2, "C1*5"}},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on the jelly of an empty cell",
     PowerupType::Crusher,
     {},
     {{2, 2, "E/2"}},
     {2, 2},
     {".....", ".....", "..s..", ".....", "....."}},
    {"crusher on grass",
     PowerupType::Crusher,
     {},
     {{2, 2, "B0"}},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on stone",
     PowerupType::Crusher,
     {},
     {{2, 2, "B1"}},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on wood",
     PowerupType::Crusher,
     {},
     {{2, 2, "B2"}},
     {2, 2},
     {".....", ".....", "..x..", ".....", "....."}},
    {"crusher on a hole misses", PowerupType::Crusher, {}, {{2, 2, "H"}}, {2, 2}, {}},
    {"crusher on an empty cell misses", PowerupType::Crusher, {}, {{2, 2, "E"}}, {2, 2}, {}},
    {"crusher on a collectible misses", PowerupType::Crusher, {}, {{2, 2, "K1"}}, {2, 2}, {}},
    {"bomb on an interior tile: eight cleared, the bottom-right stays",
     PowerupType::Bomb,
     {},
     {},
     {2, 2},
     {".....", ".xxx.", ".xxx.", ".xx..", "....."}},
    {"bomb on an edge tile: six cells, the last in list order stays",
     PowerupType::Bomb,
     {},
     {},
     {2, 0},
     {".xxx.", ".xx..", ".....", ".....", "....."}},
    {"bomb on a corner tile: all four",
     PowerupType::Bomb,
     {},
     {},
     {0, 0},
     {"xx...", "xx...", ".....", ".....", "....."}},
    {"bomb beside stone and wood, over grass and a collectible",
     PowerupType::Bomb,
     {},
     {{1, 1, "B0"}, {2, 0, "B1"}, {4, 2, "B2"}, {1, 3, "K0/1"}, {2, 3, "C2/2"}},
     {2, 2},
     {"..x..", "..xx.", ".xxxx", ".sx..", "....."}},
    {"bomb on a hole misses", PowerupType::Bomb, {}, {{2, 2, "H"}}, {2, 2}, {}},
    {"bomb on a blocker misses", PowerupType::Bomb, {}, {{2, 2, "B1"}}, {2, 2}, {}},
    {"colour bomb, eight tiles of the colour: the highest cell stays",
     PowerupType::ColorBomb,
     {},
     {},
     {0, 0},
     {"x..x.", "..x..", ".x..x", "x..x.", "....."}},
    {"colour bomb on a colour with boosters: they go without exploding",
     PowerupType::ColorBomb,
     {},
     {{3, 0, "C0*5"}, {1, 2, "C0*0"}},
     {0, 3},
     {"x..x.", "..x..", ".x..x", "x..x.", "....."}},
    {"colour bomb, three tiles of the colour: all go",
     PowerupType::ColorBomb,
     {"C0 C1 C2 C1 C2", "C1 C2 C1 C2 C1", "C2 C1 C0 C1 C2", "C1 C2 C1 C2 C1", "C2 C1 C2 C1 C0"},
     {},
     {2, 2},
     {"x....", ".....", "..x..", ".....", "....x"}},
    {"colour bomb on a blocker misses", PowerupType::ColorBomb, {}, {{2, 2, "B2"}}, {2, 2}, {}},
};

// Runs every entry of kTaps. A bomb covers nine cells inside the board and clears eight, covers
// six on an edge and clears five, and clears all four in a corner. Blockers can go from outside
// that block: around a tap on (2, 2), the stone at (2, 0) and the wood at (4, 2) are cleared,
// while the grass at (1, 1) inside it stays.
TEST_F(PowerupTest, EachTapClearsExactlyItsCells) {
    int level = 1;
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.name);
        sounds.clear();
        Grid grid = Rows(c.rows.empty() ? kBase : c.rows);
        for (const Put& put : c.put) {
            // The grid is indexed by row first, the other way round from the column and row order
            // of Put and tap.
            grid[static_cast<size_t>(put.row)][static_cast<size_t>(put.column)] = put.token;
        }
        PlayGrid(level++, grid);
        // Proves that the board was read back exactly as written, so a later difference can only
        // come from the powerup.
        ASSERT_EQ(Cells(), grid);
        Arm(c.powerup);
        EXPECT_TRUE(Input().inputLocked);  // chains are blocked while armed
        EXPECT_TRUE(GameScreen::InScene()->Overlay().IsArmed());
        // The powerup acts on the press. The cells are compared before Up, while the gaps are
        // still open and nothing has fallen into them.
        Down(c.tap.first, c.tap.second);
        // A tap that misses costs nothing on the board: no effect is played, and the powerup stays
        // armed with chains still locked, even after the finger is lifted, so the player can aim
        // again.
        if (c.result.empty()) {
            EXPECT_EQ(Cells(), grid);
            EXPECT_EQ(BoosterEffects::Find()->PlayedCount(), 0);
            EXPECT_TRUE(Armed(c.powerup));
            EXPECT_TRUE(Input().inputLocked);
            Up(c.tap.first, c.tap.second);
            EXPECT_TRUE(Armed(c.powerup));
            continue;
        }
        EXPECT_EQ(Cells(), Expected(grid, c.result));
        EXPECT_GT(BoosterEffects::Find()->PlayedCount(), 0);
        EXPECT_FALSE(Armed(c.powerup));
        EXPECT_FALSE(Input().inputLocked);
        // Exactly one request for gravity, however many cells were cleared; Settle below then lets
        // the tiles fall.
        EXPECT_EQ(ecs::World::App().Count<ApplyGravityData>(), 1u);
        Up(c.tap.first, c.tap.second);
        EXPECT_TRUE(Settle());
        EXPECT_EQ(Count("Booster"), 0);
        // No move is counted, and the overlay has faded with the settle.
        EXPECT_EQ(ecs::World::App().Count<MatchHappenedEvent>(), 0u);
        EXPECT_FALSE(GameScreen::InScene()->Overlay().IsArmed());
        EXPECT_FALSE(GameScreen::InScene()->Overlay().Canvas()->activeSelf());
    }
}

// The swap happens during the move, before the finger is lifted, and needs neither neighbouring
// tiles nor a resulting match. Each case checks the tokens, the visuals and the stored positions,
// since all three have to change together.
TEST_F(PowerupTest, SwapExchangesThePressedTileWithTheFirstOtherTileDraggedOnto) {
    struct Case {
        const char* name;
        std::vector<Put> put;
        std::pair<int, int> from, to;
    };
    const std::vector<Case> cases = {
        {"two tiles far apart", {}, {0, 0}, {3, 3}},
        {"onto a booster", {{1, 1, "C2*4"}}, {0, 0}, {1, 1}},
        {"a pending booster moves with its mark", {{4, 4, "C2*1!"}}, {4, 4}, {0, 4}},
        {"two tiles of one colour", {}, {0, 0}, {3, 0}},
    };
    int level = 1;
    ecs::World& world = ecs::World::App();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Grid grid = Rows(kBase);
        for (const Put& put : c.put) {
            grid[static_cast<size_t>(put.row)][static_cast<size_t>(put.column)] = put.token;
        }
        PlayGrid(level++, grid);
        // TileGos and TilePositions are flat lists, row by row on a board five wide: column 3, row
        // 3 is 3 * 5 + 3 = 18.
        const size_t a = static_cast<size_t>(c.from.second * 5 + c.from.first);
        const size_t b = static_cast<size_t>(c.to.second * 5 + c.to.first);
        // The visuals are remembered before the swap to show that the same two objects trade
        // places. For two tiles of one colour this is the telling check, because the tokens look
        // the same before and after.
        GameObject* visualA = Board().TileGos[a];
        GameObject* visualB = Board().TileGos[b];
        Arm(PowerupType::Swap);
        Down(c.from.first, c.from.second);
        // The press alone only chooses the first tile, so the powerup must still be armed here.
        EXPECT_TRUE(Armed(PowerupType::Swap));
        Move(c.to.first, c.to.second);
        Grid swapped = grid;
        std::swap(swapped[static_cast<size_t>(c.from.second)][static_cast<size_t>(c.from.first)],
                  swapped[static_cast<size_t>(c.to.second)][static_cast<size_t>(c.to.first)]);
        EXPECT_EQ(Cells(), swapped);
        EXPECT_FALSE(Armed(PowerupType::Swap));
        EXPECT_FALSE(Input().inputLocked);  // free at once
        EXPECT_EQ(Board().TileGos[a], visualB);
        EXPECT_EQ(Board().TileGos[b], visualA);
        // The entity behind the first visual must know its new cell too, not just the list of
        // visuals.
        const TilePosition cellA = world.Get<TilePosition>(TileUtils::EntityOf(visualA));
        EXPECT_EQ(cellA.X, c.to.first);
        EXPECT_EQ(cellA.Y, c.to.second);
        Up(c.to.first, c.to.second);
        // Gives the two visuals time to slide to their new cells before their positions are
        // measured.
        engine.Frames(30);
        // Each visual ended on its new cell; nothing fell, and the board
        // settles once, as after every settle request (not while a booster
        // still waits to go off).
        EXPECT_NEAR(visualA->transform().position().x, Board().TilePositions[b].x, 1e-4);
        EXPECT_NEAR(visualB->transform().position().y, Board().TilePositions[a].y, 1e-4);
        EXPECT_EQ(Cells(), swapped);
        // A token ending in '!', such as "C2*1!", is a booster still waiting to go off; in that
        // case no finished settle is expected.
        const bool pending = !c.put.empty() && c.put.front().token.back() == '!';
        EXPECT_EQ(world.Count<GravityFinishedEvent>(), pending ? 0u : 1u);
        EXPECT_EQ(world.Count<MatchHappenedEvent>(), 0u);
    }
}

TEST_F(PowerupTest, SwapTakesADragOrATapOnEachOfTwoTiles) {
    PlayGrid(1, Rows(kBase));
    Arm(PowerupType::Swap);
    // A tap on one tile chooses it; nothing is exchanged yet.
    Down(1, 1);
    Up(1, 1);
    EXPECT_TRUE(Armed(PowerupType::Swap));
    EXPECT_EQ(Cells(), Rows(kBase));
    // A move with no press held exchanges nothing either.
    Move(2, 1);
    EXPECT_EQ(Cells(), Rows(kBase));
    // A second tap on the chosen tile lets it go; a tap on another then chooses anew.
    Down(1, 1);
    Up(1, 1);
    Down(1, 0);
    Up(1, 0);
    EXPECT_EQ(Cells(), Rows(kBase));
    // The tap on a second tile swaps the two, far apart as they are.
    Down(4, 4);
    Up(4, 4);
    EXPECT_FALSE(Armed(PowerupType::Swap));
    auto swapped = Rows(kBase);
    // Indexed by row, then column: [0][1] is the tile at column 1, row 0, which was chosen anew.
    // The tile at column 1, row 1 was let go and must stay where it is.
    std::swap(swapped[0][1], swapped[4][4]);
    EXPECT_EQ(Cells(), swapped);
}

TEST_F(PowerupTest, SwapByDragStillExchangesThePressedTileWithTheFirstOneReached) {
    PlayGrid(1, Rows(kBase));
    Arm(PowerupType::Swap);
    Down(1, 0);
    Move(2, 0);
    // The top row starts as C0 C1 C2 C0 C1, so columns 1 and 2 have changed places. No Up is sent:
    // reaching the second tile is enough.
    EXPECT_EQ(Cells()[0], (std::vector<std::string>{"C0", "C2", "C1", "C0", "C1"}));
}

// First tries with no units, where nothing may change, then arms each powerup in turn with two
// units stored. Each round arms a new powerup while the one before is still waiting for its
// target.
TEST_F(PowerupTest, ArmingSpendsOneStoredUnitAndShowsTheOverlay) {
    PlayGrid(1, Rows(kBase));
    ecs::World& world = ecs::World::App();
    GameScreen& screen = *GameScreen::InScene();
    // Nothing owned: nothing armed, nothing spent (the button offers to buy).
    PlayerProgress::AddPowerupUnits(PowerupType::Bomb,
                                    -PlayerProgress::PowerupUnits(PowerupType::Bomb));
    EXPECT_FALSE(ArmPowerup(PowerupType::Bomb, &GameScreen::InScene()->Overlay()));
    EXPECT_EQ(world.Count<ResolveBombPowerupEvent>(), 0u);
    EXPECT_FALSE(screen.Overlay().IsArmed());
    // The fallback of -1 tells a stored zero from a key that was never written.
    EXPECT_EQ(Prefs::GetInt("num_boosters_1", -1), 0);

    struct Case {
        PowerupType type;
        const char* key;
        const char* hint;
    };
    for (const Case& c :
         std::vector<Case>{{PowerupType::Crusher, "num_boosters_0", "Select a tile"},
                           {PowerupType::Bomb, "num_boosters_1", "Select a tile"},
                           {PowerupType::Swap, "num_boosters_2", "Swap two tiles"},
                           {PowerupType::ColorBomb, "num_boosters_3", "Select a tile"}}) {
        SCOPED_TRACE(c.key);
        // Writing the key directly, rather than through PlayerProgress, also pins down which key
        // belongs to which powerup. Two units are stored, so one must be left after arming.
        Prefs::SetInt(c.key, 2);
        EXPECT_TRUE(ArmPowerup(c.type, &GameScreen::InScene()->Overlay()));
        EXPECT_EQ(Prefs::GetInt(c.key, -1), 1);
        EXPECT_TRUE(screen.Overlay().IsArmed());
        EXPECT_TRUE(screen.Overlay().Canvas()->activeSelf());
        EXPECT_EQ(screen.Overlay().Hint()->text, c.hint);
        // The overlay is active at once but fades in, so the alphas are measured only after these
        // frames.
        engine.Frames(30);
        EXPECT_TRUE(Armed(c.type));
        EXPECT_NEAR(screen.Overlay().Dimming()->GetAlpha(), PowerupOverlay::kDimAlpha, 1e-3);
        EXPECT_NEAR(screen.Overlay().Hint()->GetAlpha(), 1.0f, 1e-3);
    }
}

// Both calls come before any frame has run, so the second meets a powerup that is armed but not
// yet taken up by its system. It still reports success, yet only one of the two units is spent.
TEST_F(PowerupTest, ArmingTheArmedPowerupAgainSpendsNothingAndItActsOnce) {
    PlayGrid(1, Rows(kBase));
    GameScreen& screen = *GameScreen::InScene();
    SetUnits(PowerupType::Crusher, 2);
    ASSERT_TRUE(ArmPowerup(PowerupType::Crusher, &GameScreen::InScene()->Overlay()));
    ASSERT_TRUE(ArmPowerup(PowerupType::Crusher, &GameScreen::InScene()->Overlay()));
    engine.Frames(1);
    EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Crusher), 1) << "one unit for one use";
    Down(2, 2);
    // One cell emptied, so the doubled arming did not leave a second use behind.
    EXPECT_EQ(CountTokens("E"), 1);
    Up(2, 2);
    EXPECT_FALSE(Armed(PowerupType::Crusher));
    // ArmedType is cleared as soon as the powerup has acted, while IsArmed stays true until the
    // fade has ended; the two answers differ on purpose in between.
    EXPECT_EQ(GameScreen::InScene()->Overlay().ArmedType(), std::nullopt);
    // Fading out: still selected (the level timer holds) until it has gone.
    EXPECT_TRUE(screen.Overlay().IsArmed());
    engine.Frames(20);
    EXPECT_FALSE(screen.Overlay().IsArmed());
    EXPECT_FALSE(screen.Overlay().Canvas()->activeSelf());
    EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Crusher), 1);
    // The next tap is a plain press on the board again.
    ASSERT_TRUE(Settle());
    const Grid settled = Cells();
    Down(0, 0);
    Up(0, 0);
    EXPECT_EQ(Cells(), settled);
}

// Three ways to give up an armed bomb. Its units go from 2 to 1 when it is armed and back to 2
// when it is put away. If the crusher's button was the way out, the crusher pays for itself, going
// from 3 to 2.
TEST_F(PowerupTest, TheArmedPowerupIsPutAwayWithItsUnitBack) {
    enum class Way { PressAgain, Back, OtherButton };
    struct Case {
        const char* name;
        Way way;
        // The powerup that should be armed at the end, or nothing if the overlay should be gone.
        std::optional<PowerupType> armedAfter;
    };
    const Case cases[] = {
        {"its button pressed again", Way::PressAgain, std::nullopt},
        {"the Back key", Way::Back, std::nullopt},
        {"another powerup's button: that one armed with its own unit", Way::OtherButton,
         PowerupType::Crusher},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PlayGrid(1, Rows(kBase));
        SetUnits(PowerupType::Bomb, 2);
        SetUnits(PowerupType::Crusher, 3);
        // PressPowerupButton toggles: on the armed powerup it puts it away, on another it changes
        // over. ArmPowerup, used in the test before, only arms.
        ASSERT_TRUE(PressPowerupButton(PowerupType::Bomb, &GameScreen::InScene()->Overlay()));
        engine.Frames(1);
        ASSERT_TRUE(Armed(PowerupType::Bomb));
        ASSERT_EQ(PlayerProgress::PowerupUnits(PowerupType::Bomb), 1);
        switch (c.way) {
            case Way::PressAgain:
                EXPECT_TRUE(
                    PressPowerupButton(PowerupType::Bomb, &GameScreen::InScene()->Overlay()));
                break;
            case Way::Back:
                // The key is only queued here and needs a frame to be read, whereas the button
                // calls in the other two cases act directly.
                Keys::QueueBack();
                engine.Frames(1);
                break;
            case Way::OtherButton:
                EXPECT_TRUE(
                    PressPowerupButton(PowerupType::Crusher, &GameScreen::InScene()->Overlay()));
                break;
        }
        // Long enough for the overlay to fade out, which the check for an inactive canvas below
        // depends on.
        engine.Frames(30);
        EXPECT_FALSE(Armed(PowerupType::Bomb));
        EXPECT_EQ(PlayerProgress::PowerupUnits(PowerupType::Bomb), 2) << "the unit is back";
        EXPECT_EQ(GameScreen::InScene()->Overlay().ArmedType(), c.armedAfter);
        // The Back key is used up by the armed powerup and must not reach the pause popup as well.
        EXPECT_EQ(GameScreen::InScene()->Session().OpenPopupCount(), 0) << "Back did not pause";
        if (c.armedAfter) {
            EXPECT_TRUE(Armed(*c.armedAfter));
            EXPECT_EQ(PlayerProgress::PowerupUnits(*c.armedAfter), 2);
            EXPECT_TRUE(GameScreen::InScene()->Overlay().Canvas()->activeSelf());
        } else {
            EXPECT_FALSE(Input().inputLocked);
            EXPECT_FALSE(GameScreen::InScene()->Overlay().Canvas()->activeSelf());
            // The board takes chains again, and a tap no longer bombs.
            const Grid before = Cells();
            Down(2, 2);
            Up(2, 2);
            EXPECT_EQ(Cells(), before);
        }
    }
}

// The held popup count stands in for an open popup, so no real one has to be opened or closed. The
// same tap is made twice: while the count is 1 it does nothing and the bomb stays armed, and once
// it is 0 the bomb goes off.
TEST_F(PowerupTest, AnArmedPowerupWaitsWhileAPopupIsOpen) {
    PlayGrid(1, Rows(kBase));
    Arm(PowerupType::Bomb);
    GameScreen::InScene()->Session().SetHeldPopupCount(1);
    Down(2, 2);
    Up(2, 2);
    EXPECT_EQ(Cells(), Rows(kBase));
    EXPECT_TRUE(Armed(PowerupType::Bomb));
    GameScreen::InScene()->Session().SetHeldPopupCount(0);
    Down(2, 2);
    // The starting board has no empty cells, so the eight found here are the ones the bomb
    // cleared: nine covered, one left.
    EXPECT_EQ(CountTokens("E"), 8);
}

// Restarting with a bomb armed must reset every place that holds the armed state: the system, the
// overlay and its canvas, and the input lock, which would otherwise keep the new round from taking
// chains.
TEST_F(PowerupTest, RestartDisarmsAndHidesTheOverlay) {
    PlayGrid(1, Rows(kBase));
    Arm(PowerupType::Bomb);
    GameScreen::InScene()->RestartGame();
    engine.Frames(2);
    EXPECT_FALSE(Armed(PowerupType::Bomb));
    EXPECT_FALSE(GameScreen::InScene()->Overlay().IsArmed());
    EXPECT_FALSE(GameScreen::InScene()->Overlay().Canvas()->activeSelf());
    EXPECT_FALSE(Input().inputLocked);
}

}  // namespace
}  // namespace tb::test
