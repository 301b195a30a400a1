#include "platform/backend/sdl/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <regex>
#include <sstream>
#include <thread>
#include <vector>

#include "platform/backend/sdl/ContentFile.h"
#include "platform/backend/sdl/SvgWorkers.h"
#include "platform/files/Files.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

// Sprites are a few kilobytes of SVG; anything much larger is not one.
constexpr std::uintmax_t kMaxSpriteBytes = 4 * 1024 * 1024;
// A size asked for in this many frames running is a size at rest.
constexpr int kFramesAtRest = 4;
// A texture larger than this is rasterised in bands of about this size, so
// that its pixels exist once, not also in a whole surface beside it.
constexpr size_t kBandBytes = 2u << 20;
// Part fractions are keyed in steps this fine.
constexpr float kPartSteps = 65536.0f;

// Both factors are widened before multiplying, so that a large size does not overflow int. Four
// bytes are counted per pixel.
size_t TextureBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

// Makes fractions comparable as map keys: 0.25 becomes 16384 and 1 becomes 65536. Fractions that
// round to the same step share one texture.
int PartKey(float fraction) {
    return static_cast<int>(std::lround(fraction * kPartSteps));
}

// Fixed notation with a decimal point, as the viewBox attribute needs; no exponent can appear for
// very small or large values.
std::string Number(double value) {
    return fmt::format("{:.4f}", value);
}

// The SVG with its root element's viewBox narrowed to the given part and
// stretched over width x height pixels (a sprite may be drawn at another
// aspect than its own), so that the rasteriser draws only that part, exactly
// at that size. Nothing when the root element cannot be read.
std::optional<std::string> CroppedSvg(const std::string& svg, SpriteCache::Part part, int width,
                                      int height) {
    // The whitespace or '>' after the name keeps longer element names that merely begin with "svg"
    // from matching.
    static const std::regex root(R"(<svg[\s>])");
    std::smatch match;
    if (!std::regex_search(svg, match, root)) {
        return std::nullopt;
    }
    const size_t start = static_cast<size_t>(match.position(0));
    const size_t end = svg.find('>', start);
    if (end == std::string::npos) {
        return std::nullopt;
    }
    // The tag is cut before its '>', so the text from `end` on can be appended again unchanged.
    std::string tag = svg.substr(start, end - start);
    double box[4] = {0, 0, 0, 0};
    // Each pattern demands whitespace before the attribute name, so that stroke-width, for
    // example, is not taken for width.
    static const std::regex viewBox(R"(\sviewBox\s*=\s*["']([^"']*)["'])");
    static const std::regex widthAttribute(R"(\swidth\s*=\s*["']\s*([0-9.]+))");
    static const std::regex heightAttribute(R"(\sheight\s*=\s*["']\s*([0-9.]+))");
    if (std::regex_search(tag, match, viewBox)) {
        std::string numbers = match[1].str();
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        if (!(in >> box[0] >> box[1] >> box[2] >> box[3])) {
            return std::nullopt;
        }
    } else if (std::smatch w, h; std::regex_search(tag, w, widthAttribute) &&
                                 std::regex_search(tag, h, heightAttribute)) {
        // Without a viewBox the user units are the pixels of width and height, with the origin at
        // 0, 0. Only the leading number is read; a unit after it is ignored.
        box[2] = std::stod(w[1].str());
        box[3] = std::stod(h[1].str());
    }
    // Also catches a root with neither a viewBox nor both sizes, as the box then still holds its
    // zeros.
    if (box[2] <= 0 || box[3] <= 0) {
        return std::nullopt;
    }
    // The old attributes must go before the new ones are inserted, since an XML element may not
    // carry the same attribute twice.
    static const std::regex sizing(
        R"(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))");
    tag = std::regex_replace(tag, sizing, "");
    // Position 4 is just behind "<svg". With a viewBox of 0 0 128 128 and the part 0, 0.5, 1,
    // 0.25, the new viewBox is 0 64 128 32, which preserveAspectRatio="none" stretches over the
    // whole width x height.
    tag.insert(4, fmt::format(
                      R"( viewBox="{} {} {} {}" width="{}" height="{}" preserveAspectRatio="none")",
                      Number(box[0] + box[2] * part.x), Number(box[1] + box[3] * part.y),
                      Number(box[2] * part.width), Number(box[3] * part.height), width, height));
    return svg.substr(0, start) + tag + svg.substr(end);
}

// The size the rasteriser gives the SVG when asked for none (its root's
// width and height in pixels, or its viewBox's where they are missing,
// rounded up), read from the root element: nothing when it sizes itself
// otherwise (other units, percentages), or not at all.
std::optional<std::pair<int, int>> DeclaredSize(const std::string& svg) {
    static const std::regex root(R"(<svg[\s>][^>]*>)");
    std::smatch match;
    if (!std::regex_search(svg, match, root)) {
        return std::nullopt;
    }
    const std::string tag = match[0].str();
    const auto length = [&tag](const char* name) -> std::optional<double> {
        const std::regex attribute(std::string(R"(\s)") + name +
                                   R"(\s*=\s*["']\s*([0-9.]+)\s*(px)?\s*["'])");
        const std::regex present(std::string(R"(\s)") + name + R"(\s*=)");
        std::smatch value;
        if (std::regex_search(tag, value, attribute)) {
            return std::stod(value[1].str());
        }
        return std::regex_search(tag, present) ? std::optional<double>(-1) : std::nullopt;
    };
    std::optional<double> width = length("width"), height = length("height");
    if ((width && *width < 0) || (height && *height < 0)) {
        return std::nullopt;  // a length the rasteriser converts itself
    }
    if (!width || !height) {
        static const std::regex viewBox(R"(\sviewBox\s*=\s*["']([^"']*)["'])");
        std::smatch box;
        if (!std::regex_search(tag, box, viewBox)) {
            return std::nullopt;
        }
        std::string numbers = box[1].str();
        std::replace(numbers.begin(), numbers.end(), ',', ' ');
        std::istringstream in(numbers);
        double x = 0, y = 0, w = 0, h = 0;
        if (!(in >> x >> y >> w >> h)) {
            return std::nullopt;
        }
        width = width.value_or(w);
        height = height.value_or(h);
    }
    if (*width <= 0 || *height <= 0 || *width > 1e6 || *height > 1e6) {
        return std::nullopt;
    }
    return std::make_pair(static_cast<int>(std::ceil(static_cast<float>(*width))),
                          static_cast<int>(std::ceil(static_cast<float>(*height))));
}

