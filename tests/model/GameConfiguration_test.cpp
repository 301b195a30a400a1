/*
 * Checks that the zoom lookup returns the first override whose width and height both match
 * exactly, and the default zoom when none does.
 */
#include "model/GameConfiguration.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

TEST(GameConfigurationTest, ZoomComesFromTheFirstOverrideOfExactlyTheScreenSize) {
    GameConfiguration config;
    config.DefaultZoomLevel = 1.25f;
    config.ResolutionOverrides = {
        {"Classic", 1080, 1920, 1.1f},
        {"Tall", 1080, 2340, 1.2f},
        {"Tall again", 1080, 2340, 1.9f},
    };
    // The list has two entries for 1080 x 2340, and the expected 1.2 shows that the earlier one
    // wins over 1.9. The near misses show that there is no rotation, rounding or nearest match:
    // 1080 x 1921 gets the default 1.25, not the 1.1 of 1080 x 1920.
    const struct {
        int Width;
        int Height;
        float Zoom;
        const char* Why;
    } cases[] = {
        {1080, 2340, 1.2f, "second entry matches"},
        {1080, 1920, 1.1f, "first entry matches"},
        {1920, 1080, 1.25f, "width and height swapped"},
        {2340, 1080, 1.25f, "width and height swapped"},
        {1080, 1921, 1.25f, "one pixel off"},
        {1079, 1920, 1.25f, "one pixel off"},
        {0, 0, 1.25f, "no screen size"},
    };
    for (const auto& c : cases) {
        EXPECT_FLOAT_EQ(config.GetZoomLevel(c.Width, c.Height), c.Zoom)
            << c.Width << " x " << c.Height << ": " << c.Why;
    }
}

TEST(GameConfigurationTest, WithoutOverridesEveryScreenGetsTheDefaultZoom) {
    GameConfiguration config;
    config.DefaultZoomLevel = 0.8f;
    EXPECT_FLOAT_EQ(config.GetZoomLevel(1080, 1920), 0.8f);
}

}  // namespace
}  // namespace tb
