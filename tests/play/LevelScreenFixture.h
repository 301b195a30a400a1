#pragma once

#include <fstream>
#include <string>
#include <vector>

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/BoardCommands.h"
#include "board/BoardSounds.h"
#include "board/LevelCreationSystem.h"
#include "board/PlayerInputSystem.h"
#include "board/TilePools.h"
#include "model/FileUtils.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/input/Pointer.h"
#include "platform/prefs/Prefs.h"
#include "platform/render/Camera.h"
#include "play/GameScene.h"
#include "play/GameScreen.h"
#include "play/StartLevel.h"
#include "support/BoardPointer.h"
#include "support/HeadlessEngine.h"
#include "support/LevelFiles.h"
#include "support/LevelRecords.h"
#include "support/TempDir.h"

namespace tb::test {

// The game scene (its screen, popups and session) on a headless engine,
// playing levels written from small grids of cell tokens (see LevelRecords.h),
// for the tests of what the screen does around the board.
class LevelScreenFixture : public ::testing::Test {
  protected:
    explicit LevelScreenFixture(ScreenSize screen = {}) : engine(60, screen) {}

    void SetUp() override {
        Scenes::Register(3, "Game", [] { BuildGameScene(); });
        FileUtils::SetLevelsDirectory(levels.Path().string());
        BoardSounds::SetListener([this](std::string_view name) { sounds.emplace_back(name); });
    }

    void TearDown() override {
        BoardSounds::SetListener({});
        FileUtils::SetLevelsDirectory("");
    }

    void WriteLevel(int number, const std::vector<std::vector<std::string>>& rows,
                    const std::vector<int>& colours = {0, 1, 2}) {
        WriteLevelFile(levels.Path(), number, rows, colours);
    }
    static void StoreColourOrder(const std::vector<int>& order) { test::StoreColourOrder(order); }

    void Play(int number) {
        StartLevel(number);
        engine.Frames(3);
        // The level's goals popup holds the pointer for its first seconds;
        // the board's tests play at once.
        CloseStartPopups();
    }

    // Closes the popups the level start opened (its goals, the notice of a
    // free powerup), so that a test can play on at once.
    void CloseStartPopups() {
        while (GameScreen::InScene() && GameScreen::InScene()->TopPopup()) {
            GameScreen::InScene()->CloseCurrentPopup();
        }
    }

    // The game screen and the level session of the scene (a level is open).
    static GameScreen& Screen() { return *GameScreen::InScene(); }
    static LevelSession& Session() { return Screen().Session(); }

    LevelCreationSystem& Creation() {
        return *Engine::Instance().Systems().Get<LevelCreationSystem>();
    }
    tb::Board& Board() { return Creation().GetBoard(); }
    PlayerInputSystem& Input() { return *Engine::Instance().Systems().Get<PlayerInputSystem>(); }

    std::vector<std::vector<std::string>> Cells() {
        const nlohmann::ordered_json board = DumpBoard();
        if (board.is_null()) {
            return {};
        }
        return board["cells"].get<std::vector<std::vector<std::string>>>();
    }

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
};

}  // namespace tb::test
