/*
 * Plays tweens on a headless engine and checks values and callbacks at chosen frames. A call on
 * Tweens makes a tween, ease, delay and callbacks are chained onto it before the next frame, and
 * the engine's loop then moves it on. A sequence plays the tweens given to it in turn or side by
 * side. A tween is tied to an object and ends without completing when that object is deactivated
 * or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/tweens/Tween.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

class TweensTest : public ::testing::Test {
  protected:
    test::HeadlessEngine app{50};  // 0.02 s a frame
    GameObject& object = GameObject::Create("Target");
};

TEST(EasingTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Goes through the enum by value, so a curve placed after InOutElastic would not be covered.
    for (int e = static_cast<int>(Ease::Linear); e <= static_cast<int>(Ease::InOutElastic); ++e) {
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 0), 0, 1e-5) << "ease " << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 1), 1, 1e-5) << "ease " << e;
        EXPECT_NEAR(Evaluate(static_cast<Ease>(e), 2), 1, 1e-5) << "clamped above, ease " << e;
    }
    EXPECT_FLOAT_EQ(Evaluate(Ease::Linear, 0.25f), 0.25f);
    EXPECT_LT(Evaluate(Ease::InBack, 0.2f), 0) << "back curves overshoot";
}

TEST_F(TweensTest, MoveReachesItsTargetAtTheDurationAndCallsBackOnce) {
    int completed = 0;
    Tweens::MoveLocal(object.transform(), {10, 0, 0}, 0.3f).SetEase(Ease::Linear).OnComplete([&] {
        ++completed;
    });
    app.Frames(5);  // 0.1 s
    // A third of the duration on a linear ease, so a third of the way.
    EXPECT_NEAR(object.transform().localPosition.x, 10.0 / 3, 1e-3);
    // 14 frames make 0.28 s, one frame short of the end.
    app.Frames(9);
    EXPECT_EQ(completed, 0);
    app.Frames(1);  // 0.3 s
    EXPECT_EQ(object.transform().localPosition, (Vec3{10, 0, 0}));
    EXPECT_EQ(completed, 1);
    app.Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweensTest, StartValueIsTakenWhenTheTweenStartsAfterItsDelay) {
    Tweens::Scale(object.transform(), 2.0f, 0.1f).SetDelay(0.1f).SetEase(Ease::Linear);
    object.transform().localScale = {4, 4, 4};  // changed before the tween starts
    // Five frames use up the delay exactly and leave the scale alone; the next five are the whole
    // duration.
    app.Frames(5);
    EXPECT_NEAR(object.transform().localScale.x, 4, 1e-4) << "only the delay has passed";
    app.Frames(5);
    EXPECT_NEAR(object.transform().localScale.x, 2, 1e-4);
}

TEST_F(TweensTest, SequenceRunsItsStepsInOrder) {
    std::vector<std::string> steps;
    // The move takes 0 to 0.1 s, the interval lasts until 0.2 s, where the callback runs, and
    // scale and rotation share 0.2 to 0.3 s. The checks come after 6, 11 and 16 frames, at 0.12,
    // 0.22 and 0.32 s, one frame past each boundary, so rounding at a boundary can't change the
    // result.
    Tweens::MakeSequence(&object)
        .Append(Tweens::MoveLocal(object.transform(), {1, 0, 0}, 0.1f).OnComplete([&] {
            steps.push_back("move");
        }))
        .AppendInterval(0.1f)
        .AppendCallback([&] { steps.push_back("callback"); })
        .Append(Tweens::Scale(object.transform(), 3.0f, 0.1f))
        .Join(Tweens::Rotate(object.transform(), 90, 0.1f))
        .OnComplete([&] { steps.push_back("done"); });
    app.Frames(6);
    EXPECT_EQ(steps, (std::vector<std::string>{"move"}));
    app.Frames(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"move", "callback"}));
    app.Frames(5);
    EXPECT_EQ(steps, (std::vector<std::string>{"move", "callback", "done"}));
    EXPECT_NEAR(object.transform().localScale.x, 3, 1e-4);
    EXPECT_NEAR(object.transform().localRotation, 90, 1e-3) << "joined tweens run alongside";
}

TEST_F(TweensTest, ATweenDiesWithItsTarget) {
    for (const bool destroy : {false, true}) {
        GameObject& target = GameObject::Create("Doomed");
        int completed = 0;
        Tween tween =
            Tweens::MoveLocal(target.transform(), {5, 0, 0}, 0.2f).OnComplete([&] { ++completed; });
        // 0.04 s of 0.2 s, so the tween is under way when its target goes.
        app.Frames(2);
        if (destroy) {
            GameObject::Destroy(target);
        } else {
            target.SetActive(false);
        }
        // Twice the duration, enough for a surviving tween to complete. The handle can still be
        // asked afterwards.
        app.Frames(20);
        EXPECT_EQ(completed, 0);
        EXPECT_FALSE(tween.IsActive());
    }
}

TEST_F(TweensTest, KillWithCompleteJumpsToTheEnd) {
    int completed = 0;
    Tween tween = Tweens::Value(&object, 0, 100, 1.0f, [&](float v) {
                      object.transform().localPosition.y = v;
                  }).OnComplete([&] { ++completed; });
    app.Frames(2);
    // Sets the end value and runs OnComplete inside the call, without waiting for a frame: only
    // 0.04 s of the 1 s have passed here.
    tween.Kill(true);
    EXPECT_FLOAT_EQ(object.transform().localPosition.y, 100);
    EXPECT_EQ(completed, 1);
    app.Frames(2);
    // The later frames must not complete it a second time.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweensTest, UnscaledTweensPlayWhileTimeIsStopped) {
    GameTime::SetTimeScale(0);
    Tween scaled = Tweens::MoveLocal(object.transform(), {1, 0, 0}, 0.1f);
    GameObject& other = GameObject::Create("Ui");
    Tweens::MoveLocal(other.transform(), {1, 0, 0}, 0.1f).SetUnscaled();
    app.Frames(10);
    // The time scale is static, so it is put back for the tests that follow. The ten frames were
    // twice the duration, but at scale 0 none of that time reached the scaled tween.
    GameTime::SetTimeScale(1);
    EXPECT_TRUE(scaled.IsActive());
    EXPECT_FLOAT_EQ(other.transform().localPosition.x, 1);
}

}  // namespace
}  // namespace tb
