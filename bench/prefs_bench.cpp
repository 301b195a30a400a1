// Settings-store latencies: durable writes (WAL, synchronous=FULL, one
// transaction each) and cached reads. Each write benchmark also reports the
// slowest single write and the 99th percentile, which is where an automatic
// WAL checkpoint would show up as a dropped frame.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace {

class ScratchFolder {
  public:
    ScratchFolder() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tumbleberry-bench-XXXXXX").string();
        if (mkdtemp(pattern.data())) {
            path_ = pattern;
        }
    }
    ~ScratchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    const std::filesystem::path& Path() const { return path_; }

  private:
    std::filesystem::path path_;
};

void ReportLatencies(benchmark::State& state, std::vector<double>& microseconds) {
    if (microseconds.empty()) {
        return;
    }
    std::sort(microseconds.begin(), microseconds.end());
    const auto at = [&](double fraction) {
        return microseconds[static_cast<std::size_t>(fraction * (microseconds.size() - 1))];
    };
    state.counters["p50_us"] = at(0.50);
    state.counters["p99_us"] = at(0.99);
    state.counters["max_us"] = microseconds.back();
}

// Times every write on its own so that one slow commit is not averaged away.
template <typename WriteFn>
void TimeWrites(benchmark::State& state, WriteFn write) {
    ScratchFolder folder;
    tb::PrefsStore store;
    if (!store.Open(folder.Path())) {
        state.SkipWithError("the settings file could not be opened");
        return;
    }
    std::vector<double> microseconds;
    std::int32_t sequence = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        write(store, sequence++);
        const auto elapsed = std::chrono::steady_clock::now() - start;
        microseconds.push_back(std::chrono::duration<double, std::micro>(elapsed).count());
    }
    ReportLatencies(state, microseconds);
}

// The game's usual write: one integer key changing value (coins, lives).
void BM_SetIntSameKey(benchmark::State& state) {
    TimeWrites(state, [](tb::PrefsStore& store, std::int32_t i) { store.SetInt("coins", i); });
}
BENCHMARK(BM_SetIntSameKey)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// New keys every time (per-level stars and scores) so the table grows.
void BM_SetIntNewKeys(benchmark::State& state) {
    TimeWrites(state, [](tb::PrefsStore& store, std::int32_t i) {
        store.SetInt(fmt::format("level_score_{}", i), i);
    });
}
BENCHMARK(BM_SetIntNewKeys)->Iterations(3000)->Unit(benchmark::kMicrosecond);

void BM_SetString(benchmark::State& state) {
    const std::string text(200, 's');
    TimeWrites(state, [&](tb::PrefsStore& store, std::int32_t i) {
        store.SetString("last_config", fmt::format("{}{}", text, i));
    });
}
BENCHMARK(BM_SetString)->Iterations(3000)->Unit(benchmark::kMicrosecond);

// Writing the value a key already holds costs no disk write.
void BM_SetIntUnchanged(benchmark::State& state) {
    TimeWrites(state, [](tb::PrefsStore& store, std::int32_t) { store.SetInt("coins", 5); });
}
BENCHMARK(BM_SetIntUnchanged)->Unit(benchmark::kNanosecond);

void BM_GetIntCached(benchmark::State& state) {
    ScratchFolder folder;
    tb::PrefsStore store;
    store.Open(folder.Path());
    for (int i = 0; i < 500; ++i) {
        store.SetInt(fmt::format("level_stars_{}", i), i % 4);
    }
    std::int32_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(store.GetInt(fmt::format("level_stars_{}", i++ % 500)));
    }
}
BENCHMARK(BM_GetIntCached);

// Opening a store of a full game's settings (integrity check and load).
void BM_OpenStore(benchmark::State& state) {
    ScratchFolder folder;
    {
        tb::PrefsStore store;
        store.Open(folder.Path());
        for (int i = 0; i < 750; ++i) {
            store.SetInt(fmt::format("level_score_{}", i), i);
        }
    }
    for (auto _ : state) {
        tb::PrefsStore store;
        benchmark::DoNotOptimize(store.Open(folder.Path()));
    }
}
BENCHMARK(BM_OpenStore)->Unit(benchmark::kMillisecond);

}  // namespace
