// Integration rules: exactness on monomials up to each rule's degree,
// against integrals computed here independently of the stored tables, and
// the stored spot values.
#include "vis_intrule.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_intrule
{

namespace
{
// One integration point after rule() has merged the library's weight factors and, for the pyramid,
// mapped it to physical space. Coordinates a shape lacks stay 0, which the monomial sums rely on.
struct QPoint
{
    double x[3];
    double w; // product of the factors
};

// n-point Gauss-Legendre rule to full precision (Newton on P_n).
std::vector<std::pair<double, double>> legendre(int n)
{
    std::vector<std::pair<double, double>> r;
    for (int i = 0; i < n; i++)
    {
        // The cosine guess lies close enough to the i-th root for Newton to converge to that root,
        // so the roots come out distinct and in descending order, starting near +1.
        double x = std::cos(M_PI * (i + 0.75) / (n + 0.5)), dp = 0;
        for (int it = 0; it < 100; it++)
        {
            double p0 = 1, p1 = x;
            for (int k = 2; k <= n; k++)
            {
                // Three-term recurrence: k P_k = (2k - 1) x P_(k-1) - (k - 1) P_(k-2). After the
                // loop p1 holds P_n and p0 holds P_(n-1), the pair the derivative formula needs.
                double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
                p0 = p1;
                p1 = p2;
            }
            if (n == 1)
                p1 = x, p0 = 1;
            dp = n * (x * p1 - p0) / (x * x - 1);
            double dx = p1 / dp;
            x -= dx;
            if (std::fabs(dx) < 1e-16)
                break;
        }
        // Gauss weight 2 / ((1 - x^2) P_n'(x)^2). For n = 1 the root is 0 and the derivative 1,
        // giving weight 2, the length of [-1, 1].
        r.push_back({x, 2 / ((1 - x * x) * dp * dp)});
    }
    return r;
}

double fact(int n)
{
    // Both 0 and 1 give 1, so a zero exponent drops out of the simplex formulas below.
    return n <= 1 ? 1 : n * fact(n - 1);
}

double lineInt(int a)
{
    // Integral of x^a over [-1, 1]: odd powers cancel by symmetry, even ones give 2/(a + 1), for
    // example 2/3 for a = 2.
    return a % 2 ? 0.0 : 2.0 / (a + 1);
}

// Exact integral of x^a y^b z^c over each reference domain.
double exact(int shape, int a, int b, int c)
{
    switch (shape)
    {
    case 1:
        return lineInt(a);
    case 2:
        // Unit triangle with legs on the axes; a = b = 0 gives 0!0!/2! = 1/2, its area. The
        // tetrahedron case works alike and gives 1/6, and the wedge multiplies the triangle by a
        // line, giving volume 1.
        return fact(a) * fact(b) / fact(a + b + 2);
    case 3:
        return lineInt(a) * lineInt(b);
    case 4:
        return fact(a) * fact(b) * fact(c) / fact(a + b + c + 3);
    case 6:
        return fact(a) * fact(b) / fact(a + b + 2) * lineInt(c);
    case 7:
        return lineInt(a) * lineInt(b) * lineInt(c);
    case 5:
    {
        // square section of half-width h = (1 - z)/2 at height z
        if (a % 2 || b % 2)
            return 0.0;
        double s = 0;
        // The integrand is a polynomial in z of degree a + b + c + 2. Twelve points are exact up
        // to degree 23, far beyond what the pyramid cases ask for, so this counts as the exact
        // value. With all exponents 0 it yields the volume 8/3.
        for (auto& g : legendre(12))
        {
            double z = g.first, h = (1 - z) / 2;
            s += g.second * std::pow(z, c) * 2 * std::pow(h, a + 1) / (a + 1) * 2 *
                 std::pow(h, b + 1) / (b + 1);
        }
        return s;
    }
    }
    return 0;
}

std::vector<QPoint> rule(int shape, int kind, int n)
{
    std::vector<QPoint> pts;
    // A negative n selects a different rule with the same number of points. The loop needs the
    // magnitude, while the library calls below still receive the signed value.
    int count = n < 0 ? -n : n;
    if (shape == 6 && (n == -6 || n == -9))
        count = -n;
    for (int i = 0; i < count; i++)
    {
        QPoint q = {{0, 0, 0}, 1};
        // Factors start at 1 because a line rule fills only w[0] and a surface rule only two
        // entries; the untouched ones must be neutral in the product.
        double w[3] = {1, 1, 1};
        if (shape == 1)
            vis_GaussPoint(kind, i, n, &q.x[0], &w[0]);
        else if (shape == 2 || shape == 3)
            vis_SurfGaussPoint(kind, shape, i, n, q.x, w);
        else
            vis_SolidGaussPoint(shape, i, n, q.x, w);
        q.w = w[0] * w[1] * w[2];
        if (shape == 5)
        {
            // to the physical pyramid: x(1 - z)/2, y(1 - z)/2, z
            double h = (1 - q.x[2]) / 2;
            q.x[0] *= h;
            q.x[1] *= h;
            // h * h is the Jacobian of the map: x and y each shrink by h while z is unchanged.
            // Without it the weights would measure the cube the points are given in, not the
            // pyramid.
            q.w *= h * h;
        }
        pts.push_back(q);
    }
    return pts;
}

// One rule and the highest total degree it must integrate. kind matters for lines and surfaces
// only; rule() does not pass it on for solids, whose entries carry 0.
struct RuleCase
{
    int shape, kind, n, degree;
    double tol;
};

// Every monomial of total degree up to the rule's is integrated exactly.
TEST(KitElemRule, ExactOnMonomials)
{
    std::vector<RuleCase> cases;
    // An n-point Gauss rule is exact to degree 2n - 1, so 4 points reach 7. The Lobatto rules of
    // kind 2 fix both end points and lose two degrees, so 4 points reach 5.
    for (int n = 1; n <= 8; n++)
        cases.push_back({1, 1, n, 2 * n - 1, 1e-9});
    for (int n = 2; n <= 10; n++)
        cases.push_back({1, 2, n, 2 * n - 3, n >= 6 && n <= 8 ? 1e-7 : 1e-9});
    const RuleCase fixed[] = {
        {2, 1, 1, 1, 1e-9},
        {2, 1, 3, 2, 1e-9},
        {2, 1, -3, 2, 1e-9},
        {2, 1, 4, 3, 1e-9},
        {2, 1, 6, 4, 1e-9},
        {2, 1, 7, 5, 1e-9},
        {3, 1, 1, 1, 1e-9},
        {3, 1, 4, 3, 1e-9},
        {3, 1, 9, 5, 1e-9},
        {3, 1, 16, 7, 2e-9},
        {4, 0, 1, 1, 1e-9},
        {4, 0, 4, 2, 1e-9},
        {4, 0, 5, 3, 1e-9},
        {4, 0, 11, 3, 1e-9},
        {5, 0, 1, 1, 1e-9},
        {5, 0, 5, 2, 1e-9},
        {5, 0, 13, 2, 1e-9},
        {5, 0, 8, 1, 1e-9},
        {5, 0, 27, 3, 1e-9},
        {6, 0, 1, 1, 1e-9},
        {6, 0, 2, 1, 1e-9},
        {6, 0, 6, 2, 1e-9},
        {6, 0, -6, 2, 1e-9},
        {6, 0, 9, 2, 1e-9},
        {6, 0, -9, 2, 1e-9},
        {6, 0, 18, 4, 1e-9},
        {6, 0, 21, 5, 1e-9},
        {7, 0, 1, 1, 1e-9},
        // the ten stored digits of the 4-point weights count once per direction
        {7, 0, 8, 3, 1e-9},
        {7, 0, 27, 5, 1e-9},
        {7, 0, 64, 7, 3e-9},
        // nodal rules
        {2, 2, 3, 1, 1e-15},
        {2, 2, 6, 2, 1e-15},
        {3, 2, 4, 1, 1e-15},
        {3, 2, 9, 3, 1e-15},
    };
    cases.insert(cases.end(), std::begin(fixed), std::end(fixed));
    for (const RuleCase& c : cases)
    {
        std::vector<QPoint> pts = rule(c.shape, c.kind, c.n);
        int dims = c.shape == 1 ? 1 : (c.shape == 2 || c.shape == 3) ? 2 : 3;
        // The bounds on b and e keep a + b + e within the degree and pin the exponents of missing
        // dimensions to 0. Degree 2 on a triangle thus tests six monomials, from 1 to x^2.
        for (int a = 0; a <= c.degree; a++)
            for (int b = 0; b <= (dims > 1 ? c.degree - a : 0); b++)
                for (int e = 0; e <= (dims > 2 ? c.degree - a - b : 0); e++)
                {
                    double s = 0;
                    // An unused coordinate contributes pow(0, 0), which is 1, so the same product
                    // serves one, two and three dimensions.
                    for (const QPoint& q : pts)
                        s += q.w * std::pow(q.x[0], a) * std::pow(q.x[1], b) * std::pow(q.x[2], e);
                    EXPECT_NEAR(s, exact(c.shape, a, b, e), c.tol)
                        << "shape " << c.shape << " kind " << c.kind << " n " << c.n << " monomial "
                        << a << " " << b << " " << e;
                }
    }
}

// The stored 13-point pyramid rule misses z^3, by the amount it always has.
TEST(KitElemRule, PyramidThirteenPointsDegree)
{
    std::vector<QPoint> pts = rule(5, 0, 13);
    double s = 0;
    for (const QPoint& q : pts)
        s += q.w * std::pow(q.x[2], 3);
    // The exact value is -0.8. The test pins the size of the miss between 2.5e-4 and 2.7e-4, so it
    // also fails if the stored table becomes more accurate.
    EXPECT_NEAR(std::fabs(s - exact(5, 0, 0, 3)), 2.6e-4, 0.1e-4);
}

TEST(KitElemRule, SpotValues)
{
    double x = -5, w = -5;
    vis_GaussPoint(1, 0, 1, &x, &w);
    EXPECT_EQ(x, 0.0);
    EXPECT_EQ(w, 2.0);
    x = w = -5;
    // Kind 2 has no 1-point or 11-point rule and kind 1 no 9-point rule. None of the three calls
    // may write, so the -5 markers must survive them all.
    vis_GaussPoint(2, 0, 1, &x, &w);
    vis_GaussPoint(1, 0, 9, &x, &w);
    vis_GaussPoint(2, 0, 11, &x, &w);
    EXPECT_EQ(x, -5.0);
    EXPECT_EQ(w, -5.0);

    // Simpson's rule on two halves of [-1, 1]: each half has weights 1/6, 2/3, 1/6, and the shared
    // midpoint adds up to 1/3. The total is 2. Kind 3 is not among the monomial cases.
    const double simpson[5][2] = {
        {-1, 1.0 / 6}, {-0.5, 2.0 / 3}, {0, 1.0 / 3}, {0.5, 2.0 / 3}, {1, 1.0 / 6}};
    for (int i = 0; i < 5; i++)
    {
        vis_GaussPoint(3, i, 5, &x, &w);
        EXPECT_DOUBLE_EQ(x, simpson[i][0]);
        EXPECT_DOUBLE_EQ(w, simpson[i][1]);
    }

    double w8[8], x8[8];
    for (int i = 0; i < 8; i++)
        vis_GaussPoint(1, i, 8, &x8[i], &w8[i]);
    for (int i = 0; i < 8; i++)
    {
        EXPECT_GT(w8[i], 0);
        // Exact equality is intended: mirrored points must carry identical stored digits, not
        // merely close ones.
        EXPECT_EQ(w8[i], w8[7 - i]);
        EXPECT_EQ(x8[i], -x8[7 - i]);
    }
    // the 9-point Lobatto ends were stored with different lengths
    vis_GaussPoint(2, 0, 9, &x, &w);
    EXPECT_EQ(w, 0.027777777777);
    vis_GaussPoint(2, 8, 9, &x, &w);
    EXPECT_EQ(w, 0.02777777777777);

    double xyz[3], f[3];
    // The first direction runs fastest: 13 = 1 + 3 * 1 + 9 * 1 is the centre point, and 5 = 2 + 3
    // * 1 + 9 * 0 gives the indices (2, 1, 0) checked next.
    vis_SolidGaussPoint(7, 13, 27, xyz, f);
    EXPECT_EQ(xyz[0], 0.0);
    EXPECT_EQ(xyz[1], 0.0);
    EXPECT_EQ(xyz[2], 0.0);
    EXPECT_EQ(f[0], 0.888888888888889);
    EXPECT_EQ(f[2], 0.888888888888889);
    vis_SolidGaussPoint(7, 5, 27, xyz, f);
    EXPECT_GT(xyz[0], 0.7); // direction indices (2, 1, 0)
    EXPECT_EQ(xyz[1], 0.0);
    EXPECT_LT(xyz[2], -0.7);

    vis_SolidGaussPoint(6, 4, 6, xyz, f);
    EXPECT_EQ(xyz[0], 1.0 / 6.0);
    EXPECT_EQ(xyz[1], 2.0 / 3.0);
    EXPECT_EQ(xyz[2], 0.5773502691896258);
    // The three factors multiply to 1/6, the share of one of six equal points in the wedge's
    // volume of 1.
    EXPECT_EQ(f[0], 1.0 / 3.0);
    EXPECT_EQ(f[1], 0.5);
    EXPECT_EQ(f[2], 1.0);

    double xy[2], f2[2];
    vis_TriGaussPoint(0, 4, xy, f2);
    // Some rules have a negative weight, here and in the 5-point tetrahedron rule, so code using
    // them cannot assume positive weights.
    EXPECT_EQ(f2[0], -0.5625);
    vis_SolidGaussPoint(4, 0, 5, xyz, f);
    EXPECT_EQ(f[0], -0.8);
}

// Counts outside the tables write nothing but the fixed factors.
TEST(KitElemRule, UnsupportedCounts)
{
    double xy[2] = {-5, -5}, w2[2] = {-5, -5};
    vis_TriGaussPoint(0, 5, xy, w2);
    EXPECT_EQ(xy[0], -5.0);
    EXPECT_EQ(w2[0], -5.0);
    // The constant factor is written even for an unsupported count; only the point and the first
    // factor reveal that nothing was found. The tetrahedron routine behaves alike with its last
    // two factors.
    EXPECT_EQ(w2[1], 0.5);
    double xyz[3] = {-5, -5, -5}, w3[3] = {-5, -5, -5};
    vis_TetGaussPoint(0, 6, xyz, w3);
    EXPECT_EQ(xyz[0], -5.0);
    EXPECT_EQ(w3[0], -5.0);
    EXPECT_EQ(w3[1], 1.0);
    EXPECT_EQ(w3[2], 1.0 / 6.0);
    struct Call
    {
        int shape, n;
    };
    // Through the solid dispatcher an unsupported count, or the unknown shape 9, leaves even the
    // constant factors alone.
    for (Call c : {Call{5, 6}, Call{6, 3}, Call{7, 9}, Call{9, 1}})
    {
        double p[3] = {-5, -5, -5}, w[3] = {-5, -5, -5};
        vis_SolidGaussPoint(c.shape, 0, c.n, p, w);
        for (int d = 0; d < 3; d++)
        {
            EXPECT_EQ(p[d], -5.0) << c.shape << " " << c.n;
            EXPECT_EQ(w[d], -5.0) << c.shape << " " << c.n;
        }
    }
    for (Call c : {Call{3, 5}, Call{5, 4}})
    {
        double p[2] = {-5, -5}, w[2] = {-5, -5};
        vis_SurfGaussPoint(1, c.shape, 0, c.n, p, w);
        // Both kinds write to the same buffers, so the checks below cover the two calls together.
        vis_SurfGaussPoint(2, c.shape, 0, c.n, p, w);
        EXPECT_EQ(p[0], -5.0);
        EXPECT_EQ(w[0], -5.0);
        EXPECT_EQ(w[1], -5.0);
    }
}

TEST(KitElemRule, PolygonPoints)
{
    int n = -1;
    // For shape 8 the count is one less than the second argument in both calls, 6 to 5 and 3 to 2,
    // whichever kind is asked for.
    vis_SurfRuleNum(1, 6, 8, &n);
    EXPECT_EQ(n, 5);
    vis_SurfRuleNum(2, 3, 8, &n);
    EXPECT_EQ(n, 2);
    double xy[2], w[2];
    vis_SurfGaussPoint(1, 8, 3, 5, xy, w);
    EXPECT_EQ(xy[0], 2.0 / 3.0);
    EXPECT_EQ(xy[1], 30.5);
    EXPECT_EQ(w[0], 0.5);
    EXPECT_EQ(w[1], 1.0);
}

TEST(KitElemRule, PointCounts)
{
    struct Count
    {
        int kind, i, shape, n;
    };
    // An expected -1 means the call must leave n untouched, as for kind 3 or a second argument of
    // 5.
    const Count surf[] = {{1, 1, 2, 1}, {1, 2, 2, 3}, {1, 3, 2, 6},  {1, 4, 2, 7},  {1, 1, 3, 1},
                          {1, 2, 3, 4}, {1, 3, 3, 9}, {1, 4, 3, 16}, {1, 2, 5, 4},  {2, 1, 2, 3},
                          {2, 2, 2, 6}, {2, 1, 3, 4}, {2, 2, 3, 9},  {3, 1, 2, -1}, {1, 5, 2, -1}};
    for (const Count& c : surf)
    {
        int n = -1;
        vis_SurfRuleNum(c.kind, c.i, c.shape, &n);
        EXPECT_EQ(n, c.n) << c.kind << " " << c.i << " " << c.shape;
    }
    // Rows are shapes 4 to 7, columns the first argument 1 to 4: shape 6 with 3 reads solid[2][2]
    // = 9. For shape 4 both 3 and 4 give 11 points.
    const int solid[4][4] = {{1, 4, 11, 11}, {1, 5, 13, 27}, {1, 6, 9, 18}, {1, 8, 27, 64}};
    for (int s = 4; s <= 7; s++)
        for (int i = 1; i <= 4; i++)
        {
            int n = -1;
            vis_SolidRuleNum(i, s, &n);
            EXPECT_EQ(n, solid[s - 4][i - 1]);
        }
    int n = -1;
    // A surface shape and a first argument of 0 are both rejected without writing, so one marker
    // checks both calls.
    vis_SolidRuleNum(1, 3, &n);
    vis_SolidRuleNum(0, 7, &n);
    EXPECT_EQ(n, -1);
}
} // namespace

} // namespace test_elem_intrule
