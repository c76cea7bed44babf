// Named values of the shape-function families, the family choice of the
// entry points, missing midside nodes and orders that write nothing.
#include "shapefunc_test_util.h"
#include "vis_midside.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_shapefunc
{

namespace
{
using elemtest::Topo;
using sftest::Point;

// Midside flag of edge 0; the flag of edge e is F << e. It is passed inside the third topology
// number together with the order, so {3, 3, F, 0} is the 8-node quadrilateral with the midside of
// edge 0 missing.
const int F = 1 << 16;
const double third = 1.0 / 3.0;

// Evaluates the form at p and keeps only the function values; tests that also need derivatives
// call sftest::eval themselves and read its d member.
std::vector<double> values(const Topo& t, const Point& p)
{
    return sftest::eval<double>(t, p).v;
}

// Checks that nodes from..to, both ends included, share one value. v is indexed without a size
// check, so it must hold at least to + 1 entries.
void expectAll(const std::vector<double>& v, int from, int to, double want, const char* what)
{
    for (int i = from; i <= to; i++)
        EXPECT_NEAR(v[i], want, 1e-14) << what << " node " << i;
}

TEST(KitElemShapeFunc, ValuesAtNamedPoints)
{
    // The expected numbers can be checked by hand, because the functions must sum to 1: three
    // corners at -2/3 and six edge nodes at 1/2 give -2 + 3 = 1.
    std::vector<double> v = values({2, 4, 0, 0}, {third, third, 0});
    expectAll(v, 0, 2, -2.0 / 3.0, "cubic triangle corner at centroid");
    expectAll(v, 3, 8, 0.5, "cubic triangle edge at centroid");

    v = values({3, 3, 0, 0}, {0, 0, 0});
    expectAll(v, 0, 3, -0.25, "8-node quadrilateral corner at centre");
    expectAll(v, 4, 7, 0.5, "8-node quadrilateral edge at centre");

    // Again the sum is 1: 4 * (-103/128) + 12 * (45/128) = (-412 + 540) / 128.
    v = values({4, 4, 0, 0}, {0.25, 0.25, 0.25});
    expectAll(v, 0, 3, -103.0 / 128.0, "cubic tetrahedron corner at centroid");
    expectAll(v, 4, 15, 45.0 / 128.0, "cubic tetrahedron edge at centroid");

    // Non-zero second and third orders select the full form, whose base nodes run row by row: 0,
    // 2, 6, 8 are the corners, 4 the centre and 1, 3, 5, 7 the midsides. The sum is 0.5 - 4 *
    // 0.125 + 4 * 0.25 = 1.
    v = values({5, 3, 3, 3}, {0, 0, 0});
    EXPECT_NEAR(v[4], 0.5, 1e-14);
    for (int i : {0, 2, 6, 8})
        EXPECT_NEAR(v[i], -0.125, 1e-14) << i;
    for (int i : {1, 3, 5, 7, 13})
        EXPECT_NEAR(v[i], 0.0, 1e-14) << i;
    expectAll(v, 9, 12, 0.25, "14-node pyramid middle layer at (0, 0, 0)");
}

// The quadratic pyramid's base is the 8-node quadrilateral.
TEST(KitElemShapeFunc, QuadraticPyramidBaseIsTheQuadrilateral)
{
    std::mt19937 rng(5);
    for (int k = 0; k < 10; k++)
    {
        Point p = sftest::randomPoint(3, rng);
        // The pyramid's base plane is at third coordinate -1, so only there do its functions have
        // to match the quadrilateral's at the same first two coordinates.
        std::vector<double> pyr = values({5, 3, 0, 0}, {p[0], p[1], -1});
        std::vector<double> quad = values({3, 3, 0, 0}, {p[0], p[1], 0});
        // Pyramid node 4 is the apex and comes before the midsides, so quadrilateral midsides 4..7
        // are pyramid nodes 5..8.
        const int base[8] = {0, 1, 2, 3, 5, 6, 7, 8};
        for (int i = 0; i < 8; i++)
            EXPECT_NEAR(pyr[base[i]], quad[i], 1e-14) << i;
        // The apex and the midsides of the four rising edges must vanish on the base; otherwise
        // values there would depend on nodes off that face.
        for (int i : {4, 9, 10, 11, 12})
            EXPECT_NEAR(pyr[i], 0.0, 1e-14) << i;
    }
}

// Forms that are the same functions in another node order.
TEST(KitElemShapeFunc, SameFunctionsInAnotherOrder)
{
    struct Case
    {
        Topo a, b;
        std::vector<int> bOfA; // node of b holding a's function i
    };
    // In the first row, the full triangle is numbered by rows 0 1 2 / 3 4 / 5, so corners 0, 1, 2
    // of the serendipity form are nodes 0, 2, 5 and its midside 3, between corners 0 and 1, is
    // node 1. Rows with maxi 0 show that order 0 means the linear element.
    const Case cases[] = {
        {{2, 3, 0, 0}, {2, 3, 3, 0}, {0, 2, 5, 1, 4, 3}},
        {{5, 2, 0, 0}, {5, 2, 2, 2}, {0, 1, 3, 2, 4}},
        {{3, 0, 0, 0}, {3, 2, 0, 0}, {0, 1, 2, 3}},
        {{1, 0, 0, 0}, {1, 2, 0, 0}, {0, 1}},
        {{4, 3, 0, 0}, {4, 3, 3, 3}, {0, 2, 5, 9, 1, 4, 3, 6, 7, 8}},
        {{7, 2, 0, 0}, {7, 2, 2, 2}, {0, 1, 3, 2, 4, 5, 7, 6}},
        {{7, 0, 0, 0}, {7, 2, 0, 2}, {0, 1, 2, 3, 4, 5, 6, 7}},
    };
    std::mt19937 rng(11);
    for (const Case& c : cases)
        for (int k = 0; k < 5; k++)
        {
            Point p = sftest::randomPoint(c.a.shape, rng);
            sftest::Eval<double> a = sftest::eval<double>(c.a, p), b = sftest::eval<double>(c.b, p);
            int dim = sftest::dimOf(c.a.shape);
            // Stops the test on a size mismatch, since the loop below indexes a by the length of
            // bOfA.
            ASSERT_EQ(a.v.size(), c.bOfA.size()) << elemtest::name(c.a);
            for (size_t i = 0; i < c.bOfA.size(); i++)
            {
                EXPECT_NEAR(a.v[i], b.v[c.bOfA[i]], 1e-14) << elemtest::name(c.a) << " " << i;
                // Derivatives are stored node by node, dim numbers each, so both sides need the
                // node index scaled by dim; bOfA reorders whole groups, never the directions
                // inside one.
                for (int d = 0; d < dim; d++)
                    EXPECT_NEAR(a.d[i * dim + d], b.d[c.bOfA[i] * dim + d], 1e-13);
            }
        }
}

// Layered forms: the serendipity face times the line functions of the
// layers; a single layer is the face alone, in both precisions.
TEST(KitElemShapeFunc, LayeredIsFaceTimesLayerFunctions)
{
    std::mt19937 rng(3);
    for (int shape : {6, 7})
        for (int maxi : {2, 3, 4})
            for (int maxk : {1, 2, 3})
            {
                // A wedge (6) has a triangular face (2) and a hexahedron (7) a quadrilateral one
                // (3); the face takes the same maxi as the solid.
                int face = shape == 6 ? 2 : 3;
                Topo t{shape, maxi, 0, maxk}, f{face, maxi, 0, 0};
                Point p = sftest::randomPoint(shape, rng);
                std::vector<double> lv(maxk), ld(maxk);
                // The layer direction is the third coordinate. For maxk 1 this yields the single
                // value 1, so the product below reduces to the face function.
                vis_LineShapeFuncOrder(0, maxk, lv.data(), ld.data(), p[2]);
                std::vector<double> fv = values(f, p), v = values(t, p);
                sftest::Eval<float> vf = sftest::eval<float>(t, p);
                ASSERT_EQ(v.size(), fv.size() * maxk);
                for (int k = 0; k < maxk; k++)
                    for (size_t i = 0; i < fv.size(); i++)
                    {
                        // Layers are stored one after another, each in face order: with 8 face
                        // nodes, node 2 of layer 1 is entry 1 * 8 + 2 = 10. The float result is
                        // held to the same double product, because the float line functions write
                        // nothing for order 1.
                        EXPECT_NEAR(v[k * fv.size() + i], fv[i] * lv[k], 1e-14);
                        EXPECT_NEAR(vf.v[k * fv.size() + i], fv[i] * lv[k], 1e-5)
                            << "float " << elemtest::name(t);
                    }
            }
}

// Edge 0 of the 8-node quadrilateral without its midside node: corners 0
// and 1 take half of the complete element's node-4 function each.
TEST(KitElemShapeFunc, TransitionQuadrilateral)
{
    Point p = {0.3, -0.6, 0};
    sftest::Eval<double> whole = sftest::eval<double>({3, 3, 0, 0}, p);
    sftest::Eval<double> cut = sftest::eval<double>({3, 3, F, 0}, p);
    ASSERT_EQ(cut.v.size(), 7u);
    // The cut element's nodes stay in order with node 4 left out, so the later midsides move down
    // by one: cut node 5 is compared with complete node 6.
    const int from[7] = {0, 1, 2, 3, 5, 6, 7};
    for (int i = 0; i < 7; i++)
    {
        double add = (i == 0 || i == 1) ? 0.5 * whole.v[4] : 0.0;
        EXPECT_NEAR(cut.v[i], whole.v[from[i]] + add, 1e-15) << i;
        for (int d = 0; d < 2; d++)
        {
            // Entry 8 + d is the derivative group of node 4 (2 * 4 + d). Derivatives are shared
            // out with the same halves as the values.
            double addd = (i == 0 || i == 1) ? 0.5 * whole.d[8 + d] : 0.0;
            EXPECT_NEAR(cut.d[2 * i + d], whole.d[2 * from[i] + d] + addd, 1e-15) << i;
        }
    }
}

// A 20-node hexahedron without the midsides of edges 0 (nodes 0-1, node 8)
// and 11 (nodes 3-7, node 19).
TEST(KitElemShapeFunc, TransitionHexahedron)
{
    Point p = {0.2, -0.7, 0.4};
    sftest::Eval<double> whole = sftest::eval<double>({7, 3, 0, 0}, p);
    sftest::Eval<double> cut = sftest::eval<double>({7, 3, F | (F << 11), 0}, p);
    ASSERT_EQ(cut.v.size(), 18u);
    std::vector<double> want(whole.v);
    // The shares are added while want still has the complete element's numbering; after the
    // erasures below, indices above 8 no longer name the same nodes.
    want[0] += 0.5 * want[8];
    want[1] += 0.5 * want[8];
    want[3] += 0.5 * want[19];
    want[7] += 0.5 * want[19];
    // The higher index goes first: erasing 8 first would move node 19 to position 18.
    want.erase(want.begin() + 19);
    want.erase(want.begin() + 8);
    for (int i = 0; i < 18; i++)
        EXPECT_NEAR(cut.v[i], want[i], 1e-15) << i;
}

// A cubic edge without its two interior nodes passes them to its ends by
// their linear weights: the functions still sum to 1 and reproduce a field
// that is linear along the edge.
TEST(KitElemShapeFunc, TransitionCubicEdge)
{
    Point p = {-0.2, -0.5, 0};
    sftest::Eval<double> whole = sftest::eval<double>({3, 4, 0, 0}, p);
    sftest::Eval<double> cut = sftest::eval<double>({3, 4, F, 0}, p);
    ASSERT_EQ(cut.v.size(), 10u);
    // Nodes 4 and 5 lie at one third and two thirds of the way from corner 0 to corner 1, so the
    // nearer corner takes 2/3 of each function and the farther one 1/3. The two shares add up to
    // the whole function, which keeps the sum at 1.
    EXPECT_NEAR(cut.v[0], whole.v[0] + 2.0 / 3.0 * whole.v[4] + 1.0 / 3.0 * whole.v[5], 1e-15);
    EXPECT_NEAR(cut.v[1], whole.v[1] + 1.0 / 3.0 * whole.v[4] + 2.0 / 3.0 * whole.v[5], 1e-15);
    double sum = 0;
    for (double v : cut.v)
        sum += v;
    EXPECT_NEAR(sum, 1.0, 1e-14);

    // values at the 10 nodes filled back to 12 interpolate as the cut
    // element does
    std::vector<float> vals = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10, -1, -1};
    // Source and destination are the same array, so it needs room for all 12 values. Edge 0 runs
    // from 1 to 4, giving 1 + 3/3 = 2 at node 4 and 1 + 6/3 = 3 at node 5; the six values that
    // stood at 4..9 must end up at 6..11.
    vis_ElemFillMidsideValuesf(3, 4, F, 0, 1, vals.data(), vals.data());
    EXPECT_FLOAT_EQ(vals[4], 2.0f);
    EXPECT_FLOAT_EQ(vals[5], 3.0f);
    double viaCut = 0, viaWhole = 0;
    const double reduced[10] = {1, 4, 2, 3, 5, 6, 7, 8, 9, 10};
    for (int i = 0; i < 10; i++)
        viaCut += cut.v[i] * reduced[i];
    for (int i = 0; i < 12; i++)
        viaWhole += whole.v[i] * vals[i];
    EXPECT_NEAR(viaCut, viaWhole, 1e-6);
}

// The 3-D entry takes codes it does not know as tetrahedra, the 2-D entry
// as quadrilaterals.
TEST(KitElemShapeFunc, UnknownCodes)
{
    std::vector<double> a(10), b(10);
    double xi[3] = {0.1, 0.2, 0.3};
    // Code 9 goes in with maxi 3, so the fallback keeps the given order and gives the 10-node
    // tetrahedron, not the linear one. Equality is exact because both calls must take the same
    // path.
    vis_ElemShapeFunc3D(1, 9, 3, 0, 0, xi, a.data(), nullptr);
    vis_ElemShapeFunc3D(1, 4, 3, 0, 0, xi, b.data(), nullptr);
    EXPECT_EQ(a, b);
    std::vector<double> c(8), d(8);
    vis_ElemShapeFunc2D(1, 0, 3, 0, xi, c.data(), nullptr);
    vis_ElemShapeFunc2D(1, 3, 3, 0, xi, d.data(), nullptr);
    EXPECT_EQ(c, d);
}

TEST(KitElemShapeFunc, LineOrders)
{
    double v[4] = {-9, -9, -9, -9}, d[4] = {-9, -9, -9, -9};
    // Order 1 differs by precision: the double routine writes the constant 1 with derivative 0,
    // while both float routines below must leave the -9 fill untouched.
    vis_LineShapeFuncOrder(0, 1, v, d, 0.3);
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(d[0], 0.0);
    float vf[4] = {-9, -9, -9, -9}, df[4] = {-9, -9, -9, -9};
    vis_LineShapeFuncOrderf(0, 1, vf, df, 0.3f);
    vis_LineShapeFuncf(0, 1, vf, df, 0.3f);
    EXPECT_EQ(vf[0], -9.0f);
    EXPECT_EQ(df[0], -9.0f);
}

// Orders a family does not support write nothing, flagged or not.
TEST(KitElemShapeFunc, UnsupportedOrdersWriteNothing)
{
    struct Call
    {
        const char* what;
        void (*run)(double* v, double* d);
    };
    // Static storage lets the lambdas use xi without capturing it; with a capture they would no
    // longer convert to the plain function pointer in Call.
    static const double xi[3] = {0.1, 0.2, 0.3};
    const Call calls[] = {
        {"line 5", [](double* v, double* d) { vis_LineShapeFuncOrder(0, 5, v, d, 0.1); }},
        {"line 0 order", [](double* v, double* d) { vis_LineShapeFuncOrder(0, 0, v, d, 0.1); }},
        {"tri serendipity 5",
         [](double* v, double* d) { vis_TriSerendipShapeFunc(0, 5, xi, v, d); }},
        {"quad serendipity 1",
         [](double* v, double* d) { vis_QuadSerendipShapeFunc(0, 1, xi, v, d); }},
        {"tet serendipity 5",
         [](double* v, double* d) { vis_TetSerendipShapeFunc(0, 5, xi, v, d); }},
        {"pyr serendipity 5",
         [](double* v, double* d) { vis_PyrSerendipShapeFunc(0, 5, xi, v, d); }},
        {"pyr full 5", [](double* v, double* d) { vis_PyrFullShapeFunc(0, 5, xi, v, d); }},
        {"wedge serendipity 5",
         [](double* v, double* d) { vis_WedgeSerendipShapeFunc(0, 5, xi, v, d); }},
        {"hex serendipity 5",
         [](double* v, double* d) { vis_HexSerendipShapeFunc(0, 5, xi, v, d); }},
        {"hex layered maxk 5",
         [](double* v, double* d) { vis_HexLayerShapeFunc(0, 3, 5, xi, v, d); }},
        {"hex full maxk 0",
         [](double* v, double* d) { vis_HexFullShapeFunc(0, 2, 2, 0, xi, v, d); }},
        {"quad full 2 x 5", [](double* v, double* d) { vis_QuadFullShapeFunc(0, 2, 5, xi, v, d); }},
        {"hex full 5 x 2 x 2",
         [](double* v, double* d) { vis_HexFullShapeFunc(0, 5, 2, 2, xi, v, d); }},
        {"wedge full maxk 1",
         [](double* v, double* d) { vis_WedgeFullShapeFunc(0, 3, 1, xi, v, d); }},
        {"tri full 5", [](double* v, double* d) { vis_TriFullShapeFunc(0, 5, xi, v, d); }},
        {"polygon of one entry",
         [](double* v, double* d) { vis_ElemShapeFunc2D(0, 8, 1, 0, xi, v, d); }},
        {"entry quad serendipity 5",
         [](double* v, double* d) { vis_ElemShapeFunc2D(0, 3, 5, 0, xi, v, d); }},
        {"entry flagged quad serendipity 5",
         [](double* v, double* d) { vis_ElemShapeFunc2D(0, 3, 5, F, xi, v, d); }},
        {"entry flagged hex serendipity 6",
         [](double* v, double* d) { vis_ElemShapeFunc3D(0, 7, 6, F, 0, xi, v, d); }},
    };
    for (const Call& c : calls)
    {
        // Room for 256 functions with three derivatives each, filled with a marker. The whole
        // buffers are compared afterwards, so a single stray write anywhere in them fails the
        // case.
        std::vector<double> v(256, -9.0), d(768, -9.0);
        c.run(v.data(), d.data());
        EXPECT_EQ(v, std::vector<double>(256, -9.0)) << c.what;
        EXPECT_EQ(d, std::vector<double>(768, -9.0)) << c.what;
    }
}

TEST(KitElemShapeFunc, LinearByNodeCount)
{
    const float xi[3] = {0.2f, 0.3f, 0.1f};
    struct Case
    {
        int n, shape, count;
    };
    // Four nodes select the quadrilateral; other counts, here 3 and 7, select the triangle. The
    // entry point called with orders 0 supplies the linear reference.
    for (Case c : {Case{4, 3, 4}, Case{3, 2, 3}, Case{7, 2, 3}})
    {
        std::vector<float> a(c.count), b(c.count);
        vis_ElemShapeFuncLinear2Df(1, c.n, xi, a.data(), nullptr);
        vis_ElemShapeFunc2Df(1, c.shape, 0, 0, xi, b.data(), nullptr);
        EXPECT_EQ(a, b) << c.n;
    }
    // Counts 5, 6 and 8 select pyramid, wedge and hexahedron, while 4 and 10 both give the
    // tetrahedron. For 10 only the four corner functions are expected, so the arrays are sized by
    // count, not n.
    for (Case c : {Case{5, 5, 5}, Case{6, 6, 6}, Case{8, 7, 8}, Case{4, 4, 4}, Case{10, 4, 4}})
    {
        std::vector<float> a(c.count), b(c.count);
        vis_ElemShapeFuncLinear3Df(1, c.n, xi, a.data(), nullptr);
        vis_ElemShapeFunc3Df(1, c.shape, 0, 0, 0, xi, b.data(), nullptr);
        EXPECT_EQ(a, b) << c.n;
    }
}
} // namespace

} // namespace test_elem_shapefunc
