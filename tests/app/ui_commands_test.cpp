/*
 * Runs inspect, click, type and slider commands through a ScriptDriver in the test's own process
 * and checks their effect on real controls. The driver prints JSON lines to a temporary file, and
 * the fixture reads that same file back, remembering how far it got. Each test builds its objects
 * first, executes commands, then looks at the printed lines or at the control itself.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ScriptDriver.h"
#include "app/UiCommands.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/UiInput.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

using nlohmann::json;

// The driver in-process, over a canvas with a few controls.
class UiCommandsTest : public ::testing::Test {
  protected:
    UiCommandsTest() : file(std::tmpfile()), out(file), driver(engine.engine(), out) {
        AddUiCommands(driver);
        UiInput::Reset();
        canvas = &GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiCommandsTest() override { std::fclose(file); }

    // Without a parent, the object goes under the fixture's canvas.
    GameObject& Add(const std::string& name, Vec2 at, Transform* parent = nullptr) {
        GameObject& object = GameObject::Create(name, parent ? parent : &canvas->transform());
        object.AddComponent<RectTransform>(RectTransform({0, 0}, {200, 100}, at));
        return object;
    }
    // The lines printed since the last call.
    std::vector<json> Lines() {
        std::vector<json> lines;
        // One stream is both written and read, which needs a seek in between; this one also skips
        // the lines that earlier calls returned.
        std::fseek(file, static_cast<long>(read), SEEK_SET);
        char buffer[4096];
        // Reading on to the end of the file lets the next command write without another seek. A
        // line of more than 4095 characters would arrive in pieces and fail to parse.
        while (std::fgets(buffer, sizeof buffer, file)) {
            lines.push_back(json::parse(buffer));
            read += std::string(buffer).size();
        }
        return lines;
    }
    // Returns the last line's report and uses up the lines before it, so a later Lines() no longer
    // sees them.
    json Inspect(const std::string& name) {
        EXPECT_TRUE(driver.Execute("inspect " + name));
        return Lines().back()["inspect"];
    }

    // The order of these members matters: they are built from top to bottom, and out needs the
    // open file while driver needs both engine and out.
    test::HeadlessEngine engine;
    std::FILE* file;
    JsonLines out;
    ScriptDriver driver;
    GameObject* canvas = nullptr;
    size_t read = 0;
};

TEST_F(UiCommandsTest, InspectReportsEachPartOrNull) {
    GameObject& button = Add("NextButton", {300, 300});
    auto& image = button.AddComponent<Image>("button_green");
    image.fillAmount = 0.5f;
    image.color.a = 0.75f;
    button.AddComponent<Button>().Interactable = false;
    GameObject& label = Add("Label", {0, 0}, &button.transform());
    label.AddComponent<Text>("NEXT");

    // The button has no Text of its own, so NEXT comes from its child label. 0.75 and 0.5 are
    // exact in binary, so the floats equal the parsed numbers.
    EXPECT_EQ(Inspect("NextButton"),
              json::parse(R"({"name": "NextButton", "found": true, "active": true,
        "text": "NEXT", "sprite": "button_green", "alpha": 0.75, "fill": 0.5, "interactable": false})"));
    // Without an Image the label still reports an alpha, but no sprite or fill.
    EXPECT_EQ(Inspect("Canvas/NextButton/Label"),
              json::parse(R"({"name": "Canvas/NextButton/Label", "found": true, "active": true,
        "text": "NEXT", "sprite": null, "alpha": 1.0, "fill": null, "interactable": null})"));
    EXPECT_EQ(Inspect("Missing"),
              json::parse(R"({"name": "Missing", "found": false, "active": false,
        "text": null, "sprite": null, "alpha": null, "fill": null, "interactable": null})"));
}

TEST_F(UiCommandsTest, InspectPrefersTheTopmostActiveObject) {
    Add("ScoreText", {0, 0}).AddComponent<Text>("10");
    GameObject& popup = GameObject::Create("Popup");
    popup.AddComponent<Canvas>(3);
    Add("ScoreText", {0, 0}, &popup.transform()).AddComponent<Text>("20");
    EXPECT_EQ(Inspect("ScoreText")["text"], "20");
    popup.SetActive(false);
    EXPECT_EQ(Inspect("ScoreText")["text"], "10");
    canvas->SetActive(false);
    json hidden = Inspect("ScoreText");  // only inactive ones left
    EXPECT_TRUE(hidden["found"]);
    EXPECT_FALSE(hidden["active"]);
}

TEST_F(UiCommandsTest, ClickTypeAndSliderActAsAPlayer) {
    GameObject& play = Add("PlayButton", {540, 960});
    play.AddComponent<Image>("button_green");
    int clicks = 0;
    play.AddComponent<Button>().onClick.AddListener([&clicks] { ++clicks; });
    EXPECT_TRUE(driver.Execute("click PlayButton"));
    EXPECT_EQ(clicks, 1);

    GameObject& field = Add("UnlockField", {540, 500});
    field.AddComponent<Image>();
    auto& input = field.AddComponent<TextInput>();
    std::string submitted;
    input.onEndEdit.push_back([&submitted](const std::string& text) { submitted = text; });
    // Everything after the control's name is the text, spaces included, and onEndEdit has fired by
    // the time Execute returns.
    EXPECT_TRUE(driver.Execute("type UnlockField hello world"));
    EXPECT_EQ(submitted, "hello world");

    GameObject& music = Add("MusicSlider", {540, 1500});
    music.AddComponent<Image>();
    auto& slider = music.AddComponent<Slider>();
    EXPECT_TRUE(driver.Execute("slider MusicSlider 0.4"));
    EXPECT_FLOAT_EQ(slider.value(), 0.4f);
}

TEST_F(UiCommandsTest, ControlsThatCannotTakeTheCommandAreErrors) {
    Add("Plain", {0, 0}).AddComponent<Image>();
    Add("Locked", {0, 0}).AddComponent<Slider>().Interactable = false;
    // The commands fail for different reasons: no TextInput, no Slider, no such object, a Slider
    // that isn't interactable, and at the end a command with no value.
    for (const char* line : {"type Plain x", "slider Plain 1", "slider Missing 1",
                             "slider Locked 0.5", "click Missing", "slider Plain"}) {
        SCOPED_TRACE(line);
        EXPECT_FALSE(driver.Execute(line));
        EXPECT_TRUE(Lines().back().contains("error"));
    }
}

}  // namespace
}  // namespace tb
