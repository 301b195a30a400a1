/*
 * Lays the files out as cells of a grid and draws straight into one sheet surface, rasterising
 * each file anew for each requested size. A raster is measured before it is blended over its
 * checkerboard, so the reported figures describe the art alone and not the backdrop. One entry per
 * file comes back in input order, and an entry with no rasters marks a file that failed. Label
 * drawing is optional: without a font the grid keeps the same geometry and the label strip stays
 * blank.
 */
#include "ContactSheet.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <numeric>

namespace tb::tools {
namespace {

// With sizes 64 and 128 the boxes span 64 + 10 + 128 = 202 pixels, so a cell is 222 wide and 128 +
// 22 + 20 = 170 high.
constexpr int kPadding = 10;
constexpr int kLabelHeight = 22;
constexpr int kChecker = 8;

SDL_Surface* NewSurface(int width, int height) {
    return SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
}

// The casts keep the low byte of each shift, so 0xd9d4cc splits into d9, d4 and cc. Alpha is fixed
// at 255, which makes the fills opaque.
Uint32 MapRgb(const SDL_Surface* surface, unsigned rgb) {
    return SDL_MapRGBA(surface->format, static_cast<Uint8>(rgb >> 16), static_cast<Uint8>(rgb >> 8),
                       static_cast<Uint8>(rgb), 255);
}

void FillChecker(SDL_Surface* sheet, const SDL_Rect& area, const SheetOptions& options) {
    const Uint32 a = MapRgb(sheet, options.backgroundA);
    const Uint32 b = MapRgb(sheet, options.backgroundB);
    for (int y = 0; y < area.h; y += kChecker) {
        for (int x = 0; x < area.w; x += kChecker) {
            // Squares in the last column and row are cut to the area: at width 20 the third square
            // starts at 16 and is 4 wide, so nothing spills into the neighbouring box.
            SDL_Rect square{area.x + x, area.y + y, std::min(kChecker, area.w - x),
                            std::min(kChecker, area.h - y)};
            SDL_FillRect(sheet, &square, ((x / kChecker + y / kChecker) % 2 == 0) ? a : b);
        }
    }
}

// Measures how much of the raster is drawn and where, so that empty art and
// art that touches its box edge show up in the report.
void Measure(SDL_Surface* raster, RasterInfo& info) {
    // RGBA32 fixes the byte order in memory, which is what lets the loop read alpha as the fourth
    // byte of a pixel.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raster, SDL_PIXELFORMAT_RGBA32, 0);
    if (rgba == nullptr) {
        return;
    }
    SDL_LockSurface(rgba);
    long drawn = 0;
    // The minima start past the far edge and the maxima at -1, so the first drawn pixel replaces
    // all four. With no drawn pixel, left stays greater than right. The bounds are inclusive, and
    // info must arrive with its default values.
    info.opaqueLeft = rgba->w;
    info.opaqueTop = rgba->h;
    for (int y = 0; y < rgba->h; ++y) {
        // Rows are stepped by pitch because a surface may pad them beyond four bytes per pixel.
        const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
        for (int x = 0; x < rgba->w; ++x) {
            // Alpha of 8 or less counts as not drawn, so a faint fringe neither widens the bounds
            // nor adds to the coverage.
            if (row[x * 4 + 3] > 8) {
                ++drawn;
                info.opaqueLeft = std::min(info.opaqueLeft, x);
                info.opaqueTop = std::min(info.opaqueTop, y);
                info.opaqueRight = std::max(info.opaqueRight, x);
                info.opaqueBottom = std::max(info.opaqueBottom, y);
            }
        }
    }
    SDL_UnlockSurface(rgba);
    info.coverage = rgba->w * rgba->h > 0 ? static_cast<double>(drawn) / (rgba->w * rgba->h) : 0;
    SDL_FreeSurface(rgba);
}

void DrawLabel(SDL_Surface* sheet, TTF_Font* font, const std::string& text, int x, int y,
               int width) {
    if (font == nullptr) {
        return;
    }
    SDL_Surface* label = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{40, 32, 48, 255});
    if (label == nullptr) {
        return;
    }
    // A label wider than the boxes starts at x and loses its right end; a narrower one is centred,
    // so 150 pixels in 202 shift by 26.
    SDL_Rect source{0, 0, std::min(label->w, width), label->h};
    SDL_Rect target{x + std::max(0, (width - label->w) / 2), y, 0, 0};
    SDL_BlitSurface(label, &source, sheet, &target);
    SDL_FreeSurface(label);
}

}  // namespace