SDL_Surface* LoadSvg(const std::string& svg, int width, int height) {
    SDL_RWops* memory = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = memory ? IMG_LoadSizedSVG_RW(memory, width, height) : nullptr;
    if (memory) {
        SDL_RWclose(memory);
    }
    return surface;
}

// The part at exactly w x h written into `pixels` (w x h of `format`, rows
// `pitch` apart) band by band, so that no whole surface of it exists beside
// them: every `stride`-th band from band `first`, so that several threads
// can share one sprite's bands. False when a band cannot be made.
bool BandsInto(const std::string& svg, SpriteCache::Part part, int width, int height, void* pixels,
               int pitch, Uint32 format, bool& opaque, int first = 0, int stride = 1) {
    const int bandRows = SpriteCache::BandRows(width);
    opaque = true;
    for (int top = first * bandRows; top < height; top += stride * bandRows) {
        const int rows = std::min(bandRows, height - top);
        const SpriteCache::Part band =
            bandRows >= height ? part
                               : SpriteCache::Part{part.x, part.y + part.height * top / height,
                                                   part.width, part.height * rows / height};
        const std::optional<std::string> cropped = CroppedSvg(svg, band, width, rows);
        SDL_Surface* surface = cropped ? LoadSvg(*cropped, width, rows) : nullptr;
        const bool fits =
            surface && surface->w == width && surface->h == rows && !SDL_MUSTLOCK(surface) &&
            SDL_ConvertPixels(width, rows, surface->format->format, surface->pixels, surface->pitch,
                              format, static_cast<Uint8*>(pixels) + top * pitch, pitch) == 0;
        opaque = opaque && fits && SvgWorkers::IsOpaque(surface);
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (!fits) {
            return false;
        }
    }
    return true;
}

// The part at exactly w x h as a surface of its own: one band is the
// rasteriser's own surface, more are written into one (see BandsInto).
SDL_Surface* BandedSurface(const std::string& svg, SpriteCache::Part part, int width, int height) {
    if (SpriteCache::BandRows(width) >= height) {
        const std::optional<std::string> cropped = CroppedSvg(svg, part, width, height);
        return cropped ? LoadSvg(*cropped, width, height) : nullptr;
    }
    SDL_Surface* result =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    bool opaque = false;
    if (result && !BandsInto(svg, part, width, height, result->pixels, result->pitch,
                             SDL_PIXELFORMAT_RGBA32, opaque)) {
        SDL_FreeSurface(result);
        result = nullptr;
    }
    return result;
}

