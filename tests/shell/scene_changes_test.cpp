/*
 * Drives screen buttons, the frame-rate setter and the ad backdrop in a headless engine and checks
 * what reaches the scene system. A button press goes to the installed changeScene hook: a
 * recording lambda in the first test, the drop transition in the second. Both the hooks and the
 * running transitions are static state, so the fixture resets them before and after each test.
 * Time moves only when a test steps frames, so each expectation holds for a particular frame
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "shell/LoadingOverlays.h"
#include "shell/PopUpAndScreenTransition.h"
#include "shell/PopupTemplates.h"
#include "shell/ScreenTransition.h"
#include "shell/TransitionServices.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// The scene changes screen buttons ask for, with the app's drop transition
// installed as it is in the game.
class SceneChangesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scenes::Register(2, "LevelMap", [] {});
        Scenes::Register(3, "Game", [] {});
        PopUpAndScreenTransition::Reset();
        TransitionServices::Reset();
        PopupTemplates::EnsureRegistered();
    }
    void TearDown() override {
        PopUpAndScreenTransition::Reset();
        TransitionServices::Reset();
    }
    // Each call makes a new button in the scene then active, so a test can press again after a
    // scene change without keeping a reference to an earlier one.
    ScreenTransition& Button(const std::string& scene) {
        ScreenTransition& button = GameObject::Create("Button").AddComponent<ScreenTransition>();
        button.Scene = scene;
        return button;
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so the
    // registrations and resets in both run while the engine exists.
    test::HeadlessEngine headless{60};
};

TEST_F(SceneChangesTest, NextAndBackGoThroughTheSceneChangerWithTheirOwnDuration) {
    std::vector<std::pair<std::string, float>> changes;
    TransitionServices::Install({.changeScene = [&](const std::string& scene, float d) {
        changes.emplace_back(scene, d);
    }});
    ScreenTransition& button = Button("LevelMap");
    button.Duration = 2;
    button.PerformTransitionNext();
    button.DelayBack();
    EXPECT_EQ(changes,
              (std::vector<std::pair<std::string, float>>{{"Game", 2.0f}, {"MainMenu", 2.0f}}));
    headless.Frames(2);
    EXPECT_EQ(SceneGraph::Current().Find("TransitionCanvas"), nullptr) << "no fade besides";
}

TEST_F(SceneChangesTest, TwoButtonsPressedWithinTheTransitionChangeTheSceneOnce) {
    InstallDropTransition();
    Button("LevelMap").PerformTransition();
    headless.Frames(30);
    Button("Game").PerformTransitionNext();
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 1);
    // 30 + 120 frames are 2.5 s, well past the 1.5 s that a one-second drop takes from start to
    // finish.
    headless.Frames(120);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    EXPECT_FALSE(PopUpAndScreenTransition::isSceneChanging);
    EXPECT_EQ(PopUpAndScreenTransition::RunningTransitions(), 0) << "the panel has gone";

    Button("Game").PerformTransitionNext();
    headless.Frames(30);
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "accepted once the first had finished";
}

TEST_F(SceneChangesTest, TheFrameRateIsSetWhenTheAppStarts) {
    // Starting from 0 means the 60 read below can only have come from the component.
    GameTime::SetTargetFrameRate(0);
    GameObject::Create("FrameRate").AddComponent<SetFps>();
    headless.Frames(1);
    EXPECT_EQ(GameTime::TargetFrameRate(), 60);
    GameTime::SetTargetFrameRate(0);
}

TEST_F(SceneChangesTest, TheAdBackdropOutlivesScenesAndStaysHiddenUntilShown) {
    GameObject& backdrop = GameObject::Create("AdsBackground");
    Canvas& canvas = backdrop.AddComponent<Canvas>(9990);
    backdrop.AddComponent<adsBackgroundCanvas>();
    headless.Frames(1);
    EXPECT_FALSE(canvas.enabled());
    canvas.SetEnabled(true);  // the ad manager shows it
    Scenes::Load(2);
    headless.Frames(2);
    ASSERT_NE(SceneGraph::Current().Find("AdsBackground"), nullptr);
    // Switching the object off and on repeats its enabling while the canvas is showing, which must
    // hide it again.
    backdrop.SetActive(false);
    backdrop.SetActive(true);
    EXPECT_FALSE(canvas.enabled()) << "enabled again, it hides its canvas";
}

}  // namespace
}  // namespace tb
