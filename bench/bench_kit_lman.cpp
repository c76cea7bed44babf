// The library manager loading a displacement state of 1M nodes from a
// memory library, against a memcpy of the same values in the same run.
// Prints the ratio at the end.
#include "vdm_datafun.h"
#include "vdm_describe.h"
#include "vdm_lman.h"
#include "vdm_memlib.h"
#include "vis_rprop.h"
#include "vis_state.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <sys/mman.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace
{
// One source object holds a million nodes' values twice: as a plain vector, and as datasets in a
// memory library. The load benchmark reads the displacement dataset through the library manager
// into a new state, while the two copy benchmarks move the vector's 12,000,000 bytes. The main
// function divides the load time by each copy time.
const int kNumNodes = 1000000;

struct Source
{
    vdm_DataFun* df = vdm_DataFunBegin();
    vdm_MemLib* mem = vdm_MemLibBegin();
    std::vector<float> values;
    // The two handles have member initialisers, so they exist before the constructor body uses
    // them.
    Source() : values((size_t)kNumNodes * 3)
    {
        vdm_MemLibDataFun(mem, df);
        vdm_DataFunOpen(df, 0, "", VDM_MEMLIB_TYPE);
        for (size_t i = 0; i < values.size(); i++)
            values[i] = (float)i * 0.001f;
        int idst = -1;
        // The length is 3 times 1,000,000, or 3,000,000 values, which is the size of the vector
        // handed to the write call.
        vdm_DataFunDefDataset(df, "X.N", 3 * (int64_t)kNumNodes, 3, kNumNodes, 2, &idst);
        vdm_DataFunWriteDataset(df, idst, values.data());
        vdm_DataFunDefDataset(df, "D.N:1", 3 * (int64_t)kNumNodes, 3, kNumNodes, 2, &idst);
        vdm_DataFunWriteDataset(df, idst, values.data());
        // By now idst has been set again by the second definition, so the attribute goes to D.N:1
        // and not to X.N.
        vdm_DataFunAddAttribute(df, idst, "DataType", 0, 3, "Vector");
    }
};

// Built on the first call, which each benchmark makes before its timing loop, then shared by all
// three.
Source& TheSource()
{
    static Source s;
    return s;
}

void BM_LoadState(benchmark::State& state)
{
    Source& s = TheSource();
    vdm_LMan* lm = vdm_LManBegin();
    vdm_LManSetObject(lm, VDM_DATAFUN, s.df);
    for (auto _ : state)
    {
        // The state and the property object are made and ended in each pass, so their cost is part
        // of the load time; the manager is set up once outside.
        vis_State* st = vis_StateBegin();
        vis_RProp* r = vis_RPropBegin();
        vis_RPropSetDatasetName(r, "D.N:1");
        vdm_LManLoadState(lm, st, r);
        benchmark::DoNotOptimize(st);
        vis_RPropEnd(r);
        vis_StateEnd(st);
    }
    vdm_LManEnd(lm);
}

void BM_Memcpy(benchmark::State& state)
{
    Source& s = TheSource();
    for (auto _ : state)
    {
        // The vector zero-fills its storage before the copy, and that is timed too.
        std::vector<float> copy(s.values.size());
        std::memcpy(copy.data(), s.values.data(), s.values.size() * sizeof(float));
        benchmark::DoNotOptimize(copy.data());
    }
}

// the same copy into memory the system has just handed out, as a new
// state's storage is: its pages are faulted in on first touch
void BM_MemcpyFresh(benchmark::State& state)
{
    Source& s = TheSource();
    const size_t bytes = s.values.size() * sizeof(float);
    for (auto _ : state)
    {
        void* p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED)
            break;
        std::memcpy(p, s.values.data(), bytes);
        benchmark::DoNotOptimize(p);
        // Unmapping in each pass makes the next one start with untouched pages again.
        munmap(p, bytes);
    }
}

} // namespace

BENCHMARK(BM_Memcpy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MemcpyFresh)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LoadState)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // UseRealTime adds /real_time to a benchmark's name, so these strings must change if the
    // registrations do.
    const double copy = reporter.Time("BM_Memcpy/real_time");
    const double fresh = reporter.Time("BM_MemcpyFresh/real_time");
    const double load = reporter.Time("BM_LoadState/real_time");
    if (copy > 0.0)
        std::printf("load state / memcpy: %.2f\n", load / copy);
    if (fresh > 0.0)
        std::printf("load state / memcpy into fresh pages: %.2f\n", load / fresh);
    return 0;
}
