#pragma once

#include <list>
#include <map>
#include <string>
#include <tuple>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace tb {

// The shipped rounded font at each pixel size, and rendered labels, kept
// while they are drawn (the oldest go when there are many).
class FontCache {
  public:
    struct Label {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };

    explicit FontCache(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~FontCache();
    FontCache(const FontCache&) = delete;
    FontCache& operator=(const FontCache&) = delete;

    // The label rendered white (tinted when drawn), wrapped at wrapWidth
    // pixels (0: one line); with outline > 0 the outline alone, that thick.
    Label Get(const std::string& text, int pixelSize, int wrapWidth, int outline, int align);
    void Clear();

  private:
    TTF_Font* Font(int pixelSize, int outline);

    using Key = std::tuple<std::string, int, int, int, int>;
    SDL_Renderer* renderer_;
    std::string fontBytes_;
    bool fontMissing_ = false;
    std::map<std::pair<int, int>, TTF_Font*> fonts_;
    std::map<Key, std::pair<Label, std::list<Key>::iterator>> labels_;
    std::list<Key> recent_;
};

}  // namespace tb
