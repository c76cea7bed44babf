// Picking and area selection of a drawn view: rays from window points, the
// viewport's edges, stale projections, the pick callback, model scaling,
// and rectangles and half planes selecting elements.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataSets.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetManager.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJONavigation.h"
#include "XJOPartitionerPlanes.h"
#include "XJOPick.h"
#include "XJOView.h"

#include "gl_test_parts.h"
#include "gl_test_util.h"

#include "common/corvex_two_quad_data.h"

#include <cmath>
#include <vector>

namespace test_gl_view_pick
{

const int kWidth = 200;
const int kHeight = 100;

// Remembers the last ray it was asked to pick with.
class RecordingFrameSet : public XJFrameSet
{
  public:
    bool Pick(const XJRaySpecification& ray, int frameIndex, XJPickResult* result,
              bool select) override
    {
        seen = ray;
        ++calls;
        return XJFrameSet::Pick(ray, frameIndex, result, select);
    }
    XJRaySpecification seen;
    int calls = 0;
};

struct Heard
{
    int calls = 0;
    XJFrameSetPickRecord record{};
};

void OnPick(XJFrameSetPickRecord* record, int, intptr_t user, XJFrameSetPickRecord*)
{
    Heard* heard = reinterpret_cast<Heard*>(user);
    ++heard->calls;
    heard->record = *record;
}

// Two unit quads as a data part, element 0 over x 0..1 and element 1 over
// x 2..3, y 0..1, z 0.
XJPart* MakeSelectablePart(XJRef<XJDataFEMPart>& data)
{
    data = corvex_test::MakeTwoQuadData(7);
    const XJNodes* nodes = data->GetNodes();

    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetDataFEMPart(data.Get());
    part->SetPartIdentity(XJIdQuad(1, 1, -1, data->GetID()));
    XJDisplayNodes* display = new XJDisplayNodes;
    XJNodes* copy = new XJNodes;
    for (int i = 0; i < nodes->GetNumNodes(); ++i)
        copy->AddNode(nodes->GetCoordinates()[i]);
    display->SetNodes(copy);
    part->SetDisplayNodes(display);
    XJPartIFS* ifs = new XJPartIFS;
    part->SetPartIFS(ifs);
    EXPECT_TRUE(data->GetElements()->CreateIFS(ifs, nullptr, 0, 0, nullptr, false, false));
    return part;
}

class GlViewPick : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_TRUE(m_window.Open(kWidth, kHeight));
        m_window.Context()->SetFlag(false);
        m_view.SetRenderContext(m_window.Context());
        m_view.SetViewport(0, 0, kWidth, kHeight);
        m_manager.SetPickCallback(OnPick, 3, reinterpret_cast<intptr_t>(&m_heard));
    }
    void TearDown() override
    {
        m_view.DetachRenderContext();
        m_data.Reset();
    }

    // A flat square -2..2 at z = 0 (or the selectable quads), seen from
    // z = 10 through near 1 and far 100.
    void Show(bool selectable)
    {
        m_frameSet = new RecordingFrameSet;
        m_manager.m_apFrameSets.Add(m_frameSet);
        m_frameSet->SetNumFrames(1);
        XJFrame* frame = new XJFrame;
        frame->SetFrameSet(m_frameSet);
        m_frameSet->SetFrame(0, frame);
        XJPart* part = selectable
                           ? MakeSelectablePart(m_data)
                           : gl_test_util::MakeFacePart({XJVector(-2, -2, 0), XJVector(2, -2, 0),
                                                         XJVector(2, 2, 0), XJVector(-2, 2, 0)},
                                                        {{0, 1, 2, 3}});
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        part->SetID(0);
        part->SetFrame(frame);
        m_frameSet->AddPartAttributes(new XJFrameSetPartAttributes);
        part->UpdateBoundingBoxes(true, true, false);
        m_frameSet->RefreshCachedBoundingBoxes(true);
        m_view.AddFrameSet(m_frameSet);
        const XJVector centre = selectable ? XJVector(1.5f, 0.5f, 0.0f) : XJVector(0, 0, 0);
        ASSERT_TRUE(m_view.GetNavigationHandler()->SetEyeVrpUp(centre + XJVector(0, 0, 10), centre,
                                                               XJVector(0, 1, 0)));
        ASSERT_EQ(m_view.SetClipDistances(1.0f, 100.0f), 1);
        ASSERT_TRUE(m_view.Draw(true, false));
    }

    // The unit direction from the eye through the middle of pixel (x, y),
    // y downward, for the view's perspective volume.
    XJVector ExpectedDirection(int x, int y) const
    {
        const float* e = m_view.GetFrustumExtents();
        const float zoom = m_view.GetNavigationHandler()->GetZoomFactor();
        float n = 0.0f;
        m_view.GetClipDistances(&n, nullptr);
        const float fx = (x + 0.5f) / kWidth, fy = (kHeight - y - 1 + 0.5f) / kHeight;
        XJVector d((e[0] + fx * (e[2] - e[0])) / zoom, (e[1] + fy * (e[3] - e[1])) / zoom, -n);
        d.Normalize();
        return d;
    }

    gl_test_util::GLWindow m_window;
    XJFrameSetManager m_manager{nullptr};
    XJView m_view{1};
    RecordingFrameSet* m_frameSet = nullptr;
    XJRef<XJDataFEMPart> m_data;
    Heard m_heard;
};

