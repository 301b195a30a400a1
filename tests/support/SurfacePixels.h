#pragma once

#include <SDL.h>

#include <cstdlib>
#include <cstring>
#include <ostream>

namespace tb::test {

// One pixel of a saved or offscreen frame, for checks of what was drawn where.
struct Pixel {
    int r, g, b;
};

inline std::ostream& operator<<(std::ostream& out, Pixel p) {
    return out << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

// The pixel at (x, y) of a 32-bit surface.
inline Pixel At(SDL_Surface* surface, int x, int y) {
    Uint32 value = 0;
    std::memcpy(&value, static_cast<Uint8*>(surface->pixels) + y * surface->pitch + x * 4, 4);
    Uint8 r, g, b;
    SDL_GetRGB(value, surface->format, &r, &g, &b);
    return {r, g, b};
}

// Equal within `tolerance` on each channel (rasterising and blending round).
inline bool Near(Pixel p, Pixel q, int tolerance = 8) {
    return std::abs(p.r - q.r) <= tolerance && std::abs(p.g - q.g) <= tolerance &&
           std::abs(p.b - q.b) <= tolerance;
}

// A sprite in quarters of four colours (red, green / blue, yellow), 100 x 200,
// so that any part of it shows which quarter it comes from; opaque all over.
constexpr const char* kQuartersSvg =
    R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 100 200" width="100" height="200">
  <rect x="0" y="0" width="50" height="100" fill="#ff0000"/>
  <rect x="50" y="0" width="50" height="100" fill="#00ff00"/>
  <rect x="0" y="100" width="50" height="100" fill="#0000ff"/>
  <rect x="50" y="100" width="50" height="100" fill="#ffff00"/>
</svg>
)";

}  // namespace tb::test
