#pragma once

#include <cstddef>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace tb {

// SVG sprites of content/sprites rasterised at the size they are drawn at
// (scaling at draw time is slow with the software renderer), kept within a
// budget of bytes, the least recently drawn going first.
//
// Sizes are grouped in classes about 6 % apart, one rasterisation each: a
// sprite whose size animates (a tile popping in) is drawn from the nearest
// class's texture, scaled, instead of being rasterised at every size it
// passes. A size asked for in several frames running is at rest, and its
// class is rasterised again at exactly that size, so resting sprites are
// copied unscaled.
//
// A sprite larger than the window (the backdrop behind a board zoomed in
// on a narrow level) is rasterised only in its visible part, at the visible
// size (GetPart), so no texture is ever larger than the window. Sprites are
// not capped at their own size at the reference resolution: a zoomed-in tile
// is drawn far larger than that (a 128-pixel tile fills most of the window's
// width on a one-column board), and raising it from a smaller texture would
// blur what the player looks at; rasterising the vector art at the drawn size
// keeps it sharp and costs no more than the window's pixels.
class SvgWorkers;

class SpriteCache {
  public:
    struct Texture {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;  // the texture's own size
        bool opaque = false;        // no transparent pixel: may be copied without blending
        explicit operator bool() const { return texture != nullptr; }
    };
    // A part of a sprite in fractions of its own width and height.
    struct Part {
        float x = 0, y = 0, width = 1, height = 1;
    };

    SpriteCache(SDL_Renderer* renderer, size_t budgetBytes);
    ~SpriteCache();
    SpriteCache(const SpriteCache&) = delete;
    SpriteCache& operator=(const SpriteCache&) = delete;

    // Call once a frame, before drawing: textures drawn in the current frame
    // or the one before are never dropped for the budget. Sprites prepared
    // on the workers (Prepare) that are ready by now are kept from here on.
    void BeginFrame();
    // Keeps the prepared sprites that are ready by now (BeginFrame does too),
    // for a frame that draws nothing.
    void CollectPrepared();
    // Call after BeginFrame in the first frame of a new scene, once it is
    // prepared: the textures the last frame did not show and this one does
    // not draw are dropped, however much of the budget is left, so that the
    // last scene's backdrop (drawn or only prepared under a curtain) is not
    // kept beside the new one's. What stays on the screen across the change
    // (the curtain, its glow and logo) and what the new scene draws too stay.
    void BeginScene();
    // Call before preparing the first frame of a new scene: the jobs that
    // preparing asks for start only once BeginScene has dropped the last
    // scene's textures (or when CollectPrepared or a texture wanted now
    // needs them), so that the two scenes' pixels never exist at once.
    void HoldJobsForScene();
    // Starts rasterising the sprite at w x h (or that part of it) on a
    // worker thread, unless a texture of its size class is kept or is being
    // made: Get and GetPart then find it made, or wait for it.
    void Prepare(const std::string& sprite, int width, int height);
    void PreparePart(const std::string& sprite, Part part, int width, int height);
    void PrepareBand(const std::string& sprite, Part band, int width, int height);
    // Whether a sprite of the last frame drawn was drawn from a texture of
    // another size, still to be rasterised at its own once it holds.
    bool Settling() const { return settling_; }
    // The share of the sprite's height, from its top, whose rows have no
    // transparent pixel (a curtain is opaque down to its hem): 0 to 1, from
    // a small rasterisation made once per sprite.
    float OpaqueTopShare(const std::string& sprite);
    // The sprite for drawing at w x h pixels: a texture of exactly that size,
    // or, while the size changes frame to frame, one of a size near it (of
    // a share of it, for smooth art marked so: drawn stretched).
    // Empty (logged once) when the file is missing or cannot be read.
    Texture Get(const std::string& sprite, int width, int height);
    // The sprite for drawing at w x h pixels while it is scaled from its own
    // layout size, base w x h (a popup growing in): the texture at the base
    // size, drawn scaled, so that an animation rasterises it once. A size
    // held for several frames running is at rest and gets its own texture,
    // as in Get, as does one of a class already kept.
    Texture GetScaled(const std::string& sprite, int width, int height, int baseWidth,
                      int baseHeight);
    // What GetScaled would rasterise, handed to the workers (see Prepare).
    void PrepareScaled(const std::string& sprite, int width, int height, int baseWidth,
                       int baseHeight);
    // The given part of the sprite, rasterised at exactly w x h pixels: the
    // part of it in view. Another part of it kept and not drawn in this
    // frame is dropped as soon as the new part is made (it moved).
    Texture GetPart(const std::string& sprite, Part part, int width, int height);
    // A band of rows of the sprite, as GetPart, kept beside the other bands
    // of it: a band of BandRows(w) rows, or the rest, at whole rows of the
    // sprite drawn (see BandsInto), has the pixels of those rows of the whole.
    Texture GetBand(const std::string& sprite, Part band, int width, int height);
    // A texture of w x h pixels composed from sprites (a 9-slice panel laid
    // out at one size), kept under `name` within the same budget. `compose`
    // draws it while it is the render target, cleared to transparent; it is
    // called only when no texture of that name and size is kept. Empty when
    // the renderer cannot draw into a texture.
    Texture GetComposed(const std::string& name, int width, int height,
                        const std::function<void()>& compose);
    // The composed texture of that name and size if one is kept, else empty.
    Texture FindComposed(const std::string& name, int width, int height);
    // Drops composed textures not drawn in this frame or the one before (a
    // closed popup's panel, one that changed size): each is as big as its
    // panel, and there are seldom more than a few drawn at once.
    void DropComposedNotDrawnLately();
    // The sprite's own size in pixels (its SVG width and height), or nothing.
    std::optional<std::pair<int, int>> NaturalSize(const std::string& sprite);
    void Clear();
    void SetBudget(size_t budgetBytes) { budgetBytes_ = budgetBytes; }

