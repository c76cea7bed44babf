// Values through the legend's value-to-index mapping against a plain float
// copy of the same values: the mapping is meant to cost about as much as
// moving the data. Prints the ratio of the two at the end.
#include "XJOColorLegend.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cstdint>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Ten million floats, 40 MB of input and 20 MB of 16-bit indices.
const int kNumValues = 10000000;

// Mostly inside the legend range [0, 1], some below and above, a few
// undefined.
const std::vector<float>& Values()
{
    // Filled on the first call and shared by the three benchmarks, so they work on identical data;
    // the seed is fixed.
    static std::vector<float> values;
    if (values.empty())
    {
        std::mt19937 gen(4711);
        // The span is 1.1 wide, so about 4.5 % of the draws fall below 0 and as many above 1.
        std::uniform_real_distribution<float> dist(-0.05f, 1.05f);
        values.resize(kNumValues);
        // Indices 0, 997, 1994 and so on get the largest float instead of a draw, 10,031 values in
        // all.
        for (int i = 0; i < kNumValues; ++i)
            values[i] = (i % 997 == 0) ? 3.4028235e38f : dist(gen);
    }
    return values;
}

void BM_MapValuesToColorIndices(benchmark::State& state)
{
    const std::vector<float>& values = Values();
    XJColorLegend legend;
    // Allocated outside the loop, so that only the mapping is timed.
    std::vector<uint16_t> indices(values.size());
    for (auto _ : state)
    {
        legend.MapValuesToColorIndices(values.data(), kNumValues, nullptr, kNumValues,
                                       indices.data());
        benchmark::DoNotOptimize(indices.data());
        // Together with the line above, keeps the compiler from dropping writes that nothing
        // reads.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumValues);
}

void BM_MapValuesLogarithmic(benchmark::State& state)
{
    const std::vector<float>& values = Values();
    XJColorLegend legend;
    // The range starts at 0.001 because a logarithm needs a lower bound above zero. Mode, range
    // and colour tables are all set before the loop, so none of it is timed; values at or below
    // zero still occur in the input.
    legend.SetLogarithmicMode(true, true);
    legend.SetRange(XJFloatRange(0.001f, 1.0f), true);
    legend.UpdateColorTables();
    std::vector<uint16_t> indices(values.size());
    for (auto _ : state)
    {
        legend.MapValuesToColorIndices(values.data(), kNumValues, nullptr, kNumValues,
                                       indices.data());
        benchmark::DoNotOptimize(indices.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumValues);
}

// The yardstick.
void BM_FloatCopy(benchmark::State& state)
{
    const std::vector<float>& values = Values();
    std::vector<float> copy(values.size());
    for (auto _ : state)
    {
        // A plain element loop, with the same input and count as the mappings.
        const float* in = values.data();
        float* out = copy.data();
        for (int i = 0; i < kNumValues; ++i)
            out[i] = in[i];
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kNumValues);
}

} // namespace

// UseRealTime adds "/real_time" to the reported name, and main looks the times up under that full
// name; changing one means changing the other.
BENCHMARK(BM_FloatCopy)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapValuesToColorIndices)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MapValuesLogarithmic)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const double copy = reporter.Time("BM_FloatCopy/real_time");
    const double linear = reporter.Time("BM_MapValuesToColorIndices/real_time");
    const double log = reporter.Time("BM_MapValuesLogarithmic/real_time");
    // Guards the division when there is no usable copy time; no ratio is printed then.
    if (copy > 0.0)
    {
        std::printf("linear mapping / float copy: %.2f\n", linear / copy);
        std::printf("logarithmic mapping / float copy: %.2f\n", log / copy);
    }
    return 0;
}
