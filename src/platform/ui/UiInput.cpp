/*
 * Turns the frame's pointer gestures into calls on UI handlers, and offers the lookups that need
 * the same front-to-back order. ProcessFrame replays the events through PressAt, MoveTo and
 * ReleaseAt, which share one PressState: the press fixes the target, a long enough move turns it
 * into a drag, and the release ends the drag or clicks. Raycast and FindTopmost read the drawing
 * order backwards, so what is drawn last is found first.
 */
#include "platform/ui/UiInput.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"
#include "platform/input/Pointer.h"
#include "platform/render/ScreenShape.h"
#include "platform/time/GameTime.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollView.h"

namespace tb {
namespace {

// Moves shorter than this (reference pixels) are a tap, not a drag.
constexpr float kDragThreshold = 20;

// Objects are kept by id and looked up again for each event, because a handler may destroy or
// deactivate them between two events; a stored pointer could dangle. An id of 0 means none.
struct PressState {
    long long lastFrame = -1;
    // Only compared with the current graph, not followed.
    SceneGraph* graph = nullptr;
    bool pressed = false;
    unsigned long long pressedId = 0;  // the object under the press, by id
    unsigned long long dragId = 0;
    bool dragging = false;
    Vec2 pressPosition;
    Vec2 lastPosition;
};

PressState& State() {
    static PressState state;
    return state;
}

// Back to front. The stable sort keeps canvases of equal order in the sequence the scene graph
// lists them.
std::vector<Canvas*> SortedCanvases() {
    std::vector<Canvas*> canvases = SceneGraph::Current().FindObjectsOfType<Canvas>();
    // A canvas inside another canvas's tree is drawn as part of it.
    std::erase_if(canvases, [](Canvas* canvas) {
        // The search starts at the parent, since one started at the canvas would find the canvas
        // itself.
        Transform* parent = canvas->transform().parent();
        return parent && parent->gameObject().GetComponentInParent<Canvas>();
    });
    std::stable_sort(canvases.begin(), canvases.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return canvases;
}

// Null also for an object that is marked for destruction or inactive, so the rest of a gesture on
// it is silently dropped.
GameObject* FindById(unsigned long long id) {
    if (id == 0) {
        return nullptr;
    }
    for (const auto& object : SceneGraph::Current().Objects()) {
        if (object->id() == id) {
            return object->IsDestroyed() || !object->activeInHierarchy() ? nullptr : object.get();
        }
    }
    return nullptr;
}

// Passes null through, so it can wrap FindById directly.
template <class Handler>
Handler* HandlerAt(GameObject* object) {
    return object ? object->GetComponentInParent<Handler>() : nullptr;
}

GameObject* HandlerObject(Component* handler) {
    return handler ? &handler->gameObject() : nullptr;
}

}  // namespace

std::vector<GameObject*> UiInput::UiObjects() {
    std::vector<GameObject*> result;
    for (Canvas* canvas : SortedCanvases()) {
        canvas->gameObject().Walk(false, [&](GameObject& object) {
            // A canvas is listed even without a RectTransform, so that graphics on the canvas
            // object itself are drawn and hit.
            if (object.GetComponent<RectTransform>() || &object == &canvas->gameObject()) {
                result.push_back(&object);
            }
            return true;
        });
    }
    return result;
}

std::vector<Graphic*> UiInput::DrawOrder() {
    std::vector<Graphic*> result;
    for (GameObject* object : UiObjects()) {
        for (Graphic* graphic : object->GetComponents<Graphic>()) {
            if (graphic->enabled) {
                result.push_back(graphic);
            }
        }
    }
    return result;
}

Graphic* UiInput::Raycast(Vec2 point) {
    std::vector<Graphic*> order = DrawOrder();
    // The first match from the back of the list is the topmost. A disabled graphic is not in the
    // list and so does not block the pointer.
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        if ((*it)->raycastTarget && (*it)->ScreenRect().Contains(point)) {
            // Parts of a scroll view's content outside its viewport are not there.
            const std::optional<Rect> clip = ScrollView::ClipOf((*it)->gameObject());
            // A clipped graphic does not end the search: the point goes on to whatever lies behind
            // it.
            if (!clip || clip->Contains(point)) {
                return *it;
            }
        }
    }
    return nullptr;
}

GameObject* UiInput::FindTopmost(const std::string& name) {
    std::vector<GameObject*> objects = UiObjects();
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        if ((*it)->name() == name) {
            return *it;
        }
    }
    return nullptr;
}

std::optional<Vec2> UiInput::CentreOf(const std::string& name) {
    GameObject* object = FindTopmost(name);
    if (!object) {
        return std::nullopt;
    }
    if (auto* rect = object->GetComponent<RectTransform>()) {
        return rect->ScreenRect().Center();
    }
    return Vec2{ScreenShape::Width() / 2, ScreenShape::Height() / 2};
}

