// Exact-sign orient3d and insphere against the plain double determinant on
// random points; prints the ratio of the two in the same run.
#include "vsy_pred.h"

#include <benchmark/benchmark.h>
#include "bench_ratio.h"

#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace
{
// Number of point sets per pass. A set is five points of three coordinates, 15 doubles, so the
// table holds 61440 doubles. The orient3d runs use the first four points of each set and skip the
// fifth, which keeps the stride the same for both predicates.
const int kSets = 4096;

std::vector<double> RandomPoints()
{
    // The fixed seed gives the same points in every run, so the ratios of two runs compare the
    // same work.
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    std::vector<double> pts((size_t)kSets * 15);
    for (double& v : pts)
        v = u(rng);
    return pts;
}

const std::vector<double>& Points()
{
    // Built on the first call and shared from then on, so every benchmark here reads the same
    // points.
    static const std::vector<double> pts = RandomPoints();
    return pts;
}

// Expands the 3x3 determinant of the rows a-d, b-d, c-d and negates it. With d at the origin and
// a, b, c the unit x, y and z vectors the determinant is 1 and the result is -1. Rounding is not
// controlled, so for nearly coplanar points the sign may differ from the exact one.
double PlainOrient3d(const double* a, const double* b, const double* c, const double* d)
{
    double adx = a[0] - d[0], bdx = b[0] - d[0], cdx = c[0] - d[0];
    double ady = a[1] - d[1], bdy = b[1] - d[1], cdy = c[1] - d[1];
    double adz = a[2] - d[2], bdz = b[2] - d[2], cdz = c[2] - d[2];
    return -(adx * (bdy * cdz - bdz * cdy) + bdx * (cdy * adz - cdz * ady) +
             cdx * (ady * bdz - adz * bdy));
}

// Moves e to the origin, then builds the 4x4 determinant in stages: six 2x2 minors of x and y,
// four 3x3 minors that bring in z, and last the squared lengths al to dl as the fourth column.
// Each 2x2 minor serves two of the 3x3 ones, so none is computed twice.
double PlainInSphere(const double* a, const double* b, const double* c, const double* d,
                     const double* e)
{
    double aex = a[0] - e[0], bex = b[0] - e[0], cex = c[0] - e[0], dex = d[0] - e[0];
    double aey = a[1] - e[1], bey = b[1] - e[1], cey = c[1] - e[1], dey = d[1] - e[1];
    double aez = a[2] - e[2], bez = b[2] - e[2], cez = c[2] - e[2], dez = d[2] - e[2];
    double ab = aex * bey - bex * aey, bc = bex * cey - cex * bey, cd = cex * dey - dex * cey;
    double da = dex * aey - aex * dey, ac = aex * cey - cex * aey, bd = bex * dey - dex * bey;
    double abc = aez * bc - bez * ac + cez * ab;
    double bcd = bez * cd - cez * bd + dez * bc;
    double cda = cez * da + dez * ac + aez * cd;
    double dab = dez * ab + aez * bd + bez * da;
    double al = aex * aex + aey * aey + aez * aez, bl = bex * bex + bey * bey + bez * bez;
    double cl = cex * cex + cey * cey + cez * cez, dl = dex * dex + dey * dey + dez * dez;
    return (dl * abc - cl * dab) + (bl * cda - al * bcd);
}

// Each run: the predicate over every set of five points, their signs summed.
template <class Predicate> void OverSets(benchmark::State& state, Predicate predicate)
{
    // Fetched before the loop, so making the points is not part of the measured time.
    const double* p = Points().data();
    for (auto _ : state)
    {
        double s = 0;
        for (int i = 0; i < kSets; i++)
            s += predicate(p + 15 * i);
        // The sum has no other use; without this the compiler could drop the predicate calls that
        // feed it.
        benchmark::DoNotOptimize(s);
    }
    state.SetItemsProcessed(state.iterations() * kSets);
}

void BM_Orient3dPlain(benchmark::State& state)
{
    OverSets(state, [](const double* q) { return PlainOrient3d(q, q + 3, q + 6, q + 9); });
}

// The same determinant behind a call, as the library's predicate is: shows
// how much of the ratio is the call itself.
__attribute__((noinline)) double CalledOrient3d(const double* a, const double* b, const double* c,
                                                const double* d)
{
    return PlainOrient3d(a, b, c, d);
}

void BM_Orient3dPlainCall(benchmark::State& state)
{
    OverSets(state, [](const double* q) { return CalledOrient3d(q, q + 3, q + 6, q + 9); });
}

void BM_Orient3dExact(benchmark::State& state)
{
    // Made once outside the timed loop and captured as a pointer, so the run measures the
    // predicate and not its setup. It has to stay alive until OverSets returns.
    vsy_Pred* pred = vsy_PredBegin();
    OverSets(state,
             [pred](const double* q) { return vsy_PredOrient3d(pred, q, q + 3, q + 6, q + 9); });
    vsy_PredEnd(pred);
}

void BM_InSpherePlain(benchmark::State& state)
{
    // Here all 15 doubles of a set are used; the fifth point starts at q + 12.
    OverSets(state, [](const double* q) { return PlainInSphere(q, q + 3, q + 6, q + 9, q + 12); });
}

void BM_InSphereExact(benchmark::State& state)
{
    vsy_Pred* pred = vsy_PredBegin();
    OverSets(state, [pred](const double* q)
             { return vsy_PredInSphere(pred, q, q + 3, q + 6, q + 9, q + 12); });
    vsy_PredEnd(pred);
}

BENCHMARK(BM_Orient3dPlain);
BENCHMARK(BM_Orient3dPlainCall);
BENCHMARK(BM_Orient3dExact);
BENCHMARK(BM_InSpherePlain);
BENCHMARK(BM_InSphereExact);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    BenchRatio::RatioReporter reporter({BenchRatio::BenchmarkName, BenchRatio::CpuTime});
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A pair for which the reporter holds no ratio prints nothing, since the result is tested
    // before it is read.
    auto ratio = [&](const char* exact, const char* plain) {
        if (auto r = reporter.Ratio(exact, plain))
            std::printf("%s / %s = %.2f\n", exact, plain, *r);
    };
    ratio("BM_Orient3dExact", "BM_Orient3dPlain");
    ratio("BM_Orient3dExact", "BM_Orient3dPlainCall");
    ratio("BM_InSphereExact", "BM_InSpherePlain");
    benchmark::Shutdown();
    return 0;
}
