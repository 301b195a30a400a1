#include "platform/backend/sdl/SdlRenderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iterator>
#include <optional>
#include <type_traits>
#include <vector>

#include "platform/backend/sdl/FontCache.h"
#include "platform/backend/sdl/SpriteCache.h"
#include "platform/backend/sdl/TargetCopy.h"
#include "platform/backend/sdl/TintedCopies.h"
#include "platform/core/SceneGraph.h"
#include "platform/core/Scenes.h"
#include "platform/log/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleBurst.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiInput.h"

namespace tb {
namespace {

// A frame redraws only its damage while that is at most this share of the output.
constexpr double kLargestDamageShare = 0.6;

// Rasterised sprites kept: this many screens' worth of pixels (and at least
// the floor below), the least recently drawn going first. The most a frame
// draws is about that: a backdrop (a screen), the scene change's curtain
// (a screen and a little more) with its glow and logo, or a backdrop under a
// popup's panel; what the last scene drew makes way as the next one
// rasterises, and what lies under a curtain is not drawn.
constexpr size_t kSpriteBudgetScreens = 3;
constexpr size_t kSpriteBudgetFloorBytes = 8u << 20;

size_t SpriteBudget(ScreenSize output) {
    return std::max(kSpriteBudgetFloorBytes, kSpriteBudgetScreens * 4 *
                                                 static_cast<size_t>(std::max(output.width, 1)) *
                                                 static_cast<size_t>(std::max(output.height, 1)));
}

// Rendered labels are kept within a quarter of the screen's pixels: a
// scene's labels fit several times over; those of scenes left behind go.
constexpr size_t kLabelBudgetFloorBytes = 1u << 20;

size_t LabelBudget(ScreenSize output) {
    return std::max(kLabelBudgetFloorBytes, static_cast<size_t>(std::max(output.width, 1)) *
                                                static_cast<size_t>(std::max(output.height, 1)));
}

// The fewest steps a static layer holds: fewer are drawn as they come.
constexpr int kLeastLayerSteps = 3;
// A layer not used for this many drawn frames gives its pixels back.
constexpr int kLayerIdleFrames = 120;
// A covering image that moved within this many frames is drawn from one
// rasterisation of the whole sprite (see DrawCovering).
constexpr unsigned long long kMovingFrames = 120;
// ... and at most this many times the window's pixels.
constexpr double kLargestMovingShare = 1.5;

Uint8 Byte(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

void Tint(SDL_Texture* texture, Color color) {
    SDL_SetTextureColorMod(texture, Byte(color.r), Byte(color.g), Byte(color.b));
    SDL_SetTextureAlphaMod(texture, Byte(color.a));
}

// Tints the sprite; an opaque one drawn at full alpha is copied without blending.
void Prepare(const SpriteCache::Texture& texture, Color color) {
    Tint(texture.texture, color);
    SDL_SetTextureBlendMode(texture.texture, texture.opaque && Byte(color.a) == 255
                                                 ? SDL_BLENDMODE_NONE
                                                 : SDL_BLENDMODE_BLEND);
}

// A sprite texture drawn at w x h: at its own size when that is the size
// asked for (the rasteriser may round one side differently), else scaled.
bool AtOwnSize(const SpriteCache::Texture& texture, int w, int h) {
    return std::abs(texture.width - w) <= 1 && std::abs(texture.height - h) <= 1;
}

// An SDL stream that appends what is written to a byte buffer, so that a
// PNG is encoded completely before anything reaches the file.
std::vector<unsigned char>& BufferOf(SDL_RWops* stream) {
    return *static_cast<std::vector<unsigned char>*>(stream->hidden.unknown.data1);
}

SDL_RWops* BufferStream(std::vector<unsigned char>& buffer) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream) {
        return nullptr;
    }
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->hidden.unknown.data1 = &buffer;
    stream->size = [](SDL_RWops* s) -> Sint64 { return static_cast<Sint64>(BufferOf(s).size()); };
    stream->seek = [](SDL_RWops* s, Sint64 offset, int whence) -> Sint64 {
        // Only "where am I" is answered: the encoder writes straight through.
        if (offset == 0 && (whence == RW_SEEK_CUR || whence == RW_SEEK_END)) {
            return static_cast<Sint64>(BufferOf(s).size());
        }
        return SDL_SetError("the screenshot buffer cannot seek");
    };
    stream->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    stream->write = [](SDL_RWops* s, const void* data, size_t size, size_t count) -> size_t {
        const auto* bytes = static_cast<const unsigned char*>(data);
        BufferOf(s).insert(BufferOf(s).end(), bytes, bytes + size * count);
        return count;
    };
    stream->close = [](SDL_RWops* s) -> int {
        SDL_FreeRW(s);
        return 0;
    };
    return stream;
}

// Writes all the bytes to path; an error text, empty on success. A file
// left incomplete (a full disk) is removed.
std::string WriteFile(const std::string& path, const std::vector<unsigned char>& bytes) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        return std::strerror(errno);
    }
    const bool written =
        std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0;
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && closed) {
        return {};
    }
    const std::string reason = std::strerror(written ? errno : writeError);
    std::error_code ignored;
    if (std::filesystem::is_regular_file(path, ignored)) {
        std::filesystem::remove(path, ignored);
    }
    return reason;
}

}  // namespace

class SdlRenderer::Covering {
  public:
    explicit Covering(SdlRenderer& view) : view_(view) {
        view_.Use(view_.cover_);
        view_.covering_ = true;
        view_.SetClip(nullptr);
    }
    ~Covering() {
        view_.Use(view_.fit_);
        view_.covering_ = false;
        view_.ClipToScreen();
    }
    Covering(const Covering&) = delete;
    Covering& operator=(const Covering&) = delete;

  private:
    SdlRenderer& view_;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, ScreenSize output)
    : renderer_(renderer),
      sprites_(std::make_unique<SpriteCache>(renderer, SpriteBudget(output))),
      fonts_(std::make_unique<FontCache>(renderer)),
      tinted_(std::make_unique<TintedCopies>(renderer)) {
    // The software renderer draws into a surface that keeps its pixels from
    // frame to frame; a GPU's back buffer may not.
    SDL_RendererInfo info{};
    keepsPixels_ =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    partialAllowed_ = keepsPixels_;
    Resize(output);
}

SdlRenderer::~SdlRenderer() {
    DropLayer();
    DropTurned(true);
}

void SdlRenderer::DropTurned(bool all) {
    if (tinted_) {
        tinted_->EndFrame(all);
    }
    // A copy not drawn for a while goes (a sprite's texture may be rasterised
    // anew at another size meanwhile).
    constexpr unsigned long long kTurnedIdleFrames = 120;
    DropIdleCopies(turned_, frameNumber_, kTurnedIdleFrames, turnedPixels_, all);
}

const SdlRenderer::TurnedCopy* SdlRenderer::Turned(const std::string& sprite, SDL_Texture* texture,
                                                   int width, int height, double angle) {
    const std::string key = fmt::format("{}|{}x{}|{}", sprite, width, height, angle);
    if (auto it = turned_.find(key); it != turned_.end()) {
        it->second.used = frameNumber_;
        return &it->second;
    }
    // The turned rectangle's bounds, with the same parity as the rectangle's
    // sides so that it sits on whole pixels in the middle.
    const double radians = angle * 3.14159265358979323846 / 180;
    const double c = std::abs(std::cos(radians)), s = std::abs(std::sin(radians));
    int canvasW = static_cast<int>(std::ceil(width * c + height * s - 1e-6));
    int canvasH = static_cast<int>(std::ceil(width * s + height * c - 1e-6));
    canvasW += (canvasW - width) & 1;
    canvasH += (canvasH - height) & 1;
    // Copies of sprites larger than a quarter of the output (the whole output
    // for a long one on the diagonal, drawn by its visible bands), or beyond
    // about 16 MB in all, are not kept: those are turned at every draw.
    constexpr long long kMostTurnedPixels = 4'000'000;
    const long long pixels = static_cast<long long>(canvasW) * canvasH;
    const bool sparse = pixels >= 3LL * width * height;
    if (pixels * (sparse ? 1 : 4) > static_cast<long long>(output_.width) * output_.height ||
        turnedPixels_ + pixels > kMostTurnedPixels) {
        return nullptr;
    }
    SDL_Texture* copy = DrawTargetCopy(renderer_, canvasW, canvasH, [&] {
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect place{(canvasW - width) / 2, (canvasH - height) / 2, width, height};
        return SDL_RenderCopyEx(renderer_, texture, nullptr, &place, angle, nullptr,
                                SDL_FLIP_NONE) == 0;
    });
    if (!copy) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    TurnedCopy kept{copy, canvasW, canvasH, frameNumber_, {}, pixels};
    if (sparse) {
        // Only the bands that hold pixels are kept, packed into a texture
        // of their own.
        constexpr int kStripRows = 16;
        std::vector<VisibleStrip> strips =
            VisibleStripsOf(renderer_, copy, canvasW, canvasH, kStripRows);
        int packedW = 0, packedH = 0;
        if (SDL_Texture* packed =
                strips.empty() ? nullptr : PackStrips(renderer_, copy, strips, packedW, packedH)) {
            SDL_DestroyTexture(copy);
            kept.texture = packed;
            kept.strips = std::move(strips);
            kept.pixels = static_cast<long long>(packedW) * packedH;
        }
    }
    turnedPixels_ += kept.pixels;
    return &(turned_[key] = std::move(kept));
}

