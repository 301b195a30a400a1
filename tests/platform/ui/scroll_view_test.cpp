#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScrollView.h"

namespace tb {
namespace {

// A 600 x 800 viewport centred on the screen (x 240..840, y 560..1360) over
// a 2000-pixel column of ten buttons, 200 pixels apart: the content's top
// may go from 0 (top shown) to -1200 (bottom shown).
class ScrollViewTest : public test::UiFixture {
  protected:
    ScrollViewTest() {
        GameObject& viewport = Box("Scroll", 540, 960, 600, 800);
        view = &viewport.AddComponent<ScrollView>();
        GameObject& area = Add("Content", RectTransform({0.5f, 0}, {600, 2000}, {0, 0}, {0.5f, 0}),
                               &viewport.transform());
        view->content = area.GetComponent<RectTransform>();
        clicks.assign(10, 0);
        for (int i = 0; i < 10; ++i) {
            auto& button =
                Box("Row" + std::to_string(i), 300, 100 + 200.0f * i, 500, 180, &area.transform())
                    .AddComponent<Button>();
            button.onClick.AddListener([this, i] { ++clicks[i]; });
        }
        engine.Frames(1);
    }

    float Top() const { return view->content->ScreenRect().y - 560; }

    // Presses at `from`, moves by `by` in `steps` frames, holds still for
    // `hold` frames and, when asked, releases.
    void Drag(Vec2 from, Vec2 by, int steps, int hold = 0, bool release = true) {
        Pointer::Queue({PointerEvent::Kind::Down, from});
        engine.Frames(1);
        Vec2 at = from;
        for (int i = 1; i <= steps; ++i) {
            at = from + by * (static_cast<float>(i) / steps);
            Pointer::Queue({PointerEvent::Kind::Move, at});
            engine.Frames(1);
        }
        engine.Frames(hold);
        if (release) {
            Pointer::Queue({PointerEvent::Kind::Up, at});
            engine.Frames(1);
        }
    }

