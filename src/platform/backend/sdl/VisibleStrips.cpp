/*
 * Finds the visible columns of each band of a picture and packs those pieces into a smaller
 * texture. The texture overload reads the pixels back and passes them to the overload that scans
 * memory. PackStrips then gives each strip its place in the stack and copies it there.
 */
#include "platform/backend/sdl/VisibleStrips.h"

#include <SDL.h>

#include <algorithm>

#include "platform/backend/sdl/TargetCopy.h"

namespace tb {

std::vector<VisibleStrip> VisibleStripsOf(const std::uint32_t* pixels, int width, int height,
                                          int pitch, int rows) {
    std::vector<VisibleStrip> strips;
    // A step below 1 would keep the loop from advancing.
    rows = std::max(1, rows);
    for (int top = 0; top < height; top += rows) {
        // The last band may be shorter: height 10 with 4 rows gives bands of 4, 4 and 2.
        const int bottom = std::min(height, top + rows);
        // Starts as an empty range, which a clear band leaves as it is, so the test after the rows
        // skips it.
        int left = width, right = -1;
        for (int y = top; y < bottom; ++y) {
            const std::uint32_t* row = pixels + static_cast<std::ptrdiff_t>(y) * pitch;
            int x = 0;
            // Looks only left of the edge found so far, as a row can only widen the band. Pixels
            // at 3 to 5, then at 2 to 4 in the next row, give left 2, right 5 and width 4.
            while (x < left && (row[x] >> 24) == 0) {
                ++x;
            }
            left = std::min(left, x);
            int end = width - 1;
            while (end > right && (row[end] >> 24) == 0) {
                --end;
            }
            right = std::max(right, end);
        }
        if (right >= left) {
            strips.push_back({left, top, right - left + 1, bottom - top});
        }
    }
    return strips;
}

std::vector<VisibleStrip> VisibleStripsOf(SDL_Renderer* renderer, SDL_Texture* texture, int width,
                                          int height, int rows) {
    std::vector<std::uint32_t> pixels(static_cast<size_t>(width) * height);
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    // SDL reads from the current target, so the texture has to become it for a moment. The pitch
    // here is in bytes, while the scan below counts it in pixels.
    const bool read = SDL_SetRenderTarget(renderer, texture) == 0 &&
                      SDL_RenderReadPixels(renderer, nullptr, SDL_PIXELFORMAT_ARGB8888,
                                           pixels.data(), width * 4) == 0;
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    if (!read) {
        return {};
    }
    return VisibleStripsOf(pixels.data(), width, height, width, rows);
}

SDL_Texture* PackStrips(SDL_Renderer* renderer, SDL_Texture* texture,
                        std::vector<VisibleStrip>& strips, int& width, int& height) {
    width = 0;
    height = 0;
    for (VisibleStrip& strip : strips) {
        // Strips 4, 4 and 2 high land at 0, 4 and 8, in a texture 10 high and as wide as the
        // widest strip.
        strip.packedY = height;
        height += strip.h;
        width = std::max(width, strip.w);
    }
    if (width == 0 || height == 0) {
        return nullptr;
    }
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(texture, &blend);
    SDL_Texture* packed = DrawTargetCopy(renderer, width, height, [&] {
        // Unblended, the pixels arrive with colour and alpha unchanged; blending onto the clear
        // copy would darken the half-transparent ones.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
        bool made = true;
        for (const VisibleStrip& strip : strips) {
            const SDL_Rect from{strip.x, strip.y, strip.w, strip.h};
            const SDL_Rect to{0, strip.packedY, strip.w, strip.h};
            // After one failed copy the rest are skipped, and DrawTargetCopy discards the texture.
            made = made && SDL_RenderCopy(renderer, texture, &from, &to) == 0;
        }
        return made;
    });
    SDL_SetTextureBlendMode(texture, blend);
    if (!packed) {
        return nullptr;
    }
    SDL_SetTextureBlendMode(packed, SDL_BLENDMODE_BLEND);
    return packed;
}

}  // namespace tb
