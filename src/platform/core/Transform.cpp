/*
 * Links objects into a tree and converts between local and world space by recursing up the
 * parents, so a chain of parents has to end at a root. Only local values are stored; world values
 * are worked out on each call, so moving a parent shows in its descendants at once.
 */
#include "platform/core/Transform.h"

#include <algorithm>
#include <numbers>
#include <string>

#include "platform/core/GameObject.h"

namespace tb {
namespace {

// Turns v counter-clockwise about the z axis: (1, 0) by 90 degrees gives (0, 1).
Vec3 Rotate(Vec3 v, float degrees) {
    if (degrees == 0) {
        return v;
    }
    const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c, v.z};
}

}  // namespace

Transform* Transform::Find(const std::string& path) const {
    const Transform* current = this;
    size_t start = 0;
    while (current && start <= path.size()) {
        const size_t slash = path.find('/', start);
        const std::string part =
            path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        const Transform* next = nullptr;
        // Takes the first live child of that name and does not go back to try a namesake if the
        // rest of the path fails.
        for (Transform* child : current->children_) {
            if (!child->owner_->IsDestroyed() && child->owner_->name() == part) {
                next = child;
                break;
            }
        }
        current = next;
        if (slash == std::string::npos) {
            break;
        }
        start = slash + 1;
    }
    return const_cast<Transform*>(current);
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_ || parent == this) {
        return;
    }
    // Read while the old parent is still linked, since position() goes through parent_.
    const Vec3 world = position();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    parent_ = parent;
    if (parent_) {
        parent_->children_.push_back(this);
    }
    // Only the position is preserved; local rotation and scale keep their numbers, now relative to
    // the new parent.
    if (keepWorld) {
        SetPosition(world);
    }
    owner_->OnParentChanged();
}

int Transform::GetSiblingIndex() const {
    if (!parent_) {
        return 0;
    }
    const auto& siblings = parent_->children_;
    return static_cast<int>(std::find(siblings.begin(), siblings.end(), this) - siblings.begin());
}

void Transform::SetAsLastSibling() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.push_back(this);
    }
}

void Transform::SetAsFirstSibling() {
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        siblings.insert(siblings.begin(), this);
    }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
    // Scale, then rotation, then offset. With scale 2, 90 degrees and position (10, 0), the point
    // (1, 0) becomes (2, 0), (0, 2) and then (10, 2).
    Vec3 scaled = {local.x * localScale.x, local.y * localScale.y, local.z * localScale.z};
    Vec3 inParent = Rotate(scaled, localRotation) + localPosition;
    return parent_ ? parent_->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
    // Undoes TransformPoint in reverse, outermost parent first: (10, 2) goes back through (0, 2)
    // and (2, 0) to (1, 0).
    Vec3 inParent = parent_ ? parent_->InverseTransformPoint(world) : world;
    Vec3 unrotated = Rotate(inParent - localPosition, -localRotation);
    // An axis of zero scale has no inverse, so it gives 0 instead of dividing by zero.
    auto safeDivide = [](float a, float b) { return b == 0 ? 0 : a / b; };
    return {safeDivide(unrotated.x, localScale.x), safeDivide(unrotated.y, localScale.y),
            safeDivide(unrotated.z, localScale.z)};
}

Vec3 Transform::position() const {
    // localPosition is in the parent's space, so this object's own rotation and scale take no
    // part.
    return parent_ ? parent_->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vec3 world) {
    localPosition = parent_ ? parent_->InverseTransformPoint(world) : world;
}

float Transform::rotation() const {
    // The sum is not wrapped: 270 under a parent at 180 gives 450.
    return parent_ ? parent_->rotation() + localRotation : localRotation;
}

Vec3 Transform::lossyScale() const {
    if (!parent_) {
        return localScale;
    }
    Vec3 p = parent_->lossyScale();
    return {p.x * localScale.x, p.y * localScale.y, p.z * localScale.z};
}

}  // namespace tb
