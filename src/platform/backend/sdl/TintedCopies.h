#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "platform/core/Math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace tb {

// Copies of small sprite textures with a tint and an alpha baked in, for
// particles drawn many at a time. On the software path a texture drawn with
// a colour or alpha modulation takes SDL's generic blitter (about five times
// the cost of a plain blended copy); a copy that already holds the tinted,
// faded pixels is drawn plainly. Alphas are rounded to kAlphaLevels steps,
// so the copies of a fading particle are few and shared by its siblings.
// A copy keeps the source's scale mode; copies not drawn for a while go.
class TintedCopies {
  public:
    static constexpr int kAlphaLevels = 16;
    // Copies beyond this many pixels in all are not made (drawn modulated).
    static constexpr long long kMostPixels = 1'000'000;

    explicit TintedCopies(SDL_Renderer* renderer) : renderer_(renderer) {}
    ~TintedCopies() { Drop(true); }
    TintedCopies(const TintedCopies&) = delete;
    TintedCopies& operator=(const TintedCopies&) = delete;

    // The step of `alpha` (0: nothing to draw) and the alpha it stands for.
    static int LevelOf(float alpha);
    static float AlphaOf(int level) { return static_cast<float>(level) / kAlphaLevels; }

    // A copy of `texture` (`sprite`, width x height) tinted by `colour`'s
    // red, green and blue, at the alpha level of `colour.a`; set to blend.
    // Null when nothing shows (alpha level 0) or no copy can be made.
    SDL_Texture* Get(const std::string& sprite, SDL_Texture* texture, int width, int height,
                     Color colour);
    // A frame was drawn: copies not drawn for kIdleFrames go (all: every copy).
    void EndFrame(bool all = false);
    void Drop(bool all) { EndFrame(all); }
    long long Pixels() const { return pixels_; }
    size_t Count() const { return copies_.size(); }

  private:
    static constexpr unsigned long long kIdleFrames = 60;
    struct Copy {
        SDL_Texture* texture = nullptr;
        long long pixels = 0;
        unsigned long long used = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Copy> copies_;
    long long pixels_ = 0;
    unsigned long long frame_ = 1;
};

}  // namespace tb
