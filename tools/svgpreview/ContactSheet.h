#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SDL_Surface;

namespace tb::tools {

// What one sprite looks like once rasterised at one box size.
struct RasterInfo {
    int box = 0;    // the requested square box, in pixels
    int width = 0;  // the raster's size (the aspect ratio is kept)
    int height = 0;
    double coverage = 0.0;  // share of the raster's pixels that are not transparent
    int opaqueLeft = 0, opaqueTop = 0, opaqueRight = -1, opaqueBottom = -1;  // bounds
};

struct SheetEntry {
    std::filesystem::path file;
    std::vector<RasterInfo> rasters;  // one per size; empty when the file failed to load
    std::string error;
};

struct SheetOptions {
    std::vector<int> sizes = {64, 128};
    int columns = 6;
    std::filesystem::path font;       // label font; no labels when it cannot be opened
    unsigned backgroundA = 0xd9d4cc;  // checkerboard colours behind every raster
    unsigned backgroundB = 0xb9b2a8;
};

// Rasterises every file at every size, as the game does (through the SVG
// loader of the image library), and lays the results out in a grid with the
// file name under each cell. The caller owns the returned surface; the entries
// describe each raster so that broken or empty art can be reported.
SDL_Surface* BuildContactSheet(const std::vector<std::filesystem::path>& files,
                               const SheetOptions& options, std::vector<SheetEntry>& entries);

}  // namespace tb::tools
