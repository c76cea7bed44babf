// The locators in a drawn view: corner picks of the box (nearest along the
// ray, ties, the pick radius), corner drags with and without axis locks,
// drags that a picked corner refuses, and the plane's point sliding within
// its plane up to the far clipping plane.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOLocator.h"
#include "XJONavigation.h"
#include "XJOPick.h"
#include "XJOView.h"

#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <cmath>

namespace test_gl_locators
{

const int kWidth = 200;
const int kHeight = 100;

// A view that draws its locators when asked, as the application's does.
class LocatorView : public XJView
{
  public:
    LocatorView() : XJView(1) {}
    void DrawLocators(XJDrawContext* context) override
    {
        if (showPlane)
            GetPlaneLocator()->DrawPlane(context, this, planeSize);
        if (showBox)
            GetBoxLocator()->Draw(context, this);
    }
    bool showPlane = false;
    bool showBox = false;
    float planeSize = 1.0f;
};

class GlLocators : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
    }
    void TearDown() override { m_view.DetachRenderContext(); }

    // A square -2..2 at z = 0 seen from z = 10 in perspective.
    void Show(float farDistance)
    {
        XJFrameSet* frameSet = new XJFrameSet;
        m_manager.m_apFrameSets.Add(frameSet);
        frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(frameSet);
        frameSet->SetFrame(0, frame);
        XJPart* part = gl_test_util::MakeFacePart(
            {XJVector(-2, -2, 0), XJVector(2, -2, 0), XJVector(2, 2, 0), XJVector(-2, 2, 0)},
            {{0, 1, 2, 3}});
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
        frameSet->AddPartAttributes(new XJFrameSetPartAttributes);
        part->UpdateBoundingBoxes(true, true, false);
        frameSet->RefreshCachedBoundingBoxes(true);
        m_view.AddFrameSet(frameSet);
        m_view.SetPerspectiveProjection(true, false);
        m_view.SetAutoClipping(false);
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(
            XJVector(0, 0, 10), XJVector(0, 0, 0), XJVector(0, 1, 0)));
        ASSERT_EQ(m_view.SetClipDistances(1.0f, farDistance), 1);
        ASSERT_TRUE(m_view.Draw(true, false));
    }

    // The widget pixel (y downward) a model point shows at.
    bool WidgetPixel(const XJVector& p, int out[2])
    {
        int w[2];
        if (!m_view.GetDrawContext()->WorldToWindow(p, w, nullptr))
            return false;
        out[0] = w[0];
        out[1] = kHeight - w[1];
        return true;
    }

    float PickRadiusAt(const XJVector& p)
    {
        return m_view.GetDrawContext()->GetViewFractionSize(p, 0.005f);
    }

    // A box of 2 by 2 by 2 around the origin.
    static void UnitBox(XJBoxLocator& box)
    {
        box.SetCenter(XJVector(0, 0, 0));
        box.SetSizeX(2.0f);
        box.SetSizeY(2.0f);
        box.SetSizeZ(2.0f);
    }

    gl_test_util::GLWindow m_window;
    XJFrameSetManager m_manager{nullptr};
    LocatorView m_view;
};

TEST_F(GlLocators, TheNearerCornerWinsAndTiesGoToTheLowerIndex)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    XJBoxLocator box;
    UnitBox(box);
    struct Case
    {
        XJVector origin, direction;
        float sizeZ;
        int corner;
    } cases[] = {
        // From above, corner 0 (-, -, +) is nearer than corner 3 (-, -, -).
        {XJVector(-1, -1, 10), XJVector(0, 0, -1), 2.0f, 0},
        // From below, corner 3 is nearer, although its index is higher.
        {XJVector(-1, -1, -10), XJVector(0, 0, 1), 2.0f, 3},
        {XJVector(1, 1, -10), XJVector(0, 0, 1), 2.0f, 6},
        // A flat box: the two corners coincide and the lower index wins.
        {XJVector(-1, -1, -10), XJVector(0, 0, 1), 0.0f, 0},
    };
    for (const Case& c : cases)
    {
        box.SetSizeZ(c.sizeZ);
        float t = -1.0f;
        int corner = -1;
        XJVector hit;
        ASSERT_TRUE(
            box.PickCorner(m_view.GetDrawContext(), c.origin, c.direction, &t, &corner, &hit));
        EXPECT_EQ(corner, c.corner);
        EXPECT_GT(t, 0.0f);
    }
    // A ray past every sphere leaves the outputs alone.
    float t = -7.0f;
    int corner = -7;
    EXPECT_FALSE(box.PickCorner(m_view.GetDrawContext(), XJVector(0, 0, 10), XJVector(0, 0, -1), &t,
                                &corner, nullptr));
    EXPECT_EQ(corner, -7);
    EXPECT_EQ(t, -7.0f);
}

