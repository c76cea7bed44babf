/*
 * Checks the parameters, plate geometry and round bodies of the cross sections that
 * XJBeamCrossSection::Create makes from a shape code and a flat float list. That list starts with
 * the two offsets, followed by the shape's own values in the order spelled out by the names test.
 * Shapes made of plates are seen through GetSlabs, as outlines in section coordinates u and v, and
 * through ComputeSlabCorners, as eight corners per plate in space. Codes 1, 3 and 8 have no slabs
 * and describe themselves through GetRoundBody instead.
 */
#include "XJOBeamSections.h"

#include "XJONumericArrays.h"
#include "XJOString.h"
#include "XJOStringArray.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_beam_sections
{

namespace
{
// Keeps the order of the list, which matters because sections identify their parameters by
// position.
XJFloatArray Floats(std::initializer_list<float> values)
{
    XJFloatArray a;
    int i = 0;
    for (float v : values)
        a.SetGrow(i++, v);
    return a;
}

// Takes ownership of the new section. The pointer is null when Create refuses the code or the
// list, so check it before use.
std::unique_ptr<XJBeamCrossSection> Make(int code, std::initializer_list<float> values)
{
    return std::unique_ptr<XJBeamCrossSection>(XJBeamCrossSection::Create(code, Floats(values)));
}

// Compares each component on its own with an absolute tolerance of 1e-5, which suits the small
// coordinates used here; the label tells which corner or end failed.
void ExpectNear(const XJVector& actual, const XJVector& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what;
    EXPECT_NEAR(actual.z, expected.z, 1e-5f) << what;
}

const XJVector kOrigin(0.0f, 0.0f, 0.0f);
// Equal to kOrigin in value; the separate name marks arguments that are end displacements and not
// points.
const XJVector kNoOffset(0.0f, 0.0f, 0.0f);
} // namespace

TEST(BeamSection, ParameterNamesPairWithValues)
{
    struct Case
    {
        int code;
        std::vector<const char*> names;
    };
    const Case cases[] = {
        {0,
         {"Height", "WidthTop", "ThicknessTop", "ThicknessWeb", "WidthBottom", "ThicknessBottom"}},
        {1, {"OuterDiameter", "Thickness"}},
        {2, {"Height", "Width", "ThicknessTop", "ThicknessWebs", "ThicknessBottom"}},
        {3, {"OuterDiameter"}},
        {4, {"Height", "Width", "ThicknessWeb", "ThicknessFlange", "Orientation"}},
        {5, {"Height", "Width", "ThicknessWeb", "ThicknessFlange", "Orientation"}},
        {6, {"Height", "WidthTop", "WidthBottom"}},
        {7,
         {"Height", "ThicknessWeb", "WidthTop", "WidthTopPos", "ThicknessTop", "WidthBottom",
          "WidthBottomPos", "ThicknessBottom"}},
        {8, {"OuterDiameter1", "OuterDiameter2"}},
    };
    for (const Case& c : cases)
    {
        const int n = static_cast<int>(c.names.size());
        XJFloatArray params;
        // Each parameter gets its position plus one, so no two are equal and a swapped pair would
        // show. The offsets become 1 and 2, the first shape value 3.
        for (int i = 0; i < n + 2; ++i)
            params.SetGrow(i, static_cast<float>(i + 1));
        std::unique_ptr<XJBeamCrossSection> section(XJBeamCrossSection::Create(c.code, params));
        ASSERT_NE(section, nullptr) << "code " << c.code;

        XJStringArray names;
        XJFloatArray values;
        // An entry placed beforehand shows that GetParameterNames appends to both arrays instead
        // of overwriting them.
        names.Add(XJString("before"));
        values.SetGrow(0, -7.0f);
        ASSERT_TRUE(section->GetParameterNames(names, values));
        // One earlier entry, two offsets and n shape values. For code 3 that is 1 + 2 + 1 = 4. The
        // assertion also guards the indexing below.
        ASSERT_EQ(names.GetNumItems(), n + 3) << "code " << c.code;
        ASSERT_EQ(values.GetNumItems(), n + 3) << "code " << c.code;
        EXPECT_TRUE(names[0] == "before");
        EXPECT_EQ(values[0], -7.0f);
        EXPECT_TRUE(names[1] == "OffsetY");
        EXPECT_TRUE(names[2] == "OffsetZ");
        for (int i = 0; i < n; ++i)
            EXPECT_TRUE(names[3 + i] == c.names[i]) << "code " << c.code << " name " << i;
        for (int i = 0; i < n + 2; ++i)
            EXPECT_EQ(values[1 + i], static_cast<float>(i + 1)) << "code " << c.code;

        // GetParameters leaves the offsets out, unlike GetParameterNames, so its result starts
        // with 3 and cannot be passed straight back to SetParameters, which expects the offsets
        // first.
        XJFloatArray shape;
        ASSERT_TRUE(section->GetParameters(shape));
        ASSERT_EQ(shape.GetNumItems(), n);
        EXPECT_EQ(shape[0], 3.0f);
    }
}

// The orientation arrives as a float but is stored as an int. NaN must give 0 and 1e20 must stop
// at INT_MAX; a plain cast is undefined in C++ for both, so the conversion has to treat them
// separately.
TEST(BeamSection, OrientationIsTruncatedTowardZero)
{
    struct Case
    {
        float value;
        int expected;
    };
    const Case cases[] = {{1.9f, 1}, {-0.5f, 0}, {-1.7f, -1},
                          {2.0f, 2}, {NAN, 0},   {1e20f, INT_MAX}};
    for (const Case& c : cases)
    {
        auto angle = Make(4, {0, 0, 1, 1, 0.1f, 0.1f, c.value});
        ASSERT_NE(angle, nullptr);
        EXPECT_EQ(static_cast<XJBeamCrossSectionL*>(angle.get())->m_iOrientation, c.expected);
        auto channel = Make(5, {0, 0, 1, 1, 0.1f, 0.1f, c.value});
        ASSERT_NE(channel, nullptr);
        EXPECT_EQ(static_cast<XJBeamCrossSectionChannel*>(channel.get())->m_iOrientation,
                  c.expected);
    }
    auto angle = Make(4, {0, 0, 1, 1, 0.1f, 0.1f, 1.9f});
    XJFloatArray shape;
    ASSERT_TRUE(angle->GetParameters(shape));
    // The stored integer is what comes back, so the fraction of 1.9 is lost.
    EXPECT_EQ(shape[4], 1.0f);
}

// The orientation selects a variant and is not a length. If it were scaled by 2, orientation 1
// would become 2 and the channel's web would move to the other side.
TEST(BeamSection, ScaleLeavesTheOrientation)
{
    auto section = Make(5, {0.5f, -1.0f, 4.0f, 3.0f, 0.2f, 0.3f, 1.0f});
    ASSERT_NE(section, nullptr);
    section->Scale(2.0f);
    auto* channel = static_cast<XJBeamCrossSectionChannel*>(section.get());
    EXPECT_FLOAT_EQ(channel->GetOffsetY(), 1.0f);
    EXPECT_FLOAT_EQ(channel->GetOffsetZ(), -2.0f);
    EXPECT_FLOAT_EQ(channel->m_fHeight, 8.0f);
    EXPECT_FLOAT_EQ(channel->m_fWidth, 6.0f);
    EXPECT_FLOAT_EQ(channel->m_fThicknessWeb, 0.4f);
    EXPECT_FLOAT_EQ(channel->m_fThicknessFlange, 0.6f);
    EXPECT_EQ(channel->m_iOrientation, 1);

    // Code 7 has no selector, so all ten values, offsets included, must go from 1 to 3.
    auto unsymmetric = Make(7, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1});
    unsymmetric->Scale(3.0f);
    XJStringArray names;
    XJFloatArray values;
    ASSERT_TRUE(unsymmetric->GetParameterNames(names, values));
    for (int i = 0; i < values.GetNumItems(); ++i)
        EXPECT_FLOAT_EQ(values[i], 3.0f) << i;
}

