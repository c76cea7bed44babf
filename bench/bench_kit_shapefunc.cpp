// vis_ElemShapeFunc3D of the 20- and 27-node hexahedra at 10^6 points,
// values and derivatives, against a naive loop that builds each node's
// function from scratch. Prints the naive/kit time ratio after the run.
#include "vis_natcoords.h"
#include "vis_shapefunc.h"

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
// Points per iteration. The two sides of a ratio must both do this many, as whole iteration times
// are divided.
const int kNumPoints = 1000000;

std::vector<double> RandomPoints()
{
    // The kit and naive runs each build their own vector, and the fixed seed makes the contents
    // equal.
    std::mt19937 rng(20);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> p(3 * kNumPoints);
    for (double& x : p)
        x = u(rng);
    return p;
}

// Node positions in natural coordinates. The array has room for the larger element; with n = 20
// the last seven rows are not used.
struct Nodes
{
    int n;
    double xyz[27][3];
};

Nodes NodesOf(int maxi, int maxj, int maxk)
{
    Nodes nodes;
    // maxj tells the two elements apart: 0 gives 20 nodes, any other value 27. The callers pass 0
    // or 3, and the same value goes to the kit as maxj and maxk, so both sides describe one
    // element.
    nodes.n = maxj ? 27 : 20;
    vis_ElemNatCoords(7, maxi, maxj, maxk, nodes.xyz);
    return nodes;
}

// The naive loops stay out of line, as the kit's calls are.

// 20-node hexahedron: each node's kind found from its coordinates, then its
// formula and derivatives written out.
__attribute__((noinline)) void Naive20(const Nodes& nodes, const double* p, double* v, double* d)
{
    double x[3] = {p[0], p[1], p[2]};
    for (int i = 0; i < 20; i++)
    {
        const double* s = nodes.xyz[i];
        // Stays -1 for a corner, whose coordinates are all -1 or 1. A midside node has one
        // coordinate equal to 0, and that is the direction of its edge.
        int zero = -1;
        for (int k = 0; k < 3; k++)
            if (s[k] == 0.0)
                zero = k;
        if (zero < 0)
        {
            // Corner function a b c q / 8. At the node itself a = b = c = 2 and q = 3 - 2 = 1,
            // which gives 8 / 8 = 1.
            double a = 1 + x[0] * s[0], b = 1 + x[1] * s[1], c = 1 + x[2] * s[2];
            double q = x[0] * s[0] + x[1] * s[1] + x[2] * s[2] - 2;
            v[i] = a * b * c * q / 8;
            // Both a and q depend on x[0] with slope s[0], so the product rule gives s[0] q + a
            // s[0], which is s[0] (q + a). The other two directions follow the same pattern.
            d[3 * i] = s[0] * b * c * (q + a) / 8;
            d[3 * i + 1] = s[1] * a * c * (q + b) / 8;
            d[3 * i + 2] = s[2] * a * b * (q + c) / 8;
        }
        else
        {
            // Midside function: 1 - x^2 along the edge and a linear factor in the other two
            // directions. At the node this is 1 * 2 * 2 / 4 = 1.
            double f[3], df[3];
            for (int k = 0; k < 3; k++)
            {
                if (k == zero)
                {
                    f[k] = 1 - x[k] * x[k];
                    df[k] = -2 * x[k];
                }
                else
                {
                    f[k] = 1 + x[k] * s[k];
                    df[k] = s[k];
                }
            }
            v[i] = f[0] * f[1] * f[2] / 4;
            // Each factor depends on one coordinate only, so a derivative just swaps that factor
            // for its slope.
            d[3 * i] = df[0] * f[1] * f[2] / 4;
            d[3 * i + 1] = f[0] * df[1] * f[2] / 4;
            d[3 * i + 2] = f[0] * f[1] * df[2] / 4;
        }
    }
}

