// svgpreview: rasterises sprites exactly as the game does and lays them out
// on one contact sheet, so the art can be judged at the sizes it is drawn at.
//
//   svgpreview [--sizes 64,128] [--columns 6] [--out sheet.png] [--check] [files or folders]
//
// Without paths it takes every .svg under content/sprites. It prints one line
// per sprite (raster size, drawn share, drawn bounds) and every lint problem;
// with --check it exits with 1 when any sprite fails to load, draws nothing or
// uses something the rasteriser skips.
#define SDL_MAIN_HANDLED
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fmt/core.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <fstream>
#include <sstream>

#include "ContactSheet.h"
#include "SvgLint.h"

namespace fs = std::filesystem;

namespace {

// Folders are read one level deep and filtered by the exact extension .svg. A path given directly
// is taken unfiltered, even when it does not exist, so that it later shows up as a file that does
// not load.
std::vector<fs::path> CollectSvgFiles(const std::vector<std::string>& inputs) {
    std::vector<fs::path> files;
    for (const std::string& input : inputs) {
        const fs::path path(input);
        if (fs::is_directory(path)) {
            for (const auto& item : fs::directory_iterator(path)) {
                if (item.is_regular_file() && item.path().extension() == ".svg") {
                    files.push_back(item.path());
                }
            }
        } else {
            files.push_back(path);
        }
    }
    // Directory iteration has no set order, so sorting keeps the cells in a steady order between
    // runs. Only the file name counts, which mixes files from different folders; a path given
    // twice stays twice.
    std::sort(files.begin(), files.end(),
              [](const fs::path& a, const fs::path& b) { return a.filename() < b.filename(); });
    return files;
}

// Leaves text untouched when the file cannot be opened. Binary mode passes the bytes on without
// newline translation.
bool ReadText(const fs::path& file, std::string& text) {
    std::ifstream stream(file, std::ios::binary);
    if (!stream) {
        return false;
    }
    std::ostringstream contents;
    contents << stream.rdbuf();
    text = contents.str();
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Rasterise sprites into one contact sheet"};
    std::vector<std::string> inputs;
    std::vector<int> sizes = {64, 128};
    int columns = 6;
    std::string out = "sprites_sheet.png";
    std::string font = std::string(TB_SOURCE_DIR) + "/content/fonts/Comfortaa-Bold.ttf";
    bool check = false;
    bool quiet = false;
    app.add_option("paths", inputs, "SVG files or folders (default: content/sprites)");
    app.add_option("--sizes", sizes, "Square box sizes in pixels")->delimiter(',');
    app.add_option("--columns", columns, "Cells per row of the sheet");
    app.add_option("--out", out, "PNG file to write");
    app.add_option("--font", font, "TTF font for the labels");
    app.add_flag("--check", check, "Exit with 1 on any broken, empty or unsupported sprite");
    app.add_flag("--quiet", quiet, "Print problems only");
    // Returns from main on a bad option or on --help, with the exit code the parser chooses.
    CLI11_PARSE(app, argc, argv);

    if (inputs.empty()) {
        inputs.push_back(std::string(TB_SOURCE_DIR) + "/content/sprites");
    }
    // Sizes of zero or less are dropped, so 0,64,-5 becomes 64. The check that follows upholds
    // what BuildContactSheet needs: at least one size, as it takes their maximum.
    sizes.erase(std::remove_if(sizes.begin(), sizes.end(), [](int size) { return size <= 0; }),
                sizes.end());
    if (sizes.empty()) {
        fmt::print(stderr, "svgpreview: no usable size given\n");
        return 2;
    }
    const std::vector<fs::path> files = CollectSvgFiles(inputs);
    if (files.empty()) {
        fmt::print(stderr, "svgpreview: no SVG files found\n");
        return 2;
    }

    // Labels are a convenience, so a failure here is not fatal. Clearing the font name stops
    // BuildContactSheet from opening a font with the library not initialised.
    if (TTF_Init() != 0) {
        fmt::print(stderr, "svgpreview: no labels ({})\n", TTF_GetError());
        font.clear();
    }

    // One counter serves the lint pass and the raster pass, so a sprite with an unsupported
    // element that also draws nothing is counted for both.
    int problems = 0;
    for (const fs::path& file : files) {
        std::string text;
        if (!ReadText(file, text)) {
            continue;  // reported below, when it fails to load
        }
        for (const std::string& problem : tb::tools::LintSvg(text)) {
            fmt::print("{}: {}\n", file.filename().string(), problem);
            ++problems;
        }
    }

    tb::tools::SheetOptions options;
    options.sizes = sizes;
    options.columns = columns;
    options.font = font;
    std::vector<tb::tools::SheetEntry> entries;
    // The surface belongs to this function from here on and is released once the PNG has been
    // written.
    SDL_Surface* sheet = tb::tools::BuildContactSheet(files, options, entries);
    if (sheet == nullptr) {
        fmt::print(stderr, "svgpreview: cannot make the sheet: {}\n", SDL_GetError());
        return 2;
    }

    for (const tb::tools::SheetEntry& entry : entries) {
        const std::string name = entry.file.filename().string();
        // No rasters means that loading failed at some size. The file counts as one problem
        // however many sizes were asked for.
        if (entry.rasters.empty()) {
            fmt::print("{}: does not load: {}\n", name, entry.error);
            ++problems;
            continue;
        }
        for (const tb::tools::RasterInfo& raster : entry.rasters) {
            // Judged per size, so a sprite that is blank at both 64 and 128 adds two problems. The
            // quiet flag silences only the measurements, not this message.
            if (raster.coverage <= 0.0) {
                fmt::print("{}: draws nothing at {} px\n", name, raster.box);
                ++problems;
            } else if (!quiet) {
                // A 64x32 raster with 1024 drawn pixels prints 50.0%. The bounds are relative to
                // the raster, not to the sheet.
                fmt::print("{:<28} {:>4}: {:>4}x{:<4} drawn {:5.1f}%  bounds {},{}..{},{}\n", name,
                           raster.box, raster.width, raster.height, raster.coverage * 100.0,
                           raster.opaqueLeft, raster.opaqueTop, raster.opaqueRight,
                           raster.opaqueBottom);
            }
        }
    }

    // The sheet is written even when problems were found, so that the faulty art can be looked at.
    // The result is kept in a variable so the surface is freed on both paths.
    const int saved = IMG_SavePNG(sheet, out.c_str());
    SDL_FreeSurface(sheet);
    if (saved != 0) {
        fmt::print(stderr, "svgpreview: cannot write {}: {}\n", out, IMG_GetError());
        return 2;
    }
    fmt::print("{} sprites, {} problems, sheet {}\n", files.size(), problems, out);
    TTF_Quit();
    // Problems affect the exit code only with --check. The value 2 is kept for runs that could not
    // produce a sheet, so a script can tell the two apart.
    return check && problems > 0 ? 1 : 0;
}
