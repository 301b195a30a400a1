/*
 * Checks the life of entities and components in World: creating, destroying, reusing indices, and
 * adding, replacing and removing values and tags. A handle pairs an index with a generation, and
 * many tests destroy something and then use the old handle or look at the neighbours that share
 * its pools. Calls on dead handles mostly answer with false or nullptr, whereas Get and Set stop
 * the program, as the death test at the end shows. The listener tests cover the order of steps
 * inside Destroy and Clear.
 */
#include "platform/ecs/World.h"

#include <gtest/gtest.h>

#include <unordered_set>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/Archetype.h"

namespace tb::ecs::test {
namespace {

class WorldTest : public ::testing::Test {
  protected:
    World world;
};

// --- Entities and handles ---

TEST_F(WorldTest, NullEntityIsNeverAlive) {
    EXPECT_TRUE(NullEntity.IsNull());
    EXPECT_TRUE(Entity{}.IsNull());
    EXPECT_FALSE(world.IsAlive(NullEntity));
    EXPECT_FALSE(world.Destroy(NullEntity));
    // The refused Add must not leave a value behind, hence the count of 0.
    EXPECT_FALSE(world.Add(NullEntity, Cell{1, 2}));
    EXPECT_EQ(world.Count<Cell>(), 0u);

    const Entity first = world.Create();
    EXPECT_FALSE(first.IsNull());
    EXPECT_NE(first, NullEntity);
}

TEST_F(WorldTest, StaleHandleDoesNotReachTheEntityThatReusesItsIndex) {
    const Entity old = world.Create(Cell{1, 1});
    ASSERT_TRUE(world.Destroy(old));
    const Entity reused = world.Create(Cell{7, 7});
    // An assertion rather than an expectation: unless the index is reused, the checks below would
    // not put the old handle up against a living entity.
    ASSERT_EQ(reused.Index, old.Index) << "the freed index is expected to be reused";
    ASSERT_NE(reused.Generation, old.Generation);

    EXPECT_FALSE(world.IsAlive(old));
    EXPECT_FALSE(world.Has<Cell>(old));
    EXPECT_EQ(world.TryGet<Cell>(old), nullptr);
    // Each write through the old handle must fail and leave the new owner alone. The checks on
    // reused confirm that it kept its Cell and gained no Colour.
    EXPECT_FALSE(world.Add(old, Colour{3}));
    EXPECT_FALSE(world.Remove<Cell>(old));
    EXPECT_FALSE(world.Destroy(old));

    EXPECT_TRUE(world.IsAlive(reused));
    EXPECT_EQ(world.Get<Cell>(reused), (Cell{7, 7}));
    EXPECT_FALSE(world.Has<Colour>(reused));
}

TEST_F(WorldTest, HandlesWorkAsSetKeys) {
    std::unordered_set<Entity> seen;
    std::vector<Entity> created;
    for (int i = 0; i < 5; ++i) {
        created.push_back(world.Create());
    }
    world.Destroy(created[2]);
    created.push_back(world.Create());  // same index, new generation
    // created[2] and created[5] share an index, so the insert succeeds for both only if equality
    // takes the generation into account.
    for (const Entity entity : created) {
        EXPECT_TRUE(seen.insert(entity).second) << ToString(entity);
    }
    // Handles are ordered as well as hashable; std::map keys and the sorting in the query tests
    // need this.
    EXPECT_LT(created[0], created[1]);
    EXPECT_EQ(ToString(NullEntity), "null");
    EXPECT_EQ(ToString(Entity{4, 2}), "4:2");
}

TEST_F(WorldTest, DestroyRemovesEveryComponent) {
    const Entity gone = world.Create(Cell{1, 2}, Colour{3}, Moved{});
    // Created second, so its entries follow those of gone in the shared pools. Its value must
    // survive when the earlier entries are taken out.
    const Entity kept = world.Create(Cell{4, 5}, Moved{});
    EXPECT_EQ(world.EntityCount(), 2u);

    EXPECT_TRUE(world.Destroy(gone));
    EXPECT_FALSE(world.Destroy(gone)) << "a second destroy is a no-op";
    EXPECT_EQ(world.EntityCount(), 1u);
    EXPECT_EQ(world.Count<Cell>(), 1u);
    EXPECT_EQ(world.Count<Colour>(), 0u);
    EXPECT_EQ(world.Count<Moved>(), 1u);
    EXPECT_EQ(world.Get<Cell>(kept), (Cell{4, 5}));

    // The entity that takes the index over starts bare.
    const Entity next = world.Create();
    EXPECT_EQ(next.Index, gone.Index);
    EXPECT_FALSE(world.Has<Cell>(next));
    EXPECT_FALSE(world.Has<Colour>(next));
    EXPECT_FALSE(world.Has<Moved>(next));
}

TEST_F(WorldTest, ClearDestroysEverythingAndOldHandlesStayStale) {
    std::vector<Entity> before;
    for (int i = 0; i < 4; ++i) {
        before.push_back(world.Create(Cell{i, i}));
    }
    world.Clear();
    EXPECT_EQ(world.EntityCount(), 0u);
    EXPECT_FALSE(world.Any<Cell>());

    // Fills the world again, so an old handle that was checked by index alone could now reach a
    // new entity.
    for (int i = 0; i < 4; ++i) {
        world.Create(Cell{10 + i, 0});
    }
    for (const Entity entity : before) {
        EXPECT_FALSE(world.IsAlive(entity)) << ToString(entity);
        EXPECT_EQ(world.TryGet<Cell>(entity), nullptr) << ToString(entity);
    }
}

// --- Components ---

TEST_F(WorldTest, AddReplacesAnExistingValue) {
    const Entity entity = world.Create();
    EXPECT_TRUE(world.Add(entity, Cell{1, 2}));
    // Add returns true for a replacement as well as for a first value; the count shows that no
    // second entry was made.
    EXPECT_TRUE(world.Add(entity, Cell{3, 4}));
    EXPECT_EQ(world.Count<Cell>(), 1u);
    EXPECT_EQ(world.Get<Cell>(entity), (Cell{3, 4}));

    // Set needs a component that is already there and stops the program without one, unlike Add.
    world.Set(entity, Cell{5, 6});
    EXPECT_EQ(world.Get<Cell>(entity), (Cell{5, 6}));

    // Get returns a reference into the world, so the write is seen by the next lookup.
    world.Get<Cell>(entity).X = 9;
    EXPECT_EQ(world.TryGet<Cell>(entity)->X, 9);

    world.Add<Colour>(entity);  // default value
    EXPECT_EQ(world.Get<Colour>(entity).Type, 0);
}

TEST_F(WorldTest, RemoveTakesOnlyThatComponent) {
    const Entity entity = world.Create(Cell{1, 2}, Colour{3});
    EXPECT_TRUE(world.Remove<Cell>(entity));
    EXPECT_FALSE(world.Remove<Cell>(entity));
    EXPECT_FALSE(world.Has<Cell>(entity));
    EXPECT_TRUE(world.Has<Colour>(entity));
    EXPECT_TRUE(world.IsAlive(entity));
    EXPECT_FALSE(world.Remove<Request>(entity)) << "a type never used has no pool yet";
}

TEST_F(WorldTest, TagsAreTrackedWithoutValues) {
    const Entity tagged = world.Create(Moved{});
    const Entity plain = world.Create();
    EXPECT_TRUE(world.Has<Moved>(tagged));
    // For a tag the pointer only tells presence; there is no data of the entity behind it.
    EXPECT_NE(world.TryGet<Moved>(tagged), nullptr);
    EXPECT_FALSE(world.Has<Moved>(plain));
    EXPECT_EQ(world.TryGet<Moved>(plain), nullptr);
    EXPECT_TRUE(world.Add<Moved>(tagged)) << "adding a tag twice keeps one";
    EXPECT_EQ(world.Count<Moved>(), 1u);
    EXPECT_TRUE(world.Remove<Moved>(tagged));
    EXPECT_FALSE(world.Any<Moved>());
}

TEST_F(WorldTest, ComponentsThatOwnMemorySurviveRemovalOfOthers) {
    // In common standard libraries 64 characters are too long to be stored inside the string
    // object, while "c" is short enough. Removing the first label makes another one move, so both
    // kinds must be moved as real strings and not as raw bytes.
    const Entity a = world.Create(Label{std::string(64, 'a')});
    const Entity b = world.Create(Label{std::string(64, 'b')});
    const Entity c = world.Create(Label{"c"});
    world.Destroy(a);
    EXPECT_EQ(world.Get<Label>(b).Text, std::string(64, 'b'));
    EXPECT_EQ(world.Get<Label>(c).Text, "c");
}

// Removal moves the pool's last entry into the hole; every other entity
// must keep its own value whichever place is removed.
TEST_F(WorldTest, SwapRemoveKeepsTheOtherEntitiesValues) {
    constexpr int kCount = 5;
    // Tries every place in turn, so the hole is at the front, in the middle and, for 4, at the
    // last entry, where nothing has to move.
    for (int removed = 0; removed < kCount; ++removed) {
        SCOPED_TRACE(::testing::Message() << "removing entry " << removed);
        World local;
        std::vector<Entity> entities;
        for (int i = 0; i < kCount; ++i) {
            entities.push_back(local.Create(Cell{i, i * 10}, Moved{}));
        }
        ASSERT_TRUE(local.Remove<Cell>(entities[removed]));
        // The tag is removed as well, so a pool without values goes through the same cases.
        ASSERT_TRUE(local.Remove<Moved>(entities[removed]));
        for (int i = 0; i < kCount; ++i) {
            if (i == removed) {
                EXPECT_FALSE(local.Has<Cell>(entities[i]));
                EXPECT_FALSE(local.Has<Moved>(entities[i]));
            } else {
                EXPECT_EQ(local.Get<Cell>(entities[i]), (Cell{i, i * 10})) << "entity " << i;
                EXPECT_TRUE(local.Has<Moved>(entities[i])) << "entity " << i;
            }
        }
        // The pool stays consistent for further changes.
        local.Destroy(entities[(removed + 1) % kCount]);
        // One Cell went with Remove and one with the destroyed neighbour, which leaves 5 - 2 = 3.
        // The neighbour wraps around: when entry 4 was removed, it is entity 0.
        EXPECT_EQ(local.Count<Cell>(), static_cast<std::size_t>(kCount - 2));
        for (int i = 0; i < kCount; ++i) {
            if (i != removed && i != (removed + 1) % kCount) {
                EXPECT_EQ(local.Get<Cell>(entities[i]).Y, i * 10) << "entity " << i;
            }
        }
    }
}

TEST_F(WorldTest, CreateFromAnArchetypeGivesDefaultValues) {
    const Archetype archetype = Archetype::Of<Request, Moved, Request>();
    EXPECT_EQ(archetype.Size(), 2u) << "a repeated type is kept once";
    EXPECT_TRUE(archetype.Has<Request>());
    EXPECT_FALSE(archetype.Has<Cell>());

    // One archetype serves several creations, and each entity gets default values of its own.
    const Entity first = world.Create(archetype);
    const Entity second = world.Create(archetype);
    EXPECT_NE(first, second);
    for (const Entity entity : {first, second}) {
        ASSERT_TRUE(world.Has<Request>(entity));
        EXPECT_EQ(world.Get<Request>(entity).Size, 0);
        EXPECT_TRUE(world.Has<Moved>(entity));
        EXPECT_FALSE(world.Has<Cell>(entity));
    }
    EXPECT_EQ(world.Count<Request>(), 2u);
}

// --- Destroy listeners ---

TEST_F(WorldTest, DestroyListenerSeesTheEntityWithItsComponents) {
    std::vector<Cell> seen;
    // Listeners run before the components are taken away: Get would stop the program otherwise.
    // The entity still counts as alive, yet a nested Destroy of it returns false, which keeps a
    // listener from starting an endless recursion.
    world.AddDestroyListener([&seen](World& w, Entity entity) {
        EXPECT_TRUE(w.IsAlive(entity));
        EXPECT_FALSE(w.Destroy(entity)) << "a dying entity cannot be destroyed again";
        seen.push_back(w.Get<Cell>(entity));
    });
    const Entity entity = world.Create(Cell{3, 4});
    world.Destroy(entity);
    world.Destroy(entity);  // stale: no second call
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], (Cell{3, 4}));
    EXPECT_FALSE(world.IsAlive(entity));
}