// Goes straight to the handler, without Raycast or the press state, so it also reaches a target
// that something else covers. Whether the click counts is left to the handler, as in Button, which
// checks Interactable.
void UiInput::Click(GameObject& target, PointerButton button) {
    PointerEventData event;
    if (auto* rect = target.GetComponent<RectTransform>()) {
        event.position = rect->ScreenRect().Center();
    }
    event.pressPosition = event.position;
    event.button = button;
    if (auto* handler = target.GetComponentInParent<IPointerClickHandler>()) {
        handler->OnPointerClick(event);
    }
}

// Clears lastFrame too, so ProcessFrame will run again even within the same frame.
void UiInput::Reset() {
    State() = PressState{};
}

namespace {

void PressAt(PressState& state, Vec2 position, GestureId gesture) {
    Graphic* hit = UiInput::Raycast(position);
    GameObject* target = hit ? &hit->gameObject() : nullptr;
    // Only a press on a UI object is the UI's; one begun on the world below
    // stays the world's, wherever it moves or ends.
    state.pressed = target != nullptr;
    state.dragging = false;
    state.pressPosition = state.lastPosition = position;
    // The object of the graphic that was hit, not of its handler; ReleaseAt looks for the click
    // handler from here.
    state.pressedId = target ? target->id() : 0;
    state.dragId = 0;
    if (!target) {
        return;
    }
    Pointer::Claim(gesture);
    auto* dragHandler = HandlerAt<IDragHandler>(target);
    // The id of the handler's own object, so later lookups start there. The cast goes through
    // dynamic_cast because IDragHandler is not itself a Component.
    state.dragId = dragHandler ? HandlerObject(dynamic_cast<Component*>(dragHandler))->id() : 0;
    if (auto* down = HandlerAt<IPointerDownHandler>(target)) {
        down->OnPointerDown({position, PointerButton::Primary, position, {}});
    }
}

void MoveTo(PressState& state, Vec2 position) {
    const Vec2 delta = position - state.lastPosition;
    // For a press at y 100, a move to 112 is still a tap. A further move to 125 is 25 from the
    // press and starts the drag, with a delta of 13: the steps before the threshold are not made
    // up for.
    if (!state.dragging && state.dragId != 0 &&
        (position - state.pressPosition).Length() >= kDragThreshold) {
        state.dragging = true;
        if (auto* drag = HandlerAt<IDragHandler>(FindById(state.dragId))) {
            drag->OnBeginDrag({position, PointerButton::Primary, state.pressPosition, delta});
        }
    }
    // Without movement there is no OnDrag, so the MoveTo that precedes each release adds none when
    // the pointer stayed put.
    if (state.dragging && delta.Length() > 0) {
        if (auto* drag = HandlerAt<IDragHandler>(FindById(state.dragId))) {
            drag->OnDrag({position, PointerButton::Primary, state.pressPosition, delta});
        }
    }
    state.lastPosition = position;
}

void ReleaseAt(PressState& state, Vec2 position) {
    state.pressed = false;
    if (state.dragging) {
        if (auto* drag = HandlerAt<IDragHandler>(FindById(state.dragId))) {
            drag->OnEndDrag({position, PointerButton::Primary, state.pressPosition, {}});
        }
    } else {
        // A click needs the release over the element that took the press.
        Graphic* hit = UiInput::Raycast(position);
        GameObject* pressed = FindById(state.pressedId);
        auto* handler = HandlerAt<IPointerClickHandler>(pressed);
        // Handlers are compared, not graphics: pressing a button's icon and releasing on its
        // background still clicks, while releasing on another button does not.
        if (hit && pressed && handler &&
            HandlerAt<IPointerClickHandler>(&hit->gameObject()) == handler) {
            handler->OnPointerClick({position, PointerButton::Primary, state.pressPosition, {}});
        }
    }
    state.dragging = false;
    state.dragId = 0;
    state.pressedId = 0;
}

}  // namespace

void UiInput::ProcessFrame() {
    PressState& state = State();
    // A new scene graph forgets the press, so a finger held across the change sends no drag or
    // click into the new scene.
    if (state.graph != &SceneGraph::Current()) {
        state = PressState{};
        state.graph = &SceneGraph::Current();
    }
    // Further calls in the same frame do nothing; otherwise each click would run twice.
    if (state.lastFrame == GameTime::frameCount()) {
        return;
    }
    state.lastFrame = GameTime::frameCount();
    // The frame's events one by one, in order: a click may open or close a
    // popup before the next press of the same frame looks for its target.
    for (const GestureEvent& item : Pointer::FrameEvents()) {
        const Vec2 position = item.event.position;
        switch (item.event.kind) {
            case PointerEvent::Kind::Down:
                PressAt(state, position, item.gesture);
                break;
            case PointerEvent::Kind::Move:
                if (state.pressed) {
                    MoveTo(state, position);
                }
                break;
            case PointerEvent::Kind::Up:
                if (state.pressed) {
                    // The release position counts as a last move. A fast flick that reports only
                    // Down at y 100 and Up at y 400 thus becomes a whole drag, if there is a drag
                    // handler, and not a click.
                    MoveTo(state, position);
                    ReleaseAt(state, position);
                }
                break;
        }
    }
}

}  // namespace tb
