// The level bot's speed and the shipped levels' load time:
//   - bot moves per second on one core: the fair policy plays shipped levels
//     to their end on the game's board systems (the goal: 2,000 a second in
//     Release);
//   - reading and checking all 250 shipped level records (the goal: well
//     under 50 ms in total).

#include <benchmark/benchmark.h>

#include <cstdint>

#include "LevelRunner.h"
#include "model/FileUtils.h"
#include "model/ReadProblems.h"

namespace {

using namespace tb;

void BM_BotMoves(benchmark::State& state) {
    const int number = static_cast<int>(state.range(0));
    const auto level = FileUtils::LoadLevel(number);
    if (!level) {
        state.SkipWithError("the level does not load");
        return;
    }
    levelbot::LevelRunner runner;
    std::uint64_t seed = 1;
    std::int64_t moves = 0;
    for (auto _ : state) {
        const levelbot::PlayResult result = runner.Play(*level, levelbot::PolicyKind::Fair, seed++);
        moves += result.MovesUsed;
        benchmark::DoNotOptimize(result.Score);
    }
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
}
// A small early board, a full mixed one, and late levels of each kind.
BENCHMARK(BM_BotMoves)->Arg(4)->Arg(12)->Arg(57)->Arg(150)->Arg(240)->Unit(benchmark::kMillisecond);

void BM_ParseAllLevels(benchmark::State& state) {
    for (auto _ : state) {
        int loaded = 0;
        for (int number = 1; number <= 250; ++number) {
            ReadProblems problems;
            loaded += FileUtils::ReadLevelFile(FileUtils::LevelFilePath(number), number, problems)
                          ? 1
                          : 0;
        }
        if (loaded != 250) {
            state.SkipWithError("not every shipped level loads");
            break;
        }
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_ParseAllLevels)->Unit(benchmark::kMillisecond);

}  // namespace