// 27-node hexahedron: per node, the Lagrange product over the other grid
// positions in each direction, and its derivative by the product rule.
__attribute__((noinline)) void Naive27(const Nodes& nodes, const double* p, double* v, double* d)
{
    // The comparison with xi below is exact, so these must equal the node coordinates to the last
    // bit.
    static const double grid[3] = {-1, 0, 1};
    for (int i = 0; i < 27; i++)
    {
        double f[3], df[3];
        for (int k = 0; k < 3; k++)
        {
            double xi = nodes.xyz[i][k], x = p[k];
            f[k] = 1;
            df[k] = 0;
            for (double m : grid)
            {
                // The node's own position is left out of the product; keeping it would divide by
                // zero.
                if (m == xi)
                    continue;
                // The derivative comes first because it needs f as it was before this factor. For
                // xi = 0 and x = 0.5, m = -1 gives df = 1 and f = 1.5; m = 1 then gives df = 0.5 -
                // 1.5 = -1 and f = 0.75, matching 1 - x^2 and -2x.
                df[k] = df[k] * (x - m) / (xi - m) + f[k] / (xi - m);
                f[k] *= (x - m) / (xi - m);
            }
        }
        v[i] = f[0] * f[1] * f[2];
        d[3 * i] = df[0] * f[1] * f[2];
        d[3 * i + 1] = f[0] * df[1] * f[2];
        d[3 * i + 2] = f[0] * f[1] * df[2];
    }
}

// The baseline must compute what the kit computes, or the ratio means nothing.
void CheckBaseline(int maxj, const Nodes& nodes,
                   void (*naive)(const Nodes&, const double*, double*, double*))
{
    // An interior point with three different magnitudes, so that a mix-up of axes shows as a
    // difference.
    const double p[3] = {0.3, -0.7, 0.45};
    double v[27], d[81], w[27], e[81];
    vis_ElemShapeFunc3D(0, 7, 3, maxj, maxj, p, v, d);
    naive(nodes, p, w, e);
    // Only the first n nodes are compared: Naive20 leaves the entries from 20 on unset. The
    // tolerance is absolute, and one miss ends the whole program with status 1 before any naive
    // time is taken.
    for (int i = 0; i < nodes.n; i++)
        if (std::fabs(v[i] - w[i]) > 1e-12 || std::fabs(d[3 * i] - e[3 * i]) > 1e-12 ||
            std::fabs(d[3 * i + 1] - e[3 * i + 1]) > 1e-12 ||
            std::fabs(d[3 * i + 2] - e[3 * i + 2]) > 1e-12)
        {
            std::fprintf(stderr, "naive baseline differs at node %d\n", i);
            std::exit(1);
        }
}

void RunKit(benchmark::State& state, int maxj)
{
    // Generated before the loop and so not timed.
    const std::vector<double> pts = RandomPoints();
    double v[27], d[81];
    for (auto _ : state)
    {
        double sum = 0;
        for (int k = 0; k < kNumPoints; k++)
        {
            vis_ElemShapeFunc3D(0, 7, 3, maxj, maxj, &pts[3 * k], v, d);
            // Reads a changing entry of each output so that the results count as used. The moduli
            // 20 and 60 stay within what the smaller element fills, 20 values and 60 derivatives,
            // and serve both elements alike.
            sum += v[k % 20] + d[k % 60];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumPoints);
}

void RunNaive(benchmark::State& state, int maxj,
              void (*naive)(const Nodes&, const double*, double*, double*))
{
    const std::vector<double> pts = RandomPoints();
    const Nodes nodes = NodesOf(3, maxj, maxj);
    // Runs once per call of the benchmark, ahead of the timed loop.
    CheckBaseline(maxj, nodes, naive);
    double v[27], d[81];
    for (auto _ : state)
    {
        double sum = 0;
        for (int k = 0; k < kNumPoints; k++)
        {
            naive(nodes, &pts[3 * k], v, d);
            sum += v[k % 20] + d[k % 60];
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * kNumPoints);
}

void BM_Hex20Kit(benchmark::State& state)
{
    // 0 selects the 20-node element; the 27-node runs below pass 3.
    RunKit(state, 0);
}
void BM_Hex20Naive(benchmark::State& state)
{
    RunNaive(state, 0, Naive20);
}
void BM_Hex27Kit(benchmark::State& state)
{
    RunKit(state, 3);
}
void BM_Hex27Naive(benchmark::State& state)
{
    RunNaive(state, 3, Naive27);
}

} // namespace

// One iteration covers a million points, hence the millisecond unit.
BENCHMARK(BM_Hex20Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hex20Naive)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hex27Kit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Hex27Naive)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter(
        {BenchRatio::RunName, BenchRatio::RealTime, BenchRatio::Runs::IterationsAndMedian});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const char* form : {"Hex20", "Hex27"})
    {
        std::string kit = std::string("BM_") + form + "Kit",
                    naive = std::string("BM_") + form + "Naive";
        // The naive time is the numerator, so a value above 1 means the kit was faster.
        if (auto ratio = reporter.Ratio(naive, kit))
            std::printf("%s: naive / kit = %.2f\n", form, *ratio);
    }
    benchmark::Shutdown();
    return 0;
}
