// The sum of three 1,000,000-point curves through the derived-curve
// evaluator (one virtual call per point, weights applied) against a plain
// loop adding the same three arrays, in the same run. Both must give the
// same values; the ratio of the evaluator to the loop (min of 3) is
// printed.
#include <benchmark/benchmark.h>

#include "NGDerivedCurveEvaluators.h"

#include "XJONumericArrays.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

namespace bench_derived_curve
{
const int kPoints = 1000000;

struct Curves
{
    XJFloatArray a, b, c;
    Curves()
    {
        a.SetSize(kPoints, -1, true);
        b.SetSize(kPoints, -1, true);
        c.SetSize(kPoints, -1, true);
        for (int i = 0; i < kPoints; ++i)
        {
            a[i] = std::sin(i * 1e-3f);
            b[i] = 0.5f * i;
            c[i] = -float(i % 97);
        }
    }
};

Curves& Data()
{
    static Curves curves;
    return curves;
}

void ThroughEvaluator(std::vector<float>& out)
{
    Curves& d = Data();
    NGDerivedCurveEvaluatorSum sum;
    sum.AddCurve(&d.a, 1.0f);
    sum.AddCurve(&d.b, 1.0f);
    sum.AddCurve(&d.c, 1.0f);
    out.resize(kPoints);
    for (int i = 0; i < kPoints; ++i)
        out[i] = sum.Evaluate(i);
}

void PlainLoop(std::vector<float>& out)
{
    Curves& d = Data();
    const float* a = d.a.GetData();
    const float* b = d.b.GetData();
    const float* c = d.c.GetData();
    out.resize(kPoints);
    for (int i = 0; i < kPoints; ++i)
        out[i] = ((0.0f + a[i]) + b[i]) + c[i];
}

void BM_Evaluator(benchmark::State& state)
{
    std::vector<float> out;
    for (auto _ : state)
    {
        ThroughEvaluator(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Evaluator)->Unit(benchmark::kMillisecond);

void BM_PlainLoop(benchmark::State& state)
{
    std::vector<float> out;
    for (auto _ : state)
    {
        PlainLoop(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainLoop)->Unit(benchmark::kMillisecond);

double Best(void (*work)(std::vector<float>&), std::vector<float>& out)
{
    double best = 1e30;
    for (int run = 0; run < 3; ++run)
    {
        const auto start = std::chrono::steady_clock::now();
        work(out);
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}
} // namespace bench_derived_curve

int main(int argc, char** argv)
{
    using namespace bench_derived_curve;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::vector<float> viaEvaluator, viaLoop;
    const double evaluator = Best(&ThroughEvaluator, viaEvaluator);
    const double loop = Best(&PlainLoop, viaLoop);
    const bool same = viaEvaluator == viaLoop;
    std::printf("sum of three %d-point curves: evaluator %.3f ms, plain loop %.3f ms, "
                "ratio %.2f, same values: %s\n",
                kPoints, evaluator * 1e3, loop * 1e3, evaluator / loop, same ? "yes" : "no");
    return same ? 0 : 1;
}