void SdlRenderer::CopyTurned(const std::string& sprite, const SpriteCache::Texture& texture,
                             const SDL_FRect& target, double angle, int steps) {
    double turn = std::fmod(angle, 360.0);
    if (turn < 0) {
        turn += 360;
    }
    const double quarters = std::round(turn / 90);
    const bool quarter = std::abs(turn - quarters * 90) < 1e-3;
    const double eighths = std::round(turn / 45);
    const bool eighth = !quarter && std::abs(turn - eighths * 45) < 1e-3;
    if (quarter) {
        turn = std::fmod(quarters * 90, 360.0);
    } else if (eighth) {
        turn = std::fmod(eighths * 45, 360.0);
    } else if (steps > 0) {
        turn = std::fmod(std::round(turn / (360.0 / steps)) * (360.0 / steps), 360.0);
    }
    // The texture's tint and blending as set for this draw (making a copy
    // draws the texture plain); the copy carries them.
    Uint8 r = 255, g = 255, b = 255, a = 255;
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture.texture, &r, &g, &b);
    SDL_GetTextureAlphaMod(texture.texture, &a);
    SDL_GetTextureBlendMode(texture.texture, &blend);
    // On the diagonal the copy is turned at the size drawn (turning a
    // rectangle scaled unevenly is not scaling the turned one).
    const int drawnW = eighth ? static_cast<int>(std::lround(target.w)) : texture.width;
    const int drawnH = eighth ? static_cast<int>(std::lround(target.h)) : texture.height;
    const TurnedCopy* copy = (quarter || eighth || steps > 0) && turn != 0
                                 ? Turned(sprite, texture.texture, drawnW, drawnH, turn)
                                 : nullptr;
    SDL_SetTextureColorMod(texture.texture, r, g, b);
    SDL_SetTextureAlphaMod(texture.texture, a);
    SDL_SetTextureBlendMode(texture.texture, blend);
    if (!copy) {
        if (turn == 0) {
            SDL_RenderCopyF(renderer_, texture.texture, nullptr, &target);
        } else {
            SDL_RenderCopyExF(renderer_, texture.texture, nullptr, &target, angle, nullptr,
                              SDL_FLIP_NONE);
        }
        return;
    }
    SDL_SetTextureColorMod(copy->texture, r, g, b);
    SDL_SetTextureAlphaMod(copy->texture, a);
    // The canvas scaled as the texture is to the target; a quarter turn
    // swaps which of the target's sides each of its sides follows.
    const bool swapped = quarter && (static_cast<int>(quarters) & 1);
    const float scaleX = target.w / static_cast<float>(drawnW);
    const float scaleY = target.h / static_cast<float>(drawnH);
    const float w = copy->width * (swapped ? scaleY : scaleX);
    const float h = copy->height * (swapped ? scaleX : scaleY);
    const SDL_FRect turned{target.x + target.w / 2 - w / 2, target.y + target.h / 2 - h / 2, w, h};
    if (copy->strips.empty() || std::abs(w - copy->width) > 0.5f ||
        std::abs(h - copy->height) > 0.5f) {
        SDL_RenderCopyF(renderer_, copy->texture, nullptr, &turned);
        return;
    }
    // At its own size: band by band, on whole pixels so that bands meet.
    const float left = std::floor(turned.x), top = std::floor(turned.y);
    for (const VisibleStrip& strip : copy->strips) {
        const SDL_Rect from{0, strip.packedY, strip.w, strip.h};
        const SDL_FRect to{left + static_cast<float>(strip.x), top + static_cast<float>(strip.y),
                           static_cast<float>(strip.w), static_cast<float>(strip.h)};
        SDL_RenderCopyF(renderer_, copy->texture, &from, &to);
    }
}

void SdlRenderer::DropLayer() {
    if (layer_) {
        SDL_DestroyTexture(layer_);
        layer_ = nullptr;
    }
    layerValid_ = false;
}

void SdlRenderer::RestoreClip() {
    // Drawing into another texture and back resets a texture target's clip
    // (the static layer's); the output's own is kept by the renderer.
    const SDL_Rect clip{clip_[0], clip_[1], clip_[2], clip_[3]};
    SetClip(clipped_ ? &clip : nullptr);
}

void SdlRenderer::SetClip(const SDL_Rect* clip) {
    clipped_ = clip != nullptr;
    if (clip) {
        clip_[0] = clip->x;
        clip_[1] = clip->y;
        clip_[2] = clip->w;
        clip_[3] = clip->h;
    }
    if ((damaging_ && pass_ != Pass::Layer) || asking_) {
        // Within the damage too. Where nothing of it is left, a rectangle
        // beside the output (an empty one would turn clipping off).
        const SDL_Rect damage{damageArea_.x0, damageArea_.y0, damageArea_.x1 - damageArea_.x0,
                              damageArea_.y1 - damageArea_.y0};
        SDL_Rect cut = damage;
        if (asking_ || damageArea_.Empty() || (clip && !SDL_IntersectRect(clip, &damage, &cut))) {
            cut = SDL_Rect{-2, -2, 1, 1};
        }
        SDL_RenderSetClipRect(renderer_, &cut);
        return;
    }
    SDL_RenderSetClipRect(renderer_, clip);
}

ScreenSize SdlRenderer::Output() const {
    ScreenSize size;
    SDL_GetRendererOutputSize(renderer_, &size.width, &size.height);
    return size;
}

void SdlRenderer::Resize(ScreenSize output) {
    const ScreenSize pixels = Output();
    const int width = pixels.width > 0 ? pixels.width : output.width;
    const int height = pixels.height > 0 ? pixels.height : output.height;
    output_ = {width, height};
    ScreenShape::FitWindow(width, height);
    const auto centred = [width, height](float scale) {
        return Mapping{scale, (width - ScreenShape::Width() * scale) / 2,
                       (height - ScreenShape::Height() * scale) / 2};
    };
    fit_ = centred(std::min(width / ScreenShape::Width(), height / ScreenShape::Height()));
    cover_ = centred(std::max(width / ScreenShape::Width(), height / ScreenShape::Height()));
    bars_ = fit_.offsetX >= 0.5f || fit_.offsetY >= 0.5f;
    Use(fit_);
    sprites_->Clear();
    drawnValid_ = false;
    damage_.Forget();
    DropLayer();  // drawn for the old size (or lost with the renderer's targets)
    DropTurned(true);
    motion_.clear();
    sprites_->SetBudget(SpriteBudget({width, height}));
    fonts_->Clear();
    fonts_->SetBudget(LabelBudget({width, height}));
}

void SdlRenderer::MarkDraw(int textureWidth, int textureHeight, const SDL_FRect& target,
                           bool settling) {
    const size_t step = step_ > 0 ? static_cast<size_t>(step_ - 1) : 0;
    if (preparing_ || step >= stepDraws_.size()) {
        return;
    }
    // A copy at the texture's own size (whole pixels) or a fill cuts cleanly.
    const bool exact = textureWidth == 0 || (target.w == static_cast<float>(textureWidth) &&
                                             target.h == static_cast<float>(textureHeight));
    // A sprite standing in for another size is drawn otherwise once that
    // size is rasterised.
    stepDraws_[step] |=
        (exact ? 0 : kStretched) | (settling || sprites_->Settling() ? kSettling | kStretched : 0);
}

void SdlRenderer::Note(const std::string& sprite, int textureWidth, int textureHeight,
                       const SDL_FRect& target, bool blended) {
    MarkDraw(textureWidth, textureHeight, target);
    if (records_) {
        records_->push_back(
            {sprite, textureWidth, textureHeight, target.x, target.y, target.w, target.h, blended});
    }
}

void SdlRenderer::Use(const Mapping& mapping) {
    scale_ = mapping.scale;
    offsetX_ = mapping.offsetX;
    offsetY_ = mapping.offsetY;
}

SDL_FRect SdlRenderer::Bounds() const {
    if (covering_) {
        return {0, 0, static_cast<float>(output_.width), static_cast<float>(output_.height)};
    }
    return {offsetX_, offsetY_, ToPixels(ScreenShape::Width()), ToPixels(ScreenShape::Height())};
}

void SdlRenderer::ClipToScreen() {
    const SDL_Rect clip{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                        static_cast<int>(std::ceil(ToPixels(ScreenShape::Width()))),
                        static_cast<int>(std::ceil(ToPixels(ScreenShape::Height())))};
    SetClip(&clip);
}

Vec2 SdlRenderer::ToReference(float x, float y) const {
    return {(x - offsetX_) / scale_, (y - offsetY_) / scale_};
}

template <class... Values>
void SdlRenderer::Sign(const Values&... values) {
    // FNV-1a over the values' bytes (plain numbers only; texts go through SignText).
    const auto mix = [this](const auto& value) {
        static_assert(std::is_trivially_copyable_v<std::decay_t<decltype(value)>>);
        const auto* bytes = reinterpret_cast<const unsigned char*>(&value);
        for (size_t i = 0; i < sizeof(value); ++i) {
            signature_ = (signature_ ^ bytes[i]) * 1099511628211ull;
        }
    };
    (mix(values), ...);
}

void SdlRenderer::SignText(const std::string& text) {
    Sign(std::hash<std::string>{}(text), text.size());
}

void SdlRenderer::CloseStep() {
    if (preparing_ && static_cast<int>(stepSignatures_.size()) < step_) {
        stepSignatures_.push_back(signature_);
        stepBounds_.push_back(stepBound_);
        stepDims_.push_back(stepDim_);
        stepSprites_.push_back(stepSprite_);
        frameSignature_ = (frameSignature_ ^ signature_) * 1099511628211ull;
    }
}

bool SdlRenderer::BeginStep() {
    CloseStep();
    const int step = step_++;
    if (preparing_) {
        signature_ = 14695981039346656037ull;
        stepBound_ = Box{};
        stepDim_ = -1;
        stepSprite_ = 0;
        return true;
    }
    bool draw = true;
    if (pass_ != Pass::All) {
        const bool inLayer = static_cast<size_t>(step) < inLayer_.size() && inLayer_[step];
        draw = inLayer == (pass_ == Pass::Layer);
    }
    if (step == dimmedStep_) {
        draw = false;  // the layer's copy was dimmed instead
    }
    // Outside the layer, a frame that redraws its damage draws the steps
    // reaching into it; the others only ask for their sprites (with nothing
    // of the output left to draw into), so that the caches see the frame
    // as drawn whole: the same textures kept, the same sizes coming to rest.
    const bool wasAsking = asking_;
    asking_ = false;
    if (draw && damaging_ && pass_ != Pass::Layer) {
        const Box& box = static_cast<size_t>(step) < stepBounds_.size() ? stepBounds_[step] : Box{};
        const Box damage{static_cast<float>(damageArea_.x0), static_cast<float>(damageArea_.y0),
                         static_cast<float>(damageArea_.x1 - damageArea_.x0),
                         static_cast<float>(damageArea_.y1 - damageArea_.y0)};
        asking_ = !(box.w > 0 && box.h > 0 && damage.w > 0 && damage.h > 0 &&
                    box.x < damage.x + damage.w && damage.x < box.x + box.w &&
                    box.y < damage.y + damage.h && damage.y < box.y + box.h);
    }
    if (asking_ != wasAsking) {
        RestoreClip();
    }
    if (draw && static_cast<size_t>(step) < stepDraws_.size()) {
        stepDraws_[step] |= kDrawn;
    }
    if (draw) {
        settledBefore_ = settledBefore_ || sprites_->Settling();
        sprites_->RestartSettling(false);
        NoteRasterised();
        lastDrawnStep_ = step;
    }
    return draw;
}