// Sections made of slabs report -1, so callers must test the sign before using the result as a
// length. The round shapes differ: an outer diameter of 4 gives 4 for code 1 but 2 for code 3, and
// code 8 gives the larger of its two diameters, whichever end has it.
TEST(BeamSection, BoundingRadiusByShape)
{
    struct Case
    {
        int code;
        std::initializer_list<float> params;
        float radius;
    };
    const Case cases[] = {
        {0, {0, 0, 2, 1, 0.1f, 0.1f, 1, 0.1f}, -1.0f},
        {1, {0, 0, 4, 0.5f}, 4.0f},
        {2, {0, 0, 2, 2, 0.1f, 0.1f, 0.1f}, -1.0f},
        {3, {0, 0, 4}, 2.0f},
        {4, {0, 0, 2, 2, 0.1f, 0.1f, 1}, -1.0f},
        {5, {0, 0, 2, 2, 0.1f, 0.1f, 1}, -1.0f},
        {6, {0, 0, 2, 1, 0.6f}, -1.0f},
        {7, {0, 0, 2, 0.1f, 1, 0.5f, 0.1f, 1, 0.5f, 0.1f}, -1.0f},
        {8, {0, 0, 3, 5}, 5.0f},
        {8, {0, 0, 6, 1}, 6.0f},
    };
    for (const Case& c : cases)
    {
        auto section = Make(c.code, c.params);
        ASSERT_NE(section, nullptr);
        EXPECT_FLOAT_EQ(section->GetBoundingRadius(), c.radius) << "code " << c.code;
    }
}

