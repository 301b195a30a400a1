#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using test::At;
using test::Near;
using test::Pixel;

// An offscreen device at 108 x 192 (a tenth of the reference size) drawing
// sprites from a content folder of the test's own. The camera shows 10 world
// units of height: 19.2 screen pixels a unit.
class SpriteDrawingTest : public ::testing::Test {
  protected:
    SpriteDrawingTest()
        : previousRoot(Files::ContentRoot()), logs([this](LogLevel level, std::string_view text) {
              lines.push_back({level, std::string(text)});
          }) {
        std::filesystem::create_directories(dir.Path() / "sprites");
        Files::SetContentRoot(dir.Path().string());
        std::ofstream(dir.Path() / "sprites" / "quarters.svg") << test::kQuartersSvg;
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{108, 192}, true, 60});
        device = backend.get();
        engine = std::make_unique<Engine>(EngineOptions{1, 0}, std::move(backend));
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {
            GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0, 0, 1};
        });
        engine->RunFrames(1);
    }
    ~SpriteDrawingTest() override {
        if (shot) {
            SDL_FreeSurface(shot);
        }
        engine.reset();
        Files::SetContentRoot(previousRoot);
    }

    SpriteRenderer& Add(const std::string& sprite, Vec2 size, Vec3 at = {0, 0, 0}) {
        GameObject& object = GameObject::Create(sprite);
        object.transform().SetPosition(at);
        return object.AddComponent<SpriteRenderer>(sprite, size);
    }

    void Shoot() {
        engine->RunFrames(1);
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine->Graph(), path));
        if (shot) {
            SDL_FreeSurface(shot);
        }
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
    }

    int ErrorsMentioning(const std::string& word) const {
        int count = 0;
        for (const auto& [level, text] : lines) {
            count += level == LogLevel::Error && text.find(word) != std::string::npos;
        }
        return count;
    }

    SpriteCache& Cache() { return device->View().Sprites(); }

    test::TempDir dir;
    std::string previousRoot;
    std::vector<std::pair<LogLevel, std::string>> lines;
    ScopedLogSink logs;
    SdlBackend* device = nullptr;
    std::unique_ptr<Engine> engine;
    SDL_Surface* shot = nullptr;
};

