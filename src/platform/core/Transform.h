#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"

namespace tb {

class GameObject;

// Position, rotation (degrees about the view axis) and scale of an object
// relative to its parent, and the tree of objects.
class Transform {
  public:
    explicit Transform(GameObject& owner) : owner_(&owner) {}

    GameObject& gameObject() const { return *owner_; }
    Transform* parent() const { return parent_; }
    const std::vector<Transform*>& children() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* GetChild(int index) const { return children_.at(index); }
    // The direct child with this name, or a path of names ("A/B/C") below it.
    Transform* Find(const std::string& path) const;

    // Moves this object under a new parent (or to the roots with nullptr),
    // keeping its world position when keepWorld is set.
    void SetParent(Transform* parent, bool keepWorld = false);
    int GetSiblingIndex() const;
    void SetAsLastSibling();
    void SetAsFirstSibling();

    Vec3 localPosition = {};
    float localRotation = 0;  // degrees, counter-clockwise
    Vec3 localScale = {1, 1, 1};

    Vec3 position() const;  // world position
    void SetPosition(Vec3 world);
    float rotation() const;  // world rotation in degrees
    Vec3 lossyScale() const;
    // Maps a point from this object's local space to world space and back.
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;

  private:
    friend class GameObject;
    friend class SceneGraph;
    GameObject* owner_;
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
};

}  // namespace tb
