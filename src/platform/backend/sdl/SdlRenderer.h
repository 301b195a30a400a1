#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/backend/sdl/FrameDamage.h"
#include "platform/backend/sdl/HeapTrim.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/VisibleStrips.h"
#include "platform/core/Math.h"
#include "platform/engine/Backend.h"
#include "platform/render/ParticleBudget.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_FRect;
struct SDL_Rect;

namespace tb {

class SpriteCache;
class FontCache;
class TintedCopies;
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
//
// A frame is a list of steps: the background, each world layer, each UI
// graphic. The steps at the bottom of the frame that drew the same in the
// frame before (the backdrop and the board's cells under falling tiles, a
// board under a dim and a popup whose stars still spin) are drawn once into
// a texture of the output's size, the static layer, and copied from it while
// they stay the same. The layer starts with an opaque step (the background or
// the frame's cover) and holds only sprites drawn at their own size, so its
// copy has the very pixels drawing the steps would leave.
//
// On the software renderer the output keeps the last frame's pixels: a frame
// redraws only the part its changed steps damage (FrameDamage), clipped to
// it, when that is less than most of the output.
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
    // (The static layer, a texture of its own, is kept.)
    void Invalidate() { drawnValid_ = false; }
    // Renders the scene and saves it as a PNG at path; false (logged) when
    // it cannot be read back, encoded or written completely.
    bool SaveScreenshot(SceneGraph& graph, const std::string& path);

    // The output's pixels as they are, row by row (ARGB); empty when they
    // cannot be read.
    std::vector<std::uint32_t> OutputPixels() const;

    // Output pixels to reference pixels.
    Vec2 ToReference(float x, float y) const;
    // Reference pixels to output pixels.
    Vec2 FromReference(Vec2 reference) const {
        return {reference.x * scale_ + offsetX_, reference.y * scale_ + offsetY_};
    }
    ScreenSize Output() const;
    SpriteCache& Sprites() { return *sprites_; }
    // Steps the last frame drawn copied from the static layer (0: none).
    int LayerSteps() const { return layerStepsDrawn_; }
    // Whether the last frame drawn dimmed its copy of the layer instead of filling a dim.
    bool DimmedLayer() const { return dimmedLayer_; }
    // The output pixels the last frame drawn redrew (all of them for a whole frame).
    long long RedrawnPixels() const { return redrawnPixels_; }
    // Whether frames may redraw only their damage (on by default where the
    // output keeps its pixels); off, every frame is drawn whole.
    void AllowPartialFrames(bool allow) { partialAllowed_ = allow && keepsPixels_; }
    // While set, every fill and copy of the frames rendered is appended there
    // (and every step is drawn: no static layer).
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
    // A label as drawn: its outline's and its own texture, where each goes.
    struct PlacedText;
    std::optional<PlacedText> PlaceText(const Text& text);
    float ToPixels(float reference) const { return reference * scale_; }
    // Mixes what decides a draw's pixels into the frame's signature.
    template <class... Values>
    void Sign(const Values&... values);
    void SignText(const std::string& text);
    // Starts the frame's next step (ending the one before); in a drawing
    // pass, whether the step is drawn in it.
    bool BeginStep();
    void CloseStep();
    // Widens the step's bounds (output pixels) by what it draws, while preparing.
    void Grow(const SDL_FRect& rect);
    void GrowAll();
    // Chooses whether the frame copies the static layer, composes it anew
    // (only if `compose`) or draws every step; `first` is the frame's first
    // drawn step (opaque).
    void StartLayer(int first, bool compose);
    // The part of the output the frame redraws, from its steps and those of
    // the frame drawn last; `first` as for StartLayer.
    FrameDamage::Plan PlanDamage(int first, bool sceneChanged);
    // Remembers what the frame drawn holds, step by step, for the next one's damage.
    void RememberDrawn(int first, const FrameDamage::Plan& plan);
    // Notes for the damage of frames to come whether the draw being made is
    // stretched (not clip-exact; a texture width of 0 is a fill) or settling.
    void MarkDraw(int textureWidth, int textureHeight, const SDL_FRect& target,
                  bool settling = false);
    // The layer's steps are drawn: back to the output, the layer copied there.
    void FinishLayer();
    // Copies the layer to the output, dimmed by the step after it if that is a dim.
    void CopyLayer();
    // The steps of the layer `members` clear of the steps outside it drawn
    // before them, or -1 when one overlaps such a step.
    int LayerFits(const std::vector<char>& members, int first) const;
    // The frame's steps as the pass draws them (all, the layer's or the rest).
    void DrawSteps(SceneGraph& graph, const std::vector<Graphic*>& order,
                   std::optional<size_t> cover, Color background);
    void SetClip(const SDL_Rect* clip);
    // Sets the clip rectangle set last again (after drawing into another texture).
    void RestoreClip();
    void DropLayer();
    // A copy of a sprite's texture, drawn at width x height and turned by
    // `angle` degrees (clockwise), on a canvas holding all of it; made once by the renderer's own
    // turning and then copied unturned, as turning on the software path makes a new surface at
    // every draw. Null when the copies would take too much memory.
    struct TurnedCopy {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the canvas
        unsigned long long used = 0;
        // A long sprite turned on the diagonal leaves most of its canvas
        // clear: then only the bands that hold pixels are kept, packed one
        // above the other in `texture`, and drawn one by one (empty: the
        // texture is the whole canvas).
        std::vector<VisibleStrip> strips;
        long long pixels = 0;  // of the texture kept
    };
    const TurnedCopy* Turned(const std::string& sprite, SDL_Texture* texture, int width, int height,
                             double angle);
    // Draws the texture (width x height, its own size) turned by `angle`
    // about the centre of `target` (the unturned rectangle); through a turned
    // copy when the angle is a whole quarter turn or when `steps` is set
    // (the angle rounded to 360 / steps degrees: small spinning particles),
    // and at a whole eighth turn (a beam along a diagonal).
    void CopyTurned(const std::string& sprite, const SpriteCache::Texture& texture,
                    const SDL_FRect& target, double angle, int steps);
    void DropTurned(bool all);
    // Whether a covering image drawn with its top left there has moved in
    // the last frames (a curtain falling or rising); counted while preparing.
    bool RecentlyMoved(const Image& image, float left, float top);
    void Note(const std::string& sprite, int textureWidth, int textureHeight,
              const SDL_FRect& target, bool blended);

