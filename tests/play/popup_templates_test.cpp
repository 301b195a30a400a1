/*
 * Loads the popup and widget templates in a headless engine and checks that they hold the objects,
 * pictures and behaviour that are looked up by name. The fixture registers the templates and
 * builds one screen with a canvas. Tests either instantiate a template and inspect its tree, or
 * open it as a popup on that screen, press its buttons and advance frames. Time is counted in
 * frames of about 1/60 s, so the frame spent on opening and those spent after a tap count towards
 * each wait. The goal line is tested alone, without the fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/files/Files.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"
#include "play/EndGamePopups.h"
#include "play/GameWidgetsLayout.h"
#include "play/LevelGoalsPopup.h"
#include "play/PlayTemplates.h"
#include "shell/AnimatedButton.h"
#include "shell/BaseScreen.h"
#include "shell/MessagePopups.h"
#include "shell/PopupTemplates.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// Each test gets a fresh engine and screen. The popup helpers chain: Open returns the popup's
// component, Part finds a named object below it, and TextOf and Tap work on what Part returns.
class PopupTemplatesTest : public ::testing::Test {
  protected:
    // The template classes and templates are registered before anything is opened, since the tests
    // reach both through paths such as "Popups/WinPopup". The screen also needs its Canvas pointer
    // set by hand, because adding both components to one object does not link them here. The
    // closing frame lets the new objects run once before a test uses them.
    void SetUp() override {
        AddPlayTemplateClasses();
        PopupTemplates::EnsureRegistered();
        GameObject& object = GameObject::Create("Screen");
        object.AddComponent<RectTransform>(RectTransform::Stretch());
        Canvas& canvas = object.AddComponent<Canvas>();
        screen = &object.AddComponent<BaseScreen>();
        screen->Canvas = &canvas;
        headless.Frames(1);
    }

    // Opens a popup and returns its T component, taken from the back of CurrentPopups, where the
    // newest one sits. The opened callback is where a test fills in texts or stars. The count must
    // be exactly one, so a popup left over from an earlier step fails here. T has to be a
    // component on the template's root.
    template <class T>
    T& Open(const std::string& path, std::function<void(T&)> opened = {}) {
        screen->OpenPopup<T>(path, std::move(opened));
        headless.Frames(1);
        EXPECT_EQ(screen->OpenPopupCount(), 1) << path;
        return *screen->CurrentPopups.back().Get()->GetComponent<T>();
    }
    // Falls back to the owner when the name is not found, so a missing object is reported by name
    // and the test can go on without a null reference.
    GameObject& Part(Behaviour& owner, const std::string& name) {
        GameObject* found = FindDescendant(owner.gameObject(), name);
        EXPECT_NE(found, nullptr) << name;
        return found ? *found : owner.gameObject();
    }
    // An object that has no Text gives "(no text)", which makes the comparison in the caller fail
    // with a readable value.
    std::string TextOf(Behaviour& owner, const std::string& name) {
        Text* text = Part(owner, name).GetComponent<Text>();
        return text ? text->text : "(no text)";
    }
    // A player's tap, then the button's handler delay.
    void Tap(Behaviour& owner, const std::string& name) {
        UiInput::Click(Part(owner, name));
        // Eight frames are about 0.13 s, enough for the handler to have run when Tap returns.
        headless.Frames(8);
    }

    test::HeadlessEngine headless;
    BaseScreen* screen = nullptr;
};

TEST_F(PopupTemplatesTest, EveryShippedTemplateLoadsWithoutAFault) {
    test::LogCapture log;
    // The folder is loaded again while the log is captured, so a template that loads with a
    // complaint shows up here even if it still counts as loaded. The limit is a minimum, which
    // lets templates be added without touching the test.
    const int loaded = PopupTemplates::RegisterFolder("ui");
    EXPECT_GE(loaded, 9);
    EXPECT_EQ(log.Count(LogLevel::Warning), 0) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error), 0) << log.Dump();
}

TEST_F(PopupTemplatesTest, EveryPictureATemplateShowsIsAShippedSprite) {
    for (const char* path :
         {"Popups/WinPopup", "Popups/LosePopup", "Popups/OutOfMovesPopup",
          "Popups/EndGameAwardPopup", "Popups/AlertPopup", "Popups/ConfirmationPopup",
          "Popups/LevelGoalsPopup", "Popups/PausePopup", "Popups/BuyPowerupsPopup",
          "Popups/AutoUnlockPowerupsPopup", "Items/EndGameGoalItem", "Items/GoalWidget",
          "Screens/GameWidgets"}) {
        SCOPED_TRACE(path);
        GameObject* root = Resources::Instantiate(path);
        ASSERT_NE(root, nullptr);
        // An image names its picture without folder or ending: "star_filled" stands for
        // sprites/star_filled.svg in the content folder. An image with an empty name has no
        // picture to look for and is skipped.
        for (Image* image : root->GetComponentsInChildren<Image>(true)) {
            if (!image->sprite.empty()) {
                EXPECT_TRUE(Files::Exists(Files::ContentPath("sprites/" + image->sprite + ".svg")))
                    << image->gameObject().name() << ": " << image->sprite;
            }
        }
        // Each root is destroyed before the next path is loaded, so the trees do not pile up in
        // the scene.
        GameObject::Destroy(*root);
    }
}

// Guards the names that code and players depend on: renaming an object in a template breaks
// lookups that only fail at run time. An empty name list, as for EndGameAwardPopup, checks the
// class alone.
TEST_F(PopupTemplatesTest, EachPopupCarriesItsClassAndTheObjectsPlayersPress) {
    struct Case {
        const char* path;
        const char* className;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {"Popups/WinPopup",
         "WinPopup",
         {"CloseButton", "ReplayButton", "NextButton", "Star1", "Star2", "Star3", "ScoreText",
          "GoalGroup"}},
        {"Popups/LosePopup",
         "LosePopup",
         {"CloseButton", "ReplayButton", "ScoreText", "GoalGroup"}},
        {"Popups/OutOfMovesPopup",
         "OutOfMovesPopup",
         {"BuyButton", "QuitButton", "QuestionText", "PriceText", "PriceBorderText", "AmountText",
          "Moves", "Times", "MovesTitle", "TimesTitle"}},
        {"Popups/EndGameAwardPopup", "EndGameAwardPopup", {}},
        {"Popups/AlertPopup", "AlertPopup", {"OkButton", "CloseButton", "AlertText"}},
        {"Popups/ConfirmationPopup",
         "ConfirmationPopup",
         {"AcceptButton", "CancelButton", "PrimaryText", "SecondaryText"}},
        {"Popups/LevelGoalsPopup", "LevelGoalsPopup", {"GoalGroup"}},
        {"Popups/PausePopup",
         "PausePopup",
         {"ContinueButton", "RestartButton", "QuitButton", "MusicButton", "SoundButton"}},
        {"Popups/BuyPowerupsPopup",
         "BuyPowerupsPopup",
         {"BuyButton", "CloseButton", "PowerupImage", "PowerupNameText", "PowerupAmountText",
          "PowerupDescriptionText", "PowerupPriceText"}},
        {"Popups/AutoUnlockPowerupsPopup", "AutoUnlockPowerupsPopup", {"PowerImage", "PowerText"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        GameObject* root = Resources::Instantiate(c.path);
        ASSERT_NE(root, nullptr);
        // The lookup goes through the base class Popup, so it finds whichever popup class the
        // template carries; ClassName then tells which one it is.
        Popup* popup = root->GetComponent<Popup>();
        ASSERT_NE(popup, nullptr);
        EXPECT_EQ(popup->ClassName(), c.className);
        for (const char* name : c.names) {
            EXPECT_NE(FindDescendant(*root, name), nullptr) << name;
        }
        for (const char* name : c.names) {
            // A name containing "Button" must also carry an AnimatedButton. So "CloseButton" is
            // checked twice, for being there and for being pressable, while "ScoreText" only has
            // to exist.
            if (std::string(name).find("Button") != std::string::npos) {
                EXPECT_NE(FindDescendant(*root, name)->GetComponent<AnimatedButton>(), nullptr)
                    << name;
            }
        }
        GameObject::Destroy(*root);
    }
}

// Each button gets a popup of its own, since the first press already closes the one it belongs to.
TEST_F(PopupTemplatesTest, AlertShowsItsTextAndBothButtonsCloseIt) {
    for (const char* button : {"OkButton", "CloseButton"}) {
        SCOPED_TRACE(button);
        AlertPopup& alert = Open<AlertPopup>(
            "Popups/AlertPopup", [](AlertPopup& a) { a.SetText("This level does not exist."); });
        EXPECT_EQ(TextOf(alert, "AlertText"), "This level does not exist.");
        Tap(alert, button);
        EXPECT_EQ(screen->OpenPopupCount(), 0);
        // The popup has left the count by now. The further 40 frames, about 0.67 s, give anything
        // still running after the close time to end before the next round opens another alert.
        headless.Frames(40);
    }
}

TEST_F(PopupTemplatesTest, ConfirmationAcceptRunsTheActionAndLeavesClosingToItCancelCloses) {
    // The action captures this counter by reference, so it is declared before the popup and
    // outlives every tap in the test.
    int accepted = 0;
    ConfirmationPopup& confirm =
        Open<ConfirmationPopup>("Popups/ConfirmationPopup", [&](ConfirmationPopup& c) {
            c.SetInfo("Quit game", "Do you really want to quit the game? (You will lose a life)",
                      [&] { ++accepted; });
        });
    EXPECT_EQ(TextOf(confirm, "PrimaryText"), "Quit game");
    EXPECT_EQ(TextOf(confirm, "SecondaryText"),
              "Do you really want to quit the game? (You will lose a life)");
    Tap(confirm, "AcceptButton");
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(screen->OpenPopupCount(), 1) << "accepting does not close by itself";

    headless.Frames(30);  // past the button's lock-out
    Tap(confirm, "CancelButton");
    // Still one: cancelling closes the popup without running the accept action a second time.
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(screen->OpenPopupCount(), 0);
}

// Two of three stars are set, so stars 1 and 2 carry the filled sprite and star 3 the empty one.
// The goals are given with mixed results to show that each item keeps its own result and its place
// in the list.
TEST_F(PopupTemplatesTest, WinPopupUnlightsTheStarsAboveTheCountAndListsGoalsInOrder) {
    WinPopup& win = Open<WinPopup>("Popups/WinPopup", [](WinPopup& w) {
        w.SetScore(4200);
        w.SetStars(2);
        w.SetGoalResults({{"tile_color1", false}, {"slot_ice", true}, {"blocker_wood", false}});
    });
    EXPECT_EQ(TextOf(win, "ScoreText"), "4,200") << "in the map's number format";
    EXPECT_EQ(Part(win, "Star1").GetComponent<Image>()->sprite, "star_filled");
    EXPECT_EQ(Part(win, "Star2").GetComponent<Image>()->sprite, "star_filled");
    EXPECT_EQ(Part(win, "Star3").GetComponent<Image>()->sprite, "star_empty");

    Transform& group = Part(win, "GoalGroup").transform();
    // An assertion that stops the test, because the loop below reads children 0 to 2 without
    // checking that they exist.
    ASSERT_EQ(group.childCount(), 3);
    const char* sprites[] = {"tile_color1", "slot_ice", "blocker_wood"};
    const bool reached[] = {false, true, false};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        auto& item = *group.GetChild(i)->gameObject().GetComponent<EndGameGoalItem>();
        EXPECT_EQ(item.tileImage->sprite, sprites[i]);
        // Tick and cross are opposites: exactly one of them is active on each item, the tick when
        // the goal was reached.
        EXPECT_EQ(item.tickImage->gameObject().activeSelf(), reached[i]);
        EXPECT_EQ(item.crossImage->gameObject().activeSelf(), !reached[i]);
    }
}

// Every star grows from scale 0 to 1 in turn, lit or not; the count of 2 decides only which of
// them sparkle.
TEST_F(PopupTemplatesTest, WinStarsAppearOneByOneAndOnlyLitStarsSparkle) {
    WinPopup& win = Open<WinPopup>("Popups/WinPopup", [](WinPopup& w) { w.SetStars(2); });
    auto scaleOf = [&](int star) {
        // Looks the star up afresh on each call, so it returns the scale at the current frame.
        return Part(win, "Star" + std::to_string(star)).transform().localScale.x;
    };
    EXPECT_FLOAT_EQ(scaleOf(1), 0);
    EXPECT_FLOAT_EQ(scaleOf(3), 0);
    headless.Frames(40);  // 0.66 s: the first star is in, the second on its way
    EXPECT_FLOAT_EQ(scaleOf(1), 1);
    EXPECT_FLOAT_EQ(scaleOf(3), 0);
    // This makes 101 frames since the popup was opened, about 1.7 s, by which time the third star
    // has landed too.
    headless.Frames(60);
    for (int star = 1; star <= 3; ++star) {
        EXPECT_FLOAT_EQ(scaleOf(star), 1) << star;
    }
    EXPECT_TRUE(Part(win, "Star2Sparkles").activeSelf());
    EXPECT_FALSE(Part(win, "Star3Sparkles").activeSelf()) << "an unlit star has no sparkle";
}

// Without a tap the third star is still at scale 0 after 41 frames, as the test before this one
// shows. Here all three have to be at full size after 23, which only works if the tap starts the
// remaining ones at once.
TEST_F(PopupTemplatesTest, ATapOnTheWinPopupPutsEveryStarInPlaceAtOnce) {
    WinPopup& win = Open<WinPopup>("Popups/WinPopup");
    headless.Frames(2);
    UiInput::Click(Part(win, "Panel"));
    headless.Frames(20);  // the "Pop" of each star takes 0.3 s
    for (int star = 1; star <= 3; ++star) {
        EXPECT_FLOAT_EQ(Part(win, "Star" + std::to_string(star)).transform().localScale.x, 1)
            << star;
    }
    EXPECT_EQ(screen->OpenPopupCount(), 1) << "the tap does not close the popup";
}

// ShowOffer(true, 20, 900) asks for time rather than moves: 20 goes into the question and the
// amount, and 900 into both price texts. The objects for the two kinds of offer exist side by side
// in the template, so the ones for moves must be switched off as well as the ones for time
// switched on.
TEST_F(PopupTemplatesTest, OutOfMovesShowsTheTimeOfferWithThePriceTwice) {
    OutOfMovesPopup& offer = Open<OutOfMovesPopup>(
        "Popups/OutOfMovesPopup", [](OutOfMovesPopup& o) { o.ShowOffer(true, 20, 900); });
    EXPECT_EQ(TextOf(offer, "QuestionText"), "Add 20 seconds to continue?");
    EXPECT_EQ(TextOf(offer, "AmountText"), "+ 20");
    EXPECT_EQ(TextOf(offer, "PriceText"), "900");
    EXPECT_EQ(TextOf(offer, "PriceBorderText"), "900");
    EXPECT_TRUE(Part(offer, "Times").activeSelf());
    EXPECT_FALSE(Part(offer, "Moves").activeSelf());
    EXPECT_TRUE(Part(offer, "TimesTitle").activeSelf());
    EXPECT_FALSE(Part(offer, "MovesTitle").activeSelf());
}

TEST_F(PopupTemplatesTest, AwardPopupClosesItselfAfterOneAndAHalfSeconds) {
    Open<EndGameAwardPopup>("Popups/EndGameAwardPopup");
    // Brackets the delay from both sides. With the frame spent in Open this is frame 86, about
    // 1.43 s, and the popup must still be open; ten frames later, at about 1.6 s, it must be gone.
    headless.Frames(85);
    EXPECT_EQ(screen->OpenPopupCount(), 1);
    headless.Frames(10);
    EXPECT_EQ(screen->OpenPopupCount(), 0);
}

TEST_F(PopupTemplatesTest, GameWidgetsShowWhatTheyAreTold) {
    // The widgets are placed under the screen's canvas, as they are not a popup and do not go
    // through OpenPopup.
    GameObject* root = Resources::Instantiate("Screens/GameWidgets", &screen->Canvas->transform());
    ASSERT_NE(root, nullptr);
    GameWidgetsLayout& widgets = *root->GetComponent<GameWidgetsLayout>();
    for (const char* name : {"PauseButton", "CrusherButton", "BombButton", "SwapButton",
                             "ColorBombButton", "LevelText", "LimitText"}) {
        EXPECT_NE(FindDescendant(*root, name), nullptr) << name;
    }
    // Indices count from zero: SetGoalDone(1, true) marks the jelly goal, added second, and
    // SetPowerupCount(3, 0) empties the colour bomb button. The second argument of SetScore is the
    // filled share of the bar.
    widgets.SetLevelText("LEVEL 7");
    widgets.SetLimit(true, "45");
    widgets.SetScore(1499, 0.49f);
    widgets.AddGoal("tile_color2", 10);
    widgets.AddGoal("slot_jelly", 4);
    widgets.SetGoalDone(1, true);
    widgets.SetPowerupCount(3, 0);
    EXPECT_EQ(TextOf(widgets, "LevelText"), "LEVEL 7");
    EXPECT_EQ(TextOf(widgets, "LimitText"), "45");
    EXPECT_EQ(TextOf(widgets, "LimitTitle"), "Time");
    EXPECT_FLOAT_EQ(Part(widgets, "ScoreFill").GetComponent<Image>()->fillAmount, 0.49f);
    ASSERT_EQ(widgets.Goals().size(), 2u);
    // A finished goal swaps its amount for the tick, while the unfinished one shows no tick.
    EXPECT_TRUE(FindDescendant(*widgets.Goals()[1], "Tick")->activeSelf());
    EXPECT_FALSE(FindDescendant(*widgets.Goals()[1], "AmountGroup")->activeSelf());
    EXPECT_FALSE(FindDescendant(*widgets.Goals()[0], "Tick")->activeSelf());
    // With no units left the button hides its amount and shows its "More" part instead.
    EXPECT_FALSE(Part(widgets, "ColorBombButtonAmount").activeSelf());
    EXPECT_TRUE(Part(widgets, "ColorBombButtonMore").activeSelf());
}

// Positions are in reference pixels with y growing downwards on a screen 1920 high, whose middle
// is 960. The board therefore takes 460 to 1460: the top bar must end at or above 460, and the
// powerup strip must start at or below 1460 and end on the screen.
TEST_F(PopupTemplatesTest, WidgetsLeaveTheBoardAreaClear) {
    GameObject* root = Resources::Instantiate("Screens/GameWidgets", &screen->Canvas->transform());
    ASSERT_NE(root, nullptr);
    // A 9 x 9 board, drawn as wide as the reference screen allows, is centred
    // and about 1000 reference pixels tall.
    const float boardTop = 960 - 500, boardBottom = 960 + 500;
    const Rect top = FindDescendant(*root, "TopBar")->GetComponent<RectTransform>()->ScreenRect();
    const Rect strip =
        FindDescendant(*root, "PowerupStrip")->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_LE(top.y + top.height, boardTop);
    EXPECT_GE(strip.y, boardBottom);
    EXPECT_GE(top.y, 0);
    EXPECT_LE(strip.y + strip.height, 1920);
}

// The line under the goals says what this level asks for.
TEST(LevelGoalsLineTest, EachKindOfGoalHasItsOwnLineAndSeveralGoalsOneForAll) {
    struct Case {
        std::vector<LevelGoalData> goals;
        const char* line;
    };
    // Tile goals share one line whether or not the tiles are random, whereas slot and blocker
    // goals choose theirs by slot or blocker type. Two goals of different kinds get the general
    // line, and an empty list gives an empty line. Fields left out of a goal keep their defaults.
    const Case cases[] = {
        {{{.Type = GoalType::CollectTiles, .Amount = 20}}, "Collect the fruit to win!"},
        {{{.Type = GoalType::CollectRandomTiles, .Amount = 20}}, "Collect the fruit to win!"},
        {{{.Type = GoalType::CollectSlots, .SlotType = SlotType::Ice}}, "Break all the ice!"},
        {{{.Type = GoalType::CollectSlots, .SlotType = SlotType::Jelly}}, "Clear all the jelly!"},
        {{{.Type = GoalType::CollectBlockers, .BlockerType = BlockerType::Stone}},
         "Clear the stones!"},
        {{{.Type = GoalType::CollectBlockers, .BlockerType = BlockerType::Wood}},
         "Break the crates!"},
        {{{.Type = GoalType::CollectBlockers, .BlockerType = BlockerType::Grass}},
         "Clear the grass!"},
        {{{.Type = GoalType::CollectCollectibles}}, "Bring the treats down!"},
        {{{.Type = GoalType::CollectTiles}, {.Type = GoalType::CollectSlots}},
         "Reach every goal to win!"},
        {{}, ""},
    };
    for (const Case& c : cases) {
        // GoalsLine is called on the class, so no popup has to be opened.
        EXPECT_EQ(LevelGoalsPopup::GoalsLine(c.goals), c.line);
    }
}

}  // namespace
}  // namespace tb
