#include "XJOTriangleTests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_triangle_tests
{

struct Tri
{
    XJVector p, q, r;
};

const Tri kUnit = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
const XJVector kUntouched(-99, -99, -99);
const float kNaN = std::numeric_limits<float>::quiet_NaN();

int Overlap(const Tri& a, const Tri& b)
{
    return XJTriangleTriangleOverlap(&a.p.x, &a.q.x, &a.r.x, &b.p.x, &b.q.x, &b.r.x);
}

::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-6f)
{
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// The six vertex orders of a triangle: three rotations, each both ways round.
template <class P> std::vector<std::vector<P>> Orders(const P& a, const P& b, const P& c)
{
    return {{a, b, c}, {b, c, a}, {c, a, b}, {a, c, b}, {c, b, a}, {b, a, c}};
}

// ---------------------------------------------------------------------------
// 3D overlap.

struct OverlapCase
{
    const char* name;
    Tri t1, t2;
    int expected;        // first triangle given first
    int expectedSwapped; // second triangle given first
};

const std::vector<OverlapCase>& OverlapCases()
{
    static const std::vector<OverlapCase> cases = {
        {"pierce", kUnit, {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {1, 1, 1}}, 1, 1},
        {"shared edge", kUnit, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 1, 1},
        {"shared vertex", kUnit, {{0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}, 1, 1},
        {"touching vertex", kUnit, {{0.25f, 0.25f, 0}, {1, 0.25f, 1}, {0.25f, 1, 1}}, 1, 1},
        {"parallel planes", kUnit, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 0, 0},
        {"crossing away", kUnit, {{5, 5, -1}, {5, 5, 1}, {6, 6, 1}}, 0, 0},
        {"coplanar overlap", kUnit, {{0.1f, 0.1f, 0}, {2, 0.1f, 0}, {0.1f, 2, 0}}, 1, 1},
        {"coplanar apart", kUnit, {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, 0, 0},
        {"coplanar vertex touch", kUnit, {{1, 0, 0}, {2, 0, 0}, {1, 1, 0}}, 1, 1},
        {"coplanar equal", kUnit, kUnit, 1, 1},
        {"plane x = 0",
         {{0, 0, 0}, {0, 1, 0}, {0, 0, 1}},
         {{0, 0.2f, 0.2f}, {0, 2, 0.2f}, {0, 0.2f, 2}},
         1,
         1},
        {"plane x = y",
         {{0, 0, 0}, {1, 1, 0}, {0, 0, 1}},
         {{0.2f, 0.2f, 0.2f}, {2, 2, 0.2f}, {0.2f, 0.2f, 2}},
         1,
         1},
        {"plane x = z",
         {{0, 0, 0}, {1, 0, 1}, {0, 1, 0}},
         {{0.1f, 0.1f, 0.1f}, {1, 0.1f, 1}, {0.1f, 1, 0.1f}},
         1,
         1},
        {"collinear second", kUnit, {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 0}, {0.2f, 0.2f, 1}}, 1, 1},
        {"collinear first",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {{0.5f, -1, -1}, {0.5f, 1, -1}, {0.5f, 0, 1}},
         1,
         1},
        {"collinear first, apart",
         {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {{5.5f, -1, -1}, {5.5f, 1, -1}, {5.5f, 0, 1}},
         0,
         0},
        // Plane distances whose products underflow to 0 reject nothing; what
        // follows depends on which triangle is lifted.
        {"first lifted by 1e-25",
         {{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}},
         kUnit,
         1,
         0},
        {"second lifted by 1e-25", kUnit, {{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}}, 0, 1},
    };
    return cases;
}

TEST(TriangleOverlap3D, Table)
{
    for (const OverlapCase& c : OverlapCases())
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Overlap(c.t1, c.t2), c.expected);
        EXPECT_EQ(Overlap(c.t2, c.t1), c.expectedSwapped);
        EXPECT_EQ(XJTrianglesOverlap(c.t1.p, c.t1.q, c.t1.r, c.t2.p, c.t2.q, c.t2.r),
                  c.expected == 1);
    }
}

TEST(TriangleOverlap3D, IndexedFormReadsTriplesInOrder)
{
    for (const OverlapCase& c : OverlapCases())
    {
        SCOPED_TRACE(c.name);
        // Distinct arrays with the vertices out of place and a spare point.
        const XJVector points1[4] = {{77, 77, 77}, c.t1.r, c.t1.p, c.t1.q};
        const int triangle1[3] = {2, 3, 1};
        const XJVector points2[6] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0},
                                     c.t2.p,    c.t2.q,    c.t2.r};
        const int triangle2[3] = {3, 4, 5};
        EXPECT_EQ(XJIndexedTrianglesOverlap(points1, triangle1, points2, triangle2),
                  c.expected == 1);
    }
}

