#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>

#include "platform/backend/sdl/TintedCopies.h"
#include "support/SurfacePixels.h"

namespace tb {
namespace {

using test::At;
using test::Pixel;

constexpr int kSize = 40;

// A software renderer on a surface of its own, with a soft white particle
// (alpha falling from the middle outwards, as the glow art does) in the
// sprite cache's pixel format.
class TintedCopiesTest : public ::testing::Test {
  protected:
    TintedCopiesTest()
        : target(SDL_CreateRGBSurfaceWithFormat(0, 4 * kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888)),
          renderer(SDL_CreateSoftwareRenderer(target)) {
        SDL_Surface* art =
            SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_RGBA32);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const float d = std::hypot(x - kSize / 2.0f + 0.5f, y - kSize / 2.0f + 0.5f);
                const float a = std::max(0.0f, 1 - d / (kSize / 2.0f));
                auto* row =
                    reinterpret_cast<Uint32*>(static_cast<Uint8*>(art->pixels) + y * art->pitch);
                row[x] = SDL_MapRGBA(art->format, 255, 255, 255, static_cast<Uint8>(a * 255));
            }
        }
        particle = SDL_CreateTextureFromSurface(renderer, art);
        SDL_FreeSurface(art);
        SDL_SetTextureBlendMode(particle, SDL_BLENDMODE_BLEND);
    }
    ~TintedCopiesTest() override {
        SDL_DestroyTexture(particle);
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }

    // Fills the surface with a dark blue the particles blend over.
    void Clear() {
        SDL_SetRenderDrawColor(renderer, 30, 40, 90, 255);
        SDL_RenderClear(renderer);
    }
    void Draw(SDL_Texture* texture, int slot) {
        const SDL_Rect place{slot * kSize, 0, kSize, kSize};
        SDL_RenderCopy(renderer, texture, nullptr, &place);
        SDL_RenderFlush(renderer);
    }

    SDL_Surface* target;
    SDL_Renderer* renderer;
    SDL_Texture* particle = nullptr;
};

// The copy draws what the particle drawn with its tint and alpha would, at
// the alpha of its level, and leaves the source texture as it was.
TEST_F(TintedCopiesTest, ACopyBlendsAsTheTintedFadedParticleDoes) {
    ASSERT_NE(renderer, nullptr);
    TintedCopies copies(renderer);
    const Color tints[] = {{1.0f, 0.45f, 0.5f, 0.7f}, {0.36f, 0.8f, 0.28f, 0.25f}};
    for (const Color& tint : tints) {
        SCOPED_TRACE(tint.g);
        const float alpha = TintedCopies::AlphaOf(TintedCopies::LevelOf(tint.a));
        Clear();
        SDL_SetTextureColorMod(particle, static_cast<Uint8>(tint.r * 255 + 0.5f),
                               static_cast<Uint8>(tint.g * 255 + 0.5f),
                               static_cast<Uint8>(tint.b * 255 + 0.5f));
        SDL_SetTextureAlphaMod(particle, static_cast<Uint8>(alpha * 255 + 0.5f));
        Draw(particle, 0);
        SDL_SetTextureColorMod(particle, 255, 255, 255);
        SDL_SetTextureAlphaMod(particle, 255);
        SDL_Texture* copy = copies.Get("glow", particle, kSize, kSize, tint);
        ASSERT_NE(copy, nullptr);
        Draw(copy, 1);
        int worst = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const Pixel a = At(target, x, y), b = At(target, kSize + x, y);
                worst = std::max(
                    {worst, std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
            }
        }
        EXPECT_LE(worst, 3) << "the copy blends as the modulated particle";
        // The middle shows the tint over the blue, not white, not the blue.
        const Pixel middle = At(target, kSize + kSize / 2, kSize / 2);
        EXPECT_GT(middle.r, 30 + 20 * tint.r);
        // The source is left as set.
        Uint8 r = 0, g = 0, b = 0, a = 0;
        SDL_GetTextureColorMod(particle, &r, &g, &b);
        SDL_GetTextureAlphaMod(particle, &a);
        EXPECT_EQ(r + g + b + a, 4 * 255);
    }
}

TEST_F(TintedCopiesTest, AlphasOfOneLevelShareACopyAndOthersGetTheirOwn) {
    ASSERT_NE(renderer, nullptr);
    TintedCopies copies(renderer);
    const Color red{1, 0.2f, 0.2f, 0.5f};
    SDL_Texture* half = copies.Get("glow", particle, kSize, kSize, red);
    ASSERT_NE(half, nullptr);
    EXPECT_EQ(copies.Get("glow", particle, kSize, kSize, {1, 0.2f, 0.2f, 0.51f}), half);
    EXPECT_NE(copies.Get("glow", particle, kSize, kSize, {1, 0.2f, 0.2f, 0.6f}), half);
    EXPECT_NE(copies.Get("glow", particle, kSize, kSize, {0.2f, 0.2f, 1, 0.5f}), half);
    EXPECT_NE(copies.Get("star", particle, kSize, kSize, red), half);
    EXPECT_EQ(copies.Get("glow", particle, kSize, kSize, {1, 1, 1, 0.01f}), nullptr)
        << "faded below the first level: nothing to draw";
    EXPECT_EQ(copies.Count(), 4u);
    // Copies not drawn for a while go.
    for (int frame = 0; frame < 100; ++frame) {
        copies.EndFrame();
    }
    EXPECT_EQ(copies.Count(), 0u);
    EXPECT_EQ(copies.Pixels(), 0);
}

// Making a copy mid-frame switches the renderer's target: the target and
// clip drawn into before come back (a static layer, a board clip).
TEST_F(TintedCopiesTest, MakingACopyKeepsTheTargetAndClipDrawnIntoBefore) {
    ASSERT_NE(renderer, nullptr);
    SDL_Texture* layer = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, 4 * kSize, kSize);
    ASSERT_EQ(SDL_SetRenderTarget(renderer, layer), 0);
    const SDL_Rect clip{5, 6, 20, 25};
    SDL_RenderSetClipRect(renderer, &clip);
    TintedCopies copies(renderer);
    ASSERT_NE(copies.Get("glow", particle, kSize, kSize, {1, 0, 0, 1}), nullptr);
    EXPECT_EQ(SDL_GetRenderTarget(renderer), layer);
    SDL_Rect now{};
    SDL_RenderGetClipRect(renderer, &now);
    EXPECT_TRUE(SDL_RenderIsClipEnabled(renderer));
    EXPECT_EQ(now.x, 5);
    EXPECT_EQ(now.y, 6);
    EXPECT_EQ(now.w, 20);
    EXPECT_EQ(now.h, 25);
    SDL_SetRenderTarget(renderer, nullptr);
    SDL_DestroyTexture(layer);
}

}  // namespace
}  // namespace tb
