// The regular grid a display cut plane lays over its slice of the model.
#include "XJOBoundingBox.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOIFS.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace test_cut_plane_grid
{
XJBoundingBox Box(const XJVector& lo, const XJVector& hi)
{
    XJBoundingBox box;
    box.SetMinMax(lo, hi);
    return box;
}

const XJVector& Point(const XJCutPlaneGrid& g, int i, int j)
{
    return g.m_pPoints[j * g.m_iNumI + i];
}

XJDisplayCutPlane* Plane(const XJVector& position, const XJVector& normal)
{
    XJCutPlane record;
    record.SetPosition(position);
    record.SetNormal(normal);
    auto* display = new XJDisplayCutPlane;
    display->SetCutPlane(record);
    return display;
}

// A 10.5 x 4.5 slice with spacing 1: 10 and 4 intervals fill it exactly,
// so the steps are 1.05 and 1.125, and with offsets of half a step the
// last column and row lie beyond the slice.
TEST(CutPlaneGrid, PointCountsAndStepsFillTheSlice)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 1), XJVector(0, 0, 2)));
    const XJBoundingBox box = Box(XJVector(0, 0, 0), XJVector(10.5f, 4.5f, 2));
    ASSERT_TRUE(d->ComputeGrid(false, box, 1.0f, 0.5f, 0.5f, 0.0f));
    const XJCutPlaneGrid& g = *d->GetGrid();
    EXPECT_EQ(g.m_iNumI, 11);
    EXPECT_EQ(g.m_iNumJ, 5);
    EXPECT_NEAR(Point(g, 0, 0).x, 0.525f, 1e-5f);
    EXPECT_NEAR(Point(g, 1, 0).x, 1.575f, 1e-5f);
    EXPECT_NEAR(Point(g, 10, 4).x, 11.025f, 1e-4f);
    EXPECT_NEAR(Point(g, 0, 0).y, 0.5625f, 1e-5f);
    EXPECT_NEAR(Point(g, 10, 4).y, 5.0625f, 1e-4f);
    EXPECT_NEAR(Point(g, 3, 2).z, 1.0f, 1e-5f);
    // Nothing sampled yet: no slice parts.
    EXPECT_FALSE(g.m_pValid[0]);
    EXPECT_EQ(g.m_pScalars, nullptr);
    EXPECT_EQ(g.m_pVectors, nullptr);

    // Relative spacing is a fraction of the larger extent.
    ASSERT_TRUE(d->ComputeGrid(true, box, 0.5f, 0.0f, 0.0f, 0.0f));
    EXPECT_EQ(d->GetGrid()->m_iNumI, 3);
    EXPECT_EQ(d->GetGrid()->m_iNumJ, 1);
}

// Along an axis shorter than the spacing there are no intervals to divide
// the extent by: the axis gets one point, in its middle.
TEST(CutPlaneGrid, AxisShorterThanTheSpacingGetsOneMiddlePoint)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 1), XJVector(0, 0, 1)));
    const XJBoundingBox box = Box(XJVector(0, 2, 0), XJVector(10, 2.5f, 2));
    ASSERT_TRUE(d->ComputeGrid(false, box, 1.0f, 0.5f, 0.5f, 0.0f));
    const XJCutPlaneGrid& g = *d->GetGrid();
    ASSERT_EQ(g.m_iNumI, 11);
    ASSERT_EQ(g.m_iNumJ, 1);
    for (int i = 0; i < g.m_iNumI; ++i)
    {
        ASSERT_TRUE(std::isfinite(Point(g, i, 0).y)) << i;
        EXPECT_NEAR(Point(g, i, 0).y, 2.25f, 1e-5f) << i;
    }
}

