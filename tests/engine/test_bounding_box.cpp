/*
 * Checks an axis-aligned box kept as a min and a max corner plus a dirty flag, comparing its
 * methods with values worked out by hand. Most tests build a box through MakeBox, call one method
 * and compare bounds, outputs or return value; tables carry the cases that differ only in numbers.
 * Two states recur: a valid box, whose faces count as part of it, and the inverted box that Reset
 * leaves, which serves as the start for accumulating points. Exact comparison is the rule, and
 * Near takes over where a rotation or a ray brings in rounding.
 */
#include "XJOBoundingBox.h"
#include "XJOArray.h"
#include "XJOPlane.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_bounding_box
{

namespace BoxTest
{
::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    // A NaN component fails its <= comparison, so it ends in the failure branch instead of passing
    // as near.
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

// The float closest to a quarter turn. Its cosine is not exactly 0, which is why rotated bounds
// are compared with a tolerance.
const float kHalfPi = 1.5707964f;

// The box comes back with its dirty flag at 1, because Set raises it; tests that watch the flag
// clear it first.
XJBoundingBox MakeBox(float x0, float y0, float z0, float x1, float y1, float z1)
{
    XJBoundingBox b;
    b.Set(x0, y0, z0, x1, y1, z1);
    return b;
}
} // namespace BoxTest

using BoxTest::kHalfPi;
using BoxTest::MakeBox;
using BoxTest::Near;

TEST(BoxBasics, NewResetAndFirstPoint)
{
    // A new box is a valid box of size zero at the origin, not an empty one. Accumulating into it
    // would keep the origin in the bounds, so Reset has to come first.
    XJBoundingBox b;
    EXPECT_TRUE(b.IsValid());
    EXPECT_EQ(b.dirty, 1);
    EXPECT_EQ(b.min, XJVector(0, 0, 0));
    EXPECT_EQ(b.max, XJVector(0, 0, 0));

    // Reset puts min above max, which makes the box invalid and lets the first point replace both
    // bounds: 3 is below 1e30 and also above -1e30, so x becomes 3 to 3.
    b.Reset();
    EXPECT_FALSE(b.IsValid());
    EXPECT_EQ(b.min, XJVector(1e30f, 1e30f, 1e30f));
    EXPECT_EQ(b.max, XJVector(-1e30f, -1e30f, -1e30f));

    const XJVector p(3, -2, 7);
    EXPECT_TRUE(b.IncludePoints(&p, 1));
    EXPECT_TRUE(b.IsValid());
    // One point gives min equal to max. That box is valid, and since its bounds are closed it
    // contains the point.
    EXPECT_EQ(b, MakeBox(3, -2, 7, 3, -2, 7));
    EXPECT_TRUE(b.IsPointInside(p));

    // A reset box into which nothing was included stays empty.
    XJBoundingBox empty;
    empty.Reset();
    // The return value tells whether a bound moved, so zero points answer false even with a valid
    // pointer.
    EXPECT_FALSE(empty.IncludePoints(&p, 0));
    EXPECT_FALSE(empty.IncludePoints(XJVectorArray()));
    EXPECT_FALSE(empty.IsValid());
}

TEST(BoxBasics, DirtyFlagOnlySetByTheSetters)
{
    XJBoundingBox b = MakeBox(0, 0, 0, 1, 1, 1);
    XJMatrix4 m;
    m.SetIdentity();

    struct Step
    {
        // Printed when the flag is wrong, since the loop runs the steps through one shared
        // expectation.
        const char* name;
        // A plain function pointer takes lambdas without captures only, so the matrix is handed in
        // as a parameter.
        void (*op)(XJBoundingBox&, const XJMatrix4&);
        int expected;
    };
    // The last number is the flag expected after the step. Transform raises it even for the
    // identity matrix, while SetCenterSize, Scale, Expand, Reset, SetZero and Include change or
    // may change bounds and leave it at 0.
    const Step steps[] = {
        {"Set", [](XJBoundingBox& x, const XJMatrix4&) { x.Set(0, 0, 0, 2, 2, 2); }, 1},
        {"SetMinMax",
         [](XJBoundingBox& x, const XJMatrix4&) { x.SetMinMax(XJVector(0, 0, 0), XJVector(1, 1, 1)); },
         1},
        {"SetFrom", [](XJBoundingBox& x, const XJMatrix4&) { x.SetFrom(XJBoundingBox()); }, 1},
        {"Transform", [](XJBoundingBox& x, const XJMatrix4& mm) { x.Transform(mm); }, 1},
        {"SetCenterSize",
         [](XJBoundingBox& x, const XJMatrix4&) {
             x.SetCenterSize(XJVector(0, 0, 0), XJVector(2, 2, 2));
         },
         0},
        {"Scale", [](XJBoundingBox& x, const XJMatrix4&) { x.Scale(1, 1, 1); }, 0},
        {"Expand", [](XJBoundingBox& x, const XJMatrix4&) { x.Expand(1); }, 0},
        {"Reset", [](XJBoundingBox& x, const XJMatrix4&) { x.Reset(); }, 0},
        {"SetZero", [](XJBoundingBox& x, const XJMatrix4&) { x.SetZero(); }, 0},
        {"Include", [](XJBoundingBox& x, const XJMatrix4&) { x.Include(MakeBox(5, 5, 5, 6, 6, 6)); },
         0},
    };
    for (const Step& s : steps)
    {
        // Steps such as Reset leave a box the next step should not inherit, so the unit box is
        // restored. The flag is cleared after Set, which has just raised it.
        b.Set(0, 0, 0, 1, 1, 1);
        b.dirty = 0;
        s.op(b, m);
        EXPECT_EQ(b.dirty, s.expected) << s.name;
    }

    XJBoundingBox src = MakeBox(1, 2, 3, 4, 5, 6);
    src.dirty = 0;
    XJBoundingBox dst;
    // Assignment copies the flag along with the bounds, whereas SetFrom copies the bounds and
    // raises the flag.
    dst = src;
    EXPECT_EQ(dst.dirty, 0);
    EXPECT_EQ(dst, src);
    dst.SetFrom(src);
    EXPECT_EQ(dst.dirty, 1);
    EXPECT_EQ(dst, src); // equality ignores the flag
}

TEST(BoxBasics, MeasuresAndSetters)
{
    XJBoundingBox b = MakeBox(-1, 0, 2, 3, 2, 3);
    EXPECT_EQ(b.GetCenter(), XJVector(1, 1, 2.5f));
    EXPECT_EQ(b.GetExtent(), XJVector(4, 2, 1));
    EXPECT_EQ(b.GetMaxExtent(), 4.0f);
    // The radius is half the diagonal: extents 4, 2 and 1 give sqrt(16 + 4 + 1) / 2.
    EXPECT_FLOAT_EQ(b.GetRadius(), 0.5f * std::sqrt(21.0f));

    // The second argument is the full size, not the half size: centre 2 with size 4 spans 0 to 4
    // in y.
    b.SetCenterSize(XJVector(1, 2, 3), XJVector(2, 4, 6));
    EXPECT_EQ(b, MakeBox(0, 0, 0, 2, 4, 6));
    // The amount is added on both sides, so the x extent grows from 2 to 3.
    b.Expand(0.5f);
    EXPECT_EQ(b, MakeBox(-0.5f, -0.5f, -0.5f, 2.5f, 4.5f, 6.5f));
    b.SetZero();
    EXPECT_EQ(b, XJBoundingBox());

    XJBoundingBox s = MakeBox(0, 0, 0, 2, 1, 1);
    // The factor is a share of the extent added at both ends, not a multiplier: 0.5 of extent 2
    // moves x from 0..2 to -1..3, and factor 0 leaves an axis alone.
    s.Scale(0.5f, 0, 0);
    EXPECT_EQ(s, MakeBox(-1, 0, 0, 3, 1, 1));
}

TEST(BoxBasics, LongestAxisTies)
{
    struct Row
    {
        float dx, dy, dz;
        int axis;
    };
    // On a tie the later axis wins: 2, 2, 1 gives y and three equal extents give z.
    const Row rows[] = {{2, 1, 1, 0}, {1, 2, 1, 1}, {1, 1, 2, 2}, {2, 2, 1, 1},
                        {2, 1, 2, 2}, {1, 2, 2, 2}, {1, 1, 1, 2}};
    for (const Row& r : rows)
        EXPECT_EQ(MakeBox(0, 0, 0, r.dx, r.dy, r.dz).GetLongestAxis(), r.axis)
            << r.dx << " " << r.dy << " " << r.dz;
}

TEST(BoxCorners, HexahedronAndFaceOrders)
{
    // Three different extents make a swapped axis show up in the corner coordinates.
    const XJBoundingBox b = MakeBox(0, 0, 0, 1, 2, 3);
    XJVector c[8];
    b.GetCorners(c);
    // Runs around the z = min rectangle, then around z = max in the same turn, so corner i + 4
    // lies above corner i.
    const XJVector hex[8] = {{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {0, 2, 0},
                             {0, 0, 3}, {1, 0, 3}, {1, 2, 3}, {0, 2, 3}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], hex[i]) << i;

    // Four corner indices for each of six faces; face f starts at 4 * f.
    int faces[24];
    XJVector normals[6];
    b.GetCornersAndFaces(c, faces, normals);
    // This call fills the same array in another order, the y = min layer first and starting at z =
    // max. The face indices refer to this order and do not fit the corners from GetCorners.
    const XJVector faceOrder[8] = {{0, 0, 3}, {1, 0, 3}, {1, 0, 0}, {0, 0, 0},
                                   {0, 2, 3}, {1, 2, 3}, {1, 2, 0}, {0, 2, 0}};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(c[i], faceOrder[i]) << i;

    // Every face lies on one bound and its normal points away from the box.
    const XJVector centre = b.GetCenter();
    for (int f = 0; f < 6; ++f)
    {
        const XJVector& n = normals[f];
        EXPECT_FLOAT_EQ(n.GetLength(), 1.0f);
        // The face's offset along its normal. The other three corners must give exactly the same
        // number, and the centre a smaller one.
        const float level = n.Dot(c[faces[4 * f]]);
        for (int k = 1; k < 4; ++k)
            EXPECT_EQ(n.Dot(c[faces[4 * f + k]]), level) << f;
        EXPECT_GT(level, n.Dot(centre)) << f;
        // Outward quads turn counter-clockwise seen from outside.
        const XJVector& a = c[faces[4 * f]];
        // The cross product of two edges from the first corner points along the normal when the
        // quad turns counter-clockwise.
        const XJVector turn = (c[faces[4 * f + 1]] - a).Cross(c[faces[4 * f + 2]] - a);
        EXPECT_GT(turn.Dot(n), 0.0f) << f;
    }
    EXPECT_EQ(normals[0], XJVector(0, -1, 0));
    EXPECT_EQ(normals[5], XJVector(1, 0, 0));

    // Null outputs are skipped.
    b.GetCornersAndFaces(c, nullptr, nullptr);
}

TEST(BoxQueries, NearestCornerSurfaceAndDistance)
{
    const XJBoundingBox b = MakeBox(0, 0, 0, 2, 2, 2);
    XJVector corner;
    // The offset to corner (2, 2, 0) is 0.5, 0, -1, giving 0.25 + 0 + 1.
    EXPECT_FLOAT_EQ(b.GetNearestCorner(XJVector(2.5f, 2, -1), &corner), 1.25f);
    EXPECT_EQ(corner, XJVector(2, 2, 0));
    // The squared distance is returned, and the first of equal corners kept.
    EXPECT_FLOAT_EQ(b.GetNearestCorner(XJVector(1, 1, 1), &corner), 3.0f);
    // The centre is equally far from all eight corners; the winner is min x, min y, max z, which
    // leads the order of GetCornersAndFaces rather than that of GetCorners.
    EXPECT_EQ(corner, XJVector(0, 0, 2));

    EXPECT_TRUE(b.IsPointInside(XJVector(2, 0, 1)));
    EXPECT_FALSE(b.IsPointInside(XJVector(2.001f, 0, 1)));
    EXPECT_TRUE(b.IsPointOnSurface(XJVector(2, 1, 1)));
    EXPECT_TRUE(b.IsPointOnSurface(XJVector(1, 1, 0)));
    EXPECT_FALSE(b.IsPointOnSurface(XJVector(1, 1, 1)));
    // Lying within the y and z ranges is not enough; x must also be on or between its bounds.
    EXPECT_FALSE(b.IsPointOnSurface(XJVector(3, 1, 1)));

    XJVector q;
    // A point inside has distance 0 and is its own nearest point; it is not projected onto a face.
    EXPECT_EQ(b.GetDistanceSquared(XJVector(1, 1.5f, 0.5f), &q), 0.0f);
    EXPECT_EQ(q, XJVector(1, 1.5f, 0.5f));
    // The point is clamped on each axis: (3, -1, 1) becomes (2, 0, 1), which is 1 + 1 away when
    // squared.
    EXPECT_FLOAT_EQ(b.GetDistanceSquared(XJVector(3, -1, 1), &q), 2.0f);
    EXPECT_EQ(q, XJVector(2, 0, 1));
    EXPECT_FLOAT_EQ(b.GetDistance(XJVector(1, 5, 1), nullptr), 3.0f);
}

TEST(BoxGrow, IncludeBoxesAndPoints)
{
    XJBoundingBox b = MakeBox(0, 0, 0, 1, 1, 1);
    XJBoundingBox empty;
    empty.Reset();
    // The inverted bounds of an empty box cannot extend another box, so merging one is harmless
    // and reports no change.
    EXPECT_FALSE(b.Include(empty));
    // Its max y equals the bound already there, and reaching a bound does not count as moving it.
    EXPECT_FALSE(b.Include(MakeBox(0.2f, 0.2f, 0.2f, 0.8f, 1, 0.8f)));
    EXPECT_EQ(b, MakeBox(0, 0, 0, 1, 1, 1));
    // Only min x and max y lie outside, and those are the two bounds that move.
    EXPECT_TRUE(b.Include(MakeBox(-1, 0.5f, 0.5f, 0.5f, 3, 0.5f)));
    EXPECT_EQ(b, MakeBox(-1, 0, 0, 1, 3, 1));

    XJBoundingBox acc;
    acc.Reset();
    EXPECT_TRUE(acc.Include(b));
    EXPECT_EQ(acc, b);

    XJVectorArray pts;
    pts.SetGrow(0, XJVector(1, 2, 3));
    pts.SetGrow(1, XJVector(-1, 5, 0));
    pts.SetGrow(2, XJVector(0, 0, 9));
    acc.Reset();
    EXPECT_TRUE(acc.IncludePoints(pts));
    EXPECT_EQ(acc, MakeBox(-1, 0, 0, 1, 5, 9));
    // The same points a second time move nothing, hence false.
    EXPECT_FALSE(acc.IncludePoints(pts));

    XJIntArray idx;
    // Order does not matter, and leaving out point 1 keeps x = -1 and y = 5 out of the result.
    idx.Add(2);
    idx.Add(0);
    acc.Reset();
    EXPECT_TRUE(acc.IncludeIndexedPoints(pts, idx));
    EXPECT_EQ(acc, MakeBox(0, 0, 3, 1, 2, 9));

    // Indices beyond the points are passed over instead of read.
    XJIntArray bad;
    bad.Add(7);
    bad.Add(-1);
    bad.Add(1);
    acc.Reset();
    EXPECT_TRUE(acc.IncludeIndexedPoints(pts, bad));
    EXPECT_EQ(acc, MakeBox(-1, 5, 0, -1, 5, 0));

    const int raw[] = {1, 1};
    acc.Reset();
    // This overload gets an index count but no point count, so the caller must keep the indices
    // within the points. Repeated indices are allowed.
    EXPECT_TRUE(acc.IncludeIndexedPoints(pts.GetData(), raw, 2));
    EXPECT_EQ(acc, MakeBox(-1, 5, 0, -1, 5, 0));
    EXPECT_FALSE(acc.IncludeIndexedPoints(pts.GetData(), raw, 0));
}

// The bounds of a point list, the flag included, are those of its points
// taken one at a time (the indexed overload): NaN components leave a bound
// alone, a -0 does not replace a +0, and a box that only one bound of one
// point moves has changed.
TEST(BoxGrow, PointListMatchesPointByPointBitForBit)
{
    const float nan = std::nanf("");
    const float inf = INFINITY;
    struct Case
    {
        const char* name;
        std::vector<XJVector> points;
        XJBoundingBox start;
    };
    XJBoundingBox reset;
    reset.Reset();
    const XJBoundingBox unit = MakeBox(0, 0, 0, 1, 1, 1);
    // Every case runs through both overloads from the same start; the expectation is that they
    // agree, so no bounds are written out here.
    const Case cases[] = {
        {"mixed on an empty box",
         {{nan, 2, -0.0f}, {3, nan, 0.0f}, {-inf, 1, 5}, {0.5f, -7, nan}},
         reset},
        {"inside the box", {{0.5f, 0.5f, 0.5f}, {1, 0, 1}, {nan, nan, nan}}, unit},
        {"one bound moves", {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 1.5f}}, unit},
        {"signed zero on a zero bound", {{-0.0f, 0.5f, 0.5f}}, unit},
        {"only NaN", {{nan, nan, nan}}, reset},
    };
    auto bits = [](const XJBoundingBox& b)
    {
        // Copying the six floats out first leaves the dirty flag out of the comparison. Integer
        // patterns are needed because == calls -0 and +0 equal and a NaN unequal to itself.
        const float v[6] = {b.min.x, b.min.y, b.min.z, b.max.x, b.max.y, b.max.z};
        std::vector<uint32_t> out(6);
        std::memcpy(out.data(), v, sizeof v);
        return out;
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const int n = int(c.points.size());
        // Indices 0 to n - 1 make the indexed overload visit the same points in the same order.
        std::vector<int> identity(c.points.size());
        for (int i = 0; i < n; ++i)
            identity[size_t(i)] = i;
        XJBoundingBox list = c.start, single = c.start;
        const bool listChanged = list.IncludePoints(c.points.data(), n);
        const bool singleChanged = single.IncludeIndexedPoints(c.points.data(), identity.data(), n);
        EXPECT_EQ(listChanged, singleChanged);
        EXPECT_EQ(bits(list), bits(single));
    }
}

