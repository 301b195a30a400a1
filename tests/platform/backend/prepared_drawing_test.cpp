#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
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
#include "platform/render/Camera.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "support/SurfacePixels.h"
#include "support/TempDir.h"

namespace tb {
namespace {

using test::At;
using test::Near;

// Diagonal bands with soft edges: every row differs, so a band misplaced
// or a row lost shows.
constexpr const char* kStripes =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 300 400" width="300" height="400">
  <defs><linearGradient id="g" x1="0" y1="0" x2="1" y2="1">
    <stop offset="0" stop-color="#ff2060"/><stop offset="1" stop-color="#2060ff" stop-opacity="0.5"/>
  </linearGradient></defs>
  <rect width="300" height="400" fill="url(#g)"/>
  <path d="M0 40 L300 260 L300 300 L0 80 Z" fill="#20c040"/>
  <circle cx="150" cy="330" r="60" fill="#ffe040" stroke="#402000" stroke-width="7"/>
</svg>
)svg";

// The pixels a texture draws, copied unblended into a surface of its size.
std::vector<Uint32> PixelsOf(SDL_Renderer* renderer, SDL_Surface* target,
                             const SpriteCache::Texture& texture) {
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
    SDL_RenderClear(renderer);
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
    const SDL_Rect place{0, 0, texture.width, texture.height};
    SDL_RenderCopy(renderer, texture.texture, nullptr, &place);
    SDL_RenderFlush(renderer);
    std::vector<Uint32> pixels;
    for (int y = 0; y < texture.height; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(target->pixels) + y * target->pitch);
        pixels.insert(pixels.end(), row, row + texture.width);
    }
    return pixels;
}

// A software renderer on a surface of its own.
struct OwnRenderer {
    OwnRenderer(int width, int height)
        : target(SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(target ? SDL_CreateSoftwareRenderer(target) : nullptr) {}
    ~OwnRenderer() {
        if (renderer) {
            SDL_DestroyRenderer(renderer);
        }
        SDL_FreeSurface(target);
    }
    OwnRenderer(const OwnRenderer&) = delete;
    OwnRenderer& operator=(const OwnRenderer&) = delete;
    SDL_Surface* target;
    SDL_Renderer* renderer;
};

class PreparedDrawingTest : public ::testing::Test {
  protected:
    PreparedDrawingTest() : previousRoot(Files::ContentRoot()) {
        std::filesystem::create_directories(dir.Path() / "sprites");
        Files::SetContentRoot(dir.Path().string());
        std::ofstream(dir.Path() / "sprites" / "stripes.svg") << kStripes;
        std::ofstream(dir.Path() / "sprites" / "quarters.svg") << test::kQuartersSvg;
    }
    ~PreparedDrawingTest() override { Files::SetContentRoot(previousRoot); }

    test::TempDir dir;
    std::string previousRoot;
};

// What the workers rasterise is what the main thread would have: a small
// sprite (one surface) and big ones (bands straight into the texture),
// whole and in part, pixel for pixel, and each counted once.
TEST_F(PreparedDrawingTest, APreparedSpriteHasThePixelsOfOneRasterisedInTheFrame) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, 1000, 1400, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr);
    struct Case {
        const char* what;
        int width, height;
        bool part;
    };
    const Case cases[] = {
        {"small, one surface", 150, 200, false},
        {"big, in bands", 900, 1200, false},
        {"a part, in bands", 1000, 1400, true},
    };
    const SpriteCache::Part part{0.2f, 0.1f, 0.6f, 0.7f};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SpriteCache inFrame(renderer, 64u << 20), prepared(renderer, 64u << 20);
        const SpriteCache::Texture expected =
            c.part ? inFrame.GetPart("stripes", part, c.width, c.height)
                   : inFrame.Get("stripes", c.width, c.height);
        ASSERT_TRUE(expected);
        const std::vector<Uint32> want = PixelsOf(renderer, target, expected);

        if (c.part) {
            prepared.PreparePart("stripes", part, c.width, c.height);
        } else {
            prepared.Prepare("stripes", c.width, c.height);
        }
        prepared.BeginFrame();
        const SpriteCache::Texture made = c.part
                                              ? prepared.GetPart("stripes", part, c.width, c.height)
                                              : prepared.Get("stripes", c.width, c.height);
        ASSERT_TRUE(made);
        EXPECT_EQ(made.width, expected.width);
        EXPECT_EQ(made.height, expected.height);
        EXPECT_EQ(made.opaque, expected.opaque);
        EXPECT_TRUE(PixelsOf(renderer, target, made) == want) << "the same pixels";
        EXPECT_EQ(prepared.Rasterisations(), 1);
        EXPECT_EQ(prepared.Size(), 1u);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

