/*
 * Steps the drop transition and the message popup frame by frame and checks where the panel is,
 * which scene is active and whether another change is accepted. ChangeScene returns a transition
 * whose panel drops, loads the scene behind itself, waits and rises; for a duration of 1 these
 * moments fall at 0.25 s, 1 s and 1.5 s. The tests watch two shared statics: the isSceneChanging
 * flag, which refuses further changes by name, and the count of running transitions. The popup
 * tests reuse the same fixture and find their objects by path in the scene graph.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/BackSteps.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/PopUpObj.h"
#include "shell/PopupTemplates.h"
#include "shell/SceneTransitionObj.h"
#include "shell/ScreenTransition.h"
#include "shell/TransitionServices.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// 60 frames a second: frame n ends at n / 60 s after the change was asked for.
class SceneTransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Each scene builds a marker object, so finding the marker shows that the scene's contents
        // were created and not just that its index became active.
        Scenes::Register(2, "LevelMap", [] { GameObject::Create("MapMarker"); });
        Scenes::Register(3, "Game", [] { GameObject::Create("GameMarker"); });
        PopUpAndScreenTransition::Reset();
        TransitionServices::Reset();
        BackSteps::Reset();
    }
    void TearDown() override {
        PopUpAndScreenTransition::Reset();
        TransitionServices::Reset();
        BackSteps::Reset();
    }

    // Height grows downward here: 0 is the resting place that covers the screen, and negative
    // values lie above it. A rising panel therefore goes from 0 back towards startPosY.
    static float PanelY(SceneTransitionObj* transition) {
        return transition->Panel()->localPosition.y;
    }

    test::HeadlessEngine headless{60};
};

// The frame counts add up along the course: 17 frames are 0.28 s (down, load begun), 20 are 0.33 s
// (scene active), 60 are 1 s (still down), 75 are 1.25 s (halfway through the rise in time) and 92
// are 1.53 s (gone). Changing one step shifts all the later ones.
TEST_F(SceneTransitionTest, ThePanelCoversAtAQuarterLoadsBehindItAndIsGoneAtOneAndAHalf) {
    SceneTransitionObj* transition = PopUpAndScreenTransition::ChangeScene("LevelMap", 1);
    ASSERT_NE(transition, nullptr);
    EXPECT_TRUE(PopUpAndScreenTransition::isSceneChanging);
    headless.Frames(2);
    const float startY = transition->startPosY;
    EXPECT_LT(startY, -1920) << "the panel starts above the screen";
    EXPECT_FALSE(transition->LoadStarted());

    headless.Frames(15);  // a little past 0.25 s
    EXPECT_FLOAT_EQ(PanelY(transition), 0) << "covers the screen";
    EXPECT_TRUE(transition->LoadStarted());
    headless.Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 2) << "the new scene is active behind the panel";
    ASSERT_NE(SceneGraph::Current().Find("MapMarker"), nullptr);

    headless.Frames(40);  // about 1 s: still down
    EXPECT_FLOAT_EQ(PanelY(transition), 0);
    headless.Frames(15);  // about 1.25 s: on its way up
    // Checked from both sides: the panel has left the covering position but has not yet reached
    // the height it started from.
    EXPECT_LT(PanelY(transition), 0);
    EXPECT_GT(PanelY(transition), startY);
    EXPECT_TRUE(PopUpAndScreenTransition::isSceneChanging);

    headless.Frames(17);  // past 1.5 s
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
}

// On a device that draws, the panel's sprites are made on worker threads
// while it waits above the screen: the drop starts once they are made, and
// the change then runs its usual course from there.
TEST_F(SceneTransitionTest, OnADeviceThatDrawsThePanelDropsOnceItsSpritesAreMade) {
    bool pending = true;
    int asked = 0;
    // Starts from the services already installed, so that only the sprite hook is replaced and the
    // others stay as they were.
    TransitionServices services = TransitionServices::Installed();
    // The hook reads the flag by reference, so the test changes the answer between frames without
    // installing the services again.
    services.spritesPending = [&] {
        ++asked;
        return pending;
    };
    TransitionServices::Install(std::move(services));
    SceneTransitionObj* transition = PopUpAndScreenTransition::ChangeScene("LevelMap", 1);
    ASSERT_NE(transition, nullptr);
    // 10 frames are 0.17 s, two thirds of a normal drop, so a panel that did not wait would have
    // moved visibly by now.
    headless.Frames(10);
    const float startY = transition->startPosY;
    EXPECT_FLOAT_EQ(PanelY(transition), startY) << "held above the screen";
    EXPECT_FALSE(transition->LoadStarted());
    // Shows that the panel was held because the hook was consulted, not because it stood still for
    // some other reason.
    EXPECT_GT(asked, 0);

    pending = false;
    headless.Frames(2);
    EXPECT_GT(PanelY(transition), startY) << "dropping";
    // The quarter second counts from the release, not from ChangeScene: 2 + 15 frames are 0.28 s
    // after it.
    headless.Frames(15);
    EXPECT_FLOAT_EQ(PanelY(transition), 0) << "covers the screen a quarter after the drop began";
    EXPECT_TRUE(transition->LoadStarted());
    headless.Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);

    // The new scene's sprites are being made when the panel is due to rise:
    // it stays down until they are.
    pending = true;
    // 2 + 15 + 3 + 50 frames make 70, or 1.17 s after the drop began. Without the second wait the
    // rise would have started at 1 s and the height would no longer be 0.
    headless.Frames(50);  // past 1 s after the drop began
    EXPECT_FLOAT_EQ(PanelY(transition), 0) << "held down over the new scene";
    pending = false;
    headless.Frames(2);
    EXPECT_LT(PanelY(transition), 0) << "rising";
    // The rise takes half a second once released; 2 + 40 frames are 0.7 s.
    headless.Frames(40);
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
}

// A change left behind by its scene (an app shutdown, a test) while it
// waits for the sprites ends without them and accepts the next change.
TEST_F(SceneTransitionTest, AChangeDestroyedWhileItWaitsForItsSpritesAcceptsTheNextOne) {
    TransitionServices services = TransitionServices::Installed();
    services.spritesPending = [] { return true; };
    TransitionServices::Install(std::move(services));
    SceneTransitionObj* transition = PopUpAndScreenTransition::ChangeScene("LevelMap", 1);
    ASSERT_NE(transition, nullptr);
    headless.Frames(3);
    Transform* root = &transition->transform();
    // Climbs to the topmost ancestor, so the whole tree holding the transition is destroyed
    // together and not just the transition's own object.
    while (root->parent()) {
        root = root->parent();
    }
    GameObject::Destroy(root->gameObject());
    headless.Frames(2);
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
    // The hook still answers that sprites are pending, so acceptance depends on the flag having
    // been cleared and not on the sprites being ready.
    EXPECT_NE(PopUpAndScreenTransition::ChangeScene("LevelMap", 1), nullptr);
}

// A refusal shows as a null transition, and the overload that takes an easing obeys the same rule.
// 30 + 62 frames are 1.53 s, just past the end of the first change, after which the name that was
// refused is accepted.
TEST_F(SceneTransitionTest, ASecondNamedChangeIsRefusedUntilTheFirstHasFinished) {
    ASSERT_NE(PopUpAndScreenTransition::ChangeScene("LevelMap", 1), nullptr);
    headless.Frames(30);
    EXPECT_EQ(PopUpAndScreenTransition::ChangeScene("Game", 1), nullptr);
    EXPECT_EQ(PopUpAndScreenTransition::ChangeScene("Game", 1, Ease::OutBounce), nullptr);
    headless.Frames(62);  // past 1.5 s
    EXPECT_EQ(Scenes::ActiveIndex(), 2) << "only the first change happened";
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);

    ASSERT_NE(PopUpAndScreenTransition::ChangeScene("Game", 1), nullptr);
    headless.Frames(20);
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "accepted again once the panel had gone";
}

// The flag is one boolean shared by both changes, not a count, so it can be false while a panel is
// still running; RunningTransitions tells the two situations apart. A change by index neither
// checks the flag nor is held up by it.
TEST_F(SceneTransitionTest, AChangeByIndexRunsBesideANamedOneAndTheFirstToFinishClearsTheFlag) {
    ASSERT_NE(PopUpAndScreenTransition::ChangeScene("LevelMap", 1), nullptr);
    headless.Frames(6);
    SceneTransitionObj* byIndex = PopUpAndScreenTransition::ChangeScene(3, 3);
    ASSERT_NE(byIndex, nullptr) << "a change by index is never refused";
    EXPECT_TRUE(PopUpAndScreenTransition::isSceneChanging);
    headless.Frames(2);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 2);

    // The named change is now 93 frames old (1.55 s) and has finished. The one by index started 6
    // frames later and is 87 frames old (1.45 s): past its load at 3 / 4 = 0.75 s, but far from
    // its end at 4.5 s.
    headless.Frames(85);  // the named one has finished (1.5 s)
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 1);
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "the 3 s change loaded its scene at 0.75 s";
    // Brings the change by index to 287 frames, or 4.78 s, beyond its end at 4.5 s.
    headless.Frames(200);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
}

TEST_F(SceneTransitionTest, ATargetThatCannotLoadIsLoggedAndThePanelRisesAtOnce) {
    struct Case {
        const char* name;
        // An empty name selects the overload that takes an index; otherwise the index is ignored.
        std::string sceneName;
        int sceneIndex;
    };
    for (const Case& c : {Case{"unknown name", "Nowhere", 0}, Case{"unknown index", "", 9}}) {
        SCOPED_TRACE(c.name);
        // Made anew for each case, so the count of one error below never includes the error of the
        // case before.
        test::LogCapture log;
        SceneTransitionObj* transition =
            c.sceneName.empty() ? PopUpAndScreenTransition::ChangeScene(c.sceneIndex, 1)
                                : PopUpAndScreenTransition::ChangeScene(c.sceneName, 1);
        ASSERT_NE(transition, nullptr);
        headless.Frames(17);
        EXPECT_TRUE(transition->LoadFailed());
        ASSERT_EQ(log.Errors().size(), 1u);
        EXPECT_NE(log.Errors()[0].find("the panel rises again"), std::string::npos);
        // 17 + 32 frames are 0.82 s, past the 0.75 s at which a failed change ends. The wait until
        // 1 s is skipped because there is no new scene to cover.
        headless.Frames(32);  // 0.25 s down, 0.5 s up: gone well before 1.5 s
        EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0);
        EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
        // The second case relies on this as well: it starts from the same scene as the first.
        EXPECT_EQ(Scenes::ActiveIndex(), 0) << "the scene stays";
    }
}

TEST_F(SceneTransitionTest, ATransitionDestroyedBeforeItsEndStillAcceptsTheNextChange) {
    SceneTransitionObj* transition = PopUpAndScreenTransition::ChangeScene("LevelMap", 1);
    ASSERT_NE(transition, nullptr);
    // 5 frames are 0.08 s, so the panel is still falling and no load has begun. The flag must be
    // cleared by the destruction itself, since the usual end at 1.5 s is never reached.
    headless.Frames(5);
    GameObject::Destroy(transition->gameObject());
    headless.Frames(1);
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_NE(PopUpAndScreenTransition::ChangeScene("Game", 1), nullptr);
}

TEST_F(SceneTransitionTest, TheInstalledDropTransitionCarriesScreenButtonsAndBackSteps) {
    InstallDropTransition();
    GameObject& button = GameObject::Create("Button");
    button.SetPersistent(true);  // pressed again after the scene has changed
    ScreenTransition& screenTransition = button.AddComponent<ScreenTransition>();
    screenTransition.Scene = "Game";
    screenTransition.PerformTransition();
    EXPECT_TRUE(PopUpAndScreenTransition::isSceneChanging);
    headless.Frames(20);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
    // 20 + 80 frames are 1.67 s, past the end of the drop. The back press below would be refused
    // if the flag were still set.
    headless.Frames(80);
    ASSERT_FALSE(PopUpAndScreenTransition::isSceneChanging);

    // Without a step of its own the game's back step drops to the scene before
    // it (the button above went with its scene: the game scene's own one asks).
    ScreenTransition& inGame = GameObject::Create("BackButton").AddComponent<ScreenTransition>();
    inGame.OnBackButton();
    EXPECT_TRUE(PopUpAndScreenTransition::isSceneChanging);
    headless.Frames(20);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    headless.Frames(80);

    int ran = 0;
    // The token identifies this registration. Clear removes the step only when given the same
    // token, so a late clear from another owner leaves the current step in place.
    const int token = BackSteps::Set(2, [&] { ++ran; });
    // Running a step does not use it up: it is still registered afterwards, until the matching
    // token clears it.
    EXPECT_TRUE(BackSteps::Run(2));
    EXPECT_EQ(ran, 1);
    BackSteps::Clear(2, token + 1);
    EXPECT_TRUE(BackSteps::Has(2)) << "a stale token clears nothing";
    BackSteps::Clear(2, token);
    EXPECT_FALSE(BackSteps::Has(2));
}

class MessagePopupTest : public SceneTransitionTest {
  protected:
    // Looks the label up afresh on every call and gives null when no popup is open or the path
    // does not match, so the tests assert on it before reading the text.
    static Text* Label() {
        GameObject* label = SceneGraph::Current().Find(
            "PopUpObjCanvas/PopUpObj/PopUp/Content/"
            "MessageButton/Label");
        return label ? label->GetComponent<Text>() : nullptr;
    }
};

TEST_F(MessagePopupTest, APlainPopupShowsItsTextGrowsInAndItsButtonOnlyClosesIt) {
    PopUpObj* popup = PopUpAndScreenTransition::OpenPopUp("Level unlocked!", 1);
    ASSERT_NE(popup, nullptr);
    headless.Frames(2);
    GameObject* text = SceneGraph::Current().Find(
        "PopUpObjCanvas/PopUpObj/PopUp/Content/"
        "MessageText");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<Text>()->text, "Level unlocked!");
    ASSERT_NE(Label(), nullptr);
    // A plain popup keeps the label that came with its template; only a playable one replaces it
    // with kPlayableLabel.
    const std::string authored = Label()->text;
    EXPECT_NE(authored, PopUpObj::kPlayableLabel);
    // With the 2 frames above this is just over the 1 s given to OpenPopUp, by which time the
    // backdrop has reached its full opacity.
    headless.Frames(60);
    EXPECT_NEAR(popup->gameObject().GetComponent<Image>()->color.a, PopUpObj::kBackdropAlpha,
                0.01f);

    popup->OnButtonPressed();
    // Closing is animated too, so the canvas is looked for only after a little more than 1 s.
    headless.Frames(62);
    EXPECT_EQ(SceneGraph::Current().Find("PopUpObjCanvas"), nullptr);
}

TEST_F(MessagePopupTest, APlayablePopupSaysSelectAndRunsItsActionOnce) {
    int played = 0;
    PopUpObj* popup =
        PopUpAndScreenTransition::OpenPopUp("Try the new level", 0.5f, true, [&] { ++played; });
    ASSERT_NE(popup, nullptr);
    headless.Frames(2);
    ASSERT_NE(Label(), nullptr);
    EXPECT_EQ(Label()->text, "Select");
    // Both presses come before any frame has run, while the popup still exists. The action runs
    // inside the first press, and the second finds the popup already used and does nothing.
    popup->OnButtonPressed();
    popup->OnButtonPressed();
    EXPECT_EQ(played, 1);
    headless.Frames(40);
    EXPECT_EQ(SceneGraph::Current().Find("PopUpObjCanvas"), nullptr);
}

}  // namespace
}  // namespace tb