TEST_F(SpriteDrawingTest, SomethingOtherThanAFileWhereASpriteShouldBeIsLoggedAndNotDrawn) {
    const std::filesystem::path sprites = dir.Path() / "sprites";
    std::filesystem::create_directories(sprites / "folder.svg");
    ASSERT_EQ(mkfifo((sprites / "fifo.svg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", sprites / "zero.svg");
    struct Case {
        const char* sprite;
        float x;  // world units; each sprite is 1.5 units wide, so they do not overlap
    };
    const Case cases[] = {{"folder", -2}, {"fifo", 0}, {"zero", 2}};
    for (const Case& c : cases) {
        Add(c.sprite, {1.5f, 1.5f}, {c.x, 3, 0});
    }
    Add("quarters", {2, 4}, {0, -2, 0});  // drawn all the same
    Shoot();
    Shoot();  // each is reported once, not again each frame
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        EXPECT_EQ(ErrorsMentioning(std::string("\"") + c.sprite + "\""), 1);
        const int x = static_cast<int>(54 + c.x * 19.2f), y = static_cast<int>(96 - 3 * 19.2f);
        EXPECT_TRUE(Near(At(shot, x, y), {0, 0, 0})) << "nothing is drawn there";
    }
    EXPECT_TRUE(Near(At(shot, 54 - 5, 96 + 38 - 10), {255, 0, 0}, 24))
        << "the good sprite beside them is drawn";
}

TEST_F(SpriteDrawingTest, ASpriteFarLargerThanTheScreenIsRasterisedOnlyWhereItShows) {
    // 1 x 2 units zoomed 90 times: 8640 x 17280 pixels if rasterised whole.
    SpriteRenderer& huge = Add("quarters", {90, 180});
    Shoot();
    // No more than a screen's worth (the rasteriser may round a side up a pixel).
    constexpr size_t kScreenBytes = 109u * 193u * 4u;
    EXPECT_LE(Cache().Bytes(), kScreenBytes);
    // The middle of the sprite is the screen's middle: its four quarters meet there.
    EXPECT_TRUE(Near(At(shot, 50, 90), {255, 0, 0}, 24));
    EXPECT_TRUE(Near(At(shot, 58, 90), {0, 255, 0}, 24));
    EXPECT_TRUE(Near(At(shot, 50, 102), {0, 0, 255}, 24));
    EXPECT_TRUE(Near(At(shot, 58, 102), {255, 255, 0}, 24));

    // Moved so that only its top-left quarter shows, the screen is all red.
    huge.gameObject().transform().SetPosition({20, -40, 0});
    Shoot();
    EXPECT_TRUE(Near(At(shot, 2, 2), {255, 0, 0}, 24));
    EXPECT_TRUE(Near(At(shot, 105, 189), {255, 0, 0}, 24));
    EXPECT_LE(Cache().Bytes(), kScreenBytes) << "the part it showed before is not kept beside";
}

// Smooth art marked `data-raster-scale` is rasterised at that share of its
// drawn size and stretched over the whole rectangle.
TEST_F(SpriteDrawingTest, SmoothArtMarkedSoIsRasterisedSmallAndDrawnStretched) {
    std::ofstream(dir.Path() / "sprites" / "soft.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 10 20" width="10" height="20" )"
           R"(data-raster-scale="0.25"><rect width="10" height="20" fill="#20c060"/></svg>)";
    Add("soft", {4, 8});  // 77 x 154 pixels
    Shoot();
    EXPECT_EQ(Cache().Bytes(), 19u * 38u * 4u);
    EXPECT_TRUE(Near(At(shot, 54, 96), {32, 192, 96}, 2));
    EXPECT_TRUE(Near(At(shot, 54 - 37, 96 - 75), {32, 192, 96}, 2)) << "near its top-left corner";
    EXPECT_TRUE(Near(At(shot, 54 + 37, 96 + 75), {32, 192, 96}, 2)) << "near its bottom-right";
    EXPECT_TRUE(Near(At(shot, 54 - 41, 96), {0, 0, 0}, 2)) << "just outside it";
}

TEST_F(SpriteDrawingTest, ASpriteWhoseSizeAnimatesIsRasterisedOncePerSizeClassAndExactlyAtRest) {
    SpriteRenderer& tile = Add("quarters", {2, 4});
    Transform& transform = tile.gameObject().transform();
    engine->RunFrames(1);
    const long long first = Cache().Rasterisations();
    // Grows by a pixel or less a frame: many sizes, few classes.
    for (int step = 0; step < 60; ++step) {
        const float scale = 1.0f + step * 0.01f;
        transform.localScale = {scale, scale, 1};
        engine->RunFrames(1);
    }
    const long long during = Cache().Rasterisations() - first;
    EXPECT_GE(during, 3);
    EXPECT_LE(during, 12) << "one rasterisation per size class, not per size";

    // At rest at a size between classes, it is soon drawn from a texture of
    // exactly its size, and then rasterised no more.
    transform.localScale = {1.234f, 1.234f, 1};
    engine->RunFrames(6);
    const long long atRest = Cache().Rasterisations();
    engine->RunFrames(30);
    EXPECT_EQ(Cache().Rasterisations(), atRest);
    Shoot();
    // 2 x 4 units at 1.234 times 19.2 pixels: 47 x 95, centred.
    EXPECT_TRUE(Near(At(shot, 54 - 22, 96 - 46), {255, 0, 0}, 24)) << "its top-left corner";
    EXPECT_TRUE(Near(At(shot, 54 - 25, 96 - 50), {0, 0, 0}, 24)) << "just outside it";
}

TEST_F(SpriteDrawingTest, TheSpriteCacheStaysWithinItsBudgetDroppingTheLeastRecentlyDrawn) {
    Cache().SetBudget(100 * 1024);
    std::vector<SpriteRenderer*> sprites;
    for (int i = 0; i < 8; ++i) {
        sprites.push_back(&Add("quarters", {1.0f + i * 0.5f, 2.0f + i}));
        sprites.back()->enabled = false;
    }
    // One sprite at a time, each of another size class, with a frame between
    // (what the frame before drew is kept too): older ones must go.
    for (SpriteRenderer* sprite : sprites) {
        sprite->enabled = true;
        engine->RunFrames(1);
        sprite->enabled = false;
        engine->RunFrames(1);
        EXPECT_LE(Cache().Bytes(), 100u * 1024u);
    }
    EXPECT_LT(Cache().Size(), sprites.size());
    // What is drawn in the frame itself is kept even above the budget.
    for (SpriteRenderer* sprite : sprites) {
        sprite->enabled = true;
    }
    Shoot();
    EXPECT_EQ(Cache().Size(), sprites.size());
}

// A cache of its own on a renderer of its own, far under its budget, so that
// only the scene change or the composed textures' age drops anything.
struct OwnRenderer {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    ~OwnRenderer() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(target);
    }
};

