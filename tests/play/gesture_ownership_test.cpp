#include "LevelScreenFixture.h"
#include "board/PowerupResolutionSystem.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "play/GameScreen.h"
#include "play/PowerupSelection.h"
#include "progress/PlayerProgress.h"
#include "support/BoosterGrids.h"

namespace tb::test {
namespace {

// Booster grids played on the game screen, whose powerup buttons and overlay arm the powerups.
using BoosterFixture = BoosterGrids<LevelScreenFixture>;

// Colour 3 runs along the top row; nothing else makes a chain.
const std::vector<std::string> kBoard = {
    "C3 C3 C3 C0 C1",  //
    "C1 C2 C0 C1 C2",  //
    "C2 C0 C1 C2 C0",  //
    "C0 C1 C2 C0 C1",  //
    "C1 C2 C0 C1 C2",
};

// A press belongs to what it lands on, for the whole of it: a button over the
// board takes its presses from the board (the bomb under a popup's button),
// and a chain begun on the board stays the board's over a button. Several
// presses may reach one frame; each goes to its own owner, in order.
class GestureOwnershipTest : public BoosterFixture {
  protected:
    // A button over the middle cell of the board, as a popup's button lies
    // over the board; its clicks are counted.
    void AddButtonOver(int column, int row) {
        GameObject& canvas = GameObject::Create("OverBoard");
        canvas.AddComponent<RectTransform>(RectTransform::Stretch());
        canvas.AddComponent<Canvas>(50);
        GameObject& object = GameObject::Create("OverBoardButton", &canvas.transform());
        object.AddComponent<RectTransform>(Vec2{0, 0}, Vec2{120, 120}, ScreenOf(column, row),
                                           Vec2{0.5f, 0.5f});
        object.AddComponent<Image>(Image::Plain({1, 1, 1, 1}));
        object.AddComponent<Button>().onClick.AddListener([this] { ++clicks; });
        buttonAt = ScreenOf(column, row);
    }
    void ArmBomb() {
        PlayerProgress::AddPowerupUnits(PowerupType::Bomb, 1);
        ASSERT_TRUE(ArmPowerup(PowerupType::Bomb, &GameScreen::InScene()->Overlay()));
        engine.Frames(1);
    }
    void Queue(PointerEvent::Kind kind, Vec2 at) { Pointer::Queue({kind, at}); }
    void QueueCell(PointerEvent::Kind kind, int column, int row) {
        Pointer::Queue({kind, ScreenOf(column, row)});
    }

    int clicks = 0;
    Vec2 buttonAt;
};

using Kind = PointerEvent::Kind;

TEST_F(GestureOwnershipTest, APressOnAButtonOverTheBoardNeverReachesTheBoard) {
    PlayGrid(1, Rows(kBoard));
    AddButtonOver(2, 2);
    ArmBomb();
    // A quick click, a held one, and one dragged off the button onto the
    // tiles and released there: the bomb waits through all of them.
    Queue(Kind::Down, buttonAt);
    engine.Frames(1);
    Queue(Kind::Up, buttonAt);
    engine.Frames(1);
    Queue(Kind::Down, buttonAt);
    engine.Frames(20);
    Queue(Kind::Up, buttonAt);
    engine.Frames(1);
    Queue(Kind::Down, buttonAt);
    engine.Frames(1);
    QueueCell(Kind::Move, 0, 0);
    engine.Frames(1);
    QueueCell(Kind::Move, 1, 0);
    engine.Frames(1);
    QueueCell(Kind::Up, 2, 0);
    engine.Frames(3);
    EXPECT_EQ(clicks, 2) << "the dragged-off press is no click";
    EXPECT_EQ(Cells(), Rows(kBoard));
    EXPECT_EQ(GameScreen::InScene()->Overlay().ArmedType(), PowerupType::Bomb);
    // A press on the board itself is the board's.
    QueueCell(Kind::Down, 1, 4);
    engine.Frames(1);
    EXPECT_EQ(CountTokens("E"), 5);  // a bomb on an edge tile
}

TEST_F(GestureOwnershipTest, AChainBegunOnTheBoardStaysTheBoardsOverAButton) {
    PlayGrid(1, Rows(kBoard));
    AddButtonOver(2, 0);
    QueueCell(Kind::Down, 0, 0);
    engine.Frames(1);
    QueueCell(Kind::Move, 1, 0);
    engine.Frames(1);
    Queue(Kind::Move, buttonAt);  // the third tile lies under the button
    engine.Frames(1);
    Queue(Kind::Up, buttonAt);
    engine.Frames(1);
    EXPECT_EQ(clicks, 0) << "a release over a button that took no press is no click";
    EXPECT_EQ(CountTokens("E"), 3) << "the chain of three went";
}

TEST_F(GestureOwnershipTest, TwoPressesInOneFrameGoEachToItsOwnerInEitherOrder) {
    struct Case {
        const char* name;
        bool buttonFirst;
    };
    for (const Case& c :
         {Case{"the button, then the board", true}, Case{"the board, then the button", false}}) {
        SCOPED_TRACE(c.name);
        clicks = 0;
        PlayGrid(1, Rows(kBoard));
        AddButtonOver(2, 2);
        ArmBomb();
        // A slow frame: a whole click on the button and a whole tap on a tile
        // arrive together.
        auto click = [&] {
            Queue(Kind::Down, buttonAt);
            Queue(Kind::Up, buttonAt);
        };
        auto tap = [&] {
            QueueCell(Kind::Down, 1, 4);
            QueueCell(Kind::Up, 1, 4);
        };
        if (c.buttonFirst) {
            click();
            tap();
        } else {
            tap();
            click();
        }
        engine.Frames(1);
        EXPECT_EQ(clicks, 1);
        // The bomb went off on the tile, not under the button.
        const auto cells = Cells();
        EXPECT_EQ(cells[4][1], "E");
        EXPECT_EQ(cells[2][2], "C1") << "the cell under the button is untouched";
        EXPECT_EQ(CountTokens("E"), 5);  // a bomb on an edge tile
    }
}

TEST_F(GestureOwnershipTest, APressOnTheButtonThatEndsAfterTheFrameOfABoardTapIsStillTheButtons) {
    PlayGrid(1, Rows(kBoard));
    AddButtonOver(2, 2);
    ArmBomb();
    // One frame: a tap on a tile ends and a press on the button begins; the
    // button's press is released two frames later, with a move over the board.
    QueueCell(Kind::Down, 4, 4);
    QueueCell(Kind::Up, 4, 4);
    Queue(Kind::Down, buttonAt);
    engine.Frames(1);
    EXPECT_EQ(CountTokens("E"), 4) << "the corner tap bombed its corner";
    ASSERT_TRUE(Settle());
    const auto settled = Cells();
    ArmBomb();
    QueueCell(Kind::Move, 0, 4);
    engine.Frames(1);
    QueueCell(Kind::Up, 0, 4);
    engine.Frames(1);
    EXPECT_EQ(Cells(), settled) << "the rest of the button's press is not the board's";
    EXPECT_EQ(GameScreen::InScene()->Overlay().ArmedType(), PowerupType::Bomb);
}

}  // namespace
}  // namespace tb::test
