/*
 * Checks the routines that build element coordinate systems from a code between 0 and -28, for
 * points, lines, surfaces and solids. A triad is nine values, row k holding local axis k in global
 * components. Random elements, made by mapping natural node positions through a RandomMap, show
 * that the triads stay orthonormal and right-handed, while elements along the axes are compared
 * with rows worked out by hand. Further tests collapse the geometry to a point, check which codes
 * the data routines accept and how many values they copy, and carry a stress tensor through a
 * triad and back.
 */
#include "vis_localsys.h"

#include "vis_natcoords.h"
#include "vis_shape.h"
#include "vut_rotate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_elem_localsys
{

namespace
{
const double pi = 3.141592653589793;

// Two conditions are needed: T times its transpose must be the identity, and the determinant must
// be +1. The dot products alone would also pass a mirrored, left-handed triad. A NaN entry fails
// as well, since it is near nothing.
void expectOrthonormalRight(const double* t, double tol, const char* what)
{
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++) {
            double d = t[3 * i] * t[3 * j] + t[3 * i + 1] * t[3 * j + 1] + t[3 * i + 2] * t[3 * j + 2];
            EXPECT_NEAR(d, i == j ? 1.0 : 0.0, tol) << what << " rows " << i << "," << j;
        }
    // Expansion along the first row, which equals x . (y x z): +1 for a right-handed triad, -1 for
    // a mirrored one.
    double det = t[0] * (t[4] * t[8] - t[5] * t[7]) - t[1] * (t[3] * t[8] - t[5] * t[6]) +
                 t[2] * (t[3] * t[7] - t[4] * t[6]);
    EXPECT_NEAR(det, 1.0, tol) << what;
}

// want must hold nine values in row order, x axis first; its size is not checked before indexing.
void expectRows(const double* t, std::vector<double> want, double tol, const char* what)
{
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(t[i], want[i], tol) << what << " entry " << i;
}

// Sizes the node arrays from the library's own count, so that the buffers match what
// vis_ElemNatCoords fills for the same shape and orders.
int nodeNum(int shape, int maxi, int maxj, int maxk)
{
    int n = 0;
    vis_ElemNodeNum(shape, maxi, maxj, maxk, &n);
    return n;
}

// A random rotation scaled anisotropically, plus a shift: positive Jacobian.
struct RandomMap
{
    // Row k is the image of axis k, because apply multiplies by the transpose.
    double R[9];
    // Scales along the unrotated axes, between 0.5 and 2. They are positive, so the determinant of
    // the map is too and elements are not turned inside out.
    double s[3];
    double o[3];
    // inPlane: turned about global Z only, for the plane systems.
    RandomMap(std::mt19937& g, bool inPlane)
    {
        std::uniform_real_distribution<double> u(-1.0, 1.0);
        // Components reach 3 radians each, so the turn can exceed pi. The in-plane form draws one
        // number here instead of three, which shifts the random sequence for whatever follows.
        double v[3] = {inPlane ? 0.0 : u(g) * 3.0, inPlane ? 0.0 : u(g) * 3.0, u(g) * 3.0};
        vut_rotVecToMat(v, R);
        std::uniform_real_distribution<double> sc(0.5, 2.0);
        for (int k = 0; k < 3; k++) {
            s[k] = sc(g);
            o[k] = u(g) * 10.0;
        }
        // With the turn about Z alone and surface nodes at z = 0, this keeps the mapped element
        // exactly in the global XY plane.
        if (inPlane)
            o[2] = 0.0;
    }
    // Scales first, then rotates, then shifts; scaling after the rotation would shear the element.
    // The input is copied into a before out is written, so both may be the same array.
    void apply(const double in[3], double out[3]) const
    {
        double a[3] = {in[0] * s[0], in[1] * s[1], in[2] * s[2]};
        for (int i = 0; i < 3; i++)
            out[i] = o[i] + R[i] * a[0] + R[3 + i] * a[1] + R[6 + i] * a[2];
    }
};

// Node coordinates of a slightly distorted, randomly placed element. The jitter makes the map
// differ from a purely affine one, so the local axes can vary from point to point.
std::vector<double> mappedNodes(int shape, int maxi, int maxj, int maxk, const RandomMap& m,
                                std::mt19937& g)
{
    int n = nodeNum(shape, maxi, maxj, maxk);
    std::vector<double> nat(3 * n), xyz(3 * n);
    // The routine wants rows of three; the flat vector has the same layout, x, y, z node by node.
    vis_ElemNatCoords(shape, maxi, maxj, maxk, reinterpret_cast<double(*)[3]>(nat.data()));
    std::uniform_real_distribution<double> jig(-0.03, 0.03);
    for (int i = 0; i < n; i++) {
        // The third number is drawn for surfaces too and then replaced by zero, which leaves them
        // flat and the sequence at three draws a node.
        double p[3] = {nat[3 * i] + jig(g), nat[3 * i + 1] + jig(g), nat[3 * i + 2] + jig(g)};
        if (shape == 2 || shape == 3)
            p[2] = 0.0;
        m.apply(p, &xyz[3 * i]);
    }
    return xyz;
}

// One pool of values serves as whatever a code reads: angles, vectors or values per node.
std::vector<double> randomData(int count, std::mt19937& g)
{
    std::uniform_real_distribution<double> u(-20.0, 20.0);
    std::vector<double> d(count);
    for (auto& v : d)
        v = u(g);
    return d;
}

// Holds each code from 0 to -28, including ones the data routines refuse for some or all classes:
// the system routines must still return a proper triad for those.
const int kCodes[] = {0,   -1,  -2,  -3,  -4,  -5,  -6,  -7,  -8,  -9,  -10, -11, -12, -13, -14,
                      -15, -16, -17, -18, -19, -20, -21, -22, -23, -24, -25, -26, -27, -28};
} // namespace

