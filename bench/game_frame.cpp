// Whole-game figures for scripts/bench.sh, beside the bare SDL baseline:
//
//   game_frame frame WxH LEVEL FRAMES DRAWLIST [LEVELS]
//       the game screen of LEVEL (from the folder LEVELS when given) drawn
//       offscreen at WxH: the median time of a whole engine frame over FRAMES
//       frames once the board has settled; the draws of one frame are
//       written to DRAWLIST for the baseline.
//   game_frame moves LEVEL MOVES
//       the headless game playing MOVES moves on LEVEL (any chain of three
//       found on the board, then 40 frames, two thirds of a second, before
//       the next; the level opened again whenever it is won or lost): moves
//       the board took per second of CPU time.
//
// Reported, never asserted.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/BoardCommands.h"
#include "app/SceneTable.h"
#include "board/LevelCreationSystem.h"
#include "model/FileUtils.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "play/StartLevel.h"

namespace {

using namespace tb;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

int Frame(const ScreenSize size, int level, int frames, const std::string& drawList,
          const std::string& levels) {
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{size, true, 60});
    if (!backend->Ok()) {
        std::fprintf(stderr, "no offscreen renderer\n");
        return 1;
    }
    SdlBackend* device = backend.get();
    Engine engine(EngineOptions{7, 0}, std::move(backend));
    RegisterScenes();
    engine.RunFrames(2);
    if (!levels.empty()) {
        FileUtils::SetLevelsDirectory(levels);
    }
    StartLevel(level);
    engine.RunFrames(180);  // the board falls into place, its sprites are rasterised
    // The cost of drawing the frame: drawn every time, although at rest the
    // game would keep the picture it has (the tour measures that). Drawn as
    // the game draws it (from its static layer) and step by step (a frame
    // whose draws are recorded draws every step, as a changing one would).
    const auto median = [&](bool stepByStep) {
        std::vector<double> times;
        std::vector<SdlRenderer::DrawRecord> scratch;
        for (int i = 0; i < frames; ++i) {
            device->View().Invalidate();
            scratch.clear();
            device->View().RecordDraws(stepByStep ? &scratch : nullptr);
            const auto start = std::chrono::steady_clock::now();
            engine.RunFrame();
            times.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count());
        }
        device->View().RecordDraws(nullptr);
        std::sort(times.begin(), times.end());
        return times[times.size() / 2];
    };
    const double layered = median(false);
    const double stepByStep = median(true);
    std::vector<SdlRenderer::DrawRecord> draws;
    device->View().RecordDraws(&draws);
    engine.RunFrame();
    device->View().RecordDraws(nullptr);
    std::ofstream out(drawList);
    out << "size " << size.width << " " << size.height << "\n";
    for (const auto& d : draws) {
        out << (d.sprite.empty() ? "-" : d.sprite) << " " << d.textureWidth << " "
            << d.textureHeight << " " << d.x << " " << d.y << " " << d.width << " " << d.height
            << " " << (d.blended ? 1 : 0) << "\n";
    }
    std::printf("frame_ms %.4f\nfull_frame_ms %.4f\ndraws %zu\npeak_mb %.1f\n", layered, stepByStep,
                draws.size(), PeakMegabytes());
    return 0;
}

// A chain of three cells of one colour, each a neighbour of the last
// (diagonals too), read from the dump's board; empty when there is none.
std::vector<std::pair<int, int>> FindChain() {
    const nlohmann::ordered_json board = DumpBoard();
    if (board.is_null()) {
        return {};
    }
    const int width = board["width"], height = board["height"];
    auto colour = [&](int c, int r) -> std::string {
        if (c < 0 || r < 0 || c >= width || r >= height) {
            return {};
        }
        const std::string token = board["cells"][r][c];
        return token.size() >= 2 && token[0] == 'C' ? token.substr(0, 2) : std::string();
    };
    for (int r = 0; r < height; ++r) {
        for (int c = 0; c < width; ++c) {
            const std::string first = colour(c, r);
            if (first.empty()) {
                continue;
            }
            for (int d1 = 0; d1 < 9; ++d1) {
                const int c1 = c + d1 % 3 - 1, r1 = r + d1 / 3 - 1;
                if ((c1 == c && r1 == r) || colour(c1, r1) != first) {
                    continue;
                }
                for (int d2 = 0; d2 < 9; ++d2) {
                    const int c2 = c1 + d2 % 3 - 1, r2 = r1 + d2 / 3 - 1;
                    if ((c2 == c1 && r2 == r1) || (c2 == c && r2 == r) || colour(c2, r2) != first) {
                        continue;
                    }
                    return {{c, r}, {c1, r1}, {c2, r2}};
                }
            }
        }
    }
    return {};
}

