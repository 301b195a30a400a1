#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"

namespace tb {

Camera* Camera::Main() {
    return SceneGraph::Current().FindObjectOfType<Camera>();
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 centre = transform().position();
    const float ppu = PixelsPerUnit();
    return {kReferenceWidth / 2 + (world.x - centre.x) * ppu,
            kReferenceHeight / 2 - (world.y - centre.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec3 centre = transform().position();
    const float ppu = PixelsPerUnit();
    return {centre.x + (screen.x - kReferenceWidth / 2) / ppu,
            centre.y - (screen.y - kReferenceHeight / 2) / ppu, 0};
}

}  // namespace tb
