#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Transform.h"

namespace tb {

class SceneGraph;

// An object of a scene: name, tag, layer, active flag, a transform in the
// object tree, and components. Created through SceneGraph (GameObject::Create
// uses the current one); destroyed at the end of the frame.
class GameObject {
  public:
    GameObject(SceneGraph& graph, std::string name, unsigned long long id);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    // A new active object under parent (or a root) in the current scene graph.
    static GameObject& Create(std::string name, Transform* parent = nullptr);
    // Marks the object and everything below it for destruction at the end of
    // the frame; from now on it is not found, updated or drawn.
    static void Destroy(GameObject& object);

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }
    unsigned long long id() const { return id_; }

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    SceneGraph& graph() const { return *graph_; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    bool IsDestroyed() const { return destroyed_; }
    // Objects that survive scene loads (only roots can be persistent).
    bool IsPersistent() const;
    void SetPersistent(bool persistent) { persistent_ = persistent; }

    template <class T, class... Args>
    T& AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T& result = *component;
        Attach(std::move(component));
        return result;
    }

    template <class T>
    T* GetComponent() const {
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                return found;
            }
        }
        return nullptr;
    }

    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> result;
        for (const auto& component : components_) {
            if (auto* found = dynamic_cast<T*>(component.get())) {
                result.push_back(found);
            }
        }
        return result;
    }

    // Depth-first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) {
        T* result = nullptr;
        Walk(includeInactive, [&](GameObject& object) {
            if (!result) {
                result = object.GetComponent<T>();
            }
            return result == nullptr;
        });
        return result;
    }

    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) {
        std::vector<T*> result;
        Walk(includeInactive, [&](GameObject& object) {
            for (T* found : object.GetComponents<T>()) {
                result.push_back(found);
            }
            return true;
        });
        return result;
    }

    template <class T>
    T* GetComponentInParent() {
        for (Transform* t = &transform_; t; t = t->parent()) {
            if (T* found = t->gameObject().GetComponent<T>()) {
                return found;
            }
        }
        return nullptr;
    }

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Visits this object and its descendants depth-first while visit returns true.
    template <class Visit>
    bool Walk(bool includeInactive, Visit&& visit) {
        if (destroyed_ || (!includeInactive && !activeSelf_)) {
            return true;
        }
        if (!visit(*this)) {
            return false;
        }
        for (Transform* child : std::vector<Transform*>(transform_.children())) {
            if (!child->gameObject().Walk(includeInactive, visit)) {
                return false;
            }
        }
        return true;
    }

  private:
    friend class Transform;
    friend class SceneGraph;
    void Attach(std::unique_ptr<Component> component);
    void OnParentChanged();
    // Runs the enable or disable hooks of this subtree after an activation change.
    void PropagateActivation(bool wasActive);
    void VisitFollowers(const std::function<void(GameObject&)>& visit);

    SceneGraph* graph_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    unsigned long long id_;
    bool activeSelf_ = true;
    bool persistent_ = false;
    bool destroyed_ = false;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace tb