// An offscreen device at 108 x 192 with a camera and a canvas.
class IdleDrawingTest : public PreparedDrawingTest {
  protected:
    IdleDrawingTest() {
        auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{108, 192}, true, 60});
        device = backend.get();
        engine = std::make_unique<Engine>(EngineOptions{1, 0}, std::move(backend));
        Scenes::ClearRegistry();
        Scenes::Register(0, "Start", [] {
            GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0, 0, 1};
            GameObject::Create("Canvas").AddComponent<Canvas>();
        });
        engine->RunFrames(1);
        canvas = &engine->Graph().Find("Canvas")->transform();
    }
    ~IdleDrawingTest() override { engine.reset(); }

    // Whether the next frame draws anything.
    bool NextFrameDraws() { return device->View().Render(engine->Graph(), true); }
    // A scroll view on the canvas at `anchor`, `size` big: its content, stretched over it.
    Transform& ScrollContent(Vec2 anchor, Vec2 size) {
        GameObject& view = GameObject::Create("View", canvas);
        view.AddComponent<RectTransform>(RectTransform(anchor, size));
        auto& scroll = view.AddComponent<ScrollView>();
        GameObject& content = GameObject::Create("Content", &view.transform());
        scroll.content = &content.AddComponent<RectTransform>(RectTransform::Stretch());
        return content.transform();
    }
    long long WholeOutput() const {
        return static_cast<long long>(device->View().Output().width) *
               device->View().Output().height;
    }

    SdlBackend* device = nullptr;
    std::unique_ptr<Engine> engine;
    Transform* canvas = nullptr;
};

TEST_F(IdleDrawingTest, AFrameThatWouldShowTheSamePictureIsNotDrawn) {
    GameObject& tile = GameObject::Create("Tile");
    tile.AddComponent<SpriteRenderer>("quarters", Vec2{2, 4});
    engine->RunFrames(10);  // drawn, come to rest
    EXPECT_FALSE(NextFrameDraws()) << "nothing moved";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"the sprite moves",
         [&] {
             tile.transform().SetPosition({1, 0, 0});
         }},
        {"its colour changes", [&] { tile.GetComponent<SpriteRenderer>()->color.a = 0.5f; }},
        {"it turns", [&] { tile.transform().localRotation = 10; }},
        {"the output is uncovered", [&] { device->View().Invalidate(); }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        EXPECT_TRUE(NextFrameDraws());
        if (device->View().RedrawnPixels() < WholeOutput()) {
            EXPECT_TRUE(NextFrameDraws()) << "a picture redrawn in part is drawn whole once";
        }
        EXPECT_FALSE(NextFrameDraws()) << "and then it is at rest again";
    }
}

TEST_F(IdleDrawingTest, APictureRedrawnInPartIsDrawnWholeOnceAsTheScreenComesToRest) {
    GameObject& tile = GameObject::Create("Tile");
    tile.AddComponent<SpriteRenderer>("quarters", Vec2{0.5f, 0.5f});
    GameObject::Create("Still").AddComponent<SpriteRenderer>("quarters", Vec2{2, 4});
    engine->RunFrames(10);
    ASSERT_FALSE(NextFrameDraws());

    tile.transform().SetPosition({0.3f, 0, 0});
    ASSERT_TRUE(NextFrameDraws());
    EXPECT_LT(device->View().RedrawnPixels(), WholeOutput()) << "the move redrew its damage";
    ASSERT_TRUE(NextFrameDraws()) << "nothing moves, but the picture was made in part";
    EXPECT_EQ(device->View().RedrawnPixels(), WholeOutput());
    EXPECT_FALSE(NextFrameDraws()) << "then nothing is drawn at rest";
}