// Property test across codes, classes and node layouts. It does not say which triad is right, just
// that it is a triad; the table tests below pin the directions.
TEST(KitElemLocalSys, EveryCodeEveryClassGivesRightHandedTriads)
{
    // All draws come from this one fixed-seed generator, so adding or removing a draw changes the
    // elements of every later case.
    std::mt19937 g(5301);
    // Stops short of 1, so natural coordinates for points, lines and quadrilaterals stay inside
    // the element.
    std::uniform_real_distribution<double> u(-0.9, 0.9);
    struct Topo
    {
        int shape, maxi, maxj, maxk;
    };
    const Topo surfs[] = {{2, 0, 0, 0}, {2, 3, 0, 0}, {3, 0, 0, 0},
                          {3, 3, 0, 0}, {3, 2, 2, 0}, {3, 3, 3, 0}};
    const Topo solids[] = {{4, 0, 0, 0}, {5, 0, 0, 0}, {6, 0, 0, 0}, {6, 3, 0, 0},
                           {7, 0, 0, 0}, {7, 3, 0, 0}, {7, 2, 2, 2}};
    for (int trial = 0; trial < 20; trial++) {
        // The same two maps serve all codes of a trial; the jitter, the data and the evaluation
        // points are drawn anew.
        RandomMap m(g, false), flat(g, true);
        // Odd trials run without the extra angle, even ones with up to about 51 degrees either
        // way.
        double angle = trial % 2 ? 0.0 : 57.0 * u(g);
        for (int code : kCodes) {
            char what[64];
            // Room for three values at each of 64 nodes, more than the layouts below have.
            std::vector<double> data = randomData(3 * 64, g);
            double t[9];
            double pos[3] = {u(g), u(g), u(g)};
            snprintf(what, sizeof what, "point code %d", code);
            vis_ElemSystemPoint(code, data.data(), pos, t, angle);
            expectOrthonormalRight(t, 1e-9, what);

            for (int n : {0, 2, 3, 4}) {
                // A node count of 0 stands for the two-node line, so two nodes must be supplied
                // for it.
                int nn = n == 0 ? 2 : n;
                std::vector<double> xyz(3 * nn);
                for (int i = 0; i < nn; i++) {
                    // Spreads nodes evenly from -1 to 1; nn is at least 2, so the divisor is not
                    // zero. Three nodes give r = -1, 0, 1 and the points (-2, 0.1), (0, 0), (2,
                    // 0.1): a shallow arc. Two nodes give a straight line.
                    double r = -1.0 + 2.0 * i / (nn - 1);
                    double p[3] = {2.0 * r, 0.1 * r * r, 0.0};
                    m.apply(p, &xyz[3 * i]);
                }
                snprintf(what, sizeof what, "line n %d code %d", n, code);
                vis_ElemSystemLine(n, code, data.data(), xyz.data(), t, angle, u(g));
                expectOrthonormalRight(t, 1e-9, what);
            }
            for (const Topo& s : surfs) {
                // -21 and -22 are plane systems: z is global Z.
                bool plane = code == -21 || code == -22;
                // A tilted element has no place in a system whose z is fixed to global Z, hence
                // the in-plane map for these two codes.
                std::vector<double> xyz =
                    mappedNodes(s.shape, s.maxi, s.maxj, 0, plane ? flat : m, g);
                // Triangle coordinates must be non-negative with a sum of at most 1. These lie
                // between 0.07 and 0.43, so the sum stays below 0.86.
                double nat[2] = {s.shape == 2 ? 0.25 + 0.2 * u(g) : u(g),
                                 s.shape == 2 ? 0.25 + 0.2 * u(g) : u(g)};
                snprintf(what, sizeof what, "surface %d/%d/%d code %d", s.shape, s.maxi, s.maxj,
                         code);
                vis_ElemSystemSurf(s.shape, s.maxi, s.maxj, code, data.data(), xyz.data(), angle,
                                   nat, t);
                expectOrthonormalRight(t, 1e-9, what);
            }
            for (const Topo& s : solids) {
                std::vector<double> xyz = mappedNodes(s.shape, s.maxi, s.maxj, s.maxk, m, g);
                double nat[3];
                // Starting at the shape's own centre and moving by less than 0.05 works for every
                // solid, whatever its natural range.
                vis_ShapeCenterNat(s.shape, nat);
                for (double& v : nat)
                    v += 0.05 * u(g);
                snprintf(what, sizeof what, "solid %d/%d/%d/%d code %d", s.shape, s.maxi, s.maxj,
                         s.maxk, code);
                vis_ElemSystem(s.shape, s.maxi, s.maxj, s.maxk, code, data.data(), angle,
                               xyz.data(), nat, t);
                // Code -10 comes from an iterative solver and is orthonormal to fewer digits than
                // the directly built triads.
                expectOrthonormalRight(t, code == -10 ? 1e-7 : 1e-9, what);
            }
        }
    }
}