TEST(BoxTransform, RotatedHullAndInvalidBox)
{
    XJBoundingBox b = MakeBox(0, 0, 0, 2, 1, 1);
    b.dirty = 0;
    XJMatrix4 m;
    m.SetIdentity();
    // The turn takes x 0..2 to y 0..2 and y 0..1 to x -1..0; the translation acts afterwards and
    // gives x 9..10.
    m.Rotate(0, 0, 1, kHalfPi); // x -> y
    m.Translate(10, 0, 0);
    b.Transform(m);
    EXPECT_EQ(b.dirty, 1);
    EXPECT_TRUE(Near(b.min, XJVector(9, 0, 0)));
    EXPECT_TRUE(Near(b.max, XJVector(10, 2, 1)));

    XJBoundingBox r = MakeBox(0, 0, 0, 1, 1, 1);
    m.SetIdentity();
    m.Rotate(0, 0, 1, kHalfPi / 2);
    r.Transform(m);
    // Turned by 45 degrees, the unit square has corners (0, 0), (h, h), (0, 2h) and (-h, h). The
    // result is the upright box around them, larger than the original.
    const float h = std::sqrt(2.0f) / 2;
    EXPECT_TRUE(Near(r.min, XJVector(-h, 0, 0)));
    EXPECT_TRUE(Near(r.max, XJVector(h, 2 * h, 1)));

    XJBoundingBox invalid;
    invalid.Reset();
    invalid.dirty = 0;
    const XJBoundingBox before = invalid;
    // Transforming the inverted bounds would yield meaningless corners, so the call leaves both
    // box and flag as they were.
    invalid.Transform(m);
    EXPECT_EQ(invalid, before);
    EXPECT_EQ(invalid.dirty, 0);
}

