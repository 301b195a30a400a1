/*
 * Keeps a map from sprite, size, tint and alpha level to a texture with these baked in. Get
 * returns a match or draws the missing copy, stamping either with the current frame number.
 * EndFrame compares the stamps with the frame counter, frees stale copies and lowers the pixel
 * total that Get holds against its limit. The map owns the textures, so a pointer from Get lasts
 * only until its copy is dropped.
 */
#include "platform/backend/sdl/TintedCopies.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/TargetCopy.h"

namespace tb {
namespace {

Uint8 Byte(float value) {
    return static_cast<Uint8>(std::clamp(value, 0.0f, 1.0f) * 255.0f + 0.5f);
}

}  // namespace

int TintedCopies::LevelOf(float alpha) {
    // Rounds to the nearest step: 0.5 gives 8, while 0.03 gives 0.48 and so level 0, which Get
    // does not draw.
    return static_cast<int>(std::lround(std::clamp(alpha, 0.0f, 1.0f) * kAlphaLevels));
}

SDL_Texture* TintedCopies::Get(const std::string& sprite, SDL_Texture* texture, int width,
                               int height, Color colour) {
    const int level = LevelOf(colour.a);
    if (level <= 0 || !texture || width <= 0 || height <= 0) {
        return nullptr;
    }
    const Uint8 r = Byte(colour.r), g = Byte(colour.g), b = Byte(colour.b);
    const std::string key =
        fmt::format("{}|{}x{}|{:02x}{:02x}{:02x}|{}", sprite, width, height, r, g, b, level);
    if (auto it = copies_.find(key); it != copies_.end()) {
        it->second.used = frame_;
        return it->second.texture;
    }
    const long long pixels = static_cast<long long>(width) * height;
    // At 64x64, 4096 pixels each, 244 copies fit (999424) and the next is refused until some are
    // dropped.
    if (pixels_ + pixels > kMostPixels) {
        return nullptr;
    }
    // Drawn unblended into the cleared copy, so it holds the modulated
    // pixels themselves; the sprite's own settings are set back after.
    Uint8 oldR = 255, oldG = 255, oldB = 255, oldA = 255;
    SDL_BlendMode oldBlend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureColorMod(texture, &oldR, &oldG, &oldB);
    SDL_GetTextureAlphaMod(texture, &oldA);
    SDL_GetTextureBlendMode(texture, &oldBlend);
    SDL_Texture* copy = DrawTargetCopy(renderer_, width, height, [&] {
        SDL_SetTextureColorMod(texture, r, g, b);
        // Uses the level's alpha, not colour.a, so the copy suits every colour sharing its key;
        // level 8 gives 0.5, byte 128.
        SDL_SetTextureAlphaMod(texture, Byte(AlphaOf(level)));
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        const SDL_Rect place{0, 0, width, height};
        return SDL_RenderCopy(renderer_, texture, nullptr, &place) == 0;
    });
    SDL_SetTextureColorMod(texture, oldR, oldG, oldB);
    SDL_SetTextureAlphaMod(texture, oldA);
    SDL_SetTextureBlendMode(texture, oldBlend);
    if (!copy) {
        return nullptr;
    }
    SDL_ScaleMode scale = SDL_ScaleModeLinear;
    SDL_GetTextureScaleMode(texture, &scale);
    SDL_SetTextureScaleMode(copy, scale);
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    pixels_ += pixels;
    copies_[key] = Copy{copy, pixels, frame_};
    return copy;
}

void TintedCopies::EndFrame(bool all) {
    // A copy last used in frame 10 survives the call for frame 70 and goes in that for 71.
    DropIdleCopies(copies_, frame_, kIdleFrames, pixels_, all);
    ++frame_;
}

}  // namespace tb