void ExpectNear(const XJVector& got, const XJVector& expected, float tolerance,
                const char* what = "")
{
    EXPECT_NEAR(got.x, expected.x, tolerance) << what;
    EXPECT_NEAR(got.y, expected.y, tolerance) << what;
    EXPECT_NEAR(got.z, expected.z, tolerance) << what;
}

TEST_F(GlViewPick, RaysGoThroughThePixelCentres)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const int corners[][2] = {{0, 0}, {kWidth - 1, kHeight - 1}, {37, 61}, {0, kHeight - 1}};
    for (const auto& p : corners)
    {
        XJRaySpecification ray;
        ASSERT_TRUE(m_view.ComputePickRay(p, ray, false)) << p[0] << "," << p[1];
        ExpectNear(ray.rayVect, ExpectedDirection(p[0], p[1]), 1e-5f, "direction");
        EXPECT_NEAR(ray.rayVect.GetLength(), 1.0f, 1e-6f);
        // The ray starts on the near plane, 1 in front of the eye.
        EXPECT_NEAR(ray.rayPoint.z, 9.0f, 1e-4f);
        EXPECT_EQ(ray.pView, &m_view);
        EXPECT_EQ(ray.windowPoint[0], p[0]);
        EXPECT_EQ(ray.windowPoint[1], p[1]);
        // Its own projection gives the same ray without the cached matrices.
        XJRaySpecification own;
        ASSERT_TRUE(m_view.ComputePickRay(p, own, true));
        ExpectNear(own.rayVect, ray.rayVect, 1e-5f, "own projection");
        ExpectNear(own.rayPoint, ray.rayPoint, 1e-4f, "own projection");
    }
    // The last row is half a pixel above the viewport's lower edge.
    XJRaySpecification last;
    const int bottom[2] = {100, kHeight - 1};
    ASSERT_TRUE(m_view.ComputePickRay(bottom, last, false));
    const float* e = m_view.GetFrustumExtents();
    EXPECT_NEAR(last.rayPoint.y, e[1] + 0.5f * (e[3] - e[1]) / kHeight, 1e-6f);
}

