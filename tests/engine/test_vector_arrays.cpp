/*
 * Exercises the growable arrays of float vectors, double vectors and 4x4 matrices: range
 * operations, searching, resampling, storage and conversion between precisions. Small helpers
 * build inputs inline and compare vectors within a tolerance, and each test then works on its own
 * arrays. Many calls take a start index and a count, where -1 means up to the end. Undefined
 * items, marked by a huge component, are left out of sums and offsets instead of being treated as
 * numbers.
 */
#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_vector_arrays
{

namespace
{
// Writing at the index equal to the current count appends, so the items keep the order of the
// list.
XJVectorArray Vectors(std::initializer_list<XJVector> values)
{
    XJVectorArray a;
    for (const XJVector& v : values)
        a.SetGrow(a.GetNumItems(), v);
    return a;
}

// Failures are reported at the lines of this helper, so the optional text can tell which call was
// meant. They are not fatal: the caller must assert the item count before indexing.
void ExpectNear(const XJVector& v, float x, float y, float z, const char* what = "")
{
    EXPECT_NEAR(v.x, x, 1e-5f) << what;
    EXPECT_NEAR(v.y, y, 1e-5f) << what;
    EXPECT_NEAR(v.z, z, 1e-5f) << what;
}

// Returns a float matrix, which the double array tests also use to cover the mixed-precision
// overloads.
XJMatrix4 Translation(float x, float y, float z)
{
    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

TEST(ArrVector, SumAndAverageSkipUndefinedItems)
{
    const XJVectorArray a = Vectors({{1, 2, 3}, {FLT_MAX, 0, 0}, {3, 2, 1}});
    ExpectNear(a.Sum(0, -1), 4, 4, 4);
    // The undefined item adds nothing to the sum but still counts in the divisor: 4 / 3, not 4 /
    // 2.
    ExpectNear(a.Average(0, -1), 4.0f / 3, 4.0f / 3, 4.0f / 3);
    // Here a count of 0 means no items and yields zero, unlike in TransformPoints below.
    ExpectNear(a.Average(0, 0), 0, 0, 0);
    // A count running past the end is clipped: from index 2 just one item is left.
    ExpectNear(a.Sum(2, 5), 3, 2, 1);
    ExpectNear(XJVectorArray().Sum(0, -1), 0, 0, 0);
    ExpectNear(XJVectorArray().Average(0, -1), 0, 0, 0);
}

TEST(ArrVector, FindAndFindUndefined)
{
    const XJVectorArray a = Vectors({{0, 0, 0}, {1, 2, 3.4028235e38f}, {1, 2, 3}});
    EXPECT_EQ(a.FindUndefined(0), 1);
    EXPECT_EQ(a.FindUndefined(2), -1);
    // The flag selects exact comparison and the last argument is the first index searched.
    // 3.00001f is therefore found only with false, and a start at or beyond the count gives -1.
    EXPECT_EQ(a.Find(XJVector(1, 2, 3), true, 0), 2);
    EXPECT_EQ(a.Find(XJVector(1, 2, 3.00001f), true, 0), -1);
    EXPECT_EQ(a.Find(XJVector(1, 2, 3.00001f), false, 0), 2);
    EXPECT_EQ(a.Find(XJVector(0, 0, 0), true, 1), -1);
    EXPECT_EQ(a.Find(XJVector(0, 0, 0), true, 3), -1);
    EXPECT_EQ(XJVectorArray().Find(XJVector(0, 0, 0), true, 0), -1);
}

TEST(ArrVector, SetComponentNeverGrows)
{
    XJVectorArray a = Vectors({{0, 0, 0}, {0, 0, 0}, {0, 0, 0}});
    XJFloatArray values;
    for (int k = 1; k <= 5; ++k)
        values.SetGrow(k - 1, static_cast<float>(k));
    // The arguments after the values are count, first target item and first source value. Five
    // values are offered, but from item 2 only one fits, so y of a[2] becomes 1 and the rest are
    // dropped.
    a.SetComponent(1, values, -1, 2, 0);
    EXPECT_EQ(a.GetNumItems(), 3);
    ExpectNear(a[2], 0, 1, 0);
    ExpectNear(a[1], 0, 0, 0);
    // Takes two values from source index 3, that is 4 and 5, into z of items 0 and 1.
    a.SetComponent(2, values, 2, 0, 3);
    ExpectNear(a[0], 0, 0, 4);
    ExpectNear(a[1], 0, 0, 5);
    a.SetComponent(3, values, -1, 0, 0); // no such component
    a.SetComponent(0, values, -1, 0, 4); // only one value left
    ExpectNear(a[0], 5, 0, 4);
    ExpectNear(a[1], 0, 0, 5);
}

TEST(ArrVector, ResampleKeepingVertices)
{
    XJVectorArray r;
    // With vertices kept, the inner points are 3 apart and centred in the segment: two points span
    // 3 of the 10 units, leaving 3.5 at either end.
    ASSERT_TRUE(r.Resample(Vectors({{0, 0, 0}, {10, 0, 0}}), true, 3));
    ASSERT_EQ(r.GetNumItems(), 4);
    ExpectNear(r[0], 0, 0, 0);
    ExpectNear(r[1], 3.5f, 0, 0);
    ExpectNear(r[2], 6.5f, 0, 0);
    ExpectNear(r[3], 10, 0, 0);

    // A short segment keeps just its end; every vertex stays.
    ASSERT_TRUE(r.Resample(Vectors({{0, 0, 0}, {0, 2, 0}, {0, 2, 8}}), true, 3));
    ASSERT_EQ(r.GetNumItems(), 4);
    ExpectNear(r[1], 0, 2, 0);
    // The 8-unit segment has room for one inner point, placed at its middle.
    ExpectNear(r[2], 0, 2, 4);
    ExpectNear(r[3], 0, 2, 8);
}

TEST(ArrVector, ResampleAtEqualChordDistance)
{
    XJVectorArray r;
    // Without kept vertices the walk starts at the first vertex and steps by the spacing. The end
    // at 10 is only 1 away from the last point at 9, so it is not added.
    ASSERT_TRUE(r.Resample(Vectors({{0, 0, 0}, {10, 0, 0}}), false, 3));
    ASSERT_EQ(r.GetNumItems(), 4);
    ExpectNear(r[1], 3, 0, 0);
    ExpectNear(r[2], 6, 0, 0);
    ExpectNear(r[3], 9, 0, 0);

    // Around a corner the chord to the next point is the spacing.
    ASSERT_TRUE(r.Resample(Vectors({{0, 0, 0}, {4, 0, 0}, {4, 10, 0}}), false, 5));
    ASSERT_EQ(r.GetNumItems(), 3);
    ExpectNear(r[1], 4, 3, 0); // |(4, 3) - (0, 0)| = 5
    ExpectNear(r[2], 4, 8, 0);
    for (int k = 1; k < r.GetNumItems(); ++k)
        EXPECT_NEAR(XJVector::Distance(r[k - 1], r[k]), 5.0f, 1e-5f);
}

TEST(ArrVector, ResampleDegenerateInput)
{
    XJVectorArray r = Vectors({{9, 9, 9}});
    // A single vertex is copied and replaces the old content; an empty input succeeds and empties
    // the result.
    ASSERT_TRUE(r.Resample(Vectors({{1, 2, 3}}), false, 3));
    ASSERT_EQ(r.GetNumItems(), 1);
    ExpectNear(r[0], 1, 2, 3);
    ASSERT_TRUE(r.Resample(XJVectorArray(), true, 3));
    EXPECT_EQ(r.GetNumItems(), 0);
    // A spacing that would never finish is refused and changes nothing.
    XJVectorArray keep = Vectors({{7, 7, 7}});
    EXPECT_FALSE(keep.Resample(Vectors({{0, 0, 0}, {1, 0, 0}}), false, 0));
    EXPECT_FALSE(keep.Resample(Vectors({{0, 0, 0}, {1, 0, 0}}), true, -1));
    // A positive spacing can be refused as well: 1e6 / 1e-6 would ask for about 1e12 points.
    EXPECT_FALSE(keep.Resample(Vectors({{0, 0, 0}, {1e6f, 0, 0}}), false, 1e-6f));
    ASSERT_EQ(keep.GetNumItems(), 1);
    ExpectNear(keep[0], 7, 7, 7);
    // Resampling a polyline into itself.
    XJVectorArray self = Vectors({{0, 0, 0}, {10, 0, 0}});
    // Source and target are the same array, so the input must remain readable until the new points
    // are built.
    ASSERT_TRUE(self.Resample(self, true, 3));
    EXPECT_EQ(self.GetNumItems(), 4);
    // Repeated vertices do not stall the walk.
    ASSERT_TRUE(r.Resample(Vectors({{0, 0, 0}, {0, 0, 0}, {2, 0, 0}}), false, 1));
    EXPECT_EQ(r.GetNumItems(), 3);
}

TEST(ArrVector, InterpolateMarksUndefinedItems)
{
    XJVectorArray r;
    ASSERT_TRUE(r.Interpolate(Vectors({{1, 1, 1}, {0, 0, 0}}),
                              Vectors({{FLT_MAX, 0, 0}, {2, 4, 6}}), 0.5f));
    EXPECT_TRUE(r[0].IsUndefined());
    // One undefined input item makes the whole result item undefined: y is FLT_MAX although
    // neither input has that in y.
    EXPECT_EQ(r[0].y, FLT_MAX);
    ExpectNear(r[1], 1, 2, 3);
    EXPECT_FALSE(r.Interpolate(Vectors({{1, 1, 1}, {0, 0, 0}}), Vectors({{1, 1, 1}}), 0.5f));
    // Different counts are normally refused, but an empty first array succeeds and also releases
    // the storage of the result.
    ASSERT_TRUE(r.Interpolate(XJVectorArray(), Vectors({{1, 1, 1}}), 0.5f));
    EXPECT_EQ(r.GetNumAllocated(), 0);
}

TEST(ArrVector, OffsetsScalingsAndTransforms)
{
    XJVectorArray a = Vectors({{1, 2, 3}, {FLT_MAX, FLT_MAX, FLT_MAX}, {-1, 0, 1}});
    a.AddToAll(1, 1, 1);
    a.ScaleComponents(1, 2, 3);
    a.Scale(2);
    // The order of the three steps matters: {1, 2, 3} becomes {2, 3, 4}, then {2, 6, 12}, then {4,
    // 12, 24}.
    ExpectNear(a[0], 4, 12, 24);
    ExpectNear(a[2], 0, 4, 12);
    // Had the undefined item been scaled, it would have overflowed to infinity and lost its
    // marker.
    EXPECT_EQ(a[1].x, FLT_MAX);

    XJVectorArray p = Vectors({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}});
    p.TransformPoints(Translation(1, 2, 3), 1, 1);
    ExpectNear(p[0], 0, 0, 0);
    ExpectNear(p[1], 2, 3, 4);
    ExpectNear(p[2], 2, 2, 2);
    p.TransformPoints(Translation(1, 0, 0), 1, 0); // to the last item
    ExpectNear(p[0], 0, 0, 0);
    ExpectNear(p[2], 3, 2, 2);
    p.TransformVectors(Translation(5, 5, 5), 0, -1); // no translation for directions
    ExpectNear(p[2], 3, 2, 2);
    XJMatrix4 scale;
    scale.SetIdentity();
    scale.m[0] = 2;
    p.TransformVectors(scale, 0, -1);
    ExpectNear(p[2], 6, 2, 2);
}

TEST(ArrVector, StorageAndConversions)
{
    const XJVectorArray one(XJVector(1, 2, 3));
    // The allocated size and the item count are separate: a single-item array reserves room for
    // four.
    EXPECT_EQ(one.GetNumAllocated(), 4);
    EXPECT_EQ(one.GetNumItems(), 1);

    XJVectorArray a;
    a.SetSize(2, 7, false);
    XJVectorArray b = Vectors({{1, 1, 1}, {2, 2, 2}, {3, 3, 3}});
    a = b;
    EXPECT_EQ(a.GetGrowStep(), 7); // keeps its own step
    EXPECT_TRUE(a == b);
    a[1].z = 2.000001f;
    EXPECT_FALSE(a == b); // exact comparison

    const float xyz[6] = {1, 2, 3, 4, 5, 6};
    XJVectorArray c;
    // The last argument is the target offset: two vectors from index 1 on give three items, the
    // last being {4, 5, 6}.
    ASSERT_TRUE(c.SetData(xyz, 2, 1));
    EXPECT_EQ(c.GetNumAllocated(), 3);
    ExpectNear(c[2], 4, 5, 6);
    const double dxyz[3] = {1e300, 0.5, -1};
    ASSERT_TRUE(c.SetData(dxyz, 1, 0));
    // 1e300 does not fit in a float; it becomes FLT_MAX, so the item reads as undefined rather
    // than infinite.
    EXPECT_EQ(c[0].x, FLT_MAX);

    XJVectorDArray d;
    ASSERT_TRUE(d.SetData(b, -1, 0, 1));
    // Count -1 takes the rest, into target 0 from source index 1, so two of the three items
    // arrive.
    EXPECT_EQ(d.GetNumItems(), 2);
    EXPECT_EQ(d[1].z, 3.0);
    XJVectorArray back;
    ASSERT_TRUE(back.SetData(d, -1, 0, 0));
    ExpectNear(back[0], 2, 2, 2);

    ASSERT_TRUE(c.AddGrow(b.GetData(), 2));
    // Writing one item at index 0 before did not shrink the array: three items plus two appended
    // make five.
    EXPECT_EQ(c.GetNumItems(), 5);
    ASSERT_TRUE(c.Insert(0, XJVector(9, 9, 9)));
    ExpectNear(c[0], 9, 9, 9);
    c.Remove(0, 1);
    c.Reverse();
    ExpectNear(c[0], 2, 2, 2);
    c.SetZero();
    ExpectNear(c[0], 0, 0, 0);
    c.Set(0, 1, 2, 3);
    ExpectNear(c[0], 1, 2, 3);
}

TEST(ArrVector, SortedIndicesByComponentOrder)
{
    const XJVectorArray a = Vectors({{2, 0, 0}, {1, 5, 0}, {1, 3, 9}});
    // Sorts by x, then y, then z when no order is given, and returns indices without moving the
    // items. The caller owns the returned array and must free it with delete[]; an empty array
    // returns null.
    int* index = a.GetSortedIndices(nullptr);
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index[0], 2);
    EXPECT_EQ(index[1], 1);
    EXPECT_EQ(index[2], 0);
    delete[] index;
    const int zFirst[3] = {2, 0, 1};
    // z is compared first, then x: items 0 and 1 tie at z = 0, and the smaller x puts item 1
    // ahead.
    index = a.GetSortedIndices(zFirst);
    EXPECT_EQ(index[0], 1);
    EXPECT_EQ(index[1], 0);
    EXPECT_EQ(index[2], 2);
    delete[] index;
    EXPECT_EQ(XJVectorArray().GetSortedIndices(nullptr), nullptr);
}

TEST(ArrVectorD, OffsetsAndTransforms)
{
    XJVectorDArray a(XJVectorD(1, 2, 3));
    a.SetGrow(1, XJVectorD(DBL_MAX, 0, 0));
    a.AddToAll(1, 1, 1);
    EXPECT_EQ(a[0].x, 2.0);
    EXPECT_EQ(a[1].x, DBL_MAX);
    // The item is skipped as a whole, so even its ordinary y stays 0.
    EXPECT_EQ(a[1].y, 0.0);
    a.Set(1, 0, 0, 0);
    XJMatrix4D m;
    m.SetIdentity();
    m.m[12] = 0.5;
    a.TransformPoints(m, 0, -1);
    EXPECT_EQ(a[0].x, 2.5);
    EXPECT_EQ(a[1].x, 0.5);
    a.TransformVectors(Translation(1, 1, 1), 0, -1);
    EXPECT_EQ(a[1].x, 0.5);
    a.TransformPoints(Translation(0, 1, 0), 1, 1);
    EXPECT_EQ(a[1].y, 1.0);
    EXPECT_EQ(a[0].y, 3.0);
    const double xyz[3] = {7, 8, 9};
    ASSERT_TRUE(a.SetData(xyz, 1, 2));
    EXPECT_EQ(a.GetNumItems(), 3);
    a.Reverse();
    EXPECT_EQ(a[0].z, 9.0);
}

TEST(ArrMatrix, IdentityFillAndFind)
{
    XJMatrix4Array a;
    a.SetSize(3, -1, false);
    a.SetIdentity();
    // Makes the three allocated items count without overwriting them, which exposes what
    // SetIdentity() wrote while the count was smaller.
    a.SetSize(3, -1, true);
    for (int k = 0; k < 3; ++k)
        EXPECT_TRUE(a[k].IsIdentity()) << k; // also the items beyond the count
    const XJMatrix4 t = Translation(1, 2, 3);
    EXPECT_EQ(a.Find(t), -1);
    a.SetGrow(1, t);
    EXPECT_EQ(a.Find(t), 1);
    XJMatrix4Array b;
    b.SetSize(1, 5, false);
    b = a;
    EXPECT_TRUE(b == a);
    // Assignment copies the items but keeps the target's own grow step, as with the vector arrays.
    EXPECT_EQ(b.GetGrowStep(), 5);
    b.Fill(t);
    EXPECT_EQ(b.Find(t), 0);
    EXPECT_FALSE(b == a);
    ASSERT_TRUE(b.SetData(&t, 1, 4));
    EXPECT_EQ(b.GetNumItems(), 5);
    b.ShiftAppend(a[0]);
    // Index 4 held the translation before. Finding the identity there shows that the items moved
    // down by one and the new one took the last place.
    EXPECT_TRUE(b[4].IsIdentity());
    EXPECT_EQ(XJMatrix4Array().Find(t), -1);
}
} // namespace

} // namespace test_vector_arrays
