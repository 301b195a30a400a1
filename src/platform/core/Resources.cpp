/*
 * Keeps a process-wide map from path to build function and runs the matching one on a new root
 * object; registering a path again replaces its function.
 */
#include "platform/core/Resources.h"

#include <map>

#include <fmt/format.h>

#include "platform/core/SceneGraph.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

std::map<std::string, Resources::Template>& templates() {
    static std::map<std::string, Resources::Template> all;
    return all;
}

}  // namespace

void Resources::Register(const std::string& path, Template build) {
    templates()[path] = std::move(build);
}

bool Resources::Exists(const std::string& path) {
    return templates().count(path) > 0;
}

GameObject* Resources::Instantiate(const std::string& path, Transform* parent) {
    auto it = templates().find(path);
    if (it == templates().end()) {
        Log::Error(fmt::format("No resource at path {}", path));
        return nullptr;
    }
    // The object is named after the last path segment: "Popups/WinPopup" gives "WinPopup".
    const auto slash = path.rfind('/');
    SceneGraph& graph = SceneGraph::Current();
    // Holds back hooks while the template runs; they fire when this leaves scope, or when an
    // enclosing batch ends.
    SceneGraph::Batch batch(graph);
    GameObject& root =
        graph.Create(slash == std::string::npos ? path : path.substr(slash + 1), parent);
    it->second(root);
    return &root;
}

void Resources::Clear() {
    templates().clear();
}

}  // namespace tb
