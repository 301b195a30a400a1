/*
 * Checks that the six tile sprites can be told apart by shape, by grey level and by colour. Both
 * tests get their pictures from Tiles, which rasterises each SVG into floats, and then compare
 * every pair of tiles. Only pixels that pass Solid take part, so faint edges and the empty
 * background do not count. A sprite that fails to load comes back as an empty raster, and the
 * assertions in the tests then stop before any division by zero.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include <fmt/format.h>

namespace tb {
namespace {

constexpr int kSize = 64;
constexpr int kTiles = 6;

// One tile rasterised as the game does, as straight RGBA bytes.
struct Raster {
    std::vector<std::array<float, 4>> pixels;  // r, g, b, a in 0..1

    // The cut is strict: an alpha byte of 128 (0.502) counts as drawn, 127 (0.498) does not.
    bool Solid(size_t i) const { return pixels[i][3] > 0.5f; }
    // The weights add up to 1, so the result stays in 0..1: white gives 1, pure red 0.299. Alpha
    // is ignored, so callers check Solid first.
    float Grey(size_t i) const {
        const auto& p = pixels[i];
        return 0.299f * p[0] + 0.587f * p[1] + 0.114f * p[2];
    }
};

Raster Rasterise(const std::string& sprite) {
    Raster raster;
    const std::string path = fmt::format("{}/content/sprites/{}.svg", TB_SOURCE_DIR, sprite);
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    // EXPECT, not ASSERT, because a fatal assertion can't be used in a function that returns a
    // value; the early return below does the stopping.
    EXPECT_NE(file, nullptr) << path;
    if (!file) {
        return raster;
    }
    SDL_Surface* loaded = IMG_LoadSizedSVG_RW(file, kSize, kSize);
    // The loader leaves the stream open, so it is closed here, ahead of the null check, to cover
    // both outcomes.
    SDL_RWclose(file);
    EXPECT_NE(loaded, nullptr) << path;
    if (!loaded) {
        return raster;
    }
    // RGBA32 means the bytes lie in the order r, g, b, a on any endianness, which the indexing
    // p[0] to p[3] below depends on.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    EXPECT_EQ(rgba->w, kSize);
    EXPECT_EQ(rgba->h, kSize);
    for (int y = 0; y < rgba->h; ++y) {
        for (int x = 0; x < rgba->w; ++x) {
            // Rows are stepped by pitch, in bytes, since a surface may pad its rows beyond width
            // times 4.
            const Uint8* p = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch + x * 4;
            raster.pixels.push_back({p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f});
        }
    }
    SDL_FreeSurface(rgba);
    return raster;
}

std::vector<Raster> Tiles() {
    std::vector<Raster> tiles;
    // Sprite names count from 1 but the vector from 0, so the failure messages add 1 to an index.
    for (int c = 1; c <= kTiles; ++c) {
        tiles.push_back(Rasterise(fmt::format("tile_color{}", c)));
    }
    return tiles;
}

// Drawn in grey only, every tile has a shape of its own: the shapes of any
// two overlap by well under what two drawings of one shape would, and their
// grey pictures differ.
TEST(TileArtTest, InGreyTheSixTilesHaveSixDistinctSilhouettes) {
    const std::vector<Raster> tiles = Tiles();
    ASSERT_EQ(tiles.size(), size_t{kTiles});
    for (int a = 0; a < kTiles; ++a) {
        for (int b = a + 1; b < kTiles; ++b) {
            SCOPED_TRACE(fmt::format("tile_color{} and tile_color{}", a + 1, b + 1));
            const Raster& p = tiles[static_cast<size_t>(a)];
            const Raster& q = tiles[static_cast<size_t>(b)];
            ASSERT_EQ(p.pixels.size(), q.pixels.size());
            int both = 0, either = 0;
            float greyDifference = 0;
            for (size_t i = 0; i < p.pixels.size(); ++i) {
                both += p.Solid(i) && q.Solid(i) ? 1 : 0;
                either += p.Solid(i) || q.Solid(i) ? 1 : 0;
                if (p.Solid(i) || q.Solid(i)) {
                    // Where only one tile is drawn, the other counts as white: a pixel of grey 0.3
                    // over nothing adds 0.7.
                    const float pg = p.Solid(i) ? p.Grey(i) : 1.0f;
                    const float qg = q.Solid(i) ? q.Grey(i) : 1.0f;
                    greyDifference += std::abs(pg - qg);
                }
            }
            ASSERT_GT(either, 0);
            // Shared pixels over pixels covered by either tile: 1800 of 2400 gives 0.75 and
            // passes, 2000 of 2400 gives 0.83 and fails.
            const float overlap = static_cast<float>(both) / static_cast<float>(either);
            EXPECT_LT(overlap, 0.8f) << "the silhouettes are too much alike";
            EXPECT_GT(greyDifference / static_cast<float>(either), 0.15f)
                << "the grey pictures are too much alike";
        }
    }
}

// Seen as players with each common kind of colour blindness see it, every
// tile's colour stays apart from every other's.
TEST(TileArtTest, TheTileColoursStayApartForColourBlindPlayers) {
    using Matrix = std::array<std::array<float, 3>, 3>;
    struct Vision {
        const char* name;
        // Each row weighs r, g and b into one seen channel; rows sum to about 1, so greys stay
        // nearly unchanged.
        Matrix matrix;
    };
    // Simulations of full dichromacy on sRGB values.
    const Vision visions[] = {
        {"typical", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
        {"deuteranopia",
         {{{0.367f, 0.861f, -0.228f}, {0.280f, 0.673f, 0.047f}, {-0.012f, 0.043f, 0.969f}}}},
        {"protanopia",
         {{{0.152f, 1.053f, -0.205f}, {0.115f, 0.786f, 0.099f}, {-0.004f, -0.048f, 1.052f}}}},
        {"tritanopia",
         {{{1.256f, -0.077f, -0.179f}, {-0.078f, 0.931f, 0.148f}, {0.005f, 0.691f, 0.304f}}}},
    };
    const std::vector<Raster> tiles = Tiles();
    ASSERT_EQ(tiles.size(), size_t{kTiles});
    for (const Vision& vision : visions) {
        SCOPED_TRACE(vision.name);
        // The mean seen colour of each tile's drawn pixels.
        std::vector<std::array<float, 3>> means;
        for (const Raster& tile : tiles) {
            std::array<float, 3> sum{};
            int count = 0;
            for (size_t i = 0; i < tile.pixels.size(); ++i) {
                if (!tile.Solid(i)) {
                    continue;
                }
                for (int row = 0; row < 3; ++row) {
                    float seen = 0;
                    for (int col = 0; col < 3; ++col) {
                        seen += vision.matrix[row][col] * tile.pixels[i][col];
                    }
                    // Clamped per pixel, before averaging, as negative weights can leave the
                    // range: pure blue gives -0.228 in the first deuteranopia row and counts as 0.
                    sum[row] += std::clamp(seen, 0.0f, 1.0f);
                }
                ++count;
            }
            ASSERT_GT(count, 0);
            means.push_back({sum[0] / count, sum[1] / count, sum[2] / count});
        }
        for (int a = 0; a < kTiles; ++a) {
            for (int b = a + 1; b < kTiles; ++b) {
                const auto& p = means[static_cast<size_t>(a)];
                const auto& q = means[static_cast<size_t>(b)];
                // Straight-line distance between the mean colours: a gap of 0.06 in all three
                // channels gives about 0.104 and passes, 0.05 gives 0.087 and fails.
                const float full =
                    std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                              (p[2] - q[2]) * (p[2] - q[2]));
                EXPECT_GT(full, 0.1f) << fmt::format("tile_color{} and tile_color{}", a + 1, b + 1);
            }
        }
    }
}

}  // namespace
}  // namespace tb