TEST(BoxRay, IntersectRayTable)
{
    const XJBoundingBox b = MakeBox(0, 0, 0, 1, 1, 1);
    struct Row
    {
        const char* name;
        XJVector origin, dir;
        bool hit;
        // Measured in lengths of dir, which need not be a unit vector: from x = 3 with step -4 the
        // face x = 1 is reached at 0.5.
        float t;
        XJVector point;
    };
    // An origin inside or on the surface hits at t = 0. For the grazed edge, x is within the box
    // for t 1..2 and z for t 2..3, which meet at 2; starting at z = 3.001 the z range begins at
    // 2.001 and they miss.
    const Row rows[] = {
        {"inside", {0.5f, 0.5f, 0.5f}, {1, 0, 0}, true, 0, {0.5f, 0.5f, 0.5f}},
        {"on the surface", {1, 0.5f, 0.5f}, {1, 0, 0}, true, 0, {1, 0.5f, 0.5f}},
        {"front face", {-2, 0.5f, 0.25f}, {1, 0, 0}, true, 2, {0, 0.5f, 0.25f}},
        {"from the right, long dir", {3, 0.5f, 0.5f}, {-4, 0, 0}, true, 0.5f, {1, 0.5f, 0.5f}},
        {"diagonal", {-1, -1, 0.5f}, {1, 1, 0}, true, 1, {0, 0, 0.5f}},
        {"entering at an edge", {-1, 0, 2}, {1, 0, -1}, true, 1, {0, 0, 1}},
        {"grazing an edge", {-1, 0, 3}, {1, 0, -1}, true, 2, {1, 0, 1}},
        {"grazing a corner", {-1, -1, -1}, {1, 1, 1}, true, 1, {0, 0, 0}},
        {"just past an edge", {-1, 0, 3.001f}, {1, 0, -1}, false, 0, {0, 0, 0}},
        {"pointing away", {-2, 0.5f, 0.5f}, {-1, 0, 0}, false, 0, {0, 0, 0}},
        {"beside, x component 0", {-1, 0.5f, 0.5f}, {0, 1, 0}, false, 0, {0, 0, 0}},
        {"beside, zero direction", {-1, 0.5f, 0.5f}, {0, 0, 0}, false, 0, {0, 0, 0}},
        {"parallel above", {-1, 2, 0.5f}, {1, 0, 0}, false, 0, {0, 0, 0}},
        {"below, y component 0", {0.5f, -1, 0.5f}, {1, 0, 1}, false, 0, {0, 0, 0}},
    };
    for (const Row& r : rows)
    {
        // Values no hit in the table produces, so a miss that writes to its outputs is noticed.
        float t = -99;
        XJVector hit(-99, -99, -99);
        EXPECT_EQ(b.IntersectRay(r.origin, r.dir, &t, &hit), r.hit) << r.name;
        if (r.hit)
        {
            EXPECT_FLOAT_EQ(t, r.t) << r.name;
            EXPECT_TRUE(Near(hit, r.point)) << r.name;
        }
        else
        {
            EXPECT_EQ(t, -99) << r.name;
            EXPECT_EQ(hit, XJVector(-99, -99, -99)) << r.name;
        }
        // Null outputs change nothing about the answer.
        EXPECT_EQ(b.IntersectRay(r.origin, r.dir, nullptr, nullptr), r.hit) << r.name;
    }
}