// At a scene change what the last frame showed (the curtain) and what the
// new scene draws too stay; the rest of the last scene goes before the new
// scene's textures are made, also what was only prepared under the curtain,
// however much of the budget is left.
TEST_F(SpriteDrawingTest, ANewSceneKeepsWhatTheLastFrameShowedAndWhatItDrawsToo) {
    OwnRenderer own;
    ASSERT_NE(own.renderer, nullptr);
    SpriteCache cache(own.renderer, 64u << 20);
    ASSERT_TRUE(cache.Get("quarters", 20, 40));   // an earlier frame's, drawn by both scenes
    ASSERT_TRUE(cache.Get("quarters", 60, 120));  // the backdrop, soon under the curtain
    ASSERT_TRUE(cache.Get("quarters", 10, 20));   // an earlier frame's
    // The last frame: the backdrop hidden under the curtain is only prepared.
    cache.Prepare("quarters", 60, 120);
    cache.BeginFrame();
    const SpriteCache::Texture curtain = cache.Get("quarters", 40, 80);
    ASSERT_TRUE(curtain);
    // The new scene's first frame, prepared: it draws one of the old ones too.
    cache.Prepare("quarters", 20, 40);
    cache.BeginFrame();
    cache.BeginScene();
    EXPECT_EQ(cache.Size(), 2u) << "the curtain and what the new scene draws too";
    const SpriteCache::Texture kept = cache.Get("quarters", 20, 40);
    EXPECT_EQ(cache.Bytes(),
              static_cast<size_t>(curtain.width * curtain.height + kept.width * kept.height) * 4);
    // The new scene's frames keep what fits the budget again.
    cache.BeginFrame();
    ASSERT_TRUE(cache.Get("quarters", 80, 160));
    cache.BeginFrame();
    ASSERT_TRUE(cache.Get("quarters", 60, 120));
    EXPECT_EQ(cache.Size(), 4u);
}

// The new scene's first frame is prepared while the curtain hides the last
// scene: its sprites are started only once the last scene's textures have
// gone, so that both scenes' pixels never exist at once.
TEST_F(SpriteDrawingTest, ANewScenesSpritesAreMadeOnlyOnceTheLastScenesHaveGone) {
    OwnRenderer own;
    ASSERT_NE(own.renderer, nullptr);
    SpriteCache cache(own.renderer, 64u << 20);
    ASSERT_TRUE(cache.Get("quarters", 60, 120));  // the last scene's backdrop
    cache.BeginFrame();
    const SpriteCache::Texture curtain = cache.Get("quarters", 40, 80);
    ASSERT_TRUE(curtain);
    const long long made = cache.Rasterisations();
    cache.HoldJobsForScene();
    cache.Prepare("quarters", 80, 160);  // the new scene's backdrop
    cache.Prepare("quarters", 80, 160);
    EXPECT_EQ(cache.PendingJobs(), 0u) << "nothing made while the last scene's textures are kept";
    EXPECT_EQ(cache.Size(), 2u);
    cache.BeginFrame();
    cache.BeginScene();
    EXPECT_EQ(cache.Size(), 1u) << "the curtain only";
    EXPECT_EQ(cache.Bytes(), static_cast<size_t>(curtain.width * curtain.height) * 4);
    EXPECT_EQ(cache.PendingJobs(), 1u);
    ASSERT_TRUE(cache.Get("quarters", 80, 160));
    EXPECT_EQ(cache.Rasterisations(), made + 1) << "made once";

    // A frame that draws nothing starts what it held; one wanted at once is made at once.
    cache.HoldJobsForScene();
    cache.Prepare("quarters", 20, 40);
    cache.CollectPrepared();
    EXPECT_EQ(cache.PendingJobs() + cache.Size(), 3u);
    cache.HoldJobsForScene();
    cache.Prepare("quarters", 10, 20);
    cache.BeginFrame();
    EXPECT_TRUE(cache.Get("quarters", 10, 20));
    EXPECT_TRUE(lines.empty()) << lines.front().second;
}

TEST_F(SpriteDrawingTest, AComposedTextureNotDrawnInTheFrameBeforeIsDropped) {
    OwnRenderer own;
    ASSERT_NE(own.renderer, nullptr);
    SpriteCache cache(own.renderer, 64u << 20);
    int composed = 0;
    const auto compose = [&composed] { ++composed; };
    ASSERT_TRUE(cache.GetComposed("open", 30, 20, compose));
    ASSERT_TRUE(cache.GetComposed("closed", 30, 20, compose));
    ASSERT_TRUE(cache.Get("quarters", 20, 40));
    cache.DropComposedNotDrawnLately();
    EXPECT_EQ(cache.Size(), 3u);
    // "closed" is drawn no more: kept for a frame, then dropped; a sprite not
    // drawn either is kept by the budget alone.
    for (const size_t kept : {3u, 2u, 2u}) {
        cache.BeginFrame();
        EXPECT_TRUE(cache.FindComposed("open", 30, 20));
        cache.DropComposedNotDrawnLately();
        EXPECT_EQ(cache.Size(), kept);
    }
    EXPECT_FALSE(cache.FindComposed("closed", 30, 20));
    EXPECT_FALSE(cache.FindComposed("open", 31, 20)) << "another size is another texture";
    EXPECT_EQ(composed, 2);
    ASSERT_TRUE(cache.GetComposed("closed", 30, 20, compose));
    EXPECT_EQ(composed, 3) << "composed again when it shows again";
}

