/*
 * Checks which systems SystemRunner runs, in what order, and when their buffered changes reach the
 * world. Probe systems write their names into a shared log, which the tests compare with the
 * expected sequence. A full Update runs the simulation group, plays the end-of-simulation buffer,
 * then runs the presentation group, while a system's own Commands play as soon as its update
 * returns. The remaining tests cover lookup, enabling, the context's contents and the ban on
 * adding systems during an update.
 */
#include "platform/ecs/SystemRunner.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestComponents.h"

namespace tb::ecs::test {
namespace {

// Writes its name into a shared log when it runs, then runs an optional body.
class ProbeSystem : public System {
  public:
    // Keeps a reference to the log, so the vector must outlive every update of this system.
    ProbeSystem(std::string name, std::vector<std::string>& log)
        : System(std::move(name)), log_(log) {}

    using System::RequireForUpdate;

    // May stay empty; tests usually set it after Add has returned the system. OnUpdate tests it
    // first because calling an empty std::function throws.
    std::function<void(SystemContext&)> Body;

    void OnUpdate(SystemContext& context) override {
        log_.push_back(Name());
        if (Body) {
            Body(context);
        }
    }

  private:
    std::vector<std::string>& log_;
};

// The number only makes each instantiation a type of its own, so lookups by type can tell the
// systems apart.
template <int N>
class NumberedSystem : public ProbeSystem {
  public:
    using ProbeSystem::ProbeSystem;
};

// Consumes every Request: the shape of the board's request handlers.
class RequestConsumer : public ProbeSystem {
  public:
    using ProbeSystem::ProbeSystem;

    // Counts the calls to OnCreate.
    int CreatedWith = 0;

    // Runs while the system is being added, before any update, which is why the world is still
    // empty here and the requirement already holds in the first frame.
    void OnCreate(World& world) override {
        ++CreatedWith;
        EXPECT_EQ(world.EntityCount(), 0u);
        RequireForUpdate<Request>();
    }
};

class SystemRunnerTest : public ::testing::Test {
  protected:
    // The runner owns the system; the returned reference lets a test set flags, requirements and
    // Body afterwards.
    template <class T = ProbeSystem>
    T& Add(SystemGroup group, const std::string& name) {
        return runner.Add(group, std::make_unique<T>(name, log));
    }

    // Empties the log as it returns it, so each check sees only what ran since the last one.
    std::vector<std::string> TakeLog() { return std::exchange(log, {}); }

    // Declared before the runner that refers to it, so it is built first and destroyed last.
    World world;
    SystemRunner runner{world};
    std::vector<std::string> log;
};

TEST_F(SystemRunnerTest, RunConditions) {
    enum class Needs { Nothing, Request, RequestOrLabel };
    struct Case {
        const char* name;
        bool enabled;
        bool everyFrame;
        Needs needs;
        bool worldHasRequest;
        bool worldHasLabel;
        bool runs;
    };
    // Enabled set to false overrules everything else. After that, RunEveryFrame skips the
    // requirements, an empty list of requirements lets the system run, and otherwise one present
    // record of any required type is enough.
    const Case cases[] = {
        {"required record present", true, false, Needs::Request, true, false, true},
        {"required record absent", true, false, Needs::Request, false, false, false},
        {"any of the required records", true, false, Needs::RequestOrLabel, false, true, true},
        {"none of the required records", true, false, Needs::RequestOrLabel, false, false, false},
        {"every frame without records", true, true, Needs::Request, false, false, true},
        {"no requirements", true, false, Needs::Nothing, false, false, true},
        {"disabled with records", false, false, Needs::Request, true, true, false},
        {"disabled every frame", false, true, Needs::Nothing, false, false, false},
    };
    for (const Case& c : cases) {
        // A new world and runner for each case keep records and systems from leaking into the
        // next.
        World local;
        SystemRunner localRunner(local);
        std::vector<std::string> ran;
        auto& system =
            localRunner.Add(SystemGroup::Simulation, std::make_unique<ProbeSystem>(c.name, ran));
        system.Enabled = c.enabled;
        system.RunEveryFrame = c.everyFrame;
        if (c.needs != Needs::Nothing) {
            system.RequireForUpdate<Request>();
        }
        // Adds to the Request requirement made just above, so this case ends up with two required
        // types.
        if (c.needs == Needs::RequestOrLabel) {
            system.RequireForUpdate<Label>();
        }
        local.Create(Cell{});  // an unrelated record never wakes a system
        if (c.worldHasRequest) {
            local.Create(Request{});
        }
        if (c.worldHasLabel) {
            local.Create(Label{});
        }
        // Compares the prediction with what Update really does, so the two cannot drift apart.
        EXPECT_EQ(system.ShouldRun(local), c.runs) << c.name;
        localRunner.Update(0.016f);
        EXPECT_EQ(ran.size(), c.runs ? 1u : 0u) << c.name;
    }
}

TEST_F(SystemRunnerTest, ARequestHandlerRunsOnlyInFramesWithARequest) {
    auto& consumer = Add<RequestConsumer>(SystemGroup::Simulation, "consumer");
    // The destroy goes through Commands because Each refuses to destroy an entity whose Request it
    // is walking. The buffer plays after the body returns, so both requests are gone by the end of
    // Update and the next frame is quiet.
    consumer.Body = [](SystemContext& context) {
        context.World.Each<Request>(
            [&](Entity entity, Request&) { context.Commands.Destroy(entity); });
    };
    EXPECT_EQ(consumer.CreatedWith, 1);

    runner.Update(0.016f);
    EXPECT_TRUE(TakeLog().empty());

    world.Create(Request{1});
    world.Create(Request{2});
    runner.Update(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"consumer"})) << "one run for both requests";
    EXPECT_FALSE(world.Any<Request>());