TEST_F(GlLocators, PickRadiusZeroActsAsHundredAndTwoHundredDoubles)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    XJBoxLocator box;
    UnitBox(box);
    const XJVector corner(1, 1, 1); // corner 5
    const float r = PickRadiusAt(corner);
    ASSERT_GT(r, 0.0f);
    // A ray along x passing 1.5 radii above the corner.
    const XJVector origin(5, 1 + 1.5f * r, 1), direction(-1, 0, 0);
    struct Case
    {
        uint32_t percent;
        bool hit;
    } cases[] = {{100, false}, {0, false}, {200, true}, {149, false}, {151, true}};
    for (const Case& c : cases)
    {
        box.SetPickRadius(c.percent);
        int index = -1;
        EXPECT_EQ(
            box.PickCorner(m_view.GetDrawContext(), origin, direction, nullptr, &index, nullptr),
            c.hit)
            << c.percent;
        if (c.hit)
        {
            EXPECT_EQ(index, 5);
        }
    }
}

TEST_F(GlLocators, CornerDragsKeepTheOppositeCornerAndHonourLocks)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    for (const bool lockX : {false, true})
    {
        XJBoxLocator box;
        UnitBox(box);
        box.SetPickRadius(1000); // a generous target on a 200 by 100 window
        box.SetLockX(lockX);
        int pixel[2];
        ASSERT_TRUE(WidgetPixel(XJVector(1, 1, 1), pixel));
        box.BeginDrag(&m_view, pixel[0], pixel[1], nullptr);
        ASSERT_EQ(box.GetPickedCorner(), 5);
        EXPECT_FALSE(box.IsDragging()); // the handle drags, not the box

        // A right or middle drag does nothing while a corner is picked.
        EXPECT_FALSE(box.Drag(&m_view, 1, pixel[0] + 10, pixel[1] - 10));
        EXPECT_FALSE(box.Drag(&m_view, 2, pixel[0] + 10, pixel[1] - 10));
        EXPECT_FLOAT_EQ(box.GetSizeX(), 2.0f);

        ASSERT_TRUE(box.MoveInScreenPlane(&m_view, pixel[0] + 10, pixel[1] - 10));
        XJOrientedBox shape;
        ASSERT_TRUE(box.GetBox(&shape));
        XJVector corners[8];
        shape.GetCornersAndFaces(corners, nullptr, nullptr);
        // The corner opposite 5 (+, +, +) is 3 (-, -, -): it stays.
        EXPECT_NEAR(corners[3].x, -1.0f, 1e-4f);
        EXPECT_NEAR(corners[3].y, -1.0f, 1e-4f);
        EXPECT_NEAR(corners[3].z, -1.0f, 1e-4f);
        EXPECT_GT(box.GetSizeY(), 2.05f);
        EXPECT_FLOAT_EQ(box.GetSizeZ(), 2.0f);
        if (lockX)
        {
            EXPECT_FLOAT_EQ(box.GetSizeX(), 2.0f);
            // The handle jumps onto the constrained corner.
            EXPECT_NEAR(box.GetCornerHandle().m_position.x, corners[5].x, 1e-5f);
            EXPECT_NEAR(box.GetCornerHandle().m_position.y, corners[5].y, 1e-5f);
        }
        else
        {
            EXPECT_GT(box.GetSizeX(), 2.05f);
            EXPECT_NEAR(box.GetCornerHandle().m_position.x, corners[5].x, 1e-4f);
        }
        // The locator follows the box.
        EXPECT_NEAR(box.m_position.y, box.GetCenter().y, 0.0f);
        box.EndDrag();
        EXPECT_EQ(box.GetPickedCorner(), -1);
    }
}

