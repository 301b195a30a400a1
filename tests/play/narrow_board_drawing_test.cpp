#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "board/LevelCreationSystem.h"
#include "model/FileUtils.h"
#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "play/GameScene.h"
#include "play/StartLevel.h"
#include "support/LevelRecords.h"
#include "support/TempDir.h"

namespace tb::test {
namespace {

constexpr ScreenSize kWindow{540, 960};

// A board one, two or three columns wide makes the camera zoom in until the
// backdrop behind it is many times the window's size. Drawn offscreen in the
// window's size, no sprite is rasterised larger than the window, the cache
// holds a few screens' worth at most, and once the board rests nothing is
// rasterised again frame after frame.
TEST(NarrowBoardDrawingTest,
     ABoardFewColumnsWideDrawsWithinTheWindowsSizeAndAtRestRasterisesNothing) {
    TempDir levels;
    FileUtils::SetLevelsDirectory(levels.Path().string());
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{kWindow, true, 60});
    ASSERT_TRUE(backend->Ok());
    SdlBackend* device = backend.get();
    Engine engine(EngineOptions{3, 0}, std::move(backend));
    Scenes::ClearRegistry();
    Scenes::Register(0, "Start", [] {});
    Scenes::Register(1, "MainMenu", [] {});
    Scenes::Register(3, "Game", [] { BuildGameScene(); });
    engine.RunFrame();
    SpriteCache& cache = device->View().Sprites();

    for (const int columns : {1, 2, 3}) {
        SCOPED_TRACE(fmt::format("{} columns", columns));
        // Five rows: three of one colour at the top, two of another below,
        // so that the board holds a chain and is not shuffled.
        std::vector<std::vector<std::string>> rows;
        for (int row = 0; row < 5; ++row) {
            rows.push_back(std::vector<std::string>(columns, row < 3 ? "C0" : "C1"));
        }
        std::ofstream(levels / fmt::format("{}.json", columns))
            << LevelRecord(columns, rows, {0, 1}).dump();
        StartLevel(columns);
        engine.RunFrames(300);  // the board falls into place, the start popups come and go
        auto* creation = engine.Systems().Get<LevelCreationSystem>();
        ASSERT_TRUE(creation && creation->HasBoard());
        ASSERT_EQ(creation->GetBoard().Width, columns);

        std::vector<SdlRenderer::DrawRecord> draws;
        device->View().RecordDraws(&draws);
        engine.RunFrame();
        device->View().RecordDraws(nullptr);
        bool backdrop = false;
        for (const SdlRenderer::DrawRecord& draw : draws) {
            EXPECT_LE(draw.textureWidth, kWindow.width) << draw.sprite;
            EXPECT_LE(draw.textureHeight, kWindow.height) << draw.sprite;
            backdrop = backdrop || draw.sprite == "background_game";
        }
        EXPECT_TRUE(backdrop) << "the backdrop is drawn";
        // Within the cache's budget: 8 MiB at this size, about four screens.
        EXPECT_LE(cache.Bytes(), size_t{8} << 20);

        const long long rasterised = cache.Rasterisations();
        engine.RunFrames(60);
        EXPECT_EQ(cache.Rasterisations(), rasterised) << "a board at rest draws from the cache";
    }
    FileUtils::SetLevelsDirectory("");
}

}  // namespace
}  // namespace tb::test
