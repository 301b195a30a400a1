/*
 * Keeps the objects alive and takes their behaviours through their hooks. Activation puts a
 * behaviour in the enabled list and, until its Start has run, in the waiting list; the frame steps
 * walk these lists, and deactivation takes it out of both. Destroy only runs the disable hooks and
 * marks the subtree, while DestroyMarked frees it later. An open batch diverts activations to a
 * pending list, worked off when the outermost batch closes. Hooks may create, destroy or toggle
 * objects in the middle of a walk, so the marked and pending lists are swapped out first and the
 * ordered lists find their place again.
 */
#include "platform/core/SceneGraph.h"

#include <algorithm>
#include <cstddef>
#include <functional>

namespace tb {
namespace {
SceneGraph* current = nullptr;
}

// The key is worked out afresh for Insert and for Erase, so a component must keep its position in
// its object while its behaviour is listed; otherwise Erase could miss the entry.
SceneGraph::OrderedBehaviours::Entry SceneGraph::OrderedBehaviours::EntryOf(Behaviour& behaviour) {
    const GameObject& object = behaviour.gameObject();
    size_t index = 0;
    while (index < object.components_.size() && object.components_[index].get() != &behaviour) {
        ++index;
    }
    return {object.id(), index, &behaviour};
}

void SceneGraph::OrderedBehaviours::Insert(Behaviour& behaviour) {
    const Entry entry = EntryOf(behaviour);
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    // An entry with the same key is found at this position, so inserting a behaviour twice changes
    // nothing.
    if (at == entries_.end() || at->behaviour != &behaviour) {
        entries_.insert(at, entry);
        ++changes_;
    }
}

void SceneGraph::OrderedBehaviours::Erase(Behaviour& behaviour) {
    const Entry entry = EntryOf(behaviour);
    const auto at = std::lower_bound(entries_.begin(), entries_.end(), entry);
    if (at != entries_.end() && at->behaviour == &behaviour) {
        entries_.erase(at);
        ++changes_;
    }
}

template <class Visit>
void SceneGraph::OrderedBehaviours::ForEach(unsigned long long idLimit, Visit&& visit) const {
    size_t index = 0;
    while (index < entries_.size() && entries_[index].object < idLimit) {
        // A copy, because the visit may shift or reallocate the entries; it also serves as the key
        // for finding the place again.
        const Entry entry = entries_[index];
        // Counts changes rather than comparing sizes, which one erase plus one insert would leave
        // equal. If (3, 0) erases itself from (2, 0), (3, 0), (4, 0), the upper bound is (4, 0),
        // now at index 1; index + 1 would skip it.
        const unsigned long long before = changes_;
        visit(*entry.behaviour);
        // Unchanged, the next one is the next entry; otherwise look it up.
        index =
            changes_ == before
                ? index + 1
                : static_cast<size_t>(std::upper_bound(entries_.begin(), entries_.end(), entry) -
                                      entries_.begin());
    }
}

SceneGraph::SceneGraph() {
    if (!current) {
        current = this;
    }
}

SceneGraph::~SceneGraph() {
    // Comes before current is cleared, so hooks that ask for Current() still get this graph if it
    // was the current one.
    DestroyAll();
    if (current == this) {
        current = nullptr;
    }
}

SceneGraph& SceneGraph::Current() {
    if (!current) {
        static SceneGraph fallback;
        // The constructor makes the fallback current only the first time; this brings the same
        // graph back if current was cleared since.
        current = &fallback;
    }
    return *current;
}

void SceneGraph::SetCurrent(SceneGraph* graph) {
    current = graph;
}

GameObject& SceneGraph::Create(std::string name, Transform* parent) {
    // Ids only rise, so the order of objects_ matches the id order of the behaviour lists.
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name), nextId_++));
    GameObject& object = *objects_.back();
    if (parent) {
        object.transform_.parent_ = parent;
        parent->children_.push_back(&object.transform_);
    }
    return object;
}

void SceneGraph::Destroy(GameObject& object) {
    if (object.destroyed_) {
        return;
    }
    if (object.activeInHierarchy()) {
        // Run the disable hooks while the subtree is still whole.
        object.activeSelf_ = false;
        object.PropagateActivation(true);
        // With the flag restored, destroyed_ is what keeps the object out of activation, the
        // finders and the frame steps until it is freed.
        object.activeSelf_ = true;
    }
    object.Walk(true, [&](GameObject& doomed) {
        doomed.destroyed_ = true;
        NotifyDeactivated(doomed);
        marked_.push_back(&doomed);
        return true;
    });
}

