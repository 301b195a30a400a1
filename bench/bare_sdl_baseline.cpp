// The bare SDL2 program the game's drawing is measured against: it reads
// the draws of one game frame (written by game_frame) and draws the same
// number of sprites at the same sizes, the way a hand-written SDL program
// would: each sprite rasterised once at the size it shows on the screen (no
// more than its visible part), copied unscaled, blended only where it has
// transparent pixels; opaque fills without blending. No engine, no game.
//
//   bare_sdl_baseline frame DRAWLIST CONTENT FRAMES   median frame time
//   bare_sdl_baseline start DRAWLIST CONTENT          one frame, then exit
//   bare_sdl_baseline rest WxH FRAMES                 median frame of a loop that
//                                                     only clears and presents
//
// Reported, never asserted.
#include <SDL.h>
#include <SDL_image.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct Draw {
    std::string sprite;  // "-" a fill, "text" a label
    SDL_FRect target;
    bool translucentFill = false;
    SDL_Texture* texture = nullptr;
};

bool Opaque(SDL_Surface* surface) {
    const Uint32 mask = surface->format->Amask;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(surface->pixels) + y * surface->pitch);
        for (int x = 0; x < surface->w; ++x) {
            if ((row[x] & mask) != mask) {
                return false;
            }
        }
    }
    return true;
}

// The cheapest loop a program can run with nothing to show: clear, present.
int Rest(int width, int height, int frames) {
    SDL_Init(SDL_INIT_EVENTS);
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
        }
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderPresent(renderer);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    std::printf("frame_ms %.4f\n", times[times.size() / 2]);
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    SDL_Quit();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "rest") {
        int width = 0, height = 0;
        if (std::sscanf(argv[2], "%dx%d", &width, &height) != 2) {
            return 2;
        }
        return Rest(width, height, std::atoi(argv[3]));
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: bare_sdl_baseline frame|start DRAWLIST CONTENT [FRAMES]\n");
        return 2;
    }
    const std::string mode = argv[1];
    const std::string content = argv[3];
    const int frames = argc > 4 ? std::atoi(argv[4]) : 1;
    std::ifstream in(argv[2]);
    std::string word;
    int width = 0, height = 0;
    in >> word >> width >> height;
    std::vector<Draw> draws;
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Draw draw;
        int tw = 0, th = 0, blended = 0;
        fields >> draw.sprite >> tw >> th >> draw.target.x >> draw.target.y >> draw.target.w >>
            draw.target.h >> blended;
        draw.translucentFill = draw.sprite == "-" && blended;
        draws.push_back(draw);
    }

    SDL_Init(SDL_INIT_EVENTS);
    SDL_Surface* screen =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(screen);
    const SDL_FRect whole{0, 0, static_cast<float>(width), static_cast<float>(height)};

    // Each sprite once per size it shows at on the screen.
    std::map<std::tuple<std::string, int, int>, SDL_Texture*> textures;
    for (Draw& draw : draws) {
        if (draw.sprite == "-") {
            continue;
        }
        SDL_FRect visible;
        if (!SDL_IntersectFRect(&draw.target, &whole, &visible)) {
            continue;
        }
        draw.target = visible;
        const int w = std::max(1, static_cast<int>(std::lround(visible.w)));
        const int h = std::max(1, static_cast<int>(std::lround(visible.h)));
        draw.target.w = static_cast<float>(w);
        draw.target.h = static_cast<float>(h);
        const auto key = std::make_tuple(draw.sprite, w, h);
        auto found = textures.find(key);
        if (found == textures.end()) {
            SDL_Surface* surface = nullptr;
            if (draw.sprite == "text") {
                surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
                SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 255, 255, 255, 128));
            } else {
                const std::string path = content + "/sprites/" + draw.sprite + ".svg";
                SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
                surface = file ? IMG_LoadSizedSVG_RW(file, w, h) : nullptr;
                if (file) {
                    SDL_RWclose(file);
                }
            }
            SDL_Texture* texture = nullptr;
            if (surface) {
                texture = SDL_CreateTextureFromSurface(renderer, surface);
                SDL_SetTextureBlendMode(texture,
                                        Opaque(surface) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                // Drawn at the texture's own size.
                draw.target.w = static_cast<float>(surface->w);
                draw.target.h = static_cast<float>(surface->h);
                SDL_FreeSurface(surface);
            }
            found = textures.emplace(key, texture).first;
        } else if (found->second) {
            int tw = 0, th = 0;
            SDL_QueryTexture(found->second, nullptr, nullptr, &tw, &th);
            draw.target.w = static_cast<float>(tw);
            draw.target.h = static_cast<float>(th);
        }
        draw.texture = found->second;
    }

    std::vector<double> times;
    for (int i = 0; i < frames; ++i) {
        const auto start = std::chrono::steady_clock::now();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        for (const Draw& draw : draws) {
            if (draw.sprite == "-") {
                SDL_SetRenderDrawBlendMode(
                    renderer, draw.translucentFill ? SDL_BLENDMODE_BLEND : SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(renderer, 40, 60, 120, draw.translucentFill ? 128 : 255);
                SDL_RenderFillRectF(renderer, &draw.target);
            } else if (draw.texture) {
                SDL_RenderCopyF(renderer, draw.texture, nullptr, &draw.target);
            }
        }
        SDL_RenderFlush(renderer);
        times.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count());
    }
    std::sort(times.begin(), times.end());
    if (mode == "frame") {
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("frame_ms %.4f\ndraws %zu\npeak_mb %.1f\n", times[times.size() / 2],
                    draws.size(), static_cast<double>(usage.ru_maxrss) / 1024.0);
    }
    for (auto& [key, texture] : textures) {
        SDL_DestroyTexture(texture);
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(screen);
    SDL_Quit();
    return 0;
}
