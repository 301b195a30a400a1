#pragma once

#include <cstddef>
#include <cstdint>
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
// within a budget of bytes (and of a count), the least recently drawn going
// first; those drawn in the current frame are never dropped.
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
    // Call once a frame, before drawing.
    void BeginFrame() { ++frame_; }
    void Clear();
    void SetBudget(size_t budgetBytes) { budgetBytes_ = budgetBytes; }
    size_t Bytes() const { return bytes_; }

  private:
    TTF_Font* Font(int pixelSize, int outline);

    using Key = std::tuple<std::string, int, int, int, int>;
    struct Entry {
        Label label;
        std::list<Key>::iterator recent;
        unsigned long long lastFrame = 0;
    };
    void KeepWithinBudget();

    SDL_Renderer* renderer_;
    size_t budgetBytes_ = SIZE_MAX;
    size_t bytes_ = 0;
    unsigned long long frame_ = 1;
    std::string fontBytes_;
    bool fontMissing_ = false;
    // One font, set to each size and outline as labels are rendered: every
    // font opened holds its own copy of the shaping tables and glyph caches,
    // and rendered labels are kept, so sizes change seldom.
    TTF_Font* font_ = nullptr;
    int fontSize_ = 0, fontOutline_ = 0;
    std::map<Key, Entry> labels_;
    std::list<Key> recent_;
};

}  // namespace tb
