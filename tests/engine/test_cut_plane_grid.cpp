// The regular grid a display cut plane lays over its slice of the model.
#include "XJOBoundingBox.h"
#include "XJOCutPlanePartAttributes.h"
#include "XJODerivedObjects.h"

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
} // namespace test_cut_plane_grid