TEST(BoxPlanes, TestPlanesWithAndWithoutCutCount)
{
    const XJBoundingBox b = MakeBox(0, 0, 0, 1, 1, 1);
    // n.p - w >= 0 is the inside.
    const float inside[2][4] = {{1, 0, 0, -1}, {0, -1, 0, -2}};   // x >= -1, y <= 2
    // The corners give -0.5 and 0.5 against the second plane. The cut is reported as 0 when the
    // last argument is true and as 1 when it is false.
    const float cutting[2][4] = {{1, 0, 0, -1}, {0, 0, 1, 0.5f}}; // z >= 0.5 cuts
    // The second plane has the whole box on its negative side, which decides the answer as -1
    // although the third one would cut.
    const float outside[3][4] = {{1, 0, 0, -1}, {-1, 0, 0, 2}, {0, 0, 1, 0.5f}}; // x <= -2
    EXPECT_EQ(b.TestPlanes(inside, 2, true), 1);
    EXPECT_EQ(b.TestPlanes(inside, 2, false), 1);
    EXPECT_EQ(b.TestPlanes(cutting, 2, true), 0);
    EXPECT_EQ(b.TestPlanes(cutting, 2, false), 1);
    EXPECT_EQ(b.TestPlanes(outside, 3, true), -1);
    EXPECT_EQ(b.TestPlanes(outside, 3, false), -1);

    // Only the top face on the positive side: cut. Resting on the plane from
    // the positive side: not cut. The w is subtracted, not added.
    const float touching[1][4] = {{0, 0, 1, 1}}; // z >= 1
    // The top corners give 1 - 1 = 0, and 0 belongs to the positive side, so the box is cut rather
    // than outside.
    EXPECT_EQ(b.TestPlanes(touching, 1, true), 0);
    const float flush[1][4] = {{0, 0, 1, 0}}; // z >= 0
    EXPECT_EQ(b.TestPlanes(flush, 1, true), 1);
    const float beyond[1][4] = {{0, 0, 1, 1.01f}};
    EXPECT_EQ(b.TestPlanes(beyond, 1, false), -1);
}

