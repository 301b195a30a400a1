// Frames per second and peak memory of drawing a full 9 x 9 board with its
// UI at 1080 x 1920 into an offscreen surface with the software renderer.
// Reported, not asserted.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <memory>

#include "app/SceneTable.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "play/StartLevel.h"

namespace tb {
namespace {

// Level 11 is a full 9 x 9 board.
constexpr int kFullBoardLevel = 11;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
}

void BM_DrawFullBoardOffscreen(benchmark::State& state) {
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{1080, 1920}, true, 60});
    if (!backend->Ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Engine engine(EngineOptions{7, 0}, std::move(backend));
    RegisterScenes();
    engine.RunFrames(2);
    StartLevel(kFullBoardLevel);
    // The board falls into place and its first sprites are rasterised.
    engine.RunFrames(180);
    if (Scenes::ActiveIndex() != 3) {
        state.SkipWithError("the game scene did not open");
        return;
    }
    for (auto _ : state) {
        engine.RunFrame();
    }
    state.counters["fps"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_DrawFullBoardOffscreen)->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
}  // namespace tb
