#pragma once

#include <optional>
#include <string>

namespace tb {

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

    // The whole file as bytes, or nothing when it cannot be opened or read.
    static std::optional<std::string> ReadText(const std::string& path);
    static bool Exists(const std::string& path);
};

}  // namespace tb
