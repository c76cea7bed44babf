// Symmetry passes of a frame set: the matrices of each pass, which passes
// turn faces over, the pass count of a sector, the master plane and the
// property group.
#include "XJOGeometryMath.h"
#include "XJOMirrorHandler.h"
#include "XJOPropertyGroupAPI.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace test_mirror_handler
{
XJVector Apply(const XJMatrix4& m, const XJVector& p)
{
    XJVector q = p;
    q.TransformPoint(m);
    return q;
}

void ExpectNear(const XJVector& a, const XJVector& b, const char* what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}

// Where the pass puts the point (1, 2, 3).
XJVector PassOf(const XJMirrorHandler& mirror, int pass)
{
    XJMatrix4 m;
    EXPECT_TRUE(mirror.GetPassMatrix(pass, m)) << "pass " << pass;
    return Apply(m, XJVector(1.0f, 2.0f, 3.0f));
}

TEST(MirrorHandler, DefaultPlanesGiveTwoReflectionsAndAHalfTurn)
{
    XJMirrorHandler mirror;
    EXPECT_FALSE(mirror.IsEnabled());
    EXPECT_TRUE(mirror.IsReflective());
    EXPECT_EQ(mirror.GetNumPasses(), 0);
    EXPECT_FLOAT_EQ(mirror.GetArrowSize(), 1.0f);
    ExpectNear(mirror.GetOrientation(1), XJVector(0, 1, 0), "orientation 1");
    ExpectNear(mirror.GetOrientation(2), XJVector(1, 0, 0), "orientation 2");
    EXPECT_EQ(mirror.ComputeNumPasses(), 3);
    ExpectNear(PassOf(mirror, 0), XJVector(-1, 2, 3), "x = 0");
    ExpectNear(PassOf(mirror, 1), XJVector(1, 2, -3), "z = 0");
    ExpectNear(PassOf(mirror, 2), XJVector(-1, 2, -3), "half turn about y");
    EXPECT_TRUE(mirror.IsPassMirrored(0));
    EXPECT_TRUE(mirror.IsPassMirrored(1));
    EXPECT_FALSE(mirror.IsPassMirrored(2));
    EXPECT_FALSE(mirror.IsPassMirrored(-1));
}

TEST(MirrorHandler, PlaneOffsetReflectsAcrossThePlaneItself)
{
    // x - 2 = 0: the point x = 1 lands at x = 3.
    XJMirrorHandler mirror;
    mirror.SetPlane(1, 1.0f, 0.0f, 0.0f, -2.0f);
    ExpectNear(PassOf(mirror, 0), XJVector(3, 2, 3), "x = 2");
    // A slanted plane with an unnormalised equation: the point on it stays.
    mirror.SetPlane(1, 2.0f, 2.0f, 0.0f, -4.0f); // x + y = 2
    XJMatrix4 m;
    ASSERT_TRUE(mirror.GetPassMatrix(0, m));
    ExpectNear(Apply(m, XJVector(1, 1, 5)), XJVector(1, 1, 5), "on the plane");
    ExpectNear(Apply(m, XJVector(0, 0, 0)), XJVector(2, 2, 0), "origin");
}

TEST(MirrorHandler, SixtyDegreeSectorsTable)
{
    XJMirrorHandler mirror;
    mirror.SetPlane2ByAngle(XJVector(0, 1, 0), XJVector(0, 0, 0), 60.0f);
    const XJPlane& second = mirror.GetPlane(2);
    EXPECT_NEAR(second.a, -0.5f, 1e-6f);
    EXPECT_NEAR(second.b, 0.0f, 1e-6f);
    EXPECT_NEAR(second.c, std::sqrt(3.0f) / 2.0f, 1e-6f);
    EXPECT_EQ(mirror.ComputeNumPasses(), 5);

    // Rotational symmetry: pass a turns by (a + 1) x 60 degrees about y.
    mirror.SetReflective(false);
    const XJVector p(1.0f, 2.0f, 3.0f);
    for (int pass = 0; pass < 5; ++pass)
    {
        // The axis N x M is +y here.
        XJVector expected = p;
        expected.RotateY(float(pass + 1) * 3.1415927f / 3.0f);
        ExpectNear(PassOf(mirror, pass), expected, ("rotation pass " + std::to_string(pass)).c_str());
        EXPECT_FALSE(mirror.IsPassMirrored(pass));
    }

    // Reflective: reflections through both planes, turns of +-120 degrees,
    // then the reflections followed by a turn of +-120 degrees.
    mirror.SetReflective(true);
    XJMatrix4 m;
    for (int pass = 0; pass < 6; ++pass)
    {
        ASSERT_TRUE(mirror.GetPassMatrix(pass, m)) << pass;
        const float det = m.m[0] * (m.m[5] * m.m[10] - m.m[9] * m.m[6]) -
                          m.m[4] * (m.m[1] * m.m[10] - m.m[9] * m.m[2]) +
                          m.m[8] * (m.m[1] * m.m[6] - m.m[5] * m.m[2]);
        EXPECT_NEAR(det, mirror.IsPassMirrored(pass) ? -1.0f : 1.0f, 1e-5f) << pass;
    }
    XJVector turned = p;
    turned.RotateY(2.0f * 3.1415927f / 3.0f);
    ExpectNear(PassOf(mirror, 2), turned, "+120");
    turned = p;
    turned.RotateY(-2.0f * 3.1415927f / 3.0f);
    ExpectNear(PassOf(mirror, 3), turned, "-120");
    // The five passes and the original fill the six sectors of the turn:
    // no two images of a point coincide.
    XJVector images[6] = {p};
    for (int pass = 0; pass < 5; ++pass)
        images[pass + 1] = PassOf(mirror, pass);
    for (int i = 0; i < 6; ++i)
        for (int j = i + 1; j < 6; ++j)
            EXPECT_GT((images[i] - images[j]).GetLength(), 1e-3f) << i << " " << j;
}

TEST(MirrorHandler, FortyFiveDegreeCopiesFillTheTurnOnce)
{
    // A point inside the sector between the planes: the original and the
    // seven passes put it in eight different sectors.
    XJMirrorHandler mirror;
    mirror.SetPlane2ByAngle(XJVector(0, 0, 1), XJVector(0, 0, 0), 45.0f);
    ASSERT_EQ(mirror.ComputeNumPasses(), 7);
    const float at = 20.0f * 3.1415927f / 180.0f;
    const XJVector p(std::cos(at), std::sin(at), 0.5f);
    bool taken[8] = {false};
    for (int pass = -1; pass < 7; ++pass)
    {
        XJMatrix4 m;
        m.SetIdentity();
        ASSERT_TRUE(pass < 0 || mirror.GetPassMatrix(pass, m));
        const XJVector q = Apply(m, p);
        EXPECT_NEAR(q.z, 0.5f, 1e-5f);
        float degrees = std::atan2(q.y, q.x) * 180.0f / 3.1415927f;
        if (degrees < 0.0f)
            degrees += 360.0f;
        const int sector = int(degrees / 45.0f) % 8;
        EXPECT_FALSE(taken[sector]) << "pass " << pass << " at " << degrees;
        taken[sector] = true;
    }
}

TEST(MirrorHandler, PassCountsForSectorAngles)
{
    const struct
    {
        float degrees;
        int passes;
    } cases[] = {{90.0f, 3}, {60.0f, 5}, {45.0f, 7}, {120.0f, 2}, {30.0f, 11}};
    for (const auto& c : cases)
    {
        XJMirrorHandler mirror;
        mirror.SetPlane2ByAngle(XJVector(0, 0, 1), XJVector(0, 0, 0), c.degrees);
        EXPECT_EQ(mirror.ComputeNumPasses(), c.passes) << c.degrees;
        EXPECT_EQ(mirror.GetNumPasses(), c.passes);
    }
}

TEST(MirrorHandler, ParallelPlanesReflectButNeverTurn)
{
    XJMirrorHandler mirror;
    mirror.SetPlane(1, 1.0f, 0.0f, 0.0f, 0.0f);
    mirror.SetPlane(2, -1.0f, 0.0f, 0.0f, 4.0f); // x = 4, facing back
    EXPECT_EQ(mirror.ComputeNumPasses(), 2);
    ExpectNear(PassOf(mirror, 0), XJVector(-1, 2, 3), "x = 0");
    ExpectNear(PassOf(mirror, 1), XJVector(7, 2, 3), "x = 4");
    XJMatrix4 m;
    EXPECT_FALSE(mirror.GetPassMatrix(2, m));
    mirror.SetReflective(false);
    EXPECT_FALSE(mirror.GetPassMatrix(0, m));
    // No second plane at all: one pass.
    mirror.SetPlane(2, 0.0f, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(mirror.ComputeNumPasses(), 1);
}

TEST(MirrorHandler, MasterPlane)
{
    XJMirrorHandler mirror;
    XJMatrix4 m;
    EXPECT_FALSE(mirror.GetMasterMatrix(m));
    EXPECT_TRUE(m.IsIdentity());
    mirror.SetMasterPlane(XJPlane(0.0f, 1.0f, 0.0f, 0.0f));
    ASSERT_TRUE(mirror.GetMasterMatrix(m));
    ExpectNear(Apply(m, XJVector(1, 2, 3)), XJVector(1, -2, 3), "y = 0");
    ExpectNear(mirror.GetMasterOrientation(), XJVector(1, 0, 0), "master orientation");
    mirror.ClearMasterPlane();
    EXPECT_FALSE(mirror.GetMasterPlaneMatrix(m));
}

TEST(MirrorHandler, AlignmentAnglesTurnTheNormalOntoZ)
{
    const XJVector normals[] = {XJVector(1, 0, 0), XJVector(-1, 0, 0), XJVector(0, 1, 0),
                                XJVector(0, -3, 0), XJVector(1, 2, 3), XJVector(-2, -1, 0.5f)};
    for (const XJVector& n : normals)
    {
        float ax = 0.0f, ay = 0.0f;
        XJMirrorHandler::GetAlignmentAngles(n, ax, ay);
        XJVector v = n.GetNormalized();
        v.RotateX(ax);
        v.RotateY(ay);
        ExpectNear(v, XJVector(0, 0, 1), "turned normal");
    }
}

TEST(MirrorHandler, SingleMirrorAndShowFlags)
{
    XJMirrorHandler mirror;
    mirror.SetSingleMirror(XJPlane(0.0f, 1.0f, 0.0f, -1.0f));
    EXPECT_TRUE(mirror.IsEnabled());
    EXPECT_EQ(mirror.GetNumPasses(), 1);
    ExpectNear(PassOf(mirror, 0), XJVector(1, 0, 3), "y = 1");
    ExpectNear(mirror.GetOrientation(1), XJVector(1, 1, 0), "projection of (1, 0, 0)");
    mirror.SetShowPlane(0, true);
    EXPECT_TRUE(mirror.GetShowPlane(1));
    EXPECT_TRUE(mirror.GetShowPlane(2));
    mirror.SetShowPlane(2, false);
    EXPECT_TRUE(mirror.GetShowPlane(1));
    EXPECT_FALSE(mirror.GetShowPlane(2));
}

TEST(MirrorHandler, PropertyGroupRoundTripAndOlderIds)
{
    XJMirrorHandler source;
    source.SetEnabled(true);
    source.SetReflective(false);
    source.SetNumPasses(4);
    source.SetShowPlane(2, true);
    source.SetPlane(1, 0.0f, 1.0f, 0.0f, 2.0f);
    source.SetOrientation(1, XJVector(0, 0, 1));
    source.SetArrowSize(2.5f);
    source.SetMasterPlane(0.0f, 0.0f, 1.0f, 0.0f);
    source.SetShowMasterPlane(true);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(source.GetPropertyGroup(group, 9));
    EXPECT_EQ(group.GetGroupType(), 120);
    EXPECT_EQ(group.GetTargetID(0), 9);
    for (int id = 17001; id <= 17021; ++id)
        EXPECT_NE(group.FindValue(id), nullptr) << id;

    XJMirrorHandler target;
    ASSERT_TRUE(target.ApplyPropertyGroup(group));
    EXPECT_TRUE(target.IsEnabled());
    EXPECT_FALSE(target.IsReflective());
    EXPECT_EQ(target.GetNumPasses(), 4);
    EXPECT_FALSE(target.GetShowPlane(1));
    EXPECT_TRUE(target.GetShowPlane(2));
    EXPECT_FLOAT_EQ(target.GetPlane(1).d, 2.0f);
    // The orientation in the group overrides the reset that SetPlane makes.
    ExpectNear(target.GetOrientation(1), XJVector(0, 0, 1), "orientation from the group");
    EXPECT_FLOAT_EQ(target.GetArrowSize(), 2.5f);
    EXPECT_FLOAT_EQ(target.GetMasterPlane().c, 1.0f);
    EXPECT_TRUE(target.GetShowMasterPlane());

    // The older ids set the same fields, and win over the newer plane ids.
    XJPropertyGroupAPI older;
    older.SetBool(16001, 1, true);
    older.SetInt(16003, 6, true);
    older.SetBool(16004, 1, true);
    older.SetFloat(16016, 0.5f, true);
    older.SetFloat(XJ_PF_MI_PLANE_2_D, 7.0f, true);
    older.SetFloat(16013, 3.0f, true);
    XJMirrorHandler third;
    ASSERT_TRUE(third.ApplyPropertyGroup(older));
    EXPECT_TRUE(third.IsEnabled());
    EXPECT_EQ(third.GetNumPasses(), 6);
    EXPECT_TRUE(third.GetShowPlane(1));
    EXPECT_FLOAT_EQ(third.GetArrowSize(), 0.5f);
    EXPECT_FLOAT_EQ(third.GetPlane(2).d, 3.0f);
}

// Every plane function counts planes as the show flags do: 1 is the first
// plane, any other number the second. What is set under a number is read
// back under it, lands in that plane's property ids and moves that pass.
TEST(MirrorHandler, PlaneNumbersCountFromOneEverywhere)
{
    struct Case
    {
        int number;
        int slot; // 0 the first plane, 1 the second
    };
    const Case cases[] = {{1, 0}, {2, 1}, {0, 1}, {3, 1}, {-1, 1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.number);
        XJMirrorHandler mirror;
        mirror.SetPlane(c.number, 0.0f, 1.0f, 0.0f, -2.0f); // y = 2
        mirror.SetOrientation(c.number, XJVector(0, 0, 1));
        mirror.SetShowPlane(c.number == 1 ? 1 : 2, true);
        EXPECT_FLOAT_EQ(mirror.GetPlane(c.number).b, 1.0f);
        ExpectNear(mirror.GetOrientation(c.number), XJVector(0, 0, 1), "read back");
        EXPECT_TRUE(mirror.GetShowPlane(c.number));

        // The other plane keeps its default.
        const int other = c.slot == 0 ? 2 : 1;
        EXPECT_FLOAT_EQ(mirror.GetPlane(other).b, 0.0f);
        EXPECT_FALSE(mirror.GetShowPlane(other));
        ExpectNear(mirror.GetOrientation(other),
                   c.slot == 0 ? XJVector(1, 0, 0) : XJVector(0, 1, 0), "other orientation");

        XJPropertyGroupAPI group;
        ASSERT_TRUE(mirror.GetPropertyGroup(group, 0));
        const int planeB = c.slot == 0 ? XJ_PF_MI_PLANE_1_B : XJ_PF_MI_PLANE_2_B;
        EXPECT_FLOAT_EQ(group.GetFloat(planeB, 0.0f), 1.0f);
        EXPECT_FLOAT_EQ(group.GetFloat(planeB + 2, 0.0f), -2.0f);
        const int orientationID =
            c.slot == 0 ? XJ_PV_MI_ORIETATION_PLANE_1 : XJ_PV_MI_ORIETATION_PLANE_2;
        ExpectNear(group.GetVector(orientationID, XJVector(9, 9, 9)), XJVector(0, 0, 1),
                   "orientation in the group");

        // Pass 0 reflects through plane 1, pass 1 through plane 2: the plane
        // set moves the pass of its own number.
        XJMatrix4 m;
        ASSERT_TRUE(mirror.GetPassMatrix(c.slot, m));
        ExpectNear(Apply(m, XJVector(1, 0, 1)), XJVector(1, 4, 1), "reflected in y = 2");
    }
}

TEST(MirrorHandler, InfoText)
{
    XJMirrorHandler mirror;
    mirror.SetEnabled(true);
    mirror.SetShowPlane(1, true);
    EXPECT_STREQ(~mirror.GetInfoText(),
                 "Mirror settings:\n - Mirror drawing: ON\n - Reflection symmetry: ON\n"
                 " - Plane 1 : 1x + 0y + 0z + 0 = 0\n - Plane 1 preview: ON\n"
                 " - Plane 1 orientation: <0 1 0>\n"
                 " - Plane 2 : 0x + 0y + 1z + 0 = 0\n - Plane 2 preview: OFF\n"
                 " - Plane 2 orientation: <1 0 0>\n");
}
} // namespace test_mirror_handler
