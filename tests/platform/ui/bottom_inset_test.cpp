/*
 * Checks that room kept at the bottom of the screen moves the UI and the world view up, and that
 * drawing and pointer input agree on it. The inset is one static value that layout and camera
 * follow as soon as it is set, without a frame in between, so it is reset after each test. The
 * figures belong to a screen of 1080 x 1920 with y running down.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/ScreenInsets.h"
#include "platform/ui/Button.h"

namespace tb {
namespace {

// The room the layout leaves at the bottom of the screen (the ad banner's).
class BottomInsetTest : public test::UiFixture {
  protected:
    void TearDown() override { ScreenInsets::Reset(); }
};

TEST_F(BottomInsetTest, CanvasesLayOutAboveTheInsetUnlessTheyCoverTheWholeScreen) {
    // Held at the bottom centre, so its top edge lies at 1920 - 200 = 1720, or 160 higher with the
    // inset.
    GameObject& bottomBar = Add("BottomBar", RectTransform({0.5f, 1}, {1080, 200}, {}, {0.5f, 1}));
    bottomBar.AddComponent<Image>(Image::Plain({1, 1, 1, 1}));
    RectTransform& bar = *bottomBar.GetComponent<RectTransform>();
    GameObject& overlay = GameObject::Create("Overlay");
    overlay.AddComponent<Canvas>(100).keepsClearOfBottomInset = false;
    GameObject& card = Add("Card", RectTransform::Stretch(), &overlay.transform());

    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 1720, 1080, 200}));
    ScreenInsets::SetBottom(160);
    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 1560, 1080, 200})) << "moved up by the inset";
    EXPECT_EQ(card.GetComponent<RectTransform>()->ScreenRect(), (Rect{0, 0, 1080, 1920}));

    // What is drawn there is also what takes the pointer.
    bool pressed = false;
    bottomBar.AddComponent<Button>().onClick.AddListener([&] { pressed = true; });
    // Inside the moved bar (1560 to 1760) but above its old place, which began at 1720.
    Tap({540, 1600});
    EXPECT_TRUE(pressed);
    ScreenInsets::SetBottom(0);
    EXPECT_EQ(bar.ScreenRect(), (Rect{0, 1720, 1080, 200}));
}

TEST_F(BottomInsetTest, TheWorldViewFitsAboveTheInsetAndPointsMapBothWays) {
    GameObject& object = GameObject::Create("Camera");
    Camera& camera = object.AddComponent<Camera>();
    // Half the height of the view, so world y 8 and -8 are its edges.
    camera.orthographicSize = 8;
    ScreenInsets::SetBottom(160);
    // The view's top and bottom edges land on the screen's top and the inset.
    EXPECT_FLOAT_EQ(camera.WorldToScreen({0, 8, 0}).y, 0);
    // 1920 - 160 = 1760, the upper edge of the inset.
    EXPECT_FLOAT_EQ(camera.WorldToScreen({0, -8, 0}).y, 1760);
    EXPECT_FLOAT_EQ(camera.WorldToScreen({0, 0, 0}).x, 540);
    const Vec3 world = camera.ScreenToWorld({300, 1200});
    const Vec2 back = camera.WorldToScreen(world);
    EXPECT_NEAR(back.x, 300, 1e-3);
    EXPECT_NEAR(back.y, 1200, 1e-3);
}

TEST_F(BottomInsetTest, AnInsetNeverTakesMoreThanHalfTheScreen) {
    ScreenInsets::SetBottom(5000);
    // Half of 1920, though 5000 was asked for; a negative inset counts as 0.
    EXPECT_FLOAT_EQ(ScreenInsets::UsableHeight(), 960);
    ScreenInsets::SetBottom(-20);
    EXPECT_FLOAT_EQ(ScreenInsets::Bottom(), 0);
}

}  // namespace
}  // namespace tb