TEST_F(WorldTest, DestroyListenerCanRemoveItselfAndDestroyOthers) {
    const Entity linked = world.Create(Cell{1, 1});
    const Entity owner = world.Create(Cell{2, 2});
    int calls = 0;
    // Declared before the lambda, which captures it by reference: the real id is known only once
    // AddDestroyListener has returned, and the lambda reads it later, when it is called.
    World::ListenerId id = 0;
    id = world.AddDestroyListener([&](World& w, Entity entity) {
        ++calls;
        if (entity == owner) {
            // The listener removes itself during its own call and goes on to use its capture of
            // linked, so the callable has to stay intact until it returns. The nested Destroy then
            // finds no listener, and calls stays at 1.
            EXPECT_TRUE(w.RemoveDestroyListener(id));
            w.Destroy(linked);  // no call for it: removed above
        }
    });
    world.Destroy(owner);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(world.IsAlive(linked));
    EXPECT_FALSE(world.RemoveDestroyListener(id));
}

TEST_F(WorldTest, ClearRunsDestroyListenersForEveryEntity) {
    int calls = 0;
    world.AddDestroyListener([&calls](World&, Entity) { ++calls; });
    world.Create();
    world.Create(Cell{});
    world.Create(Moved{});
    world.Clear();
    // The bare entity counts too: listeners are called for each entity, whether it has components
    // or not.
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(world.EntityCount(), 0u);
}

// --- Misuse is stopped with a message ---

using WorldDeathTest = WorldTest;

TEST_F(WorldDeathTest, GetAndSetOfAMissingComponentStopWithAMessage) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The first entity of a fresh world has index 0 and generation 1, which the messages below
    // print as 0:1.
    const Entity entity = world.Create(Colour{1});
    EXPECT_DEATH(world.Get<Cell>(entity), "Get<.*Cell>: entity 0:1 has no such component");
    EXPECT_DEATH(world.Set(entity, Cell{}), "Set<.*Cell>: entity 0:1 has no such component");
    // Moves from a missing component to a dead entity, which gets a different message even though
    // it once had a Colour.
    world.Destroy(entity);
    EXPECT_DEATH(world.Get<Colour>(entity), "Get<.*Colour>: entity 0:1 is not alive");
}

}  // namespace
}  // namespace tb::ecs::test
