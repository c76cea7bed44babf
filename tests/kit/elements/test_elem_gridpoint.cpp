#include "test_elem_subcell_util.h"
#include "vis_gridpoint.h"
#include "vis_natcoords.h"
#include "vis_shape.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace test_elem_gridpoint
{
using namespace subcelltest;

/* A fixed affine map of natural space; its image of a grid is an affine grid. */
void affine(const double p[3], float out[3])
{
    out[0] = (float)(2 * p[0] - p[1] + 0.5 * p[2] + 3);
    out[1] = (float)(p[0] + 3 * p[1] - 1);
    out[2] = (float)(-p[0] + p[1] + 2 * p[2]);
}

std::vector<float> affineCoords(const std::vector<P3>& nat)
{
    std::vector<float> x(nat.size() * 3 + 3);
    for (size_t q = 0; q < nat.size(); q++)
        affine(nat[q].data(), &x[3 * q]);
    return x;
}

/* Grid nodes in grid order; low orders in the library's own node order. */
std::vector<P3> nodesOf(const Grid& g)
{
    if (g.a > 4 || g.b > 4 || g.c > 4)
        return gridNat(g);
    int n = 0;
    vis_ElemNodeNum(g.shape, g.a, g.b, g.c, &n);
    std::vector<float> f(3 * n + 3);
    vis_ElemNatCoordsf(g.shape, g.a, g.b, g.c, reinterpret_cast<float(*)[3]>(f.data()));
    std::vector<P3> v(n);
    for (int q = 0; q < n; q++)
        v[q] = {f[3 * q], f[3 * q + 1], f[3 * q + 2]};
    return v;
}

const float (*pts(const std::vector<float>& v))[3]
{
    return reinterpret_cast<const float(*)[3]>(v.data());
}

// Positions on affine elements are the affine image of the natural point,
// on grids and on low-order elements alike. Grids are full-grid forms: a
// triangle's maxj is its maxi, a tetrahedron's maxj and maxk too.
TEST(KitElemGridPoint, PositionsOnAffineElements)
{
    const Grid cases[] = {
        {SYS_SHAPE_LINE, 7, 0, 0},        {SYS_SHAPE_TRIANGLE, 7, 7, 0},
        {SYS_SHAPE_QUADRILATERAL, 6, 5, 0}, {SYS_SHAPE_TETRAHEDRON, 6, 6, 6},
        {SYS_SHAPE_PENTAHEDRON, 5, 5, 6}, {SYS_SHAPE_HEXAHEDRON, 7, 7, 7},
        {SYS_SHAPE_HEXAHEDRON, 3, 3, 3},  {SYS_SHAPE_TRIANGLE, 4, 0, 0},
        {SYS_SHAPE_QUADRILATERAL, 3, 3, 0},
    };
    Lcg rnd;
    for (const Grid& g : cases)
    {
        std::vector<float> x = affineCoords(nodesOf(g));
        for (int s = 0; s < 40; s++)
        {
            double r = rnd.next(), u = rnd.next(), w = rnd.next();
            if (g.shape == SYS_SHAPE_TRIANGLE || g.shape == SYS_SHAPE_TETRAHEDRON ||
                g.shape == SYS_SHAPE_PENTAHEDRON)
            {
                double scale = g.shape == SYS_SHAPE_PENTAHEDRON ? r + u : r + u + w;
                if (scale > 1)
                    r /= scale, u /= scale, w = g.shape == SYS_SHAPE_PENTAHEDRON ? w : w / scale;
                if (g.shape == SYS_SHAPE_PENTAHEDRON)
                    w = 2 * w - 1;
            }
            else
                r = 2 * r - 1, u = 2 * u - 1, w = 2 * w - 1;
            double p[3] = {r, g.shape == SYS_SHAPE_LINE ? 0 : u,
                           g.shape <= SYS_SHAPE_QUADRILATERAL ? 0 : w};
            float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
            float want[3], got[3] = {-9, -9, -9}, got2[3] = {-9, -9, -9};
            affine(p, want);
            vis_ElemPointNatf(g.shape, g.a, g.b, g.c, pts(x), pf, got);
            for (int d = 0; d < 3; d++)
                EXPECT_NEAR(got[d], want[d], 1e-5) << g.shape << " " << g.a;
            if (g.shape == SYS_SHAPE_LINE)
            {
                vis_LinePointNatf(g.a, pts(x), got2, pf[0]);
                for (int d = 0; d < 3; d++)
                    EXPECT_NEAR(got2[d], want[d], 1e-5);
                float t[3], t2[3];
                vis_LineTangentNatf(g.a, pts(x), t, pf[0]);
                vis_LineDirNatf(g.a, pts(x), t2, pf[0]);
                const double len = std::sqrt(4.0 + 1.0 + 1.0);
                EXPECT_NEAR(t[0], 2 / len, 1e-6);
                EXPECT_NEAR(t[1], 1 / len, 1e-6);
                EXPECT_NEAR(t[2], -1 / len, 1e-6);
                for (int d = 0; d < 3; d++)
                    EXPECT_EQ(t2[d], t[d]);
            }
            if (g.shape == SYS_SHAPE_TRIANGLE || g.shape == SYS_SHAPE_QUADRILATERAL)
            {
                vis_ElemPointNat2Df(g.shape, g.a, g.b, pts(x), pf, got2);
                for (int d = 0; d < 3; d++)
                    EXPECT_NEAR(got2[d], want[d], 1e-5);
                // The plane of (2, 1, -1) and (-1, 3, 1) has normal (4, -1, 7)/sqrt(66).
                float nrm[3];
                vis_ElemNormalNatf(g.shape, g.a, g.b, pts(x), pf, nrm);
                const double l = std::sqrt(66.0);
                EXPECT_NEAR(nrm[0], 4 / l, 1e-6);
                EXPECT_NEAR(nrm[1], -1 / l, 1e-6);
                EXPECT_NEAR(nrm[2], 7 / l, 1e-6);
            }
        }
    }
}

TEST(KitElemGridPoint, LineTangentEdgeCases)
{
    const float two[2][3] = {{1, 2, 3}, {4, 6, 3}};
    float t0[3], t2[3];
    vis_LineTangentNatf(0, two, t0, 0.3f);
    vis_LineTangentNatf(2, two, t2, 0.3f);
    for (int d = 0; d < 3; d++)
        EXPECT_NEAR(t0[d], t2[d], 1e-7);
    EXPECT_NEAR(t0[0], 0.6f, 1e-7);
    EXPECT_NEAR(t0[1], 0.8f, 1e-7);

    const float same[6][3] = {{1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}, {1, 1, 1}};
    for (int n : {0, 2, 3, 6})
    {
        float t[3] = {7, 7, 7};
        vis_LineTangentNatf(n, same, t, 0.1f);
        for (int d = 0; d < 3; d++)
            EXPECT_EQ(t[d], 0.0f) << n;
    }
}

TEST(KitElemGridPoint, NormalFallbackAndCleaning)
{
    // Collapsed along s: the derivatives are parallel, the normal falls back
    // to a perpendicular of the r tangent.
    const float flat[4][3] = {{0, 0, 0}, {2, 0, 0}, {2, 0, 0}, {0, 0, 0}};
    const float rs[2] = {0.2f, 0.1f};
    float nrm[3];
    vis_ElemNormalNatf(SYS_SHAPE_QUADRILATERAL, 0, 0, flat, rs, nrm);
    EXPECT_EQ(nrm[0], 0.0f);
    EXPECT_NEAR(std::fabs(nrm[1]) + std::fabs(nrm[2]), 1.0, 1e-6);
    // A normal component of about 1e-13 comes back as exactly 0.
    const float tilted[3][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 1e-13f}};
    vis_ElemNormalNatf(SYS_SHAPE_TRIANGLE, 0, 0, tilted, rs, nrm);
    EXPECT_EQ(nrm[1], 0.0f);
    EXPECT_EQ(nrm[0], 0.0f);
    EXPECT_EQ(nrm[2], 1.0f);
}

