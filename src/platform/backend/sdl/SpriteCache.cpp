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

size_t TextureBytes(int width, int height) {
    return static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
}

int PartKey(float fraction) {
    return static_cast<int>(std::lround(fraction * kPartSteps));
}

std::string Number(double value) {
    return fmt::format("{:.4f}", value);
}

// The SVG with its root element's viewBox narrowed to the given part and
// stretched over width x height pixels (a sprite may be drawn at another
// aspect than its own), so that the rasteriser draws only that part, exactly
// at that size. Nothing when the root element cannot be read.
std::optional<std::string> CroppedSvg(const std::string& svg, SpriteCache::Part part, int width,
                                      int height) {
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
    std::string tag = svg.substr(start, end - start);
    double box[4] = {0, 0, 0, 0};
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
        box[2] = std::stod(w[1].str());
        box[3] = std::stod(h[1].str());
    }
    if (box[2] <= 0 || box[3] <= 0) {
        return std::nullopt;
    }
    static const std::regex sizing(
        R"(\s(width|height|viewBox|preserveAspectRatio)\s*=\s*("[^"]*"|'[^']*'))");
    tag = std::regex_replace(tag, sizing, "");
    tag.insert(4, fmt::format(
                      R"( viewBox="{} {} {} {}" width="{}" height="{}" preserveAspectRatio="none")",
                      Number(box[0] + box[2] * part.x), Number(box[1] + box[3] * part.y),
                      Number(box[2] * part.width), Number(box[3] * part.height), width, height));
    return svg.substr(0, start) + tag + svg.substr(end);
}

SDL_Surface* LoadSvg(const std::string& svg, int width, int height) {
    SDL_RWops* memory = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = memory ? IMG_LoadSizedSVG_RW(memory, width, height) : nullptr;
    if (memory) {
        SDL_RWclose(memory);
    }
    return surface;
}

// The part at exactly w x h, a big one in bands of rows copied into one
// surface: the same pixels as the bands the main thread uploads one by one.
SDL_Surface* BandedSurface(const std::string& svg, SpriteCache::Part part, int width, int height) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int bandRows = std::max(1, static_cast<int>(kBandBytes / rowBytes));
    if (bandRows >= height) {
        const std::optional<std::string> cropped = CroppedSvg(svg, part, width, height);
        return cropped ? LoadSvg(*cropped, width, height) : nullptr;
    }
    SDL_Surface* result = nullptr;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const SpriteCache::Part band{part.x, part.y + part.height * top / height, part.width,
                                     part.height * rows / height};
        const std::optional<std::string> cropped = CroppedSvg(svg, band, width, rows);
        SDL_Surface* surface = cropped ? LoadSvg(*cropped, width, rows) : nullptr;
        const bool fits = surface && surface->w == width && surface->h == rows &&
                          surface->format->BytesPerPixel == 4 && !SDL_MUSTLOCK(surface);
        if (fits && !result) {
            result = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, surface->format->format);
        }
        const bool placed = fits && result && result->format->format == surface->format->format;
        if (placed) {
            for (int y = 0; y < rows; ++y) {
                std::memcpy(static_cast<Uint8*>(result->pixels) + (top + y) * result->pitch,
                            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch,
                            rowBytes);
            }
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (!placed) {
            if (result) {
                SDL_FreeSurface(result);
            }
            return nullptr;
        }
    }
    return result;
}

// The part at exactly w x h written into `pixels` (w x h of `format`, rows
// `pitch` apart) band by band, so that no whole surface exists beside it:
// the same pixels as the bands the main thread uploads one by one. False
// when a band cannot be made.
bool BandsInto(const std::string& svg, SpriteCache::Part part, int width, int height, void* pixels,
               int pitch, Uint32 format, bool& opaque) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int bandRows = std::max(1, static_cast<int>(kBandBytes / rowBytes));
    opaque = true;
    for (int top = 0; top < height; top += bandRows) {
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

// What the main thread would rasterise for the sprite (see RasteriseAt and
// GetPart), made as a surface on any thread.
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
    std::shared_ptr<SvgWorkers::Job> job;
    std::string sprite;
    std::pair<int, int> size;
    // A big sprite is written straight into this texture, locked meanwhile.
    SDL_Texture* texture = nullptr;
};

SpriteCache::SpriteCache(SDL_Renderer* renderer, size_t budgetBytes)
    : renderer_(renderer),
      budgetBytes_(budgetBytes),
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
    CollectPrepared();
}

