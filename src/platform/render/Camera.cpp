/*
 * Converts between world units, with y up, and reference pixels, with y down, around the position
 * of the camera's object.
 */
#include "platform/render/Camera.h"

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/render/ScreenInsets.h"
#include "platform/render/ScreenShape.h"

namespace tb {

Camera* Camera::Main() {
    return SceneGraph::Current().FindObjectOfType<Camera>();
}

float Camera::PixelsPerUnit() const {
    // orthographicSize is half the visible height: size 5 over 1920 usable pixels gives 192 pixels
    // a unit.
    return ScreenInsets::UsableHeight() / (2 * orthographicSize);
}

// With that scale, a point one unit above the centre lands at y 960 - 192 = 768.
Vec2 Camera::WorldToScreen(Vec3 world) const {
    const Vec3 centre = transform().position();
    const float ppu = PixelsPerUnit();
    return {ScreenShape::Width() / 2 + (world.x - centre.x) * ppu,
            ScreenInsets::UsableHeight() / 2 - (world.y - centre.y) * ppu};
}

Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const Vec3 centre = transform().position();
    const float ppu = PixelsPerUnit();
    return {centre.x + (screen.x - ScreenShape::Width() / 2) / ppu,
            centre.y - (screen.y - ScreenInsets::UsableHeight() / 2) / ppu, 0};
}

}  // namespace tb
