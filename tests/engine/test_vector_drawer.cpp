// The vector drawer's preparation of one vector: offset, filter on the
// length, clamp and scale, undefined and null vectors, the ranges it
// refuses, the glyph it tessellates and where the glyph is turned.
#include "XJOString.h"
#include "XJOVectorDrawer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace test_vector_drawer
{

// The largest finite float, which one table row uses as the x component to stand for an undefined
// vector.
const float kUndefined = 3.4028235e38f;

// Each row configures its own drawer, so no setting carries over to the next case. Two rows pin
// the order of the last two stages. In "clamped down, then scaled" the length 5 is cut to 2.5,
// giving (1.5, 2, 0), and doubling gives (3, 4, 0); scaling first would have ended at length 2.5.
// In "clamp 1..2, scale 3" the length 0.5 is raised to 1 and then tripled to 3, where scaling
// first would have stopped at 1.5.
TEST(VectorDrawer, TransformVectorTable)
{
    // NaN compares false with everything, so a range test can let it through by accident; the row
    // using it makes sure that it is dropped.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* what;
        XJVector offset;
        bool filter;
        float filterMin, filterMax;
        bool clamp;
        float clampMin, clampMax;
        float scale;
        XJVector in;
        // The expected answer of TransformVector. Where it is false, out is only a filler and is
        // not compared.
        bool kept;
        XJVector out;
    } cases[] = {
        {"plain", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"scaled", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 2, XJVector(3, 4, 0), true, XJVector(6, 8, 0)},
        {"offset first", XJVector(1, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(2, 4, 0), true, XJVector(3, 4, 0)},
        {"inside the filter", XJVector(0, 0, 0), true, 5, 6, false, 0, 0, 1, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"below the filter", XJVector(0, 0, 0), true, 5.5f, 6, false, 0, 0, 1, XJVector(3, 4, 0), false, XJVector()},
        {"above the filter", XJVector(0, 0, 0), true, 1, 4.5f, false, 0, 0, 1, XJVector(3, 4, 0), false, XJVector()},
        {"filter 1..2 rejects 2.5 before clamping", XJVector(0, 0, 0), true, 1, 2, true, 0, 10, 1, XJVector(0, 2.5f, 0), false, XJVector()},
        {"clamped down, then scaled", XJVector(0, 0, 0), false, 0, 0, true, 1, 2.5f, 2, XJVector(3, 4, 0), true, XJVector(3, 4, 0)},
        {"clamped up", XJVector(0, 0, 0), false, 0, 0, true, 10, 20, 1, XJVector(3, 4, 0), true, XJVector(6, 8, 0)},
        {"clamp 1..2, scale 3, length 0.5", XJVector(0, 0, 0), false, 0, 0, true, 1, 2, 3, XJVector(0, 0, 0.5f), true, XJVector(0, 0, 3)},
        {"zero vector clamped stays zero", XJVector(0, 0, 0), false, 0, 0, true, 1, 2, 1, XJVector(0, 0, 0), false, XJVector()},
        {"undefined", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(kUndefined, 0, 0), false, XJVector()},
        {"squares past 3e38", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(1.8e19f, 0, 0), false, XJVector()},
        {"NaN", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(nan, 0, 0), false, XJVector()},
        {"null vector without points", XJVector(0, 0, 0), false, 0, 0, false, 0, 0, 1, XJVector(1e-20f, 0, 0), false, XJVector()},
    };
    // The rejected rows cover different reasons. A zero vector has no direction along which a
    // clamp could lengthen it, so it stays null. A component of 1.8e19 squares to about 3.24e38,
    // which a float still holds, yet the vector is dropped as undefined.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        XJVectorDrawer drawer(199, XJString("VD_NORM_199"));
        drawer.SetDisplayOffset(c.offset);
        drawer.SetFilter(c.filter);
        // Rows without a filter pass 0, 0 here, so a range with equal bounds has to be accepted.
        // The same goes for the clamp range below.
        ASSERT_TRUE(drawer.SetFilterRange(c.filterMin, c.filterMax));
        drawer.SetClamp(c.clamp);
        ASSERT_TRUE(drawer.SetClampRange(c.clampMin, c.clampMax));
        ASSERT_TRUE(drawer.SetScaleFactor(c.scale));
        XJVector v;
        ASSERT_EQ(c.kept, drawer.TransformVector(c.in, &v));
        // A dropped vector has no result to compare, so the checks on v are skipped.
        if (!c.kept)
            continue;
        EXPECT_NEAR(v.x, c.out.x, 1e-5f);
        EXPECT_NEAR(v.y, c.out.y, 1e-5f);
        EXPECT_NEAR(v.z, c.out.z, 1e-5f);
        // The answer does not depend on asking for the vector.
        EXPECT_TRUE(drawer.TransformVector(c.in, nullptr));
    }

    // With null-vector points on, a null vector is still to be drawn.
    XJVectorDrawer drawer(199, XJString("VD_NORM_199"));
    // Without this setting the zero vector would be dropped, as it is in the table.
    drawer.SetNullVectorPoints(true, 0);
    EXPECT_TRUE(drawer.TransformVector(XJVector(0, 0, 0), nullptr));
}

