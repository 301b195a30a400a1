// The board's per-move work on a full 9 x 9 board of a real game scene: one
// settle cycle (the fall pass and the refill after a chain of three), the
// no-moves check the board makes each time it settles, and one explosion of
// each booster kind with the settle that follows it. Between settles the
// untimed part runs the frames of the fall, so that the sounds, routines and
// tweens a settle starts end as in play: each iteration measures one settle
// in the same steady state, whatever the iteration count.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "app/BoardCommands.h"
#include "board/BoosterResolutionSystem.h"
#include "board/FillEmptySlotsSystem.h"
#include "board/GravitySystem.h"
#include "board/LevelCreationSystem.h"
#include "board/ObjectPool.h"
#include "board/TileUtils.h"
#include "model/BoardComponents.h"
#include "model/BoardEvents.h"
#include "model/FileUtils.h"
#include "platform/backend/headless/HeadlessBackend.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/prefs/Prefs.h"
#include "play/GameScene.h"
#include "play/StartLevel.h"
#include "support/LevelRecords.h"

namespace {

using namespace tb;

constexpr int kSide = 9;
// The fall's 0.3 s and the landing sounds' release, at 60 frames a second.
constexpr int kFramesBetweenSettles = 30;

// Four colours laid so that no tile touches another of its colour (diagonals
// included), except that the last row holds the board's only move: the no-moves
// check has to look at nearly every cell before it finds one.
int ColourAt(int column, int row) {
    if (row == kSide - 1 && column >= kSide - 3) {
        return 0;
    }
    return (column % 2) + 2 * (row % 2);
}

void WriteLevel(const std::filesystem::path& folder, int number) {
    std::vector<std::vector<std::string>> rows(kSide);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            rows[row].push_back(fmt::format("C{}", ColourAt(column, row)));
        }
    }
    std::ofstream(folder / fmt::format("{}.json", number))
        << test::LevelRecord(number, rows, {0, 1, 2, 3}).dump();
}

// A headless engine showing the 9 x 9 level in the game scene, its board
// systems switched off so that only the measured calls change the board.
class BoardScene {
  public:
    BoardScene()
        : levels(std::filesystem::temp_directory_path() / "tumbleberry_board_bench"),
          engine(EngineOptions{1234, 0}, std::make_unique<HeadlessBackend>(60)) {
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {});
        Scenes::Register(1, "MainMenu", [] {});
        Scenes::Register(3, "Game", [] { BuildGameScene(); });
        engine.RunFrame();  // loads the start scene
        std::filesystem::create_directories(levels);
        WriteLevel(levels, 1);
        FileUtils::SetLevelsDirectory(levels.string());
        Prefs::DeleteKey("num_available_colors");
        StartLevel(1);
        engine.RunFrames(3);
        for (const char* name :
             {"LevelCreationSystem", "PlayerInputSystem", "GravitySystem", "AnimateGravitySystem",
              "FillEmptySlotsSystem", "BoosterCreationSystem", "BoosterResolutionSystem"}) {
            if (ecs::System* system = Engine::Instance().Systems().Find(name)) {
                system->Enabled = false;
            }
        }
    }
    ~BoardScene() {
        FileUtils::SetLevelsDirectory("");
        std::error_code ignored;
        std::filesystem::remove_all(levels, ignored);
    }

    LevelCreationSystem& Board() {
        return *Engine::Instance().Systems().Get<LevelCreationSystem>();
    }

    FillEmptySlotsSystem& Refill() {
        return *Engine::Instance().Systems().Get<FillEmptySlotsSystem>();
    }

    void Frames(int count) { engine.RunFrames(count); }

  private:
    std::filesystem::path levels;
    Engine engine;
};

// Forgets what one cycle left behind (events, fall tags) so that the world
// does not grow across iterations.
void ClearCycleLeftovers(ecs::World& world) {
    for (const ecs::Entity event : world.Collect<TileDestroyedEvent>()) {
        world.Destroy(event);
    }
    for (const ecs::Entity falling : world.Collect<GravityTag>()) {
        world.Remove<GravityTag>(falling);
    }
    for (const ecs::Entity event : world.Collect<SlotDestroyedEvent>()) {
        world.Destroy(event);
    }
    for (const ecs::Entity event : world.Collect<BlockerDestroyedEvent>()) {
        world.Destroy(event);
    }
}

