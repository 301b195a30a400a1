/*
 * Asks SDL for the per-user folder and copies the path into a string, because the caller must free
 * SDL's buffer.
 */
#include "DataFolder.h"

#include <SDL.h>
#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {

std::string DefaultDataFolder() {
    char* path = SDL_GetPrefPath("Tumbleberry", "Tumbleberry");
    if (!path) {
        Log::Error(fmt::format("There is no per-user data folder: {}", SDL_GetError()));
        return {};
    }
    std::string folder(path);
    SDL_free(path);
    return folder;
}

}  // namespace tb