// The world length a viewport fraction covers: growing with the depth in
// perspective, the same at every depth in a parallel projection.
TEST_F(GlViewPick, ParallelViewsTakeTheirPickToleranceFromTheExtents)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const XJDrawContext* dc = m_view.GetDrawContextConst();
    ASSERT_NE(dc, nullptr);
    const float nearPersp = dc->GetPickWorldSize(XJVector(0, 0, 5), 0.1f);
    const float farPersp = dc->GetPickWorldSize(XJVector(0, 0, -5), 0.1f);
    EXPECT_GT(nearPersp, 0.0f);
    EXPECT_NEAR(farPersp / nearPersp, 15.0f / 5.0f, 1e-3f);
    m_view.SetPerspectiveProjection(false, false);
    ASSERT_TRUE(m_view.Draw(true, false));
    ASSERT_FALSE(dc->IsPerspective());
    const float* e = m_view.GetFrustumExtents();
    const float zoom = m_view.GetNavigationHandler()->GetZoomFactor();
    // the shorter side, the viewport's height, spans the extents' height
    const float height = (e[3] - e[1]) / zoom;
    for (float z : {5.0f, 0.0f, -50.0f})
        EXPECT_NEAR(dc->GetPickWorldSize(XJVector(0, 0, z), 0.1f), 0.1f * height, 1e-3f * height)
            << z;
}

TEST_F(GlViewPick, NoRayOutsideTheViewportOrWithAStaleProjection)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const int outside[][2] = {{kWidth, 50}, {-1, 50}, {100, kHeight}, {100, -1}};
    for (const auto& p : outside)
    {
        XJRaySpecification ray;
        ray.fRayRadius = 9.0f;
        EXPECT_FALSE(m_view.ComputePickRay(p, ray, false)) << p[0] << "," << p[1];
        EXPECT_FALSE(m_view.ComputePickRay(p, ray, true)) << p[0] << "," << p[1];
        EXPECT_FLOAT_EQ(ray.fRayRadius, 0.005f); // reset to its built state
    }
    const int inside[2] = {kWidth - 1, 50};
    XJRaySpecification ray;
    ASSERT_TRUE(m_view.ComputePickRay(inside, ray, false));

    // Zoomed since the last draw: the cached projection is stale.
    m_view.GetNavigationHandler()->SetZoomFactor(2.0f);
    EXPECT_FALSE(m_view.ComputePickRay(inside, ray, false));
    ASSERT_TRUE(m_view.ComputePickRay(inside, ray, true));
    EXPECT_FLOAT_EQ(ray.fRayRadius, 0.0025f);
    m_view.SetClipDistances(2.0f, 50.0f);
    ASSERT_TRUE(m_view.Draw(true, false));
    ASSERT_TRUE(m_view.ComputePickRay(inside, ray, false));
    ExpectNear(ray.rayVect, ExpectedDirection(inside[0], inside[1]), 1e-5f);
}

TEST_F(GlViewPick, APickHitsTheSquareAndTellsTheCallback)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const int centre[2] = {kWidth / 2, kHeight / 2};
    XJPickResult result;
    EXPECT_EQ(m_view.Pick(centre, &result, false, true, 1), 1);
    ASSERT_GT(result.GetNumItems(), 0);
    ExpectNear(result.GetFirstItem()->m_coordinate, XJVector(0, 0, 0), 0.05f);
    EXPECT_EQ(m_frameSet->seen.iRayMode, 1);
    EXPECT_EQ(m_heard.calls, 1);
    EXPECT_TRUE(m_heard.record.answer);
    EXPECT_EQ(m_heard.record.view, &m_view);
    EXPECT_EQ(m_heard.record.frameSet, m_frameSet);
    EXPECT_EQ(m_heard.record.frameIndex, 0);
    EXPECT_EQ(m_heard.record.pickResult, &result);

    // Without notify the callback hears nothing; a corner misses.
    const int corner[2] = {0, 0};
    EXPECT_EQ(m_view.Pick(corner, &result, false, false, 1), 0);
    EXPECT_EQ(result.GetNumItems(), 0);
    EXPECT_EQ(m_heard.calls, 1);
}

