#include "platform/engine/Engine.h"

#include "platform/engine/AppLifecycle.h"

#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"

#include <chrono>

#include "platform/core/Random.h"
#include "platform/core/Scenes.h"
#include "platform/input/InputRecording.h"
#include "platform/input/Keys.h"
#include "platform/input/Pointer.h"
#include "platform/time/GameTime.h"
#include "platform/tweens/Tween.h"
#include "platform/ui/UiInput.h"

namespace tb {
namespace {
Engine* instance = nullptr;
}

Engine::Engine(EngineOptions options, std::unique_ptr<Backend> backend)
    : options_(options), backend_(std::move(backend)), systems_(ecs::World::App()) {
    instance = this;
    SceneGraph::SetCurrent(&graph_);
    Scheduler::SetCurrent(&scheduler_);
    GameTime::Reset();
    Pointer::Reset();
    Keys::Reset();
    InputRecording::Reset();
    Scenes::Reset();
    UiInput::Reset();
    ScreenInsets::Reset();
    AppLifecycle::SetInBackground(false);
    ScreenShape::FitWindow(backend_->Screen().width, backend_->Screen().height);
    if (backend_->Screen().width > 0) {
        ScreenInsets::ReadTopFromEnvironment(ScreenShape::Width() /
                                             static_cast<float>(backend_->Screen().width));
    }
    Random::SetRootSeed(options_.seed.value_or(
        static_cast<std::uint64_t>(std::chrono::system_clock::now().time_since_epoch().count())));
    // Deactivating or destroying an object stops what it owns.
    graph_.AddDeactivationListener([this](GameObject& object) {
        scheduler_.CancelOwnedBy(object);
        Tweens::KillOf(object);
    });
}

Engine::~Engine() {
    Tweens::KillAll();
    graph_.DestroyAll();
    ecs::World::App().Clear();
    SceneGraph::SetCurrent(nullptr);
    Scheduler::SetCurrent(nullptr);
    if (instance == this) {
        instance = nullptr;
    }
}

Engine& Engine::Instance() {
    return *instance;
}

bool Engine::Exists() {
    return instance != nullptr;
}

// The frame order, in one place (tests/platform/engine pins it):
//   1 input for this frame        2 time (delta, time scale)
//   3 a pending scene load        4 first-run hooks (Start)
//   5 UI pointer dispatch (press, click and drag handlers)
//   6 behaviour updates           7 entity systems: simulation group, its
//                                   end-of-group command buffer, presentation group
//   8 routines, delayed calls, tweens
//   9 draw, then end-of-frame routines
//  10 destroy what was marked
void Engine::RunFrame() {
    if (!startSceneRequested_) {
        startSceneRequested_ = true;
        Scenes::Load(options_.startScene);
    }
    using Clock = std::chrono::steady_clock;
    const Clock::time_point begun = Clock::now();
    backend_->PollEvents();
    Pointer::BeginFrame();
    Keys::BeginFrame();

    const Clock::time_point waitBegun = Clock::now();
    // A replayed frame stands for the seconds it did when it was recorded.
    const float seconds = nextFrameSeconds_ ? *nextFrameSeconds_ : backend_->FrameDelta();
    const Clock::time_point waited = Clock::now();
    nextFrameSeconds_.reset();
    InputRecording::RecordFrame(seconds);
    GameTime::Advance(seconds);
    scheduler_.BeginFrame(GameTime::time(), GameTime::frameCount());

    Scenes::ProcessPendingLoad();

    graph_.RunStarts();
    UiInput::ProcessFrame();
    graph_.RunUpdates();

    systems_.Update(GameTime::deltaTime());

    scheduler_.Tick(GameTime::time(), GameTime::frameCount());
    Tweens::Tick(GameTime::deltaTime(), GameTime::unscaledDeltaTime());

    backend_->Draw(graph_);
    scheduler_.TickEndOfFrame();

    graph_.DestroyMarked();
    if (recordFrameTimes_) {
        const std::chrono::duration<double, std::milli> work =
            (waitBegun - begun) + (Clock::now() - waited);
        frameTimes_.push_back(work.count());
    }
}

void Engine::RunFrames(int count) {
    for (int i = 0; i < count && !QuitRequested(); ++i) {
        RunFrame();
    }
}

void Engine::RunUntilQuit() {
    while (!QuitRequested()) {
        RunFrame();
    }
}

bool Engine::QuitRequested() const {
    return quitRequested_ || backend_->QuitRequested();
}

}  // namespace tb
