// The sum of three curves through the derived-curve computation the dialog
// uses (NGComputeDerivedCurve), and through the evaluator point by point
// (one virtual call per point, the old way), against a plain loop adding
// the same three arrays beside a copy of the abscissae, in the same run,
// for curves of growing length.
// All three must give the same values; each row prints the ratios to the
// loop (fastest of 5), which a cost that grows as the curve does keeps
// flat.
#include "NGDerivedCurveEvaluators.h"

#include "XJONumericArrays.h"

#include "bench_common.h"

#include <cmath>
#include <cstdio>
#include <vector>

namespace bench_derived_curve
{
struct Curves
{
    XJFloatArray a, b, c;
    explicit Curves(int n)
    {
        a.SetSize(n, -1, true);
        b.SetSize(n, -1, true);
        c.SetSize(n, -1, true);
        for (int i = 0; i < n; ++i)
        {
            a[i] = std::sin(i * 1e-3f);
            b[i] = 0.5f * i;
            c[i] = -float(i % 97);
        }
    }
};

// The abscissae are copied into x and the values made in y, both reused
// from run to run as the loop's arrays are.
bool Computed(const Curves& d, XJFloatArray& x, XJFloatArray& y)
{
    const std::vector<NGDerivedCurveSource> left = {
        {XJString("a"), &d.a, &d.a}, {XJString("b"), &d.a, &d.b}, {XJString("c"), &d.a, &d.c}};
    return NGComputeDerivedCurve(NGDerivedCurveOperator::kAdd, left, {}, x, y, nullptr);
}

void PointByPoint(const Curves& d, std::vector<float>& out)
{
    NGDerivedCurveEvaluatorSum sum;
    sum.AddCurve(&d.a, 1.0f);
    sum.AddCurve(&d.b, 1.0f);
    sum.AddCurve(&d.c, 1.0f);
    const NGAbstractDerivedCurveEvaluator& e = sum;
    const int n = d.a.GetNumItems();
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = e.Evaluate(i);
}

// The same job: the abscissae (here the first curve's values) copied, the
// sum made.
void PlainLoop(const Curves& d, std::vector<float>& x, std::vector<float>& out)
{
    const float* a = d.a.GetData();
    const float* b = d.b.GetData();
    const float* c = d.c.GetData();
    const int n = d.a.GetNumItems();
    x.assign(a, a + n);
    out.resize(size_t(n));
    for (int i = 0; i < n; ++i)
        out[size_t(i)] = ((0.0f + a[i]) + b[i]) + c[i];
}
} // namespace bench_derived_curve

int main()
{
    using namespace bench_derived_curve;
    std::printf("sum of three curves (fastest of 5; ratios to the plain loop)\n");
    bool allSame = true;
    for (int n = 10000; n <= 1000000; n *= 10)
    {
        const Curves d(n);
        XJFloatArray computedX, computed;
        std::vector<float> single, loopX, loop;
        bool ok = true;
        const double tComputed =
            BenchCommon::MinSeconds([&] { return Computed(d, computedX, computed); }, &ok, 5);
        const double tSingle = BenchCommon::MinSeconds([&] { PointByPoint(d, single); }, nullptr, 5);
        const double tLoop = BenchCommon::MinSeconds([&] { PlainLoop(d, loopX, loop); }, nullptr, 5);
        const bool same = ok && computed.GetNumItems() == n && computedX.GetNumItems() == n &&
                          single == loop &&
                          std::vector<float>(computed.GetData(), computed.GetData() + n) == loop &&
                          std::vector<float>(computedX.GetData(), computedX.GetData() + n) == loopX;
        allSame = allSame && same;
        if (!same)
        {
            std::printf("%8d points: the values differ, no ratio\n", n);
            continue;
        }
        std::printf("%8d points: computed %8.3f ms (ratio %5.2f), point by point %8.3f ms (ratio %5.2f), "
                    "plain loop %8.3f ms\n",
                    n, 1e3 * tComputed, tComputed / tLoop, 1e3 * tSingle, tSingle / tLoop, 1e3 * tLoop);
    }
    return allSame ? 0 : 1;
}