// Centre values of a linear field are the field at the shape's centre.
TEST(KitElemGridPoint, CenterValues)
{
    const Grid cases[] = {
        {SYS_SHAPE_LINE, 6, 0, 0},        {SYS_SHAPE_TRIANGLE, 8, 8, 0},
        {SYS_SHAPE_QUADRILATERAL, 6, 7, 0}, {SYS_SHAPE_TETRAHEDRON, 7, 7, 7},
        {SYS_SHAPE_PENTAHEDRON, 5, 5, 6}, {SYS_SHAPE_HEXAHEDRON, 7, 7, 7},
        {SYS_SHAPE_HEXAHEDRON, 3, 3, 3},  {SYS_SHAPE_TETRAHEDRON, 3, 3, 3},
    };
    for (const Grid& g : cases)
    {
        std::vector<P3> nat = nodesOf(g);
        int n = (int)nat.size();
        std::vector<float> x = affineCoords(nat);
        std::vector<double> xd(x.begin(), x.end());
        double c[3] = {0, 0, 0}; // a line or a face sets only its own coordinates
        vis_ShapeCenterNat(g.shape, c);
        float want[3];
        affine(c, want);
        float out[4] = {-9, -9, -9, -9};
        double outd[4] = {-9, -9, -9, -9};
        vis_ElemCenterValuesf(g.shape, g.a, g.b, g.c, n, 3, x.data(), out);
        vis_ElemCenterValues(g.shape, g.a, g.b, g.c, n, 3, xd.data(), outd);
        for (int d = 0; d < 3; d++)
        {
            EXPECT_NEAR(out[d], want[d], 1e-5) << g.shape << " " << g.a;
            EXPECT_NEAR(outd[d], want[d], 1e-5) << g.shape << " " << g.a;
        }
        EXPECT_EQ(out[3], -9.0f);
    }
    const float pv[3 * 2] = {1, 10, 2, 20, 6, 60};
    float out[2];
    vis_ElemCenterValuesf(SYS_SHAPE_POINT, 0, 0, 0, 3, 2, pv, out);
    EXPECT_FLOAT_EQ(out[0], 3.0f);
    EXPECT_FLOAT_EQ(out[1], 30.0f);
}

