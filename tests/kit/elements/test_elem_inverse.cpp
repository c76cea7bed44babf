/*
 * Checks the inverse maps, which take a point in space back to an element's natural coordinates,
 * against a forward map built from shape functions. makeElem bends the natural node points into a
 * curved element, randomInside picks a natural point, forward carries it into space, and the
 * inverse under test must return it. Many double results are repeated through a float twin with
 * looser limits. Status 0 means found inside, -1 found outside with a clamped copy, and 1 no
 * answer. Status is preset to 7, which no test expects, so an entry that left it unwritten would
 * fail.
 */
#include "elem_test_util.h"
#include "vis_natcoords.h"
#include "vis_pointinv.h"
#include "vis_shape.h"
#include "vis_shapefunc.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

namespace test_elem_inverse
{
using elemtest::Topo;

/* A curved image of natural space, so quadratic elements are really curved. */
void curved3(const double* q, double* out)
{
    // Each row's own coefficient outweighs its cross terms for coordinates from -1 to 1; in this
    // row it is 2 against at most 0.3 + 0.1. That keeps the map's Jacobian determinant positive,
    // so the map itself cannot fold over. Natural point (1, 1, 1) goes to (3.25, 1.4, 1.35).
    out[0] = 2 * q[0] + 0.15 * q[1] * q[1] + 0.1 * q[2] + 1;
    out[1] = 1.5 * q[1] + 0.1 * q[0] * q[2] - 0.2;
    out[2] = q[2] + 0.1 * q[0] * q[0] - 0.05 * q[1] + 0.3;
}
// Lays a surface in space and bends it out of its plane, so the normal differs from point to
// point. Only the first two natural coordinates are read; (1, 1) goes to (2.1, 1.6, 0.15).
void curved2(const double* q, double* out)
{
    out[0] = 2 * q[0] + 0.1 * q[1] * q[1];
    out[1] = 1.5 * q[1] + 0.1 * q[0] * q[1];
    out[2] = 0.2 * q[0] * q[0] + 0.1 * q[1] - 0.15 * q[1] * q[1];
}

// One element under test: its topology, its node count n, and two flat arrays with three doubles
// per node, node i starting at 3 * i. Surfaces store three natural components per node too, so
// randomInside can mix corners the same way for both dimensions.
struct Elem
{
    Topo t;
    int dim, n;
    std::vector<double> nat, x;
};

// dim must fit the topology: 2 picks the surface map and any other value the solid one, and
// forward later branches on the same number.
Elem makeElem(const Topo& t, int dim)
{
    Elem e{t, dim, elemtest::nodeNum(t), {}, {}};
    e.nat.assign(3 * e.n, 0.0);
    // The flat array is handed over as rows of three, so it must already hold n rows. It is filled
    // with zeros first, so a component the call left alone would read as 0.
    vis_ElemNatCoords(t.shape, t.maxi, t.maxj, t.maxk, reinterpret_cast<double(*)[3]>(e.nat.data()));
    e.x.assign(3 * e.n, 0.0);
    for (int i = 0; i < e.n; i++)
        (dim == 2 ? curved2 : curved3)(&e.nat[3 * i], &e.x[3 * i]);
    return e;
}

/* Forward map through the element's own shape functions. */
void forward(const Elem& e, const double* xi, double* X, double* normal = nullptr)
{
    // dN has room for three derivatives per node, but only the surface branch fills it, with two
    // per node: r at 2 * i and s at 2 * i + 1. The leading argument is 0 where derivatives are
    // wanted and 1 where none are.
    std::vector<double> N(e.n), dN(3 * e.n);
    if (e.dim == 2)
        vis_ElemShapeFunc2D(0, e.t.shape, e.t.maxi, e.t.maxj, xi, N.data(), dN.data());
    else
        vis_ElemShapeFunc3D(1, e.t.shape, e.t.maxi, e.t.maxj, e.t.maxk, xi, N.data(), nullptr);
    double R[3] = {0, 0, 0}, S[3] = {0, 0, 0};
    for (int c = 0; c < 3; c++)
    {
        // X comes from the interpolated element, not from curved2 or curved3. A linear element in
        // general meets the curved shape only at its nodes, so the curve itself would be the wrong
        // reference between them.
        X[c] = 0;
        for (int i = 0; i < e.n; i++)
        {
            X[c] += N[i] * e.x[3 * i + c];
            if (e.dim == 2)
            {
                R[c] += dN[2 * i] * e.x[3 * i + c];
                S[c] += dN[2 * i + 1] * e.x[3 * i + c];
            }
        }
    }
    // Ask for a normal on surfaces only: for a solid, R and S are still zero here and dividing by
    // l would give NaN. The length is divided out so that a lift in the tests is a true distance.
    if (normal)
    {
        normal[0] = R[1] * S[2] - R[2] * S[1];
        normal[1] = R[2] * S[0] - R[0] * S[2];
        normal[2] = R[0] * S[1] - R[1] * S[0];
        const double l = std::sqrt(normal[0] * normal[0] + normal[1] * normal[1] + normal[2] * normal[2]);
        for (int c = 0; c < 3; c++)
            normal[c] /= l;
    }
}

/* A random point well inside: a convex mix of the corners, kept off the
   boundary (and the pyramid's apex) by a floor on every weight. */
void randomInside(const Elem& e, std::mt19937& rng, double* xi)
{
    const std::vector<int> corners = elemtest::corners(e.t);
    // Dividing by the sum later makes the weights add up to one. With eight corners the smallest
    // share is about 0.2 / 7.2 = 0.028, with three about 0.2 / 2.2 = 0.09, so the point keeps
    // clear of the boundary.
    std::uniform_real_distribution<double> u(0.2, 1.0);
    std::vector<double> w(corners.size());
    double sum = 0;
    for (double& v : w)
        sum += (v = u(rng));
    for (int c = 0; c < 3; c++)
    {
        xi[c] = 0;
        for (size_t k = 0; k < corners.size(); k++)
            xi[c] += w[k] / sum * e.nat[3 * corners[k] + c];
    }
}

// Entries are shape, maxi, maxj, maxk. A maxi of 2 with zeros after it is the corner-only form, as
// the direct calls further down with 3 to 8 nodes show. The 4 x 4 grid is the largest surface
// solved here; SurfaceTooManyNodes expects 5 x 5 to be refused.
const Topo surfaces[] = {{SYS_SHAPE_TRIANGLE, 2, 0, 0}, {SYS_SHAPE_TRIANGLE, 3, 0, 0},
                         {SYS_SHAPE_QUADRILATERAL, 2, 0, 0}, {SYS_SHAPE_QUADRILATERAL, 3, 0, 0},
                         {SYS_SHAPE_QUADRILATERAL, 3, 3, 0}, {SYS_SHAPE_QUADRILATERAL, 4, 4, 0}};
// The round trip and the node test both walk this table, so a form added here is tried with
// interior points and with its nodes. A pyramid form needs its apex at node 4, since the node test
// singles out that index.
const Topo solids[] = {{SYS_SHAPE_TETRAHEDRON, 2, 0, 0}, {SYS_SHAPE_TETRAHEDRON, 3, 0, 0},
                       {SYS_SHAPE_PYRAMID, 2, 0, 0},     {SYS_SHAPE_PYRAMID, 3, 0, 0},
                       {SYS_SHAPE_PENTAHEDRON, 2, 0, 0}, {SYS_SHAPE_PENTAHEDRON, 3, 0, 0},
                       {SYS_SHAPE_HEXAHEDRON, 2, 0, 0},  {SYS_SHAPE_HEXAHEDRON, 3, 0, 0},
                       {SYS_SHAPE_HEXAHEDRON, 3, 3, 3}};

// Random points inside a curved surface, and the same points lifted off it
// along the normal, come back to their natural coordinates.
TEST(KitElemInverse, SurfaceRoundTrip)
{
    std::mt19937 rng(52);
    for (const Topo& t : surfaces)
    {
        SCOPED_TRACE(elemtest::name(t));
        const Elem e = makeElem(t, 2);
        // The float nodes are rounded copies of the double ones, so the float entry solves a
        // slightly different element. Its limit of 1e-4 has to cover that rounding as well as its
        // own arithmetic.
        std::vector<float> xf(e.x.begin(), e.x.end());
        for (int trial = 0; trial < 20; trial++)
        {
            double xi[3], X[3], nrm[3];
            randomInside(e, rng, xi);
            forward(e, xi, X, nrm);
            // A point on the surface and its two lifted copies share one foot. The lifts are small
            // against the bend of the surface; with a large one another part of the surface could
            // be nearer and the answer would change.
            for (double lift : {0.0, 0.05, -0.1})
            {
                const double p[3] = {X[0] + lift * nrm[0], X[1] + lift * nrm[1], X[2] + lift * nrm[2]};
                double rs[2], rsc[2], pos[3];
                int status = 7;
                vis_ElemInvMap2D(t.shape, t.maxi, t.maxj, e.n, e.x.data(), p, rs, rsc, pos, &status);
                ASSERT_EQ(status, 0);
                EXPECT_NEAR(rs[0], xi[0], 1e-7);
                EXPECT_NEAR(rs[1], xi[1], 1e-7);
                // Exact equality: inside the domain the clamped copy must be the raw value itself,
                // not one recomputed close to it.
                EXPECT_EQ(rsc[0], rs[0]);
                EXPECT_EQ(rsc[1], rs[1]);
                // pos is compared with X, not with p, because it is the foot on the surface; the
                // lift has to vanish from it.
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(pos[c], X[c], 1e-7);

                const float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
                float rsf[2], rscf[2], posf[3];
                status = 7;
                vis_ElemInvMap2Df(t.shape, t.maxi, t.maxj, e.n, xf.data(), pf, rsf, rscf, posf, &status);
                ASSERT_EQ(status, 0);
                EXPECT_NEAR(rsf[0], xi[0], 1e-4);
                EXPECT_NEAR(rsf[1], xi[1], 1e-4);
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(posf[c], X[c], 1e-4);
            }
        }
    }
}

// Random points inside every solid form map back to their natural point.
TEST(KitElemInverse, SolidRoundTrip)
{
    std::mt19937 rng(520);
    for (const Topo& t : solids)
    {
        SCOPED_TRACE(elemtest::name(t));
        const Elem e = makeElem(t, 3);
        std::vector<float> xf(e.x.begin(), e.x.end());
        for (int trial = 0; trial < 30; trial++)
        {
            double xi[3], X[3];
            randomInside(e, rng, xi);
            // Solids need no lift and no foot: a point in space inside the element is itself the
            // image of a natural point, so X goes straight into the inverse.
            forward(e, xi, X);
            double rst[3], rstc[3];
            int status = 7;
            vis_ElemInvMap3D(t.shape, t.maxi, t.maxj, t.maxk, e.n, e.x.data(), X, rst, rstc, &status);
            ASSERT_EQ(status, 0);
            for (int c = 0; c < 3; c++)
            {
                EXPECT_NEAR(rst[c], xi[c], 1e-7);
                EXPECT_EQ(rstc[c], rst[c]);
            }
            const float pf[3] = {(float)X[0], (float)X[1], (float)X[2]};
            float rstf[3], rstcf[3];
            status = 7;
            vis_ElemInvMap3Df(t.shape, t.maxi, t.maxj, t.maxk, e.n, xf.data(), pf, rstf, rstcf, &status);
            ASSERT_EQ(status, 0);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(rstf[c], xi[c], 1e-4);
        }
    }
}

// Every node of every form inverts to its own natural coordinates.
TEST(KitElemInverse, NodesInvertToTheirNaturalPoint)
{
    for (const Topo& t : solids)
    {
        SCOPED_TRACE(elemtest::name(t));
        const Elem e = makeElem(t, 3);
        for (int i = 0; i < e.n; i++)
        {
            double rst[3], rstc[3];
            int status = 7;
            vis_ElemInvMap3D(t.shape, t.maxi, t.maxj, t.maxk, e.n, e.x.data(), &e.x[3 * i], rst, rstc,
                             &status);
            // Many natural points share the pyramid's apex (node 4), where the
            // Jacobian is singular: an answer, if any, must map onto it.
            // Many natural points share the pyramid's apex (node 4), where the
            // Jacobian is singular: the answer maps onto it.
            if (t.shape == SYS_SHAPE_PYRAMID && i == 4)
            {
                ASSERT_EQ(status, 0);
                double X[3];
                // Mapping the clamped copy forward again accepts whichever of the apex's natural
                // points was found.
                forward(e, rstc, X);
                for (int c = 0; c < 3; c++)
                    EXPECT_NEAR(X[c], e.x[3 * i + c], 1e-7);
                continue;
            }
            ASSERT_EQ(status, 0) << "node " << i;
            // Iterating to a boundary node may end a hair outside the domain, so the clamped copy
            // is compared, while status must still report inside.
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(rstc[c], e.nat[3 * i + c], 1e-7) << "node " << i;
        }
    }
    for (const Topo& t : surfaces)
    {
        SCOPED_TRACE(elemtest::name(t));
        const Elem e = makeElem(t, 2);
        for (int i = 0; i < e.n; i++)
        {
            double rs[2], rsc[2], pos[3];
            int status = 7;
            vis_ElemInvMap2D(t.shape, t.maxi, t.maxj, e.n, e.x.data(), &e.x[3 * i], rs, rsc, pos, &status);
            ASSERT_EQ(status, 0) << "node " << i;
            for (int c = 0; c < 2; c++)
                EXPECT_NEAR(rsc[c], e.nat[3 * i + c], 1e-7) << "node " << i;
        }
    }
}

// Lines of 2 to 4 nodes (0 read as 2) along a curve: random parameters
// round-trip, also from points moved off the curve along its normal.
TEST(KitElemInverse, LineRoundTrip)
{
    std::mt19937 rng(5);
    // The parameters stay off the ends at -1 and 1, so clamping has nothing to do and rc can be
    // compared with r exactly.
    std::uniform_real_distribution<double> u(-0.95, 0.95);
    for (int n : {0, 2, 3, 4})
    {
        SCOPED_TRACE(n);
        // The arrays here need the real size nn, while n itself is passed on, so that a 0 reaches
        // the projection unchanged.
        const int nn = n ? n : 2;
        std::vector<double> x(3 * nn);
        for (int i = 0; i < nn; i++)
        {
            // Nodes are evenly spaced in r and run from end to end: 3 nodes give -1, 0, 1 and 4
            // give -1, -1/3, 1/3, 1. With 2 nodes r * r is 1 at both, so the curve shrinks to a
            // straight line at y = 0.3.
            const double r = -1.0 + 2.0 * i / (nn - 1);
            x[3 * i] = 1 + 2 * r;
            x[3 * i + 1] = 0.3 * r * r;
            x[3 * i + 2] = 0.1 * r * r * r;
        }
        std::vector<float> xf(x.begin(), x.end());
        for (int trial = 0; trial < 20; trial++)
        {
            const double r0 = u(rng);
            std::vector<double> N(nn), dN(nn);
            vis_LineShapeFunc(0, nn, N.data(), dN.data(), r0);
            double X[3] = {0, 0, 0}, T[3] = {0, 0, 0};
            for (int i = 0; i < nn; i++)
                for (int c = 0; c < 3; c++)
                {
                    X[c] += N[i] * x[3 * i + c];
                    T[c] += dN[i] * x[3 * i + c];
                }
            // a direction normal to the tangent
            const double off[3] = {-T[1] * 0.02, T[0] * 0.02, 0};
            const double p[3] = {X[0] + off[0], X[1] + off[1], X[2] + off[2]};
            double r, rc, foot[3];
            int status = 7;
            vis_LineProject(n, x.data(), p, &r, &rc, foot, &status);
            ASSERT_EQ(status, 0);
            EXPECT_NEAR(r, r0, 1e-7);
            EXPECT_EQ(rc, r);
            for (int c = 0; c < 3; c++)
                EXPECT_NEAR(foot[c], X[c], 1e-7);
            const float pf[3] = {(float)p[0], (float)p[1], (float)p[2]};
            float rf, rcf, footf[3];
            status = 7;
            vis_LineProjectf(n, xf.data(), pf, &rf, &rcf, footf, &status);
            ASSERT_EQ(status, 0);
            EXPECT_NEAR(rf, r0, 1e-4);
        }
    }
}

// Points beyond the ends of lines give the end's parameter and node, with
// the parameter as iterated kept in r.
TEST(KitElemInverse, LineOutside)
{
    // This line runs from x = 0 to x = 2, so x = 1 + r: a point at x = 3 gives r = 2, clamped to
    // rc = 1.
    const double x2[] = {0, 0, 0, 2, 0, 0};
    struct Case
    {
        int n;
        std::vector<double> x;
        double p[3];
        double r, rc, foot[3];
        int status;
    };
    // The pair of pointers builds the vector from a range of six doubles. The foot belongs to the
    // clamped parameter: for (3, 1, 0) it is the end node (2, 0, 0), not (3, 0, 0). Distance off
    // the line, such as the 5 in the third case, plays no part in r.
    const Case cases[] = {
        {2, {x2, x2 + 6}, {1, 0, 0}, 0, 0, {1, 0, 0}, 0},
        {2, {x2, x2 + 6}, {3, 1, 0}, 2, 1, {2, 0, 0}, -1},
        {0, {x2, x2 + 6}, {-1, 0, 5}, -2, -1, {0, 0, 0}, -1},
        {3, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {2.5, -1, 0}, 1.5, 1, {2, 0, 0}, -1},
        {3, {0, 0, 0, 1, 0, 0, 2, 0, 0}, {-0.5, 0, 1}, -1.5, -1, {0, 0, 0}, -1},
    };
    for (const Case& c : cases)
    {
        double r, rc, foot[3];
        int status = 7;
        vis_LineProject(c.n, c.x.data(), c.p, &r, &rc, foot, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(r, c.r, 1e-12);
        EXPECT_NEAR(rc, c.rc, 1e-12);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(foot[k], c.foot[k], 1e-12);

        std::vector<float> xf(c.x.begin(), c.x.end());
        const float pf[3] = {(float)c.p[0], (float)c.p[1], (float)c.p[2]};
        float rf, rcf, footf[3];
        status = 7;
        vis_LineProjectf(c.n, xf.data(), pf, &rf, &rcf, footf, &status);
        EXPECT_EQ(status, c.status);
        EXPECT_NEAR(rcf, c.rc, 1e-6);
        for (int k = 0; k < 3; k++)
            EXPECT_NEAR(footf[k], c.foot[k], 1e-6);
    }
}

// Lines past the working arrays have no answer.
TEST(KitElemInverse, LineTooManyNodes)
{
    // Five nodes are one more than the longest line in LineRoundTrip. The line is straight and the
    // query is one of its nodes, so only the count can be the reason for status 1.
    std::vector<double> x(3 * 5, 0.0);
    for (int i = 0; i < 5; i++)
        x[3 * i] = i;
    const double p[3] = {1, 0, 0};
    // r starts at 9 so that the final 0 shows it was written.
    double r = 9, rc = 9, foot[3];
    int status = 7;
    vis_LineProject(5, x.data(), p, &r, &rc, foot, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(r, 0.0);
}

// Outside points: converged, clamped copy on the domain, raw copy kept.
TEST(KitElemInverse, SurfaceOutside)
{
    // unit right triangle in z = 0; a point past the hypotenuse
    const double tri[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    // The triangle's natural domain is r >= 0, s >= 0 and r + s <= 1. Here r = x and s = y, so the
    // sum is 1.4 and the point is outside; the height of 0.3 drops out in the projection.
    const double p[3] = {0.8, 0.6, 0.3};
    double rs[2], rsc[2], pos[3];
    int status = 7;
    vis_ElemInvMap2D(SYS_SHAPE_TRIANGLE, 2, 0, 3, tri, p, rs, rsc, pos, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(rs[0], 0.8, 1e-12);
    EXPECT_NEAR(rs[1], 0.6, 1e-12);
    // The clamped point must lie on the edge r + s = 1 between its two corners; which spot on that
    // edge is left open.
    EXPECT_NEAR(rsc[0] + rsc[1], 1.0, 1e-12);
    EXPECT_GE(rsc[0], 0.0);
    EXPECT_GE(rsc[1], 0.0);
    // the position is the unclamped foot
    EXPECT_NEAR(pos[0], 0.8, 1e-12);
    EXPECT_NEAR(pos[1], 0.6, 1e-12);
    EXPECT_NEAR(pos[2], 0.0, 1e-12);

    const float trif[] = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const float pf[3] = {0.8f, 0.6f, 0.3f};
    float rsf[2], rscf[2], posf[3];
    status = 7;
    vis_ElemInvMap2Df(SYS_SHAPE_TRIANGLE, 2, 0, 3, trif, pf, rsf, rscf, posf, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(rscf[0] + rscf[1], 1.0f, 1e-6);

    // a point above the centre of a flat square
    const double quad[] = {-1, -1, 0, 1, -1, 0, 1, 1, 0, -1, 1, 0};
    // The square's corners sit at their natural coordinates, so r = x and s = y. Height alone does
    // not make a point count as outside: at z = 2 the status is still 0.
    const double above[3] = {0, 0, 2};
    status = 7;
    vis_ElemInvMap2D(SYS_SHAPE_QUADRILATERAL, 2, 0, 4, quad, above, rs, rsc, pos, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(rs[0], 0.0, 1e-12);
    EXPECT_NEAR(rs[1], 0.0, 1e-12);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(pos[c], 0.0, 1e-12);
    // beyond one edge of the square
    const double beyond[3] = {3, 0.5, -1};
    status = 7;
    vis_ElemInvMap2D(SYS_SHAPE_QUADRILATERAL, 2, 0, 4, quad, beyond, rs, rsc, pos, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(rs[0], 3.0, 1e-12);
    // Only the coordinate out of range changes: r goes from 3 to 1 and s stays 0.5. The wider
    // limit on r leaves room for a clamp that ends just beside the edge.
    EXPECT_NEAR(rsc[0], 1.0, 1e-7);
    EXPECT_NEAR(rsc[1], 0.5, 1e-12);
}

// Solids: outside points clamp; an inverted element answers nothing at once;
// the pyramid's lower half is inside.
TEST(KitElemInverse, SolidOutsideAndDegenerate)
{
    const Elem hex = makeElem({SYS_SHAPE_HEXAHEDRON, 2, 0, 0}, 3);
    // The shape functions are polynomials, so forward also works past the domain; r = 1.5 lies
    // half a unit beyond the face r = 1, and the other two coordinates are in range.
    double xi[3] = {1.5, 0.2, -0.3}, X[3], rst[3], rstc[3];
    forward(hex, xi, X);
    int status = 7;
    vis_ElemInvMap3D(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, 8, hex.x.data(), X, rst, rstc, &status);
    EXPECT_EQ(status, -1);
    EXPECT_NEAR(rst[0], 1.5, 1e-7);
    EXPECT_NEAR(rstc[0], 1.0, 1e-7);
    EXPECT_NEAR(rstc[1], 0.2, 1e-7);
    EXPECT_NEAR(rstc[2], -0.3, 1e-7);

    // swap the two layers: negative Jacobian everywhere
    std::vector<double> inv(hex.x);
    // Swapping nodes i and i + 4 turns t into -t, so X is still the image of a natural point,
    // (1.5, 0.2, 0.3). Status 1 and zeroed results are expected all the same: an element turned
    // inside out is refused even where a solution exists.
    for (int i = 0; i < 4; i++)
        for (int c = 0; c < 3; c++)
            std::swap(inv[3 * i + c], inv[3 * (i + 4) + c]);
    status = 7;
    vis_ElemInvMap3D(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, 8, inv.data(), X, rst, rstc, &status);
    EXPECT_EQ(status, 1);
    for (int c = 0; c < 3; c++)
    {
        EXPECT_EQ(rst[c], 0.0);
        EXPECT_EQ(rstc[c], 0.0);
    }
    std::vector<float> invf(inv.begin(), inv.end());
    const float Xf[3] = {(float)X[0], (float)X[1], (float)X[2]};
    float rstf[3], rstcf[3];
    status = 7;
    vis_ElemInvMap3Df(SYS_SHAPE_HEXAHEDRON, 2, 0, 0, 8, invf.data(), Xf, rstf, rstcf, &status);
    EXPECT_EQ(status, 1);

    // lower half of a pyramid
    const Elem pyr = makeElem({SYS_SHAPE_PYRAMID, 2, 0, 0}, 3);
    // A check that took the pyramid's t to run from 0 to 1 would report this point, at t = -0.7,
    // as outside.
    double low[3] = {0.3, -0.2, -0.7};
    forward(pyr, low, X);
    status = 7;
    vis_ElemInvMap3D(SYS_SHAPE_PYRAMID, 2, 0, 0, 5, pyr.x.data(), X, rst, rstc, &status);
    EXPECT_EQ(status, 0);
    for (int c = 0; c < 3; c++)
        EXPECT_NEAR(rstc[c], low[c], 1e-7);
}

// The apex of a linear pyramid, straight and sheared: the Newton step lands
// on it, where the Jacobian is singular, and that is an answer.
TEST(KitElemInverse, PyramidApexIsFound)
{
    double nat[5][3];
    vis_ElemNatCoords(SYS_SHAPE_PYRAMID, 2, 0, 0, nat);
    for (int warp = 0; warp < 2; warp++)
    {
        double x[15];
        for (int k = 0; k < 5; k++)
        {
            // Both variants are affine images of the natural pyramid, so linear shape functions
            // reproduce them. The sheared one uses x = 1.3 r + 0.1 s, y = 0.9 s and z = 1.1 t +
            // 0.05 r.
            x[3 * k] = nat[k][0] * (warp ? 1.3 : 1.0) + (warp ? 0.1 * nat[k][1] : 0.0);
            x[3 * k + 1] = nat[k][1] * (warp ? 0.9 : 1.0);
            x[3 * k + 2] = nat[k][2] * (warp ? 1.1 : 1.0) + (warp ? 0.05 * nat[k][0] : 0.0);
        }
        double rst[3], rstc[3];
        int status = 7;
        vis_ElemInvMap3D(SYS_SHAPE_PYRAMID, 2, 0, 0, 5, x, &x[12], rst, rstc, &status);
        EXPECT_EQ(status, 0) << warp;
        // Stricter than the node test, which takes whatever maps onto the apex: here the apex's
        // own natural point must come back.
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(rstc[c], nat[4][c], 1e-12) << warp << " " << c;
        float xf[15];
        for (int k = 0; k < 15; k++)
            xf[k] = (float)x[k];
        float rstf[3], rstcf[3];
        status = 7;
        vis_ElemInvMap3Df(SYS_SHAPE_PYRAMID, 2, 0, 0, 5, xf, &xf[12], rstf, rstcf, &status);
        EXPECT_EQ(status, 0) << warp;
        for (int c = 0; c < 3; c++)
            EXPECT_NEAR(rstcf[c], nat[4][c], 1e-6) << warp << " " << c;
    }
}

// Past the fixed working arrays (a 5 x 5 grid surface) there is no answer,
// and the start point stands.
TEST(KitElemInverse, SurfaceTooManyNodes)
{
    const Elem e = makeElem({SYS_SHAPE_QUADRILATERAL, 5, 5, 0}, 2);
    ASSERT_EQ(e.n, 25);
    double rs[2] = {9, 9}, rsc[2], pos[3];
    int status = 7;
    // The query is a node of the element, so the refusal comes from the count of 25 and not from
    // the point. The 9s in rs must give way to the start point (0, 0).
    vis_ElemInvMap2D(SYS_SHAPE_QUADRILATERAL, 5, 5, e.n, e.x.data(), &e.x[0], rs, rsc, pos, &status);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(rs[0], 0.0);
    EXPECT_EQ(rs[1], 0.0);
}

// The float surface entry hands polygons to the fan search too.
TEST(KitElemInverse, PolygonThroughSurfaceEntryFloat)
{
    // The fifth point repeats the first. The query stands 0.5 above the middle of the edge from
    // (2, 0) to (2, 2), so the foot is (2, 1, 0).
    const float sq[15] = {0, 0, 0, 2, 0, 0, 2, 2, 0, 0, 2, 0, 0, 0, 0};
    const float p[3] = {2, 1, 0.5f};
    float rs[2], rsc[2], pos[3];
    int status = 7;
    vis_ElemInvMap2Df(SYS_SHAPE_POLYGON, 5, 0, 5, sq, p, rs, rsc, pos, &status);
    EXPECT_EQ(status, 0);
    EXPECT_NEAR(rs[0], 1.0f, 1e-5);
    // For a polygon rs is not confined to -1 to 1, so it must not be read like the r and s of a
    // quadrilateral.
    EXPECT_NEAR(rs[1], 10.5f, 1e-5);
    EXPECT_NEAR(pos[0], 2.0f, 1e-5);
    EXPECT_NEAR(pos[2], 0.0f, 1e-5);
}
} // namespace test_elem_inverse
