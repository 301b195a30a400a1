#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/ui/UiEvents.h"

namespace tb {

class GameObject;
class Graphic;

// The UI's view of the pointer and of what lies where: every active UI
// object in draw order (canvases by sorting order, then each tree depth
// first), the topmost raycast target under a point, and the dispatch of the
// primary pointer to click, press and drag handlers.
class UiInput {
  public:
    // Handles this frame's pointer changes: the engine's UI dispatch step,
    // after Start and before behaviour updates. Runs at most once per frame.
    static void ProcessFrame();
    // Drops a press in progress (scene changes, tests).
    static void Reset();

    // Active graphics of every canvas, back to front.
    static std::vector<Graphic*> DrawOrder();
    // Active objects with a RectTransform under every canvas, back to front.
    static std::vector<GameObject*> UiObjects();
    // The topmost enabled raycast target containing the point, or null.
    static Graphic* Raycast(Vec2 point);
    // The topmost active UI object with that name, or null.
    static GameObject* FindTopmost(const std::string& name);
    // Its screen centre, for the script driver's clicks.
    static std::optional<Vec2> CentreOf(const std::string& name);

    // Simulated events, as a player's pointer would make them.
    static void Click(GameObject& target, PointerButton button = PointerButton::Primary);
};

}  // namespace tb
