// The float index sort against a plain sort of (key, index) pairs, with
// multi-threading on (TBB) and off.
#include "XJOSort.h"
#include "XJOTrace.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <utility>
#include <vector>

namespace
{
// Refills only when n differs from the stored size, and reseeds the generator each time, so every
// benchmark of one size sorts identical keys. The result refers to the static vector: a call with
// another n overwrites it.
const std::vector<float>& Keys(int n)
{
    static std::vector<float> keys;
    if (static_cast<int>(keys.size()) != n)
    {
        std::mt19937 gen(12345);
        std::uniform_real_distribution<float> dist(-1e6f, 1e6f);
        keys.resize(n);
        for (float& k : keys)
            k = dist(gen);
    }
    return keys;
}

void IndexSort(benchmark::State& state, bool multiThreading)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float>& keys = Keys(n);
    std::vector<int> index(n);
    // The setting outlives this function, so the old value is kept here and put back after the
    // loop.
    const bool previous = XJAPIGetMultiThreading();
    XJAPISetMultiThreading(multiThreading);
    for (auto _ : state)
    {
        // The keys are passed read-only and stay unsorted, so each iteration faces the same input.
        XJSortIndexByFloat(keys.data(), index.data(), n);
        benchmark::DoNotOptimize(index.data());
        benchmark::ClobberMemory();
    }
    XJAPISetMultiThreading(previous);
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_IndexSortParallel(benchmark::State& state) { IndexSort(state, true); }
void BM_IndexSortSequential(benchmark::State& state) { IndexSort(state, false); }

// The yardstick: build (key, index) pairs, sort them, read the index back.
void BM_StdSortPairs(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    const std::vector<float>& keys = Keys(n);
    std::vector<std::pair<float, int>> pairs(n);
    std::vector<int> index(n);
    for (auto _ : state)
    {
        // The previous iteration left the pairs sorted, so they are rebuilt inside the timed loop,
        // and that cost counts.
        for (int k = 0; k < n; ++k)
            pairs[k] = std::make_pair(keys[k], k);
        std::sort(pairs.begin(), pairs.end(),
                  [](const std::pair<float, int>& a, const std::pair<float, int>& b) {
                      // Only keys are compared, so the order of indices with equal keys is
                      // unspecified.
                      return a.first < b.first;
                  });
        for (int k = 0; k < n; ++k)
            index[k] = pairs[k].second;
        benchmark::DoNotOptimize(index.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * n);
}
} // namespace

// Wall time is used because the main thread's CPU time would miss work done on TBB workers.
BENCHMARK(BM_IndexSortParallel)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IndexSortSequential)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StdSortPairs)->Arg(1000000)->Arg(10000000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