// The beam runs along x and the orientation along z, so the section's y axis is z cross x = (0, 1,
// 0). Height 2 is centred on the beam line, which puts v between -1 and 1 and the 0.25 thick top
// flange between 0.75 and 1.
TEST(BeamSection, IORHTopFlangeLiesAlongTheOrientation)
{
    // Height 2, top flange 1 wide and 0.25 thick, web 0.1, bottom flange
    // 0.8 wide and 0.2 thick.
    auto section = Make(0, {0, 0, 2.0f, 1.0f, 0.25f, 0.1f, 0.8f, 0.2f});
    ASSERT_NE(section, nullptr);
    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    const int n = section->ComputeSlabCorners(XJVector(0, 0, 1), kOrigin, XJVector(1, 0, 0),
                                              kNoOffset, kNoOffset, 1.0f, corners);
    ASSERT_EQ(n, 3);

    // Bottom flange, top flange, web; corners (u0,v0) (u1,v0) (u1,v1) (u0,v1),
    // u along global y and v along global z.
    ExpectNear(corners[0][0], XJVector(0, -0.4f, -1.0f), "bottom flange");
    ExpectNear(corners[0][2], XJVector(0, 0.4f, -0.8f), "bottom flange");
    ExpectNear(corners[1][0], XJVector(0, -0.5f, 0.75f), "top flange");
    ExpectNear(corners[1][1], XJVector(0, 0.5f, 0.75f), "top flange");
    ExpectNear(corners[1][2], XJVector(0, 0.5f, 1.0f), "top flange");
    ExpectNear(corners[1][3], XJVector(0, -0.5f, 1.0f), "top flange");
    ExpectNear(corners[1][6], XJVector(1, 0.5f, 1.0f), "top flange, far end");
    // The web covers the full height and overlaps both flanges; it does not stop at their inner
    // faces.
    ExpectNear(corners[2][0], XJVector(0, -0.05f, -1.0f), "web");
    ExpectNear(corners[2][2], XJVector(0, 0.05f, 1.0f), "web");
    // Corners 0 to 3 lie at the first end and 4 to 7 at the second, in the same order, so corner k
    // + 4 is corner k moved along the beam.
    for (int s = 0; s < n; ++s)
    {
        for (int k = 0; k < 4; ++k)
        {
            EXPECT_FLOAT_EQ(corners[s][k].x, 0.0f);
            EXPECT_FLOAT_EQ(corners[s][k + 4].x, 1.0f);
            EXPECT_FLOAT_EQ(corners[s][k + 4].y, corners[s][k].y);
            EXPECT_FLOAT_EQ(corners[s][k + 4].z, corners[s][k].z);
        }
    }
}