void SceneGraph::DestroyMarked() {
    // An OnDestroy may destroy further objects; they land in the emptied list and get a round of
    // their own.
    while (!marked_.empty()) {
        std::vector<GameObject*> doomed;
        doomed.swap(marked_);
        Free(doomed);
    }
}

void SceneGraph::Free(const std::vector<GameObject*>& doomed) {
    // All OnDestroy hooks run before anything is unlinked, so a hook can still reach the other
    // objects of its pass. A behaviour that never had its Awake gets no OnDestroy.
    for (GameObject* object : doomed) {
        for (const auto& component : object->components_) {
            if (Behaviour* behaviour = component->AsBehaviour(); behaviour && behaviour->awoken_) {
                behaviour->OnDestroy();
            }
        }
    }
    // Must come before the objects are freed: the lists hold plain pointers, and Erase reads the
    // object's id and components.
    for (GameObject* object : doomed) {
        for (const auto& component : object->components_) {
            if (Behaviour* behaviour = component->AsBehaviour()) {
                enabled_.Erase(*behaviour);
                waitingStart_.Erase(*behaviour);
            }
        }
    }
    for (GameObject* object : doomed) {
        // Works in either order: a child handled first takes itself off its parent, and a parent
        // handled first clears the child's link, so the child skips this step.
        if (Transform* parent = object->transform_.parent_) {
            auto& siblings = parent->children_;
            siblings.erase(std::remove(siblings.begin(), siblings.end(), &object->transform_),
                           siblings.end());
        }
        for (Transform* child : object->transform_.children_) {
            child->parent_ = nullptr;  // the children are freed in the same pass
        }
        object->transform_.children_.clear();
    }
    // A behaviour made and destroyed inside an open batch is still queued here, and FlushPending
    // would follow a dangling pointer. The test reads the behaviour's object, so it too precedes
    // the freeing.
    std::erase_if(pending_, [&](Behaviour* behaviour) {
        return std::find(doomed.begin(), doomed.end(), &behaviour->gameObject()) != doomed.end();
    });
    // Only this pass's objects: one destroyed by an OnDestroy above is marked
    // for the next pass and must still exist when that pass runs its hooks.
    // Looked up in a sorted copy: cheaper than hashing for the small passes
    // of play (a chain's line segments, an effect) and the large ones alike.
    std::vector<const GameObject*> freed(doomed.begin(), doomed.end());
    std::sort(freed.begin(), freed.end(), std::less<>());
    std::erase_if(objects_, [&](const std::unique_ptr<GameObject>& object) {
        return std::binary_search(freed.begin(), freed.end(),
                                  static_cast<const GameObject*>(object.get()), std::less<>());
    });
}

void SceneGraph::DestroyAllExceptPersistent() {
    // Only roots are tested, so a persistent flag on a child does not save it from the destruction
    // of its root.
    for (GameObject* root : Roots()) {
        if (!root->persistent_) {
            Destroy(*root);
        }
    }
    DestroyMarked();
}

void SceneGraph::DestroyAll() {
    for (GameObject* root : Roots()) {
        Destroy(*root);
    }
    DestroyMarked();
}

