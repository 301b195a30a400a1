#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Component.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/ecs/System.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/routines/Routine.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiEvents.h"

namespace tb {
namespace {

std::vector<std::string>* steps = nullptr;

void Note(const std::string& step) {
    if (steps && (steps->empty() || steps->back() != step)) {
        steps->push_back(step);
    }
}

class RecordingBackend : public HeadlessBackend {
  public:
    void PollEvents() override { Note("input"); }
    void Draw(SceneGraph&) override { Note("draw"); }
};

class PressTarget : public Behaviour, public IPointerDownHandler {
  public:
    void OnPointerDown(const PointerEventData&) override { Note("ui dispatch"); }
};

class Doomed : public Behaviour {
  public:
    void OnDestroy() override { Note("destroy"); }
};

Routine AtEndOfFrame() {
    co_await EndOfFrame();
    Note("end-of-frame routine");
}

class Probe : public Behaviour {
  public:
    GameObject* doomed = nullptr;
    void Start() override {
        Note("start");
        Invoke("delayed", 0, [] { Note("routines and delayed calls"); });
        Tweens::Value(&gameObject(), 0, 1, 0.001f, [](float) { Note("tweens"); });
        StartRoutine(AtEndOfFrame());
    }
    void Update() override {
        Note("update");
        GameObject::Destroy(*doomed);
    }
};

class ProbeSystem : public ecs::System {
  public:
    ProbeSystem() : System("Probe") { RunEveryFrame = true; }
    void OnUpdate(ecs::SystemContext&) override { Note("entity systems"); }
};

// One frame in which every step has something to do: the steps must come in
// the engine's fixed order, the UI dispatch among them as a step of its own
// (not inside whichever canvas happens to update first).
TEST(FrameOrderTest, EveryStepRunsInTheFixedOrder) {
    std::vector<std::string> seen;
    Engine engine(EngineOptions{1, 0}, std::make_unique<RecordingBackend>());
    Scenes::ClearRegistry();
    Scenes::Register(0, "Empty", [] {});
    Scenes::Register(1, "Probed", [] {
        Note("scene load");
        // The probe's Update comes before the canvas's in the object order:
        // the UI dispatch must still come first, as a step of its own.
        GameObject& probe = GameObject::Create("Probe");
        probe.AddComponent<Probe>().doomed = &GameObject::Create("Doomed");
        probe.GetComponent<Probe>()->doomed->AddComponent<Doomed>();
        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& button = GameObject::Create("Button", &canvas.transform());
        button.AddComponent<RectTransform>(RectTransform({0, 0}, {200, 200}, {100, 100}));
        button.AddComponent<Image>(Image::Plain({1, 1, 1, 1}));
        button.AddComponent<PressTarget>();
    });
    engine.Systems().Add(ecs::SystemGroup::Simulation, std::make_unique<ProbeSystem>());
    engine.RunFrame();  // the empty start scene

    Scenes::Load(1);
    Pointer::Queue({PointerEvent::Kind::Down, {100, 100}});
    steps = &seen;
    engine.RunFrame();
    steps = nullptr;

    EXPECT_EQ(seen,
              (std::vector<std::string>{"input", "scene load", "start", "ui dispatch", "update",
                                        "entity systems", "routines and delayed calls", "tweens",
                                        "draw", "end-of-frame routine", "destroy"}));
    Scenes::ClearRegistry();
}

}  // namespace
}  // namespace tb