    runner.Update(0.016f);
    EXPECT_TRUE(TakeLog().empty());
}

TEST_F(SystemRunnerTest, GroupsRunInListOrderSimulationFirst) {
    // The groups are mixed on purpose: the order of adding counts within a group but not between
    // groups.
    Add(SystemGroup::Presentation, "input");
    Add(SystemGroup::Simulation, "level");
    Add(SystemGroup::Simulation, "gravity");
    Add(SystemGroup::Presentation, "animate");
    Add(SystemGroup::Simulation, "refill");

    runner.Update(0.016f);
    EXPECT_EQ(TakeLog(),
              (std::vector<std::string>{"level", "gravity", "refill", "input", "animate"}));

    runner.UpdatePresentation(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"input", "animate"}));

    std::vector<std::string> simulation;
    for (System* system : runner.Systems(SystemGroup::Simulation)) {
        simulation.push_back(system->Name());
    }
    EXPECT_EQ(simulation, (std::vector<std::string>{"level", "gravity", "refill"}));
}

TEST_F(SystemRunnerTest, EndOfSimulationBufferPlaysBetweenTheGroups) {
    auto& producer = Add(SystemGroup::Simulation, "producer");
    // Written to the EndSimulation buffer, so the Request does not exist yet when the later
    // simulation system is considered. That system's requirement is unmet and its name never
    // reaches the log.
    producer.Body = [](SystemContext& context) { context.EndSimulation.Create(Request{5}); };
    auto& laterSimulation = Add(SystemGroup::Simulation, "later simulation");
    laterSimulation.RequireForUpdate<Request>();
    auto& presentation = Add(SystemGroup::Presentation, "presentation");
    presentation.RequireForUpdate<Request>();
    presentation.Body = [](SystemContext& context) {
        EXPECT_EQ(context.World.Count<Request>(), 1u);
    };

    // Takes the frame apart into its three steps, so the world can be inspected before and after
    // the playback.
    runner.UpdateSimulation(0.016f);
    EXPECT_FALSE(world.Any<Request>()) << "not before the simulation group has finished";
    runner.PlaybackEndSimulation();
    EXPECT_TRUE(world.Any<Request>());
    runner.UpdatePresentation(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"producer", "presentation"}));
    // Playback has emptied the buffer; a command left in it would create a second Request next
    // time.
    EXPECT_TRUE(runner.EndSimulation().Empty());

    // Removes the Request left from the first pass. With it still there, the later simulation
    // system would run and the presentation system would count 2.
    world.Clear();
    runner.Update(0.016f);  // the same through the one call
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"producer", "presentation"}));
}