TEST_F(IdleDrawingTest, WhatLiesUnderAnOpaqueCoverIsNotDrawnButPrepared) {
    GameObject::Create("Tile").AddComponent<SpriteRenderer>("quarters", Vec2{2, 4});
    GameObject& cover = GameObject::Create("Cover", canvas);
    cover.AddComponent<RectTransform>(RectTransform::Stretch());
    cover.AddComponent<Image>(Image::Plain({0.2f, 0.4f, 0.6f, 1}));
    std::vector<SdlRenderer::DrawRecord> draws;
    device->View().RecordDraws(&draws);
    engine->RunFrames(1);
    device->View().RecordDraws(nullptr);
    ASSERT_EQ(draws.size(), 1u) << "only the cover";
    EXPECT_EQ(draws[0].sprite, "");
    SpriteCache& cache = device->View().Sprites();
    engine->RunFrames(30);

    // Uncovered, it is drawn at once from what was prepared meanwhile (or,
    // if the worker is not done yet, from its job finished then): once.
    cover.SetActive(false);
    device->View().RecordDraws(&draws);
    draws.clear();
    engine->RunFrames(1);
    device->View().RecordDraws(nullptr);
    bool tile = false;
    for (const SdlRenderer::DrawRecord& draw : draws) {
        tile = tile || draw.sprite == "quarters";
    }
    EXPECT_TRUE(tile);
    EXPECT_EQ(cache.Rasterisations(), 1) << "rasterised once, while hidden";
}

// Scenery a little taller than the window (a map's tile, a curtain) is drawn
// in bands of rows: only those in view are kept, moving it copies them again
// instead of rasterising it anew, and the picture is that of the whole.
TEST_F(PreparedDrawingTest, SceneryTallerThanTheWindowKeepsOnlyItsBandsInView) {
    auto backend = std::make_unique<SdlBackend>(SdlBackendOptions{{540, 960}, true, 60});
    SdlBackend* device = backend.get();
    Engine engine(EngineOptions{1, 0}, std::move(backend));
    Scenes::ClearRegistry();
    Scenes::Register(0, "Start", [] {
        GameObject::Create("Main Camera").AddComponent<Camera>().background = {0, 0, 0, 1};
        GameObject::Create("Canvas").AddComponent<Canvas>();
    });
    engine.RunFrames(1);
    // 540 x 1200 pixels: two bands of rows at this width.
    GameObject& tile = GameObject::Create("Tile", &engine.Graph().Find("Canvas")->transform());
    auto& layout =
        tile.AddComponent<RectTransform>(RectTransform({0.5f, 0}, {1080, 2400}, {}, {0.5f, 0}));
    const Image& image = tile.AddComponent<Image>("stripes");
    const int rows = SpriteCache::BandRows(540);
    ASSERT_LT(rows, 1200);
    ASSERT_GT(rows, 960);
    SpriteCache& cache = device->View().Sprites();

    // The whole sprite as one texture, drawn where the tile lies.
    OwnRenderer whole(540, 960);
    ASSERT_NE(whole.renderer, nullptr);
    SpriteCache reference(whole.renderer, 64u << 20);
    const SpriteCache::Texture all = reference.Get("stripes", 540, 1200);
    ASSERT_TRUE(all);
    const auto matchesWhole = [&](const char* where) {
        SCOPED_TRACE(where);
        const int top = static_cast<int>(image.ScreenRect().y * 0.5f);
        SDL_SetRenderDrawColor(whole.renderer, 0, 0, 0, 255);
        SDL_RenderClear(whole.renderer);
        const SDL_Rect place{0, top, all.width, all.height};
        SDL_SetTextureBlendMode(all.texture, SDL_BLENDMODE_BLEND);
        SDL_RenderCopy(whole.renderer, all.texture, nullptr, &place);
        SDL_RenderFlush(whole.renderer);
        const std::string path = (dir.Path() / "frame.png").string();
        ASSERT_TRUE(device->SaveScreenshot(engine.Graph(), path));
        SDL_Surface* shot = IMG_Load(path.c_str());
        ASSERT_NE(shot, nullptr);
        int differ = 0;
        for (int y = 0; y < 960; ++y) {
            for (int x = 0; x < 540; ++x) {
                differ += !Near(At(shot, x, y), At(whole.target, x, y), 0);
            }
        }
        SDL_FreeSurface(shot);
        EXPECT_EQ(differ, 0) << "pixels unlike the whole sprite's";
    };

    engine.RunFrames(2);
    matchesWhole("at the top");
    EXPECT_EQ(cache.Rasterisations(), 1) << "the first band only";
    EXPECT_EQ(cache.Bytes(), static_cast<size_t>(540 * rows * 4));

    // Scrolled up by 150 pixels: the second band comes into view, the first stays.
    layout.anchoredPosition = {0, -300};
    engine.RunFrames(2);
    matchesWhole("scrolled");
    EXPECT_EQ(cache.Rasterisations(), 2);
    EXPECT_EQ(cache.Bytes(), static_cast<size_t>(540 * 1200 * 4));
    for (int step = 1; step <= 10; ++step) {
        layout.anchoredPosition = {0, -300.0f - step * 7};
        engine.RunFrames(1);
    }
    matchesWhole("moved on");
    EXPECT_EQ(cache.Rasterisations(), 2) << "moving copies the bands it has";
}

