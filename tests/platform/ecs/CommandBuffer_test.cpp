/*
 * Checks that structural changes recorded in a command buffer leave the world alone until Playback
 * applies them in recording order. Commands name either a live entity or a deferred handle
 * returned by the buffer's own Create, which stands for an entity that playback has yet to make.
 * The tests cover targets that die or lose a component before their command runs, commands
 * recorded while playback is under way, and handles used where they are not valid.
 */
#include "platform/ecs/CommandBuffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestComponents.h"
#include "platform/ecs/Archetype.h"
#include "platform/log/Log.h"
#include "support/LogCapture.h"

namespace tb::ecs::test {
namespace {

// Each test gets a fresh world and an empty buffer. The buffer is not tied to the world, which is
// passed in at playback.
class CommandBufferTest : public ::testing::Test {
  protected:
    World world;
    CommandBuffer buffer;
};

TEST_F(CommandBufferTest, NothingIsVisibleUntilPlayback) {
    const Entity tile = world.Create(Cell{1, 1}, Colour{2});
    const Entity doomed = world.Create(Cell{2, 2});
    buffer.Create(Request{3}, Moved{});
    buffer.Destroy(doomed);
    buffer.Add(tile, Moved{});
    buffer.Set(tile, Cell{5, 5});
    buffer.Remove<Colour>(tile);
    EXPECT_FALSE(buffer.Empty());

    // Each recorded command is checked against the world: all five have left it unchanged.
    EXPECT_FALSE(world.Any<Request>());
    EXPECT_TRUE(world.IsAlive(doomed));
    EXPECT_FALSE(world.Has<Moved>(tile));
    EXPECT_EQ(world.Get<Cell>(tile), (Cell{1, 1}));
    EXPECT_TRUE(world.Has<Colour>(tile));

    buffer.Playback(world);
    EXPECT_TRUE(buffer.Empty());
    const Entity created = world.First<Request>();
    ASSERT_FALSE(created.IsNull());
    EXPECT_EQ(world.Get<Request>(created).Size, 3);
    EXPECT_TRUE(world.Has<Moved>(created));
    EXPECT_FALSE(world.IsAlive(doomed));
    EXPECT_TRUE(world.Has<Moved>(tile));
    EXPECT_EQ(world.Get<Cell>(tile), (Cell{5, 5}));
    EXPECT_FALSE(world.Has<Colour>(tile));

    buffer.Playback(world);  // empty: changes nothing
    // Still one Request: the first playback used up its commands, so the second did not create it
    // again.
    EXPECT_EQ(world.Count<Request>(), 1u);
}

TEST_F(CommandBufferTest, CommandsApplyInRecordingOrder) {
    const Entity a = world.Create();
    const Entity b = world.Create(Cell{});
    const Entity c = world.Create(Cell{1, 1});
    buffer.Add(a, Cell{1, 0});
    buffer.Remove<Cell>(a);  // add then remove: gone
    buffer.Remove<Cell>(b);
    buffer.Add(b, Cell{2, 0});  // remove then add: there
    buffer.Set(c, Cell{3, 0});
    buffer.Set(c, Cell{3, 1});  // the last value wins
    buffer.Playback(world);
    EXPECT_FALSE(world.Has<Cell>(a));
    EXPECT_EQ(world.Get<Cell>(b), (Cell{2, 0}));
    EXPECT_EQ(world.Get<Cell>(c), (Cell{3, 1}));
}

TEST_F(CommandBufferTest, CommandsOnAnEntityDestroyedMeanwhileAreSkipped) {
    const Entity outside = world.Create(Cell{1, 1});
    const Entity inside = world.Create(Cell{2, 2});
    for (const Entity entity : {outside, inside}) {
        buffer.Add(entity, Moved{});
    }
    // Recorded between the two loops, so this entity first gets a valid Add and then four commands
    // that find it dead during the same playback.
    buffer.Destroy(inside);
    for (const Entity entity : {outside, inside}) {
        buffer.Add(entity, Colour{4});
        buffer.Set(entity, Cell{9, 9});
        buffer.Remove<Cell>(entity);
        buffer.Destroy(entity);
    }
    // The other entity dies before playback, so all five of its commands are stale from the start.
    world.Destroy(outside);  // before playback, outside the buffer
    const Entity reuser = world.Create(Cell{7, 7});
    // The new entity took over the freed index, so the index alone cannot tell it from the old
    // one. The test depends on this reuse and stops here if it does not happen.
    ASSERT_EQ(reuser.Index, outside.Index);

    buffer.Playback(world);
    EXPECT_TRUE(world.IsAlive(reuser)) << "the stale destroy must not reach the new entity";
    EXPECT_EQ(world.Get<Cell>(reuser), (Cell{7, 7}));
    EXPECT_FALSE(world.Has<Colour>(reuser));
    EXPECT_FALSE(world.Has<Moved>(reuser));
    // Only the entity that reused the index is left; both original ones are gone.
    EXPECT_EQ(world.EntityCount(), 1u);
    EXPECT_EQ(world.Count<Colour>(), 0u);
}

TEST_F(CommandBufferTest, DeferredEntitiesTakeLaterCommands) {
    const DeferredEntity request = buffer.Create(Request{1});
    const DeferredEntity temporary = buffer.Create(Label{"temporary"});
    const DeferredEntity tagged = buffer.Create();
    // The handle works as a target before any entity exists; playback links it to the entity made
    // by its Create.
    buffer.Set(request, Request{2});
    buffer.Add(request, Moved{});
    buffer.Remove<Moved>(request);
    buffer.Destroy(temporary);
    buffer.Add(temporary, Cell{});  // after its destroy: skipped
    buffer.Add<Pending>(tagged);
    buffer.Playback(world);

    // Three were created and one destroyed again, which leaves the request and the tagged one.
    EXPECT_EQ(world.EntityCount(), 2u);
    const Entity created = world.First<Request>();
    EXPECT_EQ(world.Get<Request>(created).Size, 2);
    EXPECT_FALSE(world.Has<Moved>(created));
    EXPECT_FALSE(world.Any<Label>());
    EXPECT_FALSE(world.Any<Cell>());
    EXPECT_EQ(world.Count<Pending>(), 1u);
}

TEST_F(CommandBufferTest, CreateFromAnArchetypeThenSetItsValue) {
    const Archetype archetype = Archetype::Of<Request, Moved>();
    for (int size = 1; size <= 3; ++size) {
        // The archetype already gives the entity a Request, so Set has a component to write to; on
        // an entity without one it would be skipped.
        buffer.Set(buffer.Create(archetype), Request{size});
    }
    EXPECT_FALSE(world.Any<Request>());
    buffer.Playback(world);
    std::vector<int> sizes;
    world.Each<Request, Moved>([&](Entity, Request& r, Moved&) { sizes.push_back(r.Size); });
    EXPECT_EQ(sizes, (std::vector<int>{1, 2, 3})) << "created in recording order";
}

TEST_F(CommandBufferTest, ValuesThatOwnMemoryArriveIntact) {
    const Entity entity = world.Create(Label{"old"});
    // Long enough that the string keeps its text on the heap, so a value copied byte by byte or
    // freed too early in the buffer would show up.
    std::string longText(200, 'x');
    for (int i = 0; i < 20; ++i) {
        buffer.Create(Label{longText + std::to_string(i)});
    }
    buffer.Set(entity, Label{longText});
    buffer.Playback(world);
    EXPECT_EQ(world.Get<Label>(entity).Text, longText);
    // The 20 created labels plus the one that was there before.
    EXPECT_EQ(world.Count<Label>(), 21u);
}

TEST_F(CommandBufferTest, BufferedSetOnAnEntityThatLostTheComponentIsSkippedWithAWarning) {
    const Entity entity = world.Create(Cell{1, 1});
    buffer.Set(entity, Cell{2, 2});
    buffer.Add(entity, Colour{1});
    // The component was there when Set was recorded and is removed directly before playback, so
    // the check has to happen when the command runs.
    world.Remove<Cell>(entity);

    std::vector<std::string> warnings;
    {
        // Captures only what playback logs; the warnings are copied out before the capture ends.
        tb::test::LogCapture log;
        buffer.Playback(world);
        warnings = log.Warnings();
    }
    EXPECT_FALSE(world.Has<Cell>(entity)) << "Set never attaches a component";
    EXPECT_TRUE(world.Has<Colour>(entity)) << "the commands after it still run";
    ASSERT_EQ(warnings.size(), 1u);
    // The warning must name both the operation and the component, so that the skipped command can
    // be traced.
    EXPECT_NE(warnings[0].find("Set<"), std::string::npos) << warnings[0];
    EXPECT_NE(warnings[0].find("Cell"), std::string::npos) << warnings[0];
}

TEST_F(CommandBufferTest, ClearDropsCommandsUnplayed) {
    const Entity entity = world.Create(Cell{});
    buffer.Destroy(entity);
    buffer.Create(Request{});
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    // Played after Clear to show that neither the destroy nor the create survived.
    buffer.Playback(world);
    EXPECT_TRUE(world.IsAlive(entity));
    EXPECT_FALSE(world.Any<Request>());
}

TEST_F(CommandBufferTest, CommandsRecordedDuringPlaybackRunInTheSamePlayback) {
    // A destroy listener (like the one that unbinds a visual) records more work.
    world.AddDestroyListener([this](World& w, Entity entity) {
        // The listener can still read the dying entity's components, and it appends to the same
        // buffer that is being played. Playback must therefore cope with its command list growing
        // while it walks it.
        if (w.Has<Cell>(entity)) {
            buffer.Create(Request{w.Get<Cell>(entity).X});
        }
    });
    buffer.Destroy(world.Create(Cell{6, 0}));
    buffer.Playback(world);
    EXPECT_TRUE(buffer.Empty());
    ASSERT_EQ(world.Count<Request>(), 1u);
    // The 6 comes from the destroyed entity's Cell, passed through the listener into the new
    // Request.
    EXPECT_EQ(world.Get<Request>(world.First<Request>()).Size, 6);
}

using CommandBufferDeathTest = CommandBufferTest;

// GoogleTest runs suites whose names end in DeathTest before the others, which is why the fixture
// has this second name.
TEST_F(CommandBufferDeathTest, DeferredEntitiesAreRefusedOutsideTheirBufferAndPlayback) {
    // In this style the child process runs the test again from its start up to the death
    // statement, instead of just forking at that point.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const DeferredEntity played = buffer.Create();
    buffer.Playback(world);
    // The handle ended with the playback that created its entity, even though that entity is still
    // alive.
    EXPECT_DEATH(buffer.Add(played, Cell{}), "DeferredEntity is only valid in the buffer");

    CommandBuffer other;
    const DeferredEntity foreign = other.Create();
    // With an entity at this index, a plain range check would accept the foreign handle, so the
    // refusal must come from knowing which buffer issued it.
    buffer.Create();  // same index in this buffer
    EXPECT_DEATH(buffer.Destroy(foreign), "DeferredEntity is only valid in the buffer");
}

}  // namespace
}  // namespace tb::ecs::test