    ScrollView* view = nullptr;
    std::vector<int> clicks;
};

TEST_F(ScrollViewTest, ADragMovesTheContentWithTheFingerAndAStillReleaseLeavesNoGlide) {
    // The drag starts once the finger has moved 30 pixels (the first step);
    // from there the content follows it exactly.
    Drag({540, 1200}, {0, -300}, 10, 12);
    EXPECT_NEAR(Top(), -270, 0.01f);
    engine.Frames(30);
    EXPECT_NEAR(Top(), -270, 0.01f);
    EXPECT_EQ(view->velocity(), 0);
    EXPECT_EQ(std::count(clicks.begin(), clicks.end(), 0), 10) << "a drag clicks nothing";
}

TEST_F(ScrollViewTest, AFlickGlidesSlowingDownAndStopsInsideOrAtTheEnd) {
    struct Case {
        const char* what;
        float flick;  // finger movement in four frames
        bool reachesEnd;
    };
    const Case cases[] = {
        {"a gentle flick stops on its own", -100, false},
        {"a strong flick settles at the bottom", -400, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetVerticalNormalizedPosition(1);
        Drag({540, 1300}, {0, c.flick}, 4);
        const float released = Top();
        float previous = released, lastStep = 1e9f;
        bool slowing = true;
        for (int frame = 0; frame < 600; ++frame) {
            engine.Frames(1);
            const float step = previous - Top();
            if (Top() > -1200) {  // the glide itself, before any spring at the end
                slowing = slowing && step >= 0 && step <= lastStep + 0.01f;
            }
            lastStep = step;
            previous = Top();
        }
        EXPECT_TRUE(slowing);
        EXPECT_LT(Top(), released - 20) << "the content kept moving after the release";
        EXPECT_EQ(view->velocity(), 0);
        if (c.reachesEnd) {
            EXPECT_NEAR(Top(), -1200, 0.01f);
        } else {
            EXPECT_GT(Top(), -1200);
        }
    }
}

TEST_F(ScrollViewTest, PullingPastEitherEndFollowsLessAndSpringsBack) {
    struct Case {
        const char* what;
        float startPosition;  // normalized
        float pull;           // finger movement, y down
        float end;            // the top the content returns to
    };
    const Case cases[] = {
        {"down past the top", 1, 430, 0},
        {"up past the bottom", 0, -430, -1200},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        view->SetVerticalNormalizedPosition(c.startPosition);
        engine.Frames(1);
        ASSERT_NEAR(Top(), c.end, 0.01f);
        Drag({540, 960}, {0, c.pull}, 10, 12, false);
        const float shown = std::abs(Top() - c.end);
        EXPECT_GT(shown, 50);
        EXPECT_LT(shown, 400) << "past the end the content lags the finger";
        Pointer::Queue({PointerEvent::Kind::Up, {540, 960 + c.pull}});
        engine.Frames(60);
        EXPECT_NEAR(Top(), c.end, 0.01f);
        EXPECT_EQ(view->velocity(), 0);
    }
}

TEST_F(ScrollViewTest, TapsOnButtonsInsideClickUnlessTheFingerMoved) {
    Tap({540, 660});  // Row0
    EXPECT_EQ(clicks[0], 1);
    Drag({540, 860}, {0, 10}, 2);  // Row1, a wobble of a few pixels
    EXPECT_EQ(clicks[1], 1);
    EXPECT_NEAR(Top(), 0, 0.01f);
    Drag({540, 1060}, {0, -200}, 5, 12);  // Row2, a scroll
    EXPECT_EQ(clicks[2], 0);
    EXPECT_LT(Top(), -100);
}

TEST_F(ScrollViewTest, ContentOutsideTheViewportCannotBePressed) {
    int behind = 0;
    // Row4 lies at 1360..1540 on screen, under the viewport's bottom edge; a
    // button on a canvas behind takes the tap there.
    GameObject& back = GameObject::Create("BackCanvas");
    back.AddComponent<Canvas>(-1);
    auto& below = Box("Below", 540, 1460, 1080, 100, &back.transform()).AddComponent<Button>();
    below.onClick.AddListener([&behind] { ++behind; });
    Tap({540, 1460});
    EXPECT_EQ(clicks[4], 0);
    EXPECT_EQ(behind, 1);
    Tap({540, 1300});  // Row3, inside
    EXPECT_EQ(clicks[3], 1);
}

TEST_F(ScrollViewTest, APressInsideCatchesAGlide) {
    Drag({540, 1300}, {0, -400}, 4);
    engine.Frames(5);
    ASSERT_NE(view->velocity(), 0);
    Pointer::Queue({PointerEvent::Kind::Down, {540, 960}});
    engine.Frames(1);
    const float caught = Top();
    engine.Frames(20);
    EXPECT_EQ(view->velocity(), 0);
    EXPECT_NEAR(Top(), caught, 0.01f);
}

TEST_F(ScrollViewTest, ContentThatFitsDoesNotScroll) {
    view->content->sizeDelta.y = 500;
    engine.Frames(1);
    Drag({540, 700}, {0, -300}, 6);
    engine.Frames(60);
    EXPECT_NEAR(Top(), 0, 0.01f);
    EXPECT_EQ(view->verticalNormalizedPosition(), 1);
}

TEST_F(ScrollViewTest, TheNormalizedPositionPlacesTheContentAndIsReported) {
    std::vector<float> heard;
    view->onValueChanged.push_back([&heard](float value) { heard.push_back(value); });
    view->SetVerticalNormalizedPosition(0);
    EXPECT_NEAR(Top(), -1200, 0.01f);
    view->SetVerticalNormalizedPosition(0.75f);
    EXPECT_NEAR(Top(), -300, 0.01f);
    EXPECT_NEAR(view->verticalNormalizedPosition(), 0.75f, 1e-4f);
    view->SetVerticalNormalizedPosition(3);  // clamped
    EXPECT_NEAR(Top(), 0, 0.01f);
    ASSERT_EQ(heard.size(), 3u);
    EXPECT_NEAR(heard[0], 0, 1e-4f);
    EXPECT_NEAR(heard[2], 1, 1e-4f);
}

}  // namespace
}  // namespace tb