void SpriteCache::CollectPrepared() {
    for (auto pending = pending_.begin(); pending != pending_.end();) {
        const auto next = std::next(pending);
        if (workers_->Done(*pending->second.job)) {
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

void SpriteCache::Start(const Key& key, const std::string& svg, std::optional<Part> part, int width,
                        int height) {
    // A big one is rasterised in bands straight into its texture's pixels
    // (the rasteriser's own format), so its pixels exist once.
    if (part || TextureBytes(width, height) > kBandBytes) {
        SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                                 SDL_TEXTUREACCESS_STREAMING, width, height);
        void* pixels = nullptr;
        int pitch = 0;
        if (texture && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
            const Part area = part.value_or(Part{});
            auto job = workers_->Start(
                [svg, area, width, height, pixels, pitch](SDL_Surface*&, bool& opaque) {
                    return BandsInto(svg, area, width, height, pixels, pitch,
                                     SDL_PIXELFORMAT_RGBA32, opaque);
                });
            pending_[key] = Pending{std::move(job), std::get<0>(key), {width, height}, texture};
            return;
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
    pending_[key] = Pending{std::move(job), std::get<0>(key), {width, height}};
}

void SpriteCache::Prepare(const std::string& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty()) {
        return;
    }
    const Key key = WholeKey(sprite, width, height);
    if (Wanted(key) || pending_.contains(key)) {
        return;
    }
    if (const std::string* svg = Source(sprite)) {
        Start(key, *svg, std::nullopt, width, height);
    }
}

void SpriteCache::PreparePart(const std::string& sprite, Part part, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty() || part.width <= 0 || part.height <= 0) {
        return;
    }
    const Key key = PartKeyOf(sprite, part, width, height);
    if (Wanted(key) || pending_.contains(key)) {
        return;
    }
    if (const std::string* svg = Source(sprite)) {
        Start(key, *svg, part, width, height);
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
    if (pending == pending_.end()) {
        return false;
    }
    workers_->Finish(*pending->second.job);
    const bool made = pending->second.job->made;
    AdoptFinished(pending);
    return made;
}

void SpriteCache::AdoptFinished(std::map<Key, Pending>::iterator pending) {
    const Key key = pending->first;
    SDL_Surface* surface = pending->second.job->surface;
    const bool opaque = pending->second.job->opaque;
    const bool made = pending->second.job->made;
    const std::pair<int, int> size = pending->second.size;
    SDL_Texture* filled = pending->second.texture;
    pending_.erase(pending);
    if (filled) {
        SDL_UnlockTexture(filled);
        if (!made || entries_.contains(key)) {
            SDL_DestroyTexture(filled);
            return;
        }
        KeepWithinBudget();
        ++rasterisations_;
        SDL_SetTextureBlendMode(filled, SDL_BLENDMODE_BLEND);
        Texture texture{filled, size.first, size.second, opaque};
        Store(key, texture);
        entries_[key].size = size;
        return;
    }
    if (!surface || entries_.contains(key)) {
        if (surface) {
            SDL_FreeSurface(surface);
        }
        return;
    }
    const size_t incoming = TextureBytes(surface->w, surface->h);
    KeepWithinBudget(incoming);
    Texture texture;
    texture.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    if (texture.texture) {
        ++rasterisations_;
        SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
        texture.width = surface->w;
        texture.height = surface->h;
        texture.opaque = opaque;
    }
    SDL_FreeSurface(surface);
    if (!texture) {
        return;
    }
    Store(key, texture);
    entries_[key].size = size;
}

void SpriteCache::DropPending() {
    for (auto& [key, pending] : pending_) {
        workers_->Finish(*pending.job);
        if (pending.job->surface) {
            SDL_FreeSurface(pending.job->surface);
        }
        if (pending.texture) {
            SDL_UnlockTexture(pending.texture);
            SDL_DestroyTexture(pending.texture);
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

int SpriteCache::SizeClass(int pixels) {
    // Small sizes are their own class; above, twelve classes an octave.
    constexpr int kExact = 8;
    if (pixels <= kExact) {
        return pixels;
    }
    return kExact + static_cast<int>(std::lround(std::log2(pixels / double(kExact)) * 12));
}

void SpriteCache::Clear() {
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

SpriteCache::Texture SpriteCache::RasteriseAt(const std::string& svg, int width, int height) {
    if (static_cast<size_t>(width) * static_cast<size_t>(height) * 4 > kBandBytes) {
        // Big enough to band, and at exactly the size asked for (within a
        // pixel of the sprite's aspect, or else stretched as below).
        if (Texture texture = RasteriseInBands(svg, Part{}, width, height)) {
            return texture;
        }
    }
    Texture texture = Rasterise(svg, width, height);
    // The rasteriser keeps the sprite's aspect; one laid out at another
    // aspect is drawn stretched to its rectangle anyway, so it is rasterised
    // stretched, at exactly that size, and copied unscaled.
    if (texture && (std::abs(texture.width - width) > 1 || std::abs(texture.height - height) > 1)) {
        if (const std::optional<std::string> stretched = CroppedSvg(svg, Part{}, width, height)) {
            if (Texture exact = Rasterise(*stretched, width, height)) {
                SDL_DestroyTexture(texture.texture);
                texture = exact;
            }
        }
    }
    return texture;
}

SpriteCache::Texture SpriteCache::RasteriseInBands(const std::string& svg, Part part, int width,
                                                   int height) {
    const size_t rowBytes = static_cast<size_t>(width) * 4;
    const int bandRows = std::max(1, static_cast<int>(kBandBytes / rowBytes));
    if (bandRows >= height) {
        const std::optional<std::string> cropped = CroppedSvg(svg, part, width, height);
        return cropped ? Rasterise(*cropped, width, height) : Texture{};
    }
    Texture result;
    result.opaque = true;
    for (int top = 0; top < height; top += bandRows) {
        const int rows = std::min(bandRows, height - top);
        const Part band{part.x, part.y + part.height * top / height, part.width,
                        part.height * rows / height};
        const std::optional<std::string> cropped = CroppedSvg(svg, band, width, rows);
        SDL_RWops* memory =
            cropped ? SDL_RWFromConstMem(cropped->data(), static_cast<int>(cropped->size()))
                    : nullptr;
        SDL_Surface* surface = memory ? IMG_LoadSizedSVG_RW(memory, width, rows) : nullptr;
        if (memory) {
            SDL_RWclose(memory);
        }
        bool placed = false;
        if (surface && surface->w == width && surface->h == rows) {
            if (!result.texture) {
                result.texture = SDL_CreateTexture(renderer_, surface->format->format,
                                                   SDL_TEXTUREACCESS_STATIC, width, height);
            }
            const SDL_Rect area{0, top, width, rows};
            placed = result.texture &&
                     SDL_UpdateTexture(result.texture, &area, surface->pixels, surface->pitch) == 0;
            result.opaque = result.opaque && SvgWorkers::IsOpaque(surface);
        }
        if (surface) {
            SDL_FreeSurface(surface);
        }
        if (!placed) {
            if (result.texture) {
                SDL_DestroyTexture(result.texture);
            }
            return {};
        }
    }
    ++rasterisations_;
    SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
    result.width = width;
    result.height = height;
    return result;
}

SpriteCache::Texture SpriteCache::Rasterise(const std::string& svg, int width, int height) {
    SDL_RWops* memory = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    SDL_Surface* surface = memory ? IMG_LoadSizedSVG_RW(memory, width, height) : nullptr;
    if (memory) {
        SDL_RWclose(memory);
    }
    Texture result;
    if (surface) {
        ++rasterisations_;
        result.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        if (result.texture) {
            SDL_SetTextureBlendMode(result.texture, SDL_BLENDMODE_BLEND);
            result.width = surface->w;
            result.height = surface->h;
            result.opaque = SvgWorkers::IsOpaque(surface);
        }
        SDL_FreeSurface(surface);
    }
    return result;
}

SpriteCache::Texture& SpriteCache::Store(const Key& key, Texture texture) {
    recent_.push_front(key);
    Entry& entry = entries_[key];
    entry.texture = texture;
    entry.bytes = static_cast<size_t>(texture.width) * static_cast<size_t>(texture.height) * 4;
    entry.lastFrame = frame_;
    entry.recent = recent_.begin();
    bytes_ += entry.bytes;
    KeepWithinBudget();
    return entry.texture;
}

void SpriteCache::Touch(Entry& entry) {
    entry.lastFrame = frame_;
    recent_.splice(recent_.begin(), recent_, entry.recent);
}

void SpriteCache::Drop(std::map<Key, Entry>::iterator entry) {
    SDL_DestroyTexture(entry->second.texture.texture);
    bytes_ -= entry->second.bytes;
    recent_.erase(entry->second.recent);
    composed_.erase(entry->first);
    entries_.erase(entry);
}

void SpriteCache::KeepWithinBudget(size_t incomingBytes) {
    const bool newScene = frame_ == sceneFrame_;
    while ((newScene || bytes_ + incomingBytes > budgetBytes_) && !recent_.empty()) {
        auto oldest = entries_.find(recent_.back());
        if (oldest->second.lastFrame + 1 >= frame_) {
            return;  // everything left is drawn in this frame or the last
        }
        Drop(oldest);
    }
}

SpriteCache::Texture SpriteCache::Get(const std::string& sprite, int width, int height) {
    if (width <= 0 || height <= 0 || sprite.empty()) {
        return {};
    }
    const Key key = WholeKey(sprite, width, height);
    if (!entries_.contains(key)) {
        Adopt(key);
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
        Texture texture = svg ? RasteriseAt(*svg, width, height) : Texture{};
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
    const std::string* svg = Source(sprite);
    if (!svg) {
        return {};
    }
    KeepWithinBudget(TextureBytes(width, height));
    Texture texture = RasteriseAt(*svg, width, height);
    if (!texture) {
        Log::Warning(fmt::format("Sprite \"{}\" cannot be drawn: {}", sprite, SDL_GetError()));
        sources_[sprite].reset();  // not tried again
        return {};
    }
    Texture& stored = Store(key, texture);
    entries_[key].size = {width, height};
    return stored;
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

SpriteCache::Texture SpriteCache::GetScaled(const std::string& sprite, int width, int height,
                                            int baseWidth, int baseHeight) {
    const Key key = WholeKey(sprite, width, height);
    if (baseWidth <= 0 || baseHeight <= 0 || key == WholeKey(sprite, baseWidth, baseHeight) ||
        entries_.contains(key) || pending_.contains(key) ||
        ScaledAtRest(key, {width, height}, true)) {
        return Get(sprite, width, height);
    }
    settling_ = true;
    return Get(sprite, baseWidth, baseHeight);
}

void SpriteCache::PrepareScaled(const std::string& sprite, int width, int height, int baseWidth,
                                int baseHeight) {
    const Key key = WholeKey(sprite, width, height);
    if (baseWidth <= 0 || baseHeight <= 0 || key == WholeKey(sprite, baseWidth, baseHeight) ||
        entries_.contains(key) || pending_.contains(key)) {
        Prepare(sprite, width, height);
        return;
    }
    // At rest from this frame on (the drawing pass counts it): its own size.
    const auto run = scaledRuns_.find(key);
    // (Called before BeginFrame: the last frame drawn is frame_.)
    if (run != scaledRuns_.end() && run->second.size == std::make_pair(width, height) &&
        run->second.lastFrame == frame_ && run->second.frames + 1 >= kFramesAtRest) {
        Prepare(sprite, width, height);
        return;
    }
    Prepare(sprite, baseWidth, baseHeight);
}

SpriteCache::Texture SpriteCache::GetPart(const std::string& sprite, Part part, int width,
                                          int height) {
    if (width <= 0 || height <= 0 || sprite.empty() || part.width <= 0 || part.height <= 0) {
        return {};
    }
    const Key key = PartKeyOf(sprite, part, width, height);
    if (!entries_.contains(key)) {
        Adopt(key);
    }
    if (auto found = entries_.find(key); found != entries_.end()) {
        Touch(found->second);
        return found->second.texture;
    }
    const std::string* svg = Source(sprite);
    if (!svg) {
        return {};
    }
    KeepWithinBudget(TextureBytes(width, height));
    Texture texture = RasteriseInBands(*svg, part, width, height);
    if (!texture) {
        // Rasterising it whole instead could take gigabytes: it is not drawn.
        Log::Warning(fmt::format(
            "Sprite \"{}\" cannot be drawn in part: {}", sprite,
            CroppedSvg(*svg, part, 1, 1) ? SDL_GetError() : "its root element has no size"));
        sources_[sprite].reset();  // not tried again
        return {};
    }
    Texture& stored = Store(key, texture);
    entries_[key].size = {width, height};
    return stored;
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
    Texture& stored = Store(key, result);
    entries_[key].size = {width, height};
    composed_.insert(key);
    return stored;
}

SpriteCache::Texture SpriteCache::FindComposed(const std::string& name, int width, int height) {
    // Kept apart from the sprites' own entries by a part key no sprite has.
    const Key key{name, width, height, -1, -1, -1, -1};
    if (auto found = entries_.find(key); found != entries_.end()) {
        Touch(found->second);
        return found->second.texture;
    }
    return {};
}

void SpriteCache::DropComposedNotDrawnLately() {
    for (auto key = composed_.begin(); key != composed_.end();) {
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
        SDL_RWops* memory = SDL_RWFromConstMem(svg->data(), static_cast<int>(svg->size()));
        if (SDL_Surface* surface = memory ? IMG_Load_RW(memory, 1) : nullptr) {
            size = std::make_pair(surface->w, surface->h);
            SDL_FreeSurface(surface);
        }
    }
    naturalSizes_[sprite] = size;
    return size;
}

}  // namespace tb