// The bar is a single slab whose top and bottom widths may differ, so its outline is a trapezoid
// and all four corners need checking. The y axis points along negative z here, which is why u =
// -0.3 appears as z = 0.3.
TEST(BeamSection, BarTopAndBottomEdges)
{
    auto section = Make(6, {0, 0, 2.0f, 1.0f, 0.6f});
    ASSERT_NE(section, nullptr);
    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    const int n = section->ComputeSlabCorners(XJVector(0, 1, 0), kOrigin, XJVector(10, 0, 0),
                                              kNoOffset, kNoOffset, 1.0f, corners);
    ASSERT_EQ(n, 1);
    // y axis = (0,1,0) x (1,0,0) = (0,0,-1); z axis = (0,1,0).
    ExpectNear(corners[0][0], XJVector(0, -1.0f, 0.3f), "bottom left");
    ExpectNear(corners[0][1], XJVector(0, -1.0f, -0.3f), "bottom right");
    ExpectNear(corners[0][2], XJVector(0, 1.0f, -0.5f), "top right");
    ExpectNear(corners[0][3], XJVector(0, 1.0f, 0.5f), "top left");
    ExpectNear(corners[0][6], XJVector(10, 1.0f, -0.5f), "top right, far end");
    // Measured back from the corners, the top edge is 1.0 wide and the bottom edge 0.6, so the two
    // widths have not been swapped.
    EXPECT_NEAR(std::fabs(corners[0][2].z - corners[0][3].z), 1.0f, 1e-6f);
    EXPECT_NEAR(std::fabs(corners[0][1].z - corners[0][0].z), 0.6f, 1e-6f);
}

// Slabs are compared by position, so their order is part of what is tested, not just their shapes.
// Round shapes expect an empty list.
TEST(BeamSection, SlabsByShape)
{
    // Section coordinates of two opposite corners: (u0, v0) is matched with corner 0 of a slab and
    // (u1, v1) with corner 2.
    struct Rect
    {
        float u0, u1, v0, v1;
    };
    // Height 4 and width 2 give v from -2 to 2 and u from -1 to 1. In codes 4 and 5 orientation 1
    // puts the 0.2 thick web on the right, u from 0.8 to 1. Orientation 0 for code 4 and 2 for
    // code 5 put it on the left, u from -1 to -0.8, and the flanges then fill the rest of the
    // width.
    struct Case
    {
        int code;
        std::initializer_list<float> params;
        std::vector<Rect> slabs;
    };
    // H 4, W 2; thicknesses 0.1 .. 0.4 so that every one shows.
    const Case cases[] = {
        {2,
         {0, 0, 4, 2, 0.1f, 0.2f, 0.3f},
         {{0.8f, 1, -2, 2}, {-1, -0.8f, -2, 2}, {-0.8f, 0.8f, 1.9f, 2}, {-0.8f, 0.8f, -2, -1.7f}}},
        {4, {0, 0, 4, 2, 0.2f, 0.3f, 1}, {{0.8f, 1, -2, 2}, {-1, 0.8f, -2, -1.7f}}},
        {4, {0, 0, 4, 2, 0.2f, 0.3f, 0}, {{-1, -0.8f, -2, 2}, {-0.8f, 1, -2, -1.7f}}},
        {5,
         {0, 0, 4, 2, 0.2f, 0.3f, 1},
         {{0.8f, 1, -2, 2}, {-1, 0.8f, 1.7f, 2}, {-1, 0.8f, -2, -1.7f}}},
        {5,
         {0, 0, 4, 2, 0.2f, 0.3f, 2},
         {{-1, -0.8f, -2, 2}, {-0.8f, 1, 1.7f, 2}, {-0.8f, 1, -2, -1.7f}}},
        // Unsymmetric I: H 4, web 0.2, top 2 wide ending at 1.5 and 0.1
        // thick, bottom 3 wide ending at 1 and 0.4 thick (below the height).
        {7,
         {0, 0, 4, 0.2f, 2, 1.5f, 0.1f, 3, 1, 0.4f},
         {{-2, 1, -2.4f, -2}, {-0.5f, 1.5f, 1.9f, 2}, {-0.1f, 0.1f, -2, 2}}},
        {1, {0, 0, 4, 0.5f}, {}},
        {3, {0, 0, 4}, {}},
        {8, {0, 0, 4, 2}, {}},
    };
    for (const Case& c : cases)
    {
        auto section = Make(c.code, c.params);
        ASSERT_NE(section, nullptr);
        XJBeamSlab slabs[XJBeamCrossSection::kMaxSlabs];
        const int n = section->GetSlabs(slabs);
        // Must stop the test on a mismatch, because the loop below uses n to index the expected
        // slabs.
        ASSERT_EQ(n, static_cast<int>(c.slabs.size())) << "code " << c.code;
        for (int s = 0; s < n; ++s)
        {
            const Rect& r = c.slabs[s];
            EXPECT_NEAR(slabs[s].u[0], r.u0, 1e-6f) << "code " << c.code << " slab " << s;
            EXPECT_NEAR(slabs[s].u[2], r.u1, 1e-6f) << "code " << c.code << " slab " << s;
            EXPECT_NEAR(slabs[s].v[0], r.v0, 1e-6f) << "code " << c.code << " slab " << s;
            EXPECT_NEAR(slabs[s].v[2], r.v1, 1e-6f) << "code " << c.code << " slab " << s;
        }
    }
}

