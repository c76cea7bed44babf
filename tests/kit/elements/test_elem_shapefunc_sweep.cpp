// Properties every shape function must have, over every form of shapes 1 to
// 7 with and without missing midside nodes, in both precisions: the
// Kronecker property at the nodes, partition of unity, derivative sums and
// derivatives that match central differences of the values.
#include "shapefunc_test_util.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using elemtest::Topo;
using sftest::Point;

template <typename T> void kronecker(const Topo& t, double tol)
{
    std::vector<Point> nodes = elemtest::natCoords(t);
    int n = (int)nodes.size();
    ASSERT_GT(n, 0) << elemtest::name(t);
    for (int j = 0; j < n; j++)
    {
        sftest::Eval<T> e = sftest::eval<T>(t, nodes[j]);
        for (int i = 0; i < n; i++)
            ASSERT_NEAR(e.v[i], i == j ? 1.0 : 0.0, tol)
                << elemtest::name(t) << " function " << i << " at node " << j;
    }
}

template <typename T> void unityAndSums(const Topo& t, std::mt19937& rng, double tol)
{
    int dim = sftest::dimOf(t.shape);
    for (int k = 0; k < 5; k++)
    {
        Point p = sftest::randomPoint(t.shape, rng);
        sftest::Eval<T> e = sftest::eval<T>(t, p);
        double sum = 0, ds[3] = {0, 0, 0};
        for (size_t i = 0; i < e.v.size(); i++)
        {
            sum += e.v[i];
            for (int d = 0; d < dim; d++)
                ds[d] += e.d[i * dim + d];
        }
        ASSERT_NEAR(sum, 1.0, tol) << elemtest::name(t);
        for (int d = 0; d < dim; d++)
            ASSERT_NEAR(ds[d], 0.0, tol * 10) << elemtest::name(t) << " direction " << d;
    }
}

TEST(KitElemShapeFuncSweep, KroneckerAtNodesDouble)
{
    for (const Topo& t : sftest::sweepForms(false))
        kronecker<double>(t, 1e-12);
}

TEST(KitElemShapeFuncSweep, KroneckerAtNodesFloat)
{
    for (const Topo& t : sftest::sweepForms(true))
        kronecker<float>(t, 2e-5);
}

TEST(KitElemShapeFuncSweep, UnityAndDerivativeSums)
{
    std::mt19937 rng(47);
    for (const Topo& t : sftest::sweepForms(false))
        unityAndSums<double>(t, rng, 1e-12);
    for (const Topo& t : sftest::sweepForms(true))
        unityAndSums<float>(t, rng, 2e-5);
}

TEST(KitElemShapeFuncSweep, DerivativesMatchCentralDifferences)
{
    std::mt19937 rng(4711);
    const double h = 1e-6;
    for (const Topo& t : sftest::sweepForms(false))
    {
        int dim = sftest::dimOf(t.shape);
        for (int k = 0; k < 4; k++)
        {
            Point p = sftest::randomPoint(t.shape, rng);
            sftest::Eval<double> e = sftest::eval<double>(t, p);
            for (int d = 0; d < dim; d++)
            {
                Point a = p, b = p;
                a[d] += h;
                b[d] -= h;
                sftest::Eval<double> ea = sftest::eval<double>(t, a),
                                     eb = sftest::eval<double>(t, b);
                for (size_t i = 0; i < e.v.size(); i++)
                    ASSERT_NEAR(e.d[i * dim + d], (ea.v[i] - eb.v[i]) / (2 * h), 1e-7)
                        << elemtest::name(t) << " function " << i << " direction " << d;
            }
        }
    }
}

// The float twins compute the same functions as the double forms.
TEST(KitElemShapeFuncSweep, FloatTwinMatchesDouble)
{
    std::mt19937 rng(1147);
    for (const Topo& t : sftest::sweepForms(true))
    {
        int dim = sftest::dimOf(t.shape);
        for (int k = 0; k < 3; k++)
        {
            Point p = sftest::randomPoint(t.shape, rng);
            // evaluate the double form at the float-rounded point
            Point pf = {(double)(float)p[0], (double)(float)p[1], (double)(float)p[2]};
            sftest::Eval<double> ed = sftest::eval<double>(t, pf);
            sftest::Eval<float> ef = sftest::eval<float>(t, pf);
            for (size_t i = 0; i < ed.v.size(); i++)
            {
                ASSERT_NEAR(ef.v[i], ed.v[i], 2e-5) << elemtest::name(t) << " function " << i;
                for (int d = 0; d < dim; d++)
                    ASSERT_NEAR(ef.d[i * dim + d], ed.d[i * dim + d], 2e-4)
                        << elemtest::name(t) << " function " << i << " direction " << d;
            }
        }
    }
}