TEST_F(GlLocators, DraggingACornerPastTheOppositeFaceTurnsTheBoxInsideOut)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    XJBoxLocator box;
    UnitBox(box);
    box.SetPickRadius(1000);
    int pixel[2], far[2];
    ASSERT_TRUE(WidgetPixel(XJVector(1, 1, 1), pixel));
    ASSERT_TRUE(WidgetPixel(XJVector(-2, 1, 1), far));
    box.BeginDrag(&m_view, pixel[0], pixel[1], nullptr);
    ASSERT_EQ(box.GetPickedCorner(), 5);
    ASSERT_TRUE(box.MoveInScreenPlane(&m_view, far[0], pixel[1]));
    EXPECT_GT(box.GetSizeX(), 0.0f);
    // Mirrored along x: the dragged corner is now the (-, +, +) one, 4.
    EXPECT_EQ(box.GetPickedCorner(), 4);
    EXPECT_NEAR(box.GetSizeX(), 1.0f, 0.05f);
}

TEST_F(GlLocators, APressBesideEveryCornerMovesTheWholeBox)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    XJBoxLocator box;
    UnitBox(box);
    int pixel[2];
    ASSERT_TRUE(WidgetPixel(XJVector(0, 0, 1), pixel));
    box.BeginDrag(&m_view, pixel[0], pixel[1], nullptr);
    EXPECT_EQ(box.GetPickedCorner(), -1);
    EXPECT_TRUE(box.IsDragging());
    ASSERT_TRUE(box.MoveInScreenPlane(&m_view, pixel[0] + 10, pixel[1]));
    EXPECT_GT(box.GetCenter().x, 0.1f);
    EXPECT_FLOAT_EQ(box.GetSizeX(), 2.0f);
}

TEST_F(GlLocators, TheSlidingPointStaysOnItsPlaneAndStopsAtTheFarPlane)
{
    ASSERT_NO_FATAL_FAILURE(Show(12.0f)); // the far plane at z = -2
    XJPlaneLocator plane;
    ASSERT_TRUE(plane.SetPointAndNormal(XJVector(0, -1, 5), XJVector(0, 1, 0)));
    int pixel[2];
    ASSERT_TRUE(WidgetPixel(plane.m_position, pixel));
    plane.BeginDrag(&m_view, pixel[0], pixel[1], nullptr);
    const float s = 5.0f * 2.0f * std::tan(m_view.GetFieldOfView() * 3.1415927f / 360.0f) / kHeight;

    // Up by a fifth of a unit at depth 5: the ray meets y = -1 farther away
    // but in front of the far plane; the point lands there, on its plane.
    const int up = int(std::lround(0.2f / s));
    ASSERT_TRUE(plane.Drag(&m_view, 0, pixel[0], pixel[1] - up));
    EXPECT_NEAR(plane.m_position.y, -1.0f, 1e-4f);
    EXPECT_LT(plane.m_position.z, 5.0f - 0.5f);
    EXPECT_GT(plane.m_position.z, -2.0f);
    const XJVector kept = plane.m_position;

    // Further up, the ray meets the plane beyond the far plane: it stays.
    int now[2];
    ASSERT_TRUE(WidgetPixel(plane.m_position, now));
    plane.BeginDrag(&m_view, now[0], now[1], nullptr);
    const float depth = 10.0f - kept.z;
    const float sNow =
        depth * 2.0f * std::tan(m_view.GetFieldOfView() * 3.1415927f / 360.0f) / kHeight;
    // A candidate at y = -0.2 at this depth aims past z = -2.
    const int further = int(std::lround(0.8f / sNow));
    ASSERT_TRUE(plane.Drag(&m_view, 0, now[0], now[1] - further));
    EXPECT_EQ(plane.m_position.x, kept.x);
    EXPECT_EQ(plane.m_position.y, kept.y);
    EXPECT_EQ(plane.m_position.z, kept.z);
}