TEST(BeamSection, OffsetsAndEccentricitiesMoveTheSlabs)
{
    // A web-only picture: an IORH without flanges, 2 high and 0.2 thick.
    auto plain = Make(0, {0.5f, 0.25f, 2.0f, 0, 0, 0.2f, 0, 0});
    // The web thickness is the second shape value in code 7 but the fourth in code 0, so the same
    // 0.2 sits in a different place.
    auto unsymmetric = Make(7, {0.5f, 0.25f, 2.0f, 0.2f, 0, 0, 0, 0, 0, 0});
    ASSERT_NE(plain, nullptr);
    ASSERT_NE(unsymmetric, nullptr);
    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    const XJVector orientation(0, 0, 1);
    const XJVector p2(2, 0, 0);
    const XJVector e(0, 0, 2);

    // y = (0,1,0), z = (0,0,1); both ends move by f * E = (0, 0, 1).
    ASSERT_EQ(plain->ComputeSlabCorners(orientation, kOrigin, p2, e, e, 0.5f, corners), 3);
    // Flanges of zero size still count as slabs, so the web stays at index 2. Traced for this
    // corner: y = -0.1 - 0.5 = -0.6, and z = 1 - 1 - 0.25 = -0.25 from the shift, half the height
    // and OffsetZ.
    ExpectNear(corners[2][0], XJVector(0, -0.1f - 0.5f, 1.0f - 1.0f - 0.25f), "plain, end A");
    ExpectNear(corners[2][6], XJVector(2, 0.1f - 0.5f, 1.0f + 1.0f - 0.25f), "plain, end B");

    // The unsymmetric I adds OffsetY instead of taking it away.
    ASSERT_EQ(unsymmetric->ComputeSlabCorners(orientation, kOrigin, p2, e, e, 0.5f, corners), 3);
    // Only the sign of OffsetY differs from the plain section: y = -0.1 + 0.5 = 0.4, while OffsetZ
    // is still subtracted.
    ExpectNear(corners[2][0], XJVector(0, -0.1f + 0.5f, 1.0f - 1.0f - 0.25f), "unsymmetric");
}

// An orientation parallel to the beam has a zero cross product with it, so no section plane can be
// found. The slabs are still returned, but each collapses onto the beam line instead of carrying
// NaN into the corners.
TEST(BeamSection, OrientationAlongTheBeamGivesFlatSlabs)
{
    auto section = Make(0, {0, 0, 2.0f, 1.0f, 0.25f, 0.1f, 0.8f, 0.2f});
    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    const int n = section->ComputeSlabCorners(XJVector(1, 0, 0), kOrigin, XJVector(1, 0, 0),
                                              kNoOffset, kNoOffset, 1.0f, corners);
    ASSERT_EQ(n, 3);
    for (int s = 0; s < n; ++s)
    {
        for (int k = 0; k < 8; ++k)
        {
            EXPECT_FLOAT_EQ(corners[s][k].y, 0.0f);
            EXPECT_FLOAT_EQ(corners[s][k].z, 0.0f);
            EXPECT_FLOAT_EQ(corners[s][k].x, k < 4 ? 0.0f : 1.0f);
        }
    }

    XJBeamSectionFrame frame;
    // Two equal end points leave no beam direction either, and all three axes must then come out
    // as zero.
    XJComputeBeamSectionFrame(XJVector(0, 0, 1), kOrigin, kOrigin, kNoOffset, kNoOffset, 1.0f,
                              frame);
    EXPECT_TRUE(frame.xAxis.IsZero(true));
    EXPECT_TRUE(frame.yAxis.IsZero(true));
    EXPECT_TRUE(frame.zAxis.IsZero(true));
}