// The sprite (or the part of it) rasterised at w x h as a surface, on any
// thread: a part, or a big sprite, in bands at exactly that size; a small
// one whole, stretched when laid out at another aspect than its own.
SDL_Surface* RasteriseSurface(const std::string& svg, std::optional<SpriteCache::Part> part,
                              int width, int height) {
    if (part) {
        return BandedSurface(svg, *part, width, height);
    }
    if (TextureBytes(width, height) > kBandBytes) {
        if (SDL_Surface* banded = BandedSurface(svg, SpriteCache::Part{}, width, height)) {
            return banded;
        }
    }
    SDL_Surface* surface = LoadSvg(svg, width, height);
    // The rasteriser keeps the sprite's aspect; one laid out at another
    // aspect is drawn stretched to its rectangle anyway, so it is rasterised
    // stretched, at exactly that size, and copied unscaled.
    if (surface && (std::abs(surface->w - width) > 1 || std::abs(surface->h - height) > 1)) {
        if (const std::optional<std::string> stretched =
                CroppedSvg(svg, SpriteCache::Part{}, width, height)) {
            if (SDL_Surface* exact = LoadSvg(*stretched, width, height)) {
                SDL_FreeSurface(surface);
                surface = exact;
            }
        }
    }
    return surface;
}

// Workers beside the main thread: a few, leaving a core to the rest of the game.
int WorkerThreads() {
    const unsigned cores = std::thread::hardware_concurrency();
    return static_cast<int>(std::clamp(cores > 1 ? cores - 1 : 0u, 0u, 3u));
}

}  // namespace

struct SpriteCache::Pending {
    // One job, or for a sprite written in place in bands, one a worker.
    std::vector<std::shared_ptr<SvgWorkers::Job>> jobs;
    std::pair<int, int> size;  // the size asked for
    // A big sprite or a part is written straight into this texture, locked meanwhile.
    SDL_Texture* texture = nullptr;
    bool band = false;  // a band of rows of the whole (GetBand)
};

namespace {

// Whether the renderer's textures are surfaces in memory, written in place
// when locked. Other renderers keep a copy of a streaming texture's pixels
// beside the texture for locking: their textures are uploaded from a surface
// freed at once.
bool WritesTexturesInPlace(SDL_Renderer* renderer) {
    SDL_RendererInfo info{};
    return renderer && SDL_GetRendererInfo(renderer, &info) == 0 &&
           (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

}  // namespace

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer),
      budgetBytes_(budgetBytes),
      inPlace_(WritesTexturesInPlace(renderer)),
      workers_(std::make_unique<SvgWorkers>(WorkerThreads())) {}

SpriteCache::~SpriteCache() {
    Clear();
    workers_.reset();
}

void SpriteCache::BeginFrame() {
    ++frame_;
    settling_ = false;
    if (scaledRuns_.size() > 256) {
        std::erase_if(scaledRuns_,
                      [this](const auto& run) { return run.second.lastFrame + 1 < frame_; });
    }
    CollectFinished();
}

void SpriteCache::CollectPrepared() {
    StartHeld();
    CollectFinished();
}

void SpriteCache::HoldJobsForScene() {
    holding_ = true;
}

void SpriteCache::StartHeld() {
    holding_ = false;
    std::vector<Held> held;
    held.swap(held_);
    heldKeys_.clear();
    for (const Held& job : held) {
        const std::string* svg = Source(std::get<0>(job.key));
        if (svg && !entries_.contains(job.key) && !pending_.contains(job.key)) {
            Start(job.key, *svg, job.part, job.width, job.height, job.comingFrame, job.band);
        }
    }
}

void SpriteCache::CollectFinished() {
    for (auto pending = pending_.begin(); pending != pending_.end();) {
        const auto next = std::next(pending);
        if (Done(pending->second)) {
            AdoptFinished(pending);
        }
        pending = next;
    }
}

SpriteCache::Key SpriteCache::WholeKey(const std::string& sprite, int width, int height) const {
    return Key{sprite, SizeClass(width), SizeClass(height), 0, 0, 0, 0};
}

SpriteCache::Key SpriteCache::PartKeyOf(const std::string& sprite, Part part, int width,
                                        int height) const {
    return Key{sprite,
               width,
               height,
               PartKey(part.x),
               PartKey(part.y),
               PartKey(part.width),
               PartKey(part.height)};
}

SpriteCache::Pending SpriteCache::StartJob(const std::string& svg, std::optional<Part> part,
                                           int width, int height) {
    // A big one or a part is rasterised in bands straight into its texture's
    // pixels (the rasteriser's own format, which the renderer draws from
    // without a converted copy), so its pixels exist once.
    if (inPlace_ && (part || TextureBytes(width, height) > kBandBytes)) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height);
        void* pixels = nullptr;
        int pitch = 0;
        if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            const Part area = part.value_or(Part{});
            // The bands are shared among the workers: each writes rows of its own.
            const int bands = (height + BandRows(width) - 1) / BandRows(width);
            const int shares = std::max(1, std::min(workers_->Threads(), bands));
            Pending pending{{}, {width, height}, texture};
            for (int share = 0; share < shares; ++share) {
                pending.jobs.push_back(
                    workers_->Start([svg, area, width, height, pixels, pitch, share, shares](
                                        SDL_Surface*&, bool& opaque) {
                        return BandsInto(svg, area, width, height, pixels, pitch,
                                         SDL_PIXELFORMAT_RGBA32, opaque, share, shares);
                    }));
            }
            return pending;
        }
        if (texture) {
            SDL_DestroyTexture(texture);
        }
    }
    auto job = workers_->Start([svg, part, width, height](SDL_Surface*& surface, bool& opaque) {
        surface = RasteriseSurface(svg, part, width, height);
        opaque = surface && SvgWorkers::IsOpaque(surface);
        return surface != nullptr;
    });
    return Pending{{std::move(job)}, {width, height}};
}