// The normal handed to the coplanar test only picks the coordinate plane to
// project on. Each probe pair overlaps in exactly one projection: the one
// that drops the axis along which the pair is set apart.
TEST(TriangleOverlap3D, CoplanarProjectionFollowsNormal)
{
    const XJVector base[3] = {{0, 0, 0}, {1, 0.5f, 0.25f}, {0.25f, 1, 0.75f}};
    auto overlapsWhenDropping = [&](const XJVector& normal) {
        int dropped = -1;
        for (int axis = 0; axis < 3; ++axis)
        {
            XJVector moved[3] = {base[0], base[1], base[2]};
            for (XJVector& v : moved)
                (&v.x)[axis] += 10.0f;
            if (XJCoplanarTriangleOverlap(&base[0].x, &base[1].x, &base[2].x, &moved[0].x,
                                          &moved[1].x, &moved[2].x, &normal.x) == 1)
            {
                EXPECT_EQ(dropped, -1) << "overlap in two projections";
                dropped = axis;
            }
        }
        return dropped;
    };

    struct Case
    {
        XJVector normal;
        int dropped; // 0 x, 1 y, 2 z
    };
    const Case cases[] = {
        {{1, 0, 0}, 0},  {{0, 1, 0}, 1},   {{0, 0, 1}, 2},     {{-3, 1, 2}, 0},
        {{1, -3, 2}, 1}, {{1, 1, 0}, 0},   {{-2, -2, 1}, 0},   {{1, 0, 1}, 2},
        {{0, 1, 1}, 2},  {{1, 1, 1}, 2},   {{0, 0, 0}, 2},     {{kNaN, 1, 0}, 2},
        {{1, kNaN, 0}, 2}, {{2, 1, kNaN}, 2},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << "normal (" << c.normal.x << ", " << c.normal.y << ", "
                                          << c.normal.z << ")");
        EXPECT_EQ(overlapsWhenDropping(c.normal), c.dropped);
    }
}

// Double-precision signed volume of (b - a, c - a, d - a).
double Volume(const XJVector& a, const XJVector& b, const XJVector& c, const XJVector& d)
{
    const double bx = double(b.x) - a.x, by = double(b.y) - a.y, bz = double(b.z) - a.z;
    const double cx = double(c.x) - a.x, cy = double(c.y) - a.y, cz = double(c.z) - a.z;
    const double dx = double(d.x) - a.x, dy = double(d.y) - a.y, dz = double(d.z) - a.z;
    return bx * (cy * dz - cz * dy) - by * (cx * dz - cz * dx) + bz * (cx * dy - cy * dx);
}

// Segment s-e against triangle t in general position; *clear is cleared
// when a volume is too close to 0 to trust the float test's answer.
bool SegmentCrosses(const XJVector& s, const XJVector& e, const Tri& t, bool* clear)
{
    const double v[5] = {Volume(t.p, t.q, t.r, s), Volume(t.p, t.q, t.r, e),
                         Volume(s, e, t.p, t.q), Volume(s, e, t.q, t.r), Volume(s, e, t.r, t.p)};
    for (double x : v)
        if (std::fabs(x) < 1e-4)
            *clear = false;
    if ((v[0] > 0) == (v[1] > 0))
        return false;
    return (v[2] > 0) == (v[3] > 0) && (v[3] > 0) == (v[4] > 0);
}

