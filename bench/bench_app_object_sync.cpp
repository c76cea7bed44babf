// Keeping an object class in step with the engine's ids: a class of n
// parts synced to the same ids shifted by one (one new object, one gone,
// the rest moved), for 20,000 and 40,000 parts. Twice the parts should
// cost little more than twice the time; the ratio of the larger to the
// smaller is printed.
#include <benchmark/benchmark.h>

#include "bench_object_class.h"

#include "NGObjectClass.h"
#include "NGPropertiesObject.h"

#include <chrono>
#include <algorithm>
#include <cstdio>

namespace bench_app_object_sync
{
using BenchObjectClass::Parts;

XJIntArray Ids(int n, int first)
{
    XJIntArray ids;
    for (int i = 0; i < n; ++i)
        ids.Add(first + i);
    return ids;
}

double SyncSeconds(int n)
{
    Parts parts;
    const XJIntArray a = Ids(n, 0);
    const XJIntArray b = Ids(n, 1);
    parts.SyncWithObjectIDArray(a);
    const auto start = std::chrono::steady_clock::now();
    for (int round = 0; round < 4; ++round)
        parts.SyncWithObjectIDArray(round % 2 ? a : b);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void BM_Sync(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Parts parts;
    const XJIntArray a = Ids(n, 0);
    const XJIntArray b = Ids(n, 1);
    parts.SyncWithObjectIDArray(a);
    bool flip = false;
    for (auto _ : state)
    {
        parts.SyncWithObjectIDArray(flip ? a : b);
        flip = !flip;
    }
}
BENCHMARK(BM_Sync)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);

} // namespace bench_app_object_sync

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    // The baseline is the smaller class, timed in the same run.
    double small = 1e30, large = 1e30;
    for (int i = 0; i < 5; ++i)
    {
        small = std::min(small, bench_app_object_sync::SyncSeconds(20000));
        large = std::min(large, bench_app_object_sync::SyncSeconds(40000));
    }
    std::printf("sync 40000 / sync 20000: %.2fx (%.3f ms / %.3f ms)\n", large / small, large * 1e3,
                small * 1e3);
    return 0;
}
