// The level map against the game scene's frame, drawn offscreen at 540 x 960
// with the software renderer (the slowest way the game draws):
//
//   BM_GameSceneFrame       a settled game frame (level 9), the yardstick
//   BM_MapFirstFrame/cold   loading the map up to its first drawn frame in a
//                           fresh engine (every sprite rasterised for the
//                           first time, the stored progress read)
//   BM_MapFirstFrame/warm   the same with the sprites already rasterised
//   BM_MapFlingFrame        one frame of the map while a fling carries it
//                           5,400 reference pixels a second (90 a frame), so
//                           buttons and scenery are handed out every frame
//
// Each iteration is one frame (or one load). Reported, never asserted.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/SceneTable.h"
#include "menu/LevelScreen.h"
#include "menu/MapTrail.h"
#include "model/SceneIndex.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/RectTransform.h"
#include "play/StartLevel.h"
#include "services/GlobalVariables.h"

namespace {

using namespace tb;

constexpr ScreenSize kSize{540, 960};
constexpr float kFlingStep = 90;

// An offscreen engine past its start-up road, with a fresh settings store
// and a player half way along the map.
class OffscreenGame {
  public:
    OffscreenGame() : quiet_([](LogLevel, std::string_view) {}) {
        // The settings file on disk, as on a device: the map reads the stars from it.
        std::filesystem::remove_all(folder_);
        store_.Open(folder_);
        Prefs::Use(&store_);
        Prefs::SetInt("next_level", 120);
        for (int level = 1; level < 120; ++level) {
            Prefs::SetInt("level_stars_" + std::to_string(level), 1 + level % 3);
        }
        // Nothing leaves the machine: the configuration fetch is refused at once.
        AdPackage::GlobalVariables::SetAdApiURL("https://127.0.0.1:9/");
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{kSize, true, 60});
        ok_ = backend->Ok();
        engine_ = std::make_unique<Engine>(EngineOptions{7, 0}, std::move(backend));
        RegisterScenes();
        engine_->RunFrames(30);
    }
    ~OffscreenGame() {
        engine_.reset();
        Prefs::Use(nullptr);
        store_.Close();
        std::filesystem::remove_all(folder_);
    }

    bool Ok() const { return ok_; }
    Engine& engine() { return *engine_; }
    // Loads a scene and runs frames until it is the active one (its first frame drawn).
    void LoadScene(int index) {
        Scenes::Load(index);
        for (int i = 0; i < 10 && Scenes::ActiveIndex() != index; ++i) {
            engine_->RunFrame();
        }
    }

  private:
    ScopedLogSink quiet_;
    std::filesystem::path folder_ = std::filesystem::temp_directory_path() /
                                    ("tumbleberry_map_bench_" + std::to_string(getpid()));
    PrefsStore store_;
    std::unique_ptr<Engine> engine_;
    bool ok_ = false;
};

void BM_GameSceneFrame(benchmark::State& state) {
    OffscreenGame game;
    if (!game.Ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    StartLevel(9);
    game.engine().RunFrames(180);  // the board falls into place
    for (auto _ : state) {
        game.engine().RunFrame();
    }
}
BENCHMARK(BM_GameSceneFrame)->Unit(benchmark::kMillisecond);

void BM_MapFirstFrameCold(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto game = std::make_unique<OffscreenGame>();
        state.ResumeTiming();
        game->LoadScene(SceneIndex::LevelMap);
        state.PauseTiming();
        game.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_MapFirstFrameCold)
    ->Name("BM_MapFirstFrame/cold")
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

void BM_MapFirstFrameWarm(benchmark::State& state) {
    OffscreenGame game;
    game.LoadScene(SceneIndex::LevelMap);
    game.engine().RunFrames(5);
    for (auto _ : state) {
        state.PauseTiming();
        game.LoadScene(SceneIndex::MainMenu);
        game.engine().RunFrames(2);
        state.ResumeTiming();
        game.LoadScene(SceneIndex::LevelMap);
    }
}
BENCHMARK(BM_MapFirstFrameWarm)->Name("BM_MapFirstFrame/warm")->Unit(benchmark::kMillisecond);

void BM_MapFlingFrame(benchmark::State& state) {
    OffscreenGame game;
    game.LoadScene(SceneIndex::LevelMap);
    game.engine().RunFrames(120);  // the avatar stands, scrolling is on
    auto* map = SceneGraph::Current().FindObjectOfType<LevelScreen>();
    if (!map || !map->scrollView) {
        state.SkipWithError("no level map");
        return;
    }
    RectTransform& content = *map->scrollView;
    const float lowest = 1920 - MapTrail::kHeight;
    float step = kFlingStep;
    for (auto _ : state) {
        float y = content.anchoredPosition.y + step;
        if (y > 0 || y < lowest) {
            step = -step;
            y = content.anchoredPosition.y + step;
        }
        content.anchoredPosition.y = y;
        game.engine().RunFrame();
    }
    state.counters["buttons"] = static_cast<double>(map->ShownButtons().size());
}
BENCHMARK(BM_MapFlingFrame)->Unit(benchmark::kMillisecond);

}  // namespace
