/*
 * Drives the scene graph through a headless engine and checks when hooks run, what lookups return,
 * how transforms combine and how scene loads replace objects. Recorder components write their
 * hooks to a log through one global pointer that the fixture sets for the length of a test. Work
 * done at once, such as Awake on an active object, is checked straight after the call; deferred
 * work, such as Start, OnDestroy and scene loads, is checked after running frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

// Points at the log of the running fixture between SetUp and TearDown and is null at other times.
// Recorder reaches the log through it, so its constructor needs only a label.
std::vector<std::string>* journal = nullptr;

// Writes each hook it receives into the journal, prefixed with its label.
class Recorder : public Behaviour {
  public:
    explicit Recorder(std::string label) : label_(std::move(label)) {}
    void Awake() override { Note("Awake"); }
    void OnEnable() override { Note("OnEnable"); }
    void Start() override { Note("Start"); }
    void Update() override { Note("Update"); }
    void OnDisable() override { Note("OnDisable"); }
    void OnDestroy() override { Note("OnDestroy"); }

  private:
    // The null check matters at the end of a test: TearDown clears the pointer before the engine
    // member is destroyed, so a hook that runs during that destruction is dropped.
    void Note(const char* hook) {
        if (journal) {
            journal->push_back(label_ + "." + hook);
        }
    }
    std::string label_;
};

// Looks up a sibling component in Awake, as templates' behaviours do.
class NeedsSibling : public Behaviour {
  public:
    void Awake() override { foundSibling = gameObject().GetComponent<Recorder>() != nullptr; }
    bool foundSibling = false;
};

class ObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override { journal = &log; }
    void TearDown() override { journal = nullptr; }
    std::vector<std::string> log;
    // Declared after the log, so it is built after it and destroyed before it.
    test::HeadlessEngine app;
};

using Hooks = std::vector<std::string>;

TEST_F(ObjectsTest, HooksRunInLifecycleOrder) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Recorder>("a");
    // Awake and OnEnable run inside AddComponent because the object is already active; Start waits
    // for a frame.
    EXPECT_EQ(log, (Hooks{"a.Awake", "a.OnEnable"}));
    app.Frames(2);
    EXPECT_EQ(log, (Hooks{"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.Update"}));
    log.clear();
    object.SetActive(false);
    app.Frames(1);
    object.SetActive(true);
    EXPECT_EQ(log, (Hooks{"a.OnDisable", "a.OnEnable"})) << "Awake and Start run once";
    log.clear();
    GameObject::Destroy(object);
    // Destroy sends OnDisable at once but leaves OnDestroy to the next frame.
    EXPECT_EQ(log, (Hooks{"a.OnDisable"}));
    app.Frames(1);
    EXPECT_EQ(log, (Hooks{"a.OnDisable", "a.OnDestroy"})) << "no Update after Destroy";
}

TEST_F(ObjectsTest, AnInactiveParentKeepsChildrenAsleepUntilActivated) {
    GameObject& parent = GameObject::Create("Parent");
    parent.SetActive(false);
    GameObject& child = GameObject::Create("Child", &parent.transform());
    // Adding to a child of an inactive parent runs no hook, not even Awake, though the child
    // itself was never turned off.
    child.AddComponent<Recorder>("c");
    app.Frames(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(child.activeInHierarchy());
    parent.SetActive(true);
    app.Frames(1);
    EXPECT_EQ(log, (Hooks{"c.Awake", "c.OnEnable", "c.Start", "c.Update"}));
}

TEST_F(ObjectsTest, DisabledBehaviourIsAwokenButNotEnabledOrUpdated) {
    GameObject& object = GameObject::Create("A");
    {
        // The batch holds the hooks back until it closes, so SetEnabled(false) takes effect before
        // they run. Without it AddComponent would already have called OnEnable on this active
        // object.
        SceneGraph::Batch batch(app.engine().Graph());
        object.AddComponent<Recorder>("a").SetEnabled(false);
    }
    app.Frames(2);
    EXPECT_EQ(log, (Hooks{"a.Awake"}));
}

TEST_F(ObjectsTest, TemplatesRunHooksOnlyWhenComplete) {
    Resources::Register("Tests/Pair", [](GameObject& root) {
        // Added before the Recorder it looks for: its Awake finds the sibling only if hooks wait
        // until the whole template function has run.
        root.AddComponent<NeedsSibling>();
        root.AddComponent<Recorder>("r");
        GameObject::Create("Inner", &root.transform()).AddComponent<Recorder>("inner");
    });
    GameObject* made = Resources::Instantiate("Tests/Pair");
    ASSERT_NE(made, nullptr);
    // The object is named after the last part of the path: "Tests/Pair" gives "Pair".
    EXPECT_EQ(made->name(), "Pair");
    EXPECT_TRUE(made->GetComponent<NeedsSibling>()->foundSibling);
    EXPECT_EQ(log, (Hooks{"r.Awake", "r.OnEnable", "inner.Awake", "inner.OnEnable"}));
    EXPECT_EQ(Resources::Instantiate("Tests/Missing"), nullptr);
}

TEST_F(ObjectsTest, FindSeesOnlyActiveLiveObjectsByNamePathAndTag) {
    GameObject& canvas = GameObject::Create("GoalsCanvas");
    GameObject& safe = GameObject::Create("SafeArea", &canvas.transform());
    GameObject& widget = GameObject::Create("GoalsWidget", &safe.transform());
    widget.SetTag("Goal");
    SceneGraph& graph = app.engine().Graph();
    EXPECT_EQ(graph.Find("GoalsCanvas/SafeArea/GoalsWidget"), &widget);
    EXPECT_EQ(graph.Find("GoalsWidget"), &widget);
    EXPECT_EQ(graph.FindWithTag("Goal"), &widget);
    // A bare name matches at any depth, but in a path each part must match, so a wrong middle part
    // finds nothing.
    EXPECT_EQ(graph.Find("GoalsCanvas/Nothing/GoalsWidget"), nullptr);
    safe.SetActive(false);
    EXPECT_EQ(graph.Find("GoalsWidget"), nullptr);
    EXPECT_EQ(graph.Find("GoalsCanvas/SafeArea/GoalsWidget"), nullptr);
    EXPECT_EQ(graph.FindAll("GoalsWidget", true).size(), 1u);
    safe.SetActive(true);
    GameObject::Destroy(widget);
    // No frame has run since Destroy, so the mark alone hides the object from Find.
    EXPECT_EQ(graph.Find("GoalsWidget"), nullptr) << "marked objects are not found";
}

TEST_F(ObjectsTest, FindObjectOfTypeSkipsInactiveUnlessAsked) {
    GameObject& object = GameObject::Create("A");
    object.AddComponent<Recorder>("a");
    object.SetActive(false);
    SceneGraph& graph = app.engine().Graph();
    EXPECT_EQ(graph.FindObjectOfType<Recorder>(), nullptr);
    EXPECT_NE(graph.FindObjectOfType<Recorder>(true), nullptr);
}

TEST_F(ObjectsTest, WorldPositionFollowsParents) {
    GameObject& parent = GameObject::Create("Parent");
    parent.transform().localPosition = {10, 0, 0};
    parent.transform().localScale = {2, 2, 1};
    parent.transform().localRotation = 90;
    GameObject& child = GameObject::Create("Child", &parent.transform());
    child.transform().localPosition = {1, 0, 0};
    const Vec3 world = child.transform().position();
    // The parent's scale, rotation and position apply in that order: (1, 0, 0) doubles to (2, 0,
    // 0), turns by 90 degrees to (0, 2, 0) and moves by 10 along x to (10, 2, 0).
    EXPECT_NEAR(world.x, 10, 1e-5);
    EXPECT_NEAR(world.y, 2, 1e-5);
    // SetPosition takes a world position, so the parent's transform has to be undone to get the
    // local one: here (0, 5, 0).
    child.transform().SetPosition({0, 0, 0});
    EXPECT_NEAR(child.transform().position().x, 0, 1e-5);
    EXPECT_NEAR(child.transform().position().y, 0, 1e-5);
}

TEST_F(ObjectsTest, SceneLoadReplacesAllButPersistentObjects) {
    std::vector<std::pair<int, int>> changes;
    Scenes::AddActiveSceneChangedListener(
        [&](int from, int to) { changes.emplace_back(from, to); });
    Scenes::Register(2, "Built", [] { GameObject::Create("FromScene"); });
    GameObject& keeper = GameObject::Create("Keeper");
    keeper.SetPersistent(true);
    // Sits below a root that is not persistent, so it must go together with its parent.
    GameObject::Create("Temporary", &GameObject::Create("Root").transform());
    SceneGraph& graph = app.engine().Graph();

    ASSERT_TRUE(Scenes::Load(2));
    EXPECT_EQ(Scenes::ActiveIndex(), 0) << "a load happens at the start of the next frame";
    app.Frames(1);
    EXPECT_EQ(Scenes::ActiveIndex(), 2);
    EXPECT_EQ(Scenes::ActiveName(), "Built");
    EXPECT_NE(graph.Find("Keeper"), nullptr);
    EXPECT_NE(graph.Find("FromScene"), nullptr);
    EXPECT_EQ(graph.Find("Temporary"), nullptr);
    // One change notice for the load, carrying the old index and then the new one.
    EXPECT_EQ(changes, (std::vector<std::pair<int, int>>{{0, 2}}));
    // No scene is registered under 9, so the load is refused by its return value.
    EXPECT_FALSE(Scenes::Load(9));
}

TEST_F(ObjectsTest, AsyncLoadCompletesOnALaterFrame) {
    auto load = Scenes::LoadAsync(1);
    app.Frames(1);
    // Unlike Load, which is complete after one frame, the asynchronous load is still pending here
    // and finishes in the second.
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(Scenes::ActiveIndex(), 0);
    app.Frames(1);
    EXPECT_TRUE(load->isDone);
    EXPECT_EQ(Scenes::ActiveName(), "MainMenu");
}

}  // namespace
}  // namespace tb