// What drew the same in the frame before is copied from the static layer:
// every frame has the very pixels of one drawn step by step (a frame whose
// draws are recorded draws every step), while one sprite moves above the
// others and one passes between them (under some, over others), and when one
// in the layer moves, changes colour or a new one is added under the others.
TEST_F(IdleDrawingTest, AFrameCopiedFromTheStaticLayerHasThePixelsOfOneDrawnStepByStep) {
    device->View().AllowPartialFrames(false);  // the layer alone
    std::vector<GameObject*> below;
    for (int i = 0; i < 5; ++i) {
        GameObject& sprite = GameObject::Create("Below");
        auto& renderer = sprite.AddComponent<SpriteRenderer>(i % 2 ? "stripes" : "quarters",
                                                             Vec2{1.5f, 2.5f}, i);
        renderer.color.a = 0.7f;
        sprite.transform().SetPosition({-1.5f + 0.7f * static_cast<float>(i), 0.3f, 0});
        below.push_back(&sprite);
    }
    GameObject& mover = GameObject::Create("Mover");
    mover.AddComponent<SpriteRenderer>("stripes", Vec2{1, 1.5f}, 10);
    GameObject& between = GameObject::Create("Between");
    between.AddComponent<SpriteRenderer>("quarters", Vec2{0.6f, 0.8f}, 2).color.a = 0.8f;
    // The frame the engine drew, then the same drawn anew step by step.
    const auto stepByStep = [&] {
        std::vector<SdlRenderer::DrawRecord> draws;
        device->View().RecordDraws(&draws);
        device->View().Render(engine->Graph());
        device->View().RecordDraws(nullptr);
        return device->View().OutputPixels();
    };
    struct Change {
        const char* what;
        std::function<void()> make;
    };
    const Change changes[] = {
        {"nothing under the mover changes", [] {}},
        {"one in the layer moves",
         [&] {
             below[1]->transform().SetPosition({0.2f, -0.4f, 0});
         }},
        {"one in the layer changes colour",
         [&] {
             below[3]->GetComponent<SpriteRenderer>()->color = {1, 0.5f, 0.5f, 0.9f};
         }},
        {"one is added under the others",
         [&] {
             GameObject::Create("Under").AddComponent<SpriteRenderer>("quarters", Vec2{3, 3}, -1);
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.make();
        bool copied = false;
        for (int frame = 0; frame < 12; ++frame) {
            mover.transform().SetPosition({-1.0f + 0.2f * static_cast<float>(frame), 1, 0});
            between.transform().SetPosition({-2.0f + 0.35f * static_cast<float>(frame), 0.2f, 0});
            engine->RunFrames(1);
            copied = copied || device->View().LayerSteps() > 0;
            const std::vector<std::uint32_t> drawn = device->View().OutputPixels();
            ASSERT_FALSE(drawn.empty());
            ASSERT_TRUE(drawn == stepByStep()) << "frame " << frame;
        }
        EXPECT_TRUE(copied) << "the sprites that stood still came from the layer";
    }
}

// A sprite turned by whole quarter turns (a beam along a column) is drawn
// from a turned copy: it lies across, its sides swapped, each quarter of it
// where the turn takes it, tinted as asked.
TEST_F(IdleDrawingTest, ASpriteTurnedByQuarterTurnsLiesAcrossWithItsQuartersInPlace) {
    GameObject& tile = GameObject::Create("Tile");
    auto& sprite = tile.AddComponent<SpriteRenderer>("quarters", Vec2{1, 2});
    const auto output = device->View().Output();
    // The drawn rectangle (what is not the black background) and the colour
    // at the middle of each of its quarters: top left, top right, bottom
    // left, bottom right.
    struct Drawn {
        int left = 0, top = 0, width = 0, height = 0;
        std::uint32_t quarters[4] = {};
    };
    const auto drawn = [&] {
        engine->RunFrames(3);
        const std::vector<std::uint32_t> pixels = device->View().OutputPixels();
        int x0 = output.width, y0 = output.height, x1 = -1, y1 = -1;
        for (int y = 0; y < output.height; ++y) {
            for (int x = 0; x < output.width; ++x) {
                if ((pixels[y * output.width + x] & 0xffffff) != 0) {
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                    y0 = std::min(y0, y), y1 = std::max(y1, y);
                }
            }
        }
        Drawn d{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        for (int q = 0; q < 4; ++q) {
            const int x = x0 + d.width * (1 + 2 * (q % 2)) / 4;
            const int y = y0 + d.height * (1 + 2 * (q / 2)) / 4;
            d.quarters[q] = pixels[y * output.width + x] & 0xffffff;
        }
        return d;
    };
    const Drawn upright = drawn();
    ASSERT_GT(upright.width, 10);
    constexpr std::uint32_t kRed = 0xff0000, kGreen = 0x00ff00, kBlue = 0x0000ff,
                            kYellow = 0xffff00;
    ASSERT_EQ(upright.quarters[0], kRed);
    struct Case {
        float rotation;
        bool across;
        std::uint32_t quarters[4];
    };
    const Case cases[] = {
        {90, true, {kGreen, kYellow, kRed, kBlue}},
        {180, false, {kYellow, kBlue, kGreen, kRed}},
        {-90, true, {kBlue, kRed, kYellow, kGreen}},
        {270, true, {kBlue, kRed, kYellow, kGreen}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotation);
        tile.transform().localRotation = c.rotation;
        const Drawn turned = drawn();
        EXPECT_NEAR(turned.width, c.across ? upright.height : upright.width, 1);
        EXPECT_NEAR(turned.height, c.across ? upright.width : upright.height, 1);
        EXPECT_NEAR(turned.left + turned.width / 2.0, upright.left + upright.width / 2.0, 1);
        EXPECT_NEAR(turned.top + turned.height / 2.0, upright.top + upright.height / 2.0, 1);
        for (int q = 0; q < 4; ++q) {
            EXPECT_EQ(turned.quarters[q], c.quarters[q]) << "quarter " << q;
        }
    }
    // Tinted: the copy carries the sprite's colour.
    tile.transform().localRotation = 90;
    sprite.color = {0, 1, 1, 1};
    const Drawn tinted = drawn();
    EXPECT_EQ(tinted.quarters[0], kGreen);
    EXPECT_EQ(tinted.quarters[1], 0x00ff00u) << "yellow without its red";
    EXPECT_EQ(tinted.quarters[3], kBlue);
}

// A 9-slice panel in a scroll view, partly outside its viewport, composed
// while the static layer is drawn: composing draws into another texture, and
// the layer's clip to the viewport must hold again for the panel's copy.
TEST_F(IdleDrawingTest, APanelComposedIntoTheStaticLayerStaysClippedToItsViewport) {
    device->View().AllowPartialFrames(false);  // the layer alone
    for (int i = 0; i < 4; ++i) {
        GameObject::Create("Below")
            .AddComponent<SpriteRenderer>("quarters", Vec2{1.5f, 2.5f}, i)
            .gameObject()
            .transform()
            .SetPosition({-1.5f + static_cast<float>(i), 0, 0});
    }
    GameObject& panel = GameObject::Create("Panel", &ScrollContent({0.5f, 0.5f}, {600, 600}));
    panel.AddComponent<RectTransform>(RectTransform({0.5f, 0.5f}, {1000, 400}));
    Image& image = panel.AddComponent<Image>();
    image.sprite = "stripes";
    image.sliceBorder = 60;
    GameObject& mover = GameObject::Create("Mover", canvas);
    mover.AddComponent<RectTransform>(RectTransform({0.5f, 0.1f}, {100, 100}));
    mover.AddComponent<Image>(Image::Plain({1, 1, 0, 0.5f}));
    bool copied = false;
    for (int frame = 0; frame < 8; ++frame) {
        SCOPED_TRACE(frame);
        mover.GetComponent<RectTransform>()->anchoredPosition = {20.0f * frame, 0};
        engine->RunFrames(1);
        copied = copied || device->View().LayerSteps() > 0;
        // (A panel's first frame at a place is drawn piece by piece, the
        // frames after from its composed texture: compared from then on.)
        if (frame == 0) {
            continue;
        }
        const std::vector<std::uint32_t> drawn = device->View().OutputPixels();
        std::vector<SdlRenderer::DrawRecord> draws;
        device->View().RecordDraws(&draws);
        device->View().Render(engine->Graph());
        device->View().RecordDraws(nullptr);
        ASSERT_TRUE(drawn == device->View().OutputPixels());
    }
    EXPECT_TRUE(copied);
}

// A frame that redraws only its damage has the very pixels of one drawn
// whole, frame after frame, while sprites move, appear, go and change
// colour among others that stand still: under and over them, under a label
// that counts, beside a stretched image the damage cuts, a 9-slice panel
// and a scroll view whose viewport lies outside the damage.
TEST_F(IdleDrawingTest, AFrameRedrawingOnlyItsDamageHasThePixelsOfOneDrawnWhole) {
    std::filesystem::create_directories(dir.Path() / "fonts");
    std::filesystem::copy_file(std::filesystem::path(TB_FIXTURES_DIR) / ".." / ".." / "content" /
                                   "fonts" / "Comfortaa-Bold.ttf",
                               dir.Path() / "fonts" / "Comfortaa-Bold.ttf");
    std::vector<GameObject*> still;
    for (int i = 0; i < 6; ++i) {
        GameObject& sprite = GameObject::Create("Still");
        auto& renderer = sprite.AddComponent<SpriteRenderer>(i % 2 ? "stripes" : "quarters",
                                                             Vec2{1.3f, 1.9f}, 2 * i);
        renderer.color.a = i % 3 ? 0.8f : 1;
        sprite.transform().SetPosition({-2.0f + 0.8f * static_cast<float>(i), -1.5f, 0});
        still.push_back(&sprite);
    }
    GameObject& mover = GameObject::Create("Mover");
    mover.AddComponent<SpriteRenderer>("stripes", Vec2{0.9f, 1.2f}, 5).color.a = 0.7f;
    GameObject& comer = GameObject::Create("Comer");
    comer.AddComponent<SpriteRenderer>("quarters", Vec2{0.8f, 0.8f}, 20);
    // A stretched image (its rectangle is no whole number of pixels) and a panel.
    GameObject& stretched = GameObject::Create("Stretched", canvas);
    stretched.AddComponent<RectTransform>(RectTransform({0.3f, 0.3f}, {333, 517}));
    stretched.AddComponent<Image>().sprite = "stripes";
    stretched.GetComponent<Image>()->color.a = 0.6f;
    GameObject& panel = GameObject::Create("Panel", canvas);
    panel.AddComponent<RectTransform>(RectTransform({0.6f, 0.55f}, {600, 420}));
    Image& slices = panel.AddComponent<Image>();
    slices.sprite = "stripes";
    slices.sliceBorder = 60;
    GameObject& label = GameObject::Create("Label", canvas);
    label.AddComponent<RectTransform>(RectTransform({0.5f, 0.45f}, {500, 150}));
    Text& count = label.AddComponent<Text>(Text("0", 110, {1, 1, 1, 1}));
    count.outline = true;
    // A label in a scaled tree is drawn stretched; a sprite passes over part of it.
    GameObject& group = GameObject::Create("Group", canvas);
    group.AddComponent<RectTransform>(RectTransform({0.5f, 0.75f}, {800, 300}));
    group.transform().localScale = {0.63f, 0.77f, 1};
    GameObject& title = GameObject::Create("Title", &group.transform());
    title.AddComponent<RectTransform>(RectTransform::Stretch());
    title.AddComponent<Text>(Text("Stretched", 200, {0.9f, 0.8f, 0.2f, 1}));
    GameObject& passer = GameObject::Create("Passer", canvas);
    passer.AddComponent<RectTransform>(RectTransform({0.3f, 0.75f}, {90, 90}));
    passer.AddComponent<Image>(Image::Plain({0.2f, 0.9f, 0.4f, 0.5f}));
    // A viewport at the top, its content a tile of its own.
    GameObject& inside = GameObject::Create("Inside", &ScrollContent({0.5f, 0.08f}, {700, 200}));
    inside.AddComponent<RectTransform>(RectTransform({0.5f, 0.5f}, {900, 150}));
    inside.AddComponent<Image>().sprite = "quarters";
    engine->RunFrames(3);

    const long long whole =
        static_cast<long long>(device->View().Output().width) * device->View().Output().height;
    int partial = 0;
    for (int frame = 0; frame < 40; ++frame) {
        SCOPED_TRACE(frame);
        mover.transform().SetPosition({-2.5f + 0.13f * static_cast<float>(frame), -1.2f, 0});
        comer.SetActive(frame % 10 < 6);  // appears and goes
        if (frame % 7 == 3) {
            still[static_cast<size_t>(frame % 6)]->GetComponent<SpriteRenderer>()->color = {
                1, 0.6f, 0.4f, 0.9f};  // recoloured
        }
        if (frame % 5 == 0) {
            count.text = std::to_string(frame * 37);
        }
        if (frame == 25) {
            stretched.GetComponent<RectTransform>()->anchoredPosition = {40, 30};
        }
        passer.GetComponent<RectTransform>()->anchoredPosition = {11.0f * frame, 3.0f * frame};
        engine->RunFrames(1);
        partial += device->View().RedrawnPixels() < whole ? 1 : 0;
        const std::vector<std::uint32_t> drawn = device->View().OutputPixels();
        ASSERT_FALSE(drawn.empty());
        std::vector<SdlRenderer::DrawRecord> draws;
        device->View().RecordDraws(&draws);
        device->View().Render(engine->Graph());
        device->View().RecordDraws(nullptr);
        ASSERT_TRUE(drawn == device->View().OutputPixels());
    }
    EXPECT_GT(partial, 20) << "most frames redrew only their damage";
}

// A popup's black dim over a layer of sprites that stand still is drawn as
// a darkened copy of the layer: the very pixels of filling it, at every
// alpha it fades through, with a sprite moving above it.
TEST_F(IdleDrawingTest, ADimDrawnAsADarkenedCopyOfTheLayerHasThePixelsOfTheFill) {
    device->View().AllowPartialFrames(false);  // the layer copied whole every frame
    for (int i = 0; i < 5; ++i) {
        GameObject& sprite = GameObject::Create("Still");
        auto& renderer = sprite.AddComponent<SpriteRenderer>(i % 2 ? "stripes" : "quarters",
                                                             Vec2{1.5f, 2.5f}, i);
        renderer.color.a = 0.75f;
        sprite.transform().SetPosition({-1.5f + 0.7f * static_cast<float>(i), 0.3f, 0});
    }
    GameObject& dim = GameObject::Create("Dim", canvas);
    dim.AddComponent<RectTransform>(RectTransform::Stretch());
    Image& fill = dim.AddComponent<Image>(Image::Plain({0, 0, 0, 0}));
    GameObject& mover = GameObject::Create("Mover", canvas);
    mover.AddComponent<RectTransform>(RectTransform({0.5f, 0.3f}, {200, 200}));
    mover.AddComponent<Image>().sprite = "quarters";
    engine->RunFrames(3);
    int dimmed = 0;
    for (int frame = 0; frame < 30; ++frame) {
        SCOPED_TRACE(frame);
        fill.color.a = std::min(0.86f, 0.037f * static_cast<float>(frame));
        mover.GetComponent<RectTransform>()->anchoredPosition = {10.0f * frame, 0};
        engine->RunFrames(1);
        dimmed += device->View().DimmedLayer() ? 1 : 0;
        const std::vector<std::uint32_t> drawn = device->View().OutputPixels();
        std::vector<SdlRenderer::DrawRecord> draws;
        device->View().RecordDraws(&draws);
        device->View().Render(engine->Graph());
        device->View().RecordDraws(nullptr);
        ASSERT_TRUE(drawn == device->View().OutputPixels());
    }
    EXPECT_GT(dimmed, 20);
}

}  // namespace
}  // namespace tb