TEST_F(SpriteDrawingTest, AScreenshotThatCannotBeWrittenIsReportedAndLeavesNoFile) {
    Add("quarters", {2, 4});
    engine->RunFrames(1);
    struct Case {
        const char* what;
        std::string path;
    };
    const Case cases[] = {
        {"a full device", "/dev/full"},
        {"a missing folder", (dir.Path() / "missing" / "shot.png").string()},
        {"a folder", dir.Path().string()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        lines.clear();
        EXPECT_FALSE(device->SaveScreenshot(engine->Graph(), c.path));
        EXPECT_EQ(ErrorsMentioning("Screenshot"), 1);
    }
    EXPECT_TRUE(std::filesystem::is_directory(dir.Path()));
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// Shapes with slanted and curved edges across the whole sprite, so that a
// seam between bands of rows would show.
constexpr const char* kSlants =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 400" width="300" height="400">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#3050ff"/><stop offset="1" stop-color="#ffb020"/>
  </linearGradient></defs>
  <rect width="300" height="400" fill="url(#g)"/>
  <polygon points="0,400 300,0 300,60 40,400" fill="#ffffff" fill-opacity="0.6"/>
  <circle cx="150" cy="200" r="120" fill="none" stroke="#101010" stroke-width="7"/>
</svg>
)svg";

// A sprite too big to rasterise in one piece is rasterised in bands of rows;
// its pixels are those of the whole rasterisation, seams included.
TEST_F(SpriteDrawingTest, ABigSpriteRasterisedInBandsLooksAsRasterisedWhole) {
    std::ofstream(dir.Path() / "sprites" / "slants.svg") << kSlants;
    constexpr int kWidth = 900, kHeight = 1200;  // 4.3 MB: two or more bands
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    {
        SpriteCache cache(renderer, 64u << 20);
        const SpriteCache::Texture whole = cache.Get("slants", kWidth, kHeight);
        ASSERT_TRUE(whole);
        EXPECT_EQ(whole.width, kWidth);
        EXPECT_EQ(whole.height, kHeight);
        // A part of it too, as the backdrop is drawn.
        const SpriteCache::Texture part =
            cache.GetPart("slants", {0.25f, 0.1f, 0.5f, 0.8f}, kWidth, kHeight);
        ASSERT_TRUE(part);
        SDL_RWops* memory = SDL_RWFromConstMem(kSlants, static_cast<int>(std::strlen(kSlants)));
        SDL_Surface* reference = IMG_LoadSizedSVG_RW(memory, kWidth, kHeight);
        SDL_RWclose(memory);
        ASSERT_NE(reference, nullptr);
        SDL_Surface* expected = SDL_ConvertSurfaceFormat(reference, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(reference);
        SDL_SetTextureBlendMode(whole.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, whole.texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        // Edges may fall a fraction of a pixel apart (the bands are placed by
        // the viewBox, the whole by the rasteriser's scale), but no row, a
        // band's first or last above all, differs along its length.
        int differ = 0, worstRow = 0;
        for (int y = 0; y < kHeight; ++y) {
            int row = 0;
            for (int x = 0; x < kWidth; ++x) {
                row += !Near(At(target, x, y), At(expected, x, y), 4);
            }
            differ += row;
            worstRow = std::max(worstRow, row);
        }
        EXPECT_LE(differ, kWidth * kHeight / 200);
        EXPECT_LE(worstRow, kWidth / 50) << "a seam between bands";
        // The part's top-left is the whole's pixel a quarter across, a tenth down.
        SDL_SetTextureBlendMode(part.texture, SDL_BLENDMODE_NONE);
        SDL_RenderCopy(renderer, part.texture, nullptr, nullptr);
        SDL_RenderFlush(renderer);
        EXPECT_TRUE(Near(At(target, 10, 10), At(expected, kWidth / 4 + 5, kHeight / 10 + 8), 16));
        EXPECT_TRUE(Near(At(target, kWidth - 10, kHeight - 10),
                         At(expected, kWidth * 3 / 4 - 5, kHeight * 9 / 10 - 8), 16));
        SDL_FreeSurface(expected);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

}  // namespace
}  // namespace tb