TEST(CutPlaneGrid, MissedBoxOrNoSpacingKeepsTheOldGrid)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 1), XJVector(0, 0, 1)));
    const XJBoundingBox box = Box(XJVector(0, 0, 0), XJVector(4, 4, 2));
    ASSERT_TRUE(d->ComputeGrid(false, box, 1.0f, 0.5f, 0.5f, 0.0f));
    const XJCutPlaneGrid* old = d->GetGrid();
    const XJBoundingBox below = Box(XJVector(0, 0, -5), XJVector(4, 4, -3));
    EXPECT_FALSE(d->ComputeGrid(false, below, 1.0f, 0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(d->ComputeGrid(false, box, 0.0f, 0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(d->ComputeGrid(true, box, -1.0f, 0.5f, 0.5f, 0.0f));
    EXPECT_EQ(d->GetGrid(), old);
    d->Clear();
    EXPECT_EQ(d->GetGrid(), nullptr);
}

// Whatever the normal and rotation, every grid point lies in the plane and
// neighbours are one step apart.
TEST(CutPlaneGrid, PointsLieInTheTurnedPlane)
{
    struct Case
    {
        XJVector normal;
        float rotation;
    };
    const Case cases[] = {{XJVector(1, 0, 0), 0.0f},  {XJVector(-1, 0, 0), 0.3f},
                          {XJVector(0, 1, 0), 0.0f},  {XJVector(0, -2, 0), 0.0f},
                          {XJVector(1, 2, 3), 0.7f},  {XJVector(-1, 1, -0.5f), 1.0f}};
    const XJBoundingBox box = Box(XJVector(-3, -2, -1), XJVector(3, 2, 1));
    for (const Case& c : cases)
    {
        std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0.5f, 0.25f, 0.1f), c.normal));
        ASSERT_TRUE(d->ComputeGrid(false, box, 0.5f, 0.0f, 0.0f, c.rotation));
        const XJCutPlaneGrid& g = *d->GetGrid();
        XJVector n = c.normal;
        n.Normalize();
        const float dist = n.Dot(XJVector(0.5f, 0.25f, 0.1f));
        ASSERT_GT(g.m_iNumI, 2);
        for (int k = 0; k < g.m_iNumI * g.m_iNumJ; ++k)
            EXPECT_NEAR(n.Dot(g.m_pPoints[k]), dist, 1e-4f);
        const XJVector& a = Point(g, 0, 0);
        const XJVector& b = Point(g, 1, 0);
        const float step = std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) +
                                     (b.z - a.z) * (b.z - a.z));
        EXPECT_GE(step, 0.5f - 1e-4f);
        EXPECT_LT(step, 1.0f);
    }
}

TEST(CutPlanePartAttributes, GridFlagsStartAndCopy)
{
    XJCutPlaneManager manager;
    ASSERT_EQ(manager.Add(-1), 0);
    ASSERT_EQ(manager.Add(-1), 1);
    XJCutPlanePartAttributes& a = *manager.GetCutPlanePartAttributes(0);
    EXPECT_FALSE(a.m_bShowGridLines);
    EXPECT_TRUE(a.m_bShowGridVectors);
    EXPECT_FALSE(a.m_bShowGridLabels);
    a.m_bShowGridLines = true;
    a.m_bShowGridVectors = false;
    a.m_bShowGridLabels = true;
    a.m_draw.SetVisible(false);
    XJCutPlanePartAttributes& b = *manager.GetCutPlanePartAttributes(1);
    b.CopyFrom(a);
    EXPECT_TRUE(b.m_bShowGridLines);
    EXPECT_FALSE(b.m_bShowGridVectors);
    EXPECT_TRUE(b.m_bShowGridLabels);
    EXPECT_FALSE(b.m_draw.m_bVisible);
    // Through the base slot the grid flags stay; defaults bring them back.
    b.SetDefaults(3);
    EXPECT_FALSE(b.m_bShowGridLines);
    EXPECT_TRUE(b.m_bShowGridVectors);
    EXPECT_EQ(manager.GetCutPlane(0)->GetModificationCount(),
              manager.GetCutPlane(1)->GetModificationCount());
}
// A slice part: one quad from (x0, y0) to (x1, y1) at height z, every node
// with the scalar value and the vector of result (3, -1).
XJPart* SlicePart(float x0, float y0, float x1, float y1, float z, float value,
                  const XJVector& vector)
{
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    const int quad[4] = {0, 1, 2, 3};
    ifs->Allocate(1, 4, true, 0, true, false, false);
    ifs->AddPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* n = new XJNodes;
    n->AddNode(XJVector(x0, y0, z));
    n->AddNode(XJVector(x1, y0, z));
    n->AddNode(XJVector(x1, y1, z));
    n->AddNode(XJVector(x0, y1, z));
    nodes->SetNodes(n);

    XJRef<XJDataPartScalarResult> scalarData(new XJDataPartScalarResult);
    scalarData->SetMapping(XJ_RM_PER_NODE);
    const float values[4] = {value, value, value, value};
    scalarData->AddValues(values, 4);
    XJRef<XJPartScalarResult> scalar(new XJPartScalarResult);
    scalar->SetResultID(XJResultID(1, -1));
    scalar->SetDataPartResult(scalarData.Get());

    XJRef<XJDataPartVectorResult> vectorData(new XJDataPartVectorResult);
    vectorData->SetMapping(XJ_RM_PER_NODE);
    for (int k = 0; k < 4; ++k)
        vectorData->AddVector(vector);
    XJRef<XJPartVectorResult> vectorResult(new XJPartVectorResult);
    vectorResult->SetResultID(XJResultID(3, -1));
    vectorResult->SetDataPartResult(vectorData.Get());

    XJPart* part = new XJPart(XJPart::kCutPlane);
    part->SetPartIFS(ifs.Get());
    part->SetDisplayNodes(nodes.Get());
    part->SetScalarResult(scalar.Get());
    part->AddVectorResult(vectorResult.Get());
    return part;
}

