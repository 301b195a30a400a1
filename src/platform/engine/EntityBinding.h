#pragma once

#include "platform/core/Component.h"
#include "platform/ecs/Entity.h"

namespace tb {

// The link from an entity back to the object whose binding made it.
struct BoundObject {
    GameObject* object = nullptr;
};

// Binds a (pooled) object to an entity of the app world: while the object is
// active it has an entity carrying BoundObject; deactivating the object
// destroys that entity with all its components, and activating it again
// makes a fresh one.
class EntityBinding : public Behaviour {
  public:
    ecs::Entity entity() const { return entity_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

  private:
    ecs::Entity entity_ = ecs::NullEntity;
};

}  // namespace tb