TEST(BeamSection, RoundShapesGiveBodiesAndNoSlabs)
{
    const XJVector p1(0, 0, 0), p2(4, 0, 0);
    const XJVector e1(0, 0, 1), e2(0, 0, 1);
    // Reused for all three shapes, so every call has to set each field that is checked: startCap
    // must go from 0 to 1 for the pipe and back to 0 for the cone.
    XJBeamRoundBody body;

    auto cylinder = Make(3, {0.3f, 0.3f, 4.0f});
    ASSERT_TRUE(cylinder->GetRoundBody(XJVector(0, 0, 1), p1, p2, e1, e2, 1.0f, body));
    ExpectNear(body.start, p1, "cylinder ignores eccentricities");
    ExpectNear(body.end, p2, "cylinder ignores eccentricities");
    EXPECT_FLOAT_EQ(body.startRadius, 2.0f);
    EXPECT_FLOAT_EQ(body.endRadius, 2.0f);
    // A negative inner radius marks a solid body; zero or more would describe a bore.
    EXPECT_LT(body.innerRadius, 0.0f);
    EXPECT_EQ(body.startCap, 0);
    EXPECT_EQ(body.endCap, 0);
    EXPECT_EQ(body.numFacets, 10);

    auto pipe = Make(1, {0, 0, 4.0f, 0.5f});
    ASSERT_TRUE(pipe->GetRoundBody(XJVector(0, 0, 1), p1, p2, e1, e2, 1.0f, body));
    ExpectNear(body.start, XJVector(0, 0, 1), "pipe follows the shifted ends");
    ExpectNear(body.end, XJVector(4, 0, 1), "pipe follows the shifted ends");
    EXPECT_FLOAT_EQ(body.startRadius, 2.0f);
    // Half the outer diameter less the wall: 4 / 2 - 0.5 = 1.5.
    EXPECT_FLOAT_EQ(body.innerRadius, 1.5f);
    EXPECT_EQ(body.startCap, 1);
    EXPECT_EQ(body.endCap, 1);

    // Both offsets are 1, yet the ends below stay on the beam line: neither offsets nor
    // eccentricities move the cone. Its two diameters are halved into one radius per end.
    auto cone = Make(8, {1, 1, 3.0f, 1.0f});
    ASSERT_TRUE(cone->GetRoundBody(XJVector(0, 0, 1), p1, p2, e1, e2, 1.0f, body));
    ExpectNear(body.start, p1, "cone");
    ExpectNear(body.end, p2, "cone");
    EXPECT_FLOAT_EQ(body.startRadius, 1.5f);
    EXPECT_FLOAT_EQ(body.endRadius, 0.5f);
    EXPECT_EQ(body.startCap, 0);

    XJVector corners[XJBeamCrossSection::kMaxSlabs][8];
    // The two queries exclude each other: a round shape yields zero slabs, and a box refuses to
    // give a round body.
    EXPECT_EQ(cone->ComputeSlabCorners(XJVector(0, 0, 1), p1, p2, e1, e2, 1.0f, corners), 0);
    auto box = Make(2, {0, 0, 2, 2, 0.1f, 0.1f, 0.1f});
    EXPECT_FALSE(box->GetRoundBody(XJVector(0, 0, 1), p1, p2, e1, e2, 1.0f, body));
}

TEST(BeamSection, SetParametersRefusesShortListsAndKeepsValues)
{
    auto section = Make(6, {0.1f, 0.2f, 2.0f, 1.0f, 0.6f});
    ASSERT_NE(section, nullptr);
    // The bar needs five values. The length must be checked before anything is stored, or the
    // section would be left with a mix of new and old parameters.
    EXPECT_FALSE(section->SetParameters(Floats({9, 9, 9, 9})));
    auto* bar = static_cast<XJBeamCrossSectionBar*>(section.get());
    EXPECT_FLOAT_EQ(bar->GetOffsetY(), 0.1f);
    EXPECT_FLOAT_EQ(bar->m_fWidthBottom, 0.6f);
    // Extra values are ignored.
    EXPECT_TRUE(section->SetParameters(Floats({1, 2, 3, 4, 5, 6, 7})));
    // The list is read by position: 1 and 2 are the offsets, 3 the height, 4 the top width and 5
    // the bottom width.
    EXPECT_FLOAT_EQ(bar->m_fHeight, 3.0f);
    EXPECT_FLOAT_EQ(bar->m_fWidthBottom, 5.0f);
}

} // namespace test_beam_sections
