/*
 * Turns changes to active flags, enabled flags and parents into lifecycle hooks. SetActive and
 * OnParentChanged both end in PropagateActivation, which walks the affected subtree and hands its
 * behaviours to the scene graph; SetEnabled goes to the graph directly for a single behaviour. The
 * graph decides which hooks run and keeps enabledCalled_, which is read back here as the record of
 * what was active. Routines and delayed calls go to the current Scheduler with the GameObject as
 * owner.
 */
#include "platform/core/GameObject.h"

#include "platform/core/SceneGraph.h"

#include <fmt/format.h>

#include "platform/log/Log.h"

namespace tb {

Transform& Component::transform() const {
    return owner_->transform();
}

void Behaviour::SetEnabled(bool enabled) {
    if (enabled_ == enabled) {
        return;
    }
    enabled_ = enabled;
    // Before attachment or while inactive only the flag is stored; ActivateBehaviour reads it when
    // the object becomes active. The owner_ test comes first because gameObject() dereferences it.
    if (!owner_ || !gameObject().activeInHierarchy() || gameObject().IsDestroyed()) {
        return;
    }
    if (enabled) {
        gameObject().graph().ActivateBehaviour(*this);
    } else {
        gameObject().graph().DeactivateBehaviour(*this);
    }
}

ScheduleHandle Behaviour::StartRoutine(Routine routine, std::string name) {
    if (!gameObject().activeInHierarchy() || gameObject().IsDestroyed()) {
        Log::Warning(
            fmt::format("Routine not started: object {} is inactive", gameObject().name()));
        return {};
    }
    return Scheduler::Current().Start(&gameObject(), std::move(routine), std::move(name));
}

void Behaviour::StopRoutine(ScheduleHandle handle) {
    Scheduler::Current().Stop(handle);
}

void Behaviour::Invoke(std::string name, float delay, std::function<void()> fn) {
    Scheduler::Current().Invoke(&gameObject(), std::move(name), delay, std::move(fn));
}

void Behaviour::InvokeRepeating(std::string name, float delay, float interval,
                                std::function<void()> fn) {
    Scheduler::Current().Invoke(&gameObject(), std::move(name), delay, std::move(fn), interval);
}

void Behaviour::CancelInvoke(const std::string& name) {
    Scheduler::Current().CancelInvoke(&gameObject(), name);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    return Scheduler::Current().IsInvoking(&gameObject(), name);
}

bool Behaviour::isActiveAndEnabled() const {
    // enabledCalled_ is set just before OnEnable and cleared just before OnDisable, so this is
    // already false inside OnDisable.
    return enabled_ && enabledCalled_ && gameObject().activeInHierarchy();
}

GameObject::GameObject(SceneGraph& graph, std::string name, unsigned long long id)
    : graph_(&graph), name_(std::move(name)), id_(id), transform_(*this) {}

GameObject::~GameObject() = default;

GameObject& GameObject::Create(std::string name, Transform* parent) {
    return SceneGraph::Current().Create(std::move(name), parent);
}

void GameObject::Destroy(GameObject& object) {
    object.graph().Destroy(object);
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) {
            return false;
        }
    }
    return true;
}

// Reads the root's flag alone; one set on a child has no effect while it has a parent.
bool GameObject::IsPersistent() const {
    const Transform* root = &transform_;
    while (root->parent()) {
        root = root->parent();
    }
    return root->gameObject().persistent_;
}

void GameObject::SetActive(bool active) {
    if (activeSelf_ == active || destroyed_) {
        return;
    }
    // Must be read before the flag changes. Under an inactive parent it is false both before and
    // after, so no hook runs.
    const bool wasActive = activeInHierarchy();
    activeSelf_ = active;
    PropagateActivation(wasActive);
}

void GameObject::OnParentChanged() {
    // Moving under an inactive parent (or out of one) changes what is active.
    bool nowActive = activeInHierarchy();
    // activeInHierarchy() knows only the present tree, so the earlier state is inferred from
    // whether a behaviour here has been through its enable step.
    bool wasActive = false;
    for (const auto& component : components_) {
        if (Behaviour* behaviour = component->AsBehaviour()) {
            wasActive = wasActive || behaviour->enabledCalled_;
        }
    }
    if (nowActive != wasActive && !components_.empty()) {
        PropagateActivation(wasActive);
    }
}

void GameObject::PropagateActivation(bool wasActive) {
    const bool nowActive = activeInHierarchy();
    if (wasActive == nowActive) {
        return;
    }
    // Visit the subtree whose activity followed this object's: this object
    // and the descendants that are active themselves.
    VisitFollowers([&](GameObject& object) {
        for (const auto& component : object.components_) {
            if (Behaviour* behaviour = component->AsBehaviour()) {
                if (nowActive) {
                    graph_->ActivateBehaviour(*behaviour);
                } else {
                    graph_->DeactivateBehaviour(*behaviour);
                }
            }
        }
        if (!nowActive) {
            graph_->NotifyDeactivated(object);
        }
    });
}

// Goes parent first. A child that is switched off itself was inactive before and stays so, hence
// its whole branch is skipped. The child list is copied because a hook run by visit may add or
// move children.
void GameObject::VisitFollowers(const std::function<void(GameObject&)>& visit) {
    visit(*this);
    for (Transform* child : std::vector<Transform*>(transform_.children())) {
        GameObject& object = child->gameObject();
        if (object.activeSelf_ && !object.destroyed_) {
            object.VisitFollowers(visit);
        }
    }
}

void GameObject::Attach(std::unique_ptr<Component> component) {
    component->owner_ = this;
    Component& attached = *component;
    // Storage comes before activation: the graph sorts a behaviour by its slot in components_, and
    // Awake may look up its siblings. Outside a batch, Awake and OnEnable finish before
    // AddComponent returns.
    components_.push_back(std::move(component));
    if (Behaviour* behaviour = attached.AsBehaviour()) {
        if (activeInHierarchy() && !destroyed_) {
            graph_->ActivateBehaviour(*behaviour);
        }
    }
}

}  // namespace tb