// The 10.5 x 4.5 slice covered by two parts: the left 5 units valued 7,
// the whole slice valued 9. Points covered by both take the first part's
// values; the last row and column lie beyond every polygon.
TEST(CutPlaneGrid, PointsTakeTheValuesOfTheFirstPolygonCoveringThem)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 1), XJVector(0, 0, 1)));
    d->AddPart(SlicePart(0, 0, 5, 4.5f, 1, 7.0f, XJVector(1, 0, 0)));
    d->AddPart(SlicePart(0, 0, 10.5f, 4.5f, 1, 9.0f, XJVector(0, 1, 0)));
    const XJBoundingBox box = Box(XJVector(0, 0, 0), XJVector(10.5f, 4.5f, 2));
    ASSERT_TRUE(d->ComputeGrid(false, box, 1.0f, 0.5f, 0.5f, 0.0f));
    const XJCutPlaneGrid& g = *d->GetGrid();
    ASSERT_EQ(g.m_iNumI, 11);
    ASSERT_EQ(g.m_iNumJ, 5);
    ASSERT_NE(g.m_pScalars, nullptr);
    ASSERT_NE(g.m_pVectors, nullptr);
    for (int j = 0; j < g.m_iNumJ; ++j)
        for (int i = 0; i < g.m_iNumI; ++i)
        {
            const int k = j * g.m_iNumI + i;
            if (i == 10 || j == 4)
            {
                EXPECT_FALSE(g.m_pValid[k]) << i << "," << j;
                EXPECT_GT(g.m_pScalars[k], 2.99e38f);
                continue;
            }
            ASSERT_TRUE(g.m_pValid[k]) << i << "," << j;
            const bool left = Point(g, i, j).x < 5.0f;
            EXPECT_FLOAT_EQ(g.m_pScalars[k], left ? 7.0f : 9.0f) << i << "," << j;
            EXPECT_NEAR(g.m_pVectors[k].x, left ? 1.0f : 0.0f, 1e-6f);
            EXPECT_NEAR(g.m_pVectors[k].y, left ? 0.0f : 1.0f, 1e-6f);
        }
}

