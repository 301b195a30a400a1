#pragma once

#include <functional>
#include <string>

#include "platform/routines/Routine.h"
#include "platform/routines/Scheduler.h"

namespace tb {

class GameObject;
class Transform;
class Behaviour;

// Anything attached to a GameObject. Plain components (colliders, sprites)
// carry data; behaviours (below) also receive the lifecycle hooks.
class Component {
  public:
    virtual ~Component() = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    // This component as a behaviour, or null: what the engine asks of every
    // component it walks, far cheaper than a dynamic_cast.
    virtual Behaviour* AsBehaviour() { return nullptr; }

  private:
    friend class GameObject;
    friend class Behaviour;
    GameObject* owner_ = nullptr;
};

// A component with the lifecycle hooks, called by the engine:
//   Awake      once, when the object is first active after the component is added
//   OnEnable   each time the object becomes active in the hierarchy
//   Start      once, before the first Update
//   Update     every frame while active
//   OnDisable  each time the object stops being active (also before destruction)
//   OnDestroy  once, when the object or the component is destroyed
// Routines, delayed calls and tweens started by a behaviour belong to its object
// and stop when the object is deactivated or destroyed.
class Behaviour : public Component {
  public:
    Behaviour* AsBehaviour() final { return this; }
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}

    // Whether this behaviour's own hooks run (its object's active flag aside).
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;

    // Routines and delayed calls owned by this behaviour's object.
    ScheduleHandle StartRoutine(Routine routine, std::string name = {});
    void StopRoutine(ScheduleHandle handle);
    void Invoke(std::string name, float delay, std::function<void()> fn);
    void InvokeRepeating(std::string name, float delay, float interval, std::function<void()> fn);
    void CancelInvoke(const std::string& name = {});
    bool IsInvoking(const std::string& name = {}) const;

  private:
    friend class GameObject;
    friend class SceneGraph;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
};

}  // namespace tb