    size_t Size() const { return entries_.size(); }
    size_t Bytes() const { return bytes_; }
    // Jobs started and not yet kept.
    size_t PendingJobs() const { return pending_.size(); }
    // Rasterisations made since the cache was created.
    long long Rasterisations() const { return rasterisations_; }
    // Sizes are grouped in classes: equal classes share one texture.
    static int SizeClass(int pixels);
    // Rows of a band at that width: a texture bigger than a band is
    // rasterised band by band, and a sprite drawn in bands of these rows
    // (GetPart) has the pixels of one rasterised whole.
    static int BandRows(int width);

  private:
    // sprite, class (or exact size) of width and height, part in 1/65536ths (all 0: whole)
    using Key = std::tuple<std::string, int, int, int, int, int, int>;
    struct Entry {
        Texture texture;
        size_t bytes = 0;
        std::pair<int, int> size{0, 0};    // the size it was rasterised for
        unsigned long long lastFrame = 0;  // drawn, or prepared for the coming frame
        unsigned long long lastShown = 0;  // drawn
        bool band = false;                 // a band of rows (GetBand)
        // Another size of the class asked for in frames running: a sprite
        // come to rest there (a new level's cells) once the run is long enough.
        std::pair<int, int> restSize{0, 0};
        unsigned long long restLastFrame = 0;
        int restFrames = 0;
        std::list<Key>::iterator recent;
    };

