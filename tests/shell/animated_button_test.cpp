/*
 * Drives an animated button frame by frame on a headless engine and checks when its click handlers
 * run, which clicks are ignored and what hiding the object does to pending work; a last test swaps
 * an image between two sprites. The fixture builds the button and runs one frame before each test
 * body. Clicks go straight to OnPointerClick, so no hit testing takes part, and every handler run
 * shows up in one counter.
 */
#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Image.h"
#include "platform/ui/UiInput.h"
#include "shell/AnimatedButton.h"
#include "shell/SpriteSwapper.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

class AnimatedButtonTest : public ::testing::Test {
  protected:
    AnimatedButtonTest() {
        object = &GameObject::Create("PlayButton");
        animator = &object->AddComponent<Animator>();
        button = &object->AddComponent<AnimatedButton>();
        button->onClick.AddListener([this] { ++runs; });
        engine.Frames(1);
    }

    void Click(PointerButton which = PointerButton::Primary) {
        PointerEventData event;
        event.button = which;
        button->OnPointerClick(event);
    }
    // Runs whole frames until the clock reaches the end, so a span is rounded up: at 60 frames a
    // second 0.08 s takes 5 frames. The 1e-6 keeps rounding error in the summed time from adding a
    // frame.
    void RunFor(double seconds) {
        const double end = engine.Time() + seconds;
        while (engine.Time() + 1e-6 < end) {
            engine.Frames(1);
        }
    }

    test::HeadlessEngine engine;
    GameObject* object = nullptr;
    Animator* animator = nullptr;
    AnimatedButton* button = nullptr;
    int runs = 0;
};

TEST_F(AnimatedButtonTest, HandlersRunATenthOfASecondAfterTheClick) {
    Click();
    EXPECT_EQ(animator->CurrentState(), "Pressed");
    RunFor(0.08);
    EXPECT_EQ(runs, 0);
    RunFor(0.04);
    EXPECT_EQ(runs, 1);
}

TEST_F(AnimatedButtonTest, ASecondTapCountsOnlyAfterTheLockOut) {
    struct Case {
        double gap;
        int runs;
    };
    // The lock-out ends somewhere between the two gaps: a second click after 0.3 s is dropped, one
    // after 0.6 s counts.
    for (Case c : {Case{0.3, 1}, Case{0.6, 2}}) {
        SCOPED_TRACE(c.gap);
        runs = 0;
        Click();
        RunFor(c.gap);
        Click();
        // Long enough for the handler delay and the lock-out to pass, so the next case starts with
        // an unlocked button.
        RunFor(0.7);
        EXPECT_EQ(runs, c.runs);
    }
}

TEST_F(AnimatedButtonTest, IgnoredClicksNeitherAnimateNorRun) {
    struct Case {
        const char* what;
        bool interactable;
        PointerButton which;
    };
    for (Case c : {Case{"secondary button", true, PointerButton::Secondary},
                   Case{"not interactable", false, PointerButton::Primary}}) {
        SCOPED_TRACE(c.what);
        button->Interactable = c.interactable;
        Click(c.which);
        RunFor(0.2);
        EXPECT_EQ(runs, 0);
        EXPECT_EQ(animator->CurrentState(), "Idle");
        EXPECT_FALSE(button->IsBlocked());
    }
}

TEST_F(AnimatedButtonTest, DeactivatingTheButtonCancelsPendingHandlersAndShownAgainItIsPressable) {
    struct Case {
        const char* name;
        double hidden;  // seconds the button stays hidden
    };
    for (const Case& c :
         {Case{"shown again within the lock-out", 0.2}, Case{"shown again after it", 0.7}}) {
        SCOPED_TRACE(c.name);
        runs = 0;
        Click();
        // Hidden before the 0.1 s delay is up, so the handlers are still pending.
        object->SetActive(false);
        RunFor(c.hidden);
        object->SetActive(true);
        RunFor(0.2);
        EXPECT_EQ(runs, 0) << "the handlers due when it was hidden stay cancelled";
        EXPECT_FALSE(button->IsBlocked());
        Click();
        RunFor(0.2);
        EXPECT_EQ(runs, 1);
        RunFor(0.5);  // let this click's lock-out pass
    }
}

TEST_F(AnimatedButtonTest, PressByCodeRunsHandlersWithoutLocking) {
    button->Press();
    button->Press();
    RunFor(0.2);
    EXPECT_EQ(runs, 2);
    EXPECT_FALSE(button->IsBlocked());
}

TEST_F(AnimatedButtonTest, PressAnimationReturnsToTheRestScale) {
    // Sampled in mid-press at 0.07 s, then again at about 0.37 s, when the scale must be back at
    // rest.
    Click();
    RunFor(0.07);
    EXPECT_LT(object->transform().localScale.x, 1.0f);
    RunFor(0.3);
    EXPECT_FLOAT_EQ(object->transform().localScale.x, 1.0f);
}

TEST(SpriteSwapperTest, SwapsAndSetsTheTwoLooks) {
    test::HeadlessEngine engine;
    GameObject& object = GameObject::Create("MusicButton");
    auto& image = object.AddComponent<Image>("icon_music_on");
    auto& swapper = object.AddComponent<SpriteSwapper>("icon_music_on", "icon_music_off");
    swapper.SwapSprite();
    EXPECT_EQ(image.sprite, "icon_music_off");
    swapper.SwapSprite();
    EXPECT_EQ(image.sprite, "icon_music_on");
    swapper.SetEnabled(false);
    EXPECT_EQ(image.sprite, "icon_music_off");
    swapper.SetEnabled(true);
    EXPECT_EQ(image.sprite, "icon_music_on");
    // A remembered flag would still say "on" after SetEnabled(true) and turn this swap to the off
    // look; the on look shows that the choice is made from the sprite the image holds now.
    image.sprite = "something_else";  // neither look: a swap shows the on look
    swapper.SwapSprite();
    EXPECT_EQ(image.sprite, "icon_music_on");
}

}  // namespace
}  // namespace tb
