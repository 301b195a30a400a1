#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/SceneGraph.h"

namespace tb {

// A reference to a scene object that knows when the object is gone: Get()
// is null once the object has been destroyed (marked or freed), so stacks of
// objects that others may destroy (popups, their panels) never dangle.
class ObjectRef {
  public:
    ObjectRef() = default;
    explicit ObjectRef(GameObject* object)
        : object_(object),
          id_(object ? object->id() : 0),
          graph_(object ? &object->graph() : nullptr) {}

    // The object while it exists and is not marked for destruction.
    GameObject* Get() const {
        if (!object_ || !graph_) {
            return nullptr;
        }
        // The pointer is compared before it is used: a freed object is not in the list.
        for (const auto& owned : graph_->Objects()) {
            if (owned.get() == object_) {
                return owned->id() == id_ && !owned->IsDestroyed() ? object_ : nullptr;
            }
        }
        return nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    unsigned long long id() const { return id_; }

  private:
    GameObject* object_ = nullptr;
    unsigned long long id_ = 0;
    SceneGraph* graph_ = nullptr;
};

}  // namespace tb
