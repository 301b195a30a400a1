#include <gtest/gtest.h>
#include <sys/stat.h>

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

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

// A sprite's own size (what 9-slices and covering images are laid out by) is
// read from its root element, not by rasterising it whole; it must be the
// size the rasteriser gives it, for every shipped sprite and for roots that
// size themselves otherwise.
TEST(SpriteFilesTest, ASpritesOwnSizeIsTheRasterisersReading) {
    test::TempDir content;
    const std::filesystem::path sprites = content.Path() / "sprites";
    std::filesystem::create_directories(sprites);
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(
             std::filesystem::path(TB_SOURCE_DIR) / "content" / "sprites")) {
        if (file.path().extension() == ".svg") {
            std::filesystem::copy_file(file.path(), sprites / file.path().filename());
            names.push_back(file.path().stem().string());
        }
    }
    ASSERT_GT(names.size(), 20u);
    const std::pair<const char*, const char*> odd[] = {
        {"box_only", R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 30.5 12"/>)"},
        {"width_only",
         R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" viewBox="0,0,20,10"/>)"},
        {"in_px", R"(<svg xmlns="http://www.w3.org/2000/svg" width="25px" height='7.2px'/>)"},
        {"in_mm", R"(<svg xmlns="http://www.w3.org/2000/svg" width="10mm" height="5mm"/>)"},
        {"percent", R"(<svg xmlns="http://www.w3.org/2000/svg" width="50%" height="20" )"
                    R"(viewBox="0 0 60 20"><rect width="60" height="20"/></svg>)"},
    };
    for (const auto& [name, svg] : odd) {
        std::ofstream(sprites / (std::string(name) + ".svg")) << svg;
        names.push_back(name);
    }
    const std::string previousRoot = Files::ContentRoot();
    Files::SetContentRoot(content.Path().string());
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* renderer = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    ASSERT_NE(renderer, nullptr) << SDL_GetError();
    {
        SpriteCache cache(renderer, 8u << 20);
        for (const std::string& name : names) {
            SCOPED_TRACE(name);
            SDL_Surface* whole = IMG_Load((sprites / (name + ".svg")).c_str());
            const auto size = cache.NaturalSize(name);
            ASSERT_EQ(size.has_value(), whole != nullptr);
            if (whole) {
                EXPECT_EQ(*size, std::make_pair(whole->w, whole->h));
                SDL_FreeSurface(whole);
            }
        }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
    Files::SetContentRoot(previousRoot);
}

}  // namespace
}  // namespace tb
