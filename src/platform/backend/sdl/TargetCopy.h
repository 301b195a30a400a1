#pragma once

#include <functional>

struct SDL_Renderer;
struct SDL_Texture;

namespace tb {

// A texture of w x h the renderer draws into: cleared to transparent, then
// `draw` runs with it as the target and blending off for fills (it sets the
// blending of what it copies itself). The target and clip drawn into before
// are set back. Null when the texture cannot be made or `draw` fails.
SDL_Texture* DrawTargetCopy(SDL_Renderer* renderer, int width, int height,
                            const std::function<bool()>& draw);

void DestroyTexture(SDL_Texture* texture);

// Drops the kept copies (values with `texture`, `pixels` and the frame last
// `used`) not drawn in the `idle` frames up to `frame`, or all of them;
// `pixels` counts what stays.
template <typename Copies>
void DropIdleCopies(Copies& copies, unsigned long long frame, unsigned long long idle,
                    long long& pixels, bool all) {
    for (auto it = copies.begin(); it != copies.end();) {
        if (all || it->second.used + idle < frame) {
            pixels -= it->second.pixels;
            DestroyTexture(it->second.texture);
            it = copies.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace tb
