#pragma once

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "board/BoardScene.h"
#include "board/BoardSounds.h"
#include "board/BoardSystems.h"
#include "board/BoosterEffects.h"
#include "board/CellTokens.h"
#include "board/LevelCountdownSystem.h"
#include "board/LevelCreationSystem.h"
#include "board/ParticlePools.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "board/UpdateRemainingMovesUiSystem.h"
#include "model/BoardRequests.h"
#include "model/FileUtils.h"
#include "model/GameConfigurationFile.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/ecs/World.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "support/BoardPointer.h"
#include "support/FakeLevelInPlay.h"
#include "support/HeadlessEngine.h"
#include "support/LevelFiles.h"
#include "support/LevelRecords.h"
#include "support/TempDir.h"

namespace tb::test {

// The board's scene (camera, pools, effects, board systems) on a headless
// engine, playing levels written from small grids of cell tokens (see
// LevelRecords.h) against a fake level in play: no game screen, no popups,
// only the board library and the layers below it.
class BoardFixture : public ::testing::Test {
  protected:
    static constexpr int kBoardScene = 3;

    explicit BoardFixture(ScreenSize screen = {}) : engine(60, screen) {}

    void SetUp() override {
        Scenes::Register(kBoardScene, "Board", [] { BuildBoardSceneObjects(); });
        FileUtils::SetLevelsDirectory(levels.Path().string());
        BoardSounds::SetListener([this](std::string_view name) { sounds.emplace_back(name); });
    }

    void TearDown() override {
        LeaveBoard();
        BoardSounds::SetListener({});
        FileUtils::SetLevelsDirectory("");
    }

    void WriteLevel(int number, const std::vector<std::vector<std::string>>& rows,
                    const std::vector<int>& colours = {0, 1, 2}) {
        WriteLevelFile(levels.Path(), number, rows, colours);
    }
    static void StoreColourOrder(const std::vector<int>& order) { test::StoreColourOrder(order); }

    // Opens a fresh board scene and starts level `number` on it, in the
    // order a level start follows: the colour order, the goals, the board
    // request, the board systems and the limit (a timed level's clock waits).
    void Play(int number) {
        LeaveBoard();
        Scenes::Load(kBoardScene);
        engine.Frames(1);
        std::optional<tb::LevelData> record = FileUtils::LoadLevel(number);
        if (record && record->AvailableColors.empty()) {
            record.reset();
        }
        played = std::make_unique<FakeLevelInPlay>(std::vector<LevelGoalData>{}, std::move(record),
                                                   configuration);
        played->board = &Board();
        Board().SetLevelInPlay(played.get());
        if (played->record) {
            std::vector<ColorTileType> order;
            if (auto* pools = SceneGraph::Current().FindObjectOfType<TilePools>()) {
                pools->Initialize(*played->record);
                order = pools->ColorOrder();
            }
            played->goals.Initialize(played->record->Goals, order);
            if (auto* particles = SceneGraph::Current().FindObjectOfType<ParticlePools>()) {
                particles->Initialize();
            }
            ecs::World::App().Create(CreateLevelEvent{played->record->Number});
        }
        // The board keeps the order it took; the next level makes its own.
        ColorOrderKeys::DeleteStored();
        ecs::SystemRunner& systems = Engine::Instance().Systems();
        SetLevelSystemsEnabled(systems, true);
        StartLevelSystems(systems);
        if (auto* effects = BoosterEffects::Find()) {
            effects->Initialize();
        }
        auto* moves = BoardSystem<UpdateRemainingMovesUiSystem>();
        auto* countdown = BoardSystem<LevelCountdownSystem>();
        if (played->record && moves && countdown) {
            const tb::LevelData& level = *played->record;
            moves->Initialize(level.LimitAmount, static_cast<float>(level.LimitAmount),
                              level.LimitKind);
            countdown->Stop();
            countdown->SetTimeLeft(moves->timeValue);
        }
        engine.Frames(3);
    }

    // What closing the scene does to the board: systems off, no cells, no level.
    void LeaveBoard() {
        auto* creation = BoardSystem<LevelCreationSystem>();
        if (!creation) {
            return;
        }
        SetLevelSystemsEnabled(Engine::Instance().Systems(), false);
        creation->ClearBoard();
        creation->GetBoard().SetLevelInPlay(nullptr);
        if (auto* input = BoardSystem<PlayerInputSystem>()) {
            input->selectedTiles.clear();
            input->PendingBoosterTiles.clear();
        }
    }

    // The level in play of the last Play.
    FakeLevelInPlay& Level() { return *played; }

    LevelCreationSystem& Creation() { return *BoardSystem<LevelCreationSystem>(); }
    tb::Board& Board() { return Creation().GetBoard(); }
    PlayerInputSystem& Input() { return *BoardSystem<PlayerInputSystem>(); }

    std::vector<std::vector<std::string>> Cells() { return CellTokens(Board()); }

    Vec2 ScreenOf(int column, int row) { return test::ScreenOfCell(Board(), column, row); }

    // Presses, drags over and releases on the cells, one frame each.
    void Chain(const std::vector<std::pair<int, int>>& cells) {
        test::DragChain(engine, Board(), cells);
    }

    // Switches off the consumer of a board event, so that a test can count
    // the events raised.
    static void KeepInView(const char* consumer) {
        Engine::Instance().Systems().Find(consumer)->Enabled = false;
    }

    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    HeadlessEngine engine;
    TempDir levels;
    std::vector<std::string> sounds;
    // The configuration the next Play hands to its level (the shipped one).
    GameConfiguration configuration = LoadGameConfigurationOrFallback("");
    std::unique_ptr<FakeLevelInPlay> played;
};

}  // namespace tb::test