TEST_F(GlViewPick, FrameMinusOneOrNoRayStillCallsBack)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    m_view.SetCurrentFrame(0, -1);
    const int centre[2] = {kWidth / 2, kHeight / 2};
    XJPickResult result;
    EXPECT_EQ(m_view.Pick(centre, &result, false, true, 2), 0);
    EXPECT_EQ(m_frameSet->calls, 0);
    EXPECT_EQ(m_heard.calls, 1);
    EXPECT_FALSE(m_heard.record.answer);
    EXPECT_EQ(m_heard.record.frameIndex, -1);
    EXPECT_EQ(m_heard.record.frameSet, m_frameSet);
    EXPECT_EQ(m_heard.record.pickResult, &result);

    m_view.SetCurrentFrame(0, 0);
    const int outside[2] = {kWidth, 0};
    EXPECT_EQ(m_view.Pick(outside, nullptr, false, true, 2), 0);
    EXPECT_EQ(m_heard.calls, 2);
    EXPECT_FALSE(m_heard.record.answer);
    EXPECT_EQ(m_heard.record.frameIndex, 0);
    // A zero direction is no ray either.
    EXPECT_EQ(m_view.PickAlongRay(XJVector(0, 0, 10), XJVector(0, 0, 0), nullptr, false, true, 2),
              0);
    EXPECT_EQ(m_heard.calls, 3);
    EXPECT_EQ(m_frameSet->calls, 0);
}

TEST_F(GlViewPick, ModelScaleIsTakenOffBeforeTheFrameSetPicks)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    // The square's box is flat at z = 0, so the scaling centre lies there.
    m_view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 2.0f);
    m_view.GetNavigationHandler()->SetZoomFactor(4.0f);
    XJPickResult result;
    EXPECT_EQ(m_view.PickAlongRay(XJVector(0.5f, 0.25f, 8.0f), XJVector(0, 0, -3), &result, false,
                                  false, 2),
              1);
    EXPECT_EQ(m_frameSet->seen.iRayMode, 2);
    ExpectNear(m_frameSet->seen.rayPoint, XJVector(0.5f, 0.25f, 4.0f), 1e-5f);
    ExpectNear(m_frameSet->seen.rayVect, XJVector(0, 0, -0.5f), 1e-6f);
    EXPECT_FLOAT_EQ(m_frameSet->seen.fRayRadius, 0.005f / 4.0f);
    ExpectNear(result.GetFirstItem()->m_coordinate, XJVector(0.5f, 0.25f, 0.0f), 1e-3f);

    // Unscaled, the ray reaches the frame set as it was made.
    m_view.SetModelScaleFactorsXYZ(1.0f, 1.0f, 1.0f);
    m_view.PickAlongRay(XJVector(0.5f, 0.25f, 8.0f), XJVector(0, 0, -3), nullptr, false, false, 2);
    ExpectNear(m_frameSet->seen.rayPoint, XJVector(0.5f, 0.25f, 8.0f), 1e-6f);
    ExpectNear(m_frameSet->seen.rayVect, XJVector(0, 0, -1), 1e-6f);
}

bool SamePlanes(const XJPartitionerPlanes& a, const XJPartitionerPlanes& b, float tolerance)
{
    if (a.GetNumPlanes() != b.GetNumPlanes())
        return false;
    for (int i = 0; i < a.GetNumPlanes(); ++i)
    {
        const XJPlane& p = a.GetPlane(i).GetPlane();
        const XJPlane& q = b.GetPlane(i).GetPlane();
        if (std::fabs(p.a - q.a) > tolerance || std::fabs(p.b - q.b) > tolerance ||
            std::fabs(p.c - q.c) > tolerance || std::fabs(p.d - q.d) > tolerance ||
            a.GetPlane(i).GetSideMask() != b.GetPlane(i).GetSideMask())
            return false;
    }
    return true;
}

