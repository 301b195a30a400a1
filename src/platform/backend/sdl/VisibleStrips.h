#pragma once

#include <cstdint>
#include <vector>

struct SDL_Renderer;
struct SDL_Texture;

namespace tb {

// The parts of a mostly clear picture that hold pixels: bands of `rows`
// rows, each cut to the columns where any of its pixels shows. A long beam
// turned on the diagonal fills a tenth of its square canvas; drawn band by
// band it costs that tenth (SDL blends every pixel of a copy, clear or not).
struct VisibleStrip {
    int x = 0, y = 0, w = 0, h = 0;  // in the picture
    int packedY = 0;                 // its top in the packed texture
};

// Bands of ARGB pixels (`pitch` pixels a row); clear bands are left out.
std::vector<VisibleStrip> VisibleStripsOf(const std::uint32_t* pixels, int width, int height,
                                          int pitch, int rows);
// The same for a render-target texture, read back once; empty when it
// cannot be read (then draw the whole texture).
std::vector<VisibleStrip> VisibleStripsOf(SDL_Renderer* renderer, SDL_Texture* texture, int width,
                                          int height, int rows);
// The strips of `texture` copied one above the other into a texture of
// their own (left-aligned, each strip's packedY set), which holds only the
// visible part; null when it cannot be made. `width` x `height`: its size.
SDL_Texture* PackStrips(SDL_Renderer* renderer, SDL_Texture* texture,
                        std::vector<VisibleStrip>& strips, int& width, int& height);

}  // namespace tb
