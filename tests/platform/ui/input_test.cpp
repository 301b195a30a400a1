/*
 * Sends pointer events and text to buttons, sliders and text fields and checks what they report.
 * Pointer events are queued and take effect when the engine runs a frame, so each one is followed
 * by a frame. A press goes to the topmost element that blocks raycasts, and the popup canvases,
 * made with order 10, lie above the fixture's own. Text is given to a field directly, through its
 * methods.
 */
#include <gtest/gtest.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/Slider.h"
#include "platform/ui/TextInput.h"

namespace tb {
namespace {

class UiInputTest : public test::UiFixture {
  protected:
    // The image that Box adds is what takes the pointer. The counter is captured by reference, so
    // it has to outlive the taps.
    Button& MakeButton(const std::string& name, float x, float y, int& clicks,
                       Transform* parent = nullptr) {
        auto& button = Box(name, x, y, 200, 100, parent).AddComponent<Button>();
        button.onClick.AddListener([&clicks] { ++clicks; });
        return button;
    }
};

TEST_F(UiInputTest, ATapClicksTheButtonUnderIt) {
    int clicks = 0;
    MakeButton("Play", 540, 960, clicks);
    Tap({540, 960});
    EXPECT_EQ(clicks, 1);
    // Outside the button, which covers x 440 to 640 and y 910 to 1010.
    Tap({900, 100});
    EXPECT_EQ(clicks, 1);
}

TEST_F(UiInputTest, TheTopmostElementTakesTheClickAndADimmingPanelBlocksWhatIsBehind) {
    int behind = 0, onPopup = 0;
    MakeButton("Behind", 540, 960, behind);
    GameObject& popupCanvas = GameObject::Create("PopupCanvas");
    popupCanvas.AddComponent<Canvas>(10);
    // Covers its whole canvas and has no button, so it swallows the tap at y 960. The Ok button is
    // added later to the same canvas and therefore lies above it.
    GameObject& dim = Add("Dim", RectTransform::Stretch(), &popupCanvas.transform());
    dim.AddComponent<Image>(Image::Plain({0, 0, 0, 0.6f}));
    MakeButton("Ok", 540, 1400, onPopup, &popupCanvas.transform());

    Tap({540, 960});
    Tap({540, 1400});
    EXPECT_EQ(behind, 0);
    EXPECT_EQ(onPopup, 1);

    popupCanvas.SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(behind, 1);
}

TEST_F(UiInputTest, PressAndReleaseMustBeOnTheSameButton) {
    int a = 0, b = 0;
    MakeButton("A", 300, 500, a);
    MakeButton("B", 800, 500, b);
    Pointer::Queue({PointerEvent::Kind::Down, {300, 500}});
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Up, {800, 500}});
    engine.Frames(1);
    EXPECT_EQ(a + b, 0);
}

TEST_F(UiInputTest, NonInteractableOrInactiveButtonsIgnoreClicks) {
    int clicks = 0;
    Button& button = MakeButton("Play", 540, 960, clicks);
    button.Interactable = false;
    Tap({540, 960});
    // Set back, so that the inactive object alone has to stop the second tap.
    button.Interactable = true;
    button.gameObject().SetActive(false);
    Tap({540, 960});
    EXPECT_EQ(clicks, 0);
}

TEST_F(UiInputTest, LocatorFindsTheTopmostActiveObjectByName) {
    int clicks = 0;
    MakeButton("CloseButton", 100, 100, clicks);
    GameObject& popupCanvas = GameObject::Create("PopupCanvas");
    popupCanvas.AddComponent<Canvas>(10);
    MakeButton("CloseButton", 900, 1700, clicks, &popupCanvas.transform());
    // The higher canvas wins while it is active, then the lookup finds the lower button. A name
    // that isn't there gives no point at all.
    EXPECT_EQ(UiInput::CentreOf("CloseButton"), (Vec2{900, 1700}));
    popupCanvas.SetActive(false);
    EXPECT_EQ(UiInput::CentreOf("CloseButton"), (Vec2{100, 100}));
    EXPECT_EQ(UiInput::CentreOf("Nothing"), std::nullopt);
}

TEST_F(UiInputTest, SliderFollowsPressAndDragAndClamps) {
    GameObject& object = Box("SoundSlider", 540, 960, 800, 60);
    auto& slider = object.AddComponent<Slider>();
    slider.fillImage = Box("Fill", 0, 0, 800, 40, &object.transform()).GetComponent<Image>();
    // Box makes images that block raycasts; the fill must not take presses meant for the slider.
    slider.fillImage->raycastTarget = false;
    std::vector<float> heard;
    slider.onValueChanged.push_back([&heard](float v) { heard.push_back(v); });

    // The slider spans x 140 to 940, so 340 gives (340 - 140) / 800 = 0.25.
    Pointer::Queue({PointerEvent::Kind::Down, {340, 960}});  // a quarter in
    engine.Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 0.25f);
    Pointer::Queue({PointerEvent::Kind::Move, {2000, 960}});  // dragged past the end
    engine.Frames(1);
    Pointer::Queue({PointerEvent::Kind::Up, {2000, 960}});
    engine.Frames(1);
    EXPECT_FLOAT_EQ(slider.value(), 1.0f);
    EXPECT_FLOAT_EQ(slider.fillImage->fillAmount, 1.0f);
    // One call for each change: the release at the same point adds none.
    EXPECT_EQ(heard, (std::vector<float>{0.25f, 1.0f}));

    slider.SetValue(1.0f);  // unchanged: no call
    slider.wholeNumbers = true;
    slider.maxValue = 10;
    // Rounds to 4 as a whole number and makes the third call.
    slider.SetValue(3.6f);
    EXPECT_FLOAT_EQ(slider.value(), 4.0f);
    EXPECT_EQ(heard.size(), 3u);
}

TEST_F(UiInputTest, TextInputTakesWhatTheFieldAcceptsAndSubmits) {
    GameObject& object = Box("UnlockField", 540, 960, 600, 100);
    auto& field = object.AddComponent<TextInput>();
    field.characterLimit = 3;
    field.contentType = TextInput::ContentType::IntegerNumber;
    std::string submitted;
    field.onEndEdit.push_back([&submitted](const std::string& text) { submitted = text; });

    Tap({540, 960});
    ASSERT_TRUE(field.isFocused());
    // The letter and the line break are dropped, which leaves 1234, and the limit of three cuts
    // that to 123.
    field.Type("1a2\n34");
    EXPECT_EQ(field.text, "123");
    field.Backspace();
    // Hands the text to onEndEdit and gives up the focus.
    field.Submit();
    EXPECT_EQ(submitted, "12");
    EXPECT_FALSE(field.isFocused());

    TextInput& name = Box("Name", 540, 300, 600, 100).AddComponent<TextInput>();
    name.characterLimit = 2;
    // \xC3\xA9 is one character of two bytes in UTF-8. The limit of 2 lets in the first one and
    // the t, three bytes in all, and refuses the next.
    name.Type("\xC3\xA9t\xC3\xA9");  // counted in characters, never split
    EXPECT_EQ(name.text, "\xC3\xA9t");
    // Removes whole characters too: the t, then both bytes of the one before it.
    name.Backspace();
    name.Backspace();
    EXPECT_EQ(name.text, "");
}

}  // namespace
}  // namespace tb
