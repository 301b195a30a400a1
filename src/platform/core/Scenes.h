#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

namespace tb {

// A scene of the build: its index, its name and the function that builds its objects.
struct SceneInfo {
    int buildIndex = -1;
    std::string name;
    std::function<void()> build;
};

// The progress of an asynchronous scene load.
struct AsyncLoad {
    bool isDone = false;
    float progress = 0;
};

// The scenes of the app. Loading replaces every object that is not
// persistent; a load asked for during a frame happens at the start of the
// next frame, an asynchronous one a frame later.
class Scenes {
  public:
    static void Register(int buildIndex, std::string name, std::function<void()> build);
    static void ClearRegistry();
    static const SceneInfo* Get(int buildIndex);
    static const SceneInfo* Get(const std::string& name);

    // False (and an error in the log) for an unknown scene.
    static bool Load(int buildIndex);
    static bool Load(const std::string& name);
    static std::shared_ptr<AsyncLoad> LoadAsync(int buildIndex);

    // The active scene's index and name (-1 and "" before the first load).
    static int ActiveIndex();
    static std::string ActiveName();
    // Counts the scene loads carried out: a value kept from earlier names the
    // load then active, so it tells whether that scene is still the one up
    // (a scene loaded again is another load).
    static std::uint64_t ActiveLoad();
    static bool LoadPending();

    // Listeners hear (previous index, new index) when a scene becomes active.
    using Listener = std::function<void(int previous, int current)>;
    static int AddActiveSceneChangedListener(Listener listener);
    static void RemoveActiveSceneChangedListener(int id);

    // Engine step: carries out a load that is due.
    static void ProcessPendingLoad();
    static void Reset();
};

}  // namespace tb