    // The size the sprite is rasterised at for drawing at w x h: that size,
    // or a share of it for smooth art marked `data-raster-scale`.
    std::pair<int, int> RasterSize(const std::string& sprite, int width, int height);
    std::map<std::string, float> rasterScales_;
    // Get and Prepare at the size rasterised.
    Texture GetWhole(const std::string& sprite, int width, int height);
    void PrepareWhole(const std::string& sprite, int width, int height);
    // The sprite's file, read once; null when it cannot be drawn.
    const std::string* Source(const std::string& sprite);
    Entry& Store(const Key& key, Texture texture, std::pair<int, int> size);
    void PrepareCut(const std::string& sprite, Part part, int width, int height, bool band);
    Texture GetCut(const std::string& sprite, Part part, int width, int height, bool band);
    // A sprite being rasterised on a worker (or about to be, here), at w x h.
    struct Pending;
    Key WholeKey(const std::string& sprite, int width, int height) const;
    Key PartKeyOf(const std::string& sprite, Part part, int width, int height) const;
    // The one way a sprite is rasterised, on the main thread or a worker.
    Pending StartJob(const std::string& svg, std::optional<Part> part, int width, int height);
    // Waits for the job (running it here if no worker has started it) and
    // makes its texture; empty when it failed.
    Texture FinishJob(Pending& pending);
    // Whether every job of it has finished, without waiting.
    bool Done(const Pending& pending) const;
    // Starts the job for the key, after making room for it; `comingFrame`:
    // the frame it is wanted for (what that frame draws is not dropped).
    void Start(const Key& key, const std::string& svg, std::optional<Part> part, int width,
               int height, unsigned long long comingFrame, bool band = false);
    // Drops the other parts kept of the key's sprite (not its bands) that
    // are not wanted in the coming frame.
    void DropOtherParts(const Key& key, unsigned long long comingFrame);
    // Keeps the key's texture, made now or taken from its worker; false
    // (logged once, the sprite not tried again) when it cannot be made.
    bool MakeNow(const Key& key, const std::string& sprite, std::optional<Part> part, int width,
                 int height, bool band = false);
    // Whether a texture of the key is kept, then kept as drawn in the coming frame.
    bool Wanted(const Key& key);
    // Keeps the pending job's texture (waiting for it first); false when there is none.
    bool Adopt(const Key& key);
    bool AdoptFinished(std::map<Key, Pending>::iterator pending);
    void DropPending();
    // Keeps the jobs finished by now.
    void CollectFinished();
    std::map<std::string, float> opaqueTops_;
    // Whether the scaled size has been asked for in enough frames running
    // to be at rest (counting this frame's asking when `count`).
    bool ScaledAtRest(const Key& key, std::pair<int, int> size, bool count);
    struct ScaledRun {
        std::pair<int, int> size{0, 0};
        unsigned long long lastFrame = 0;
        int frames = 0;
    };
    std::map<Key, ScaledRun> scaledRuns_;
    bool settling_ = false;
    void Touch(Entry& entry);
    void Drop(std::map<Key, Entry>::iterator entry);
    // Drops the least recently drawn textures until `incomingBytes` more fit
    // the budget, sparing those drawn in this frame or the one before. Called before a texture
    // is made, so that one it replaces (the last scene's backdrop) is freed
    // before the new one's pixels exist, not after.
    void KeepWithinBudget(size_t incomingBytes = 0);

    SDL_Renderer* renderer_;
    size_t budgetBytes_;
    bool inPlace_;  // big textures are written in place (see StartJob)
    size_t bytes_ = 0;
    unsigned long long frame_ = 1;
    long long rasterisations_ = 0;
    std::map<Key, Entry> entries_;
    std::list<Key> recent_;  // most recently drawn first
    std::set<Key> composed_;
    std::map<std::string, std::optional<std::string>> sources_;
    std::map<std::string, std::optional<std::pair<int, int>>> naturalSizes_;
    std::unique_ptr<SvgWorkers> workers_;
    std::map<Key, Pending> pending_;
    // Jobs asked for while a new scene's first frame is prepared, started
    // after the last scene's textures are dropped (see HoldJobsForScene).
    struct Held {
        Key key;
        std::optional<Part> part;
        int width, height;
        unsigned long long comingFrame;
        bool band;
    };
    bool holding_ = false;
    std::vector<Held> held_;  // in the order asked for: the first drawn first
    std::set<Key> heldKeys_;
    void StartHeld();

  public:
    // Whether a sprite handed to the workers (Prepare) is still being made.
    bool Preparing() const;
    // Sets what Settling() says from here on, so that the renderer can tell
    // which of a frame's steps drew a sprite from a texture of another size.
    void RestartSettling(bool settling) { settling_ = settling; }
};

}  // namespace tb
