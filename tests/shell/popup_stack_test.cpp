/*
 * Checks how a screen keeps its stack of popups and the dimming panels that go with them, on an
 * engine stepped by hand. Opening a popup adds an entry to two parallel lists and two objects to
 * the canvas, a panel and then the popup in front of it. Closing takes the entries off at once,
 * while the objects may live on for the length of a fade or a close animation. The tests therefore
 * check the lists directly after a call and the objects only after stepping enough frames, holding
 * ObjectRefs to see when an object is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTemplate.h"
#include "shell/BaseScreen.h"
#include "shell/Popup.h"
#include "shell/PopupTemplates.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// A popup with the usual open and close animation, and one without.
constexpr const char* kAnimated = R"({"class": "Popup", "animator": true,
    "rect": {"anchor": [0.5, 0.5], "size": [800, 600]},
    "events": {"OnOpen": ["sound:ProbeOpen"]},
    "children": [{"name": "Body", "image": {"sprite": "panel", "border": 56}}]})";
constexpr const char* kPlain = R"({"class": "Popup", "children": [{"name": "Body"}]})";

// Builds one screen on a canvas for each test, with two templates: one that is animated and plays
// a sound when it opens, and one that does neither.
class PopupStackTest : public ::testing::Test {
  protected:
    void SetUp() override {
        PopupTemplates::EnsureRegistered();
        ASSERT_TRUE(PopupTemplates::RegisterText(kAnimated, "Popups/TestAnimated"));
        ASSERT_TRUE(PopupTemplates::RegisterText(kPlain, "Popups/TestPlain"));
        // Sounds are recorded instead of played. The animated template names a sound in its OnOpen
        // event, so this list also tells whether OnOpen has been raised yet. The callback holds a
        // pointer to this fixture.
        UiTemplateTypes::SetSoundPlayer(
            [this](const std::string& name) { sounds.push_back(name); });
        GameObject& object = GameObject::Create("Screen");
        object.AddComponent<RectTransform>(RectTransform::Stretch());
        canvas = &object.AddComponent<Canvas>();
        screen = &object.AddComponent<BaseScreen>();
        screen->Canvas = canvas;
    }
    void TearDown() override { PopupTemplates::RegisterClasses(); }

    // Index 0 is the oldest popup and the highest index is the top one. Entries move down when one
    // below them closes, so an index is good only until the next close.
    GameObject* Entry(int i) const { return screen->CurrentPopups.at(i).Get(); }
    GameObject* Panel(int i) const { return screen->CurrentPanels().at(i).Get(); }
    float PanelAlpha(int i) const { return Panel(i)->GetComponent<Image>()->color.a; }
    Popup& PopupAt(int i) const { return *Entry(i)->GetComponent<Popup>(); }
    // The canvas's children by name, back to front.
    std::vector<std::string> CanvasChildren() const {
        std::vector<std::string> names;
        for (Transform* child : canvas->transform().children()) {
            // A destroyed object can still hang under its parent until its frame ends, and it must
            // not count as being on screen.
            if (!child->gameObject().IsDestroyed()) {
                names.push_back(child->gameObject().name());
            }
        }
        return names;
    }
    void Open(const std::string& path) { screen->OpenPopup<Popup>(path); }

    // At 60 frames a second, 6 frames are 0.1 s and 30 are 0.5 s; the frame counts in the tests
    // rest on this rate.
    test::HeadlessEngine headless{60};
    Canvas* canvas = nullptr;
    BaseScreen* screen = nullptr;
    std::vector<std::string> sounds;
};

TEST_F(PopupStackTest, TwoPopupsInARowPairEachPanelWithItsPopupAndTheTopCloseFadesItsPanel) {
    Open("Popups/TestAnimated");
    Open("Popups/TestPlain");
    headless.Frames(1);
    ASSERT_EQ(screen->OpenPopupCount(), 2);
    ASSERT_EQ(screen->CurrentPanels().size(), 2u);
    EXPECT_EQ(CanvasChildren(),
              (std::vector<std::string>{"Panel", "TestAnimated", "Panel", "TestPlain"}));
    // The panel must lie directly behind its own popup, so that the second panel also dims the
    // first popup.
    EXPECT_EQ(Panel(0)->transform().GetSiblingIndex() + 1, Entry(0)->transform().GetSiblingIndex());
    EXPECT_EQ(Panel(1)->transform().GetSiblingIndex() + 1, Entry(1)->transform().GetSiblingIndex());

    headless.Frames(13);  // past the 0.2 s fade
    EXPECT_FLOAT_EQ(PanelAlpha(0), BaseScreen::kPanelAlpha);
    EXPECT_FLOAT_EQ(PanelAlpha(1), BaseScreen::kPanelAlpha);

    // Taken before the close, because Panel(1) is out of range as soon as the entry has left the
    // list. The plain pointer is used only after the ObjectRef has shown that the object still
    // lives.
    GameObject* topPanel = Panel(1);
    ObjectRef topPanelRef(topPanel);
    PopupAt(1).Close();
    EXPECT_EQ(screen->OpenPopupCount(), 1);
    EXPECT_EQ(screen->CurrentPanels().size(), 1u);
    headless.Frames(6);  // 0.1 s: halfway
    ASSERT_TRUE(topPanelRef);
    const float halfway = topPanel->GetComponent<Image>()->color.a;
    EXPECT_GT(halfway, 0.2f);
    EXPECT_LT(halfway, 0.7f);
    // Together with the 6 frames above this makes 14, or about 0.23 s, just past the fade of 0.2
    // s.
    headless.Frames(8);
    EXPECT_FALSE(topPanelRef) << "the panel is destroyed once faded";
    EXPECT_FLOAT_EQ(PanelAlpha(0), BaseScreen::kPanelAlpha) << "the other panel stays";
}

TEST_F(PopupStackTest, OnOpenedSeesThePopupBeforeItsOnOpenIsRaised) {
    std::vector<std::string> order;
    screen->OpenPopup<Popup>("Popups/TestAnimated", [&](Popup& popup) {
        order.push_back(sounds.empty() ? "opened before OnOpen" : "opened after OnOpen");
        EXPECT_EQ(popup.ParentScreen, screen);
        // The listener is added from inside the callback and must still hear the event; that works
        // only if the callback runs before OnOpen is raised.
        popup.OnOpen.AddListener([&] { order.push_back("OnOpen"); });
    });
    headless.Frames(2);
    EXPECT_EQ(order, (std::vector<std::string>{"opened before OnOpen", "OnOpen"}));
    EXPECT_EQ(sounds, (std::vector<std::string>{"ProbeOpen"})) << "OnOpen is raised once";
}

TEST_F(PopupStackTest, APopupPlacedByHandClosesWithoutTouchingAnyStack) {
    Open("Popups/TestPlain");
    headless.Frames(1);
    // Created straight under the canvas and not through OpenPopup, so it has neither an entry nor
    // a panel. Its close must not take those of the popup that was opened properly.
    GameObject& handPlaced = GameObject::Create("HandPlaced", &canvas->transform());
    handPlaced.AddComponent<Popup>();
    ObjectRef handRef(&handPlaced);
    headless.Frames(1);

    handPlaced.GetComponent<Popup>()->Close();
    headless.Frames(1);
    EXPECT_FALSE(handRef);
    EXPECT_EQ(screen->OpenPopupCount(), 1);
    EXPECT_EQ(screen->CurrentPanels().size(), 1u);
    EXPECT_TRUE(Entry(0));
}

TEST_F(PopupStackTest, CloseCurrentPopupWithNoneOpenOrWithTheTopDestroyedDoesNothing) {
    screen->CloseCurrentPopup();
    screen->ClosePopup();
    EXPECT_EQ(screen->OpenPopupCount(), 0);

    Open("Popups/TestPlain");
    headless.Frames(1);
    // Destroyed directly, without Close, so the entry stays in the list and refers to an object
    // that is gone.
    GameObject::Destroy(*Entry(0));
    headless.Frames(1);
    screen->CloseCurrentPopup();
    EXPECT_EQ(screen->OpenPopupCount(), 1) << "a destroyed top entry is left alone";
}

// A popup below the top that closes (its timer ran out) takes its own entry:
// the one above stays on the stack, as it stays on screen.
TEST_F(PopupStackTest, APopupThatClosesTakesItsOwnEntryWhereverItStands) {
    Open("Popups/TestPlain");
    Open("Popups/TestPlain");
    headless.Frames(1);
    // References are taken up front, since after the older popup closes, index 0 means the newer
    // one.
    ObjectRef older(Entry(0)), newer(Entry(1));
    ObjectRef newerPanel(Panel(1));

    older.Get()->GetComponent<Popup>()->Close();
    headless.Frames(1);
    ASSERT_EQ(screen->OpenPopupCount(), 1);
    // Compared by id, because both popups come from the same template and a name could not tell
    // them apart.
    EXPECT_EQ(screen->CurrentPopups[0].id(), newer.id()) << "the newer popup's entry stays";
    EXPECT_EQ(screen->CurrentPanels()[0].id(), newerPanel.id()) << "with its own panel";
    EXPECT_FALSE(older);
    ASSERT_TRUE(newer) << "the newer popup stays visible and usable";
    EXPECT_EQ(screen->TopPopup(), newer.Get()->GetComponent<Popup>());

    newer.Get()->GetComponent<Popup>()->Close();
    EXPECT_EQ(screen->OpenPopupCount(), 0);
    EXPECT_TRUE(screen->CurrentPanels().empty());
    // 15 frames are 0.25 s, enough for the last panel to finish its 0.2 s fade and be destroyed.
    headless.Frames(15);
    EXPECT_TRUE(CanvasChildren().empty()) << "no dimming panel is left over the screen";
}

TEST_F(PopupStackTest, AnimatedPopupIsDestroyedHalfASecondAfterItsCloseAPlainOneAtOnce) {
    Open("Popups/TestAnimated");
    Open("Popups/TestPlain");
    headless.Frames(1);
    ObjectRef animated(Entry(0)), plain(Entry(1));

    PopupAt(1).Close();
    headless.Frames(1);
    EXPECT_FALSE(plain);

    animated.Get()->GetComponent<Popup>()->Close();
    headless.Frames(27);  // 0.45 s
    ASSERT_TRUE(animated) << "still playing its close animation";
    EXPECT_LT(animated.Get()->transform().localScale.x, 0.5f) << "the \"Close\" state shrinks it";
    // This brings the total to 32 frames, or about 0.53 s, just past the half second; the 27
    // before it ended just short of it.
    headless.Frames(5);
    EXPECT_FALSE(animated);
}

TEST_F(PopupStackTest, ClosingTwiceTakesOnlyItsOwnEntry) {
    Open("Popups/TestPlain");
    Open("Popups/TestAnimated");
    headless.Frames(1);
    // The animated popup has to be on top here: its object outlives the first Close, so the
    // reference is still valid for the second. If the second call simply took the top entry, it
    // would remove the plain popup below.
    Popup& top = PopupAt(1);
    top.Close();
    top.Close();  // a late tap or timer while the close animation plays
    EXPECT_EQ(screen->OpenPopupCount(), 1);
    EXPECT_TRUE(Entry(0));
}

TEST_F(PopupStackTest, ANameWithNoTemplateLogsAnErrorAndOpensNothing) {
    test::LogCapture log;
    Open("Popups/NoSuchPopup");
    headless.Frames(2);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Popups/NoSuchPopup", "nothing opened"}), 1)
        << log.Dump();
    EXPECT_EQ(screen->OpenPopupCount(), 0);
    // The failure must also leave no panel behind, as that would dim the screen with no popup to
    // close.
    EXPECT_TRUE(screen->CurrentPanels().empty());
    EXPECT_TRUE(CanvasChildren().empty());
}

TEST_F(PopupStackTest, OnOpenedOfAnotherClassIsNotCalledAndSaysSo) {
    test::LogCapture log;
    bool called = false;
    // The type argument is the component the callback expects. The template's class is Popup, so
    // no BaseScreen is found to pass to it; the mismatch costs the callback and an error line, but
    // not the popup.
    screen->OpenPopup<BaseScreen>("Popups/TestPlain", [&](BaseScreen&) { called = true; });
    headless.Frames(1);
    EXPECT_FALSE(called);
    EXPECT_EQ(log.Count(LogLevel::Error, {"Popups/TestPlain", "class"}), 1) << log.Dump();
    EXPECT_EQ(screen->OpenPopupCount(), 1) << "the popup itself still opens";
}

}  // namespace
}  // namespace tb