TEST(BoxPlanes, PlaneDistanceRange)
{
    const XJBoundingBox b = MakeBox(0, 0, -1, 1, 1, 3);
    // Here the fourth number is added, unlike in TestPlanes, and the distance is divided by the
    // normal's length: (2z - 2) / 2 runs from -2 to 2 for z from -1 to 3.
    XJFloatRange r = b.GetPlaneDistanceRange(XJPlane(0, 0, 2, -2)); // z = 1
    EXPECT_FLOAT_EQ(r.min, -2);
    EXPECT_FLOAT_EQ(r.max, 2);

    XJBoundingBox invalid;
    invalid.Reset();
    r = invalid.GetPlaneDistanceRange(XJPlane(0, 0, 1, 0));
    EXPECT_EQ(r.min, 1e30f);
    EXPECT_EQ(r.max, -1e30f);

    // A zero normal has no direction to measure along; the answer is the same inverted range as
    // for an invalid box.
    r = b.GetPlaneDistanceRange(XJPlane(0, 0, 0, 1));
    EXPECT_EQ(r.min, 1e30f);
    EXPECT_EQ(r.max, -1e30f);
}

TEST(BoxQueries, OverlapsClosedBoxes)
{
    const XJBoundingBox a = MakeBox(0, 0, 0, 1, 1, 1);
    // Sharing just the face x = 1 counts as overlap.
    EXPECT_TRUE(a.Overlaps(MakeBox(1, 0, 0, 2, 1, 1)));
    EXPECT_TRUE(a.Overlaps(MakeBox(0.2f, 0.2f, 0.2f, 0.3f, 0.3f, 0.3f)));
    EXPECT_FALSE(a.Overlaps(MakeBox(1.001f, 0, 0, 2, 1, 1)));
    // A gap on one axis is enough to separate boxes whose x and y ranges coincide.
    EXPECT_FALSE(a.Overlaps(MakeBox(0, 0, -2, 1, 1, -0.5f)));
}

} // namespace test_bounding_box
