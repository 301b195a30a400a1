/*
 * Checks how World picks entities by component type through Each, First, Collect and CollectInto,
 * with and without exclusions. Every test starts from the fixture's fresh board, and results are
 * sorted before comparison, so no test depends on the order of a walk. The later tests cover what
 * a callback may change while Each is running, ending with death tests for changes to the pools it
 * walks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/World.h"

namespace tb::ecs::test {
namespace {

// A small board: cells with colours, some moved, one pending, one bare
// request, and a destroyed entity whose index is reused.
class QueryTest : public ::testing::Test {
  protected:
    // Each entity with both records has a colour one above its X: plain 0 and 1, moved 1 and 2,
    // pending 2 and 3. EachVisitsEntitiesWithAllListedComponents relies on this to prove that the
    // two references belong to the same entity.
    QueryTest() {
        plain = world.Create(Cell{0, 0}, Colour{1});
        moved = world.Create(Cell{1, 0}, Colour{2}, Moved{});
        pending = world.Create(Cell{2, 0}, Colour{3}, Moved{}, Pending{});
        cellOnly = world.Create(Cell{3, 0});
        request = world.Create(Request{4});
        // Leaves the Cell and Colour pools with a removed entry. If a walk still reached it, the
        // entity would show up as an extra result, and 9 + 1 would not match its colour 9.
        const Entity gone = world.Create(Cell{9, 9}, Colour{9});
        world.Destroy(gone);
    }

    // C is spelled out by the caller while X is deduced from the argument; without an argument X
    // is empty and nothing is excluded.
    template <Component... C, Component... X>
    std::vector<Entity> Sorted(Without<X...> without = {}) {
        std::vector<Entity> entities = world.Collect<C...>(without);
        std::sort(entities.begin(), entities.end());
        return entities;
    }

    // Takes a braced list, so expected entities can be written in any order.
    static std::vector<Entity> Sorted(std::vector<Entity> entities) {
        std::sort(entities.begin(), entities.end());
        return entities;
    }

    World world;
    Entity plain, moved, pending, cellOnly, request;
};

TEST_F(QueryTest, EachVisitsEntitiesWithAllListedComponents) {
    std::map<Entity, int> colours;
    world.Each<Cell, Colour>([&](Entity entity, Cell& cell, Colour& colour) {
        EXPECT_EQ(cell.X + 1, colour.Type);
        colours[entity] = colour.Type;
    });
    EXPECT_EQ(colours, (std::map<Entity, int>{{plain, 1}, {moved, 2}, {pending, 3}}));
}

TEST_F(QueryTest, EachWritesThroughTheReferences) {
    // Only moved and pending have both types; plain has no Moved, so its Y stays 0.
    world.Each<Cell, Moved>([](Entity, Cell& cell, Moved&) { cell.Y = 5; });
    EXPECT_EQ(world.Get<Cell>(moved).Y, 5);
    EXPECT_EQ(world.Get<Cell>(pending).Y, 5);
    EXPECT_EQ(world.Get<Cell>(plain).Y, 0);
}

TEST_F(QueryTest, TypeListsAndExclusionsSelectTheRightEntities) {
    struct Case {
        const char* name;
        std::vector<Entity> got;
        std::vector<Entity> expected;
    };
    // Without drops an entity that has any one of its types: plain has Colour but no Request, and
    // Without<Colour, Request> still leaves only cellOnly. No entity here has a Label, so
    // excluding it drops nobody and requiring it matches nobody.
    const Case cases[] = {
        {"one type", Sorted<Cell>(), Sorted({plain, moved, pending, cellOnly})},
        {"a tag", Sorted<Moved>(), Sorted({moved, pending})},
        {"value and two tags", Sorted<Colour, Moved, Pending>(), Sorted({pending})},
        {"without a tag", Sorted<Cell>(Without<Moved>{}), Sorted({plain, cellOnly})},
        {"without two", Sorted<Cell>(Without<Colour, Request>{}), Sorted({cellOnly})},
        {"without a missing pool", Sorted<Colour>(Without<Label>{}),
         Sorted({plain, moved, pending})},
        {"a missing pool", Sorted<Cell, Label>(), {}},
        {"disjoint types", Sorted<Cell, Request>(), {}},
        {"tag minus tag", Sorted<Moved>(Without<Pending>{}), Sorted({moved})},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.got, c.expected) << c.name;
    }
}

TEST_F(QueryTest, EachWithExclusionMatchesCollect) {
    std::vector<Entity> visited;
    world.Each<Cell, Colour>(Without<Pending>{},
                             [&](Entity entity, Cell&, Colour&) { visited.push_back(entity); });
    EXPECT_EQ(Sorted(visited), Sorted({plain, moved}));
}

TEST_F(QueryTest, FirstFindsAMatchOrNull) {
    EXPECT_EQ(world.First<Pending>(), pending);
    EXPECT_EQ(world.First<Request>(), request);
    // Both moved and pending are Moved, so First has to pass over pending whichever it meets
    // first.
    EXPECT_EQ(world.First<Moved>(Without<Pending>{}), moved);
    EXPECT_EQ(world.First<Label>(), NullEntity);
    // The extra parentheses keep the comma between the template arguments from splitting the
    // macro's arguments.
    EXPECT_EQ((world.First<Request, Cell>()), NullEntity);
}

TEST_F(QueryTest, CollectSnapshotAllowsAnyChangeWhileWalking) {
    // The loop walks its own vector of four entities, so the cells it creates are not visited.
    // Moved and pending are destroyed; plain and cellOnly lose their Cell and each adds a new
    // entity, which gives the count of 2.
    const std::vector<Entity> snapshot = world.Collect<Cell>();
    for (const Entity entity : snapshot) {
        if (world.Has<Moved>(entity)) {
            world.Destroy(entity);
        } else {
            world.Remove<Cell>(entity);
            world.Create(Cell{7, 7});
        }
    }
    EXPECT_EQ(world.Count<Cell>(), 2u) << "two new cells, the old ones gone";
    EXPECT_FALSE(world.IsAlive(moved));
    EXPECT_FALSE(world.IsAlive(pending));
    EXPECT_TRUE(world.IsAlive(plain));
}

TEST_F(QueryTest, CollectIntoReusesTheCallersVector) {
    // Starts with more entries than there are matches, and with an entity that is not Moved, so
    // any leftover would show in the result.
    std::vector<Entity> out{request, request, request};
    world.CollectInto<Moved>(out);
    EXPECT_EQ(Sorted(out), Sorted({moved, pending}));
}

TEST_F(QueryTest, ValueChangesAndChangesToUnlistedPoolsAreAllowedInsideEach) {
    std::vector<Entity> visited;
    world.Each<Colour>(Without<Pending>{}, [&](Entity entity, Colour& colour) {
        visited.push_back(entity);
        world.Add(entity, Colour{colour.Type * 10});  // replaces: no structural change
        world.Add(entity, Request{colour.Type});      // Request is not listed
        world.Remove<Cell>(entity);                   // neither is Cell
        world.Create(Label{"made inside"});
    });
    EXPECT_EQ(Sorted(visited), Sorted({plain, moved}));
    EXPECT_EQ(world.Get<Colour>(plain).Type, 10);
    EXPECT_EQ(world.Get<Colour>(moved).Type, 20);
    EXPECT_EQ(world.Get<Colour>(pending).Type, 3);
    // One Request from the fixture plus one for each of the two visited entities. The Label pool
    // had no entries before the walk and gains two during it.
    EXPECT_EQ(world.Count<Request>(), 3u);
    EXPECT_EQ(world.Count<Label>(), 2u);
    EXPECT_FALSE(world.Has<Cell>(plain));
    // The walk is over: the listed pools accept changes again.
    EXPECT_TRUE(world.Remove<Colour>(plain));
}

TEST_F(QueryTest, DestroyingAnEntityOutsideTheListedPoolsIsAllowedInsideEach) {
    // Runs twice, for moved and pending; the second Destroy gets a stale handle and does nothing.
    world.Each<Moved>([&](Entity, Moved&) { world.Destroy(request); });
    EXPECT_FALSE(world.IsAlive(request));
}

TEST_F(QueryTest, NestedEachOverTheSamePoolReads) {
    int pairs = 0;
    world.Each<Moved>([&](Entity, Moved&) { world.Each<Moved>([&](Entity, Moved&) { ++pairs; }); });
    EXPECT_EQ(pairs, 4);
}

using QueryDeathTest = QueryTest;

// Each refuses changes that would move values under the walk.
TEST_F(QueryDeathTest, StructuralChangeToAListedPoolInsideEachStops) {
    // Each EXPECT_DEATH statement runs in a child process, so the parent's world stays as the
    // fixture built it for the next one.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(world.Each<Cell>([&](Entity, Cell&) { world.Add(request, Cell{}); }),
                 "cannot add .*Cell to entity .* while an Each over .*Cell is running");
    EXPECT_DEATH(world.Each<Cell>([&](Entity entity, Cell&) { world.Remove<Cell>(entity); }),
                 "cannot remove .*Cell from entity .* while an Each over .*Cell is running");
    EXPECT_DEATH(
        world.Each<Cell>(Without<Colour>{}, [&](Entity entity, Cell&) { world.Destroy(entity); }),
        "cannot destroy entity .* while an Each over .*Cell is running; record the "
        "destroy in a CommandBuffer");
    // A lambda keeps the comma of Each<Colour, Moved> out of the macro. Plain has no Moved yet, so
    // the Add would grow the second listed pool, which shows that the guard covers more than the
    // first type.
    const auto addListedTag = [&] {
        world.Each<Colour, Moved>([&](Entity, Colour&, Moved&) { world.Add<Moved>(plain); });
    };
    EXPECT_DEATH(addListedTag(), "cannot add .*Moved");
    EXPECT_DEATH(world.Each<Moved>([&](Entity, Moved&) { world.Clear(); }),
                 "cannot clear the world while an Each");
}

}  // namespace
}  // namespace tb::ecs::test