bool SpriteCache::Done(const Pending& pending) const {
    return std::all_of(pending.jobs.begin(), pending.jobs.end(),
                       [this](const auto& job) { return workers_->Done(*job); });
}

SpriteCache::Texture SpriteCache::FinishJob(Pending& pending) {
    bool made = !pending.jobs.empty();
    bool opaque = made;
    for (const auto& share : pending.jobs) {
        workers_->Finish(*share);
        made = made && share->made;
        opaque = opaque && share->opaque;
    }
    Texture texture;
    if (pending.jobs.empty()) {
        return texture;
    }
    SvgWorkers::Job& job = *pending.jobs.front();
    if (pending.texture) {
        SDL_UnlockTexture(pending.texture);
        if (!made) {
            SDL_DestroyTexture(pending.texture);
            pending.texture = nullptr;
            return {};
        }
        texture = Texture{pending.texture, pending.size.first, pending.size.second, opaque};
        pending.texture = nullptr;
    } else if (job.surface) {
        texture.texture = SDL_CreateTextureFromSurface(renderer_, job.surface);
        texture.width = job.surface->w;
        texture.height = job.surface->h;
        texture.opaque = job.opaque;
        // Uploaded: the surface goes at once.
        SDL_FreeSurface(job.surface);
        job.surface = nullptr;
        if (!texture.texture) {
            return {};
        }
    } else {
        return {};
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    return texture;
}

void SpriteCache::Start(const Key& key, const std::string& svg, std::optional<Part> part, int width,
                        int height, unsigned long long comingFrame, bool band) {
    if (holding_) {
        if (heldKeys_.insert(key).second) {
            held_.push_back(Held{key, part, width, height, comingFrame, band});
        }
        return;
    }
    if (part && !band) {
        DropOtherParts(key, comingFrame);
    }
    // Room is made before the pixels exist, not after.
    KeepWithinBudget(TextureBytes(width, height));
    Pending pending = StartJob(svg, part, width, height);
    pending.band = band;
    pending_[key] = std::move(pending);
}

void SpriteCache::DropOtherParts(const Key& key, unsigned long long comingFrame) {
    // The visible part of a sprite that moved (a backdrop under a camera
    // settling) supersedes the part it showed before: that goes now, unless
    // the coming frame draws it too, so that two screens of one backdrop are
    // never kept. Bands stay: they are the rows of the whole.
    const std::string& sprite = std::get<0>(key);
    for (auto entry = entries_.lower_bound(Key{sprite, 0, 0, 0, 0, 0, 0});
         entry != entries_.end() && std::get<0>(entry->first) == sprite;) {
        const auto current = entry++;
        // Whole sprites are keyed with no part, composed ones with -1.
        const bool part = std::get<5>(current->first) > 0 && std::get<6>(current->first) > 0;
        if (part && !current->second.band && current->first != key &&
            current->second.lastFrame < comingFrame) {
            Drop(current);
        }
    }
}

void SpriteCache::Prepare(const std::string& sprite, int width, int height) {
    const auto [w, h] = RasterSize(sprite, width, height);
    PrepareWhole(sprite, w, h);
}

void SpriteCache::PrepareWhole(const std::string& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty()) {
        return;
    }
    const Key key = WholeKey(sprite, width, height);
    if (Wanted(key) || pending_.contains(key) || heldKeys_.contains(key)) {
        return;
    }
    if (const std::string* svg = Source(sprite)) {
        Start(key, *svg, std::nullopt, width, height, frame_ + 1);
    }
}