// A polygon's maxi counts its nodes: six nodes (a closed pentagon) are
// still evaluated with the polygon's functions, not as a grid.
TEST(KitElemGridPoint, PolygonIsNotAGrid)
{
    float x[6][3], vals[6];
    for (int q = 0; q < 5; q++)
    {
        x[q][0] = (float)(2 + std::cos(1.2566370614359172 * q));
        x[q][1] = (float)(-1 + std::sin(1.2566370614359172 * q));
        x[q][2] = 0.5f;
        vals[q] = x[q][0];
    }
    for (int d = 0; d < 3; d++)
        x[5][d] = x[0][d];
    vals[5] = vals[0];
    const float centre[3] = {0, 0, 0};
    float p[3] = {-9, -9, -9}, v[1] = {-9};
    vis_ElemPointNatf(SYS_SHAPE_POLYGON, 6, 0, 0, x, centre, p);
    EXPECT_NEAR(p[0], 2.0f, 1e-5);
    EXPECT_NEAR(p[1], -1.0f, 1e-5);
    EXPECT_NEAR(p[2], 0.5f, 1e-6);
    vis_ElemCenterValuesf(SYS_SHAPE_POLYGON, 6, 0, 0, 6, 1, vals, v);
    EXPECT_NEAR(v[0], 2.0f, 1e-5);
}

// The face centre sits on a grid node, a cell's centre or a sub-triangle's
// centroid according to the node counts.
TEST(KitElemGridPoint, FaceCenterTable)
{
    struct Case
    {
        int shape, a, b;
        double r, s; // expected natural centre
    };
    const double h7 = 1.0 / 6, h8 = 1.0 / 7;
    const Case cases[] = {
        {SYS_SHAPE_TRIANGLE, 7, 7, 2 * h7, 2 * h7},              // node (2, 2)
        {SYS_SHAPE_TRIANGLE, 8, 8, (2 + 1.0 / 3) * h8, (2 + 1.0 / 3) * h8}, // upward (2, 2)
        {SYS_SHAPE_TRIANGLE, 9, 9, (2 + 2.0 / 3) / 8, (2 + 2.0 / 3) / 8},   // downward (2, 2)
        {SYS_SHAPE_TRIANGLE, 3, 0, 1.0 / 3, 1.0 / 3},
        {SYS_SHAPE_QUADRILATERAL, 6, 6, 0, 0}, // middle of cell (2, 2)
        {SYS_SHAPE_QUADRILATERAL, 5, 7, 0, 0}, // node (2, 3)
        {SYS_SHAPE_QUADRILATERAL, 6, 5, 0, 0}, // mixed parity: cell holding (0, 0)
        {SYS_SHAPE_QUADRILATERAL, 0, 0, 0, 0},
    };
    for (const Case& c : cases)
    {
        Grid g{c.shape, c.a, c.b, 0};
        std::vector<P3> nat = c.a == 0 ? std::vector<P3>() : nodesOf(g);
        if (c.a == 0) // linear quadrilateral: corner order, not grid order
            nat = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}};
        std::vector<float> x = affineCoords(nat);
        double p[3] = {c.r, c.s, 0};
        float want[3], centre[3] = {-9, -9, -9}, nrm[3] = {-9, -9, -9};
        affine(p, want);
        vis_ElemCenterNormal2Df(c.shape, c.a, c.b, pts(x), 0, nullptr, centre, 1, nrm);
        const double l = std::sqrt(66.0);
        for (int d = 0; d < 3; d++)
            EXPECT_NEAR(centre[d], want[d], 1e-5) << c.shape << " " << c.a << "x" << c.b;
        EXPECT_NEAR(nrm[0], 4 / l, 1e-6) << c.shape << " " << c.a << "x" << c.b;
        EXPECT_NEAR(nrm[2], 7 / l, 1e-6);

        // Given node normals, they are interpolated (or taken at the node).
        std::vector<float> nn(x.size());
        for (size_t q = 0; q + 2 < nn.size(); q += 3)
        {
            nn[q] = 0;
            nn[q + 1] = 0;
            nn[q + 2] = 1;
        }
        vis_ElemCenterNormal2Df(c.shape, c.a, c.b, pts(x), 1, pts(nn), centre, 1, nrm);
        EXPECT_NEAR(nrm[2], 1.0, 1e-6);
        EXPECT_NEAR(centre[0], want[0], 1e-5);
    }
}
} // namespace test_elem_gridpoint
