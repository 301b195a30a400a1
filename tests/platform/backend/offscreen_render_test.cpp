#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/backend/sdl/SdlBackend.h"
#include "platform/backend/sdl/SdlRenderer.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scenes.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using test::At;
using test::Near;
using test::Pixel;

// A small scene drawn offscreen at half the reference size and saved as a
// PNG; the file is read back and checked where things must be.
TEST(OffscreenRenderTest, SpritesUiAndTextAppearWhereTheyAreLaidOut) {
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{540, 960}, true, 60});
    ASSERT_TRUE(backend->Ok());
    SdlBackend* device = backend.get();
    Engine engine(EngineOptions{1, 0}, std::move(backend));
    Scenes::ClearRegistry();
    Scenes::Register(0, "Start", [] {
        GameObject& camera = GameObject::Create("Main Camera");
        camera.AddComponent<Camera>().background = {0, 0, 0.5f, 1};
        // A world sprite of 2 units at the centre (192 reference pixels a unit).
        GameObject::Create("Tile").AddComponent<SpriteRenderer>("tile_color1", Vec2{2, 2}, 1);

        GameObject& canvas = GameObject::Create("Canvas");
        canvas.AddComponent<Canvas>();
        GameObject& bar = GameObject::Create("Bar", &canvas.transform());
        bar.AddComponent<RectTransform>(RectTransform({0, 0}, {400, 100}, {0, 0}, {0, 0}));
        bar.AddComponent<Image>(Image::Plain({0, 1, 0, 1})).fillAmount = 0.5f;
        GameObject& label = GameObject::Create("Label", &canvas.transform());
        label.AddComponent<RectTransform>(RectTransform({0.5f, 1}, {1000, 200}, {0, -200}));
        label.AddComponent<Text>("LEVEL 12", 120, Color{1, 1, 1, 1}).outline = true;
    });
    engine.RunFrames(2);

    test::TempDir dir;
    const std::string path = (dir.Path() / "frame.png").string();
    ASSERT_TRUE(device->SaveScreenshot(engine.Graph(), path));
    SDL_Surface* shot = IMG_Load(path.c_str());
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->w, 540);
    EXPECT_EQ(shot->h, 960);

    const Pixel background{0, 0, 128};
    EXPECT_TRUE(Near(At(shot, 500, 500), background));
    // The bar's filled half is green, the rest is background.
    EXPECT_TRUE(Near(At(shot, 50, 25), {0, 255, 0}));
    EXPECT_TRUE(Near(At(shot, 150, 25), background));
    // The tile covers the centre with its art.
    EXPECT_FALSE(Near(At(shot, 270, 480), background, 30));
    // Somewhere in the label's band there are white glyph pixels.
    bool white = false;
    for (int x = 100; x < 440 && !white; ++x) {
        for (int y = 830; y < 890 && !white; ++y) {
            white = Near(At(shot, x, y), {255, 255, 255}, 20);
        }
    }
    EXPECT_TRUE(white);
    SDL_FreeSurface(shot);
}

// A small offscreen device at half the reference size with a camera of a
// known background, for scenes built by each test.
class OffscreenFixture : public ::testing::Test {
  protected:
    OffscreenFixture() {
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{540, 960}, true, 60});
        device = backend.get();
        engine = std::make_unique<Engine>(EngineOptions{1, 0}, std::move(backend));
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {
            GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0, 0.5f, 1};
            GameObject::Create("Canvas").AddComponent<Canvas>();
        });
        engine->RunFrames(1);
        canvas = &engine->Graph().Find("Canvas")->transform();
    }
    ~OffscreenFixture() override {
        if (shot) {
            SDL_FreeSurface(shot);
        }
    }

    // Draws the scene, saves it and reads the PNG back.
    void Shoot() {
        engine->RunFrames(1);
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine->Graph(), path));
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
    }

    test::TempDir dir;
    SdlBackend* device = nullptr;
    std::unique_ptr<Engine> engine;
    Transform* canvas = nullptr;
    SDL_Surface* shot = nullptr;
    const Pixel background{0, 0, 128};
};