TEST_F(SystemRunnerTest, ASystemsOwnBufferPlaysRightAfterItsUpdate) {
    auto& producer = Add(SystemGroup::Simulation, "producer");
    producer.Body = [](SystemContext& context) {
        context.Commands.Create(Request{1});
        EXPECT_FALSE(context.World.Any<Request>()) << "buffered until the update returns";
    };
    auto& consumer = Add(SystemGroup::Simulation, "consumer");
    consumer.RequireForUpdate<Request>();

    // PlaybackEndSimulation is not called here, so the consumer can only have been woken by the
    // producer's own buffer.
    runner.UpdateSimulation(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"producer", "consumer"}));
}

TEST_F(SystemRunnerTest, ASystemSwitchedOffByAnEarlierOneSkipsThatFrame) {
    auto& later = Add<NumberedSystem<2>>(SystemGroup::Simulation, "later");
    auto& first = Add<NumberedSystem<1>>(SystemGroup::Presentation, "first");
    // Despite its name, first runs after later, because it is in the presentation group. Its
    // switch therefore takes effect in the following frame: later runs in frame 1, is skipped in
    // frame 2 and runs again in frame 3, which makes five log entries.
    first.Body = [&later](SystemContext&) { later.Enabled = !later.Enabled; };
    runner.Update(0.016f);  // later runs, then first turns it off
    runner.Update(0.016f);  // later is off, first turns it on
    runner.Update(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"later", "first", "first", "later", "first"}));
}

TEST_F(SystemRunnerTest, GetFindsASystemByItsExactType) {
    auto& one = Add<NumberedSystem<1>>(SystemGroup::Simulation, "one");
    auto& two = Add<NumberedSystem<2>>(SystemGroup::Presentation, "two");
    EXPECT_EQ(runner.Get<NumberedSystem<1>>(), &one);
    EXPECT_EQ(runner.Get<NumberedSystem<2>>(), &two);
    EXPECT_EQ(runner.Get<NumberedSystem<3>>(), nullptr);
    EXPECT_EQ(runner.Get<ProbeSystem>(), nullptr) << "a base class is not the system's type";
    // Lookup by name covers both groups; this one is in Presentation.
    EXPECT_EQ(runner.Find("two"), &two);
    EXPECT_EQ(runner.Find("three"), nullptr);
}

TEST_F(SystemRunnerTest, EnableAndDisableAll) {
    // The two start with opposite settings. Disabling all silences a even though it runs every
    // frame, and enabling all also turns on b, which was off before: earlier states are not
    // restored.
    Add(SystemGroup::Simulation, "a").RunEveryFrame = true;
    Add(SystemGroup::Presentation, "b").Enabled = false;
    runner.SetAllEnabled(false);
    runner.Update(0.016f);
    EXPECT_TRUE(TakeLog().empty());
    runner.SetAllEnabled(true);
    runner.Update(0.016f);
    EXPECT_EQ(TakeLog(), (std::vector<std::string>{"a", "b"}));
}

TEST_F(SystemRunnerTest, ContextCarriesTheFramesDeltaAndTheWorld) {
    float seen = 0.0f;
    World* seenWorld = nullptr;
    Add(SystemGroup::Presentation, "timer").Body = [&](SystemContext& context) {
        seen = context.DeltaTime;
        // Keeps the address, so the check proves it is the same world and not an equal copy.
        seenWorld = &context.World;
    };
    runner.Update(0.25f);
    EXPECT_FLOAT_EQ(seen, 0.25f);
    EXPECT_EQ(seenWorld, &world);
    EXPECT_EQ(&runner.World(), &world);
}

using SystemRunnerDeathTest = SystemRunnerTest;

TEST_F(SystemRunnerDeathTest, AddingASystemWhileUpdatingStops) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The body runs inside Update, so the nested Add reaches the runner in the middle of its walk.
    // The expected message names the refused system, not the one that tried to add it.
    Add(SystemGroup::Simulation, "adder").Body = [this](SystemContext&) {
        Add(SystemGroup::Simulation, "late");
    };
    EXPECT_DEATH(runner.Update(0.016f),
                 "cannot add system \"late\" while the systems are updating");
}

}  // namespace
}  // namespace tb::ecs::test
