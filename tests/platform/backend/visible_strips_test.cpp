#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/backend/sdl/VisibleStrips.h"

namespace tb {
namespace {

// A 12 x 8 picture, clear but for the pixels set; rows of 10 pixels pitch
// would show a strip read across rows.
struct Picture {
    static constexpr int kWidth = 12, kHeight = 8, kPitch = 14;
    std::vector<std::uint32_t> pixels = std::vector<std::uint32_t>(kPitch * kHeight, 0);
    void Set(int x, int y, std::uint32_t alpha = 0x80) {
        pixels[static_cast<size_t>(y * kPitch + x)] = (alpha << 24) | 0xffffff;
    }
};

// Every shown pixel lies in exactly the strip of its band, and no strip is
// wider than its band's shown pixels need.
TEST(VisibleStripsTest, StripsHoldEveryShownPixelAndLeaveClearBandsOut) {
    Picture picture;
    // A diagonal line through bands 0 and 1 (4 rows each), band 2 clear,
    // a lone faint pixel at the right edge of the last row.
    for (int i = 0; i < 8; ++i) {
        picture.Set(i + 1, i);
    }
    picture.Set(Picture::kWidth - 1, Picture::kHeight - 1, 1);
    // Padding beyond the width (the pitch) is never read as part of a row.
    picture.pixels[Picture::kWidth] = 0xff000000;
    const std::vector<VisibleStrip> strips = VisibleStripsOf(picture.pixels.data(), Picture::kWidth,
                                                             Picture::kHeight, Picture::kPitch, 4);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_EQ(strips[0].x, 1);
    EXPECT_EQ(strips[0].y, 0);
    EXPECT_EQ(strips[0].w, 4);
    EXPECT_EQ(strips[0].h, 4);
    EXPECT_EQ(strips[1].x, 5);
    EXPECT_EQ(strips[1].y, 4);
    EXPECT_EQ(strips[1].w, Picture::kWidth - 5);
    EXPECT_EQ(strips[1].h, 4);

    Picture clear;
    EXPECT_TRUE(
        VisibleStripsOf(clear.pixels.data(), Picture::kWidth, Picture::kHeight, Picture::kPitch, 4)
            .empty());
    // A last band shorter than the others keeps its own height.
    Picture low;
    low.Set(0, 7);
    const auto last =
        VisibleStripsOf(low.pixels.data(), Picture::kWidth, Picture::kHeight, Picture::kPitch, 3);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0].y, 6);
    EXPECT_EQ(last[0].h, 2);
}

}  // namespace
}  // namespace tb