void BM_SettleCycleAfterChainOfThree(benchmark::State& state) {
    BoardScene scene;
    tb::Board& board = scene.Board().GetBoard();
    ecs::World& world = ecs::World::App();
    ecs::CommandBuffer commands;
    // A vertical chain in the middle column: the six tiles above it fall
    // three rows, three new tiles drop in at the top.
    const std::vector<int> chain = {3 * kSide + 4, 4 * kSide + 4, 5 * kSide + 4};
    const FillEmptySlotsData fill{chain.back(), 3, MoveDirection::Vertical};
    for (auto _ : state) {
        state.PauseTiming();
        TileUtils::DestroyTiles(chain, board.TileEntities, board.TileGos, board.Slots, nullptr,
                                board.Width, board.Height);
        state.ResumeTiming();

        ApplyGravityJob job;
        job.Ecb = &commands;
        job.Tiles = &board.TileEntities;
        job.World = &world;
        job.Width = board.Width;
        job.Height = board.Height;
        job.SpriteHeight = board.SpriteHeight;
        benchmark::DoNotOptimize(job.Execute());
        commands.Playback(world);
        scene.Refill().CreateNewTilesInEmptySlots(fill);

        state.PauseTiming();
        ClearCycleLeftovers(world);
        scene.Frames(kFramesBetweenSettles);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SettleCycleAfterChainOfThree)->Iterations(3000);

void BM_CheckPossibleMovesOnAFullBoard(benchmark::State& state) {
    BoardScene scene;
    tb::Board& board = scene.Board().GetBoard();
    std::vector<int> all(board.TileEntities.size());
    for (size_t i = 0; i < all.size(); ++i) {
        all[i] = static_cast<int>(i);
    }
    if (!TileUtils::HasPossibleMove(board.TileEntities, board.TileGos, static_cast<int>(all.size()),
                                    board.Width, board.Height)) {
        state.SkipWithError("the board was meant to hold one move");
        return;
    }
    for (auto _ : state) {
        board.CheckPossibleMoves();
    }
}
BENCHMARK(BM_CheckPossibleMovesOnAFullBoard);

// One booster of the kind in the board's middle explodes (pattern, destroy
// list, destruction, effects), then the board settles: the fall pass and the
// refill of every cell it emptied. Reported in microseconds.
void BM_BoosterExplosionAndSettle(benchmark::State& state) {
    BoardScene scene;
    tb::Board& board = scene.Board().GetBoard();
    ecs::World& world = ecs::World::App();
    auto& resolution = *Engine::Instance().Systems().Get<BoosterResolutionSystem>();
    const auto type = static_cast<BoosterType>(state.range(0));
    state.SetLabel(std::string(EnumName(type)));
    const int middle = 4 * kSide + 4;
    ecs::CommandBuffer commands;
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh booster on whatever tile the last settle left in the middle.
        const ecs::Entity booster = board.TileEntities[static_cast<size_t>(middle)];
        world.Add(booster, BoosterData{type});
        world.Add(booster, PendingBoosterData{});
        state.ResumeTiming();

        resolution.ResolveBooster(booster, type, commands);
        ApplyGravityJob job;
        job.Ecb = &commands;
        job.Tiles = &board.TileEntities;
        job.World = &world;
        job.Width = board.Width;
        job.Height = board.Height;
        job.SpriteHeight = board.SpriteHeight;
        benchmark::DoNotOptimize(job.Execute());
        commands.Playback(world);
        scene.Refill().CreateNewTilesInEmptySlots({0, 0, MoveDirection::Horizontal});

        state.PauseTiming();
        resolution.Reset();
        ClearCycleLeftovers(world);
        // No frame runs here to let the effects fade and go home; send them
        // back so that every explosion takes them from a ready pool.
        for (ObjectPool* pool : SceneGraph::Current().FindObjectsOfType<ObjectPool>()) {
            if (pool->gameObject().transform().parent() &&
                pool->gameObject().transform().parent()->gameObject().name() != "TilePools") {
                pool->Reset();
            }
        }
        // One frame lets the tween runner drop the effects' finished tweens.
        Engine::Instance().RunFrame();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BoosterExplosionAndSettle)->DenseRange(0, 5)->Unit(benchmark::kMicrosecond);

}  // namespace