    SDL_Renderer* renderer_;
    std::unique_ptr<SpriteCache> sprites_;
    std::unique_ptr<FontCache> fonts_;
    HeapTrim heapTrim_;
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
    // What the step being prepared draws; what the frame drawn last drew.
    std::uint64_t signature_ = 0, drawnSignature_ = 0;
    bool drawnValid_ = false;
    bool partPicture_ = false;  // the output holds a frame redrawn only in part

    // The frame's steps: what each drew (its signature) and where (its
    // bounds in output pixels), in this frame and the frame prepared before.
    std::vector<std::uint64_t> stepSignatures_, stepSignaturesBefore_;
    struct Box {
        float x = 0, y = 0, w = 0, h = 0;
    };
    std::vector<Box> stepBounds_;
    Box stepBound_;
    // Per step: the alpha (0-254) of a black fill over the whole output, or -1.
    std::vector<int> stepDims_;
    int stepDim_ = -1;
    int dimmedStep_ = -1;  // the dim the layer's copy stood for in this frame
    bool dimmedLayer_ = false;
    std::uint64_t frameSignature_ = 0;
    int step_ = 0;
    int worldSteps_ = 0;  // steps of the world: after the background, before the UI
    // The static layer: the steps marked in inLayer_, drawn into layer_ in
    // their order, valid while each draws what it drew then (layerSignatures_).
    SDL_Texture* layer_ = nullptr;
    bool layerValid_ = false;
    int layerFirst_ = 0;
    std::vector<char> inLayer_;
    std::vector<std::uint64_t> layerSignatures_;
    enum class Pass { All, Layer, Rest };
    Pass pass_ = Pass::All;
    int framesWithoutLayer_ = 0;
    int layerStepsDrawn_ = 0;
    // 9-slice placements drawn into the layer (kept as drawn while it is copied).
    std::vector<std::string> layerSlices_;
    // The clip rectangle set last, to set again after drawing into the layer.
    bool clipped_ = false;
    int clip_[4] = {0, 0, 0, 0};

    // The damage: what the output holds, and the part of it the frame being
    // drawn redraws (its draws clipped to it, except into the layer).
    FrameDamage damage_;
    bool keepsPixels_ = false;  // the software renderer: the output keeps its pixels
    bool partialAllowed_ = false;
    bool damaging_ = false;
    bool asking_ = false;  // the step outside the damage only asks for its sprites
    FrameDamage::Area damageArea_;
    long long redrawnPixels_ = 0;
    // Per step of the frame being drawn: whether it was drawn (kDrawn), a
    // copy of it stretched (kStretched), it settles (kSettling, see FrameDamage).
    // A sprite was rasterised while drawing it (kRasterised).
    static constexpr char kDrawn = 1, kStretched = 2, kSettling = 4, kRasterised = 8;
    std::vector<char> stepDraws_;
    long long rasterisedBeforeStep_ = 0;
    int lastDrawnStep_ = -1;
    // Flags the step drawn last as having rasterised, if a sprite was since it began.
    void NoteRasterised();
    // Per step: the sprite it draws (a hash of its name, 0 for none).
    std::vector<size_t> stepSprites_;
    size_t stepSprite_ = 0;
    // The frame's steps as the damage sees them (signatures and bounds).
    std::vector<FrameDamage::Step> FrameSteps() const;
    // The bounds of the steps not redrawn whole that draw a sprite
    // rasterised while drawing the damage (its size class's texture may be
    // made anew); `unknown` when it is not known for which step one was made.
    FrameDamage::Area RasterisedForOthers(const std::vector<FrameDamage::Step>& steps,
                                          long long rasterisedBefore, bool& unknown) const;
    // The 9-slice placements each step drew (or holds from the frame before).
    std::vector<std::vector<std::string>> stepSlices_, stepSlicesBefore_;
    // Whether a sprite of the steps drawn before the current one stood in
    // for another size (Settling() is restarted at every step).
    bool settledBefore_ = false;
    // In the prepare pass: the frame's cover (UI index) and whether the
    // graphic being prepared lies under it.
    std::optional<size_t> preparedCover_;
    bool underCover_ = false;

    // Where covering images were drawn lately, and when they last moved.
    struct Motion {
        float left = 0, top = 0;
        unsigned long long seen = 0, moved = 0;
        bool recent = false;
    };
    std::unordered_map<const Image*, Motion> motion_;
    // Turned copies by sprite, texture size and angle; their pixels in all.
    std::unordered_map<std::string, TurnedCopy> turned_;
    long long turnedPixels_ = 0;
    // Particles: tinted, faded copies of their textures, and the frame's
    // room for their pixels shared among the bursts.
    std::unique_ptr<TintedCopies> tinted_;
    ParticleBudget particleBudget_;
    unsigned long long frameNumber_ = 0;
};

}  // namespace tb