constexpr int kFramesPerMove = 40;

// The level (again): its start popups (the goals, the free-powerup notice)
// come and go before the player can chain. Not timed.
bool OpenLevel(Engine& engine, int level) {
    StartLevel(level);
    engine.RunFrames(300);
    auto* creation = engine.Systems().Get<LevelCreationSystem>();
    return creation && creation->HasBoard();
}

bool LevelDecided() {
    const nlohmann::ordered_json game = DumpGame();
    return game.is_null() || game["won"] == true || game["lost"] == true;
}

int Moves(int level, int moves) {
    ScopedLogSink quiet([](LogLevel, std::string_view) {});
    Engine engine(EngineOptions{11, 0}, std::make_unique<HeadlessBackend>(60));
    RegisterScenes();
    engine.RunFrames(2);
    if (!OpenLevel(engine, level)) {
        std::fprintf(stderr, "no board\n");
        return 1;
    }
    // Only moves the board took count; a won or lost level is opened again
    // outside the timed part.
    int made = 0, refused = 0, replays = 0;
    long long frames = 0;
    double seconds = 0;
    while (made < moves && refused < 50) {
        if (LevelDecided()) {
            if (!OpenLevel(engine, level)) {
                std::fprintf(stderr, "no board\n");
                return 1;
            }
            ++replays;
            continue;
        }
        const double start = CpuSeconds();
        const nlohmann::ordered_json before = DumpBoard();
        const auto chain = FindChain();
        if (chain.empty()) {
            engine.RunFrames(30);  // a shuffle is due
            frames += 30;
            seconds += CpuSeconds() - start;
            continue;
        }
        Camera* camera = Camera::Main();
        const Board& board = engine.Systems().Get<LevelCreationSystem>()->GetBoard();
        auto at = [&](std::pair<int, int> cell) {
            return camera->WorldToScreen(
                board.TilePositions[static_cast<size_t>(board.IndexOf(cell.first, cell.second))]);
        };
        Pointer::Queue({PointerEvent::Kind::Down, at(chain[0])});
        engine.RunFrame();
        Pointer::Queue({PointerEvent::Kind::Move, at(chain[1])});
        engine.RunFrame();
        Pointer::Queue({PointerEvent::Kind::Move, at(chain[2])});
        engine.RunFrame();
        Pointer::Queue({PointerEvent::Kind::Up, at(chain[2])});
        engine.RunFrame();
        frames += 4;
        // A player's pace: the fall (0.3 s) and a little more, then the next chain.
        engine.RunFrames(kFramesPerMove);
        frames += kFramesPerMove;
        seconds += CpuSeconds() - start;
        if (DumpBoard() != before) {
            ++made;
            refused = 0;
        } else {
            ++refused;
        }
    }
    std::printf("replays %d\n", replays);
    std::printf("moves %d\nframes %lld\ncpu_s %.3f\nmoves_per_cpu_s %.1f\n", made, frames, seconds,
                made / seconds);
    return made == moves ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if ((args.size() == 5 || args.size() == 6) && args[0] == "frame") {
        int width = 0, height = 0;
        if (std::sscanf(args[1].c_str(), "%dx%d", &width, &height) != 2) {
            return 2;
        }
        return Frame({width, height}, std::stoi(args[2]), std::stoi(args[3]), args[4],
                     args.size() == 6 ? args[5] : std::string());
    }
    if (args.size() == 3 && args[0] == "moves") {
        return Moves(std::stoi(args[1]), std::stoi(args[2]));
    }
    std::fprintf(
        stderr, "usage: game_frame frame WxH LEVEL FRAMES DRAWLIST [LEVELS] | moves LEVEL MOVES\n");
    return 2;
}
