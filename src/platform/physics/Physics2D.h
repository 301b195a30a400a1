#pragma once

#include <initializer_list>
#include <span>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace tb {

// Named collision layers ("Tile", "Slot", "Blocker"), at most 32.
class Layers {
  public:
    // The layer's number, registering the name on first use; -1 when full.
    static int NameToLayer(const std::string& name);
    static std::string LayerToName(int layer);
    static int GetMask(std::initializer_list<const char*> names);
    static constexpr int kAllLayers = ~0;
};

// A 2D collider in world space; it takes part in queries while its object is
// active and the collider is enabled. Offsets and sizes scale with the object.
class Collider2D : public Component {
  public:
    Collider2D();
    ~Collider2D() override;
    Collider2D(const Collider2D&) = delete;
    Collider2D& operator=(const Collider2D&) = delete;

    bool enabled = true;
    Vec2 offset;

    virtual bool OverlapPoint(Vec2 worldPoint) const = 0;
};

class BoxCollider2D : public Collider2D {
  public:
    explicit BoxCollider2D(Vec2 size = {1, 1}) : size(size) {}
    Vec2 size;
    bool OverlapPoint(Vec2 worldPoint) const override;
};

class CircleCollider2D : public Collider2D {
  public:
    explicit CircleCollider2D(float radius = 0.5f) : radius(radius) {}
    float radius;
    bool OverlapPoint(Vec2 worldPoint) const override;
};

class Physics2D {
  public:
    // Fills results with up to results.size() colliders on the layers of
    // layerMask that contain the point, topmost (latest made) first; returns
    // how many were written.
    static int OverlapPointNonAlloc(Vec2 point, std::span<Collider2D*> results,
                                    int layerMask = Layers::kAllLayers);
    static Collider2D* OverlapPoint(Vec2 point, int layerMask = Layers::kAllLayers);
};

}  // namespace tb