// Selector 1 writes values only, 2 derivatives only, and the same numbers
// as selector 0; the array not asked for may be null.
TEST(KitElemShapeFuncSweep, SelectorsWriteOnlyWhatTheyAskFor)
{
    std::mt19937 rng(99);
    for (const Topo& t : sftest::sweepForms(false))
    {
        Point p = sftest::randomPoint(t.shape, rng);
        double xi[3] = {p[0], p[1], p[2]};
        sftest::Eval<double> all = sftest::eval<double>(t, p);
        std::vector<double> v(all.v.size(), -7.0), d(all.d.size(), -7.0);
        sftest::entry<double>(1, t, xi, v.data(), nullptr);
        EXPECT_EQ(v, all.v) << elemtest::name(t);
        sftest::entry<double>(2, t, xi, nullptr, d.data());
        EXPECT_EQ(d, all.d) << elemtest::name(t);
    }
}
} // namespace

#include "vis_intrule.h"

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_shapefunc_sweep
{

namespace
{
// Where a natural point of the shape sits in its reference element: the
// pyramid's cube coordinates collapse onto the apex.
Point physical(int shape, const Point& p)
{
    if (shape != 5)
        return p;
    double h = (1 - p[2]) / 2;
    return {p[0] * h, p[1] * h, p[2]};
}

double linearField(const Point& p)
{
    return 3 * p[0] - 2 * p[1] + 0.5 * p[2] + 1;
}

// End to end: any form evaluated at the points of each of its shape's rules
// integrates its partition of unity to the element's measure and the
// interpolant of a linear field to that field's integral.
TEST(KitElemShapeFuncEndToEnd, IntegratesOverEveryForm)
{
    const double measure[8] = {0, 0, 0.5, 4, 1.0 / 6.0, 8.0 / 3.0, 1, 8};
    const Point centroid[8] = {{0, 0, 0},          {0, 0, 0},    {1.0 / 3, 1.0 / 3, 0}, {0, 0, 0},
                               {0.25, 0.25, 0.25}, {0, 0, -0.5}, {1.0 / 3, 1.0 / 3, 0}, {0, 0, 0}};
    int checked = 0;
    for (const Topo& t : sftest::sweepForms(false))
    {
        if (t.shape < 2)
            continue;
        std::vector<Point> nodes = elemtest::natCoords(t);
        bool surface = t.shape <= 3;
        for (int kind : {1, 2})
            for (int r = 1; r <= (kind == 1 ? 4 : 2); r++)
            {
                if (!surface && kind == 2)
                    continue;
                int count = 0;
                if (surface)
                    vis_SurfRuleNum(kind, r, t.shape, &count);
                else
                    vis_SolidRuleNum(r, t.shape, &count);
                double unity = 0, field = 0;
                for (int q = 0; q < count; q++)
                {
                    Point xi = {0, 0, 0};
                    double w[3] = {1, 1, 1};
                    if (surface)
                        vis_SurfGaussPoint(kind, t.shape, q, count, xi.data(), w);
                    else
                        vis_SolidGaussPoint(t.shape, q, count, xi.data(), w);
                    double weight = w[0] * w[1] * w[2];
                    if (t.shape == 5)
                        weight *= (1 - xi[2]) * (1 - xi[2]) / 4;
                    sftest::Eval<double> e = sftest::eval<double>(t, xi);
                    for (size_t i = 0; i < nodes.size(); i++)
                    {
                        unity += weight * e.v[i];
                        field += weight * e.v[i] * linearField(physical(t.shape, nodes[i]));
                    }
                }
                double vol = measure[t.shape];
                EXPECT_NEAR(unity, vol, 1e-8)
                    << elemtest::name(t) << " rule " << r << " kind " << kind;
                // a single layer is flat: constant through the thickness
                bool flat = t.shape >= 6 && (t.maxj & 0xFFFF) == 0 && t.maxk == 1;
                if (!flat)
                {
                    EXPECT_NEAR(field, vol * linearField(centroid[t.shape]), 1e-8)
                        << elemtest::name(t) << " rule " << r << " kind " << kind;
                }
                checked++;
            }
    }
    EXPECT_GT(checked, 1000);
}
} // namespace

} // namespace test_elem_shapefunc_sweep
