#include "Files.h"

#include <SDL.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tb {
namespace {

std::string FindContentRoot() {
    namespace fs = std::filesystem;
    if (const char* fromEnv = std::getenv("TUMBLEBERRY_CONTENT"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            candidates.push_back(dir / "content");
            dir = dir.parent_path();
        }
    }
    candidates.push_back(fs::path(TB_SOURCE_DIR) / "content");
    std::error_code ec;
    for (const auto& candidate : candidates) {
        if (fs::is_directory(candidate / "config", ec)) {
            return candidate.lexically_normal().string();
        }
    }
    return (fs::path(TB_SOURCE_DIR) / "content").string();
}

std::string& Root() {
    static std::string root = FindContentRoot();
    return root;
}

}  // namespace

const std::string& Files::ContentRoot() {
    return Root();
}

void Files::SetContentRoot(std::string root) {
    Root() = std::move(root);
}

std::string Files::ContentPath(const std::string& relative) {
    return Root() + "/" + relative;
}

std::optional<std::string> Files::ReadText(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[16384];
    for (;;) {
        size_t got = SDL_RWread(file, buffer, 1, sizeof buffer);
        if (got == 0) {
            break;
        }
        bytes.append(buffer, got);
    }
    SDL_RWclose(file);
    return bytes;
}

bool Files::Exists(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    SDL_RWclose(file);
    return true;
}

}  // namespace tb