TEST_F(OffscreenFixture, ScrollContentShowsOnlyInsideItsViewport) {
    // A viewport over the middle third of the screen's height; its content, a
    // red column twice the screen's height, would cover everything.
    GameObject& viewport = GameObject::Create("Scroll", canvas);
    viewport.AddComponent<RectTransform>(RectTransform({0.5f, 0.5f}, {600, 640}));
    auto& view = viewport.AddComponent<ScrollView>();
    GameObject& content = GameObject::Create("Content", &viewport.transform());
    view.content = &content.AddComponent<RectTransform>(
        RectTransform({0.5f, 0}, {1080, 3840}, {0, -1600}, {0.5f, 0}));
    content.AddComponent<Image>(Image::Plain({1, 0, 0, 1}));
    Shoot();
    EXPECT_TRUE(Near(At(shot, 270, 480), {255, 0, 0}));
    EXPECT_TRUE(Near(At(shot, 270, 200), background)) << "above the viewport";
    EXPECT_TRUE(Near(At(shot, 270, 760), background)) << "below the viewport";
    EXPECT_TRUE(Near(At(shot, 50, 480), background)) << "beside the viewport";
}

TEST_F(OffscreenFixture, ABurstDrawsItsTintedParticlesAroundItsOrigin) {
    GameObject& object = GameObject::Create("Burst");
    auto& burst = object.AddComponent<ParticleBurst>();
    burst.sprite = "particle_confetti";
    burst.color = {1, 0, 0, 1};
    burst.count = 24;
    burst.minSize = burst.maxSize = 0.5f;
    engine->RunFrames(4);
    Shoot();
    // Red shows within reach of the centre, and nowhere near the corners.
    int red = 0;
    for (int y = 380; y < 580; y += 2) {
        for (int x = 170; x < 370; x += 2) {
            red += Near(At(shot, x, y), {255, 0, 0}, 40);
        }
    }
    EXPECT_GT(red, 20);
    EXPECT_TRUE(Near(At(shot, 20, 20), background));
    EXPECT_TRUE(Near(At(shot, 520, 940), background));
}

TEST_F(OffscreenFixture, ASlicedPanelKeepsItsCornersAsDrawnAtItsOwnSize) {
    auto add = [this](const char* name, Vec2 at, Vec2 size, float border) {
        GameObject& object = GameObject::Create(name, canvas);
        object.AddComponent<RectTransform>(RectTransform({0, 0}, size, at, {0, 0}));
        object.AddComponent<Image>("panel").sliceBorder = border;
    };
    add("Natural", {0, 0}, {256, 256}, 0);        // the art at its own size
    add("Sliced", {0, 600}, {1000, 200}, 56);     // wide and low, corners kept
    add("Stretched", {0, 1200}, {1000, 200}, 0);  // the same, stretched
    Shoot();
    // Screen pixels are half reference pixels: the 56-pixel corner is 28 wide.
    int slicedDiffers = 0, stretchedDiffers = 0;
    for (int y = 0; y < 28; ++y) {
        for (int x = 0; x < 28; ++x) {
            const Pixel natural = At(shot, x, y);
            slicedDiffers += !Near(At(shot, x, 300 + y), natural, 24);
            stretchedDiffers += !Near(At(shot, x, 600 + y), natural, 24);
        }
    }
    EXPECT_LE(slicedDiffers, 20);
    EXPECT_GT(stretchedDiffers, 100) << "the check would not see a stretched corner";
    // The right-hand corners are the art's too, and the middle is filled.
    EXPECT_TRUE(Near(At(shot, 499, 301), At(shot, 127, 1), 24));
    EXPECT_FALSE(Near(At(shot, 250, 350), background, 30));
}

}  // namespace
}  // namespace tb

