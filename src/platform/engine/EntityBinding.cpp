/*
 * Gives each enabled period its own entity; entity_ is null in between, so OnDestroy can tell
 * whether OnDisable already destroyed it.
 */
#include "platform/engine/EntityBinding.h"

#include "platform/ecs/World.h"

namespace tb {

void EntityBinding::OnEnable() {
    entity_ = ecs::World::App().Create(BoundObject{&gameObject()});
}

void EntityBinding::OnDisable() {
    ecs::World::App().Destroy(entity_);
    entity_ = ecs::NullEntity;
}

void EntityBinding::OnDestroy() {
    if (!entity_.IsNull()) {
        ecs::World::App().Destroy(entity_);
        entity_ = ecs::NullEntity;
    }
}

}  // namespace tb
