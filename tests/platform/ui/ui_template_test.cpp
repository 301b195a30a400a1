/*
 * Checks that a JSON template becomes a tree of UI objects, and that faults in it are reported
 * with their place. Text goes through Parse, which gives a template or a list of problems, and
 * then through Build, which fills a root object. Class, action and event names are resolved
 * through the static UiTemplateTypes registry, so the fixture registers its class before a test
 * builds anything and resets the registry on both sides of each test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Animator.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTemplate.h"
#include "support/HeadlessEngine.h"
#include "support/LogCapture.h"

namespace tb {
namespace {

// Plays the class a template names: its counter shows that an action reached this instance, and
// its event is one that a template can attach actions to.
class Probe : public Behaviour {
  public:
    int pressed = 0;
    ButtonClickedEvent OnOpen;
};

class UiTemplateTest : public ::testing::Test {
  protected:
    void SetUp() override {
        UiTemplateTypes::Reset();
        UiTemplateTypes::ClassInfo probe;
        // The return type is spelled out because a lambda would otherwise deduce a plain Probe&,
        // and the event lambda below would return a copy of the event, losing the listeners added
        // to it.
        probe.create = [](GameObject& object) -> Behaviour& {
            return object.AddComponent<Probe>();
        };
        // The cast is unchecked, so this action may be run only on a component made by the create
        // function above.
        probe.actions["Press"] = [](Behaviour& b) { ++static_cast<Probe&>(b).pressed; };
        probe.events["OnOpen"] = [](Behaviour& b) -> ButtonClickedEvent& {
            return static_cast<Probe&>(b).OnOpen;
        };
        UiTemplateTypes::RegisterClass("Probe", probe);
        UiTemplateTypes::SetSoundPlayer(
            [this](const std::string& name) { sounds.push_back(name); });
    }
    void TearDown() override { UiTemplateTypes::Reset(); }

    // Parses and builds in one step for templates expected to be valid. A parse failure marks the
    // test as failed but does not stop it: the caller then gets a root with nothing built on it.
    GameObject& Build(const std::string& text) {
        UiTemplateProblems problems;
        auto ui = UiTemplate::Parse(text, "Test", problems);
        EXPECT_TRUE(ui) << (problems.Errors.empty() ? "" : problems.Errors[0]);
        GameObject& root = GameObject::Create("Root");
        if (ui) {
            ui->Build(root);
        }
        return root;
    }

    test::HeadlessEngine headless;
    std::vector<std::string> sounds;
};

TEST_F(UiTemplateTest, BuildsTheTreeWithLayoutImagesTextsAndOrder) {
    GameObject& root = Build(R"({
      "rect": {"anchor": [0.5, 0.5], "size": [800, 600], "pivot": [0.5, 0]},
      "children": [
        {"name": "Panel", "image": {"sprite": "panel", "border": 56, "color": "#ff800080"}},
        {"name": "Title", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 0], "size": [-40, 90], "pos": [0, 20]},
         "text": {"text": "Hello", "size": 72, "align": "left", "valign": "top",
                  "outline": {"width": 6, "color": "#3b1a66"}}},
        {"name": "Hidden", "active": false, "scale": 0.5}
      ]})");
    auto& rect = *root.GetComponent<RectTransform>();
    EXPECT_EQ(rect.sizeDelta, (Vec2{800, 600}));
    EXPECT_EQ(rect.pivot, (Vec2{0.5f, 0}));
    // Inactive children are built and counted too, and the indexes below rely on children keeping
    // their order in the JSON.
    ASSERT_EQ(root.transform().childCount(), 3);
    GameObject& panel = root.transform().GetChild(0)->gameObject();
    EXPECT_EQ(panel.name(), "Panel");
    const Image& image = *panel.GetComponent<Image>();
    EXPECT_EQ(image.sprite, "panel");
    EXPECT_FLOAT_EQ(image.sliceBorder, 56);
    // Colour digits run red, green, blue, alpha: "#ff800080" gives red 255, green 128, blue 0 and
    // alpha 128. Reading alpha first would fail all three checks.
    EXPECT_NEAR(image.color.r, 1, 1e-6);
    EXPECT_NEAR(image.color.g, 128 / 255.0f, 1e-6);
    EXPECT_NEAR(image.color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(panel.GetComponent<RectTransform>()->ScreenRect(), rect.ScreenRect())
        << "a node without a rect fills its parent";

    GameObject& title = root.transform().GetChild(1)->gameObject();
    const Text& text = *title.GetComponent<Text>();
    EXPECT_EQ(text.text, "Hello");
    EXPECT_FLOAT_EQ(text.fontSize, 72);
    EXPECT_EQ(text.alignment, Text::Align::Left);
    EXPECT_EQ(text.verticalAlignment, Text::VerticalAlign::Top);
    EXPECT_TRUE(text.outline);
    EXPECT_FLOAT_EQ(text.outlineWidth, 6);
    // The anchors span the parent's full 800 pixels, so a size of -40 is added to that and leaves
    // 760. Vertically both anchors are 0, so the height is the size alone, 90.
    const Rect titleRect = title.GetComponent<RectTransform>()->ScreenRect();
    EXPECT_FLOAT_EQ(titleRect.width, 760) << "stretched across, 40 narrower";
    EXPECT_FLOAT_EQ(titleRect.height, 90);

    GameObject& hidden = root.transform().GetChild(2)->gameObject();
    EXPECT_FALSE(hidden.activeSelf());
    EXPECT_FLOAT_EQ(hidden.transform().localScale.x, 0.5f);
}

TEST_F(UiTemplateTest, ButtonsAndEventsRunTheActionsTheyName) {
    GameObject& root = Build(R"({"class": "Probe", "animator": true,
      "events": {"OnOpen": ["sound:Hello", "trigger:Pop"]},
      "children": [{"name": "Go", "button": {"onClick": ["sound:Click", "Press"]}}]})");
    headless.Frames(1);
    Probe& probe = *root.GetComponent<Probe>();
    // Both actions take effect within the call: no frame runs before the sound and the animator
    // state are checked.
    probe.OnOpen.Invoke();
    EXPECT_EQ(sounds, (std::vector<std::string>{"Hello"}));
    EXPECT_EQ(root.GetComponent<Animator>()->CurrentState(), "Pop");

    Button& go = *root.transform().Find("Go")->gameObject().GetComponent<Button>();
    // An equivalent player is set again after the tree was built; whichever of the two the click
    // uses, the name lands in the same list.
    UiTemplateTypes::SetSoundPlayer([this](const std::string& name) { sounds.push_back(name); });
    // The handler is called directly, so no canvas or pointer is needed. "Go" has no class of its
    // own, so "Press" has to find the Probe on the root above it.
    go.OnPointerClick({});
    EXPECT_EQ(probe.pressed, 1);
    EXPECT_EQ(sounds.back(), "Click");
}

TEST_F(UiTemplateTest, BrokenTemplatesNameEachFaultByItsPlace) {
    struct Case {
        const char* name;
        std::string text;
        const char* fault;
    };
    // Each fault is a fragment of the first error, usually the path to the bad value, with list
    // items by index. The last case is 50,000 arrays deep, so it has to be refused by a depth
    // limit and not by running out of stack.
    const Case cases[] = {
        {"not JSON", R"({"children": [)", "parse error"},
        {"root not an object", R"([1, 2])", "the template must be a JSON object"},
        {"bad colour", R"({"children": [{"name": "A", "image": {"color": "red"}}]})",
         "children[0].image.color"},
        {"size not a pair", R"({"rect": {"size": [1]}})", "rect.size"},
        {"unnamed child", R"({"children": [{"image": {}}]})", "children[0]\" has no name"},
        {"bad alignment", R"({"children": [{"name": "T", "text": {"align": "middle"}}]})",
         "children[0].text.align"},
        {"number as text", R"({"children": [{"name": "T", "text": {"text": 5}}]})",
         "children[0].text.text"},
        {"children not a list", R"({"children": {}})", "children"},
        {"nested far too deep", std::string(50'000, '[') + std::string(50'000, ']'),
         "nested deeper than 64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Fresh for each case, so the first error can't be left over from the one before.
        UiTemplateProblems problems;
        EXPECT_FALSE(UiTemplate::Parse(c.text, "Test", problems));
        ASSERT_FALSE(problems.Errors.empty());
        EXPECT_NE(problems.Errors[0].find(c.fault), std::string::npos) << problems.Errors[0];
    }
}

// A misspelt key is a warning and not an error, so Parse still succeeds. Exactly one is expected:
// the known keys "children" and "name" must raise none.
TEST_F(UiTemplateTest, UnknownKeysAreWarnedAboutAndTheTemplateStillLoads) {
    UiTemplateProblems problems;
    EXPECT_TRUE(
        UiTemplate::Parse(R"({"children": [{"name": "A", "imgae": {}}]})", "Test", problems));
    ASSERT_EQ(problems.Warnings.size(), 1u);
    EXPECT_NE(problems.Warnings[0].find("children[0].imgae"), std::string::npos);
}

TEST_F(UiTemplateTest, UnknownClassesAndActionsAreLoggedAndTheRestBuilds) {
    // Capturing has to start before Build, since these faults are looked for in the log and not in
    // the problems list; Build itself expects Parse to accept the template.
    test::LogCapture log;
    UiTemplateTypes::SetFallbackClass("Probe");
    // Here onClick is a single string where other templates give a list; both forms are accepted.
    // "Nowhere" matches no registered action, yet its button's object must still be built.
    GameObject& root = Build(R"({"class": "Missing",
      "children": [{"name": "Go", "button": {"onClick": "Nowhere"}}]})");
    EXPECT_EQ(log.Count(LogLevel::Error, {"no class \"Missing\""}), 1) << log.Dump();
    EXPECT_EQ(log.Count(LogLevel::Error, {"\"Nowhere\""}), 1) << log.Dump();
    EXPECT_NE(root.GetComponent<Probe>(), nullptr) << "the fallback class stands in";
    EXPECT_NE(root.transform().Find("Go"), nullptr);
}

}  // namespace
}  // namespace tb
