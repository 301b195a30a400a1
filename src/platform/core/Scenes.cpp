/*
 * Holds the scene registry, the queue of requested loads and the listeners in one static state.
 * Load and LoadAsync only check the index and queue a request; ProcessPendingLoad carries out at
 * most one per call. It destroys the objects that are not persistent, builds the new ones inside a
 * batch, then completes the progress and tells the listeners, so the hooks of new objects run
 * before either hears of the load.
 */
#include "platform/core/Scenes.h"

#include <map>
#include <vector>

#include <fmt/format.h>

#include "platform/core/SceneGraph.h"
#include "platform/log/Log.h"

namespace tb {
namespace {

struct Pending {
    int buildIndex;
    // 0 for Load and 1 for LoadAsync; counted down only while the request is at the front of the
    // queue.
    int framesToWait;
    std::shared_ptr<AsyncLoad> progress;
};

struct State {
    std::map<int, SceneInfo> scenes;
    int active = -1;
    std::uint64_t loads = 0;
    std::vector<Pending> pending;
    std::vector<std::pair<int, Scenes::Listener>> listeners;
    int nextListenerId = 1;
};

State& state() {
    static State s;
    return s;
}

bool Queue(int buildIndex, int framesToWait, std::shared_ptr<AsyncLoad> progress) {
    if (!Scenes::Get(buildIndex)) {
        Log::Error(fmt::format("Scene {} is not in the build", buildIndex));
        return false;
    }
    state().pending.push_back({buildIndex, framesToWait, std::move(progress)});
    return true;
}

}  // namespace

void Scenes::Register(int buildIndex, std::string name, std::function<void()> build) {
    // Registering an index again replaces its scene.
    state().scenes[buildIndex] = SceneInfo{buildIndex, std::move(name), std::move(build)};
}

void Scenes::ClearRegistry() {
    state().scenes.clear();
}

const SceneInfo* Scenes::Get(int buildIndex) {
    auto it = state().scenes.find(buildIndex);
    return it == state().scenes.end() ? nullptr : &it->second;
}

const SceneInfo* Scenes::Get(const std::string& name) {
    // The map is ordered by index, so the lowest index wins if two scenes share a name.
    for (const auto& [index, info] : state().scenes) {
        if (info.name == name) {
            return &info;
        }
    }
    return nullptr;
}

bool Scenes::Load(int buildIndex) {
    return Queue(buildIndex, 0, nullptr);
}

bool Scenes::Load(const std::string& name) {
    const SceneInfo* info = Get(name);
    if (!info) {
        Log::Error(fmt::format("Scene {} is not in the build", name));
        return false;
    }
    return Load(info->buildIndex);
}

std::shared_ptr<AsyncLoad> Scenes::LoadAsync(int buildIndex) {
    auto progress = std::make_shared<AsyncLoad>();
    if (!Queue(buildIndex, 1, progress)) {
        // Marks a failed request as done, with progress still 0, so a caller polling isDone does
        // not wait forever.
        progress->isDone = true;
    }
    return progress;
}

int Scenes::ActiveIndex() {
    return state().active;
}

std::string Scenes::ActiveName() {
    const SceneInfo* info = Get(state().active);
    return info ? info->name : std::string();
}

std::uint64_t Scenes::ActiveLoad() {
    return state().loads;
}

bool Scenes::LoadPending() {
    return !state().pending.empty();
}

int Scenes::AddActiveSceneChangedListener(Listener listener) {
    const int id = state().nextListenerId++;
    state().listeners.emplace_back(id, std::move(listener));
    return id;
}

void Scenes::RemoveActiveSceneChangedListener(int id) {
    std::erase_if(state().listeners, [id](const auto& entry) { return entry.first == id; });
}

void Scenes::ProcessPendingLoad() {
    State& s = state();
    if (s.pending.empty()) {
        return;
    }
    // Loads are carried out one a frame, in the order they were asked for.
    Pending& first = s.pending.front();
    // An asynchronous load takes two calls at the front: the first reports 0.9 and lowers the wait
    // from 1 to 0, the second loads.
    if (first.framesToWait > 0) {
        --first.framesToWait;
        if (first.progress) {
            first.progress->progress = 0.9f;
        }
        return;
    }
    // Copied out because the erase invalidates the reference, and hooks may queue further loads.
    Pending due = first;
    s.pending.erase(s.pending.begin());
    // Looked up anew, as the registry may have changed since the request was queued.
    const SceneInfo* info = Get(due.buildIndex);
    const int previous = s.active;
    SceneGraph& graph = SceneGraph::Current();
    // Runs before the active index changes, so OnDestroy hooks still see the old scene as active.
    graph.DestroyAllExceptPersistent();
    s.active = due.buildIndex;
    ++s.loads;
    {
        SceneGraph::Batch batch(graph);
        if (info && info->build) {
            info->build();
        }
    }
    if (due.progress) {
        due.progress->progress = 1;
        due.progress->isDone = true;
    }
    // Walks a copy, so listeners may add or remove listeners; one removed during the round is
    // still called in it.
    for (const auto& [id, listener] : std::vector(s.listeners)) {
        listener(previous, s.active);
    }
}

// Leaves the registry and the listener id counter alone, so an id from before the reset cannot
// remove a later listener.
void Scenes::Reset() {
    State& s = state();
    s.active = -1;
    s.loads = 0;
    s.pending.clear();
    s.listeners.clear();
}

}  // namespace tb