TEST_F(GlViewPick, ARectangleGivesTheSamePlanesWhicheverWayItIsDragged)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    const int tl[2] = {30, 20}, br[2] = {150, 80}, tr[2] = {150, 20}, bl[2] = {30, 80};
    XJPartitionerPlanes down, up, across;
    ASSERT_TRUE(m_view.GetAreaPlanes(tl, br, 4, down, false));
    ASSERT_TRUE(m_view.GetAreaPlanes(br, tl, 4, up, false));
    ASSERT_TRUE(m_view.GetAreaPlanes(bl, tr, 4, across, false));
    ASSERT_EQ(down.GetNumPlanes(), 4);
    EXPECT_TRUE(SamePlanes(down, up, 1e-6f));
    EXPECT_TRUE(SamePlanes(down, across, 1e-6f));
    EXPECT_EQ(down.GetPlane(0).GetSideMask(), XJPartitionPlane::kPositiveSide);

    // The inside is the positive side of all four.
    EXPECT_TRUE(down.AcceptsPoint(XJVector(0, 0, 0)));
    // Outside the rectangle: pixel (10, 50) lies left of it.
    XJRaySpecification ray;
    const int left[2] = {10, 50};
    ASSERT_TRUE(m_view.ComputePickRay(left, ray, false));
    EXPECT_FALSE(down.AcceptsPoint(ray.rayPoint + ray.rayVect * 9.0f));

    // A corner outside the viewport adds nothing.
    XJPartitionerPlanes none;
    const int far[2] = {kWidth + 5, 20};
    EXPECT_FALSE(m_view.GetAreaPlanes(tl, far, 4, none, false));
    EXPECT_FALSE(m_view.GetAreaPlanes(far, tl, 0, none, false));
    EXPECT_FALSE(m_view.GetAreaPlanes(tl, far, 5, none, true));
    EXPECT_EQ(none.GetNumPlanes(), 0);
}

TEST_F(GlViewPick, HalfPlanesFollowTheDragAndBandsHaveThreePlanes)
{
    ASSERT_NO_FATAL_FAILURE(Show(false));
    // A line through the middle of the view, dragged right and up.
    const int a[2] = {60, 80}, b[2] = {140, 20};
    const XJVector upperLeft(-1.0f, 1.0f, 0.0f), lowerRight(1.0f, -1.0f, 0.0f);
    XJPartitionerPlanes kinds[4];
    for (int kind = 0; kind < 4; ++kind)
    {
        ASSERT_TRUE(m_view.GetAreaPlanes(a, b, kind, kinds[kind], true)) << kind;
        ASSERT_EQ(kinds[kind].GetNumPlanes(), 1) << kind;
        EXPECT_NE(kinds[kind].AcceptsPoint(upperLeft), kinds[kind].AcceptsPoint(lowerRight))
            << kind;
    }
    EXPECT_EQ(kinds[0].GetPlane(0).GetSideMask(),
              XJPartitionPlane::kPositiveSide | XJPartitionPlane::kOnPlane);
    // Rightwards and upwards: kinds 0 and 2 keep one side, 1 and 3 the other.
    const bool first = kinds[0].AcceptsPoint(upperLeft);
    EXPECT_EQ(kinds[1].AcceptsPoint(upperLeft), !first);
    EXPECT_EQ(kinds[2].AcceptsPoint(upperLeft), first);
    EXPECT_EQ(kinds[3].AcceptsPoint(upperLeft), !first);
    // The same line dragged back keeps the side each kind names.
    for (int kind = 0; kind < 4; ++kind)
    {
        XJPartitionerPlanes back;
        ASSERT_TRUE(m_view.GetAreaPlanes(b, a, kind, back, true));
        EXPECT_EQ(back.AcceptsPoint(upperLeft), kinds[kind].AcceptsPoint(upperLeft)) << kind;
    }

    // The band along the line takes what lies beside its middle only.
    XJPartitionerPlanes band;
    ASSERT_TRUE(m_view.GetAreaPlanes(a, b, 5, band, true));
    ASSERT_EQ(band.GetNumPlanes(), 3);
}

