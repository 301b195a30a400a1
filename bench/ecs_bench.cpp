// The entity store under the board's load: 81 cell entities that live for a
// level, and request and event entities made and destroyed every frame.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "platform/ecs/Archetype.h"
#include "platform/ecs/CommandBuffer.h"
#include "platform/ecs/SystemRunner.h"
#include "platform/ecs/World.h"

namespace {

using namespace tb::ecs;

// Times creation, destruction, queries, lookups by handle, buffered writes and system scheduling
// on small plain components. Every benchmark builds its own World before the timed loop, so
// nothing passes from one to another, but what a loop leaves in its world is still there in the
// next iteration. All except the archetype one start from the board that FillBoard lays. Results
// go through DoNotOptimize where the loop would otherwise compute something nobody reads.
struct Cell {
    int X = 0;
    int Y = 0;
};
struct Colour {
    int Type = 0;
};
struct GravityRequest {
    int MatchSize = 0;
    int MatchIndex = 0;
    int MatchDirection = 0;
};
struct Moved {};
struct TileDestroyed {
    int Type = 0;
};

constexpr int kBoardSide = 9;

// Returns the handles row by row, so the cell at x, y sits at index y * 9 + x.
std::vector<Entity> FillBoard(World& world) {
    std::vector<Entity> cells;
    for (int y = 0; y < kBoardSide; ++y) {
        for (int x = 0; x < kBoardSide; ++x) {
            const Entity entity = world.Create(Cell{x, y}, Colour{(x + y) % 6});
            // True where y equals x modulo 8: the nine diagonal cells plus (0, 8) and (8, 0). So
            // 11 cells carry the tag and 70 do not, which gives the Without queries something to
            // leave out.
            if ((x * 7 + y) % 8 == 0) {
                world.Add<Moved>(entity);
            }
            cells.push_back(entity);
        }
    }
    return cells;
}

void BM_CreateAndDestroyEvents(benchmark::State& state) {
    World world;
    FillBoard(world);
    const int count = static_cast<int>(state.range(0));
    // Sized before the loop so that the timed part allocates no handle storage.
    std::vector<Entity> events(static_cast<std::size_t>(count));
    for (auto _ : state) {
        for (int i = 0; i < count; ++i) {
            events[static_cast<std::size_t>(i)] = world.Create(TileDestroyed{i % 6});
        }
        // Destruction starts only once the whole batch exists, so count events are alive together
        // beside the board.
        for (const Entity entity : events) {
            world.Destroy(entity);
        }
    }
    // One item is a create and destroy pair.
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_CreateAndDestroyEvents)->Arg(1)->Arg(16)->Arg(81);

void BM_CreateFromArchetype(benchmark::State& state) {
    World world;
    const Archetype archetype = Archetype::Of<GravityRequest>();
    for (auto _ : state) {
        const Entity entity = world.Create(archetype);
        // The archetype fixes only which components the entity has; the values are written in this
        // second step.
        world.Set(entity, GravityRequest{3, 40, 1});
        world.Destroy(entity);
    }
}
BENCHMARK(BM_CreateFromArchetype);

void BM_QueryBoard(benchmark::State& state) {
    World world;
    FillBoard(world);
    for (auto _ : state) {
        int sum = 0;
        world.Each<Cell, Colour>(
            [&sum](Entity, Cell& cell, Colour& colour) { sum += cell.X + cell.Y + colour.Type; });
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kBoardSide * kBoardSide);
}
BENCHMARK(BM_QueryBoard);

void BM_QueryBoardWithout(benchmark::State& state) {
    World world;
    FillBoard(world);
    for (auto _ : state) {
        int count = 0;
        world.Each<Cell>(Without<Moved>{}, [&count](Entity, Cell&) { ++count; });
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(BM_QueryBoardWithout);

// The board systems look cells up by handle from the board array.
void BM_GetAndHasByHandle(benchmark::State& state) {
    World world;
    const std::vector<Entity> cells = FillBoard(world);
    for (auto _ : state) {
        int sum = 0;
        for (const Entity entity : cells) {
            sum += world.Get<Cell>(entity).Y;
            sum += world.Has<Moved>(entity) ? 1 : 0;
        }
        benchmark::DoNotOptimize(sum);
    }
    // One item is a Get and a Has on the same cell.
    state.SetItemsProcessed(state.iterations() * kBoardSide * kBoardSide);
}
BENCHMARK(BM_GetAndHasByHandle);

void BM_CollectSnapshot(benchmark::State& state) {
    World world;
    FillBoard(world);
    // Kept outside the loop so that its storage can be reused by later iterations.
    std::vector<Entity> snapshot;
    for (auto _ : state) {
        world.CollectInto<Cell>(snapshot, Without<Moved>{});
        benchmark::DoNotOptimize(snapshot.data());
    }
}
BENCHMARK(BM_CollectSnapshot);

// A gravity pass: every cell moves one row, through a buffer, plus a refill
// request and the consumption of the previous one.
void BM_CommandBufferFrame(benchmark::State& state) {
    World world;
    const std::vector<Entity> cells = FillBoard(world);
    CommandBuffer buffer;
    for (auto _ : state) {
        for (const Entity entity : cells) {
            const Cell& cell = world.Get<Cell>(entity);
            // Row 8 wraps to 0, since (8 + 1) % 9 is 0, so Y stays on the board however many
            // iterations run.
            buffer.Set(entity, Cell{cell.X, (cell.Y + 1) % kBoardSide});
            // Nothing removes the tag: the first playback brings it to the 70 cells without it,
            // and later ones add it where it already is.
            buffer.Add<Moved>(entity);
        }
        // Destruction is queued because the query is still walking these entities. The first
        // iteration finds none; after that there is one, from the previous playback.
        world.Each<GravityRequest>(
            [&buffer](Entity entity, GravityRequest&) { buffer.Destroy(entity); });
        buffer.Create(GravityRequest{3, 40, 1});
        buffer.Playback(world);
    }
}
BENCHMARK(BM_CommandBufferFrame);

// A frame of fifteen board systems, most idle because their request is absent.
class IdleSystem : public System {
  public:
    explicit IdleSystem(bool everyFrame) : System("idle") { RunEveryFrame = everyFrame; }
    void OnCreate(World&) override { RequireForUpdate<GravityRequest>(); }
    void OnUpdate(SystemContext& context) override { benchmark::DoNotOptimize(context.DeltaTime); }
};

void BM_SystemRunnerFrame(benchmark::State& state) {
    World world;
    FillBoard(world);
    SystemRunner runner(world);
    for (int i = 0; i < 15; ++i) {
        // Systems 0 to 12 go to Simulation, 13 and 14 to Presentation. Only 0, 5 and 10 get
        // RunEveryFrame; the other twelve wait for a GravityRequest, which this world never holds.
        runner.Add(i < 13 ? SystemGroup::Simulation : SystemGroup::Presentation,
                   std::make_unique<IdleSystem>(i % 5 == 0));
    }
    for (auto _ : state) {
        runner.Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_SystemRunnerFrame);

}  // namespace