// Barycentric test in double with a small allowance.
bool InTriangle(const XJVector& x, const Tri& t, double tol)
{
    const double n[3] = {
        (double(t.q.y) - t.p.y) * (double(t.r.z) - t.p.z) - (double(t.q.z) - t.p.z) * (double(t.r.y) - t.p.y),
        (double(t.q.z) - t.p.z) * (double(t.r.x) - t.p.x) - (double(t.q.x) - t.p.x) * (double(t.r.z) - t.p.z),
        (double(t.q.x) - t.p.x) * (double(t.r.y) - t.p.y) - (double(t.q.y) - t.p.y) * (double(t.r.x) - t.p.x)};
    const double len = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    const double dist =
        ((x.x - double(t.p.x)) * n[0] + (x.y - double(t.p.y)) * n[1] + (x.z - double(t.p.z)) * n[2]) / len;
    if (std::fabs(dist) > tol)
        return false;
    // Sub-triangle areas along the normal, relative to the whole.
    auto area = [&](const XJVector& a, const XJVector& b) {
        const double u[3] = {double(a.x) - x.x, double(a.y) - x.y, double(a.z) - x.z};
        const double w[3] = {double(b.x) - x.x, double(b.y) - x.y, double(b.z) - x.z};
        const double c[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        return (c[0] * n[0] + c[1] * n[1] + c[2] * n[2]) / (len * len);
    };
    return area(t.p, t.q) >= -tol && area(t.q, t.r) >= -tol && area(t.r, t.p) >= -tol;
}

// Random pairs in general position against a double-precision reference, in
// every vertex order and both argument orders; the intersection test agrees
// and its segment lies on both triangles.
TEST(TriangleOverlap3D, RandomPairsMatchReference)
{
    std::mt19937 rng(1234);
    std::uniform_real_distribution<float> coord(-1.0f, 1.0f);
    auto point = [&] { return XJVector(coord(rng), coord(rng), coord(rng)); };
    int checked = 0, hits = 0;
    for (int n = 0; n < 3000; ++n)
    {
        const Tri a = {point(), point(), point()};
        const Tri b = {point(), point(), point()};
        bool clear = true;
        const bool crossings[6] = {
            SegmentCrosses(a.p, a.q, b, &clear), SegmentCrosses(a.q, a.r, b, &clear),
            SegmentCrosses(a.r, a.p, b, &clear), SegmentCrosses(b.p, b.q, a, &clear),
            SegmentCrosses(b.q, b.r, a, &clear), SegmentCrosses(b.r, b.p, a, &clear)};
        const bool expected = std::count(crossings, crossings + 6, true) > 0;
        if (!clear)
            continue;
        ++checked;
        hits += expected;
        for (const auto& oa : Orders(a.p, a.q, a.r))
            for (const auto& ob : Orders(b.p, b.q, b.r))
            {
                const Tri ta = {oa[0], oa[1], oa[2]};
                const Tri tb = {ob[0], ob[1], ob[2]};
                ASSERT_EQ(Overlap(ta, tb), expected ? 1 : 0) << "pair " << n;
                ASSERT_EQ(Overlap(tb, ta), expected ? 1 : 0) << "pair " << n;
            }

        XJVector start = kUntouched, end = kUntouched;
        ASSERT_EQ(XJTrianglesIntersect(a.p, a.q, a.r, b.p, b.q, b.r, start, end), expected)
            << "pair " << n;
        if (expected)
        {
            for (const XJVector& x : {start, end})
            {
                EXPECT_TRUE(InTriangle(x, a, 1e-4)) << "pair " << n;
                EXPECT_TRUE(InTriangle(x, b, 1e-4)) << "pair " << n;
            }
        }
        else
        {
            EXPECT_EQ(start, kUntouched);
            EXPECT_EQ(end, kUntouched);
        }
    }
    // The sample must exercise both answers.
    EXPECT_GT(checked, 1000);
    EXPECT_GT(hits, 100);
    EXPECT_GT(checked - hits, 100);
}

// ---------------------------------------------------------------------------
// 3D intersection.

TEST(TriangleIntersection3D, Table)
{
    struct Case
    {
        const char* name;
        Tri t1, t2;
        int result;
        int coplanar;
        bool written;
        XJVector start, end;
    };
    const XJVector o(0, 0, 0);
    const Case cases[] = {
        {"pierce", kUnit, {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {1, 1, 1}}, 1, 0, true,
         {0.5f, 0.5f, 0}, {0.2f, 0.2f, 0}},
        {"shared edge", kUnit, {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}}, 1, 0, true, {1, 0, 0}, o},
        {"shared vertex", kUnit, {{0, 0, 0}, {-1, 0, 1}, {0, -1, 1}}, 1, 0, true, o, o},
        {"touching vertex", kUnit, {{0.25f, 0.25f, 0}, {1, 0.25f, 1}, {0.25f, 1, 1}}, 1, 0, true,
         {0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}},
        {"edge in the plane across", kUnit, {{0.25f, -1, 0}, {0.25f, 2, 0}, {0.25f, 0.5f, 1}}, 1,
         0, true, {0.25f, 0, 0}, {0.25f, 0.75f, 0}},
        {"edge in the plane along y = 0.25", kUnit,
         {{-1, 0.25f, 0}, {2, 0.25f, 0}, {0.5f, 0.25f, 1}}, 1, 0, true, {0.75f, 0.25f, 0},
         {0, 0.25f, 0}},
        {"parallel planes", kUnit, {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, 0, 0, false, {}, {}},
        {"crossing away", kUnit, {{5, 5, -1}, {5, 5, 1}, {6, 6, 1}}, 0, 0, false, {}, {}},
        {"coplanar overlap", kUnit, {{0.1f, 0.1f, 0}, {2, 0.1f, 0}, {0.1f, 2, 0}}, 1, 1, false,
         {}, {}},
        {"coplanar apart", kUnit, {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, 0, 1, false, {}, {}},
        {"collinear second", kUnit, {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 0}, {0.2f, 0.2f, 1}}, 1, 1,
         false, {}, {}},
        {"collinear first", {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}},
         {{0.5f, -1, -1}, {0.5f, 1, -1}, {0.5f, 0, 1}}, 1, 1, false, {}, {}},
        {"second lifted by 1e-25", kUnit, {{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}}, 0, 0,
         false, {}, {}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        for (int preset : {0, 5})
        {
            int coplanar = preset;
            XJVector start = kUntouched, end = kUntouched;
            EXPECT_EQ(XJTriangleTriangleIntersection(&c.t1.p.x, &c.t1.q.x, &c.t1.r.x, &c.t2.p.x,
                                                     &c.t2.q.x, &c.t2.r.x, &coplanar, &start.x,
                                                     &end.x),
                      c.result);
            // The flag is only ever raised, never cleared.
            EXPECT_EQ(coplanar, c.coplanar ? 1 : preset);
            if (c.written)
            {
                EXPECT_TRUE(Near(start, c.start));
                EXPECT_TRUE(Near(end, c.end));
            }
            else
            {
                EXPECT_EQ(start, kUntouched);
                EXPECT_EQ(end, kUntouched);
            }
        }
        // Overlap and intersection take the same first steps.
        EXPECT_EQ(Overlap(c.t1, c.t2), c.result);
    }
}

// The unguarded division: products of plane distances underflow, no side
// test rejects, and the ends come out of a division by 0.
TEST(TriangleIntersection3D, UnderflowingDistancesGiveNonFiniteEnds)
{
    const Tri lifted = {{0, 0, 1e-25f}, {1, 0, 1e-25f}, {0, 1, 1e-25f}};
    int coplanar = 0;
    XJVector start = kUntouched, end = kUntouched;
    EXPECT_EQ(XJTriangleTriangleIntersection(&lifted.p.x, &lifted.q.x, &lifted.r.x, &kUnit.p.x,
                                             &kUnit.q.x, &kUnit.r.x, &coplanar, &start.x, &end.x),
              1);
    EXPECT_EQ(coplanar, 0);
    for (const XJVector& v : {start, end})
    {
        EXPECT_FALSE(std::isfinite(v.x));
        EXPECT_FALSE(std::isfinite(v.y));
        EXPECT_FALSE(std::isfinite(v.z));
    }
    // The adapter passes the answer on as it is.
    start = end = kUntouched;
    EXPECT_TRUE(XJTrianglesIntersect(lifted.p, lifted.q, lifted.r, kUnit.p, kUnit.q, kUnit.r,
                                     start, end));
    EXPECT_FALSE(std::isfinite(start.x));
}

TEST(TriangleIntersection3D, Adapters)
{
    struct Case
    {
        const char* name;
        Tri t2;
        bool overlap, intersect;
    };
    const Case cases[] = {
        {"coplanar overlap", {{0.1f, 0.1f, 0}, {2, 0.1f, 0}, {0.1f, 2, 0}}, true, false},
        {"coplanar apart", {{5, 5, 0}, {6, 5, 0}, {5, 6, 0}}, false, false},
        {"pierce", {{0.2f, 0.2f, -1}, {0.2f, 0.2f, 1}, {1, 1, 1}}, true, true},
        {"parallel planes", {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Tri& a = kUnit;
        const Tri& b = c.t2;
        EXPECT_EQ(XJTrianglesOverlap(a.p, a.q, a.r, b.p, b.q, b.r), c.overlap);
        XJVector start = kUntouched, end = kUntouched;
        EXPECT_EQ(XJTrianglesIntersect(a.p, a.q, a.r, b.p, b.q, b.r, start, end), c.intersect);
        if (c.intersect)
        {
            EXPECT_TRUE(Near(start, XJVector(0.5f, 0.5f, 0)));
            EXPECT_TRUE(Near(end, XJVector(0.2f, 0.2f, 0)));
        }
        else
        {
            EXPECT_EQ(start, kUntouched);
            EXPECT_EQ(end, kUntouched);
        }
    }
}

// ---------------------------------------------------------------------------
// 2D overlap.

struct P2
{
    float x, y;
};

// Every vertex order of both triangles, in both argument orders, must give
// the same answer.
::testing::AssertionResult Overlap2DEverywhere(const P2 (&a)[3], const P2 (&b)[3], int expected)
{
    for (const auto& oa : Orders(a[0], a[1], a[2]))
        for (const auto& ob : Orders(b[0], b[1], b[2]))
        {
            const int ab =
                XJTriTriOverlap2D(&oa[0].x, &oa[1].x, &oa[2].x, &ob[0].x, &ob[1].x, &ob[2].x);
            const int ba = XJTriangleTriangleOverlap2D(&ob[0].x, &ob[1].x, &ob[2].x, &oa[0].x,
                                                       &oa[1].x, &oa[2].x);
            if (ab != expected || ba != expected)
                return ::testing::AssertionFailure()
                       << "got " << ab << "/" << ba << " for (" << oa[0].x << "," << oa[0].y
                       << ") (" << oa[1].x << "," << oa[1].y << ") (" << oa[2].x << ","
                       << oa[2].y << ") vs (" << ob[0].x << "," << ob[0].y << ") (" << ob[1].x
                       << "," << ob[1].y << ") (" << ob[2].x << "," << ob[2].y << ")";
        }
    return ::testing::AssertionSuccess();
}

TEST(TriangleOverlap2D, Table)
{
    struct Case
    {
        const char* name;
        P2 a[3], b[3];
        int expected;
    };
    const Case cases[] = {
        {"shared vertex", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {-1, 0}, {0, -1}}, 1},
        {"shared edge", {{0, 0}, {1, 0}, {0, 1}}, {{0, 0}, {1, 0}, {0, -1}}, 1},
        {"vertex on edge", {{0, 0}, {2, 0}, {0, 2}}, {{1, 1}, {3, 3}, {3, 1}}, 1},
        {"containment", {{0, 0}, {10, 0}, {0, 10}}, {{1, 1}, {2, 1}, {1, 2}}, 1},
        {"crossing edges", {{0, 0}, {4, 0}, {2, 3}}, {{0, 2}, {4, 2}, {2, -1}}, 1},
        {"disjoint", {{0, 0}, {1, 0}, {0, 1}}, {{2, 2}, {3, 2}, {2, 3}}, 0},
        {"disjoint across the long edge", {{0, 0}, {1, 0}, {0, 1}}, {{0.6f, 0.6f}, {2, 0}, {0, 2}},
         0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(Overlap2DEverywhere(c.a, c.b, c.expected));
    }
}

// Zero-area triangles get no path of their own. Given first, a point is
// located against the other triangle's edges as any first vertex is. Given
// second, every orientation against it is 0, which the inclusive tests read
// as "on the boundary": the answer is 1 wherever the first triangle is.
TEST(TriangleOverlap2D, ZeroAreaTriangles)
{
    const P2 unit[3] = {{0, 0}, {1, 0}, {0, 1}};
    const P2 inside[3] = {{0.2f, 0.2f}, {0.2f, 0.2f}, {0.2f, 0.2f}};
    const P2 outside[3] = {{5, 5}, {5, 5}, {5, 5}};
    auto run = [](const P2 (&a)[3], const P2 (&b)[3]) {
        return XJTriTriOverlap2D(&a[0].x, &a[1].x, &a[2].x, &b[0].x, &b[1].x, &b[2].x);
    };
    EXPECT_EQ(run(inside, unit), 1);
    EXPECT_EQ(run(outside, unit), 0);
    EXPECT_EQ(run(unit, inside), 1);
    EXPECT_EQ(run(unit, outside), 1);

    // The same route in 3D: a point off the unit triangle but in its plane
    // takes the coplanar route as the second triangle and is met.
    const Tri point = {{5, 5, 0}, {5, 5, 0}, {5, 5, 0}};
    EXPECT_EQ(Overlap(point, kUnit), 0);
    EXPECT_EQ(Overlap(kUnit, point), 1);
    // The vector adapter for crossings never reports such a pair.
    XJVector start = kUntouched, end = kUntouched;
    EXPECT_FALSE(XJTrianglesIntersect(kUnit.p, kUnit.q, kUnit.r, point.p, point.q, point.r, start,
                                      end));
    EXPECT_EQ(start, kUntouched);
}

double Orient2(const P2& a, const P2& b, const P2& c)
{
    return (double(a.x) - c.x) * (double(b.y) - c.y) - (double(a.y) - c.y) * (double(b.x) - c.x);
}

// Closed triangles of non-zero area share a point exactly when a vertex of
// one lies in or on the other, or two edges cross.
bool Reference2D(const P2 (&a)[3], const P2 (&b)[3], double* nearest)
{
    auto inside = [&](const P2& x, const P2 (&t)[3]) {
        const double s = Orient2(t[0], t[1], t[2]) > 0 ? 1 : -1;
        double o[3] = {s * Orient2(t[0], t[1], x), s * Orient2(t[1], t[2], x),
                       s * Orient2(t[2], t[0], x)};
        for (double v : o)
            *nearest = std::min(*nearest, std::fabs(v));
        return o[0] >= 0 && o[1] >= 0 && o[2] >= 0;
    };
    bool hit = false;
    for (int i = 0; i < 3; ++i)
    {
        hit = inside(a[i], b) || hit;
        hit = inside(b[i], a) || hit;
        for (int j = 0; j < 3; ++j)
        {
            const P2 &a0 = a[i], &a1 = a[(i + 1) % 3], &b0 = b[j], &b1 = b[(j + 1) % 3];
            const double o1 = Orient2(a0, a1, b0), o2 = Orient2(a0, a1, b1);
            const double o3 = Orient2(b0, b1, a0), o4 = Orient2(b0, b1, a1);
            if (o1 * o2 < 0 && o3 * o4 < 0)
                hit = true;
        }
    }
    return hit;
}

// Small integer coordinates make every float product exact, so touching
// pairs are decided exactly and must match the reference; real coordinates
// are checked away from near-touching.
TEST(TriangleOverlap2D, RandomPairsMatchReference)
{
    std::mt19937 rng(99);
    std::uniform_int_distribution<int> grid(-4, 4);
    std::uniform_real_distribution<float> real(-1.0f, 1.0f);
    int checked = 0, hits = 0, touching = 0;
    for (int n = 0; n < 4000; ++n)
    {
        const bool onGrid = n % 2 == 0;
        auto point = [&] {
            return onGrid ? P2{float(grid(rng)), float(grid(rng))} : P2{real(rng), real(rng)};
        };
        const P2 a[3] = {point(), point(), point()};
        const P2 b[3] = {point(), point(), point()};
        if (Orient2(a[0], a[1], a[2]) == 0 || Orient2(b[0], b[1], b[2]) == 0)
            continue;
        double nearest = 1e30;
        const bool expected = Reference2D(a, b, &nearest);
        if (!onGrid && nearest < 1e-4)
            continue;
        ++checked;
        hits += expected;
        touching += onGrid && nearest == 0;
        ASSERT_TRUE(Overlap2DEverywhere(a, b, expected ? 1 : 0)) << "pair " << n;
    }
    EXPECT_GT(checked, 2000);
    EXPECT_GT(hits, 300);
    EXPECT_GT(checked - hits, 300);
    EXPECT_GT(touching, 100);
}

// ---------------------------------------------------------------------------
// Triangle against box.

TEST(TriangleBoxOverlap, PlaneTouchingOneCorner)
{
    const float n[3] = {1, 1, 1};
    const float h[3] = {1, 1, 1};
    EXPECT_EQ(XJPlaneBoxOverlap(n, h, -3.0f), 1); // through (1, 1, 1) only
    EXPECT_EQ(XJPlaneBoxOverlap(n, h, 3.0f), 1);  // through (-1, -1, -1) only
    EXPECT_EQ(XJPlaneBoxOverlap(n, h, -3.001f), 0);
    EXPECT_EQ(XJPlaneBoxOverlap(n, h, 3.001f), 0);
    EXPECT_EQ(XJPlaneBoxOverlap(n, h, 0.0f), 1);
    const float tilted[3] = {0, -2, 0.5f};
    EXPECT_EQ(XJPlaneBoxOverlap(tilted, h, 2.5f), 1);
    EXPECT_EQ(XJPlaneBoxOverlap(tilted, h, 2.6f), 0);
}

TEST(TriangleBoxOverlap, Table)
{
    struct Case
    {
        const char* name;
        XJVector p, q, r;
        int expected;
    };
    // Box centred at the origin with half sizes 1.
    const Case cases[] = {
        {"inside", {-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0.2f}, {0, 0.5f, -0.2f}, 1},
        {"around the box", {-10, -10, 0}, {10, -10, 0}, {0, 10, 0}, 1},
        {"in a face plane", {-0.5f, -0.5f, 1}, {0.5f, -0.5f, 1}, {0, 0.5f, 1}, 1},
        {"just off a face", {-0.5f, -0.5f, 1.001f}, {0.5f, -0.5f, 1.001f}, {0, 0.5f, 1.001f}, 0},
        {"corner on the box corner", {1, 1, 1}, {3, 1, 1}, {1, 3, 1}, 1},
        // Passes the three face tests and its plane cuts the box, but the
        // edge from (2, 0.5) to (0.5, 2) keeps it beyond x + y = 2.
        {"apart only along an edge axis", {2, 0.5f, 0}, {0.5f, 2, 0}, {2, 2, 0}, 0},
        {"the same, moved in", {1.5f, 0.4f, 0}, {0.4f, 1.5f, 0}, {2, 2, 0}, 1},
        {"tilted, apart along an edge axis", {2, 0.5f, -0.5f}, {0.5f, 2, 0.5f}, {2, 2, 0}, 0},
        {"degenerate inside", {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}, {0.2f, 0.3f, 0.4f}, 1},
        {"degenerate outside", {2, 0, 0}, {2, 0, 0}, {2, 0, 0}, 0},
        {"segment through", {-3, 0.1f, 0.1f}, {3, 0.1f, 0.1f}, {0, 0.1f, 0.1f}, 1},
        {"all NaN", {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, 0},
    };
    // The same cases with the axes cycled, so each family of edge axes does
    // the separating, with the box moved off the origin, and with the whole
    // scene stretched by powers of 2 into a box of unequal half sizes.
    for (int cycle = 0; cycle < 3; ++cycle)
        for (const XJVector& centre : {XJVector(0, 0, 0), XJVector(8, -4, 2)})
            for (const XJVector& half : {XJVector(1, 1, 1), XJVector(2, 0.5f, 4)})
            for (const Case& c : cases)
            {
                SCOPED_TRACE(::testing::Message() << c.name << ", cycle " << cycle << ", centre "
                                                  << centre.x << ", half " << half.x);
                auto place = [&](const XJVector& v) {
                    const float in[3] = {v.x, v.y, v.z};
                    return XJVector(in[cycle % 3] * half.x + centre.x,
                                    in[(cycle + 1) % 3] * half.y + centre.y,
                                    in[(cycle + 2) % 3] * half.z + centre.z);
                };
                const XJVector p = place(c.p), q = place(c.q), r = place(c.r);
                EXPECT_EQ(XJTriBoxOverlap(&centre.x, &half.x, &p.x, &q.x, &r.x), c.expected);
                EXPECT_EQ(XJTriangleBoxOverlap(&centre.x, &half.x, &r.x, &p.x, &q.x),
                          c.expected == 1);
                EXPECT_EQ(XJTriBoxOverlapTest(centre, half, q, p, r), c.expected == 1);
            }
}

// ---------------------------------------------------------------------------
// NaN coordinates run through the same comparisons: a triangle of NaNs meets
// nothing, and a single NaN coordinate still gives a plain 0 or 1.
TEST(TriangleTests, NaNCoordinates)
{
    const Tri nan = {{kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}, {kNaN, kNaN, kNaN}};
    EXPECT_EQ(Overlap(nan, kUnit), 0);
    EXPECT_EQ(Overlap(kUnit, nan), 0);
    EXPECT_EQ(Overlap(nan, nan), 0);

    for (bool nanFirst : {true, false})
    {
        const Tri& first = nanFirst ? nan : kUnit;
        const Tri& second = nanFirst ? kUnit : nan;
        int coplanar = 0;
        XJVector start = kUntouched, end = kUntouched;
        // No distance compares above or below 0: the coplanar route.
        EXPECT_EQ(XJTriangleTriangleIntersection(&first.p.x, &first.q.x, &first.r.x,
                                                 &second.p.x, &second.q.x, &second.r.x,
                                                 &coplanar, &start.x, &end.x),
                  0);
        EXPECT_EQ(coplanar, 1);
        EXPECT_EQ(start, kUntouched);
        EXPECT_EQ(end, kUntouched);
    }

    const P2 nan2[3] = {{kNaN, kNaN}, {kNaN, kNaN}, {kNaN, kNaN}};
    const P2 unit2[3] = {{0, 0}, {1, 0}, {0, 1}};
    EXPECT_TRUE(Overlap2DEverywhere(nan2, unit2, 0));

    // One NaN coordinate anywhere: an answer, and the same one each time.
    for (const OverlapCase& c : OverlapCases())
        for (int k = 0; k < 9; ++k)
        {
            Tri t = c.t2;
            (&t.p.x)[k] = kNaN;
            const int first = Overlap(c.t1, t);
            EXPECT_TRUE(first == 0 || first == 1) << c.name << " " << k;
            EXPECT_EQ(Overlap(c.t1, t), first);
            const int swapped = Overlap(t, c.t1);
            EXPECT_TRUE(swapped == 0 || swapped == 1) << c.name << " " << k;
        }
}

// The piercing triangle with a NaN height in one vertex: the plane tests
// give NaN distances, the pair goes down the coplanar route, and the
// projection onto (x, y) drops the NaN, leaving a sliver that meets the unit
// triangle.
TEST(TriangleTests, NaNHeightDroppedByProjection)
{
    const Tri t = {{0.2f, 0.2f, kNaN}, {0.2f, 0.2f, 1}, {1, 1, 1}};
    EXPECT_EQ(Overlap(kUnit, t), 1);
    int coplanar = 0;
    XJVector start = kUntouched, end = kUntouched;
    EXPECT_EQ(XJTriangleTriangleIntersection(&kUnit.p.x, &kUnit.q.x, &kUnit.r.x, &t.p.x, &t.q.x,
                                             &t.r.x, &coplanar, &start.x, &end.x),
              1);
    EXPECT_EQ(coplanar, 1);
    EXPECT_EQ(start, kUntouched);
}

} // namespace test_triangle_tests