namespace tb {
namespace {

// A panel laid out at the same size frame after frame is copied as one
// texture of its own, unscaled, and looks as it did when drawn piece by
// piece; one whose size changes is drawn piece by piece.
TEST_F(OffscreenFixture, ASlicedPanelAtRestIsCopiedWholeAndLooksAsDrawnPieceByPiece) {
    GameObject& object = GameObject::Create("Panel", canvas);
    auto& rect = object.AddComponent<RectTransform>(
        RectTransform({0, 0}, {901, 333}, {37.5f, 101.25f}, {0, 0}));
    auto& image = object.AddComponent<Image>("panel");
    image.sliceBorder = 56;
    image.color = {1, 0.8f, 0.9f, 0.9f};
    const auto frame = [this](std::vector<SdlRenderer::DrawRecord>& draws) {
        device->View().RecordDraws(&draws);
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine->Graph(), path));
        device->View().RecordDraws(nullptr);
        shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
    };
    const auto panelDraws = [](const std::vector<SdlRenderer::DrawRecord>& draws) {
        std::vector<SdlRenderer::DrawRecord> panel;
        std::copy_if(draws.begin(), draws.end(), std::back_inserter(panel),
                     [](const auto& d) { return d.sprite == "panel"; });
        return panel;
    };
    std::vector<SdlRenderer::DrawRecord> first, atRest;
    frame(first);
    SDL_Surface* pieceByPiece = shot;
    shot = nullptr;
    frame(atRest);
    EXPECT_EQ(panelDraws(first).size(), 9u) << "a new layout is drawn piece by piece";
    const auto whole = panelDraws(atRest);
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_EQ(whole[0].textureWidth, static_cast<int>(whole[0].width)) << "copied unscaled";
    EXPECT_EQ(whole[0].textureHeight, static_cast<int>(whole[0].height));
    int differ = 0;
    for (int y = 0; y < shot->h; ++y) {
        for (int x = 0; x < shot->w; ++x) {
            differ += !Near(At(shot, x, y), At(pieceByPiece, x, y), 3);
        }
    }
    EXPECT_EQ(differ, 0);
    SDL_FreeSurface(pieceByPiece);

    // A renderer reset loses what was drawn into textures: all is drawn anew.
    const long long rasterised = device->View().Sprites().Rasterisations();
    SDL_Event reset{};
    reset.type = SDL_RENDER_TARGETS_RESET;
    SDL_PushEvent(&reset);
    engine->RunFrames(1);
    EXPECT_GT(device->View().Sprites().Rasterisations(), rasterised);

    // Growing a little every frame: never at rest, never copied whole.
    for (int step = 1; step <= 3; ++step) {
        rect.sizeDelta = {901.0f + 10 * step, 333};
        SDL_FreeSurface(shot);
        std::vector<SdlRenderer::DrawRecord> growing;
        frame(growing);
        EXPECT_EQ(panelDraws(growing).size(), 9u);
    }
}

// Offscreen frames are of a fixed step and must repeat exactly: asked to
// await the sprites on the workers, the device waits for them before its
// next frame (outside the frame's work), so that whatever waits for them
// (a scene change's panel) waits the same frames in every run. A device
// not asked goes on at once.
TEST(OffscreenRenderTest, AskedToAwaitTheWorkersTheNextFrameBeginsOnceTheirSpritesAreMade) {
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{1080, 1920}, true, 60});
    ASSERT_TRUE(backend->Ok());
    SpriteCache& cache = backend->View().Sprites();
    EXPECT_FALSE(backend->SpritesPending());
    cache.Prepare("background_menu", 1080, 1920);
    cache.Prepare("logo", 560, 560);
    backend->AwaitSprites();
    EXPECT_FLOAT_EQ(backend->FrameDelta(), 1.0f / 60);
    EXPECT_FALSE(backend->SpritesPending()) << "the frame began with sprites still being made";
    EXPECT_FALSE(cache.Preparing());
    cache.CollectPrepared();
    EXPECT_EQ(cache.Rasterisations(), 2);
}

}  // namespace
}  // namespace tb
