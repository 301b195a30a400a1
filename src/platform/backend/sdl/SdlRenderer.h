#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Backend.h"

struct SDL_Renderer;
struct SDL_FRect;
struct SDL_Rect;

namespace tb {

class SpriteCache;
class FontCache;
class SceneGraph;
class Text;
class Image;
class ParticleBurst;
class Camera;
class SpriteRenderer;
class Graphic;

// Draws the scene through an SDL renderer: the camera's background, the
// world's sprites and particle bursts by sorting order, then the UI canvases.
// Everything is laid out in the screen of ScreenShape.h (the window's own
// shape from 21:9 phones to 3:4 tablets) and scaled to the output with the
// aspect kept; a window beyond that range (a desktop's landscape window) has
// bars beside or above and below that screen. The bars show the scene's backdrop,
// not black: the camera's background colour fills the whole window, and the
// backdrops are drawn "covering", scaled about the window's centre until the
// 1080 x 1920 screen covers the whole window. Backdrops are the world sprites
// flagged so and the UI images at least the size of the screen (above the
// bottom inset) that are not scroll content, not rotated and not partly
// filled: full-screen backgrounds, a popup's dimming panel, the curtain of a
// scene change. Everything else stays in the screen, clipped to it, and the
// pointer maps as before. Without bars both ways of drawing are one and the
// same, and nothing of this is done. Sprites are rasterised at the size they
// are drawn at and copied unscaled at rest; opaque fills and sprites are
// copied without blending.
class SdlRenderer {
  public:
    // One fill or copy of a frame, as the benchmarks replay it in a bare
    // program: a sprite (or "" for a fill, "text" for a label) rasterised at
    // its texture's size, drawn into the target rectangle.
    struct DrawRecord {
        std::string sprite;
        int textureWidth = 0, textureHeight = 0;
        float x = 0, y = 0, width = 0, height = 0;
        bool blended = true;
    };

    SdlRenderer(SDL_Renderer* renderer, ScreenSize output);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The output changed size: the layout is scaled anew and the cached
    // sprites and labels, drawn for the old size, are dropped.
    void Resize(ScreenSize output);
    // Draws the frame; false when it would be the very picture the output
    // already holds (nothing moved since the last frame drawn, no sprite
    // still settling) and `mayKeep`: then nothing is drawn at all.
    bool Render(SceneGraph& graph, bool mayKeep = false);
    // The output's pixels are lost (a window uncovered): draw the next frame.
    void Invalidate() { drawnValid_ = false; }
    // Renders the scene and saves it as a PNG at path; false (logged) when
    // it cannot be read back, encoded or written completely.
    bool SaveScreenshot(SceneGraph& graph, const std::string& path);

    // Output pixels to reference pixels.
    Vec2 ToReference(float x, float y) const;
    // Reference pixels to output pixels.
    Vec2 FromReference(Vec2 reference) const {
        return {reference.x * scale_ + offsetX_, reference.y * scale_ + offsetY_};
    }
    ScreenSize Output() const;
    SpriteCache& Sprites() { return *sprites_; }
    // While set, every fill and copy of the frames rendered is appended there.
    void RecordDraws(std::vector<DrawRecord>* records) { records_ = records; }

  private:
    // Where reference pixels land in the output: scaled, then offset.
    struct Mapping {
        float scale = 0.5f, offsetX = 0, offsetY = 0;
    };
    // Draws with the covering mapping, clipped to the whole window, while it lives.
    class Covering;

    void DrawSprites(SceneGraph& graph);
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera);
    void DrawSpriteInClip(const SpriteRenderer& sprite, const Camera& camera);
    // The output pixels a world rectangle covers, through the camera.
    SDL_Rect ScreenRectOf(Vec2 worldMin, Vec2 worldMax, const Camera& camera) const;
    void DrawBurst(const ParticleBurst& burst, const Camera& camera);
    // Draws the UI graphics of `order` from index `from` on; `covered`:
    // that first one is the frame's cover.
    void DrawUi(const std::vector<Graphic*>& order, size_t from, bool covered);
    // The index of the topmost graphic that hides the whole output (an
    // opaque curtain or fill over the window), if any: what lies under it
    // is not drawn.
    std::optional<size_t> FindCover(const std::vector<Graphic*>& order);
    // Whether the image fills the bars too (the rule above).
    bool IsBackdrop(const Image& image) const;
    void DrawImage(const Image& image);
    // A sprite drawn unturned into the rectangle left, top, w x h, of which
    // only the part inside `bounds` is rasterised, at its size.
    void DrawVisiblePart(const std::string& sprite, Color color, float left, float top, int w,
                         int h, const SDL_FRect& bounds);
    // A sprite drawn unturned into the rectangle left, top, w x h in bands of
    // rows, of which only those inside `bounds` (and the clip) are drawn: a
    // sprite a little larger than the window (the curtain, the map's
    // scenery) keeps only about a window of pixels, and as it moves the
    // bands it had are copied again, not rasterised anew.
    void DrawInBands(const std::string& sprite, Color color, float left, float top, int w, int h,
                     SDL_FRect bounds);
    // The part of the output the current mapping's screen covers.
    SDL_FRect Bounds() const;
    void Use(const Mapping& mapping);
    // Clips what follows to the screen (the output less its bars).
    void ClipToScreen();
    // Draws an image keeping its sprite's aspect, covering its rectangle
    // (Image::cover); false when its sprite has no size.
    bool DrawCovering(const Image& image, const SDL_FRect& target);
    // Draws a 9-slice image; false when its sprite has no size to slice.
    bool DrawSliced(const Image& image, const SDL_FRect& target);
    void DrawText(const Text& text);
    float ToPixels(float reference) const { return reference * scale_; }
    // Mixes what decides a draw's pixels into the frame's signature.
    template <class... Values>
    void Sign(const Values&... values);
    void SignText(const std::string& text);
    void Note(const std::string& sprite, int textureWidth, int textureHeight,
              const SDL_FRect& target, bool blended);

    SDL_Renderer* renderer_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<FontCache> fonts_;
    std::vector<DrawRecord>* records_ = nullptr;
    // The 9-slice layouts drawn in the frame before and in this one.
    std::unordered_set<std::string> slicesBefore_, slicesNow_;
    int drawnScene_ = -1;  // the active scene of the frame drawn last
    ScreenSize output_;
    // The current mapping; the screen's own (fit_), or cover_ for a backdrop.
    float scale_ = 0.5f;
    float offsetX_ = 0, offsetY_ = 0;
    Mapping fit_, cover_;
    bool bars_ = false;      // the screen leaves bars in the output
    bool covering_ = false;  // cover_ is the current mapping
    // While set, nothing is drawn: the sprites the frame needs are only
    // handed to the cache's workers, all at once, before the frame draws.
    bool preparing_ = false;
    bool opaqueCover_ = false;  // the image being drawn is the frame's cover
    // What the frame prepared would draw, and what the output shows.
    std::uint64_t signature_ = 0, drawnSignature_ = 0;
    bool drawnValid_ = false;
};

}  // namespace tb
