#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"

namespace tb {

// Owns every object of the running app, in creation order, and runs the
// behaviours' hooks. Objects are found by name, path, tag and type.
// The frame steps walk only the behaviours that are enabled on active
// objects (and, for the first-run hooks, those still waiting for it), kept in
// creation order, so the pooled objects lying inactive cost nothing a frame.
class SceneGraph {
  public:
    SceneGraph();
    ~SceneGraph();
    SceneGraph(const SceneGraph&) = delete;
    SceneGraph& operator=(const SceneGraph&) = delete;

    // The graph that GameObject::Create and the static finders use.
    static SceneGraph& Current();
    static void SetCurrent(SceneGraph* graph);

    GameObject& Create(std::string name, Transform* parent = nullptr);
    void Destroy(GameObject& object);

    // End of frame: runs OnDestroy and frees what was marked.
    void DestroyMarked();
    // Scene load: destroys every object that is not persistent, at once.
    void DestroyAllExceptPersistent();
    // Shut-down: destroys everything.
    void DestroyAll();

    // The first active object with this name, or at this path of names
    // ("Canvas/SafeArea/Widget", starting at a root); null when none.
    GameObject* Find(const std::string& nameOrPath) const;
    // Every object with this name, newest last.
    std::vector<GameObject*> FindAll(const std::string& name, bool includeInactive) const;
    GameObject* FindWithTag(const std::string& tag) const;
    std::vector<GameObject*> Roots() const;
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return objects_; }

    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& object : objects_) {
            if (Visible(*object, includeInactive)) {
                if (T* found = object->GetComponent<T>()) {
                    return found;
                }
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> result;
        for (const auto& object : objects_) {
            if (Visible(*object, includeInactive)) {
                for (T* found : object->GetComponents<T>()) {
                    result.push_back(found);
                }
            }
        }
        return result;
    }

    // Frame steps: first-run hooks, then per-frame updates.
    void RunStarts();
    void RunUpdates();

    // While a batch is open, Awake and OnEnable of newly active behaviours wait
    // until it closes, so a template or scene is complete before its hooks run.
    class Batch {
      public:
        explicit Batch(SceneGraph& graph) : graph_(graph) { ++graph_.batchDepth_; }
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        SceneGraph& graph_;
    };

    // Called for every object that stops being active or is destroyed; the
    // engine cancels the routines, delayed calls and tweens it owns.
    using ObjectListener = std::function<void(GameObject&)>;
    void AddDeactivationListener(ObjectListener listener);

    // Hooks, used by GameObject and Behaviour.
    void ActivateBehaviour(Behaviour& behaviour);
    void DeactivateBehaviour(Behaviour& behaviour);
    void NotifyDeactivated(GameObject& object);

  private:
    // Behaviours in creation order (object, then component), which may change
    // while it is walked: ForEach visits what stands after the last visited
    // one at each step, so a behaviour added ahead of it is still visited in
    // the same pass, one added behind it is not.
    class OrderedBehaviours {
      public:
        void Insert(Behaviour& behaviour);
        void Erase(Behaviour& behaviour);
        // Visits in order; entries of objects with an id at or above idLimit are skipped.
        template <class Visit>
        void ForEach(unsigned long long idLimit, Visit&& visit) const;
        bool Empty() const { return entries_.empty(); }

      private:
        struct Entry {
            unsigned long long object;
            size_t component;
            Behaviour* behaviour;
            bool operator<(const Entry& other) const {
                return object != other.object ? object < other.object : component < other.component;
            }
        };
        static Entry EntryOf(Behaviour& behaviour);
        std::vector<Entry> entries_;
        unsigned long long changes_ = 0;
    };

    static bool Visible(const GameObject& object, bool includeInactive) {
        return !object.IsDestroyed() && (includeInactive || object.activeInHierarchy());
    }
    void FlushPending();
    void Free(const std::vector<GameObject*>& doomed);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> marked_;
    std::vector<Behaviour*> pending_;
    OrderedBehaviours enabled_;       // OnEnable has run and OnDisable has not
    OrderedBehaviours waitingStart_;  // enabled, Start not yet run
    std::vector<ObjectListener> deactivationListeners_;
    int batchDepth_ = 0;
    unsigned long long nextId_ = 1;
};

}  // namespace tb
