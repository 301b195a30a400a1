#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

#include "platform/core/Math.h"
#include "platform/engine/Backend.h"

struct SDL_Renderer;
struct SDL_FRect;

namespace tb {

class SpriteCache;
class FontCache;
class SceneGraph;
class Text;
class Image;
class ParticleBurst;
class Camera;
class SpriteRenderer;

// Draws the scene through an SDL renderer: the camera's background, the
// world's sprites and particle bursts by sorting order, then the UI canvases.
// Everything is laid out at 1080 x 1920 and scaled to the output with the
// aspect kept (bars around it). Sprites are rasterised at the size they are
// drawn at and copied unscaled at rest; opaque fills and sprites are copied
// without blending.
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
    void Render(SceneGraph& graph);
    // Renders the scene and saves it as a PNG at path; false (logged) when
    // it cannot be read back, encoded or written completely.
    bool SaveScreenshot(SceneGraph& graph, const std::string& path);

    // Output pixels to reference pixels.
    Vec2 ToReference(float x, float y) const;
    ScreenSize Output() const;
    SpriteCache& Sprites() { return *sprites_; }
    // While set, every fill and copy of the frames rendered is appended there.
    void RecordDraws(std::vector<DrawRecord>* records) { records_ = records; }

  private:
    void DrawSprites(SceneGraph& graph);
    void DrawSprite(const SpriteRenderer& sprite, const Camera& camera);
    void DrawBurst(const ParticleBurst& burst, const Camera& camera);
    void DrawUi();
    void DrawImage(const Image& image);
    // Draws a 9-slice image; false when its sprite has no size to slice.
    bool DrawSliced(const Image& image, const SDL_FRect& target);
    void DrawText(const Text& text);
    float ToPixels(float reference) const { return reference * scale_; }
    void Note(const std::string& sprite, int textureWidth, int textureHeight,
              const SDL_FRect& target, bool blended);

    SDL_Renderer* renderer_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<FontCache> fonts_;
    std::vector<DrawRecord>* records_ = nullptr;
    // The 9-slice layouts drawn in the frame before and in this one.
    std::unordered_set<std::string> slicesBefore_, slicesNow_;
    ScreenSize output_;
    float scale_ = 0.5f;
    float offsetX_ = 0, offsetY_ = 0;
};

}  // namespace tb