void SdlRenderer::NoteRasterised() {
    // The sprites rasterised since the last drawn step began were its own.
    const long long now = sprites_->Rasterisations();
    if (now != rasterisedBeforeStep_ && lastDrawnStep_ >= 0 &&
        static_cast<size_t>(lastDrawnStep_) < stepDraws_.size()) {
        stepDraws_[static_cast<size_t>(lastDrawnStep_)] |= kRasterised;
    }
    rasterisedBeforeStep_ = now;
}

void SdlRenderer::Grow(const SDL_FRect& rect) {
    if (!preparing_ || rect.w <= 0 || rect.h <= 0) {
        return;
    }
    // Whole pixels and one more each way: copies round their edges.
    const Box grown{std::floor(rect.x) - 1, std::floor(rect.y) - 1, std::ceil(rect.w) + 3,
                    std::ceil(rect.h) + 3};
    if (stepBound_.w <= 0 || stepBound_.h <= 0) {
        stepBound_ = grown;
        return;
    }
    const float x0 = std::min(stepBound_.x, grown.x), y0 = std::min(stepBound_.y, grown.y);
    const float x1 = std::max(stepBound_.x + stepBound_.w, grown.x + grown.w);
    const float y1 = std::max(stepBound_.y + stepBound_.h, grown.y + grown.h);
    stepBound_ = {x0, y0, x1 - x0, y1 - y0};
}

void SdlRenderer::GrowAll() {
    Grow({0, 0, static_cast<float>(output_.width), static_cast<float>(output_.height)});
}

namespace {
template <class Rectangle>
bool Overlap(const Rectangle& a, const Rectangle& b) {
    return a.w > 0 && a.h > 0 && b.w > 0 && b.h > 0 && a.x < b.x + b.w && b.x < a.x + a.w &&
           a.y < b.y + b.h && b.y < a.y + a.h;
}
}  // namespace

int SdlRenderer::LayerFits(const std::vector<char>& members, int first) const {
    // A step in the layer is drawn before the steps outside it that come
    // first in the frame: it must not overlap any of them.
    std::vector<Box> outside;
    int count = 0;
    for (size_t i = static_cast<size_t>(first); i < stepBounds_.size(); ++i) {
        if (i < members.size() && members[i]) {
            for (const Box& other : outside) {
                if (Overlap(other, stepBounds_[i])) {
                    return -1;
                }
            }
            ++count;
        } else {
            outside.push_back(stepBounds_[i]);
        }
    }
    return count;
}

void SdlRenderer::StartLayer(int first, bool compose) {
    pass_ = Pass::All;
    // A frame whose draws are recorded draws every step (and leaves the layer as it is).
    if (records_) {
        layerStepsDrawn_ = 0;
        return;
    }
    const size_t steps = stepSignatures_.size();
    // The layer as it is: its steps unchanged, none overlapping a step outside it drawn first.
    bool keep = layerValid_ && layer_ && layerFirst_ == first && layerSignatures_.size() == steps;
    for (size_t i = 0; keep && i < steps; ++i) {
        keep = !inLayer_[i] || stepSignatures_[i] == layerSignatures_[i];
    }
    const int kept = keep ? LayerFits(inLayer_, first) : -1;
    // The layer that could be composed now: the steps that drew the same in
    // the frame before, from the first drawn one (opaque) on, each clear of
    // the changed ones drawn before it.
    std::vector<char> members(steps, 0);
    int candidates = 0;
    if (static_cast<size_t>(first) < steps && stepSignaturesBefore_.size() == steps &&
        stepSignatures_[first] == stepSignaturesBefore_[first]) {
        std::vector<Box> changed;
        for (size_t i = static_cast<size_t>(first); i < steps; ++i) {
            bool member = stepSignatures_[i] == stepSignaturesBefore_[i];
            for (size_t j = 0; member && j < changed.size(); ++j) {
                member = !Overlap(changed[j], stepBounds_[i]);
            }
            if (member) {
                members[i] = 1;
                ++candidates;
            } else {
                changed.push_back(stepBounds_[i]);
            }
        }
    }
    if (kept >= 0 && candidates < kept + kLeastLayerSteps) {
        pass_ = Pass::Rest;
        CopyLayer();
        slicesNow_.insert(layerSlices_.begin(), layerSlices_.end());
        layerStepsDrawn_ = kept;
        framesWithoutLayer_ = 0;
        return;
    }
    layerValid_ = false;
    layerStepsDrawn_ = 0;
    if (candidates < kLeastLayerSteps || !compose) {
        if (layer_ && ++framesWithoutLayer_ >= kLayerIdleFrames) {
            DropLayer();
        }
        return;
    }
    if (!layer_) {
        layer_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                   output_.width, output_.height);
    }
    if (!layer_ || SDL_SetRenderTarget(renderer_, layer_) != 0) {
        return;
    }
    framesWithoutLayer_ = 0;
    inLayer_ = std::move(members);
    layerSignatures_ = stepSignatures_;
    layerFirst_ = first;
    layerSlices_.clear();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    pass_ = Pass::Layer;
}

void SdlRenderer::FinishLayer() {
    // Only sprites at their own size are kept in the layer: one still drawn
    // from a texture of another size is rasterised anew once it holds.
    layerValid_ = !settledBefore_ && !sprites_->Settling();
    SDL_SetRenderTarget(renderer_, nullptr);
    pass_ = Pass::Rest;
    SetClip(nullptr);  // (the damage, if the frame redraws only that)
    CopyLayer();
}

