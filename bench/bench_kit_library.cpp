// Exact-name search among 100k datasets of one library against a
// std::unordered_map<std::string, int> of the same names; prints the ratio
// of the two in the same run.
#include "vdm_dataset.h"
#include "vdm_library.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace
{
// Both benchmarks draw on one shared list of names and one shared shuffled order, each built on
// first use and kept for the run. Each benchmark fills its container once, before timing, so only
// the searches are measured. Position i in the list is also the value stored in the map, and the
// positions found are summed to keep the searches alive. The main function then divides the two
// CPU times.
const int kNumDatasets = 100000;

const std::vector<std::string>& Names()
{
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n(kNumDatasets);
        char buf[64];
        for (int i = 0; i < kNumDatasets; ++i)
        {
            // The section number and the element number together fix i, so no two names are equal.
            // For i = 8 the name is S.[VONMISES].SEC.1.EL:2:2.
            std::snprintf(buf, sizeof(buf), "S.[VONMISES].SEC.%d.EL:%d:%d", i % 7, i / 7 + 1, i % 3);
            n[i] = buf;
        }
        return n;
    }();
    return names;
}

// Look-ups in a shuffled order, so that neither side walks memory in step.
const std::vector<int>& Order()
{
    static const std::vector<int> order = [] {
        std::vector<int> o(kNumDatasets);
        for (int i = 0; i < kNumDatasets; ++i)
            o[i] = i;
        // A generator with a fixed seed makes the order the same from run to run.
        std::shuffle(o.begin(), o.end(), std::mt19937(5));
        return o;
    }();
    return order;
}

void BM_LibrarySearchExact(benchmark::State& state)
{
    const std::vector<std::string>& names = Names();
    vdm_Library* lib = vdm_LibraryBegin();
    vdm_LibraryDef(lib, "bench", 55);
    for (const std::string& n : names)
    {
        vdm_Dataset* d = vdm_DatasetBegin();
        vdm_DatasetDef(d, n.c_str(), 1, 1, 1, 2);
        vdm_LibraryAppendDataset(lib, d);
    }
    const std::vector<int>& order = Order();
    for (auto _ : state)
    {
        long long sum = 0;
        for (int i : order)
        {
            // Reset for each search, so an earlier result cannot carry over; -1 is also what the
            // map side adds for a miss.
            int idx = -1, count = 0;
            vdm_LibrarySearchDataset(lib, names[i].c_str(), 1, &idx, &count);
            sum += idx;
        }
        benchmark::DoNotOptimize(sum);
    }
    // One iteration makes kNumDatasets searches, so the reported rate is per search, not per pass.
    state.SetItemsProcessed(state.iterations() * kNumDatasets);
    vdm_LibraryEnd(lib);
}

void BM_StdMapFind(benchmark::State& state)
{
    const std::vector<std::string>& names = Names();
    std::unordered_map<std::string, int> map;
    for (int i = 0; i < kNumDatasets; ++i)
        map.emplace(names[i], i);
    const std::vector<int>& order = Order();
    for (auto _ : state)
    {
        long long sum = 0;
        for (int i : order)
        {
            auto it = map.find(names[i]);
            sum += it == map.end() ? -1 : it->second;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumDatasets);
}

BENCHMARK(BM_LibrarySearchExact)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StdMapFind)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter({BenchRatio::BenchmarkName, BenchRatio::CpuTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must match the registered functions exactly, and the line is printed only if a
    // ratio came back.
    if (auto ratio = reporter.Ratio("BM_LibrarySearchExact", "BM_StdMapFind"))
        std::printf("BM_LibrarySearchExact / BM_StdMapFind = %.2f\n", *ratio);
    benchmark::Shutdown();
    return 0;
}
