#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tb {

// Another place content files come from than the content folder on disk: a
// phone package's assets, an archive. Paths are relative to the content root
// ("levels/1.json"), with forward slashes.
class ContentSource {
  public:
    virtual ~ContentSource() = default;
    // The file's bytes; nothing when it is not there or holds more than maxBytes.
    virtual std::optional<std::string> Read(const std::string& relative,
                                            std::uint64_t maxBytes) = 0;
    // Its size in bytes; nothing when it is not there.
    virtual std::optional<std::uint64_t> Size(const std::string& relative) = 0;
    // The files under the folder, every depth, as paths relative to the root.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
};

// File access for content and data. Everything is read through SDL's file
// API so that, on a phone, content can come from inside the app package.
class Files {
  public:
    // The folder that holds the shipped content (levels, config, sprites,
    // sounds, fonts). Found once: $TUMBLEBERRY_CONTENT, then "content" beside
    // or above the executable, then the source tree's content folder.
    static const std::string& ContentRoot();
    static void SetContentRoot(std::string root);

    // ContentRoot() + "/" + relative.
    static std::string ContentPath(const std::string& relative);

    // Serves every content read (paths under ContentRoot()) from the source
    // instead of the folder; nullptr goes back to the folder. Not owned.
    static void UseContentSource(ContentSource* source);
    // The content files under a folder of the content ("ui"), every depth, as
    // full content paths in sorted order.
    static std::vector<std::string> ListContent(const std::string& folder);

    // The most a text or record file may hold. A path that names something
    // else (a folder, a pipe, a device such as /dev/zero, a huge file) must not
    // block the game or fill its memory.
    static constexpr std::uint64_t MaxTextBytes = 4 * 1024 * 1024;

    // Nothing when path is a regular file of at most maxBytes, else why not
    // ("it is a folder, not a file", "it is not a regular file", "it holds N
    // bytes, more than …", "it does not exist"). Never opens the file, so a pipe cannot block it. A
    // path the file system does not know is tried through SDL, which on a
    // phone finds the package's assets; no read is started there either.
    static std::optional<std::string> RegularFileProblem(const std::string& path,
                                                         std::uint64_t maxBytes);
    static bool IsReadableRegularFile(const std::string& path, std::uint64_t maxBytes) {
        return !RegularFileProblem(path, maxBytes).has_value();
    }

    // The whole file as bytes, or nothing when it is not a regular file of at
    // most maxBytes or cannot be read; error (when given) then says why.
    static std::optional<std::string> ReadText(const std::string& path,
                                               std::string* error = nullptr,
                                               std::uint64_t maxBytes = MaxTextBytes);
    // True for a regular file that can be opened; a pipe or a folder is not
    // opened, so this never blocks.
    static bool Exists(const std::string& path);
};

}  // namespace tb
