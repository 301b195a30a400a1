#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>

#include "platform/backend/sdl/SpriteCache.h"
#include "platform/files/Files.h"
#include "support/TempDir.h"

namespace tb {
namespace {

// A folder, a pipe or a device where a sprite file should be must not reach
// the image loader (which crashes on a folder and blocks on a pipe): the
// sprite draws nothing.
TEST(SpriteFilesTest, OnlyRegularFilesReachTheImageLoader) {
    test::TempDir content;
    const std::filesystem::path sprites = content.Path() / "sprites";
    std::filesystem::create_directories(sprites / "folder.svg");
    ASSERT_EQ(mkfifo((sprites / "pipe.svg").c_str(), 0600), 0);
    std::filesystem::create_symlink("/dev/zero", sprites / "device.svg");
    // A regular file the SVG parser cannot read: nothing drawn, and (in the
    // sanitizer build) no leak reported from inside the image library.
    std::ofstream(sprites / "unparsable.svg") << "<svg width='10' height=\"<path d='M 1 ";
    const std::string previousRoot = Files::ContentRoot();
    Files::SetContentRoot(content.Path().string());

    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(target, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SpriteCache cache(renderer, 8u << 20);
        for (const char* sprite : {"folder", "pipe", "device", "unparsable"}) {
            EXPECT_EQ(cache.Get(sprite, 32, 32).texture, nullptr) << sprite;
            EXPECT_FALSE(cache.NaturalSize(sprite).has_value()) << sprite;
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    Files::SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace tb
