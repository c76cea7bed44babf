// Von Mises stress of 10^6 stored tensors read through vis_StateData with
// derive code 338, against a plain loop over the same float array. Prints
// the state/plain time ratio after the run.
#include "vis_state.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Number of entities, also the highest entity id, since ids start at 1.
const int kNumTensors = 1000000;

// The input of both benchmarks: the same tensors once inside the state and once as a plain float
// array. The constructor fills the array first, because the state is loaded from it.
struct Data
{
    vis_State* state = nullptr;
    std::vector<float> tensors; // 6 per entity, entity k at 6 (k - 1)
    std::vector<int> ids;
    Data()
    {
        std::mt19937 rng(338);
        std::uniform_real_distribution<float> u(-100.f, 100.f);
        tensors.resize(6 * (size_t)kNumTensors);
        for (float& x : tensors)
            x = u(rng);
        state = vis_StateBegin();
        // The state is defined with its entity count and tensor type before any data is stored in
        // it.
        vis_StateDef(state, kNumTensors, SYS_NODE, 0, SYS_TENSOR);
        for (int k = 1; k <= kNumTensors; k++)
            vis_StateSetData(state, k, &tensors[6 * (size_t)(k - 1)]);
        // With the derive code set, a read yields one float per entity in place of six; the output
        // buffers below are sized for that.
        vis_StateSetDerive(state, 338);
        // Ids run from 1 upward in storage order, so the state is asked for the tensors in the
        // order in which the plain loop walks them.
        ids.resize(kNumTensors);
        for (int k = 0; k < kNumTensors; k++)
            ids[(size_t)k] = k + 1;
    }
};

const Data& TheData()
{
    // Built once, on the first call. Both benchmarks call this before their timed loop, so the
    // setup is never measured.
    static const Data d;
    return d;
}

// Components 0 to 2 are the normal stresses, 3 to 5 the shears. The constant is 1/sqrt(2). For a
// pure pull of 100 in the first component, a = 100, b = 0 and c = -100, so s = 20000 and the
// result is 141.42 * 0.7071 = 100. The sums are formed in double and rounded to float once at the
// end.
void PlainMises(const float* t, int n, float* out)
{
    for (int i = 0; i < n; i++, t += 6)
    {
        const double a = (double)t[0] - t[1], b = (double)t[1] - t[2], c = (double)t[2] - t[0];
        const double s = a * a + b * b + c * c +
                         6.0 * ((double)t[3] * t[3] + (double)t[4] * t[4] + (double)t[5] * t[5]);
        out[i] = (float)(0.7071067811865476 * std::sqrt(s));
    }
}

// The baseline must give what the state gives, or the ratio means nothing.
void CheckBaseline(const Data& d)
{
    std::vector<float> a(1000), b(1000);
    vis_StateData(d.state, 1000, d.ids.data(), a.data());
    PlainMises(d.tensors.data(), 1000, b.data());
    // The allowed difference grows with the value: about 0.2 for a stress of 200, and never below
    // 0.001 for small ones.
    for (int i = 0; i < 1000; i++)
        if (std::fabs(a[(size_t)i] - b[(size_t)i]) > 1e-3f * (1.f + std::fabs(b[(size_t)i])))
        {
            std::fprintf(stderr, "plain baseline differs at entity %d\n", i + 1);
            std::exit(1);
        }
}

void BM_StateMises(benchmark::State& state)
{
    const Data& d = TheData();
    CheckBaseline(d);
    std::vector<float> out(kNumTensors);
    for (auto _ : state)
    {
        vis_StateData(d.state, kNumTensors, d.ids.data(), out.data());
        // Together these two make the compiler treat the whole output as read, so no store can be
        // dropped.
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumTensors);
}

void BM_PlainMises(benchmark::State& state)
{
    const Data& d = TheData();
    std::vector<float> out(kNumTensors);
    for (auto _ : state)
    {
        PlainMises(d.tensors.data(), kNumTensors, out.data());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumTensors);
}

} // namespace

BENCHMARK(BM_StateMises)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainMises)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter(
        {BenchRatio::RunName, BenchRatio::RealTime, BenchRatio::Runs::IterationsAndMedian});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Both names must match the registered functions; without a ratio nothing is printed.
    if (auto ratio = reporter.Ratio("BM_StateMises", "BM_PlainMises"))
        std::printf("state / plain = %.2f\n", *ratio);
    benchmark::Shutdown();
    return 0;
}