SDL_Surface* BuildContactSheet(const std::vector<std::filesystem::path>& files,
                               const SheetOptions& options, std::vector<SheetEntry>& entries) {
    // The sizes must not be empty: both the gap count and the dereferenced maximum rely on at
    // least one element.
    const int boxesWidth = std::accumulate(options.sizes.begin(), options.sizes.end(), 0) +
                           kPadding * static_cast<int>(options.sizes.size() - 1);
    const int largest = *std::max_element(options.sizes.begin(), options.sizes.end());
    const int cellWidth = boxesWidth + 2 * kPadding;
    const int cellHeight = largest + kLabelHeight + 2 * kPadding;
    // Clamping to at least 1 keeps the divisions below valid, and clamping to the file count
    // avoids blank columns. Eight files in six columns give (8 + 5) / 6 = 2 rows.
    const int columns = std::max(1, std::min(options.columns, static_cast<int>(files.size())));
    const int rows = (static_cast<int>(files.size()) + columns - 1) / columns;

    SDL_Surface* sheet = NewSurface(cellWidth * columns, cellHeight * std::max(rows, 1));
    if (sheet == nullptr) {
        return nullptr;
    }
    SDL_FillRect(sheet, nullptr, MapRgb(sheet, 0xf4f1ec));
    TTF_Font* font = options.font.empty() ? nullptr : TTF_OpenFont(options.font.c_str(), 13);

    entries.clear();
    for (std::size_t i = 0; i < files.size(); ++i) {
        SheetEntry entry;
        entry.file = files[i];
        // File 7 in a grid of six columns lands in column 1 of row 1.
        const int cellX = static_cast<int>(i % static_cast<std::size_t>(columns)) * cellWidth;
        const int cellY = static_cast<int>(i / static_cast<std::size_t>(columns)) * cellHeight;
        int boxX = cellX + kPadding;
        for (int size : options.sizes) {
            // Boxes share a bottom edge: next to a 128 box, a 64 box moves down by 64.
            const SDL_Rect box{boxX, cellY + kPadding + (largest - size), size, size};
            FillChecker(sheet, box, options);
            boxX += size + kPadding;
            SDL_RWops* stream = SDL_RWFromFile(files[i].c_str(), "rb");
            SDL_Surface* raster =
                stream != nullptr ? IMG_LoadSizedSVG_RW(stream, size, size) : nullptr;
            // The loader does not close the stream it reads, so it is closed here whether or not
            // the raster was made.
            if (stream != nullptr) {
                SDL_RWclose(stream);
            }
            // One failed size discards the rasters of earlier sizes too, because callers take an
            // empty list as the sign of failure. The cell still gets its label and entry.
            if (raster == nullptr) {
                entry.error = SDL_GetError();
                entry.rasters.clear();
                break;
            }
            RasterInfo info;
            info.box = size;
            info.width = raster->w;
            info.height = raster->h;
            Measure(raster, info);
            // Blending lets the checkerboard show through transparent pixels. The raster may be
            // smaller than its box and is centred: 64x32 in a 64 box moves down by 16.
            SDL_SetSurfaceBlendMode(raster, SDL_BLENDMODE_BLEND);
            SDL_Rect target{box.x + (size - raster->w) / 2, box.y + (size - raster->h) / 2, 0, 0};
            SDL_BlitSurface(raster, nullptr, sheet, &target);
            SDL_FreeSurface(raster);
            entry.rasters.push_back(info);
        }
        DrawLabel(sheet, font, files[i].stem().string(), cellX + kPadding,
                  cellY + kPadding + largest + 4, boxesWidth);
        entries.push_back(std::move(entry));
    }
    if (font != nullptr) {
        TTF_CloseFont(font);
    }
    return sheet;
}

}  // namespace tb::tools
