/*
 * Checks a box given by a centre, three axes and half sizes: building it, dragging corners,
 * overlap, point, ray and distance queries, sample grids and pose changes. MakeBox builds turned
 * boxes by moving one centred at the origin, and CornerOf reads a corner back so that results
 * compare as positions. Face planes are cached, so a check of the dirty state depends on the calls
 * before it. Corner numbers go by the signs along u, v and w, with 5 at + + +, 3 at - - -, 4 at -
 * + + and 2 at + - -; the drag tests rely on this.
 */
#include "XJOOrientedBox.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_oriented_box
{

namespace OBoxTest
{
::testing::AssertionResult Near(const XJVector& v, const XJVector& e, float tol = 1e-5f)
{
    if (std::fabs(v.x - e.x) <= tol && std::fabs(v.y - e.y) <= tol && std::fabs(v.z - e.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << v.x << ", " << v.y << ", " << v.z << ") != ("
                                         << e.x << ", " << e.y << ", " << e.z << ")";
}

XJVector CornerOf(const XJOrientedBox& b, int k)
{
    XJVector c[8];
    // The index k must lie in 0..7; the null arguments skip faces and normals.
    b.GetCornersAndFaces(c, nullptr, nullptr);
    return c[k];
}

// Box of the given half size at the centre, turned by angle about axis.
XJOrientedBox MakeBox(const XJVector& centre, float hu, float hv, float hw, const XJVector& axis,
                      float angle)
{
    XJOrientedBox b;
    b.SetHalfSizes(hu, hv, hw);
    XJMatrix4 m;
    m.SetIdentity();
    // Turning comes before moving, so the box turns in place; the other way round its centre would
    // swing about the origin.
    if (angle != 0)
        m.Rotate(axis, angle);
    m.Translate(centre);
    b.Transform(m);
    return b;
}

const float kQuarterPi = 0.78539816f;
} // namespace OBoxTest

using OBoxTest::CornerOf;
using OBoxTest::kQuarterPi;
using OBoxTest::MakeBox;
using OBoxTest::Near;

TEST(OBoxBasics, DefaultAndCopies)
{
    XJOrientedBox b;
    EXPECT_EQ(b.GetCenter(), XJVector(0, 0, 0));
    EXPECT_EQ(b.GetAxisU(), XJVector(1, 0, 0));
    EXPECT_EQ(b.GetAxisV(), XJVector(0, 1, 0));
    EXPECT_EQ(b.GetAxisW(), XJVector(0, 0, 1));
    EXPECT_EQ(b.GetHalfSizeU(), 0);
    EXPECT_EQ(b.GetFirstCornerIndex(), -1);
    EXPECT_EQ(b.GetSecondCornerIndex(), -1);
    EXPECT_TRUE(b.IsDirty());

    b.SetFromTwoPoints(XJVector(0, 0, 0), XJVector(2, 2, 2));
    b.Update();
    EXPECT_FALSE(b.IsDirty());
    const XJOrientedBox copy(b);
    EXPECT_TRUE(copy.IsDirty()); // planes are recomputed by the copy
    EXPECT_EQ(copy.GetCenter(), b.GetCenter());
    EXPECT_EQ(copy.GetFirstCornerIndex(), b.GetFirstCornerIndex());
    XJOrientedBox assigned;
    assigned = b;
    EXPECT_FALSE(assigned.IsDirty()); // assignment takes the clean cache along
    XJPlane p[6];
    assigned.GetFacePlane(-1, p);
    // Face 5 is the one at +u, here the plane x = 2, so a is 1 and d is -2.
    EXPECT_FLOAT_EQ(p[5].a, 1);
    EXPECT_FLOAT_EQ(p[5].d, -2);
    XJOrientedBox c2(copy);
    EXPECT_EQ(c2.GetFacePlane(5, nullptr)->d, -2);
}

TEST(OBoxBuild, TwoPointsNameTheirCorners)
{
    XJOrientedBox b;
    b.SetFromTwoPoints(XJVector(1, 1, 1), XJVector(0, 0, 0));
    EXPECT_EQ(b.GetCenter(), XJVector(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(b.GetHalfSizeU(), 0.5f);
    EXPECT_EQ(b.GetHalfSizeV(), 0.5f);
    EXPECT_EQ(b.GetHalfSizeW(), 0.5f);
    EXPECT_EQ(b.GetFirstCornerIndex(), 5);
    EXPECT_EQ(b.GetSecondCornerIndex(), 3);

    // Every pair of opposite corners of a box: the first index is the corner
    // at p1, the second the corner at p2, and the half sizes are positive.
    for (int k = 0; k < 8; ++k)
    {
        // Each bit of k picks the high or low end of one axis for p1, and p2 takes the other: k =
        // 5 gives (4, 2, 6) and (1, 5, 3).
        const XJVector p1(k & 1 ? 4.0f : 1.0f, k & 2 ? 5.0f : 2.0f, k & 4 ? 6.0f : 3.0f);
        const XJVector p2(k & 1 ? 1.0f : 4.0f, k & 2 ? 2.0f : 5.0f, k & 4 ? 3.0f : 6.0f);
        b.SetFromTwoPoints(p1, p2);
        ASSERT_GE(b.GetFirstCornerIndex(), 0);
        ASSERT_GE(b.GetSecondCornerIndex(), 0);
        EXPECT_EQ(CornerOf(b, b.GetFirstCornerIndex()), p1) << k;
        EXPECT_EQ(CornerOf(b, b.GetSecondCornerIndex()), p2) << k;
        EXPECT_EQ(b.GetHalfSizeU(), 1.5f);
        XJVector a, c;
        b.GetDiagonal(&a, &c, false);
        EXPECT_EQ(a, p1) << k;
        EXPECT_EQ(c, p2) << k;
        // With true the diagonal runs from the low to the high corner, whatever the order of p1
        // and p2.
        b.GetDiagonal(&a, &c, true);
        EXPECT_EQ(a, XJVector(1, 2, 3)) << k;
        EXPECT_EQ(c, XJVector(4, 5, 6)) << k;
    }

    // Equal coordinates put p1 on the + side.
    b.SetFromTwoPoints(XJVector(1, 1, 1), XJVector(1, 3, 1));
    EXPECT_EQ(CornerOf(b, b.GetFirstCornerIndex()), XJVector(1, 1, 1));
    EXPECT_EQ(CornerOf(b, b.GetSecondCornerIndex()), XJVector(1, 3, 1));

    XJBoundingBox bb;
    bb.Set(-1, -2, -3, 1, 2, 3);
    b.SetFromBoundingBox(bb);
    EXPECT_EQ(CornerOf(b, b.GetFirstCornerIndex()), XJVector(-1, -2, -3));
    XJBoundingBox out;
    out.dirty = 0;
    b.GetDiagonal(&out, false);
    EXPECT_EQ(out, bb);
    EXPECT_EQ(out.dirty, 0);
}

TEST(OBoxDrag, MoveCornerAcrossTheOppositeFace)
{
    XJOrientedBox b;
    b.SetFromTwoPoints(XJVector(0, 0, 0), XJVector(1, 1, 1));
    EXPECT_EQ(CornerOf(b, 5), XJVector(1, 1, 1));

    // Inside the box along u: same corner, opposite corner 3 stays.
    EXPECT_EQ(b.MoveCorner(5, XJVector(0.5f, 2, 1), false, false, false), 5);
    EXPECT_TRUE(Near(CornerOf(b, 5), XJVector(0.5f, 2, 1)));
    EXPECT_TRUE(Near(CornerOf(b, 3), XJVector(0, 0, 0)));

    // Across the opposite face in u: the dragged corner continues as 4.
    EXPECT_EQ(b.MoveCorner(5, XJVector(-1, 2, 1), false, false, false), 4);
    // With the fixed corner at x = 0 and the dragged one at -1, half of the difference is -0.5.
    // The box keeps 0.5 and renames the corner instead, 5 to 4 and its opposite 3 to 2.
    EXPECT_GE(b.GetHalfSizeU(), 0);
    EXPECT_GE(b.GetHalfSizeV(), 0);
    EXPECT_GE(b.GetHalfSizeW(), 0);
    EXPECT_TRUE(Near(CornerOf(b, 4), XJVector(-1, 2, 1)));
    EXPECT_TRUE(Near(CornerOf(b, 2), XJVector(0, 0, 0)));

    // Across in all three: the mirror of 4 through u, v and w is 2.
    EXPECT_EQ(b.MoveCorner(4, XJVector(1, -1, -2), false, false, false), 2);
    EXPECT_TRUE(Near(CornerOf(b, 2), XJVector(1, -1, -2)));
    EXPECT_TRUE(Near(CornerOf(b, 4), XJVector(0, 0, 0)));

    // Locked axes do not follow.
    XJOrientedBox l;
    l.SetFromTwoPoints(XJVector(0, 0, 0), XJVector(1, 1, 1));
    // The three flags lock u, v and w in that order, so only x follows to 3.
    EXPECT_EQ(l.MoveCorner(5, XJVector(3, 3, 3), false, true, true), 5);
    EXPECT_TRUE(Near(CornerOf(l, 5), XJVector(3, 1, 1)));
    EXPECT_TRUE(Near(CornerOf(l, 3), XJVector(0, 0, 0)));

    // Invalid corners change nothing.
    const XJVector before = l.GetCenter();
    EXPECT_EQ(l.MoveCorner(8, XJVector(9, 9, 9), false, false, false), 8);
    EXPECT_EQ(l.MoveCorner(-1, XJVector(9, 9, 9), false, false, false), -1);
    EXPECT_EQ(l.GetCenter(), before);

    XJOrientedBox f;
    f.SetHalfSizes(-1, 2, -3);
    EXPECT_EQ(f.FixNegativeHalfSizes(0), 2); // u 0->1, w 1->2
    EXPECT_EQ(f.GetHalfSizeU(), 1);
    EXPECT_EQ(f.GetHalfSizeW(), 3);
    f.SetHalfSizes(1, -1, 1);
    // An index outside the box gives -1, but the half sizes are corrected all the same. MoveCorner
    // differs: it hands a bad index back unchanged.
    EXPECT_EQ(f.FixNegativeHalfSizes(9), -1);
    EXPECT_EQ(f.GetHalfSizeV(), 1);
}

TEST(OBoxOverlap, TouchingApartAndRotated)
{
    const XJVector z(0, 0, 1);
    const XJOrientedBox a = MakeBox(XJVector(0, 0, 0), 1, 1, 1, z, 0);
    EXPECT_TRUE(a.Overlaps(a));
    // The half sizes add up to the distance of 2, so the faces just touch, and touching counts as
    // overlap.
    EXPECT_TRUE(a.Overlaps(MakeBox(XJVector(2, 0, 0), 1, 1, 1, z, 0)));
    EXPECT_FALSE(a.Overlaps(MakeBox(XJVector(2.0001f, 0, 0), 1, 1, 1, z, 0)));
    EXPECT_TRUE(a.Overlaps(MakeBox(XJVector(0, 0, -2), 1, 1, 1, z, 0)));
    EXPECT_FALSE(a.Overlaps(MakeBox(XJVector(0, 0, -2.0001f), 1, 1, 1, z, 0)));

    // Turned 45 degrees: reaches sqrt(2) along x.
    EXPECT_FALSE(a.Overlaps(MakeBox(XJVector(2.5f, 0, 0), 1, 1, 1, z, kQuarterPi)));
    // Along x the boxes reach 1 + sqrt(2), about 2.414, so 2.3 overlaps and 2.5 does not. At (2.3,
    // 2.3) x and y still overlap, but along the diagonal the centres are 3.25 apart against the
    // same 2.414. With -2 taken as 2, the last pair reaches 3, more than 2.9.
    EXPECT_TRUE(a.Overlaps(MakeBox(XJVector(2.3f, 0, 0), 1, 1, 1, z, kQuarterPi)));
    EXPECT_TRUE(MakeBox(XJVector(2.3f, 0, 0), 1, 1, 1, z, kQuarterPi).Overlaps(a));
    // Beside the diagonal, where only the turned box's own axes separate.
    EXPECT_FALSE(a.Overlaps(MakeBox(XJVector(2.3f, 2.3f, 0), 1, 1, 1, z, kQuarterPi)));
    // Negative half sizes count by their size.
    EXPECT_TRUE(a.Overlaps(MakeBox(XJVector(2.9f, 0, 0), -2, 1, 1, z, 0)));
}

TEST(OBoxOverlap, CrossedSticksSeparatedOnlyByAnEdgeAxis)
{
    // A stick along x, and above it a stick along (0, 1, 1) turned about its
    // own length so that none of the six face axes separates them; only x
    // cross the second stick's length does, once the gap exceeds 0.4.
    XJOrientedBox a;
    a.SetHalfSizes(3, 0.1f, 0.1f);
    auto stick = [](float height) {
        XJOrientedBox b;
        b.SetHalfSizes(0.1f, 3, 0.1f);
        XJMatrix4 m;
        m.SetIdentity();
        // The length starts along y, so the first turn only rolls the stick about itself; the
        // second tips the length to (0, 1, 1).
        m.Rotate(XJVector(0, 1, 0), kQuarterPi);
        m.Rotate(XJVector(1, 0, 0), kQuarterPi);
        m.Translate(0, 0, height);
        b.Transform(m);
        return b;
    };
    // The separating axis is (0, -1, 1) / sqrt(2). Each stick reaches 0.1414 along it, 0.2828
    // together, and a height h counts as 0.7071 * h: 0.35 gives 0.247, an overlap, and 0.45 gives
    // 0.318, a gap.
    EXPECT_TRUE(a.Overlaps(stick(0.35f)));
    EXPECT_FALSE(a.Overlaps(stick(0.45f)));
    EXPECT_FALSE(stick(0.45f).Overlaps(a));
    EXPECT_FALSE(a.Overlaps(stick(-0.45f)));
}

TEST(OBoxOverlap, AgreesWithSampledPoints)
{
    // Wherever a sample of one box lies inside the other, the test must
    // report an overlap; wherever it reports none, no sample may be inside.
    unsigned seed = 2024;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return float(seed >> 8) / float(1u << 24);
    };
    int overlaps = 0, separate = 0;
    for (int trial = 0; trial < 150; ++trial)
    {
        XJVector axis1(next() - 0.5f, next() - 0.5f, next() - 0.5f);
        XJVector axis2(next() - 0.5f, next() - 0.5f, next() - 0.5f);
        XJOrientedBox a = MakeBox(XJVector(0, 0, 0), 0.3f + next(), 0.3f + next(), 0.3f + next(),
                                  axis1, 6.28f * next());
        XJOrientedBox b = MakeBox(XJVector(4 * next() - 2, 4 * next() - 2, 4 * next() - 2),
                                  0.3f + next(), 0.3f + next(), 0.3f + next(), axis2,
                                  6.28f * next());
        XJVectorArray samples;
        ASSERT_TRUE(b.FillGrid(7, 7, 7, &samples));
        bool sampleInside = false;
        for (int i = 0; i < samples.GetNumItems() && !sampleInside; ++i)
            sampleInside = a.IsPointInside(samples[i]);
        const bool overlap = a.Overlaps(b);
        EXPECT_EQ(overlap, b.Overlaps(a)) << trial;
        // Only this direction can be checked: two boxes may overlap in a spot between the samples.
        if (sampleInside)
        {
            EXPECT_TRUE(overlap) << trial;
        }
        overlaps += overlap;
        separate += !overlap;
    }
    EXPECT_GT(overlaps, 10);
    EXPECT_GT(separate, 10);
}

TEST(OBoxQueries, InsideFacesAndPlanes)
{
    XJOrientedBox b;
    b.SetFromTwoPoints(XJVector(0, 0, 0), XJVector(2, 2, 2));
    EXPECT_TRUE(b.IsPointInside(XJVector(2, 1, 1)));
    EXPECT_TRUE(b.IsPointInside(XJVector(0, 0, 0)));
    EXPECT_FALSE(b.IsPointInside(XJVector(2.001f, 1, 1)));

    // Valid faces are 0 to 5, and -1 asks for all six; the other numbers tried give null.
    EXPECT_EQ(b.GetFacePlane(6, nullptr), nullptr);
    EXPECT_EQ(b.GetFacePlane(-2, nullptr), nullptr);
    const XJPlane* all = b.GetFacePlane(-1, nullptr);
    ASSERT_NE(all, nullptr);
    // Rows are a, b, c, d with the normal pointing outward, in the order -v, +v, +w, -w, -u, +u.
    // The face y = 2 is (0, 1, 0, -2), since y - 2 = 0 on it.
    const float expected[6][4] = {{0, -1, 0, 0}, {0, 1, 0, -2}, {0, 0, 1, -2},
                                  {0, 0, -1, 0}, {-1, 0, 0, 0}, {1, 0, 0, -2}};
    for (int i = 0; i < 6; ++i)
    {
        XJPlane p;
        EXPECT_EQ(b.GetFacePlane(i, &p), all + i);
        EXPECT_FLOAT_EQ(p.a, expected[i][0]) << i;
        EXPECT_FLOAT_EQ(p.b, expected[i][1]) << i;
        EXPECT_FLOAT_EQ(p.c, expected[i][2]) << i;
        EXPECT_FLOAT_EQ(p.d + 0.0f, expected[i][3]) << i;
    }

    XJVector centres[6];
    EXPECT_TRUE(b.GetFaceCenters(centres));
    EXPECT_TRUE(Near(centres[0], XJVector(1, 0, 1)));
    EXPECT_TRUE(Near(centres[2], XJVector(1, 1, 2)));
    EXPECT_TRUE(Near(centres[5], XJVector(2, 1, 1)));
    EXPECT_FALSE(b.GetFaceCenters(nullptr));

    // Faces list their corners in an outward turning sense.
    XJVector c[8];
    int faces[24];
    float normals[18];
    b.GetCornersAndFaces(c, faces, normals);
    for (int f = 0; f < 6; ++f)
    {
        const XJVector n(normals[3 * f], normals[3 * f + 1], normals[3 * f + 2]);
        const XJVector& a = c[faces[4 * f]];
        // The cross product of two edges from the first corner must point the way of the normal.
        EXPECT_GT((c[faces[4 * f + 1]] - a).Cross(c[faces[4 * f + 2]] - a).Dot(n), 0) << f;
        for (int k = 0; k < 4; ++k)
            EXPECT_FLOAT_EQ(n.Dot(c[faces[4 * f + k]] - b.GetCenter()), 1) << f;
    }

    // Turned 45 degrees about z: a point inside the hull but outside a face.
    XJOrientedBox t = MakeBox(XJVector(0, 0, 0), 1, 1, 1, XJVector(0, 0, 1), kQuarterPi);
    const XJBoundingBox& hull = t.GetHull();
    EXPECT_NEAR(hull.max.x, std::sqrt(2.0f), 1e-5f);
    EXPECT_TRUE(hull.IsPointInside(XJVector(1.2f, 1.2f, 0)));
    // On the box's own axis along the diagonal this point lies at 1.2 * sqrt(2) = 1.697, beyond
    // the half size 1, though both coordinates are under the hull's 1.414. The point (1.4, 0, 0)
    // lies at 0.99 on both turned axes.
    EXPECT_FALSE(t.IsPointInside(XJVector(1.2f, 1.2f, 0)));
    EXPECT_TRUE(t.IsPointInside(XJVector(1.4f, 0, 0)));
    EXPECT_TRUE(t.IsPointInside(XJVector(0.7f, 0.7f, 1)));
}

TEST(OBoxQueries, RayDistanceAndGrid)
{
    XJOrientedBox b = MakeBox(XJVector(0, 0, 0), 1, 1, 1, XJVector(0, 0, 1), 0);
    float t = -9;
    int corner = -9, face = -9;
    XJVector hit;
    // From inside: the face through which the ray leaves.
    EXPECT_TRUE(b.IntersectRay(XJVector(0, 0.5f, 0.5f), XJVector(1, 0, 0), &t, &corner, &face, &hit));
    EXPECT_FLOAT_EQ(t, 1);
    EXPECT_EQ(face, 5);
    // In both hits of this test the corner is the one of the struck face nearest to the hit point.
    EXPECT_EQ(corner, 5);
    EXPECT_TRUE(Near(hit, XJVector(1, 0.5f, 0.5f)));
    // From outside the nearer face wins.
    EXPECT_TRUE(b.IntersectRay(XJVector(0.5f, -5, -0.5f), XJVector(0, 2, 0), &t, &corner, &face, &hit));
    // t counts in lengths of the direction vector: 4 units to the face at y = -1 over length 2
    // gives 2.
    EXPECT_FLOAT_EQ(t, 2);
    EXPECT_EQ(face, 0);
    EXPECT_EQ(corner, 2);
    // Missed: t reports 1e30, the rest stays.
    face = -9;
    EXPECT_FALSE(b.IntersectRay(XJVector(3, 3, 3), XJVector(1, 0, 0), &t, &corner, &face, &hit));
    EXPECT_EQ(t, 1e30f);
    EXPECT_EQ(face, -9);
    // The box lies behind this ray, and all four outputs may be null.
    EXPECT_FALSE(b.IntersectRay(XJVector(-3, 0, 0), XJVector(-1, 0, 0), nullptr, nullptr, nullptr,
                                nullptr));

    XJVector q;
    EXPECT_EQ(b.GetDistanceSquared(XJVector(0.5f, 0, 0), &q), 0);
    EXPECT_EQ(q, XJVector(0.5f, 0, 0));
    // Clamped to the box the point is (1, -1, 0.5), so the square is 2 * 2 + 1 * 1 = 5.
    EXPECT_FLOAT_EQ(b.GetDistanceSquared(XJVector(3, -2, 0.5f), &q), 5);
    EXPECT_TRUE(Near(q, XJVector(1, -1, 0.5f)));
    XJOrientedBox r = MakeBox(XJVector(5, 0, 0), 1, 1, 1, XJVector(0, 0, 1), kQuarterPi);
    EXPECT_NEAR(r.GetDistance(XJVector(5 + 2 * std::sqrt(2.0f), 0, 0), &q), std::sqrt(2.0f) * 1.0f,
                1e-5f);
    EXPECT_TRUE(Near(q, XJVector(5 + std::sqrt(2.0f), 0, 0)));

    XJVectorArray g;
    // A count of 1 puts the sample in the middle of that axis; larger counts run from face to
    // face.
    EXPECT_TRUE(b.FillGrid(1, 1, 1, &g));
    ASSERT_EQ(g.GetNumItems(), 1);
    EXPECT_EQ(g[0], XJVector(0, 0, 0));
    EXPECT_TRUE(b.FillGrid(2, 1, 1, &g));
    ASSERT_EQ(g.GetNumItems(), 2);
    EXPECT_EQ(g[0], XJVector(-1, 0, 0));
    EXPECT_EQ(g[1], XJVector(1, 0, 0));
    EXPECT_TRUE(b.FillGrid(3, 2, 2, &g));
    // There are 3 * 2 * 2 points, and steps i, j, k along u, v, w have index i + 3 * (j + 2 * k).
    ASSERT_EQ(g.GetNumItems(), 12);
    EXPECT_EQ(g[0], XJVector(-1, -1, -1));
    EXPECT_EQ(g[1], XJVector(0, -1, -1)); // u fastest
    EXPECT_EQ(g[3], XJVector(-1, 1, -1)); // then v
    EXPECT_EQ(g[6], XJVector(-1, -1, 1)); // then w
    EXPECT_EQ(g[11], XJVector(1, 1, 1));

    // Counts below 1 fail and leave the array as it was.
    EXPECT_FALSE(b.FillGrid(0, 1, 1, &g));
    EXPECT_FALSE(b.FillGrid(-2, -3, 4, &g));
    EXPECT_FALSE(b.FillGrid(1, 1, 1, nullptr));
    EXPECT_EQ(g.GetNumItems(), 12);

    XJBoundingBox bb;
    bb.Set(0, 0, 0, 4, 2, 2);
    // The samples span the given bounding box, not b itself.
    EXPECT_TRUE(b.FillGridInBoundingBox(bb, 3, 1, 1, &g));
    ASSERT_EQ(g.GetNumItems(), 3);
    EXPECT_EQ(g[0], XJVector(0, 1, 1));
    EXPECT_EQ(g[2], XJVector(4, 1, 1));
}

TEST(OBoxPose, TransformNormalizeAndPoseMatrix)
{
    XJOrientedBox b;
    b.SetHalfSizes(1, 2, 3);
    // NormalizeAxes moves the axis lengths into the half sizes: 1 * 2 = 2 along u and 2 * 0.5 = 1
    // along v, so the corners stay put.
    b.SetAxes(XJVector(2, 0, 0), XJVector(0, 0.5f, 0), XJVector(0, 0, 1));
    const XJVector before = CornerOf(b, 5);
    b.NormalizeAxes();
    EXPECT_EQ(b.GetAxisU(), XJVector(1, 0, 0));
    EXPECT_EQ(b.GetHalfSizeU(), 2);
    EXPECT_EQ(b.GetHalfSizeV(), 1);
    EXPECT_TRUE(Near(CornerOf(b, 5), before));

    b.ScaleHalfSizes(2, 1, 0.5f);
    b.ExpandHalfSizes(1);
    EXPECT_EQ(b.GetHalfSizeU(), 5);
    EXPECT_EQ(b.GetHalfSizeV(), 2);
    EXPECT_EQ(b.GetHalfSizeW(), 2.5f);
    b.TranslateLocal(1, 2, 3);
    EXPECT_EQ(b.GetCenter(), XJVector(1, 2, 3));

    // The pose matrix carries the default box onto this one.
    XJOrientedBox target = MakeBox(XJVector(4, 5, 6), 1, 1, 1, XJVector(0, 0, 1), 2 * kQuarterPi);
    EXPECT_TRUE(Near(target.GetAxisU(), XJVector(0, 1, 0)));
    XJMatrix4 m;
    // Null as the source stands for the default box. The matrix turns (1, 0, 0) to (0, 1, 0) and
    // then adds the centre, giving (4, 6, 6).
    EXPECT_TRUE(target.GetPoseMatrix(nullptr, &m));
    XJVector p(1, 0, 0);
    p.TransformPoint(m);
    EXPECT_TRUE(Near(p, XJVector(4, 6, 6)));
    XJVector o(0, 0, 0);
    o.TransformPoint(m);
    EXPECT_TRUE(Near(o, XJVector(4, 5, 6)));
    // And between two posed boxes.
    XJOrientedBox from = MakeBox(XJVector(1, 0, 0), 1, 1, 1, XJVector(1, 0, 0), 2 * kQuarterPi);
    EXPECT_TRUE(target.GetPoseMatrix(&from, &m));
    XJVector v = from.GetAxisV();
    v.TransformVector(m);
    EXPECT_TRUE(Near(v, target.GetAxisV()));
    EXPECT_FALSE(target.GetPoseMatrix(nullptr, nullptr));

    // Moving the pose makes the cache stale, and queries refresh it.
    XJOrientedBox c;
    c.SetFromTwoPoints(XJVector(0, 0, 0), XJVector(1, 1, 1));
    // This query cleans the cache, so the dirty state found below can only come from the
    // Transform.
    EXPECT_TRUE(c.IsPointInside(XJVector(0.5f, 0.5f, 0.5f)));
    XJMatrix4 shift;
    shift.SetIdentity();
    shift.Translate(10, 0, 0);
    c.Transform(shift);
    EXPECT_TRUE(c.IsDirty());
    EXPECT_FALSE(c.IsPointInside(XJVector(0.5f, 0.5f, 0.5f)));
    EXPECT_TRUE(c.IsPointInside(XJVector(10.5f, 0.5f, 0.5f)));
    c.SetCenter(0, 0, 0);
    // The half size is 0.5 about the new centre, so 0.4 is inside and 0.6 is not.
    EXPECT_TRUE(c.IsPointInside(XJVector(0.4f, 0.4f, 0.4f)));
    EXPECT_FALSE(c.IsPointInside(XJVector(0.6f, 0.4f, 0.4f)));
}

} // namespace test_oriented_box