void SpriteCache::PreparePart(const std::string& sprite, Part part, int width, int height) {
    PrepareCut(sprite, part, width, height, false);
}

void SpriteCache::PrepareBand(const std::string& sprite, Part band, int width, int height) {
    PrepareCut(sprite, band, width, height, true);
}

void SpriteCache::PrepareCut(const std::string& sprite, Part part, int width, int height,
                             bool band) {
    if (width <= 0 || height <= 0 || sprite.empty() || part.width <= 0 || part.height <= 0) {
        return;
    }
    const Key key = PartKeyOf(sprite, part, width, height);
    if (Wanted(key) || pending_.contains(key) || heldKeys_.contains(key)) {
        return;
    }
    if (const std::string* svg = Source(sprite)) {
        Start(key, *svg, part, width, height, frame_ + 1, band);
    }
}

bool SpriteCache::Wanted(const Key& key) {
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return false;
    }
    // Prepared before the coming frame's BeginFrame: kept as drawn in it
    // (hidden under a curtain now, on the screen when it rises).
    found->second.lastFrame = frame_ + 1;
    recent_.splice(recent_.begin(), recent_, found->second.recent);
    return true;
}

bool SpriteCache::Adopt(const Key& key) {
    const auto pending = pending_.find(key);
    return pending != pending_.end() && AdoptFinished(pending);
}

bool SpriteCache::AdoptFinished(std::map<Key, Pending>::iterator pending) {
    const Key key = pending->first;
    const std::pair<int, int> size = pending->second.size;
    const bool band = pending->second.band;
    const Texture texture = FinishJob(pending->second);
    pending_.erase(pending);
    if (!texture) {
        return false;
    }
    if (entries_.contains(key)) {
        SDL_DestroyTexture(texture.texture);
        return true;
    }
    KeepWithinBudget();
    Store(key, texture, size).band = band;
    return true;
}

void SpriteCache::DropPending() {
    for (auto& [key, pending] : pending_) {
        if (const Texture texture = FinishJob(pending)) {
            SDL_DestroyTexture(texture.texture);
        }
    }
    pending_.clear();
}

float SpriteCache::OpaqueTopShare(const std::string& sprite) {
    if (const auto found = opaqueTops_.find(sprite); found != opaqueTops_.end()) {
        return found->second;
    }
    // A thin probe, stretched: rows count, not their width.
    constexpr int kProbeWidth = 32, kProbeRows = 256;
    float share = 0;
    const std::string* svg = Source(sprite);
    const std::optional<std::string> probe =
        svg ? CroppedSvg(*svg, Part{}, kProbeWidth, kProbeRows) : std::nullopt;
    if (SDL_Surface* surface = probe ? LoadSvg(*probe, kProbeWidth, kProbeRows) : nullptr) {
        const Uint32 mask = surface->format->Amask;
        int rows = 0;
        if (surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface)) {
            for (; rows < surface->h; ++rows) {
                const auto* row = reinterpret_cast<const Uint32*>(
                    static_cast<const Uint8*>(surface->pixels) + rows * surface->pitch);
                if (!std::all_of(row, row + surface->w,
                                 [mask](Uint32 pixel) { return (pixel & mask) == mask; })) {
                    break;
                }
            }
        }
        // A row short of the first that shows through, for the rounding of a
        // probe this coarse.
        share = rows >= surface->h
                    ? 1.0f
                    : static_cast<float>(std::max(0, rows - 1)) / static_cast<float>(surface->h);
        SDL_FreeSurface(surface);
    }
    opaqueTops_[sprite] = share;
    return share;
}

int SpriteCache::BandRows(int width) {
    return std::max(1,
                    static_cast<int>(kBandBytes / (static_cast<size_t>(std::max(width, 1)) * 4)));
}

// Rounds on a logarithmic scale, so classes are equally far apart in proportion. 100 and 103
// pixels both give 8 + 44 = 52, while 106 gives 53; 16, one octave above 8, gives 20.
int SpriteCache::SizeClass(int pixels) {
    // Small sizes are their own class; above, twelve classes an octave.
    constexpr int kExact = 8;
    if (pixels <= kExact) {
        return pixels;
    }
    return kExact + static_cast<int>(std::lround(std::log2(pixels / double(kExact)) * 12));
}

