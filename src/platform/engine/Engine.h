#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "platform/core/SceneGraph.h"
#include "platform/ecs/SystemRunner.h"
#include "platform/ecs/World.h"
#include "platform/engine/Backend.h"
#include "platform/routines/Scheduler.h"

namespace tb {

struct EngineOptions {
    std::optional<std::uint64_t> seed;  // time-based when not set
    int startScene = 0;
};

// The engine: owns the object graph, the scheduler, the app-wide entity
// world with its systems, and the backend; runs the frame loop.
class Engine {
  public:
    Engine(EngineOptions options, std::unique_ptr<Backend> backend);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    static Engine& Instance();
    static bool Exists();

    // One frame, in the engine's fixed order (see Engine.cpp).
    void RunFrame();
    void RunFrames(int count);
    // One frame that stands for the given seconds instead of the device's (a replay).
    void RunFrameOf(float seconds) {
        nextFrameSeconds_ = seconds;
        RunFrame();
    }
    // Runs frames until quit is asked for (by the app or by the device).
    void RunUntilQuit();
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const;

    // From now on the main thread's work in each frame (all of it but the
    // wait for the frame's time) is recorded, in milliseconds; Take hands
    // over what was recorded and starts again.
    void RecordFrameTimes() { recordFrameTimes_ = true; }
    std::vector<double> TakeFrameTimes() { return std::exchange(frameTimes_, {}); }

    SceneGraph& Graph() { return graph_; }
    Scheduler& Routines() { return scheduler_; }
    ecs::World& World() { return ecs::World::App(); }
    ecs::SystemRunner& Systems() { return systems_; }
    Backend& Device() { return *backend_; }
    ScreenSize Screen() const { return backend_->Screen(); }

  private:
    EngineOptions options_;
    std::unique_ptr<Backend> backend_;
    SceneGraph graph_;
    Scheduler scheduler_;
    ecs::SystemRunner systems_;
    bool quitRequested_ = false;
    bool startSceneRequested_ = false;
    bool recordFrameTimes_ = false;
    std::vector<double> frameTimes_;
    std::optional<float> nextFrameSeconds_;
};

}  // namespace tb
