// The level bot's speed and the shipped levels' load time:
//   - bot moves per second on one core: the fair policy plays shipped levels
//     to their end on the game's board systems (the goal: 2,000 a second in
//     Release, on every level: BM_BotMovesEveryLevel names the slowest);
//   - reading and checking all 250 shipped level records (the goal: well
//     under 50 ms in total).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "LevelRunner.h"
#include "model/FileUtils.h"
#include "model/GameplayConstants.h"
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
// Early boards (the slowest: few moves, a long award), a full mixed one, and
// late levels of each kind.
BENCHMARK(BM_BotMoves)
    ->Arg(1)
    ->Arg(4)
    ->Arg(8)
    ->Arg(9)
    ->Arg(12)
    ->Arg(57)
    ->Arg(150)
    ->Arg(240)
    ->Unit(benchmark::kMillisecond);

// Every shipped level, a few fair plays each: the slowest level's rate is the
// one the goal is about ("slowest_moves_per_s", at "slowest_level").
void BM_BotMovesEveryLevel(benchmark::State& state) {
    constexpr int kPlaysPerLevel = 8;
    std::vector<LevelData> levels;
    for (int number = 1; number <= GameplayConstants::TotalNumberOfLevel; ++number) {
        if (auto level = FileUtils::LoadLevel(number)) {
            levels.push_back(std::move(*level));
        }
    }
    if (levels.size() != static_cast<std::size_t>(GameplayConstants::TotalNumberOfLevel)) {
        state.SkipWithError("not every shipped level loads");
        return;
    }
    levelbot::LevelRunner runner;
    std::vector<std::pair<double, int>> rates;  // moves per second, level
    std::int64_t moves = 0;
    for (auto _ : state) {
        rates.clear();
        for (const LevelData& level : levels) {
            std::int64_t levelMoves = 0;
            const std::clock_t start = std::clock();
            for (int run = 0; run < kPlaysPerLevel; ++run) {
                levelMoves += runner
                                  .Play(level, levelbot::PolicyKind::Fair,
                                        static_cast<std::uint64_t>(level.Number * 100 + run))
                                  .MovesUsed;
            }
            const double seconds =
                static_cast<double>(std::clock() - start) / static_cast<double>(CLOCKS_PER_SEC);
            rates.emplace_back(seconds > 0 ? static_cast<double>(levelMoves) / seconds : 0.0,
                               level.Number);
            moves += levelMoves;
        }
    }
    std::sort(rates.begin(), rates.end());
    state.counters["moves_per_s"] =
        benchmark::Counter(static_cast<double>(moves), benchmark::Counter::kIsRate);
    state.counters["slowest_moves_per_s"] = rates.front().first;
    state.counters["slowest_level"] = rates.front().second;
    std::string label = "slowest:";
    for (std::size_t k = 0; k < rates.size() && k < 5; ++k) {
        label += fmt::format(" {} ({:.0f}/s)", rates[k].second, rates[k].first);
    }
    state.SetLabel(label);
}
BENCHMARK(BM_BotMovesEveryLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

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