// Inside a polygon the values blend its corners by inverse squared
// distance; a point on a corner takes that corner's value.
TEST(CutPlaneGrid, ValuesBlendTheCornersByInverseSquaredDistance)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 0), XJVector(0, 0, 1)));
    XJPart* part = SlicePart(0, 0, 2, 2, 0, 0.0f, XJVector(0, 0, 0));
    // Corner values 0, 4, 8, 4 at (0,0), (2,0), (2,2), (0,2).
    XJFloatArray* values = part->GetScalarResult()->GetDataPartResult()->GetValues();
    (*values)[1] = 4.0f;
    (*values)[2] = 8.0f;
    (*values)[3] = 4.0f;
    d->AddPart(part);
    const XJBoundingBox box = Box(XJVector(0, 0, -1), XJVector(2, 2, 1));
    // Spacing 1 with offsets 0: points on the corners, the edge middles
    // and the centre.
    ASSERT_TRUE(d->ComputeGrid(false, box, 1.0f, 0.0f, 0.0f, 0.0f));
    const XJCutPlaneGrid& g = *d->GetGrid();
    ASSERT_EQ(g.m_iNumI, 3);
    // The centre is equally far from all four corners: their mean.
    ASSERT_TRUE(g.m_pValid[4]);
    EXPECT_NEAR(g.m_pScalars[4], 4.0f, 1e-5f);
    // (1, 0.5) lies nearer the lower corners: d2 = 1.25 to (0,0) and
    // (2,0), 3.25 to the upper two.
    std::unique_ptr<XJDisplayCutPlane> e(Plane(XJVector(0, 0, 0), XJVector(0, 0, 1)));
    e->AddPart(SlicePart(0, 0, 2, 2, 0, 0.0f, XJVector(0, 0, 0)));
    XJFloatArray* v2 = e->GetPart(0)->GetScalarResult()->GetDataPartResult()->GetValues();
    (*v2)[1] = 4.0f;
    (*v2)[2] = 8.0f;
    (*v2)[3] = 4.0f;
    ASSERT_TRUE(e->ComputeGrid(false, box, 1.0f, 0.0f, 0.5f, 0.0f));
    const float wNear = 1.0f / 1.25f, wFar = 1.0f / 3.25f;
    const float expected = (wNear * 0.0f + wNear * 4.0f + wFar * 8.0f + wFar * 4.0f) /
                           (2.0f * wNear + 2.0f * wFar);
    EXPECT_NEAR(e->GetGrid()->m_pScalars[1], expected, 1e-4f);
}

TEST(DisplayCutPlane, CenterAndResultantOverTheParts)
{
    std::unique_ptr<XJDisplayCutPlane> d(Plane(XJVector(0, 0, 1), XJVector(0, 0, 1)));
    // Nothing computed yet: the resultant is undefined, the centre 0.
    EXPECT_GT(d->GetResultantVector().x, 2.99e38f);
    EXPECT_EQ(d->GetCenter().x, 0.0f);
    d->ComputeCenter();
    EXPECT_GT(d->GetCenter().x, 2.99e38f);

    d->AddPart(SlicePart(0, 0, 5, 4.5f, 1, 7.0f, XJVector(1, 0, 0)));
    d->AddPart(SlicePart(0, 0, 10.5f, 4.5f, 1, 9.0f, XJVector(0, 2, 0)));
    // An undefined vector is left out of the sum.
    XJPartVectorResult* second = d->GetPart(1)->GetVectorResult(0);
    second->GetDataPartResult()->AddVector(XJVector(3.4028235e38f, 0, 0));
    d->ComputeCenter();
    EXPECT_NEAR(d->GetCenter().x, (2.5f + 5.25f) / 2.0f, 1e-5f);
    EXPECT_NEAR(d->GetCenter().y, 2.25f, 1e-5f);
    EXPECT_NEAR(d->GetCenter().z, 1.0f, 1e-5f);
    d->ComputeResultantVector(XJResultID(3, -1));
    EXPECT_FLOAT_EQ(d->GetResultantVector().x, 4.0f);
    EXPECT_FLOAT_EQ(d->GetResultantVector().y, 8.0f);
    EXPECT_FLOAT_EQ(d->GetResultantVector().z, 0.0f);
    // A result no part carries sums to nothing.
    d->ComputeResultantVector(XJResultID(4, -1));
    EXPECT_FLOAT_EQ(d->GetResultantVector().x, 0.0f);
    EXPECT_FLOAT_EQ(d->GetResultantVector().y, 0.0f);
}
} // namespace test_cut_plane_grid
