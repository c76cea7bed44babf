// Serendipity node values written out as full grids.
#include "vis_natcoords.h"
#include "vis_rewrite.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_rewrite_serendip
{

namespace
{
// Pairs the two node layouts of one element: ns and sx describe the serendipity form, nf and fx
// the full grid. Tests match nodes between the two by natural position instead of by assumed
// numbering.
struct Grid
{
    int ns, nf;
    std::vector<std::array<double, 3>> sx, fx;
};

Grid grid(int shape, int n)
{
    // Surfaces (shapes 2 and 3) have no third direction, so their full form keeps a third order of
    // 0, while solids repeat n there.
    Grid g;
    int fk = shape >= 4 ? n : 0;
    vis_ElemNodeNum(shape, n, 0, 0, &g.ns);
    vis_ElemNodeNum(shape, n, n, fk, &g.nf);
    g.sx.resize(g.ns);
    g.fx.resize(g.nf);
    // The vectors must be sized before these calls, which write straight into them. The cast works
    // because a std::array of three doubles is laid out like one double[3] row.
    vis_ElemNatCoords(shape, n, 0, 0, reinterpret_cast<double(*)[3]>(g.sx.data()));
    vis_ElemNatCoords(shape, n, n, fk, reinterpret_cast<double(*)[3]>(g.fx.data()));
    return g;
}

bool near3(const std::array<double, 3>& a, const double b[3])
{
    // An absolute tolerance, because thirds reached by different arithmetic may differ in their
    // last bits. Distinct nodes of the small orders used here lie far further apart than 1e-9.
    return std::fabs(a[0] - b[0]) < 1e-9 && std::fabs(a[1] - b[1]) < 1e-9 &&
           std::fabs(a[2] - b[2]) < 1e-9;
}

// Full-grid node at a natural point, -1 when there is none.
int fullAt(const Grid& g, const double x[3])
{
    for (int p = 0; p < g.nf; p++)
        if (near3(g.fx[p], x))
            return p;
    // Callers must test for -1 before indexing, as checkRow does with its assertion.
    return -1;
}

TEST(KitElemSerendip, EightNodeQuadrilateralOrder)
{
    // Each source value equals its own index, so dst spells out the permutation directly.
    float src[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    float dst[9];
    vis_SurfSerendipToFullf(3, 3, 0, 1, src, dst);
    // Corners weigh -1/4 and midsides 1/2, which gives -1.5 + 11 = 9.5 for these values.
    const float centre = -0.25f * (0 + 1 + 2 + 3) + 0.5f * (4 + 5 + 6 + 7);
    // Read as three grid rows: 0 4 1 along edge 0, then 7 centre 5, then 3 6 2. The last row runs
    // from corner 3 to corner 2, against the cyclic corner order.
    const float want[9] = {0, 4, 1, 7, centre, 5, 3, 6, 2};
    for (int i = 0; i < 9; i++)
        EXPECT_FLOAT_EQ(dst[i], want[i]) << i;
}

TEST(KitElemSerendip, LinearFormsOnlyReorder)
{
    // Corners come in cyclic order and leave in row order, so the last two swap. The hexahedron
    // below does the same in each of its two layers.
    float q[4] = {10, 11, 12, 13}, qd[4];
    vis_SurfSerendipToFullf(3, 0, 0, 1, q, qd);
    EXPECT_EQ(std::vector<float>(qd, qd + 4), (std::vector<float>{10, 11, 13, 12}));
    float h[8] = {0, 1, 2, 3, 4, 5, 6, 7}, hd[8];
    vis_ElemSerendipToFullf(7, 2, 0, 0, 1, h, hd);
    EXPECT_EQ(std::vector<float>(hd, hd + 8), (std::vector<float>{0, 1, 3, 2, 4, 5, 7, 6}));
}

// Random node values: every full-grid node not named below carries the
// serendipity interpolation at its natural point, component by component.
TEST(KitElemSerendip, FullNodesInterpolate)
{
    // A fixed seed keeps the node values the same from run to run with a given standard library.
    std::mt19937 rng(106);
    std::uniform_real_distribution<float> u(-1, 1);
    const int ncomp = 2;
    for (int shape = 2; shape <= 7; shape++)
        for (int n : {2, 3, 4})
        {
            SCOPED_TRACE("shape " + std::to_string(shape) + " n " + std::to_string(n));
            Grid g = grid(shape, n);
            // Components are interleaved: component c of node q sits at q * ncomp + c, in src and
            // dst alike.
            std::vector<float> src(g.ns * ncomp), dst(g.nf * ncomp);
            for (float& v : src)
                v = u(rng);
            vis_ElemSerendipToFullf(shape, n, 0, 0, ncomp, src.data(), dst.data());
            std::vector<double> N(g.ns);
            for (int p = 0; p < g.nf; p++)
            {
                const double* x = g.fx[p].data();
                // Marks the nodes whose value is not the plain interpolation. They are skipped
                // here, and their weights are checked by the checkRow tests further down.
                bool special = false;
                int zero = 0, third = 0;
                for (int k = 0; k < 3; k++)
                {
                    // The comparison adds 0 or 1, so zero and third count the coordinates equal to
                    // 0 and to 1/3.
                    zero += std::fabs(x[k]) < 1e-9;
                    third += std::fabs(x[k] - 1.0 / 3.0) < 1e-9;
                }
                // Ignores x[2], so for the wedge it matches the centres of both end triangles as
                // well as the two axis nodes between them.
                const bool xyThirds =
                    std::fabs(x[0] - 1.0 / 3.0) < 1e-9 && std::fabs(x[1] - 1.0 / 3.0) < 1e-9;
                // centres of cubic triangles (tetrahedron faces: one zero and
                // two thirds, or three thirds) and the cubic wedge's axis
                if (n == 4 && (shape == 2 || shape == 6))
                    special = xyThirds;
                if (n == 4 && shape == 4)
                    special = (zero == 1 && third == 2) || third == 3;
                // The base centre of the quadratic pyramid, which takes the mean of the four
                // corners instead; see QuadraticPyramidBaseCentre.
                if (shape == 5 && n == 3 && std::fabs(x[0]) < 1e-9 && std::fabs(x[1]) < 1e-9 &&
                    std::fabs(x[2] + 1) < 1e-9)
                    special = true;
                if (special)
                    continue;
                if (shape <= 3)
                    vis_ElemShapeFunc2D(1, shape, n, 0, x, N.data(), nullptr);
                else
                    vis_ElemShapeFunc3D(1, shape, n, 0, 0, x, N.data(), nullptr);
                for (int c = 0; c < ncomp; c++)
                {
                    double want = 0;
                    for (int q = 0; q < g.ns; q++)
                        want += N[q] * src[q * ncomp + c];
                    // The element routine works on floats while want is summed in double, so the
                    // tolerance has to leave room for single-precision rounding.
                    ASSERT_NEAR(dst[p * ncomp + c], want, 2e-5) << "node " << p;
                }
            }
        }
}

// One term of an expected row. The source node is named by position, so the tables below do not
// depend on how serendipity nodes are numbered.
struct Weight
{
    double x[3]; // serendipity node at this natural point
    double w;
};

// dst at the full node of natural point at, against explicit weights.
void checkRow(int shape, int n, const double at[3], const std::vector<Weight>& weights)
{
    Grid g = grid(shape, n);
    // The seed differs for each shape and order, for example 24 for the cubic triangle.
    std::mt19937 rng(shape * 10 + n);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<float> src(g.ns), dst(g.nf);
    for (float& v : src)
        v = u(rng);
    vis_ElemSerendipToFullf(shape, n, 0, 0, 1, src.data(), dst.data());
    int p = fullAt(g, at);
    // A fatal assertion in a helper ends only the helper; a caller looping over several rows still
    // goes on to the next one.
    ASSERT_GE(p, 0);
    double want = 0, sum = 0;
    for (const Weight& w : weights)
    {
        int q = -1;
        for (int i = 0; i < g.ns; i++)
            if (near3(g.sx[i], w.x))
                q = i;
        // Catches a mistyped position in a weight table, which would otherwise index src with -1.
        ASSERT_GE(q, 0) << w.x[0] << " " << w.x[1] << " " << w.x[2];
        want += w.w * src[q];
        sum += w.w;
    }
    // Weights must add up to one, or a constant field would not stay constant at this node. It
    // also guards the tables against typing errors.
    EXPECT_NEAR(sum, 1.0, 1e-12);
    EXPECT_NEAR(dst[p], want, 2e-6) << shape << " " << n;
}

const double t1 = 1.0 / 3.0, t2 = 2.0 / 3.0;

TEST(KitElemSerendip, CubicTriangleCentres)
{
    // Three corners and six edge nodes give 3 * (-11/48) + 6 * (9/32) = -11/16 + 27/16 = 1.
    const double a = -11.0 / 48.0, b = 9.0 / 32.0;
    const double at[3] = {t1, t1, 0};
    std::vector<Weight> tri = {{{0, 0, 0}, a},  {{1, 0, 0}, a},  {{0, 1, 0}, a},
                               {{t1, 0, 0}, b}, {{t2, 0, 0}, b}, {{t2, t1, 0}, b},
                               {{t1, t2, 0}, b}, {{0, t1, 0}, b}, {{0, t2, 0}, b}};
    checkRow(2, 4, at, tri);
    // the same face as the base of the cubic tetrahedron
    checkRow(4, 4, at, tri);
    // its slanted face
    const double sl[3] = {t1, t1, t1};
    checkRow(4, 4, sl,
             {{{1, 0, 0}, a},
              {{0, 1, 0}, a},
              {{0, 0, 1}, a},
              {{t2, t1, 0}, b},
              {{t1, t2, 0}, b},
              {{0, t2, t1}, b},
              {{0, t1, t2}, b},
              {{t2, 0, t1}, b},
              {{t1, 0, t2}, b}});
    // the wedge's bottom and top triangles
    for (double z : {-1.0, 1.0})
    {
        // A copy per end keeps tri itself at z = 0. Only nodes of the same end triangle carry
        // weight.
        std::vector<Weight> w = tri;
        for (Weight& e : w)
            e.x[2] = z;
        const double c[3] = {t1, t1, z};
        checkRow(6, 4, c, w);
    }
}

TEST(KitElemSerendip, QuadraticPyramidBaseCentre)
{
    double nat[5][3];
    vis_ElemNatCoords(5, 2, 0, 0, nat);
    // The midpoint of the diagonal between corners 0 and 2, taken from the linear form so that no
    // base coordinates are written in here.
    const double at[3] = {(nat[0][0] + nat[2][0]) / 2, (nat[0][1] + nat[2][1]) / 2, nat[0][2]};
    std::vector<Weight> w;
    // Only the corners count; the midside nodes of the base have weight zero and are left out.
    for (int i = 0; i < 4; i++)
        w.push_back({{nat[i][0], nat[i][1], nat[i][2]}, 0.25});
    checkRow(5, 3, at, w);
}

TEST(KitElemSerendip, CubicWedgeAxisNodes)
{
    for (int side = 0; side < 2; side++)
    {
        // zn is the end triangle nearer to the axis node and zf the farther one, so the second
        // pass mirrors the first.
        const double z = side ? t1 : -t1, zn = side ? 1.0 : -1.0, zf = -zn;
        std::vector<Weight> w;
        const double corners[3][2] = {{0, 0}, {1, 0}, {0, 1}};
        const double edges[6][2] = {{t1, 0}, {t2, 0}, {t2, t1}, {t1, t2}, {0, t1}, {0, t2}};
        for (const auto& c : corners)
        {
            // Per corner -3/8 - 3/16 + 1/3 = -11/48, and per edge position below 3/16 + 3/32 =
            // 9/32. These are the totals of the cubic triangle centre, so the whole row again sums
            // to one.
            w.push_back({{c[0], c[1], zn}, -3.0 / 8.0});
            w.push_back({{c[0], c[1], zf}, -3.0 / 16.0});
            w.push_back({{c[0], c[1], z}, 1.0 / 3.0});
        }
        for (const auto& e : edges)
        {
            w.push_back({{e[0], e[1], zn}, 3.0 / 16.0});
            w.push_back({{e[0], e[1], zf}, 3.0 / 32.0});
        }
        const double at[3] = {t1, t1, z};
        checkRow(6, 4, at, w);
    }
}

TEST(KitElemSerendip, TwentySevenNodeCentre)
{
    std::vector<Weight> w;
    Grid g = grid(7, 3);
    // Nodes 0 to 7 are the corners and the other twelve the midsides: 8 * (-1/4) + 12 * (1/4) = 1.
    for (int q = 0; q < g.ns; q++)
        w.push_back({{g.sx[q][0], g.sx[q][1], g.sx[q][2]}, q < 8 ? -0.25 : 0.25});
    const double at[3] = {0, 0, 0};
    checkRow(7, 3, at, w);
}

// An edge flagged without its midside node is filled from its ends first.
TEST(KitElemSerendip, FlaggedEdgesAreFilledFirst)
{
    // 8-node quadrilateral without the midside of edge 0: 7 values
    float src[7] = {0, 2, 4, 6, 10, 20, 30};
    // With edge 0 absent, entries 4 to 6 of src belong to edges 1, 2 and 3. The missing value is
    // (0 + 2) / 2 = 1, and it then enters the centre: -3 + 30.5 = 27.5.
    float dst[9];
    vis_SurfSerendipToFullf(3, 3, 1 << 16, 1, src, dst);
    EXPECT_FLOAT_EQ(dst[1], 1.0f); // between corners 0 and 1
    EXPECT_FLOAT_EQ(dst[5], 10.0f);
    EXPECT_FLOAT_EQ(dst[7], 20.0f);
    EXPECT_FLOAT_EQ(dst[3], 30.0f);
    EXPECT_FLOAT_EQ(dst[4], -0.25f * 12 + 0.5f * (1 + 10 + 20 + 30));
}

TEST(KitElemSerendip, UnsupportedWritesNothing)
{
    // The source is all zeros and the target all -7, so even a copied zero would show up as a
    // write.
    float src[64] = {}, dst[64];
    for (float& v : dst)
        v = -7;
    vis_ElemSerendipToFullf(7, 5, 0, 0, 1, src, dst);
    vis_ElemSerendipToFullf(1, 3, 0, 0, 1, src, dst);
    vis_SurfSerendipToFullf(7, 3, 0, 1, src, dst);
    for (float v : dst)
        EXPECT_EQ(v, -7.0f);
}

} // namespace
} // namespace test_elem_rewrite_serendip
