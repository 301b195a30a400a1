#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

#include "platform/backend/sdl/FontCache.h"

namespace tb {
namespace {

// Labels rendered with the shipped font on a software renderer of the test's own.
class FontCacheTest : public ::testing::Test {
  protected:
    FontCacheTest() {
        SDL_Init(0);
        TTF_Init();
        target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
        renderer = SDL_CreateSoftwareRenderer(target);
    }
    ~FontCacheTest() override {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(target);
    }

    SDL_Surface* target = nullptr;
    SDL_Renderer* renderer = nullptr;
};

size_t BytesOf(const FontCache::Label& label) {
    return static_cast<size_t>(label.width) * static_cast<size_t>(label.height) * 4;
}

TEST_F(FontCacheTest, LabelsStayWithinTheBudgetSparingThoseDrawnInTheFrame) {
    ASSERT_NE(renderer, nullptr);
    FontCache fonts(renderer);
    const FontCache::Label one = fonts.Get("Level 1", 40, 0, 0, 0);
    ASSERT_TRUE(one.texture);
    const size_t budget = BytesOf(one) * 5 / 2;
    fonts.SetBudget(budget);
    // A label a frame: the oldest go, and the cache never passes its budget.
    for (int level = 2; level <= 12; ++level) {
        fonts.BeginFrame();
        ASSERT_TRUE(fonts.Get("Level " + std::to_string(level), 40, 0, 0, 0).texture);
        EXPECT_LE(fonts.Bytes(), budget);
    }
    // Drawn in one frame, all are kept, over the budget or not.
    fonts.BeginFrame();
    size_t drawn = 0;
    for (int level = 1; level <= 6; ++level) {
        drawn += BytesOf(fonts.Get("Level " + std::to_string(level), 40, 0, 0, 0));
    }
    EXPECT_GE(fonts.Bytes(), drawn);
    // Sizes and outlines share one font: each label is rendered at its own.
    const FontCache::Label big = fonts.Get("Level 1", 80, 0, 0, 0);
    const FontCache::Label outlined = fonts.Get("Level 1", 40, 0, 3, 0);
    fonts.Clear();
    const FontCache::Label again = fonts.Get("Level 1", 40, 0, 0, 0);  // rendered anew
    EXPECT_GT(big.height, one.height * 3 / 2);
    EXPECT_GT(outlined.width, one.width);
    EXPECT_EQ(again.width, one.width);
    EXPECT_EQ(again.height, one.height);
}

// Text of any length is laid out in time that grows with its length and
// drawn at a bounded size; wrapping keeps lines within the width.
TEST_F(FontCacheTest, LongLabelsAreLaidOutAtOnceAndDrawnAtABoundedSize) {
    ASSERT_NE(renderer, nullptr);
    FontCache fonts(renderer);
    std::string words;
    while (words.size() < 100'000) {
        words += "update ";
    }
    std::string lines;
    for (int i = 0; i < 30'000; ++i) {
        lines += "ab\n";
    }
    const struct {
        const char* name;
        std::string text;
        int wrap;
    } cases[] = {
        {"100,000 characters of words", words, 900},
        {"one word of 100,000 characters", std::string(100'000, 'x'), 900},
        {"30,000 short lines", lines, 900},
        {"100,000 characters on one line", words, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const FontCache::Label label = fonts.Get(c.text, 60, c.wrap, 0, 1);
        ASSERT_TRUE(label.texture);
        EXPECT_LE(label.width, c.wrap > 0 ? c.wrap : 4200);
        EXPECT_LE(label.height, 4096);
        EXPECT_GT(label.height, c.wrap > 0 ? 1000 : 40);
    }
    // A short text wraps into lines no wider than asked, one line skip apart.
    const FontCache::Label one = fonts.Get("Update your app", 60, 0, 0, 1);
    const FontCache::Label wrapped =
        fonts.Get("Update your app to the latest version.", 60, one.width, 0, 1);
    EXPECT_LE(wrapped.width, one.width);
    EXPECT_GE(wrapped.height, 3 * one.height - 10);
}

}  // namespace
}  // namespace tb