// Exact rows for lines along the axes. The codes used here read no data, so a null pointer is
// passed.
TEST(KitElemLocalSys, LineCasesOfTheTables)
{
    const double alongX[6] = {0, 0, 0, 2, 0, 0};
    const double alongY[6] = {0, 0, 0, 0, 2, 0};
    const double alongZ[6] = {0, 0, 0, 0, 0, 2};
    double t[9];
    vis_ElemSystemLine(2, -3, nullptr, alongX, t, 0.0, 0.0);
    // Codes -3 and -9 both put y on the global Y axis for these lines, but with opposite signs; z
    // follows from x cross y, so its sign flips too.
    expectRows(t, {1, 0, 0, 0, -1, 0, 0, 0, -1}, 1e-12, "-3 along X");
    // Node count 0 must behave as 2, and on a straight line the position 0.3 must not matter.
    vis_ElemSystemLine(0, -9, nullptr, alongX, t, 0.0, 0.3);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-9 along X");
    vis_ElemSystemLine(2, -3, nullptr, alongZ, t, 0.0, 0.0);
    expectRows(t, {0, 0, 1, 0, -1, 0, 1, 0, 0}, 1e-12, "-3 along Z");
    vis_ElemSystemLine(2, -9, nullptr, alongZ, t, 0.0, 0.0);
    expectRows(t, {0, 0, 1, 0, 1, 0, -1, 0, 0}, 1e-12, "-9 along Z");
    vis_ElemSystemLine(2, -1, nullptr, alongX, t, 0.0, 0.0);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-1 along X");
    vis_ElemSystemLine(2, -1, nullptr, alongY, t, 0.0, 0.0);
    // Entry 5 is the Z component of the y axis. The usual reference would be parallel to this line
    // and leave no perpendicular part.
    EXPECT_NEAR(t[5], 1.0, 1e-12) << "-1 along Y takes global Z as reference";
    // Lines turn about their own x axis.
    vis_ElemSystemLine(2, 0, nullptr, alongX, t, 90.0, 0.0);
    // The x row is unchanged; y moves to global Z and z to minus global Y.
    expectRows(t, {1, 0, 0, 0, 0, 1, 0, -1, 0}, 1e-12, "0 with 90 degrees");
}