void SdlRenderer::CopyLayer() {
    // A black dim over the whole output drawn right after the layer's steps
    // (a popup's, fading or not) darkens the copy instead: blending black at
    // alpha a leaves each channel c as c * (255 - a) / 255 and an opaque
    // pixel opaque, as copying it modulated by 255 - a does; one pass over
    // the output instead of two.
    dimmedStep_ = -1;
    size_t next = static_cast<size_t>(layerFirst_);
    while (next < inLayer_.size() && inLayer_[next]) {
        ++next;
    }
    // (The software renderer's arithmetic; a GPU's may round otherwise.)
    if (keepsPixels_ && next > static_cast<size_t>(layerFirst_) && next < stepDims_.size() &&
        stepDims_[next] >= 0) {
        dimmedStep_ = static_cast<int>(next);
    }
    dimmedLayer_ = dimmedStep_ >= 0;
    const Uint8 kept = dimmedStep_ >= 0 ? static_cast<Uint8>(255 - stepDims_[next]) : 255;
    SDL_SetTextureBlendMode(layer_, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(layer_, kept, kept, kept);
    SDL_RenderCopy(renderer_, layer_, nullptr, nullptr);
    SDL_SetTextureColorMod(layer_, 255, 255, 255);
}

void SdlRenderer::DrawSteps(SceneGraph& graph, const std::vector<Graphic*>& order,
                            std::optional<size_t> cover, Color background) {
    step_ = 0;
    lastDrawnStep_ = -1;
    rasterisedBeforeStep_ = sprites_->Rasterisations();
    // The background is opaque: filled without blending.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    // It fills the bars too, if any, under the backdrops drawn into them.
    const SDL_FRect filled = bars_ ? SDL_FRect{0, 0, static_cast<float>(output_.width),
                                               static_cast<float>(output_.height)}
                                   : SDL_FRect{offsetX_, offsetY_, ToPixels(ScreenShape::Width()),
                                               ToPixels(ScreenShape::Height())};
    if (!cover && BeginStep()) {
        SDL_SetRenderDrawColor(renderer_, Byte(background.r), Byte(background.g),
                               Byte(background.b), 255);
        SDL_RenderFillRectF(renderer_, &filled);
        Note("", 0, 0, filled, false);
    }
    ClipToScreen();
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    if (!cover) {
        DrawSprites(graph);
    }
    DrawUi(order, cover.value_or(0), cover.has_value());
    asking_ = false;
    SetClip(nullptr);
    NoteRasterised();
    lastDrawnStep_ = -1;
}

bool SdlRenderer::Render(SceneGraph& graph, bool mayKeep) {
    Camera* camera = Camera::Main();
    const std::vector<Graphic*> order = UiInput::DrawOrder();
    const Color background = camera ? camera->background : Color{0.09f, 0.11f, 0.2f, 1};
    // Every sprite the frame draws, or that lies hidden under a curtain, is
    // handed to the workers first; drawing then waits only for the slowest.
    // The same pass signs what each step of the frame would draw, and where.
    ++frameNumber_;
    frameSignature_ = 14695981039346656037ull;
    stepSignaturesBefore_.swap(stepSignatures_);
    stepSignatures_.clear();
    stepBounds_.clear();
    stepDims_.clear();
    stepSprites_.clear();
    step_ = 0;
    // A new scene's textures are made once the last scene's are dropped.
    if (Scenes::ActiveIndex() != drawnScene_) {
        sprites_->HoldJobsForScene();
    }
    // The cover is found first: labels under it are not laid out.
    preparedCover_ = FindCover(order);
    preparing_ = true;
    BeginStep();
    Sign(background, output_.width, output_.height, Scenes::ActiveIndex());
    GrowAll();
    DrawSprites(graph);
    worldSteps_ = step_ - 1;
    DrawUi(order, 0, false);
    CloseStep();
    preparing_ = false;
    underCover_ = false;
    SetClip(nullptr);
    for (auto it = motion_.begin(); it != motion_.end();) {
        it = it->second.seen + 1 < frameNumber_ ? motion_.erase(it) : std::next(it);
    }
    // A frame whose draws are recorded is always drawn.
    const bool atRest = mayKeep && !records_ && drawnValid_ && frameSignature_ == drawnSignature_ &&
                        !sprites_->Settling();
    if (atRest && !partPicture_) {
        sprites_->CollectPrepared();
        return false;
    }
    // The picture a screen rests on is always a whole frame's: one last drawn
    // in part is drawn whole once (a part redrawn while sprites were still
    // being made may leave an edge a whole frame would not).
    const bool hadPicture = drawnValid_ && !atRest;
    drawnSignature_ = frameSignature_;
    drawnValid_ = true;

    sprites_->BeginFrame();
    fonts_->BeginFrame();
    bool sceneChanged = false;
    if (const int scene = Scenes::ActiveIndex(); scene != drawnScene_) {
        drawnScene_ = scene;
        sprites_->BeginScene();
        sceneChanged = true;
    }
    slicesBefore_.swap(slicesNow_);
    slicesNow_.clear();
    const std::optional<size_t> cover = preparedCover_;
    const int first = cover ? 1 + worldSteps_ + static_cast<int>(*cover) : 0;
    // Only the damage is redrawn, when that is less than most of the output;
    // then no layer is composed (one kept is still copied from): drawing the
    // damage alone costs less.
    const FrameDamage::Plan plan = PlanDamage(first, sceneChanged || !hadPicture);
    const long long outputPixels = static_cast<long long>(output_.width) * output_.height;
    damaging_ = !plan.whole;
    damageArea_ = plan.area;
    redrawnPixels_ = damaging_ ? plan.area.Pixels() : outputPixels;
    stepDraws_.assign(stepSignatures_.size(), 0);
    stepSlicesBefore_.swap(stepSlices_);
    stepSlices_.assign(stepSignatures_.size(), {});
    settledBefore_ = false;
    dimmedLayer_ = false;
    SetClip(nullptr);
    const long long rasterised = sprites_->Rasterisations();
    StartLayer(first, !damaging_);
    if (pass_ == Pass::Layer) {
        DrawSteps(graph, order, cover, background);
        FinishLayer();
    }
    DrawSteps(graph, order, cover, background);
    pass_ = Pass::All;
    dimmedStep_ = -1;
    // A sprite rasterised while drawing may be one that steps the damage did
    // not redraw whole draw too (its size class's texture made anew at
    // another size): the damage grows to hold them, and is drawn again.
    long long rasterisedBefore = rasterised;
    for (int round = 0; damaging_; ++round) {
        const std::vector<FrameDamage::Step> steps = FrameSteps();
        bool unknown = false;
        FrameDamage::Area more = RasterisedForOthers(steps, rasterisedBefore, unknown);
        if (!unknown && more.Empty()) {
            break;
        }
        rasterisedBefore = sprites_->Rasterisations();
        std::vector<char> exact(steps.size(), 0);
        for (size_t i = 0; i < steps.size(); ++i) {
            exact[i] = stepDraws_[i] & kDrawn ? !(stepDraws_[i] & kStretched)
                                              : i < plan.exact.size() && plan.exact[i];
        }
        more.Add(damageArea_);
        damageArea_ =
            FrameDamage::HoldingStretched(more, steps, exact, first, output_.width, output_.height);
        damaging_ = !unknown && round < 2 &&
                    damageArea_.Pixels() <= kLargestDamageShare * static_cast<double>(outputPixels);
        redrawnPixels_ = damaging_ ? damageArea_.Pixels() : outputPixels;
        layerStepsDrawn_ = 0;
        stepDraws_.assign(stepSignatures_.size(), 0);
        stepSlices_.assign(stepSignatures_.size(), {});
        SetClip(nullptr);
        DrawSteps(graph, order, cover, background);
    }
    partPicture_ = damaging_;
    damaging_ = false;
    SetClip(nullptr);
    sprites_->RestartSettling(settledBefore_ || sprites_->Settling());
    RememberDrawn(first, plan);
    sprites_->DropComposedNotDrawnLately();
    DropTurned(false);
    heapTrim_.Note(sprites_->Bytes() + fonts_->Bytes() +
                   4 * static_cast<size_t>(turnedPixels_ + tinted_->Pixels()));
    return true;
}

std::vector<FrameDamage::Step> SdlRenderer::FrameSteps() const {
    std::vector<FrameDamage::Step> steps(stepSignatures_.size());
    for (size_t i = 0; i < steps.size(); ++i) {
        const Box& box = stepBounds_[i];
        steps[i].signature = stepSignatures_[i];
        if (box.w > 0 && box.h > 0) {
            steps[i].bounds = {static_cast<int>(std::floor(box.x)),
                               static_cast<int>(std::floor(box.y)),
                               static_cast<int>(std::ceil(box.x + box.w)),
                               static_cast<int>(std::ceil(box.y + box.h))};
        }
    }
    return steps;
}

FrameDamage::Area SdlRenderer::RasterisedForOthers(const std::vector<FrameDamage::Step>& steps,
                                                   long long rasterisedBefore,
                                                   bool& unknown) const {
    FrameDamage::Area more;
    unknown = false;
    if (sprites_->Rasterisations() == rasterisedBefore) {
        return more;
    }
    std::vector<size_t> made;
    for (size_t i = 0; i < stepDraws_.size() && i < stepSprites_.size(); ++i) {
        if (stepDraws_[i] & kRasterised) {
            made.push_back(stepSprites_[i]);
        }
    }
    if (made.empty()) {
        unknown = true;  // not known for whom
        return more;
    }
    const FrameDamage::Area output{0, 0, output_.width, output_.height};
    for (size_t i = 0; i < stepSprites_.size() && i < steps.size(); ++i) {
        if (std::find(made.begin(), made.end(), stepSprites_[i]) == made.end()) {
            continue;
        }
        const FrameDamage::Area& box = steps[i].bounds;
        const FrameDamage::Area bounds{std::max(box.x0, output.x0), std::max(box.y0, output.y0),
                                       std::min(box.x1, output.x1), std::min(box.y1, output.y1)};
        if (!bounds.Empty() && (!(stepDraws_[i] & kDrawn) || !damageArea_.Holds(bounds))) {
            more.Add(bounds);
        }
    }
    return more;
}

FrameDamage::Plan SdlRenderer::PlanDamage(int first, bool sceneChanged) {
    // A frame whose draws are recorded and the first of a scene are drawn whole.
    if (!partialAllowed_ || records_ || sceneChanged) {
        return {};
    }
    return damage_.Find(FrameSteps(), first, output_.width, output_.height, kLargestDamageShare);
}

void SdlRenderer::RememberDrawn(int first, const FrameDamage::Plan& plan) {
    std::vector<FrameDamage::Step> steps = FrameSteps();
    for (size_t i = 0; i < steps.size(); ++i) {
        // A step not drawn now holds what it drew before, as it was drawn
        // then (and it still settles if it did then: the damage redrew it).
        const char draws = i < stepDraws_.size() ? stepDraws_[i] : 0;
        const int from = i < plan.from.size() ? plan.from[i] : -1;
        if (!(draws & kDrawn)) {
            steps[i].exact = i < plan.exact.size() && plan.exact[i];
            steps[i].settling = i < plan.settling.size() && plan.settling[i];
            // Its 9-slice panels stay composed for when it is drawn again.
            if (from >= 0 && static_cast<size_t>(from) < stepSlicesBefore_.size()) {
                stepSlices_[i] = stepSlicesBefore_[static_cast<size_t>(from)];
                slicesNow_.insert(stepSlices_[i].begin(), stepSlices_[i].end());
            }
        } else {
            steps[i].exact = !(draws & kStretched);
            steps[i].settling = (draws & kSettling) != 0;
        }
    }
    damage_.Drawn(std::move(steps), first);
}

void SdlRenderer::DrawSprites(SceneGraph& graph) {
    Camera* camera = Camera::Main();
    if (!camera) {
        return;
    }
    // Sprites and particle bursts, each burst as one layer at its sorting order.
    struct Layer {
        int order;
        SpriteRenderer* sprite;
        ParticleBurst* burst;
    };
    std::vector<Layer> layers;
    for (SpriteRenderer* sprite : graph.FindObjectsOfType<SpriteRenderer>()) {
        if (sprite->enabled && !sprite->sprite.empty() && sprite->color.a > 0) {
            layers.push_back({sprite->sortingOrder, sprite, nullptr});
        }
    }
    for (ParticleBurst* burst : graph.FindObjectsOfType<ParticleBurst>()) {
        if (burst->isActiveAndEnabled() && !burst->Particles().empty()) {
            layers.push_back({burst->sortingOrder, nullptr, burst});
        }
    }
    std::stable_sort(layers.begin(), layers.end(),
                     [](const Layer& a, const Layer& b) { return a.order < b.order; });
    for (const Layer& layer : layers) {
        if (!BeginStep()) {
            continue;
        }
        if (preparing_) {
            stepSprite_ =
                std::hash<std::string>{}(layer.burst ? layer.burst->sprite : layer.sprite->sprite);
        }
        if (layer.burst) {
            DrawBurst(*layer.burst, *camera);
        } else {
            DrawSprite(*layer.sprite, *camera);
        }
    }
}

SDL_Rect SdlRenderer::ScreenRectOf(Vec2 worldMin, Vec2 worldMax, const Camera& camera) const {
    const Vec2 topLeft = camera.WorldToScreen({worldMin.x, worldMax.y, 0});
    const Vec2 bottomRight = camera.WorldToScreen({worldMax.x, worldMin.y, 0});
    const int left = static_cast<int>(std::floor(offsetX_ + ToPixels(topLeft.x)));
    const int top = static_cast<int>(std::floor(offsetY_ + ToPixels(topLeft.y)));
    const int right = static_cast<int>(std::ceil(offsetX_ + ToPixels(bottomRight.x)));
    const int bottom = static_cast<int>(std::ceil(offsetY_ + ToPixels(bottomRight.y)));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

void SdlRenderer::DrawSprite(const SpriteRenderer& sprite, const Camera& camera) {
    // A clipped sprite (a board piece) shows only in the camera's clip area,
    // within whatever clip is already set; the old clip comes back after it.
    std::optional<SDL_Rect> restoreClip;
    const bool hadClip = clipped_;
    if (sprite.clipped && camera.spriteClip) {
        const SDL_Rect previous{clip_[0], clip_[1], clip_[2], clip_[3]};
        const SDL_Rect area = ScreenRectOf(camera.spriteClip->min, camera.spriteClip->max, camera);
        SDL_Rect clip = area;
        if (hadClip && !SDL_IntersectRect(&area, &previous, &clip)) {
            return;
        }
        if (SDL_RectEmpty(&clip)) {
            return;
        }
        if (preparing_) {
            Sign(clip);
        }
        SetClip(&clip);
        restoreClip = previous;
    }
    DrawSpriteInClip(sprite, camera);
    if (restoreClip) {
        SetClip(hadClip ? &*restoreClip : nullptr);
    }
}

void SdlRenderer::DrawSpriteInClip(const SpriteRenderer& sprite, const Camera& camera) {
    std::optional<Covering> covering;
    if (sprite.backdrop && bars_) {
        covering.emplace(*this);
    }
    const float ppu = camera.PixelsPerUnit();
    Transform& t = sprite.gameObject().transform();
    const Vec2 centre = camera.WorldToScreen(t.position());
    const Vec3 scale = t.lossyScale();
    const float width = ToPixels(sprite.size.x * std::abs(scale.x) * ppu);
    const float height = ToPixels(sprite.size.y * std::abs(scale.y) * ppu);
    int w = static_cast<int>(std::lround(width)), h = static_cast<int>(std::lround(height));
    if (w <= 0 || h <= 0) {
        return;
    }
    const float centreX = offsetX_ + ToPixels(centre.x), centreY = offsetY_ + ToPixels(centre.y);
    const double angle = -t.rotation();
    if (angle == 0) {
        const float left = centreX - w / 2.0f, top = centreY - h / 2.0f;
        const SDL_FRect bounds = Bounds();
        if (std::min(left + w, bounds.x + bounds.w) <= std::max(left, bounds.x) ||
            std::min(top + h, bounds.y + bounds.h) <= std::max(top, bounds.y)) {
            return;  // wholly off the screen
        }
        if (w > output_.width || h > output_.height) {
            // Larger than the window (the backdrop behind a zoomed-in board).
            DrawVisiblePart(sprite.sprite, sprite.color, left, top, w, h, bounds);
            return;
        }
    }
    // A sprite is never rasterised larger than the output; a turned one
    // beyond that is scaled up from it.
    const float fit = std::min(
        {1.0f, static_cast<float>(output_.width) / w, static_cast<float>(output_.height) / h});
    const int rw = std::max(1, static_cast<int>(w * fit)),
              rh = std::max(1, static_cast<int>(h * fit));
    if (preparing_) {
        if (angle == 0) {
            Grow({centreX - w / 2.0f, centreY - h / 2.0f, static_cast<float>(w),
                  static_cast<float>(h)});
        } else {
            const float reach = std::hypot(static_cast<float>(w), static_cast<float>(h)) / 2;
            Grow({centreX - reach, centreY - reach, 2 * reach, 2 * reach});
        }
        Sign(rw, rh, w, h, centreX, centreY, angle, sprite.color);
        SignText(sprite.sprite);
        sprites_->Prepare(sprite.sprite, rw, rh);
        return;
    }
    const SpriteCache::Texture texture = sprites_->Get(sprite.sprite, rw, rh);
    if (!texture) {
        return;
    }
    Prepare(texture, sprite.color);
    if (fit == 1.0f && AtOwnSize(texture, w, h)) {
        w = texture.width;
        h = texture.height;
    }
    SDL_FRect target{centreX - w / 2.0f, centreY - h / 2.0f, static_cast<float>(w),
                     static_cast<float>(h)};
    if (!keepsPixels_) {
        // On whole pixels, as the software renderer puts them: a GPU would
        // blend a sprite's edge across two pixels, and the backdrop would
        // show as a seam between board cells side by side.
        target.x = static_cast<float>(static_cast<int>(target.x));
        target.y = static_cast<float>(static_cast<int>(target.y));
    }
    if (angle == 0) {
        SDL_RenderCopyF(renderer_, texture.texture, nullptr, &target);
    } else {
        // A beam along a row or column is turned by whole quarter turns.
        CopyTurned(sprite.sprite, texture, target, angle, 0);
    }
    Note(sprite.sprite, texture.width, texture.height, target,
         !texture.opaque || sprite.color.a < 1);
}

void SdlRenderer::DrawVisiblePart(const std::string& sprite, Color color, float left, float top,
                                  int w, int h, const SDL_FRect& bounds) {
    // Only the visible part, whole pixels of it, rasterised at its size. It
    // serves what is larger than the window; anything smaller is rasterised
    // whole, once, however much of it shows (a big tile falling in from above).
    const float x0 = std::max(left, bounds.x), y0 = std::max(top, bounds.y);
    const float x1 = std::min(left + w, bounds.x + bounds.w);
    const float y1 = std::min(top + h, bounds.y + bounds.h);
    if (x1 <= x0 || y1 <= y0) {
        return;
    }
    const int px0 = static_cast<int>(std::floor(x0)), py0 = static_cast<int>(std::floor(y0));
    const int pw = static_cast<int>(std::ceil(x1)) - px0;
    const int ph = static_cast<int>(std::ceil(y1)) - py0;
    const SpriteCache::Part part{(px0 - left) / w, (py0 - top) / h, static_cast<float>(pw) / w,
                                 static_cast<float>(ph) / h};
    if (preparing_) {
        Grow({static_cast<float>(px0), static_cast<float>(py0), static_cast<float>(pw),
              static_cast<float>(ph)});
        Sign(part, pw, ph, px0, py0, color);
        SignText(sprite);
        sprites_->PreparePart(sprite, part, pw, ph);
        return;
    }
    const SpriteCache::Texture texture = sprites_->GetPart(sprite, part, pw, ph);
    if (!texture) {
        return;
    }
    Prepare(texture, color);
    if (opaqueCover_) {
        SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
    }
    const SDL_FRect target{static_cast<float>(px0), static_cast<float>(py0),
                           static_cast<float>(AtOwnSize(texture, pw, ph) ? texture.width : pw),
                           static_cast<float>(AtOwnSize(texture, pw, ph) ? texture.height : ph)};
    SDL_RenderCopyF(renderer_, texture.texture, nullptr, &target);
    Note(sprite, texture.width, texture.height, target, !texture.opaque || color.a < 1);
}

void SdlRenderer::DrawInBands(const std::string& sprite, Color color, float left, float top, int w,
                              int h, SDL_FRect bounds) {
    // Within the clip in force (a scroll view's viewport), as tracked: a
    // target texture being composed has lost the renderer's own.
    if (clipped_) {
        const SDL_FRect area{static_cast<float>(clip_[0]), static_cast<float>(clip_[1]),
                             static_cast<float>(clip_[2]), static_cast<float>(clip_[3])};
        if (!SDL_IntersectFRect(&bounds, &area, &bounds)) {
            return;
        }
    }
    const float x0 = std::max(left, bounds.x), x1 = std::min(left + w, bounds.x + bounds.w);
    if (x1 <= x0) {
        return;
    }
    // Its columns in view: all of them, placed where a copy of the whole
    // would land (a copy's target is cut to whole pixels), or only those in
    // view, as DrawVisiblePart has them; its rows in bands of the whole, so
    // that the bands meet as the rows of one texture and stay as it moves.
    const bool allColumns = left >= bounds.x - 0.5f && left + w <= bounds.x + bounds.w + 0.5f;
    const int x = allColumns ? static_cast<int>(left) : static_cast<int>(std::floor(x0));
    const int columns = allColumns ? w : static_cast<int>(std::ceil(x1)) - x;
    const float firstColumn = allColumns ? 0 : (x - left) / w;
    const int y = static_cast<int>(top);
    const int rows = SpriteCache::BandRows(columns);
    for (int first = 0; first < h; first += rows) {
        const int count = std::min(rows, h - first);
        const float bandTop = static_cast<float>(y + first);
        if (bandTop >= bounds.y + bounds.h || bandTop + count <= bounds.y) {
            continue;
        }
        const SpriteCache::Part band{firstColumn, 1.0f * first / h, static_cast<float>(columns) / w,
                                     1.0f * count / h};
        if (preparing_) {
            Grow({static_cast<float>(x), bandTop, static_cast<float>(columns),
                  static_cast<float>(count)});
            Sign(band, columns, count, x, y, color);
            SignText(sprite);
            sprites_->PrepareBand(sprite, band, columns, count);
            continue;
        }
        const SpriteCache::Texture texture = sprites_->GetBand(sprite, band, columns, count);
        if (!texture) {
            return;
        }
        Prepare(texture, color);
        if (opaqueCover_) {
            SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
        }
        const SDL_FRect target{static_cast<float>(x), bandTop, static_cast<float>(texture.width),
                               static_cast<float>(texture.height)};
        SDL_RenderCopyF(renderer_, texture.texture, nullptr, &target);
        Note(sprite, texture.width, texture.height, target, !texture.opaque || color.a < 1);
    }
}

void SdlRenderer::DrawBurst(const ParticleBurst& burst, const Camera& camera) {
    // One texture at the largest size a particle is born with; particles
    // shrink or grow continuously, so each is scaled from it rather than
    // rasterised at every size.
    const float ppu = camera.PixelsPerUnit();
    const int full = static_cast<int>(std::lround(ToPixels(burst.maxSize * ppu)));
    // The frame's particles share a room the size of the output; turned
    // ones, drawn modulated, count more (they cost about that).
    constexpr double kParticleRoom = 1.0;
    constexpr double kTurnedCost = 2.5;
    particleBudget_.BeginFrame(frameNumber_);
    particleBudget_.SetRoom(kParticleRoom * output_.width * output_.height);
    double pixels = 0;
    for (const ParticleBurst::Particle& particle : burst.Particles()) {
        const float largest = ToPixels(particle.size * ppu) * std::max(1.0f, burst.endScale);
        pixels += static_cast<double>(largest) * largest;
    }
    const int stride = particleBudget_.StrideOf(&burst, burst.Plays(), burst.count,
                                                pixels * (burst.turned ? kTurnedCost : 1));
    if (preparing_) {
        SignText(burst.sprite);
        Sign(full, burst.color);
        for (const ParticleBurst::Particle& particle : burst.Particles()) {
            if (!ParticleBudget::Draws(particle.index, stride)) {
                continue;
            }
            // Turned, a particle reaches its half diagonal from its centre.
            const float reach = ToPixels(burst.SizeOf(particle) * ppu) * 0.75f;
            const Vec2 centre = camera.WorldToScreen({particle.position.x, particle.position.y, 0});
            Grow({offsetX_ + ToPixels(centre.x) - reach, offsetY_ + ToPixels(centre.y) - reach,
                  2 * reach, 2 * reach});
            Sign(burst.AlphaOf(particle), burst.SizeOf(particle), particle.position.x,
                 particle.position.y, particle.rotation);
        }
        sprites_->Prepare(burst.sprite, full, full);
        return;
    }
    const SpriteCache::Texture texture = sprites_->Get(burst.sprite, full, full);
    if (!texture) {
        return;
    }
    SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_BLEND);
    constexpr int kParticleAngles = 72;
    for (const ParticleBurst::Particle& particle : burst.Particles()) {
        if (!ParticleBudget::Draws(particle.index, stride)) {
            continue;
        }
        const float alpha = burst.AlphaOf(particle);
        const float size = ToPixels(burst.SizeOf(particle) * ppu);
        if (alpha <= 0 || size < 0.5f) {
            continue;
        }
        Color colour = burst.color;
        colour.a = alpha;
        const Vec2 centre = camera.WorldToScreen({particle.position.x, particle.position.y, 0});
        const SDL_FRect target{offsetX_ + ToPixels(centre.x) - size / 2,
                               offsetY_ + ToPixels(centre.y) - size / 2, size, size};
        Note(burst.sprite, texture.width, texture.height, target, true);
        if (!burst.turned) {
            // Round art: drawn from a copy tinted and faded already.
            if (TintedCopies::LevelOf(alpha) == 0) {
                continue;
            }
            if (SDL_Texture* copy = tinted_->Get(burst.sprite, texture.texture, texture.width,
                                                 texture.height, colour)) {
                SDL_RenderCopyF(renderer_, copy, nullptr, &target);
                continue;
            }
        }
        Tint(texture.texture, colour);
        // Spinning sparks are drawn at the nearest of 72 angles, each turned once.
        CopyTurned(burst.sprite, texture, target, burst.turned ? -particle.rotation : 0,
                   kParticleAngles);
    }
}

std::optional<size_t> SdlRenderer::FindCover(const std::vector<Graphic*>& order) {
    for (size_t i = order.size(); i-- > 0;) {
        const auto* image = dynamic_cast<const Image*>(order[i]);
        if (!image || Byte(image->color.a) < 255 || image->fillAmount < 1 ||
            image->gameObject().transform().rotation() != 0 ||
            ScrollView::ClipOf(image->gameObject())) {
            continue;
        }
        if (!image->sprite.empty() && image->sliceBorder > 0) {
            continue;
        }
        if (const auto* layout = image->gameObject().GetComponent<RectTransform>()) {
            const Vec2 scale = layout->LossyScale();
            if (scale.x != 1 || scale.y != 1) {
                continue;
            }
        }
        // Drawn with the covering mapping in a window with bars, else the screen's.
        const bool backdrop = bars_ && IsBackdrop(*image);
        if (bars_ && !backdrop) {
            continue;
        }
        const Mapping& mapping = backdrop ? cover_ : fit_;
        const Rect rect = image->FilledRect();
        const float left = mapping.offsetX + rect.x * mapping.scale;
        const float top = mapping.offsetY + rect.y * mapping.scale;
        const float right = left + rect.width * mapping.scale;
        const float bottom = top + rect.height * mapping.scale;
        if (left > 0 || top > 0 || right < static_cast<float>(output_.width) ||
            bottom < static_cast<float>(output_.height)) {
            continue;
        }
        // A sprite must be opaque down to the output's bottom edge (a curtain
        // whose hem hangs below the screen).
        const float shown = (static_cast<float>(output_.height) - top) / (bottom - top);
        if (image->sprite.empty() || sprites_->OpaqueTopShare(image->sprite) >= shown) {
            return i;
        }
    }
    return std::nullopt;
}

void SdlRenderer::DrawUi(const std::vector<Graphic*>& order, size_t from, bool covered) {
    const SDL_Rect screen{static_cast<int>(offsetX_), static_cast<int>(offsetY_),
                          static_cast<int>(std::ceil(ToPixels(ScreenShape::Width()))),
                          static_cast<int>(std::ceil(ToPixels(ScreenShape::Height())))};
    bool clipped = false;
    step_ = 1 + worldSteps_ + static_cast<int>(from);
    for (size_t i = from; i < order.size(); ++i) {
        Graphic* graphic = order[i];
        const bool drawn = BeginStep();
        underCover_ = preparing_ && preparedCover_ && i < *preparedCover_;
        if (preparing_) {
            const auto* image = dynamic_cast<const Image*>(graphic);
            stepSprite_ = image ? std::hash<std::string>{}(image->sprite) : 0;
        }
        if (graphic->color.a <= 0) {
            continue;
        }
        // A scroll view's content shows only through its viewport.
        const std::optional<Rect> clip = ScrollView::ClipOf(graphic->gameObject());
        if (clip) {
            const SDL_Rect view{static_cast<int>(std::floor(offsetX_ + ToPixels(clip->x))),
                                static_cast<int>(std::floor(offsetY_ + ToPixels(clip->y))),
                                static_cast<int>(std::ceil(ToPixels(clip->width))),
                                static_cast<int>(std::ceil(ToPixels(clip->height)))};
            SDL_Rect visible;
            if (!SDL_IntersectRect(&view, &screen, &visible)) {
                continue;
            }
            if (preparing_) {
                Sign(visible);
            }
            SetClip(&visible);
            clipped = true;
        } else if (clipped) {
            SetClip(&screen);
            clipped = false;
        }
        if (!drawn) {
            continue;
        }
        if (auto* image = dynamic_cast<Image*>(graphic)) {
            // The cover's shown part is opaque: copied, not blended (the same
            // pixels, as blending at full alpha copies, at a fraction of the cost).
            opaqueCover_ = !preparing_ && covered && i == from;
            if (bars_ && !clip && IsBackdrop(*image)) {
                Covering covering(*this);
                DrawImage(*image);
            } else {
                DrawImage(*image);
            }
        } else if (auto* text = dynamic_cast<Text*>(graphic)) {
            DrawText(*text);
        }
    }
    opaqueCover_ = false;
    if (clipped) {
        SetClip(&screen);
    }
}

bool SdlRenderer::IsBackdrop(const Image& image) const {
    if (image.fillAmount < 1 || image.gameObject().transform().rotation() != 0) {
        return false;
    }
    const Rect rect = image.ScreenRect();
    return rect.width >= ScreenShape::Width() - 0.5f &&
           rect.height >= ScreenInsets::UsableHeight() - 0.5f;
}

void SdlRenderer::DrawImage(const Image& image) {
    const Rect rect = image.ScreenRect();
    const Rect filled = image.FilledRect();
    if (filled.width <= 0 || filled.height <= 0) {
        return;
    }
    const SDL_FRect target{offsetX_ + ToPixels(filled.x), offsetY_ + ToPixels(filled.y),
                           ToPixels(filled.width), ToPixels(filled.height)};
    if (preparing_) {
        if (image.gameObject().transform().rotation() == 0) {
            Grow(target);
        } else {
            GrowAll();
        }
        Sign(target, rect, image.color, image.sliceBorder,
             image.gameObject().transform().rotation());
        SignText(image.sprite);
    }
    if (image.sprite.empty()) {
        if (preparing_) {
            // A black, translucent fill over the whole output, in no scroll
            // view and no bars: a dim (see CopyLayer).
            const Uint8 alpha = Byte(image.color.a);
            if (!bars_ && !ScrollView::ClipOf(image.gameObject()) && Byte(image.color.r) == 0 &&
                Byte(image.color.g) == 0 && Byte(image.color.b) == 0 && alpha < 255 &&
                target.x <= 0 && target.y <= 0 &&
                target.x + target.w >= static_cast<float>(output_.width) &&
                target.y + target.h >= static_cast<float>(output_.height)) {
                stepDim_ = alpha;
            }
            return;
        }
        const Color c = image.color;
        // An opaque panel is filled without blending.
        SDL_SetRenderDrawBlendMode(renderer_,
                                   Byte(c.a) == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(renderer_, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
        SDL_RenderFillRectF(renderer_, &target);
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        Note("", 0, 0, target, Byte(c.a) != 255);
        return;
    }
    // Wholly outside the output (a curtain waiting above the screen): its
    // sprite is prepared, so that it is ready when it comes in, not drawn.
    const SDL_FRect bounds = Bounds();
    const bool outside = image.gameObject().transform().rotation() == 0 &&
                         (target.x >= bounds.x + bounds.w || target.y >= bounds.y + bounds.h ||
                          target.x + target.w <= bounds.x || target.y + target.h <= bounds.y);
    if (outside && !preparing_) {
        return;
    }
    if (image.sliceBorder > 0 && DrawSliced(image, target)) {
        return;
    }
    if (image.cover && image.fillAmount >= 1 && DrawCovering(image, target)) {
        return;
    }
    const int w = static_cast<int>(std::lround(ToPixels(rect.width)));
    const int h = static_cast<int>(std::lround(ToPixels(rect.height)));
    if (covering_ && (w > output_.width || h > output_.height)) {
        // A backdrop scaled past the window's edges (it is never partly filled).
        DrawVisiblePart(image.sprite, image.color, target.x, target.y, w, h, Bounds());
        return;
    }
    // A scaled tree (a popup growing in) draws its images from the texture
    // of their own layout size, scaled, so that an animation rasterises
    // each once.
    const auto* layout = image.gameObject().GetComponent<RectTransform>();
    const Vec2 scale = layout ? layout->LossyScale() : Vec2{1, 1};
    // Big scenery taller or wider than what shows of it (a map's tile) keeps
    // only its bands in view.
    if (scale.x == 1 && scale.y == 1 && image.gameObject().transform().rotation() == 0 &&
        image.fillAmount >= 1 && SpriteCache::BandRows(w) < h) {
        const SDL_FRect shown = Bounds();
        if (w > shown.w || h > shown.h) {
            DrawInBands(image.sprite, image.color, target.x, target.y, w, h, shown);
            return;
        }
    }
    int baseW = w, baseH = h;
    if (scale.x > 0.01f && scale.y > 0.01f && (scale.x != 1 || scale.y != 1)) {
        baseW = static_cast<int>(std::lround(ToPixels(rect.width / scale.x)));
        baseH = static_cast<int>(std::lround(ToPixels(rect.height / scale.y)));
        if (baseW > output_.width || baseH > output_.height) {
            baseW = w;  // never a texture beyond the window's size
            baseH = h;
        }
    }
    if (preparing_) {
        Sign(baseW, baseH);
        sprites_->PrepareScaled(image.sprite, w, h, baseW, baseH);
        return;
    }
    const SpriteCache::Texture texture = sprites_->GetScaled(image.sprite, w, h, baseW, baseH);
    if (!texture) {
        return;
    }
    const int tw = texture.width, th = texture.height;
    // The filled share of the texture, mapped from the share of the rectangle.
    const SDL_Rect source{
        static_cast<int>((filled.x - rect.x) / rect.width * tw),
        static_cast<int>((filled.y - rect.y) / rect.height * th),
        std::max(1, static_cast<int>(std::lround(filled.width / rect.width * tw))),
        std::max(1, static_cast<int>(std::lround(filled.height / rect.height * th)))};
    Prepare(texture, image.color);
    if (opaqueCover_) {
        SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
    }
    const double angle = -image.gameObject().transform().rotation();
    if (angle == 0) {
        SDL_RenderCopyF(renderer_, texture.texture, &source, &target);
    } else {
        // Turned about the rectangle's pivot (a loading spinner). Plain fills
        // and 9-slices are drawn unturned; nothing turns them.
        const Vec2 pivot = layout ? layout->pivot : Vec2{0.5f, 0.5f};
        const SDL_FPoint centre{offsetX_ + ToPixels(rect.x + pivot.x * rect.width) - target.x,
                                offsetY_ + ToPixels(rect.y + pivot.y * rect.height) - target.y};
        if (!asking_) {  // (turning happens before clipping: not for nothing)
            SDL_RenderCopyExF(renderer_, texture.texture, &source, &target, angle, &centre,
                              SDL_FLIP_NONE);
        }
    }
    Note(image.sprite, source.w, source.h, target, true);
}

bool SdlRenderer::DrawCovering(const Image& image, const SDL_FRect& target) {
    const auto natural = sprites_->NaturalSize(image.sprite);
    if (!natural || natural->first <= 0 || natural->second <= 0 || target.w <= 0 || target.h <= 0) {
        return false;
    }
    const float scale = std::max(target.w / natural->first, target.h / natural->second);
    const int w = static_cast<int>(std::lround(natural->first * scale));
    const int h = static_cast<int>(std::lround(natural->second * scale));
    const Vec2 align = *image.cover;
    const float left = target.x + (target.w - static_cast<float>(w)) * align.x;
    const float top = target.y + (target.h - static_cast<float>(h)) * align.y;
    // Only the part inside the rectangle (and the screen) is rasterised.
    const SDL_FRect bounds = Bounds();
    const float x0 = std::max(target.x, bounds.x), y0 = std::max(target.y, bounds.y);
    const SDL_FRect visible{x0, y0, std::min(target.x + target.w, bounds.x + bounds.w) - x0,
                            std::min(target.y + target.h, bounds.y + bounds.h) - y0};
    // A moving one (a curtain falling or rising) shows another part in every
    // frame: while it moves it is drawn from one rasterisation of the whole
    // sprite, unless that is much larger than the window. At rest it is
    // drawn from its visible part as before.
    const double wholeBytes = 4.0 * w * h;
    const double windowBytes = 4.0 * output_.width * output_.height;
    const bool fits = wholeBytes <= kLargestMovingShare * windowBytes;
    const bool moving = RecentlyMoved(image, left, top);
    if (visible.w <= 0 || visible.h <= 0) {
        // Waiting outside the output (a curtain above the screen): it comes
        // in moving, so its whole sprite is made ready meanwhile.
        if (preparing_ && fits) {
            sprites_->Prepare(image.sprite, w, h);
        }
        return true;
    }
    if (moving && fits) {
        const float x1 = visible.x + visible.w, y1 = visible.y + visible.h;
        const int px0 = static_cast<int>(std::floor(visible.x));
        const int py0 = static_cast<int>(std::floor(visible.y));
        const int pw = static_cast<int>(std::ceil(x1)) - px0;
        const int ph = static_cast<int>(std::ceil(y1)) - py0;
        if (preparing_) {
            Sign(w, h, px0, py0, pw, ph, left, top, image.color);
            SignText(image.sprite);
            sprites_->Prepare(image.sprite, w, h);
            return true;
        }
        const SpriteCache::Texture texture = sprites_->Get(image.sprite, w, h);
        if (!texture) {
            return true;
        }
        const SDL_Rect source{static_cast<int>(std::lround(px0 - left)),
                              static_cast<int>(std::lround(py0 - top)), pw, ph};
        const SDL_FRect place{static_cast<float>(px0), static_cast<float>(py0),
                              static_cast<float>(pw), static_cast<float>(ph)};
        Prepare(texture, image.color);
        if (opaqueCover_) {
            SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
        }
        SDL_RenderCopyF(renderer_, texture.texture, &source, &place);
        Note(image.sprite, pw, ph, place, !texture.opaque || image.color.a < 1);
        return true;
    }
    DrawVisiblePart(image.sprite, image.color, left, top, w, h, visible);
    return true;
}

bool SdlRenderer::RecentlyMoved(const Image& image, float left, float top) {
    Motion& motion = motion_[&image];
    if (preparing_) {
        if (motion.seen + 1 == frameNumber_ && (motion.left != left || motion.top != top)) {
            motion.moved = frameNumber_;
        }
        motion.seen = frameNumber_;
        motion.left = left;
        motion.top = top;
        motion.recent = motion.moved > 0 && frameNumber_ - motion.moved < kMovingFrames;
    }
    return motion.recent;
}

bool SdlRenderer::DrawSliced(const Image& image, const SDL_FRect& target) {
    // The sprite is rasterised at its own size (as the screen scales it), so
    // its corners, `sliceBorder` of its own pixels, are drawn unstretched;
    // the edges stretch one way and the centre both.
    const auto natural = sprites_->NaturalSize(image.sprite);
    if (!natural || natural->first <= 0 || natural->second <= 0) {
        return false;
    }
    const int w = std::max(1, static_cast<int>(std::lround(ToPixels(natural->first))));
    const int h = std::max(1, static_cast<int>(std::lround(ToPixels(natural->second))));
    if (preparing_) {
        sprites_->Prepare(image.sprite, w, h);
        return true;
    }
    const SpriteCache::Texture texture = sprites_->Get(image.sprite, w, h);
    if (!texture) {
        return false;
    }
    const int tw = texture.width, th = texture.height;
    // Borders in texture pixels and on screen; a rectangle smaller than two
    // corners shares itself between them.
    const float sourceBorder =
        std::min({image.sliceBorder * tw / natural->first, tw / 2.0f, th / 2.0f});
    const float border = std::min({ToPixels(image.sliceBorder), target.w / 2, target.h / 2});
    const float sx[4] = {0, sourceBorder, tw - sourceBorder, static_cast<float>(tw)};
    const float sy[4] = {0, sourceBorder, th - sourceBorder, static_cast<float>(th)};
    // Piece edges on whole pixels: edges that each piece rounds on its own
    // leave one-pixel seams between the pieces at fractional scales.
    const float dx[4] = {std::round(target.x), std::round(target.x + border),
                         std::round(target.x + target.w - border), std::round(target.x + target.w)};
    const float dy[4] = {std::round(target.y), std::round(target.y + border),
                         std::round(target.y + target.h - border), std::round(target.y + target.h)};
    struct Piece {
        SDL_Rect source, place;
    };
    Piece pieces[9];
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const SDL_Rect source{static_cast<int>(std::lround(sx[column])),
                                  static_cast<int>(std::lround(sy[row])),
                                  static_cast<int>(std::lround(sx[column + 1] - sx[column])),
                                  static_cast<int>(std::lround(sy[row + 1] - sy[row]))};
            const SDL_Rect place{static_cast<int>(dx[column]), static_cast<int>(dy[row]),
                                 static_cast<int>(dx[column + 1] - dx[column]),
                                 static_cast<int>(dy[row + 1] - dy[row])};
            if (source.w > 0 && source.h > 0 && place.w > 0 && place.h > 0) {
                pieces[count++] = {source, place};
            }
        }
    }
    if (count == 0) {
        return true;
    }
    int left = pieces[0].place.x, top = pieces[0].place.y;
    int right = left, bottom = top;
    for (int i = 0; i < count; ++i) {
        const SDL_Rect& place = pieces[i].place;
        left = std::min(left, place.x);
        top = std::min(top, place.y);
        right = std::max(right, place.x + place.w);
        bottom = std::max(bottom, place.y + place.h);
    }
    // A panel laid out at the same size and place in the frame before is at
    // rest: its pieces are stretched once into a texture of its own, copied
    // unscaled from then on (stretching while blending is the slowest copy
    // there is), also when it moves again. One that changes size or moves
    // (a popup scaling or sliding in) is drawn piece by piece, so that no
    // texture is composed for a frame or two and thrown away.
    std::string layout = fmt::format("{}#{}x{}", image.sprite, tw, th);
    for (int i = 0; i < count; ++i) {
        const Piece& p = pieces[i];
        fmt::format_to(std::back_inserter(layout), ";{},{},{},{}:{},{},{},{}", p.source.x,
                       p.source.y, p.source.w, p.source.h, p.place.x - left, p.place.y - top,
                       p.place.w, p.place.h);
    }
    const std::string placed = fmt::format("{}@{},{}", layout, left, top);
    slicesNow_.insert(placed);
    if (step_ > 0 && static_cast<size_t>(step_ - 1) < stepSlices_.size()) {
        stepSlices_[static_cast<size_t>(step_ - 1)].push_back(placed);
    }
    if (pass_ == Pass::Layer) {
        layerSlices_.push_back(placed);
    }
    SpriteCache::Texture panel = sprites_->FindComposed(layout, right - left, bottom - top);
    if (!panel && slicesBefore_.contains(placed)) {
        panel = sprites_->GetComposed(layout, right - left, bottom - top, [&] {
            SDL_SetTextureColorMod(texture.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(texture.texture, 255);
            SDL_SetTextureBlendMode(texture.texture, SDL_BLENDMODE_NONE);
            for (int i = 0; i < count; ++i) {
                SDL_Rect place = pieces[i].place;
                place.x -= left;
                place.y -= top;
                SDL_RenderCopy(renderer_, texture.texture, &pieces[i].source, &place);
            }
        });
        RestoreClip();
    }
    if (panel) {
        Prepare(panel, image.color);
        const SDL_Rect place{left, top, panel.width, panel.height};
        SDL_RenderCopy(renderer_, panel.texture, nullptr, &place);
        Note(image.sprite, panel.width, panel.height,
             SDL_FRect{static_cast<float>(left), static_cast<float>(top),
                       static_cast<float>(panel.width), static_cast<float>(panel.height)},
             true);
        return true;
    }
    Prepare(texture, image.color);
    MarkDraw(1, 1, SDL_FRect{}, true);  // composed from the next frame on
    for (int i = 0; i < count; ++i) {
        SDL_RenderCopy(renderer_, texture.texture, &pieces[i].source, &pieces[i].place);
        const SDL_Rect& place = pieces[i].place;
        Note(image.sprite, pieces[i].source.w, pieces[i].source.h,
             SDL_FRect{static_cast<float>(place.x), static_cast<float>(place.y),
                       static_cast<float>(place.w), static_cast<float>(place.h)},
             true);
    }
    return true;
}

namespace {
// The smallest share of its authored size a label shrinks to when its text does not fit.
constexpr float kSmallestFitShare = 0.6f;
}  // namespace

struct SdlRenderer::PlacedText {
    SDL_Texture* border = nullptr;
    SDL_Texture* label = nullptr;
    int borderWidth = 0, borderHeight = 0, labelWidth = 0, labelHeight = 0;
    SDL_FRect borderTarget{}, labelTarget{};
};

void SdlRenderer::DrawText(const Text& text) {
    if (text.text.empty()) {
        return;
    }
    if (preparing_) {
        const auto* tree = text.gameObject().GetComponent<RectTransform>();
        Sign(text.ScreenRect(), text.fontSize, text.color, text.outline, text.outlineWidth,
             text.outlineColor, text.alignment, text.verticalAlignment, text.wrap,
             tree ? tree->LossyScale() : Vec2{1, 1});
        SignText(text.text);
        // A label may reach past its rectangle (an outline, a long word): its
        // bounds are where it is drawn. One under the cover is not laid out.
        if (underCover_) {
            GrowAll();
        } else if (const std::optional<PlacedText> placed = PlaceText(text)) {
            if (placed->border) {
                Grow(placed->borderTarget);
            }
            if (placed->label) {
                Grow(placed->labelTarget);
            }
        }
        return;
    }
    const std::optional<PlacedText> placed = PlaceText(text);
    if (!placed) {
        return;
    }
    if (placed->border) {
        Color c = text.outlineColor;
        c.a *= text.color.a;
        Tint(placed->border, c);
        SDL_RenderCopyF(renderer_, placed->border, nullptr, &placed->borderTarget);
        Note("text", placed->borderWidth, placed->borderHeight, placed->borderTarget, true);
    }
    if (placed->label) {
        Tint(placed->label, text.color);
        SDL_RenderCopyF(renderer_, placed->label, nullptr, &placed->labelTarget);
        Note("text", placed->labelWidth, placed->labelHeight, placed->labelTarget, true);
    }
}

std::optional<SdlRenderer::PlacedText> SdlRenderer::PlaceText(const Text& text) {
    const Rect rect = text.ScreenRect();
    // A label in a scaled tree (a popup growing in) is laid out at its own
    // size and drawn scaled, so an animation rasterises nothing new.
    const auto* layout = text.gameObject().GetComponent<RectTransform>();
    const Vec2 scale = layout ? layout->LossyScale() : Vec2{1, 1};
    if (scale.x <= 0.01f || scale.y <= 0.01f) {
        return std::nullopt;
    }
    int pixelSize = std::max(1, static_cast<int>(std::lround(ToPixels(text.fontSize))));
    const int wrap = text.wrap ? std::max(1, static_cast<int>(ToPixels(rect.width / scale.x))) : 0;
    const int align = text.alignment == Text::Align::Left    ? TTF_WRAPPED_ALIGN_LEFT
                      : text.alignment == Text::Align::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                             : TTF_WRAPPED_ALIGN_CENTER;
    // A text longer than its label was laid out for (a translation) shrinks
    // until it fits, down to a floor that keeps it readable.
    {
        const float roomWidth = ToPixels(rect.width / scale.x);
        const float roomHeight = ToPixels(rect.height / scale.y);
        const int floor = std::max(1, static_cast<int>(pixelSize * kSmallestFitShare));
        while (pixelSize > floor) {
            const FontCache::Label probe = fonts_->Get(text.text, pixelSize, wrap, 0, align);
            const bool fits =
                !probe.texture || (static_cast<float>(probe.height) <= roomHeight + 1 &&
                                   static_cast<float>(probe.width) <= roomWidth + 1);
            if (fits) {
                break;
            }
            pixelSize = std::max(floor, static_cast<int>(pixelSize * 0.9f));
        }
    }
    const int outline =
        text.outline ? std::max(1, static_cast<int>(std::lround(ToPixels(text.outlineWidth)))) : 0;

    auto place = [&](const FontCache::Label& label) {
        const float left = offsetX_ + ToPixels(rect.x);
        const float top = offsetY_ + ToPixels(rect.y);
        const float width = ToPixels(rect.width), height = ToPixels(rect.height);
        float x = left, y = top;
        const float drawnWidth = static_cast<float>(label.width) * scale.x;
        const float drawnHeight = static_cast<float>(label.height) * scale.y;
        if (text.alignment == Text::Align::Center) {
            x = left + (width - drawnWidth) / 2;
        } else if (text.alignment == Text::Align::Right) {
            x = left + width - drawnWidth;
        }
        if (text.verticalAlignment == Text::VerticalAlign::Middle) {
            y = top + (height - drawnHeight) / 2;
        } else if (text.verticalAlignment == Text::VerticalAlign::Bottom) {
            y = top + height - drawnHeight;
        }
        return SDL_FRect{x, y, drawnWidth, drawnHeight};
    };
    PlacedText placed;
    if (outline > 0) {
        // The outline widens each line by its own width on both sides: wrap it
        // that much wider, so it breaks where the glyphs do.
        const FontCache::Label border =
            fonts_->Get(text.text, pixelSize, wrap > 0 ? wrap + 2 * outline : 0, outline, align);
        if (border.texture) {
            placed.border = border.texture;
            placed.borderWidth = border.width;
            placed.borderHeight = border.height;
            placed.borderTarget = place(border);
        }
    }
    const FontCache::Label label = fonts_->Get(text.text, pixelSize, wrap, 0, align);
    if (label.texture) {
        // Both are placed by their centres, so the glyphs sit inside their outline.
        placed.label = label.texture;
        placed.labelWidth = label.width;
        placed.labelHeight = label.height;
        placed.labelTarget = place(label);
    }
    return placed;
}

std::vector<std::uint32_t> SdlRenderer::OutputPixels() const {
    const ScreenSize size = Output();
    std::vector<std::uint32_t> pixels(static_cast<size_t>(size.width) *
                                      static_cast<size_t>(size.height));
    if (pixels.empty() || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                               pixels.data(), size.width * 4) != 0) {
        return {};
    }
    return pixels;
}

bool SdlRenderer::SaveScreenshot(SceneGraph& graph, const std::string& path) {
    // Drawn whole: a screenshot is a picture of the frame, whatever the
    // output held before.
    Invalidate();
    Render(graph);
    const ScreenSize size = Output();
    SDL_Surface* shot =
        SDL_CreateRGBSurfaceWithFormat(0, size.width, size.height, 32, SDL_PIXELFORMAT_ARGB8888);
    std::string error;
    std::vector<unsigned char> png;
    if (!shot || SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, shot->pixels,
                                      shot->pitch) != 0) {
        error = SDL_GetError();
    } else if (SDL_RWops* stream = BufferStream(png);
               !stream || IMG_SavePNG_RW(shot, stream, 1) != 0 || png.empty()) {
        error = fmt::format("the image could not be encoded: {}", SDL_GetError());
    } else {
        error = WriteFile(path, png);
    }
    if (shot) {
        SDL_FreeSurface(shot);
    }
    if (!error.empty()) {
        Log::Error(fmt::format("Screenshot {} could not be saved: {}", path, error));
        return false;
    }
    return true;
}

}  // namespace tb
