#include "platform/backend/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {

SpriteCache::~SpriteCache() {
    Clear();
}

void SpriteCache::Clear() {
    for (auto& [key, texture] : textures_) {
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
    textures_.clear();
}

SDL_Texture* SpriteCache::Get(const std::string& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty()) {
        return nullptr;
    }
    const auto key = std::make_tuple(sprite, width, height);
    if (auto found = textures_.find(key); found != textures_.end()) {
        return found->second;
    }
    SDL_Texture* texture = nullptr;
    const std::string path = Files::ContentPath("sprites/" + sprite + ".svg");
    // Only a regular file of sane size reaches the image loader: a folder, a
    // pipe or a device would crash or block it.
    const std::optional<std::string> problem = Files::RegularFileProblem(path, Files::MaxTextBytes);
    SDL_RWops* file = problem ? nullptr : SDL_RWFromFile(path.c_str(), "rb");
    SDL_Surface* surface = file ? IMG_LoadSizedSVG_RW(file, width, height) : nullptr;
    if (file) {
        SDL_RWclose(file);
    }
    if (surface) {
        texture = SDL_CreateTextureFromSurface(renderer_, surface);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        SDL_FreeSurface(surface);
    } else {
        // Logged once per sprite: the null texture stays in the cache at every size tried.
        bool logged = false;
        for (const auto& [other, value] : textures_) {
            logged = logged || std::get<0>(other) == sprite;
        }
        if (!logged) {
            Log::Warning(fmt::format("Sprite \"{}\" cannot be drawn: {}", sprite,
                                     problem ? *problem : SDL_GetError()));
        }
    }
    textures_[key] = texture;
    return texture;
}

std::optional<std::pair<int, int>> SpriteCache::NaturalSize(const std::string& sprite) {
    if (auto found = naturalSizes_.find(sprite); found != naturalSizes_.end()) {
        return found->second;
    }
    std::optional<std::pair<int, int>> size;
    const std::string path = Files::ContentPath("sprites/" + sprite + ".svg");
    SDL_RWops* file = Files::IsReadableRegularFile(path, Files::MaxTextBytes)
                          ? SDL_RWFromFile(path.c_str(), "rb")
                          : nullptr;
    if (file) {
        if (SDL_Surface* surface = IMG_Load_RW(file, 1)) {
            size = std::make_pair(surface->w, surface->h);
            SDL_FreeSurface(surface);
        }
    }
    naturalSizes_[sprite] = size;
    return size;
}

}  // namespace tb
