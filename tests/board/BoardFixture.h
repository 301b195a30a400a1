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
#include "support/HeadlessEngine.h"
#include "support/TempDir.h"

namespace tb::test {

// A game scene on a headless engine, playing levels written from small grids
// of dump tokens: "C2" a colour tile, "R0" a random tile of order entry 0,
// "B1" a blocker, "K0" a collectible, "H" a hole, "E" an empty cell, each
// optionally followed by "/1" (ice) or "/2" (jelly).
class BoardFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        Scenes::Register(3, "Game", [] { BuildGameScene(); });
        FileUtils::SetLevelsDirectory(levels.Path().string());
        for (const char* key : {"num_available_colors", "available_colors_0", "available_colors_1",
                                "available_colors_2", "available_colors_3", "available_colors_4",
                                "available_colors_5"}) {
            Prefs::DeleteKey(key);
        }
        BoardSounds::SetListener([this](std::string_view name) { sounds.emplace_back(name); });
    }

    void TearDown() override {
        BoardSounds::SetListener({});
        FileUtils::SetLevelsDirectory("");
    }

    static nlohmann::json Cell(const std::string& token) {
        nlohmann::json cell = {
            {"TileType", 0},    {"ColorTileType", 0},   {"RandomColorTileType", 0},
            {"BlockerType", 0}, {"CollectibleType", 0}, {"SlotType", 0}};
        const char kind = token[0];
        const int value = token.size() > 1 && std::isdigit(static_cast<unsigned char>(token[1]))
                              ? token[1] - '0'
                              : 0;
        switch (kind) {
            case 'C':
                cell["ColorTileType"] = value;
                break;
            case 'R':
                cell["TileType"] = 1;
                cell["RandomColorTileType"] = value;
                break;
            case 'B':
                cell["TileType"] = 2;
                cell["BlockerType"] = value;
                break;
            case 'K':
                cell["TileType"] = 3;
                cell["CollectibleType"] = value;
                break;
            case 'H':
                cell["TileType"] = 4;
                break;
            default:
                cell["TileType"] = 5;
                break;
        }
        if (const auto slash = token.find('/'); slash != std::string::npos) {
            cell["SlotType"] = token[slash + 1] - '0';
        }
        return cell;
    }

    void WriteLevel(int number, const std::vector<std::vector<std::string>>& rows,
                    std::vector<int> colours = {0, 1, 2}) {
        nlohmann::json tiles = nlohmann::json::array();
        for (const auto& row : rows) {
            for (const auto& token : row) {
                tiles.push_back(Cell(token));
            }
        }
        nlohmann::json level = {{"Number", number},
                                {"Width", rows.front().size()},
                                {"Height", rows.size()},
                                {"Moves", 20},
                                {"id", number},
                                {"limitType", 0},
                                {"limit", 20},
                                {"Star1Score", 10},
                                {"Star2Score", 20},
                                {"Star3Score", 30},
                                {"IsCrusherAvailable", true},
                                {"IsBombAvailable", true},
                                {"IsSwapAvailable", true},
                                {"IsColorBombAvailable", true},
                                {"EndGameAward", false},
                                {"Tiles", tiles},
                                {"Goals",
                                 {{{"Type", 0},
                                   {"ColorTileType", 0},
                                   {"RandomColorTileType", 0},
                                   {"SlotType", 0},
                                   {"BlockerType", 0},
                                   {"CollectibleType", 0},
                                   {"Amount", 5}}}},
                                {"AvailableColors", colours}};
        std::ofstream(levels / fmt::format("{}.json", number)) << level.dump(1);
    }

    // Stores a colour order, as the level's start popup would.
    static void StoreColourOrder(const std::vector<int>& order) {
        Prefs::SetInt("num_available_colors", static_cast<int>(order.size()));
        for (size_t i = 0; i < order.size(); ++i) {
            Prefs::SetInt(fmt::format("available_colors_{}", i), order[i]);
        }
    }

    void Play(int number) {
        StartLevel(number);
        engine.Frames(3);
    }

    LevelCreationSystem& Board() {
        return *Engine::Instance().Systems().Get<LevelCreationSystem>();
    }
    PlayerInputSystem& Input() { return *Engine::Instance().Systems().Get<PlayerInputSystem>(); }

    std::vector<std::vector<std::string>> Cells() {
        const nlohmann::ordered_json board = DumpBoard();
        if (board.is_null()) {
            return {};
        }
        return board["cells"].get<std::vector<std::vector<std::string>>>();
    }

    Vec2 ScreenOf(int column, int row) {
        return Camera::Main()->WorldToScreen(
            Board().TilePositions[static_cast<size_t>(row * Board().Width + column)]);
    }

    // Presses, drags over and releases on the cells, one frame each.
    void Chain(const std::vector<std::pair<int, int>>& cells) {
        Pointer::Queue({PointerEvent::Kind::Down, ScreenOf(cells[0].first, cells[0].second)});
        engine.Frames(1);
        for (size_t i = 1; i < cells.size(); ++i) {
            Pointer::Queue({PointerEvent::Kind::Move, ScreenOf(cells[i].first, cells[i].second)});
            engine.Frames(1);
        }
        Pointer::Queue({PointerEvent::Kind::Up, ScreenOf(cells.back().first, cells.back().second)});
        engine.Frames(1);
    }

    int Count(const std::string& sound) const {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    HeadlessEngine engine;
    TempDir levels;
    std::vector<std::string> sounds;
};

}  // namespace tb::test
