/*
 * Finds the colliders that contain a point and maps layer names to the bits of a mask. Colliders
 * enter a shared list when constructed and leave it when destroyed, so the list runs from oldest
 * to newest and a query walks it backwards. Each shape then tests the point in its own unrotated
 * frame, which ToLocal provides.
 */
#include "platform/physics/Physics2D.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/core/GameObject.h"

namespace tb {
namespace {

std::vector<std::string>& layerNames() {
    static std::vector<std::string> names{"Default"};
    return names;
}

std::vector<Collider2D*>& colliders() {
    static std::vector<Collider2D*> all;
    return all;
}

// The point in the collider's unrotated, unscaled frame around its centre.
Vec2 ToLocal(const Collider2D& collider, Vec2 world, Vec2& scale) {
    const Transform& t = collider.transform();
    const Vec3 s = t.lossyScale();
    // The scale is handed back, not divided out, so callers multiply their sizes by it. Absolute
    // values keep the extents positive on a mirrored object.
    scale = {std::fabs(s.x), std::fabs(s.y)};
    const Vec3 centre = t.TransformPoint({collider.offset.x, collider.offset.y, 0});
    Vec2 d = world - centre.XY();
    // The negative angle undoes the object's rotation: at 90 degrees, a world offset of (0, 2)
    // becomes (2, 0).
    const float radians = -t.rotation() * std::numbers::pi_v<float> / 180.0f;
    const float c = std::cos(radians), sn = std::sin(radians);
    return {d.x * c - d.y * sn, d.x * sn + d.y * c};
}

}  // namespace

int Layers::NameToLayer(const std::string& name) {
    auto& names = layerNames();
    auto it = std::find(names.begin(), names.end(), name);
    if (it != names.end()) {
        return static_cast<int>(it - names.begin());
    }
    // A mask is an int with one bit per layer, so numbers stop at 31.
    if (names.size() >= 32) {
        return -1;
    }
    names.push_back(name);
    return static_cast<int>(names.size() - 1);
}

std::string Layers::LayerToName(int layer) {
    const auto& names = layerNames();
    return layer >= 0 && layer < static_cast<int>(names.size()) ? names[layer] : std::string();
}

// Names not seen before are registered on the way, and one that no longer fits is left out of the
// mask. Layers 1 and 3 give 2 + 8 = 10.
int Layers::GetMask(std::initializer_list<const char*> names) {
    int mask = 0;
    for (const char* name : names) {
        const int layer = NameToLayer(name);
        if (layer >= 0) {
            mask |= 1 << layer;
        }
    }
    return mask;
}

Collider2D::Collider2D() {
    colliders().push_back(this);
}

Collider2D::~Collider2D() {
    std::erase(colliders(), this);
}

bool BoxCollider2D::OverlapPoint(Vec2 worldPoint) const {
    Vec2 scale;
    const Vec2 local = ToLocal(*this, worldPoint, scale);
    // Sizes are full widths, hence the halves: size 2 at scale 3 reaches 3 to either side, edge
    // included.
    return std::fabs(local.x) <= size.x * scale.x / 2 && std::fabs(local.y) <= size.y * scale.y / 2;
}

bool CircleCollider2D::OverlapPoint(Vec2 worldPoint) const {
    Vec2 scale;
    const Vec2 local = ToLocal(*this, worldPoint, scale);
    // Under uneven scale the shape stays a circle and takes the larger factor: radius 0.5 at scale
    // (2, 1) gives 1.
    const float r = radius * std::max(scale.x, scale.y);
    return local.x * local.x + local.y * local.y <= r * r;
}

int Physics2D::OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results, int layerMask) {
    int count = 0;
    const auto& all = colliders();
    for (auto it = all.rbegin(); it != all.rend() && count < static_cast<int>(results.size());
         ++it) {
        Collider2D* collider = *it;
        const GameObject& object = collider->gameObject();
        // Its own flags first: most colliders wait inactive in a pool, and
        // the walk up the hierarchy is for the few that are not.
        if (!collider->enabled || !object.activeSelf() || object.IsDestroyed() ||
            !(layerMask & (1 << object.layer())) || !object.activeInHierarchy()) {
            continue;
        }
        if (collider->OverlapPoint(point)) {
            results[count++] = collider;
        }
    }
    return count;
}

Collider2D* Physics2D::OverlapPoint(Vec2 point, int layerMask) {
    // Room for one result ends the search at the first hit, which is the topmost.
    Collider2D* hit[1] = {nullptr};
    return OverlapPointNonAlloc(point, hit, layerMask) ? hit[0] : nullptr;
}

}  // namespace tb