TEST_F(GlViewPick, AStraddlingElementIsSelectedOnlyWithCrossing)
{
    ASSERT_NO_FATAL_FAILURE(Show(true));
    const XJDrawContext* dc = m_view.GetDrawContextConst();
    // From the world point (-0.5, -0.5) to (2.5, 1.5): element 0 lies
    // inside, element 1 (x 2..3) across the right edge.
    int lo[2], hi[2];
    ASSERT_TRUE(dc->WorldToWindow(XJVector(-0.5f, -0.5f, 0.0f), lo, nullptr));
    ASSERT_TRUE(dc->WorldToWindow(XJVector(2.5f, 1.5f, 0.0f), hi, nullptr));
    const int a[2] = {lo[0], kHeight - 1 - lo[1]};
    const int b[2] = {hi[0], kHeight - 1 - hi[1]};

    for (bool crossing : {false, true})
    {
        XJDataSet set;
        ASSERT_TRUE(m_view.QueryItemsInArea(a, b, 4, &set, crossing)) << crossing;
        std::vector<int> items;
        for (int i = 0; i < set.GetNumItems(); ++i)
            items.push_back(set.GetItem(i)->itemIndex);
        EXPECT_EQ(items, crossing ? std::vector<int>({0, 1}) : std::vector<int>({0}));
    }
    // The caller's planes are filled and its points left alone.
    XJPartitionerPlanes planes;
    XJDataSet set;
    ASSERT_TRUE(m_view.SelectInArea(a, b, 4, &set, planes, false));
    EXPECT_EQ(planes.GetNumPlanes(), 4);
    EXPECT_EQ(a[1], kHeight - 1 - lo[1]);

    // Without a current frame nothing is selected.
    m_view.SetCurrentFrame(0, -1);
    XJDataSet empty;
    EXPECT_FALSE(m_view.QueryItemsInArea(a, b, 4, &empty, true));
    EXPECT_EQ(empty.GetNumItems(), 0);
}

TEST_F(GlViewPick, AClickAndADragSeeTheSameRowsInALowerViewport)
{
    // The view takes the window's upper part only, starting 20 rows up.
    const int offset = 20, height = kHeight - offset;
    m_view.SetViewport(0, offset, kWidth, height);
    ASSERT_NO_FATAL_FAILURE(Show(false));
    for (int y : {0, 10, height - offset - 1, height - offset, height - 1, height, kHeight - 1})
    {
        SCOPED_TRACE("row " + std::to_string(y));
        const int p[2] = {100, y};
        XJRaySpecification ray;
        XJPartitionerPlanes planes;
        const bool clicked = m_view.ComputePickRay(p, ray, false);
        EXPECT_EQ(clicked, m_view.GetAreaPlanes(p, p, 4, planes, false));
        XJRaySpecification own;
        EXPECT_EQ(clicked, m_view.ComputePickRay(p, own, true));
        if (!clicked)
            continue;
        ExpectNear(own.rayPoint, ray.rayPoint, 1e-3f, "near point");
        ExpectNear(own.rayVect, ray.rayVect, 1e-4f, "direction");
        // The clicked pixel lies inside a small drag around it, and not in
        // one beside it.
        const int a[2] = {p[0] - 2, p[1] - 2}, b[2] = {p[0] + 2, p[1] + 2};
        const int other = p[1] >= 2 ? p[1] - 2 : p[1] + 2;
        const int c[2] = {p[0] + 20, p[1]}, d[2] = {p[0] + 24, other};
        XJPartitionerPlanes around, beside;
        const XJVector onSquare = ray.rayPoint + ray.rayVect * 9.0f;
        if (m_view.GetAreaPlanes(a, b, 4, around, false))
        {
            EXPECT_TRUE(around.AcceptsPoint(onSquare));
        }
        ASSERT_TRUE(m_view.GetAreaPlanes(c, d, 4, beside, false));
        EXPECT_FALSE(beside.AcceptsPoint(onSquare));
    }
    // Rows are flipped from the viewport's top row: every one of its rows
    // gives a ray, the top one through the volume's upper edge, and the
    // rows below the viewport none.
    XJRaySpecification ray;
    const int top[2] = {100, 0}, last[2] = {100, height - 1}, below[2] = {100, height};
    for (bool own : {false, true})
    {
        EXPECT_TRUE(m_view.ComputePickRay(top, ray, own));
        const float* e = m_view.GetFrustumExtents();
        EXPECT_NEAR(ray.rayPoint.y, e[3] - 0.5f * (e[3] - e[1]) / height, 1e-4f) << own;
        EXPECT_TRUE(m_view.ComputePickRay(last, ray, own));
        EXPECT_NEAR(ray.rayPoint.y, e[1] + 0.5f * (e[3] - e[1]) / height, 1e-4f) << own;
        EXPECT_FALSE(m_view.ComputePickRay(below, ray, own));
    }
}
} // namespace test_gl_view_pick
