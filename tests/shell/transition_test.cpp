/*
 * Checks the fade overlay and the three ways a ScreenTransition leaves a scene: to its named
 * scene, to the next one and back. With hooks installed a press is handed to them; without them
 * the component loads the scene directly or through the fade. A fade spends half its duration
 * covering the screen, loads the scene behind the opaque overlay and spends the other half
 * clearing. The hooks are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ui/Image.h"
#include "shell/ScreenTransition.h"
#include "shell/Transition.h"
#include "shell/TransitionServices.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

class TransitionTest : public ::testing::Test {
  protected:
    void SetUp() override {
        Scenes::Register(2, "LevelMap", [] {});
        Scenes::Register(3, "Game", [] {});
        TransitionServices::Reset();
    }
    void TearDown() override { TransitionServices::Reset(); }

    // Gives -1 when there is no overlay, which no real alpha can equal, so a missing overlay fails
    // the comparison instead of passing for a transparent one.
    float OverlayAlpha() const {
        GameObject* overlay = SceneGraph::Current().Find("TransitionCanvas/Overlay");
        return overlay ? overlay->GetComponent<Image>()->color.a : -1;
    }

    test::HeadlessEngine headless{60};
};

TEST_F(TransitionTest, AOneSecondFadeIsFullAtHalfASecondLoadsTheSceneAndClearsHalfASecondLater) {
    Transition::LoadLevel("Game", 1, {0, 0, 0, 1});
    headless.Frames(14);  // 0.25 s
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.05f);
    EXPECT_EQ(Scenes::ActiveIndex(), 0);

    headless.Frames(15);  // 0.5 s: opaque, the old scene still behind it
    EXPECT_FLOAT_EQ(OverlayAlpha(), 1);
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    headless.Frames(3);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
    ASSERT_NE(SceneGraph::Current().Find("TransitionCanvas"), nullptr)
        << "the overlay survives the scene load";

    headless.Frames(14);  // about 0.25 s into the fade back
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.1f);
    // 14 + 15 + 3 + 14 + 20 frames make 66, or 1.1 s, just past the whole one-second fade.
    headless.Frames(20);  // about 1.1 s in all
    EXPECT_EQ(SceneGraph::Current().Find("TransitionCanvas"), nullptr);
    // The static pointer has to be cleared along with the object, or it would go on pointing to a
    // destroyed canvas.
    EXPECT_EQ(Transition::canvasObject, nullptr);
}

// PerformTransition ignores the component's Duration, here 3, and asks for 1.
// PerformTransitionNext differs in that it passes its own.
TEST_F(TransitionTest, PerformTransitionAsksTheSceneChangerForOneSecondWhateverDurationSays) {
    std::vector<std::pair<std::string, float>> changes;
    TransitionServices::Install({.changeScene = [&](const std::string& scene, float d) {
        changes.emplace_back(scene, d);
    }});
    GameObject& button = GameObject::Create("Button");
    ScreenTransition& transition = button.AddComponent<ScreenTransition>();
    transition.Scene = "LevelMap";
    transition.Duration = 3;
    transition.PerformTransition();
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].first, "LevelMap");
    EXPECT_FLOAT_EQ(changes[0].second, 1.0f);
}

TEST_F(TransitionTest, WithoutASceneChangerPerformTransitionLoadsTheSceneDirectly) {
    GameObject& button = GameObject::Create("Button");
    ScreenTransition& transition = button.AddComponent<ScreenTransition>();
    transition.Scene = "LevelMap";
    transition.PerformTransition();
    // Two frames are far too few for a fade, so reaching the scene now shows that it was loaded
    // directly.
    headless.Frames(2);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
}

TEST_F(TransitionTest, BackButtonMarksTheFlagAndLeavesTheBackStepToTheAdManager) {
    int marked = 0, interstitials = 0;
    TransitionServices::Install(
        {.markBackButtonClicked = [&] { ++marked; }, .showInterstitial = [&] { ++interstitials; }});
    // Starting from scene 3 makes a step back visible: it would lead to 2, so staying at 3 proves
    // the button left the step to the hook.
    Scenes::Load(3);
    headless.Frames(2);
    GameObject& button = GameObject::Create("Button");
    button.AddComponent<ScreenTransition>().OnBackButton();
    headless.Frames(2);
    EXPECT_EQ(marked, 1);
    EXPECT_EQ(interstitials, 1);
    EXPECT_EQ(Scenes::ActiveIndex(), 3) << "the ad manager takes the back step";
}

// The counterpart of the test above: with no hooks to take over, the button itself goes from scene
// 3 to scene 2.
TEST_F(TransitionTest, BackButtonWithNoAdManagerGoesToTheSceneBefore) {
    Scenes::Load(3);
    headless.Frames(2);
    GameObject& button = GameObject::Create("Button");
    button.AddComponent<ScreenTransition>().OnBackButton();
    headless.Frames(2);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
}

TEST_F(TransitionTest, PerformTransitionNextFadesIntoTheGameWithItsOwnDurationAndColour) {
    GameObject& button = GameObject::Create("Button");
    ScreenTransition& transition = button.AddComponent<ScreenTransition>();
    transition.Duration = 2;
    transition.Color = {1, 0.5f, 0, 1};
    transition.PerformTransitionNext();
    // The covering half of a 2 s fade lasts 1 s, so after 0.5 s the alpha is half.
    headless.Frames(31);  // 0.5 s of a 2 s fade: a quarter of the way
    EXPECT_NEAR(OverlayAlpha(), 0.5f, 0.05f);
    GameObject* overlay = SceneGraph::Current().Find("TransitionCanvas/Overlay");
    ASSERT_NE(overlay, nullptr);
    // The fade changes only the alpha; the colour set on the component arrives unchanged.
    EXPECT_FLOAT_EQ(overlay->GetComponent<Image>()->color.g, 0.5f);
    // 31 + 34 frames are 1.08 s, just past the middle of the fade, where the scene is loaded.
    headless.Frames(34);
    EXPECT_EQ(Scenes::ActiveIndex(), 3);
}

}  // namespace
}  // namespace tb
