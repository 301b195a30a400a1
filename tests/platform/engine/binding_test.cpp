/*
 * Checks that an EntityBinding ties an entity's life to its visual: deactivating ends the entity
 * and activating brings a new one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/ecs/World.h"
#include "platform/engine/EntityBinding.h"
#include "support/HeadlessEngine.h"

namespace tb {
namespace {

struct Marker {
    int value = 0;
};

TEST(EntityBindingTest, DeactivatingABoundVisualRemovesItsEntityAndComponents) {
    test::HeadlessEngine app;
    ecs::World& world = ecs::World::App();
    GameObject& visual = GameObject::Create("Tile");
    auto& binding = visual.AddComponent<EntityBinding>();
    const ecs::Entity first = binding.entity();
    ASSERT_TRUE(world.IsAlive(first));
    EXPECT_EQ(world.Get<BoundObject>(first).object, &visual);
    // Added from outside the binding, to show that such components go too.
    world.Add(first, Marker{7});

    visual.SetActive(false);
    // Holds at once, without running a frame.
    EXPECT_FALSE(world.IsAlive(first));
    EXPECT_EQ(world.Count<Marker>(), 0u);
    EXPECT_TRUE(binding.entity().IsNull());

    visual.SetActive(true);
    const ecs::Entity second = binding.entity();
    EXPECT_TRUE(world.IsAlive(second));
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.Has<Marker>(second)) << "a reused visual starts without game components";

    GameObject::Destroy(visual);
    // Destroying a GameObject takes effect at the end of a frame, so one must run before the
    // entity is checked.
    app.Frames(1);
    EXPECT_FALSE(world.IsAlive(second));
}

}  // namespace
}  // namespace tb