// Code -18 takes its triad from the data alone: the four classes have different geometry and must
// give the same matrix.
TEST(KitElemLocalSys, RotationVectorInDegreesInEveryClass)
{
    const double data[3] = {0, 0, 90};
    // The rotation matrix as built, not its transpose: x becomes (0, -1, 0). An extra angle of 90
    // degrees about z turns the other way and gives (0, 1, 0), so the two conventions must not be
    // mixed.
    const std::vector<double> want = {0, -1, 0, 1, 0, 0, 0, 0, 1};
    const double line[6] = {0, 0, 0, 1, 1, 1};
    const double quad[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
    const double hex[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                            0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const double pos[3] = {0, 0, 0}, nat[3] = {0, 0, 0};
    // The builder takes radians while the system routines take degrees. Checking it first tells a
    // changed builder from a changed conversion.
    double r[3] = {0, 0, pi / 2}, direct[9];
    vut_rotVecToMat(r, direct);
    expectRows(direct, want, 1e-12, "builder");
    double t[9];
    vis_ElemSystemPoint(-18, data, pos, t, 0.0);
    expectRows(t, want, 1e-12, "point");
    vis_ElemSystemLine(2, -18, data, line, t, 0.0, 0.0);
    expectRows(t, want, 1e-12, "line");
    vis_ElemSystemSurf(3, 0, 0, -18, data, quad, 0.0, nat, t);
    expectRows(t, want, 1e-12, "surface");
    vis_ElemSystem(7, 0, 0, 0, -18, data, 0.0, hex, nat, t);
    expectRows(t, want, 1e-12, "solid");
}

// A 2 x 1 rectangle in the XY plane, so the normal is global Z and each code differs just by the
// direction of x in the plane.
TEST(KitElemLocalSys, SurfaceCasesOfTheTables)
{
    const double quad[12] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0};
    const double tri[9] = {0, 0, 0, 2, 0, 0, 0, 1, 0};
    const double nat[2] = {0.1, -0.2}, tnat[2] = {0.3, 0.3};
    double t[9];
    vis_ElemSystemSurf(3, 0, 0, -3, nullptr, quad, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-3 flat quad");
    vis_ElemSystemSurf(3, 0, 0, -3, nullptr, quad, 90.0, nat, t);
    expectRows(t, {0, 1, 0, -1, 0, 0, 0, 0, 1}, 1e-12, "-3 turned 90");
    vis_ElemSystemSurf(3, 0, 0, 0, nullptr, quad, 30.0, nat, t);
    // Values for 30 degrees, used again for -26 below, where 20 from the data and 10 from the
    // argument add up to 30.
    double c = std::cos(pi / 6), s = std::sin(pi / 6);
    expectRows(t, {c, s, 0, -s, c, 0, 0, 0, 1}, 1e-12, "0 turned 30");
    // -21 on a triangle: the identity, not turned.
    vis_ElemSystemSurf(2, 0, 0, -21, nullptr, tri, 45.0, tnat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-21 triangle");
    // -21 on a quadrilateral: y from the middle of C0-C3 to that of C1-C2.
    vis_ElemSystemSurf(3, 0, 0, -21, nullptr, quad, 0.0, nat, t);
    // The midpoints are (0, 0.5) and (2, 0.5), so y is global X. With z up, x = y cross z = (0,
    // -1, 0).
    expectRows(t, {0, -1, 0, 1, 0, 0, 0, 0, 1}, 1e-12, "-21 quad");
    vis_ElemSystemSurf(3, 0, 0, -22, nullptr, quad, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-22 quad");
    // The same rectangle in grid order: nodes 2 and 3 are swapped against quad. Read as a corner
    // loop, both midpoints would be (1, 0.5) and y would have no length, so the grid form must
    // pick its corners by row.
    const double grid[12] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0};
    vis_ElemSystemSurf(3, 2, 2, -21, nullptr, grid, 0.0, nat, t);
    expectRows(t, {0, -1, 0, 1, 0, 0, 0, 0, 1}, 1e-12, "-21 grid quad");
    vis_ElemSystemSurf(3, 2, 2, -22, nullptr, grid, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-22 grid quad");
    // Corner systems of a flat quadrilateral along the axes.
    for (int code : {-5, -25, -27, -28, -1, -24, -9}) {
        // Common check for the flat element: whatever x is, the normal must point up. Three of
        // these codes get their full rows compared below.
        vis_ElemSystemSurf(3, 0, 0, code, nullptr, quad, 0.0, nat, t);
        EXPECT_NEAR(t[8], 1.0, 1e-12) << code;
    }
    vis_ElemSystemSurf(3, 0, 0, -25, nullptr, quad, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-25 quad");
    vis_ElemSystemSurf(3, 0, 0, -27, nullptr, quad, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-27 quad");
    vis_ElemSystemSurf(3, 0, 0, -1, nullptr, quad, 0.0, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-1 quad");
    // -26 turns by its data angle, then by the extra angle.
    const double d26[3] = {20, 0, 0};
    vis_ElemSystemSurf(3, 0, 0, -26, d26, quad, 10.0, nat, t);
    expectRows(t, {c, s, 0, -s, c, 0, 0, 0, 1}, 1e-12, "-26");
}

// Here the box is 2 x 1 x 1 and aligned with the axes, so each expected row is a signed global
// axis.
TEST(KitElemLocalSys, SolidMidSurfaceAndPolarSystems)
{
    // A hexahedron sheared in x: -10 removes the stretch, keeps no rotation.
    const double hex[24] = {0, 0, 0, 2, 0, 0, 2, 1, 0, 0, 1, 0,
                            0, 0, 1, 2, 0, 1, 2, 1, 1, 0, 1, 1};
    const double nat[3] = {0.2, 0.1, -0.3};
    double t[9];
    vis_ElemSystem(7, 0, 0, 0, -10, nullptr, 0.0, hex, nat, t);
    // The deformation is a pure stretch along x, so the rotation left after removing it is the
    // identity.
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-9, "-10 box");
    vis_ElemSystem(7, 0, 0, 0, -23, nullptr, 90.0, hex, nat, t);
    expectRows(t, {0, 1, 0, -1, 0, 0, 0, 0, 1}, 1e-12, "-23 box turned");
    // Mid-surfaces across x and across y: their normals are x and y.
    vis_ElemSystem(7, 0, 0, 0, -21, nullptr, 0.0, hex, nat, t);
    // z is the normal across x, and x of the triad runs along global Z; y = z cross x is then (0,
    // -1, 0).
    expectRows(t, {0, 0, 1, 0, -1, 0, 1, 0, 0}, 1e-12, "-21 box");
    vis_ElemSystem(7, 0, 0, 0, -22, nullptr, 0.0, hex, nat, t);
    expectRows(t, {1, 0, 0, 0, 0, -1, 0, 1, 0}, 1e-12, "-22 box");
    // The box in grid order, x running fastest, then y, then z. Results must equal those of the
    // corner-loop numbering.
    const double grid[24] = {0, 0, 0, 2, 0, 0, 0, 1, 0, 2, 1, 0,
                             0, 0, 1, 2, 0, 1, 0, 1, 1, 2, 1, 1};
    vis_ElemSystem(7, 2, 2, 2, -21, nullptr, 0.0, grid, nat, t);
    expectRows(t, {0, 0, 1, 0, -1, 0, 1, 0, 0}, 1e-12, "-21 grid box");
    vis_ElemSystem(7, 2, 2, 2, -22, nullptr, 0.0, grid, nat, t);
    expectRows(t, {1, 0, 0, 0, 0, -1, 0, 1, 0}, 1e-12, "-22 grid box");
    vis_ElemSystem(7, 2, 2, 2, -23, nullptr, 0.0, grid, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-23 grid box");
    const double wedge[18] = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1};
    vis_ElemSystem(6, 0, 0, 0, -22, nullptr, 0.0, wedge, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-22 wedge");
    vis_ElemSystem(4, 0, 0, 0, -21, nullptr, 30.0, hex, nat, t);
    // The angle of 30 degrees has no effect here: the identity comes back unturned.
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-21 tetrahedron");
    vis_ElemSystem(7, 0, 0, 0, -9, nullptr, 0.0, hex, nat, t);
    expectRows(t, {1, 0, 0, 0, 1, 0, 0, 0, 1}, 1e-12, "-9 box");
}

// Codes 0 and -20 turn the global system: about x for lines, z otherwise.
TEST(KitElemLocalSys, GlobalSystemTurnedByTheAngle)
{
    const double line[6] = {0, 0, 0, 0, 3, 1};
    const double quad[12] = {0, 0, 0, 1, 0, 1, 1, 1, 2, 0, 1, 0};
    const double hex[24] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0,
                            0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1};
    const double pos[3] = {4, 5, 6}, nat[3] = {0.1, 0.2, 0.3};
    const double c = std::cos(pi / 3), s = std::sin(pi / 3);
    const std::vector<double> aboutZ = {c, s, 0, -s, c, 0, 0, 0, 1};
    const std::vector<double> aboutX = {1, 0, 0, 0, c, s, 0, -s, c};
    // Codes -6 and -11 are refused by all four data routines, yet here they must act like 0.
    for (int code : {0, -20, -6, -11}) {
        double t[9];
        vis_ElemSystemPoint(code, nullptr, pos, t, 60.0);
        expectRows(t, aboutZ, 1e-12, "point");
        vis_ElemSystemLine(2, code, nullptr, line, t, 60.0, 0.5);
        expectRows(t, aboutX, 1e-12, "line");
        vis_ElemSystemSurf(3, 0, 0, code, nullptr, quad, 60.0, nat, t);
        expectRows(t, aboutZ, 1e-12, "surface");
        vis_ElemSystem(7, 0, 0, 0, code, nullptr, 60.0, hex, nat, t);
        expectRows(t, aboutZ, 1e-12, "solid");
    }
}

// -10 of a rotated, stretched box is the rotation alone.
TEST(KitElemLocalSys, PolarSystemOfRotatedSolids)
{
    std::mt19937 g(10);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // n counts the nodes used; the rest of nat stays zero for the smaller shapes. The coordinates
    // serve as the undeformed positions.
    struct Solid
    {
        int shape, n;
        double nat[24];
    };
    const Solid solids[] = {
        {4, 4, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1}},
        {6, 6, {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 0, 1, 1}},
        {7, 8, {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}}};
    for (int trial = 0; trial < 5; trial++) {
        double v[3] = {u(g) * 2, u(g) * 2, u(g) * 2}, R[9];
        vut_rotVecToMat(v, R);
        for (const Solid& so : solids) {
            // Node i at R^T applied to the box point: the rows of R are the box axes.
            double xyz[24];
            for (int i = 0; i < so.n; i++)
                for (int k = 0; k < 3; k++)
                    xyz[3 * i + k] = R[k] * so.nat[3 * i] + R[3 + k] * so.nat[3 * i + 1] +
                                     R[6 + k] * so.nat[3 * i + 2];
            double t[9];
            // Inside all three shapes: for the tetrahedron the coordinates sum to 0.6.
            const double nat[3] = {0.2, 0.2, 0.2};
            vis_ElemSystem(so.shape, 0, 0, 0, -10, nullptr, 0.0, xyz, nat, t);
            // The polar solver is iterative: a looser tolerance.
            expectOrthonormalRight(t, 1e-7, "-10");
            // The hexahedron must return R itself; for the other two shapes just the triad
            // properties are checked.
            if (so.shape == 7)
                expectRows(t, std::vector<double>(R, R + 9), 1e-7, "-10 hexahedron");
        }
    }
}

// All nodes coincide and the data are zero, so edges, normals and reference vectors have no
// length. Dividing by such a length would give NaN or infinity. Finite entries are all that is
// asked, not an orthonormal triad.
TEST(KitElemLocalSys, DegenerateElementsGiveFiniteTriads)
{
    const double zeros[24] = {0};
    const double nat[3] = {0, 0, 0};
    for (int code : kCodes) {
        double t[9];
        vis_ElemSystemLine(2, code, zeros, zeros, t, 15.0, 0.0);
        for (double v : t)
            EXPECT_TRUE(std::isfinite(v)) << "line " << code;
        vis_ElemSystemSurf(3, 0, 0, code, zeros, zeros, 15.0, nat, t);
        for (double v : t)
            EXPECT_TRUE(std::isfinite(v)) << "surface " << code;
        vis_ElemSystem(7, 0, 0, 0, code, zeros, 15.0, zeros, nat, t);
        for (double v : t)
            EXPECT_TRUE(std::isfinite(v)) << "solid " << code;
    }
}

// Each table is indexed by minus the code. Counts depend on the elements used in the calls: for
// -19, three values per node give 9 for the three-node line, 12 for the quadrilateral and 24 for
// the hexahedron.
TEST(KitElemLocalSys, DataRoutinesAcceptExactlyTheTabledCodes)
{
    // Per class: number of values for every code 0..-28, -1 for refused.
    const int point[29] = {0,  -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                           6,  6,  -1, 3,  -1, 0,  -1, -1, -1, -1, -1, -1, -1, -1};
    const int line[29] = {0, 0, 3, 0, 3, 0, -1, -1, 9, 0, -1, -1, 3, 9, 0,
                          6, 6, 0, 3, 9, 0, -1, -1, -1, -1, -1, 3, 0, -1};
    const int surf[29] = {0, 0, 3, 0, 3, 0, -1, -1, 12, 0, -1, -1, 3, 12, 0,
                          6, 6, 0, 3, 12, 0, 0, 0, -1, 0, 0, 3, 0, -1};
    const int solid[29] = {0,  0,  -1, -1, -1, -1, -1, -1, -1, 0,  0,  -1, -1, -1, -1,
                           6,  6,  0,  3,  24, 0,  0,  0,  0,  -1, -1, -1, 0,  0};
    double src[64];
    // Distinct values that doubles hold exactly and that differ from the filler -7, so a copy can
    // be compared with equality and a misplaced entry shows.
    for (int i = 0; i < 64; i++)
        src[i] = i + 0.5;
    for (int cls = 0; cls < 4; cls++) {
        const int* tab = cls == 0 ? point : cls == 1 ? line : cls == 2 ? surf : solid;
        for (int k = 0; k <= 28; k++) {
            int code = -k;
            double out[64];
            for (double& v : out)
                v = -7.0;
            // Start values that no expected result equals, so an output left unwritten on success,
            // or written on refusal, is noticed.
            int typeOut = 99, err = 5;
            double angleOut = -3.0;
            // Argument order differs by class: the angle comes before the source for surfaces'
            // outputs and solids' data, but after the outputs for points. The 1 ahead of the code
            // marks src as doubles; the next test passes 2 for floats.
            if (cls == 0)
                vis_ElemSystemDataPoint(1, code, src, &typeOut, out, &angleOut, 12.5, &err);
            else if (cls == 1)
                vis_ElemSystemDataLine(3, 1, code, src, &typeOut, out, 12.5, &angleOut, &err);
            else if (cls == 2)
                vis_ElemSystemDataSurf(3, 0, 0, 1, code, src, 12.5, &typeOut, out, &angleOut,
                                       &err);
            else
                vis_ElemSystemDataSolid(7, 0, 0, 0, 1, code, 12.5, src, &typeOut, out, &angleOut,
                                        &err);
            int want = tab[k];
            // A refusal sets the error flag and leaves type, angle and data as they were, so a
            // caller's earlier values survive.
            if (want < 0) {
                EXPECT_EQ(err, 1) << "class " << cls << " code " << code;
                EXPECT_EQ(typeOut, 99);
                EXPECT_EQ(angleOut, -3.0);
                EXPECT_EQ(out[0], -7.0);
                continue;
            }
            EXPECT_EQ(err, 0) << "class " << cls << " code " << code;
            EXPECT_EQ(typeOut, code);
            EXPECT_EQ(angleOut, 12.5);
            // Both the copied values and the stop are checked: surface code -19 fills entries 0 to
            // 11 and entry 12 onwards must still be -7.
            for (int i = 0; i < 64; i++)
                EXPECT_EQ(out[i], i < want ? src[i] : -7.0) << "class " << cls << " code " << code;
        }
    }
}

TEST(KitElemLocalSys, DataLineReadsFloatsWhenAsked)
{
    float f[9];
    // Multiples of 0.25 are exact in both precisions, so widening to double allows comparison by
    // equality.
    for (int i = 0; i < 9; i++)
        f[i] = 0.25f * i;
    double out[10];
    // Guard just past the nine values that -19 copies for three nodes.
    out[9] = -1.0;
    int typeOut = 0, err = 1;
    double angleOut = 0.0;
    vis_ElemSystemDataLine(3, 2, -19, f, &typeOut, out, 5.0, &angleOut, &err);
    EXPECT_EQ(err, 0);
    EXPECT_EQ(typeOut, -19);
    for (int i = 0; i < 9; i++)
        EXPECT_EQ(out[i], 0.25 * i);
    EXPECT_EQ(out[9], -1.0);
    // The flag is 0 from the call before, so the refusal must set it again.
    vis_ElemSystemDataLine(3, 2, -10, f, &typeOut, out, 5.0, &angleOut, &err);
    EXPECT_EQ(err, 1);
}

// A stress given in the -3 system of a tilted shell goes to global
// components and back unchanged; the global form is the rotated tensor.
TEST(KitElemLocalSys, ShellStressThroughTheSystemAndBack)
{
    const double quad[12] = {0, 0, 0, 2, 0, 1, 2, 1, 1, 0, 1, 0};
    const double nat[2] = {0.2, 0.4};
    double t[9];
    vis_ElemSystemSurf(3, 0, 0, -3, nullptr, quad, 0.0, nat, t);
    expectOrthonormalRight(t, 1e-12, "shell");
    // The normal of the plane z = x/2 and x along global X projected.
    double nz = 1.0 / std::sqrt(1.25);
    EXPECT_NEAR(t[6], -0.5 * nz, 1e-12);
    EXPECT_NEAR(t[8], nz, 1e-12);
    EXPECT_NEAR(t[1], 0.0, 1e-12);
    // Plane stress: the row and column of the shell normal are zero, which the traction check
    // below relies on.
    const double local[9] = {100, 20, 0, 20, -40, 0, 0, 0, 0};
    double global[9] = {0}, back[9] = {0};
    // global = T^T . local . T
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++)
                    global[3 * i + j] += t[3 * a + i] * local[3 * a + b] * t[3 * b + j];
    // The inverse of the step above, T . global . T^T. It returns the input because the rows of T
    // are orthonormal.
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            for (int a = 0; a < 3; a++)
                for (int b = 0; b < 3; b++)
                    back[3 * i + j] += t[3 * i + a] * global[3 * a + b] * t[3 * j + b];
    // Traction on the shell's normal is zero in global components too.
    for (int i = 0; i < 3; i++) {
        double tr = 0.0;
        for (int j = 0; j < 3; j++)
            tr += global[3 * i + j] * t[6 + j];
        EXPECT_NEAR(tr, 0.0, 1e-10);
    }
    // Projecting the global tensor on the local x axis must give the local xx value, 100. Unlike
    // the round trip, this would catch a transposed T used in both directions.
    double x[3] = {t[0], t[1], t[2]}, sxx = 0.0;
    for (int i = 0; i < 3; i++)
        for (int j = 0; j < 3; j++)
            sxx += x[i] * global[3 * i + j] * x[j];
    EXPECT_NEAR(sxx, 100.0, 1e-10);
    for (int i = 0; i < 9; i++)
        EXPECT_NEAR(back[i], local[i], 1e-10);
}

} // namespace test_elem_localsys
