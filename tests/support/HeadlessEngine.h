#pragma once

#include <memory>

#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/time/GameTime.h"

namespace tb::test {

// A headless engine at a fixed step with an empty scene 0 loaded, for tests
// that run frames.
class HeadlessEngine {
  public:
    explicit HeadlessEngine(int fps = 60, ScreenSize screen = {})
        : engine_(EngineOptions{1234, 0}, std::make_unique<HeadlessBackend>(fps, screen)) {
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        Scenes::Register(1, "MainMenu", [] {});
        engine_.RunFrame();  // loads the start scene
    }

    Engine& engine() { return engine_; }
    void Frames(int count) { engine_.RunFrames(count); }
    double Time() const { return GameTime::time(); }

  private:
    Engine engine_;
};

}  // namespace tb::test
