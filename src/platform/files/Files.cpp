/*
 * Finds the content folder and checks, lists and reads files by path. The root and the source are
 * process-wide statics without a lock, so set them before other threads read. Served() picks the
 * way: while a source is installed, a path under the root goes to it, and other paths go to the
 * file system or SDL. ReadText() and Exists() pass RegularFileProblem() first, which has to come
 * before an open, since opening a pipe can block.
 */
#include "Files.h"

#include <SDL.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace tb {
namespace {

std::string FindContentRoot() {
    namespace fs = std::filesystem;
    // A set, non-empty variable wins outright: its value is returned unchecked, even if no such
    // folder exists.
    if (const char* fromEnv = std::getenv("TUMBLEBERRY_CONTENT"); fromEnv && *fromEnv) {
        return fromEnv;
    }
    std::vector<fs::path> candidates;
    if (char* base = SDL_GetBasePath()) {
        fs::path dir(base);
        SDL_free(base);
        // SDL's base path ends in a separator, so the first parent_path() only strips that. From
        // "/a/b/c/" the four rounds give /a/b/c/content twice, then /a/b/content and /a/content.
        // The count also ends the climb at "/", which is its own parent and never empty.
        for (int up = 0; up < 4 && !dir.empty(); ++up) {
            candidates.push_back(dir / "content");
            dir = dir.parent_path();
        }
    }
    candidates.push_back(fs::path(TB_SOURCE_DIR) / "content");
    std::error_code ec;
    for (const auto& candidate : candidates) {
        // A candidate counts only with a config folder inside. With ec passed, a path that cannot
        // be examined is skipped instead of throwing.
        if (fs::is_directory(candidate / "config", ec)) {
            return candidate.lexically_normal().string();
        }
    }
    return (fs::path(TB_SOURCE_DIR) / "content").string();
}

// The search runs on first use, even when that is SetContentRoot(), whose value then replaces the
// result.
std::string& Root() {
    static std::string root = FindContentRoot();
    return root;
}

ContentSource*& Source() {
    static ContentSource* source = nullptr;
    return source;
}

// The path relative to the content root when a content source serves it.
std::optional<std::string> Served(const std::string& path) {
    const std::string& root = Root();
    // A plain text comparison; the slash test keeps sibling folders out. With root "/g/content",
    // "/g/content/ui/a.json" gives "ui/a.json", while "/g/content2/a.json" has '2' at index 10 and
    // is not served. The root itself is not served either.
    if (!Source() || path.size() <= root.size() + 1 || path.compare(0, root.size(), root) != 0 ||
        path[root.size()] != '/') {
        return std::nullopt;
    }
    return path.substr(root.size() + 1);
}

std::string TooLarge(std::uint64_t size, std::uint64_t maxBytes) {
    return fmt::format("it holds {} bytes, more than the {} a file may hold here", size, maxBytes);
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

void Files::UseContentSource(ContentSource* source) {
    Source() = source;
}

std::vector<std::string> Files::ListContent(const std::string& folder) {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    if (Source()) {
        for (const std::string& relative : Source()->List(folder)) {
            files.push_back(ContentPath(relative));
        }
    } else {
        const fs::path root = ContentPath(folder);
        std::error_code error;
        // A missing folder gives an empty list, and an error on the way ends the walk but keeps
        // the files found so far.
        for (fs::recursive_directory_iterator it(root, error), end; !error && it != end;
             it.increment(error)) {
            if (it->is_regular_file()) {
                files.push_back(it->path().string());
            }
        }
    }
    // Directory iteration has no specified order, so sorting makes the result repeatable.
    std::sort(files.begin(), files.end());
    return files;
}

std::optional<std::string> Files::RegularFileProblem(const std::string& path,
                                                     std::uint64_t maxBytes) {
    namespace fs = std::filesystem;
    if (const std::optional<std::string> relative = Served(path)) {
        const std::optional<std::uint64_t> size = Source()->Size(*relative);
        if (!size) {
            return std::string("it does not exist");
        }
        if (*size > maxBytes) {
            return TooLarge(*size, maxBytes);
        }
        return std::nullopt;
    }
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    // Tested before ec, because a missing path can set ec as well and would then never reach SDL.
    if (status.type() == fs::file_type::not_found) {
        // Not on the file system; SDL may still find it among a package's
        // assets, whose size it reports without reading them.
        SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
        if (!file) {
            return std::string("it does not exist");
        }
        const Sint64 size = SDL_RWsize(file);
        SDL_RWclose(file);
        // SDL reports an unknown size as a negative number. That passes here, and ReadText() still
        // applies the cap while reading.
        if (size >= 0 && static_cast<std::uint64_t>(size) > maxBytes) {
            return fmt::format("it holds {} bytes, more than the {} a file may hold here", size,
                               maxBytes);
        }
        return std::nullopt;
    }
    if (ec) {
        return fmt::format("its status cannot be read ({})", ec.message());
    }
    if (status.type() == fs::file_type::directory) {
        return std::string("it is a folder, not a file");
    }
    if (status.type() != fs::file_type::regular) {
        return std::string("it is not a regular file");
    }
    const std::uintmax_t size = fs::file_size(path, ec);
    if (ec) {
        return fmt::format("its status cannot be read ({})", ec.message());
    }
    if (size > maxBytes) {
        return fmt::format("it holds {} bytes, more than the {} a file may hold here", size,
                           maxBytes);
    }
    return std::nullopt;
}

std::optional<std::string> Files::ReadText(const std::string& path, std::string* error,
                                           std::uint64_t maxBytes) {
    const auto fail = [error](std::string why) -> std::optional<std::string> {
        if (error) {
            *error = std::move(why);
        }
        return std::nullopt;
    };
    if (std::optional<std::string> problem = RegularFileProblem(path, maxBytes)) {
        return fail(std::move(*problem));
    }
    if (const std::optional<std::string> relative = Served(path)) {
        std::optional<std::string> bytes = Source()->Read(*relative, maxBytes);
        if (!bytes) {
            return fail("it cannot be read from the content source");
        }
        return bytes;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return fail(fmt::format("it cannot be opened ({})", SDL_GetError()));
    }
    std::string bytes;
    char buffer[16384];
    // The cap holds while reading too: the file may grow after it was checked.
    bool tooLarge = false;
    for (;;) {
        const size_t got = SDL_RWread(file, buffer, 1, sizeof buffer);
        if (got == 0) {
            break;
        }
        // Checked before appending, so the text never exceeds maxBytes. At 4 MiB, 256 full buffers
        // fit exactly and one more byte is refused.
        if (bytes.size() + got > maxBytes) {
            tooLarge = true;
            break;
        }
        bytes.append(buffer, got);
    }
    SDL_RWclose(file);
    if (tooLarge) {
        return fail(fmt::format("it holds more than the {} bytes a file may hold here", maxBytes));
    }
    return bytes;
}

bool Files::Exists(const std::string& path) {
    // With the largest possible limit, size is never the reason for a refusal.
    if (RegularFileProblem(path, UINT64_MAX)) {
        return false;
    }
    // The source has already reported a size for this path, so there is nothing to open.
    if (Served(path)) {
        return true;
    }
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        return false;
    }
    SDL_RWclose(file);
    return true;
}

}  // namespace tb
