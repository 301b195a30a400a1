// A scene change through the drop transition, as the game's buttons ask for
// it: from the moment the change is asked for until the new scene is active
// (the panel covers the screen after a quarter of the transition, then the
// scene loads behind it), and until the panel has gone again. Each iteration
// goes from the game to the level map or back, alternately, so half of them
// build the whole game scene (pools, board, widgets, start popups). Reported:
// wall time per change, and the frames each part takes at 60 frames a second.

#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>

#include "app/SceneTable.h"
#include "model/SceneIndex.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "play/StartLevel.h"
#include "shell/PopUpAndScreenTransition.h"

namespace {

using namespace tb;

constexpr float kDuration = 1.0f;
constexpr int kMaxFrames = 600;

class GameOnAHeadlessEngine {
  public:
    GameOnAHeadlessEngine()
        : engine(EngineOptions{1234, 0}, std::make_unique<HeadlessBackend>(60)) {
        Prefs::Use(&store);
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        engine.RunFrame();
        RegisterScenes();
        InstallDropTransition();
        Prefs::SetInt("num_lives", 5);
        Prefs::SetInt("num_boosters_0", 1);
        StartLevel(1);
        engine.RunFrames(3);
    }
    ~GameOnAHeadlessEngine() {
        PopUpAndScreenTransition::Reset();
        Prefs::Use(nullptr);
    }

    PrefsStore store;
    Engine engine;
};

void BM_SceneChangeThroughTheDropTransition(benchmark::State& state) {
    GameOnAHeadlessEngine game;
    long long framesToActive = 0;
    long long framesToClear = 0;
    long long changes = 0;
    for (auto _ : state) {
        const bool toMap = Scenes::ActiveIndex() == SceneIndex::Game;
        const int target = toMap ? SceneIndex::LevelMap : SceneIndex::Game;
        const auto start = std::chrono::steady_clock::now();
        PopUpAndScreenTransition::ChangeScene(toMap ? "LevelMap" : "Game", kDuration);
        int frames = 0;
        while (Scenes::ActiveIndex() != target && frames < kMaxFrames) {
            game.engine.RunFrame();
            ++frames;
        }
        const auto active = std::chrono::steady_clock::now();
        framesToActive += frames;
        while (PopUpAndScreenTransition::RunningTransitions() > 0 && frames < kMaxFrames) {
            game.engine.RunFrame();
            ++frames;
        }
        framesToClear += frames;
        ++changes;
        if (frames >= kMaxFrames) {
            state.SkipWithError("the scene change did not finish");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(active - start).count());
    }
    if (changes > 0) {
        state.counters["frames_to_active"] =
            static_cast<double>(framesToActive) / static_cast<double>(changes);
        state.counters["frames_to_clear"] =
            static_cast<double>(framesToClear) / static_cast<double>(changes);
    }
}
// The manual time is the part until the new scene is active.
BENCHMARK(BM_SceneChangeThroughTheDropTransition)
    ->UseManualTime()
    ->Iterations(40)
    ->Unit(benchmark::kMillisecond);

}  // namespace