void SpriteCache::Clear() {
    held_.clear();
    heldKeys_.clear();
    holding_ = false;
    if (workers_) {
        DropPending();
    }
    for (auto& [key, entry] : entries_) {
        SDL_DestroyTexture(entry.texture.texture);
    }
    entries_.clear();
    recent_.clear();
    composed_.clear();
    bytes_ = 0;
}

std::pair<int, int> SpriteCache::RasterSize(const std::string& sprite, int width, int height) {
    auto found = rasterScales_.find(sprite);
    if (found == rasterScales_.end()) {
        // Smooth art (a dim's gradient) says so on its root element: it is
        // rasterised at that share of the size it is drawn at and stretched,
        // which looks the same and keeps a sixteenth of the pixels at 0.25.
        static const std::regex attribute(R"(<svg[^>]*\sdata-raster-scale\s*=\s*["']\s*([0-9.]+))");
        float scale = 1;
        std::smatch match;
        if (const std::string* svg = Source(sprite);
            svg &&
            std::regex_search(svg->cbegin(), svg->cbegin() + std::min<size_t>(svg->size(), 4096),
                              match, attribute)) {
            scale = std::clamp(std::strtof(match[1].str().c_str(), nullptr), 0.05f, 1.0f);
        }
        found = rasterScales_.emplace(sprite, scale).first;
    }
    const float scale = found->second;
    if (scale >= 1 || width <= 0 || height <= 0) {
        return {width, height};
    }
    return {std::max(1, static_cast<int>(std::lround(width * scale))),
            std::max(1, static_cast<int>(std::lround(height * scale)))};
}

// A failure is stored as an empty optional, which is why its warning appears once. The returned
// pointer survives later insertions, since map nodes do not move, but its text is gone once a
// caller resets that source.
const std::string* SpriteCache::Source(const std::string& sprite) {
    auto found = sources_.find(sprite);
    if (found == sources_.end()) {
        std::optional<std::string> bytes;
        const std::string path = Files::ContentPath("sprites/" + sprite + ".svg");
        if (IsLoadableContentFile(path, kMaxSpriteBytes, fmt::format("Sprite \"{}\"", sprite))) {
            bytes = Files::ReadText(path);
            if (!bytes) {
                Log::Warning(fmt::format("Sprite \"{}\" cannot be read from {}", sprite, path));
            }
        }
        found = sources_.emplace(sprite, std::move(bytes)).first;
    }
    return found->second ? &*found->second : nullptr;
}

SpriteCache::Entry& SpriteCache::Store(const Key& key, Texture texture, std::pair<int, int> size) {
    recent_.push_front(key);
    Entry& entry = entries_[key];
    entry.texture = texture;
    entry.size = size;
    entry.bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    entry.lastFrame = frame_;
    entry.lastShown = frame_;
    entry.recent = recent_.begin();
    bytes_ += entry.bytes;
    KeepWithinBudget();
    return entry;
}

void SpriteCache::Touch(Entry& entry) {
    entry.lastFrame = frame_;
    entry.lastShown = frame_;
    recent_.splice(recent_.begin(), recent_, entry.recent);
}

// The map entry goes last, since its key and list iterator are needed for the other erasures.
void SpriteCache::Drop(std::map<Key, Entry>::iterator entry) {
    SDL_DestroyTexture(entry->second.texture.texture);
    bytes_ -= entry->second.bytes;
    recent_.erase(entry->second.recent);
    composed_.erase(entry->first);
    entries_.erase(entry);
}

void SpriteCache::BeginScene() {
    for (auto entry = entries_.begin(); entry != entries_.end();) {
        const auto current = entry++;
        if (current->second.lastShown + 1 < frame_ && current->second.lastFrame < frame_) {
            Drop(current);
        }
    }
    StartHeld();
}

void SpriteCache::KeepWithinBudget(size_t incomingBytes) {
    while (bytes_ + incomingBytes > budgetBytes_ && !recent_.empty()) {
        auto oldest = entries_.find(recent_.back());
        if (oldest->second.lastFrame + 1 >= frame_) {
            return;  // everything left is drawn in this frame or the last
        }
        Drop(oldest);
    }
}

SpriteCache::Texture SpriteCache::Get(const std::string& sprite, int width, int height) {
    const auto [w, h] = RasterSize(sprite, width, height);
    return GetWhole(sprite, w, h);
}

SpriteCache::Texture SpriteCache::GetWhole(const std::string& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty()) {
        return {};
    }
    const Key key = WholeKey(sprite, width, height);
    if (!entries_.contains(key) && !MakeNow(key, sprite, std::nullopt, width, height)) {
        return {};
    }
    if (auto found = entries_.find(key); found != entries_.end()) {
        Entry& entry = found->second;
        Touch(entry);
        const std::pair<int, int> size{width, height};
        if (entry.size == size) {
            return entry.texture;
        }
        // Another size of the class: drawn from this texture until it has
        // been asked for in enough frames running to be a size at rest.
        if (entry.restSize == size) {
            if (entry.restLastFrame + 1 == frame_) {
                ++entry.restFrames;
            } else if (entry.restLastFrame != frame_) {
                entry.restFrames = 1;
            }
            entry.restLastFrame = frame_;
        } else if (entry.restLastFrame + 1 < frame_) {
            entry.restSize = size;  // the candidate before was not asked for lately
            entry.restLastFrame = frame_;
            entry.restFrames = 1;
        }
        if (entry.restSize != size || entry.restFrames < kFramesAtRest) {
            settling_ = true;
            return entry.texture;
        }
        const std::string* svg = Source(sprite);
        const size_t grown = TextureBytes(width, height);
        KeepWithinBudget(grown > entry.bytes ? grown - entry.bytes : 0);
        Pending job;
        if (svg) {
            job = StartJob(*svg, std::nullopt, width, height);
        }
        const Texture texture = job.jobs.empty() ? Texture{} : FinishJob(job);
        if (!texture) {
            return entry.texture;
        }
        SDL_DestroyTexture(entry.texture.texture);
        bytes_ -= entry.bytes;
        entry.texture = texture;
        entry.size = size;
        entry.bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
        entry.restFrames = 0;
        bytes_ += entry.bytes;
        KeepWithinBudget();
        return entry.texture;
    }
    return {};
}

