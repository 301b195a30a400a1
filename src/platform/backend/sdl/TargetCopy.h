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

}  // namespace tb
