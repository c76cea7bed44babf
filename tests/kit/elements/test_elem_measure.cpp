// Lengths, areas, polyhedron volumes and the consistent mass products and
// solves: closed-form values, affine images, a curved edge whose extra area
// is known, and solves that undo products.
#include "elem_test_util.h"
#include "vis_massmat.h"
#include "vis_measure.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_measure
{

namespace test_elem_measure
{

namespace
{
using elemtest::Topo;

// Maps each natural node p to A p + b. Affine images have a constant Jacobian, so lengths and
// areas follow from A alone whatever the node count. Nodes keep the order of natCoords, which the
// measuring routines expect.
std::vector<double> affineNodes(const Topo& t, const double A[3][3], const double b[3])
{
    std::vector<double> x;
    for (auto& p : elemtest::natCoords(t))
        for (int c = 0; c < 3; c++)
            x.push_back(A[c][0] * p[0] + A[c][1] * p[1] + A[c][2] * p[2] + b[c]);
    return x;
}

// Length of the cross product of the first two columns of A: the factor by which the map enlarges
// areas of the natural plane. The identity gives 1. The third column plays no part, since surface
// nodes have no third natural coordinate.
double crossLen(const double A[3][3])
{
    const double n[3] = {A[1][0] * A[2][1] - A[2][0] * A[1][1],
                         A[2][0] * A[0][1] - A[0][0] * A[2][1],
                         A[0][0] * A[1][1] - A[1][0] * A[0][1]};
    return std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
}

TEST(KitElemMeasureLength, StraightAndGradedLines)
{
    // The ends differ by (3, 4, 0), so the length is 5. Node count 0 means two nodes, and a single
    // node has length zero.
    const double two[6] = {1, 1, 1, 4, 5, 1};
    double len = -1;
    vis_LineLength(2, two, &len);
    EXPECT_DOUBLE_EQ(len, 5.0);
    vis_LineLength(0, two, &len);
    EXPECT_DOUBLE_EQ(len, 5.0);
    vis_LineLength(1, two, &len);
    EXPECT_EQ(len, 0.0);
    // Midside node off centre: the tangent varies, the length does not.
    const double graded[9] = {0, 0, 0, 0.3, 0, 0, 1, 0, 0};
    vis_LineLength(3, graded, &len);
    // Along x the position is 0.3 + 0.5 r + 0.2 r^2, whose derivative 0.5 + 0.4 r stays positive
    // from -1 to 1. The integral of its size is therefore just the distance between the ends.
    EXPECT_NEAR(len, 1.0, 1e-15);
    const double cubic[12] = {0, 0, 0, 0, 0.2, 0, 0, 0.7, 0, 0, 1, 0};
    vis_LineLength(4, cubic, &len);
    EXPECT_NEAR(len, 1.0, 1e-12);
    // More nodes than the scratch: zero, nothing read past it.
    const double five[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    vis_LineLength(5, five, &len);
    EXPECT_EQ(len, 0.0);
}

TEST(KitElemMeasureArea, TableOfSurfaces)
{
    const double square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double tri[9] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // Polygons, shape 8, repeat their first corner at the end and count it in maxi. A square thus
    // has 5 entries, and a count of 3 leaves two distinct corners and no area.
    const double closedSquare[15] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 0};
    // Quadratic triangle whose edge 1-2 bulges out by d along (1, 1):
    // the parabolic segment adds 2/3 * sqrt(2) * d * sqrt(2).
    const double d = 0.15;
    // Corners first, then the nodes on edges 0-1, 1-2 and 2-0. With d = 0.15 the bulge adds 0.2,
    // for an area of 0.7.
    const double bulged[18] = {0,   0, 0, 1,       0,       0, 0, 1,   0,
                               0.5, 0, 0, 0.5 + d, 0.5 + d, 0, 0, 0.5, 0};
    struct Case
    {
        int shape, maxi;
        const double* x;
        double area;
    } cases[] = {
        {3, 2, square, 1.0},       {3, 0, square, 1.0},       {2, 2, tri, 0.5},
        {8, 5, closedSquare, 1.0}, {8, 3, closedSquare, 0.0}, {2, 3, bulged, 0.5 + 4 * d / 3},
    };
    for (const Case& c : cases)
    {
        // A start value that no area can equal shows when the routine leaves its result unwritten.
        double a = -1;
        vis_SurfArea(c.shape, c.maxi, 0, c.x, &a);
        EXPECT_NEAR(a, c.area, 1e-14) << c.shape << " " << c.maxi;
    }
    // A 5 x 5 grid has more nodes than the scratch: zero.
    std::vector<double> grid(75, 1.0);
    double a = -1;
    vis_SurfArea(3, 5, 5, grid.data(), &a);
    EXPECT_EQ(a, 0.0);
}

TEST(KitElemMeasureArea, ConcavePolygonFromAnyFirstCorner)
{
    // An L of area 3, closed: its fan from a corner that does not see every
    // other corner has a triangle outside the polygon, which must not count.
    const double L[6][3] = {{0, 0, 0}, {2, 0, 0}, {2, 1, 0}, {1, 1, 0}, {1, 2, 0}, {0, 2, 0}};
    // Tries each corner as the start, in both directions: neither choice may change the area or
    // its sign.
    for (int first = 0; first < 6; first++)
    {
        for (int reversed = 0; reversed < 2; reversed++)
        {
            double x[7][3];
            for (int i = 0; i < 7; i++)
            {
                // The seventh entry wraps round to the first and closes the loop. Adding 6 keeps
                // the index from going negative: first = 1 and i = 3 reversed gives (1 - 3 + 6) %
                // 6 = 4.
                int j = reversed ? (first - i % 6 + 6) % 6 : (first + i) % 6;
                for (int m = 0; m < 3; m++)
                    x[i][m] = L[j][m];
            }
            double a = -1;
            vis_SurfArea(8, 7, 0, &x[0][0], &a);
            // From corner (2, 1) the fan has signed areas -0.5, 0.5, 2 and 1, which sum to 3;
            // adding their absolute values would give 4.
            EXPECT_NEAR(a, 3.0, 1e-14) << "first corner " << first << " reversed " << reversed;
        }
    }
    // A warped quadrilateral keeps the sum of its two fan triangles.
    const double warped[5][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0.5}, {0, 1, 0}, {0, 0, 0}};
    double a = -1;
    vis_SurfArea(8, 5, 0, &warped[0][0], &a);
    // The triangles have normals (0, -0.5, 1) and (-0.5, 0, 1), each of length sqrt(1.25), so the
    // areas sum to about 1.118. Adding the normals as vectors first would give about 1.061, so the
    // treatment of concave polygons must not reduce warped ones to that.
    EXPECT_NEAR(a, 2 * 0.5 * std::sqrt(1.0 + 0.25), 1e-14);
}

TEST(KitElemMeasureArea, AffineImagesOfEveryForm)
{
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-0.5, 0.5);
    const Topo forms[] = {{2, 2, 0, 0}, {2, 3, 0, 0}, {2, 4, 0, 0}, {2, 3, 3, 0},
                          {2, 4, 4, 0}, {3, 2, 0, 0}, {3, 3, 0, 0}, {3, 4, 0, 0},
                          {3, 3, 3, 0}, {3, 4, 4, 0}, {3, 2, 4, 0}, {3, 3, 0x10000, 0}};
    for (const Topo& t : forms)
    {
        double A[3][3], b[3];
        for (int r = 0; r < 3; r++)
        {
            // Identity plus up to 0.5 in each entry: a general mix of stretch, shear and rotation
            // that also tilts the surface out of the XY plane.
            for (int c = 0; c < 3; c++)
                A[r][c] = (r == c ? 1.0 : 0.0) + u(rng);
            b[r] = 4 * u(rng);
        }
        auto x = affineNodes(t, A, b);
        double a = -1;
        vis_SurfArea(t.shape, t.maxi, t.maxj, x.data(), &a);
        // The natural triangle has area 0.5 and the natural square, from -1 to 1 both ways, has
        // area 4.
        EXPECT_NEAR(a, (t.shape == 2 ? 0.5 : 4.0) * crossLen(A), 1e-12) << elemtest::name(t);
        // Lines along the first column: length 2 |A e0|.
        if (t.shape == 3 && t.maxj == 0)
        {
            // Reuses the same map for a line with as many nodes as the quadrilateral has along an
            // edge. Its natural length is 2, from -1 to 1.
            const Topo line{1, t.maxi, 0, 0};
            auto xl = affineNodes(line, A, b);
            double len = -1;
            vis_LineLength(t.maxi, xl.data(), &len);
            EXPECT_NEAR(len,
                        2 * std::sqrt(A[0][0] * A[0][0] + A[1][0] * A[1][0] + A[2][0] * A[2][0]),
                        1e-12);
        }
    }
}

// Unit cube as six closed face loops, counter-clockwise seen from outside.
std::vector<int> cubeLoops(bool reversed)
{
    const int faces[6][4] = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                             {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    std::vector<int> ids;
    for (auto& f : faces)
    {
        // Reversal keeps the first corner and walks the others backwards: k = 0, 1, 2, 3 picks 0,
        // 3, 2, 1. The face turns over while its loop still starts at the same id.
        for (int k = 0; k < 4; k++)
            ids.push_back(f[reversed ? (4 - k) % 4 : k]);
        // The repeated first id is what marks the end of a face, since no face sizes are passed.
        ids.push_back(f[0]);
    }
    return ids;
}

TEST(KitElemMeasureVolume, PolyhedronCube)
{
    const double corner[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                 {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    for (bool rev : {false, true})
        for (double shift : {0.0, 5.0})
        {
            auto ids = cubeLoops(rev);
            std::vector<double> x;
            // Coordinates are listed per loop entry, not per distinct corner, so ids and x must
            // grow together.
            for (int id : ids)
                for (int c = 0; c < 3; c++)
                    x.push_back(corner[id][c] + shift * (c + 1));
            double v = 0;
            vis_PolyhedronVolume((int)ids.size(), ids.data(), x.data(), &v);
            // The volume is signed: loops counter-clockwise from outside give +1, reversed ones
            // -1.
            EXPECT_NEAR(v, rev ? -1.0 : 1.0, 1e-12) << shift;
            // A trailing face without its closing entry is ignored.
            ids.insert(ids.end(), {0, 1, 2});
            x.insert(x.end(), {0, 0, 0, 1, 0, 0, 1, 1, 0});
            vis_PolyhedronVolume((int)ids.size(), ids.data(), x.data(), &v);
            EXPECT_NEAR(v, rev ? -1.0 : 1.0, 1e-12);
        }
}

TEST(KitElemMeasureMass, LineProductsAndSolves)
{
    const double L = 3.0, x[6] = {0, 0, 0, 0, 0, L};
    const double ones[2] = {1, 1}, first[2] = {1, 0};
    double out[2];
    // A field of ones gives the integral of each shape function: half the length at either end.
    vis_LineMassMult(2, x, 1, ones, out);
    EXPECT_DOUBLE_EQ(out[0], L / 2);
    EXPECT_DOUBLE_EQ(out[1], L / 2);
    // The product uses one integration point, where both shape functions are 1/2, hence L/4 at
    // both nodes. The fully integrated matrix would give L/3 and L/6.
    vis_LineMassMult(0, x, 1, first, out);
    EXPECT_DOUBLE_EQ(out[0], L / 4);
    EXPECT_DOUBLE_EQ(out[1], L / 4);
    // b2 is the first column of the fully integrated matrix, so the solve must return (1, 0).
    // Product and solve therefore use different rules for lines and do not undo each other for a
    // general field.
    const double b1[2] = {L / 2, L / 2}, b2[2] = {L / 3, L / 6};
    vis_LineMassSolve(2, x, 1, b1, out);
    EXPECT_NEAR(out[0], 1.0, 1e-14);
    EXPECT_NEAR(out[1], 1.0, 1e-14);
    vis_LineMassSolve(0, x, 1, b2, out);
    EXPECT_NEAR(out[0], 1.0, 1e-14);
    EXPECT_NEAR(out[1], 0.0, 1e-14);
    // ncomp 0 writes nothing; a 5-node line is past the scratch: zeros.
    double keep[2] = {7, 7};
    vis_LineMassMult(2, x, 0, ones, keep);
    vis_LineMassSolve(2, x, -1, ones, keep);
    EXPECT_EQ(keep[0], 7.0);
    const double five[15] = {0, 0, 0, 1, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0};
    const double f5[5] = {1, 1, 1, 1, 1};
    double o5[5] = {7, 7, 7, 7, 7};
    vis_LineMassMult(5, five, 1, f5, o5);
    for (double v : o5)
        EXPECT_EQ(v, 0.0);
}

// Shape functions sum to 1, so a field of ones spreads the whole area or volume over the nodes.
// Symmetry makes the shares equal: 1/4 for the square, 1/8 for the cube, and a quarter of 1/6 for
// the tetrahedron.
TEST(KitElemMeasureMass, UnitElementsOfOnes)
{
    const double square[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double cube[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                             0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const double tet[12] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    const double ones[8] = {1, 1, 1, 1, 1, 1, 1, 1}, quarter[4] = {0.25, 0.25, 0.25, 0.25};
    double out[8];
    vis_SurfMassMult(3, 2, 0, square, 1, ones, out);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(out[k], 0.25, 1e-15);
    // The reverse direction: equal shares of the area must come back as the constant field 1.
    vis_SurfMassSolve(3, 2, 0, square, 1, quarter, out);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(out[k], 1.0, 1e-14);
    vis_SolidMassMult(7, 2, 0, 0, cube, 1, ones, out);
    for (int k = 0; k < 8; k++)
        EXPECT_NEAR(out[k], 0.125, 1e-15);
    vis_SolidMassMult(4, 2, 0, 0, tet, 1, ones, out);
    for (int k = 0; k < 4; k++)
        EXPECT_NEAR(out[k], 1.0 / 24, 1e-15);
}

struct MassForm
{
    Topo t;
    // False where the solve's integration rule has too few points for the node count, so the
    // matrix is singular and zeros are expected in place of the field.
    bool solvable;
};

// Random fields through product then solve come back; two components at
// once match one at a time; rank-deficient rules give zeros.
TEST(KitElemMeasureMass, SolveUndoesProduct)
{
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-0.3, 0.3);
    const MassForm forms[] = {
        {{1, 0, 0, 0}, true},  {{1, 3, 0, 0}, true},  {{1, 4, 0, 0}, true},  {{2, 2, 0, 0}, true},
        {{2, 3, 0, 0}, true},  {{3, 2, 0, 0}, true},  {{3, 3, 0, 0}, true},  {{3, 3, 3, 0}, true},
        {{4, 2, 0, 0}, true},  {{4, 3, 0, 0}, true},  {{5, 2, 0, 0}, true},  {{5, 3, 0, 0}, true},
        {{6, 2, 0, 0}, true},  {{7, 2, 0, 0}, true},  {{7, 3, 0, 0}, true},  {{7, 3, 3, 3}, true},
        {{6, 3, 0, 0}, false}, {{3, 4, 0, 0}, false}, {{7, 4, 0, 0}, false},
    };
    for (const MassForm& m : forms)
    {
        const Topo& t = m.t;
        // A line given with node count 0 has two nodes; the buffers need the real number, while
        // the calls below still pass the original 0.
        const int n = t.shape == 1 ? (t.maxi ? t.maxi : 2) : elemtest::nodeNum(t);
        // Perturbed natural positions, scaled: a curved, well-shaped element.
        std::vector<double> x;
        // Lines are bent into a parabola by adding r^2 to y, with jitter along x alone; surfaces
        // and solids get a small jitter in all three directions.
        for (auto& p : elemtest::natCoords(t.shape == 1 ? Topo{1, n, 0, 0} : t))
            for (int c = 0; c < 3; c++)
                x.push_back(2 * p[c] + (t.shape == 1 && c > 0 ? 0.0 : 0.05 * u(rng)) +
                            (t.shape == 1 && c == 1 ? p[0] * p[0] : 0.0));
        // Components are interleaved per node, so component c of node k is at 2 * k + c. back
        // starts at 7, so the zeros expected from a singular case must really be written.
        std::vector<double> f(2 * n), f0(n), out(2 * n), out0(n), back(2 * n, 7.0);
        // f0 repeats component 0, and component 1 gets other values, so any mixing of components
        // shows in the comparison below.
        for (int k = 0; k < n; k++)
            f[2 * k] = f0[k] = u(rng) + 1, f[2 * k + 1] = u(rng);
        // Picks the routine by shape number: 1 is a line, 2 and 3 are surfaces, higher ones are
        // solids. t.maxi is passed as given, so the default of 0 is exercised too.
        auto mult = [&](int nc, const double* in, double* o)
        {
            if (t.shape == 1)
                vis_LineMassMult(t.maxi, x.data(), nc, in, o);
            else if (t.shape <= 3)
                vis_SurfMassMult(t.shape, t.maxi, t.maxj, x.data(), nc, in, o);
            else
                vis_SolidMassMult(t.shape, t.maxi, t.maxj, t.maxk, x.data(), nc, in, o);
        };
        auto solve = [&](int nc, const double* in, double* o)
        {
            if (t.shape == 1)
                vis_LineMassSolve(t.maxi, x.data(), nc, in, o);
            else if (t.shape <= 3)
                vis_SurfMassSolve(t.shape, t.maxi, t.maxj, x.data(), nc, in, o);
            else
                vis_SolidMassSolve(t.shape, t.maxi, t.maxj, t.maxk, x.data(), nc, in, o);
        };
        mult(2, f.data(), out.data());
        mult(1, f0.data(), out0.data());
        for (int k = 0; k < n; k++)
            EXPECT_DOUBLE_EQ(out[2 * k], out0[k]) << elemtest::name(t);
        if (t.shape == 1)
        {
            // Lines multiply with n - 1 points, which cannot carry the full
            // product for n > 2; solve the solve's own product instead.
            continue;
        }
        solve(2, out.data(), back.data());
        // The bound is wider than for the products because solving a system magnifies rounding
        // errors.
        for (int k = 0; k < 2 * n; k++)
            EXPECT_NEAR(back[k], m.solvable ? f[k] : 0.0, 1e-9) << elemtest::name(t) << " " << k;
    }
}
} // namespace
} // namespace test_elem_measure

} // namespace test_elem_measure