TEST_F(GlLocators, TheViewDrawsThePlaneAndTheBoxOverTheScene)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    using gl_test_util::ReadPixel;
    const gl_test_util::RGB plain = ReadPixel(kWidth / 2, kHeight / 2);
    const gl_test_util::RGB corner = ReadPixel(2, 2);

    // A translucent blue square of side 1 at z = 1, facing the eye.
    XJPlaneLocator* plane = m_view.GetPlaneLocator();
    plane->SetFillColor(XJColorRGBA(0, 0, 1, 0.5f));
    ASSERT_TRUE(plane->SetPointAndNormal(XJVector(0, 0, 1), XJVector(0, 0, 1)));
    plane->SetShowPoint(false);
    plane->SetShowNormal(false, false);
    m_view.showPlane = true;
    ASSERT_TRUE(m_view.Draw(true, false));
    const gl_test_util::RGB tinted = ReadPixel(kWidth / 2, kHeight / 2);
    // Half the model's colour and half a lit blue.
    EXPECT_NEAR(tinted.r, plain.r / 2, 4);
    EXPECT_NEAR(tinted.g, plain.g / 2, 4);
    EXPECT_GT(tinted.b, plain.b / 2 + 90);
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(2, 2), corner.r, corner.g, corner.b, 0));

    // The undefined size spans the shown model: the square reaches farther.
    int edge[2];
    ASSERT_TRUE(WidgetPixel(XJVector(1.5f, 0, 1), edge));
    const int windowY = kHeight - edge[1];
    const gl_test_util::RGB before = ReadPixel(edge[0], windowY);
    m_view.planeSize = 3.4028235e38f;
    ASSERT_TRUE(m_view.Draw(true, false));
    const gl_test_util::RGB wide = ReadPixel(edge[0], windowY);
    EXPECT_NEAR(wide.r, before.r / 2, 4);
    EXPECT_GT(wide.b, before.b / 2 + 90);

    // The box outline and corner spheres show where nothing was drawn.
    m_view.showPlane = false;
    XJBoxLocator* box = m_view.GetBoxLocator();
    UnitBox(*box);
    box->SetSizeX(3.0f);
    box->SetSizeY(3.0f);
    box->SetDrawFilled(false);
    box->SetDrawOutline(true);
    box->SetOutlineColor(XJColorRGBA(0, 1, 0, 1));
    m_view.showBox = true;
    ASSERT_TRUE(m_view.Draw(true, false));
    int left[2];
    ASSERT_TRUE(WidgetPixel(XJVector(-1.5f, 0, 1), left));
    int greens = 0;
    for (int dx = -2; dx <= 2; ++dx)
    {
        const gl_test_util::RGB p = ReadPixel(left[0] + dx, kHeight - left[1]);
        if (p.g > 200 && p.r < 60 && p.b < 60)
            ++greens;
    }
    EXPECT_GT(greens, 0) << "no outline along the box's left face";
}

TEST_F(GlLocators, TrackballTurnsAboutTheProjectedPointOrTheCentreAndStopsAtTheEdge)
{
    ASSERT_NO_FATAL_FAILURE(Show(100.0f));
    // One right drag from (120, 50) to the given point, starting at p.
    auto turned = [this](const XJVector& p, int x, int y)
    {
        XJOrientedPointLocator locator;
        locator.m_position = p;
        locator.BeginDrag(&m_view, 120, 50, nullptr);
        EXPECT_TRUE(locator.Drag(&m_view, 1, x, y));
        return locator.m_xAxis;
    };
    auto same = [](const XJVector& a, const XJVector& b) { return (a - b).GetLength() < 1e-5f; };
    const XJVector atCentre = turned(XJVector(0, 0, 0), 140, 60);
    EXPECT_GT((atCentre - XJVector(1, 0, 0)).GetLength(), 1e-3f);
    // Far right of the window: it turns about the viewport's centre column.
    EXPECT_TRUE(same(turned(XJVector(500, 0, 0), 140, 60), atCentre));
    // A point that projects elsewhere in the window turns differently.
    EXPECT_FALSE(same(turned(XJVector(-1.5f, 0, 0), 140, 60), atCentre));
    // Beyond the window's edge the trackball turns no further.
    EXPECT_TRUE(same(turned(XJVector(0, 0, 0), 300, 50), turned(XJVector(0, 0, 0), 400, 50)));
    EXPECT_FALSE(same(turned(XJVector(0, 0, 0), 150, 50), turned(XJVector(0, 0, 0), 400, 50)));
}

} // namespace test_gl_locators