GameObject* SceneGraph::Find(const std::string& nameOrPath) const {
    // "Canvas/SafeArea/Widget" splits into the root name "Canvas" and the rest "SafeArea/Widget".
    // Several roots may share the name; each is tried until one yields an active match.
    if (const auto slash = nameOrPath.find('/'); slash != std::string::npos) {
        const std::string rootName = nameOrPath.substr(0, slash);
        for (GameObject* root : Roots()) {
            if (root->name() == rootName && root->activeInHierarchy()) {
                Transform* found = root->transform().Find(nameOrPath.substr(slash + 1));
                if (found && found->gameObject().activeInHierarchy()) {
                    return &found->gameObject();
                }
            }
        }
        return nullptr;
    }
    for (const auto& object : objects_) {
        if (object->name() == nameOrPath && Visible(*object, false)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> SceneGraph::FindAll(const std::string& name, bool includeInactive) const {
    std::vector<GameObject*> result;
    for (const auto& object : objects_) {
        if (object->name() == name && Visible(*object, includeInactive)) {
            result.push_back(object.get());
        }
    }
    return result;
}

GameObject* SceneGraph::FindWithTag(const std::string& tag) const {
    for (const auto& object : objects_) {
        if (object->CompareTag(tag) && Visible(*object, false)) {
            return object.get();
        }
    }
    return nullptr;
}

std::vector<GameObject*> SceneGraph::Roots() const {
    std::vector<GameObject*> roots;
    for (const auto& object : objects_) {
        // Destroyed objects stay in objects_ until they are freed, so they are left out here.
        if (!object->transform_.parent_ && !object->destroyed_) {
            roots.push_back(object.get());
        }
    }
    return roots;
}

void SceneGraph::RunStarts() {
    // Objects made by a Start run their own Start in the same pass.
    waitingStart_.ForEach(~0ULL, [this](Behaviour& behaviour) {
        GameObject& object = behaviour.gameObject();
        if (!behaviour.started_ && behaviour.enabledCalled_ && !object.destroyed_ &&
            object.activeInHierarchy()) {
            // Set before the call, so a Start that turns its own object off and on again is not
            // queued for a second Start.
            behaviour.started_ = true;
            waitingStart_.Erase(behaviour);
            behaviour.Start();
        }
    });
}

void SceneGraph::RunUpdates() {
    // Objects made during updates wait for their Start in the next frame.
    enabled_.ForEach(nextId_, [](Behaviour& behaviour) {
        GameObject& object = behaviour.gameObject();
        if (behaviour.started_ && behaviour.enabledCalled_ && !object.destroyed_ &&
            object.activeInHierarchy()) {
            behaviour.Update();
        }
    });
}

SceneGraph::Batch::~Batch() {
    // The depth is already zero when the flush begins, so ActivateBehaviour runs the hooks instead
    // of queueing them again.
    if (--graph_.batchDepth_ == 0) {
        graph_.FlushPending();
    }
}

void SceneGraph::AddDeactivationListener(ObjectListener listener) {
    deactivationListeners_.push_back(std::move(listener));
}

void SceneGraph::ActivateBehaviour(Behaviour& behaviour) {
    // A behaviour may be queued twice; while it stays enabled, its flags make the second turn do
    // nothing.
    if (batchDepth_ > 0) {
        pending_.push_back(&behaviour);
        return;
    }
    if (!behaviour.awoken_) {
        // Set first, so an activation triggered from within Awake does not run Awake again. A
        // disabled behaviour that gets here also runs Awake, but not OnEnable.
        behaviour.awoken_ = true;
        behaviour.Awake();
    }
    // Awake may have turned the object or the behaviour off again.
    if (behaviour.enabled_ && !behaviour.enabledCalled_ && !behaviour.gameObject().IsDestroyed() &&
        behaviour.gameObject().activeInHierarchy()) {
        // Flag and lists are set before OnEnable, so if that hook turns the behaviour off,
        // DeactivateBehaviour finds a complete state to undo.
        behaviour.enabledCalled_ = true;
        enabled_.Insert(behaviour);
        if (!behaviour.started_) {
            waitingStart_.Insert(behaviour);
        }
        behaviour.OnEnable();
    }
}

void SceneGraph::DeactivateBehaviour(Behaviour& behaviour) {
    // Pairs the hooks: OnDisable runs only after an activation that was not yet undone, however
    // often this is called.
    if (behaviour.enabledCalled_) {
        behaviour.enabledCalled_ = false;
        enabled_.Erase(behaviour);
        waitingStart_.Erase(behaviour);
        behaviour.OnDisable();
    }
}

void SceneGraph::NotifyDeactivated(GameObject& object) {
    for (const auto& listener : deactivationListeners_) {
        listener(object);
    }
}

void SceneGraph::FlushPending() {
    // Hooks may open new batches or activate more objects; take turns.
    while (!pending_.empty()) {
        std::vector<Behaviour*> ready;
        ready.swap(pending_);
        for (Behaviour* behaviour : ready) {
            // Tested now and not when queued, since an earlier hook or the rest of the batch may
            // have turned the object off or destroyed it.
            if (!behaviour->gameObject().IsDestroyed() &&
                behaviour->gameObject().activeInHierarchy()) {
                ActivateBehaviour(*behaviour);
            }
        }
    }
}

}  // namespace tb