bool SpriteCache::MakeNow(const Key& key, const std::string& sprite, std::optional<Part> part,
                          int width, int height, bool band) {
    if (holding_) {
        StartHeld();  // wanted now: the held jobs go first
    }
    if (!pending_.contains(key)) {
        const std::string* svg = Source(sprite);
        if (!svg) {
            return false;
        }
        Start(key, *svg, part, width, height, frame_, band);
    }
    if (Adopt(key)) {
        return true;
    }
    const std::string* svg = Source(sprite);
    if (!part) {
        Log::Warning(fmt::format("Sprite \"{}\" cannot be drawn: {}", sprite, SDL_GetError()));
    } else {
        // Rasterising it whole instead could take gigabytes: it is not drawn.
        Log::Warning(fmt::format("Sprite \"{}\" cannot be drawn in part: {}", sprite,
                                 svg && CroppedSvg(*svg, *part, 1, 1)
                                     ? SDL_GetError()
                                     : "its root element has no size"));
    }
    sources_[sprite].reset();  // not tried again
    return false;
}

bool SpriteCache::ScaledAtRest(const Key& key, std::pair<int, int> size, bool count) {
    ScaledRun& run = scaledRuns_[key];
    if (count) {
        if (run.size == size && run.lastFrame + 1 == frame_) {
            ++run.frames;
        } else if (run.size != size || run.lastFrame != frame_) {
            run.size = size;
            run.frames = 1;
        }
        run.lastFrame = frame_;
    }
    return run.size == size && run.lastFrame == frame_ && run.frames >= kFramesAtRest;
}

SpriteCache::Texture SpriteCache::GetScaled(const std::string& sprite, int drawnWidth,
                                            int drawnHeight, int drawnBaseWidth,
                                            int drawnBaseHeight) {
    const auto [width, height] = RasterSize(sprite, drawnWidth, drawnHeight);
    const auto [baseWidth, baseHeight] = RasterSize(sprite, drawnBaseWidth, drawnBaseHeight);
    const Key key = WholeKey(sprite, width, height);
    if (baseWidth <= 0 || baseHeight <= 0 || key == WholeKey(sprite, baseWidth, baseHeight) ||
        entries_.contains(key) || pending_.contains(key) ||
        ScaledAtRest(key, {width, height}, true)) {
        return GetWhole(sprite, width, height);
    }
    settling_ = true;
    return GetWhole(sprite, baseWidth, baseHeight);
}