// A refused setting returns false and leaves the earlier value in place, so the valid range set
// first must survive both bad calls that follow it.
TEST(VectorDrawer, RefusedSettings)
{
    XJVectorDrawer drawer(199, XJString("VD_NORM_199"));
    ASSERT_TRUE(drawer.SetFilterRange(1.0f, 2.0f));
    EXPECT_FALSE(drawer.SetFilterRange(-1.0f, 2.0f));
    EXPECT_FALSE(drawer.SetFilterRange(2.0f, 1.0f));
    float min = 0, max = 0;
    // The filter was never switched on here, so the answer is false, but the stored range is
    // written to both outputs all the same.
    EXPECT_FALSE(drawer.GetFilter(&min, &max));
    EXPECT_FLOAT_EQ(min, 1.0f);
    EXPECT_FLOAT_EQ(max, 2.0f);
    EXPECT_FALSE(drawer.SetClampRange(3.0f, 2.0f));
    EXPECT_FALSE(drawer.SetScaleFactor(-1.0f));
    // The refused -1 leaves the factor of 1 that a new drawer starts with.
    EXPECT_EQ(drawer.GetScaleFactor(), 1.0f);
    drawer.SetNullThreshold(0.5f);
    // The threshold is kept squared: 0.5 becomes 0.25.
    EXPECT_FLOAT_EQ(drawer.GetNullThresholdSquared(), 0.25f);
    // A negative threshold is not refused but stored as 0. Squaring it directly would give 1 and
    // turn short vectors into null ones.
    drawer.SetNullThreshold(-1.0f);
    EXPECT_EQ(drawer.GetNullThresholdSquared(), 0.0f);
    EXPECT_EQ(drawer.GetTypeId(), int(XJVectorDrawer::kTypeId));
    EXPECT_FALSE(drawer.BeginDraw(nullptr, 0));
}

// The shaft radius grows linearly with the line width from 0.02 at width 1 to 0.07 at width 5, so
// width 3 gives 0.02 + 2 * 0.0125 = 0.045. Widths outside 1 to 5 are held at the nearer end: 9
// acts as 5 and -4 as 1. The head keeps its size whatever the width.
TEST(VectorDrawer, GlyphFromLineStyle)
{
    struct Case
    {
        int lineWidth;
        float shaft;
    } cases[] = {{1, 0.02f}, {5, 0.07f}, {9, 0.07f}, {3, 0.045f}, {-4, 0.02f}};
    for (const Case& c : cases)
    {
        XJVectorDrawer drawer(199, XJString("VD"));
        drawer.SetLineStyle(c.lineWidth, 2, 1.5f);
        drawer.SetGlyphFromLineStyle();
        const XJVectorGlyphParams& p = drawer.GetGlyphParams();
        EXPECT_NEAR(p.m_fShaftRadius, c.shaft, 1e-6f) << c.lineWidth;
        EXPECT_EQ(p.m_iType, 2);
        EXPECT_FLOAT_EQ(p.m_fHeadRadius, 0.105f);
        EXPECT_FLOAT_EQ(p.m_fHeadLength, 0.3f);
    }
    XJVectorDrawer drawer(199, XJString("VD"));
    // The type 77 falls back to 0 and the negative radius is raised to 0; neither value is stored
    // as given.
    drawer.SetGlyphParams(77, -1.0f, 0.1f, 0.2f);
    EXPECT_EQ(drawer.GetGlyphParams().m_iType, 0);
    EXPECT_EQ(drawer.GetGlyphParams().m_fShaftRadius, 0.0f);
    XJVectorGlyphParams nan;
    nan.m_fHeadRadius = std::numeric_limits<float>::quiet_NaN();
    // Equality goes by the float values, and a NaN is unequal even to itself, so parameters
    // holding one do not match their own copy.
    EXPECT_FALSE(nan.IsEqual(nan));
}

