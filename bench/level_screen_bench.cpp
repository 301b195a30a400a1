// The cost of the game screen's own parts, reported, never asserted:
//
//   BM_OpenAndClosePopup/<popup>   one popup of the end of a level built from
//       its template on the game screen's stack, its first frame, its close
//       and the frame after (headless, so only the game's own work counts);
//       the close animation's frames run untimed before the next round.
//   BM_GameScreenFrame/<widgets>   one whole frame of the game scene drawn
//       offscreen at 1080 x 1920 on a full 9 x 9 board, with the widgets
//       (goals, score bar, limit banner, powerup strip) shown (1) or hidden
//       (0, the bare board), so the difference is what the widgets cost.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/SceneTable.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/log/Log.h"
#include "play/GameScreen.h"
#include "play/GameWidgetsLayout.h"
#include "play/StartLevel.h"
#include "shell/Popup.h"

namespace tb {
namespace {

// Level 11 is a full 9 x 9 board.
constexpr int kFullBoardLevel = 11;
const char* const kPopups[] = {"Popups/WinPopup", "Popups/LosePopup", "Popups/OutOfMovesPopup",
                               "Popups/EndGameAwardPopup"};

// Opens the game scene on the full board and lets it settle.
bool OpenGameScene(Engine& engine) {
    RegisterScenes();
    engine.RunFrames(2);
    StartLevel(kFullBoardLevel);
    engine.RunFrames(180);
    return Scenes::ActiveIndex() == 3 && GameScreen::InScene();
}

void BM_OpenAndClosePopup(benchmark::State& state) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    Engine engine(EngineOptions{7, 0}, std::make_unique<HeadlessBackend>(60));
    if (!OpenGameScene(engine)) {
        state.SkipWithError("the game scene did not open");
        return;
    }
    GameScreen& screen = *GameScreen::InScene();
    // The level goals notice and the free powerup's notice come and go first.
    engine.RunFrames(300);
    while (screen.OpenPopupCount() > 0) {
        screen.CloseCurrentPopup();
        engine.RunFrames(40);
    }
    const std::string path = kPopups[state.range(0)];
    state.SetLabel(path.substr(path.find('/') + 1));
    screen.OpenPopup<Popup>(path);
    engine.RunFrame();
    if (screen.OpenPopupCount() != 1) {
        state.SkipWithError("the popup did not open in its first frame");
        return;
    }
    screen.CloseCurrentPopup();
    engine.RunFrames(40);
    for (auto _ : state) {
        screen.OpenPopup<Popup>(path);
        engine.RunFrame();
        screen.CloseCurrentPopup();
        engine.RunFrame();
        state.PauseTiming();
        engine.RunFrames(40);  // the close animation, then the popup is gone
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenAndClosePopup)->DenseRange(0, 3)->Unit(benchmark::kMicrosecond);

void BM_GameScreenFrame(benchmark::State& state) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{1080, 1920}, true, 60});
    if (!backend->Ok()) {
        state.SkipWithError("no offscreen renderer");
        return;
    }
    Engine engine(EngineOptions{7, 0}, std::move(backend));
    if (!OpenGameScene(engine)) {
        state.SkipWithError("the game scene did not open");
        return;
    }
    GameScreen& screen = *GameScreen::InScene();
    engine.RunFrames(300);
    while (screen.OpenPopupCount() > 0) {
        screen.CloseCurrentPopup();
        engine.RunFrames(40);
    }
    const bool widgets = state.range(0) != 0;
    if (screen.widgets) {
        screen.widgets->gameObject().SetActive(widgets);
    }
    state.SetLabel(widgets ? "with widgets" : "bare board");
    engine.RunFrames(30);  // what is shown now is rasterised once
    for (auto _ : state) {
        engine.RunFrame();
    }
}
BENCHMARK(BM_GameScreenFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
}  // namespace tb