void SpriteCache::PrepareScaled(const std::string& sprite, int drawnWidth, int drawnHeight,
                                int drawnBaseWidth, int drawnBaseHeight) {
    const auto [width, height] = RasterSize(sprite, drawnWidth, drawnHeight);
    const auto [baseWidth, baseHeight] = RasterSize(sprite, drawnBaseWidth, drawnBaseHeight);
    const Key key = WholeKey(sprite, width, height);
    if (baseWidth <= 0 || baseHeight <= 0 || key == WholeKey(sprite, baseWidth, baseHeight) ||
        entries_.contains(key) || pending_.contains(key)) {
        PrepareWhole(sprite, width, height);
        return;
    }
    // At rest from this frame on (the drawing pass counts it): its own size.
    const auto run = scaledRuns_.find(key);
    // (Called before BeginFrame: the last frame drawn is frame_.)
    if (run != scaledRuns_.end() && run->second.size == std::make_pair(width, height) &&
        run->second.lastFrame == frame_ && run->second.frames + 1 >= kFramesAtRest) {
        PrepareWhole(sprite, width, height);
        return;
    }
    PrepareWhole(sprite, baseWidth, baseHeight);
}

SpriteCache::Texture SpriteCache::GetPart(const std::string& sprite, Part part, int width,
                                          int height) {
    return GetCut(sprite, part, width, height, false);
}

SpriteCache::Texture SpriteCache::GetBand(const std::string& sprite, Part band, int width,
                                          int height) {
    return GetCut(sprite, band, width, height, true);
}

SpriteCache::Texture SpriteCache::GetCut(const std::string& sprite, Part part, int width,
                                         int height, bool band) {
    if (width <= 0 || height <= 0 || sprite.empty() || part.width <= 0 || part.height <= 0) {
        return {};
    }
    const Key key = PartKeyOf(sprite, part, width, height);
    if (!entries_.contains(key) && !MakeNow(key, sprite, part, width, height, band)) {
        return {};
    }
    const auto found = entries_.find(key);
    if (found == entries_.end()) {
        return {};
    }
    Touch(found->second);
    return found->second.texture;
}

SpriteCache::Texture SpriteCache::GetComposed(const std::string& name, int width, int height,
                                              const std::function<void()>& compose) {
    if (width <= 0 || height <= 0 || name.empty()) {
        return {};
    }
    if (Texture kept = FindComposed(name, width, height)) {
        return kept;
    }
    const Key key{name, width, height, -1, -1, -1, -1};
    KeepWithinBudget(TextureBytes(width, height));
    Texture result;
    result.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                       SDL_TEXTUREACCESS_TARGET, width, height);
    if (!result.texture) {
        return {};
    }
    SDL_Texture* const previous = SDL_GetRenderTarget(renderer_);
    if (SDL_SetRenderTarget(renderer_, result.texture) != 0) {
        SDL_DestroyTexture(result.texture);
        return {};
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    compose();
    SDL_SetRenderTarget(renderer_, previous);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    result.width = width;
    result.height = height;
    Entry& stored = Store(key, result, {width, height});
    composed_.insert(key);
    return stored.texture;
}

SpriteCache::Texture SpriteCache::FindComposed(const std::string& name, int width, int height) {
    // Kept apart from the sprites' own entries by a part key no sprite has.
    const Key key{name, width, height, -1, -1, -1, -1};
    if (auto found = entries_.find(key); found != entries_.end()) {
        // Finding it counts as drawing it: the entry is kept for this frame and the next.
        Touch(found->second);
        return found->second.texture;
    }
    return {};
}

void SpriteCache::DropComposedNotDrawnLately() {
    for (auto key = composed_.begin(); key != composed_.end();) {
        // The iterator moves on before Drop erases the element it pointed to. In frame 10 a
        // texture last used in frame 9 stays, and one from frame 8 goes.
        const auto entry = entries_.find(*key++);
        if (entry != entries_.end() && entry->second.lastFrame + 1 < frame_) {
            Drop(entry);  // erases it from composed_ too
        }
    }
}

std::optional<std::pair<int, int>> SpriteCache::NaturalSize(const std::string& sprite) {
    if (auto found = naturalSizes_.find(sprite); found != naturalSizes_.end()) {
        return found->second;
    }
    std::optional<std::pair<int, int>> size;
    if (const std::string* svg = Source(sprite)) {
        size = DeclaredSize(*svg);
        if (!size) {
            // Sizes in other units than pixels: the rasteriser's own reading,
            // at the cost of one rasterisation at that size.
            SDL_RWops* memory = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
            if (SDL_Surface* surface = memory ? IMG_Load_RW(memory, 1) : nullptr) {
                size = std::make_pair(surface->w, surface->h);
                SDL_FreeSurface(surface);
            }
        }
    }
    naturalSizes_[sprite] = size;
    return size;
}

bool SpriteCache::Preparing() const {
    return !held_.empty() ||
           std::any_of(pending_.begin(), pending_.end(),
                       [this](const auto& pending) { return !Done(pending.second); });
}

}  // namespace tb