// Every glyph shape: unit length along z (centred for the types above
// 100), radii as asked, triangles only, unit normals.
TEST(VectorDrawer, GlyphShapes)
{
    for (int type : {0, 1, 2, 3, 4, 101, 102, 103, 104, 105})
    {
        SCOPED_TRACE(type);
        XJVectorDrawer drawer(199, XJString("VD"));
        drawer.SetGlyphParams(type, 0.05f, 0.1f, 0.2f);
        ASSERT_TRUE(drawer.BuildGlyph());
        const XJVectorArray& v = drawer.GetGlyphVertices();
        const XJVectorArray& n = drawer.GetGlyphNormals();
        const XJUshortArray& idx = drawer.GetGlyphIndices();
        // Vertices and normals are parallel arrays: the normal at index i belongs to the vertex at
        // index i.
        ASSERT_EQ(v.GetNumItems(), n.GetNumItems());
        ASSERT_GT(idx.GetNumItems(), 2);
        // The indices form a plain triangle list, three to a triangle, with no strips or fans.
        ASSERT_EQ(idx.GetNumItems() % 3, 0);
        // The start values lie far outside the glyph, so the first vertex replaces both z limits.
        float zMin = 1e30f, zMax = -1e30f, rMax = 0.0f;
        for (int i = 0; i < v.GetNumItems(); ++i)
        {
            zMin = std::fmin(zMin, v[i].z);
            zMax = std::fmax(zMax, v[i].z);
            // The distance from the z axis, which is the glyph's own axis.
            rMax = std::fmax(rMax, std::sqrt(v[i].x * v[i].x + v[i].y * v[i].y));
            EXPECT_NEAR(n[i].GetLength(), 1.0f, 0.02f);
        }
        for (int i = 0; i < idx.GetNumItems(); ++i)
            ASSERT_LT(int(idx[i]), v.GetNumItems());
        const bool centred = type > 100;
        EXPECT_NEAR(zMin, centred ? -0.5f : 0.0f, 1e-5f);
        EXPECT_NEAR(zMax, centred ? 0.5f : 1.0f, 1e-5f);
        // Types 0, 4 and 104 have no head wider than the shaft, so their greatest radius is the
        // shaft's 0.05 instead of the head's 0.1.
        const bool head = type != 0 && type != 4 && type != 104;
        EXPECT_NEAR(rMax, head ? 0.1f : 0.05f, 1e-5f);
        // Building records the parameters it used, which lets a caller compare them with the
        // current ones to see whether the glyph is up to date.
        EXPECT_TRUE(drawer.GetBuiltGlyphParams().IsEqual(drawer.GetGlyphParams()));
    }
    XJVectorDrawer drawer(199, XJString("VD"));
    ASSERT_TRUE(drawer.BuildGlyph());
    drawer.ClearGlyph();
    EXPECT_EQ(drawer.GetGlyphVertices().GetNumItems(), 0);
    // Clearing also resets this record. The type 999 differs from the types built in this test, so
    // an emptied glyph does not pass for one of them.
    EXPECT_EQ(drawer.GetBuiltGlyphParams().m_iType, 999);
}

// The glyph axis +z lands on the vector, scaled by its length; straight
// down takes the half turn instead of a degenerate rotation.
TEST(VectorDrawer, GlyphTurnsOntoTheVector)
{
    const XJVector position(1, 2, 3);
    // Besides straight up and straight down, the last vector is almost straight down: its sideways
    // part of 1e-12 gives hardly any axis to turn about.
    const XJVector vectors[] = {XJVector(0, 0, 2),  XJVector(0, 0, -2), XJVector(3, 0, 0),
                                XJVector(0, -1, 0), XJVector(1, 2, -2), XJVector(1e-12f, 0, -5)};
    for (const XJVector& v : vectors)
    {
        SCOPED_TRACE(testing::Message() << v.x << " " << v.y << " " << v.z);
        // The matrix is column-major: elements 8 to 10 are the image of the z axis and 12 to 14
        // the translation, so the tip (0, 0, 1) lands on the sum of the two.
        float m[16];
        ASSERT_TRUE(XJVectorDrawer::GlyphMatrix(position, v, m));
        for (float e : m)
            ASSERT_TRUE(std::isfinite(e));
        // The tip (0, 0, 1) of the glyph goes to position + v.
        EXPECT_NEAR(m[8] + m[12], position.x + v.x, 1e-5f);
        EXPECT_NEAR(m[9] + m[13], position.y + v.y, 1e-5f);
        EXPECT_NEAR(m[10] + m[14], position.z + v.z, 1e-5f);
        // A turn scaled by the length: the x axis keeps that length.
        EXPECT_NEAR(std::sqrt(m[0] * m[0] + m[1] * m[1] + m[2] * m[2]), v.GetLength(), 1e-5f);
    }
    float m[16];
    // A zero vector has no direction to turn the glyph onto, so no matrix is made.
    EXPECT_FALSE(XJVectorDrawer::GlyphMatrix(position, XJVector(0, 0, 0), m));
}

} // namespace test_vector_drawer
