/*
 * Checks where UI rectangles land on a 1080 x 1920 reference screen, with y growing downwards, and
 * which graphics are drawn in what order. Small trees are built through the fixture's Add and Box,
 * their transforms or image fields are changed, and the results are compared with values worked
 * out by hand. Rects are read straight after a change with no frame run between, so they must
 * follow the current state of the whole parent chain.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Text.h"

namespace tb {
namespace {

class LayoutTest : public test::UiFixture {};

TEST_F(LayoutTest, AnchorsPivotSizeAndPositionPlaceTheRect) {
    struct Case {
        const char* what;
        RectTransform rect;
        Rect expected;
    };
    RectTransform stretchInset = RectTransform::Stretch();
    // With stretched anchors the size is added to the parent's: 1080 - 100 = 980 wide and 1920 -
    // 200 = 1720 high. The centred pivot splits the inset evenly, 50 at each side and 100 at top
    // and bottom.
    stretchInset.sizeDelta = {-100, -200};
    // The arguments are anchor, size, position and pivot. The anchor is the screen corner (0,
    // 1920), the position moves that to (50, 1870), and the bottom-left pivot stands the rect on
    // it, so its top is 1870 - 100 = 1770.
    RectTransform bottomLeft({0, 1}, {200, 100}, {50, -50}, {0, 1});
    const Case cases[] = {
        {"centred", RectTransform({0.5f, 0.5f}, {200, 100}), {440, 910, 200, 100}},
        {"top-left pivot at the origin",
         RectTransform({0, 0}, {200, 100}, {}, {0, 0}),
         {0, 0, 200, 100}},
        {"bottom-left, moved in", bottomLeft, {50, 1770, 200, 100}},
        {"stretched and inset", stretchInset, {50, 100, 980, 1720}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Add("Panel", c.rect).GetComponent<RectTransform>()->ScreenRect(), c.expected);
    }
}

TEST_F(LayoutTest, ChildrenLayOutInTheirParentsScaledRect) {
    GameObject& panel = Add("Panel", RectTransform({0.5f, 0.5f}, {400, 400}));
    GameObject& child = Add("Child", RectTransform::Stretch(), &panel.transform());
    panel.transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(child.GetComponent<RectTransform>()->ScreenRect(), (Rect{440, 860, 200, 200}));
    panel.transform().localPosition = {10, 20, 0};  // position tweens move UI too
    EXPECT_EQ(child.GetComponent<RectTransform>()->ScreenRect(), (Rect{450, 880, 200, 200}));
}

TEST_F(LayoutTest, AScaledParentScalesTheSizesAndOffsetsOfItsWholeTree) {
    // A popup growing in: its fixed-size parts shrink and close in with it.
    GameObject& popup = Add("Popup", RectTransform({0.5f, 0.5f}, {800, 600}));
    GameObject& header =
        Add("Header", RectTransform({0.5f, 0}, {400, 100}, {0, 50}), &popup.transform());
    GameObject& label = Add("Label", RectTransform({0.5f, 0.5f}, {200, 40}), &header.transform());
    popup.transform().localScale = {0.5f, 0.5f, 1};
    EXPECT_EQ(popup.GetComponent<RectTransform>()->ScreenRect(), (Rect{340, 810, 400, 300}));
    // The popup's scaled top edge is at y 810. The header's offset of 50 counts as 25, which puts
    // its centre at 835 and, at half its height of 100, its top back at 810.
    EXPECT_EQ(header.GetComponent<RectTransform>()->ScreenRect(), (Rect{440, 810, 200, 50}));
    EXPECT_EQ(label.GetComponent<RectTransform>()->ScreenRect(), (Rect{490, 825, 100, 20}));
    EXPECT_EQ(label.GetComponent<RectTransform>()->LossyScale(), (Vec2{0.5f, 0.5f}));
    popup.transform().localScale = {1, 1, 1};
    EXPECT_EQ(header.GetComponent<RectTransform>()->ScreenRect(), (Rect{340, 660, 400, 100}));
}

TEST_F(LayoutTest, FillAmountShowsItsShareFromTheLeftOrTheBottom) {
    auto& image = *Box("Bar", 100, 100, 200, 100).GetComponent<Image>();
    image.fillAmount = 0.25f;
    // Box takes a centre and a size, so the bar covers x 0..200 and y 50..150. A quarter is 50
    // pixels of width here, and 25 of height from y 125 once the fill is vertical.
    EXPECT_EQ(image.FilledRect(), (Rect{0, 50, 50, 100}));
    image.fillMethod = Image::FillMethod::Vertical;
    EXPECT_EQ(image.FilledRect(), (Rect{0, 125, 200, 25}));
    image.fillAmount = 7;  // clamped
    EXPECT_EQ(image.FilledRect(), (Rect{0, 50, 200, 100}));
}

TEST_F(LayoutTest, DrawOrderFollowsCanvasOrderThenTheTree) {
    // Created first but expected last, so that canvas order, not creation order, must decide.
    GameObject& popupCanvas = GameObject::Create("PopupCanvas");
    popupCanvas.AddComponent<Canvas>(5);
    Box("OnPopup", 0, 0, 10, 10, &popupCanvas.transform());
    GameObject& back = Box("Back", 0, 0, 10, 10);
    Box("Front", 0, 0, 10, 10, &back.transform());
    GameObject& hidden = Box("Hidden", 0, 0, 10, 10);
    hidden.SetActive(false);
    std::vector<std::string> names;
    for (Graphic* graphic : UiInput::DrawOrder()) {
        names.push_back(graphic->gameObject().name());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Back", "Front", "OnPopup"}));
}

TEST_F(LayoutTest, FadeablesFadeImagesAndText) {
    auto& label = Add("Label", RectTransform()).AddComponent<Text>("Hi");
    Tweens::Fade(label, 0, 0.5f);
    engine.Frames(40);
    EXPECT_FLOAT_EQ(label.GetAlpha(), 0);
    EXPECT_FALSE(label.raycastTarget);  // labels do not take the pointer
}

}  // namespace
}  // namespace tb
