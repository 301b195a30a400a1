/*
 * Draws into a new texture by making it the renderer's target while a callback runs, then puts the
 * earlier target and clip back whether or not the callback succeeded. The caller owns the result.
 */
#include "platform/backend/sdl/TargetCopy.h"

#include <SDL.h>

namespace tb {

SDL_Texture* DrawTargetCopy(SDL_Renderer* renderer, int width, int height,
                            const std::function<bool()>& draw) {
    SDL_Texture* copy = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    if (!copy) {
        return nullptr;
    }
    SDL_Texture* target = SDL_GetRenderTarget(renderer);
    SDL_Rect clip{};
    SDL_RenderGetClipRect(renderer, &clip);
    // Kept apart from the rectangle, which alone does not tell whether clipping was on.
    const bool clipped = SDL_RenderIsClipEnabled(renderer) == SDL_TRUE;
    bool made = SDL_SetRenderTarget(renderer, copy) == 0;
    if (made) {
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderClear(renderer);
        made = draw();
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }
    // The target goes back first, since a clip is set on whatever target is current.
    SDL_SetRenderTarget(renderer, target);
    SDL_RenderSetClipRect(renderer, clipped ? &clip : nullptr);
    if (!made) {
        SDL_DestroyTexture(copy);
        return nullptr;
    }
    return copy;
}

void DestroyTexture(SDL_Texture* texture) {
    SDL_DestroyTexture(texture);
}

}  // namespace tb
