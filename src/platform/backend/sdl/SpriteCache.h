#pragma once

#include <map>
#include <optional>
#include <string>
#include <tuple>
#include <utility>

struct SDL_Renderer;
struct SDL_Texture;

namespace tb {

// SVG sprites of content/sprites rasterised once per pixel size they are
// drawn at (scaling at draw time is slow with the software renderer).
class SpriteCache {
  public:
    explicit SpriteCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // The texture of the sprite at w x h pixels, or null (once logged) when
    // the file is missing or cannot be read.
    SDL_Texture* Get(const std::string& sprite, int width, int height);
    // The sprite's own size in pixels (its SVG width and height), or nothing.
    std::optional<std::pair<int, int>> NaturalSize(const std::string& sprite);
    void Clear();
    size_t Size() const { return textures_.size(); }

  private:
    SDL_Renderer* renderer_;
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures_;
    std::map<std::string, std::optional<std::pair<int, int>>> naturalSizes_;
};

}  // namespace tb
