// A frame set draws its particle traces for a view: timelines follow the
// images of the view's animation, the view manager's interrupt hook stops an
// interruptible drawing (between traces, derived objects and parts),
// comets come in the pass after the opaque parts, and the frame set's clip
// planes cut the traces of both passes.
#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_parts.h"

#include "XJOAnimation.h"
#include "XJOClipPlanes.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOParticleTrace.h"
#include "XJOParticleTraceDraw.h"
#include "XJOView.h"
#include "XJOViewManager.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_gl_particle_trace_view
{

using gl_feedback_util::Capture;
using gl_feedback_util::Count;
using gl_feedback_util::Primitive;

struct HookLog
{
    int calls = 0;
    bool answer = false;
    int stopAt = 0; // above 0: true from that call on
    XJView* view = nullptr;
    void* frameSet = nullptr;
};
HookLog g_hook;

bool Hook(void* info)
{
    const XJViewHookInfo* record = static_cast<const XJViewHookInfo*>(info);
    ++g_hook.calls;
    if (g_hook.stopAt > 0)
        return g_hook.calls >= g_hook.stopAt;
    g_hook.view = record->view;
    g_hook.frameSet = record->frameSet;
    return g_hook.answer;
}

class GlParticleTraceView : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(64));
        m_dc.SetSceneSize(2.0f);
        g_hook = HookLog();
        m_view = new XJView(3);
        ASSERT_EQ(m_views.AddView(m_view), 0);
        m_views.SetViewHook(Hook);
        // One frame, held by the view, with its traces computed.
        m_frameSet = new XJFrameSet;
        ASSERT_TRUE(m_frameSet->SetNumFrames(1));
        m_frame = new XJFrame;
        m_frame->SetFrameSet(m_frameSet);
        m_frame->SetFrameID(0);
        m_frameSet->SetFrame(0, m_frame);
        m_view->AddFrameSet(m_frameSet);
    }

    // Trace i along y = 0.2 i, times 0..2, drawn in the style without 3D
    // primitives.
    void AddTrace(int style, int emitFactor)
    {
        XJParticleTraceManager* manager = m_frameSet->GetParticleTraceManager();
        const int i = manager->Add(-1);
        ASSERT_GE(i, 0);
        XJParticleTraceAttributes& a = *manager->GetAttributes(i);
        a.m_bShowTrace = true;
        a.m_bShowStartPosition = false;
        a.m_bShowTail = false;
        a.m_bIncremental = false;
        a.m_bDraw3DPrimitives = false;
        a.m_iDrawStyle = style;
        a.m_iEmitFactor = emitFactor;
        a.m_bFringes = false;
        a.m_bVectors = false;
        ASSERT_TRUE(m_frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()));
        XJDisplayParticleTrace* d = m_frame->GetDisplayParticleTrace(i);
        ASSERT_NE(d, nullptr);
        ASSERT_TRUE(d->Configure(true, false, false, false, 3));
        for (int k = 0; k < 3; ++k)
        {
            ASSERT_EQ(d->AddPoint(XJVector(-0.8f + 0.8f * float(k), 0.2f * float(i), 0.0f)), k);
            d->SetTime(k, float(k));
        }
    }

    XJFrameDrawRequest Request(bool interruptible) const
    {
        XJFrameDrawRequest r;
        r.position = nullptr;
        r.viewSettings = &m_view->GetViewSettings();
        r.navigating = false;
        r.interruptible = interruptible;
        return r;
    }

    std::vector<Primitive> Draw(const XJFrameDrawRequest* request, int pass, bool* result)
    {
        return Capture([&] { *result = m_frameSet->DrawParticleTraces(&m_dc, 0, 2.0f, request,
                                                                      pass); });
    }

    XJViewManager m_views{nullptr};
    XJView* m_view = nullptr;
    XJFrameSet* m_frameSet = nullptr;
    XJFrame* m_frame = nullptr;
};

// Timeline points: one sample per image of the view's animation (100
// without a view), after the marker at the trace's current point; the
// offset of every second sample moves with the current image.
TEST_F(GlParticleTraceView, TimelinesFollowTheViewsAnimationImages)
{
    ASSERT_NO_FATAL_FAILURE(AddTrace(2, 1));
    XJAnimationControl* control = m_view->GetAnimationControl();
    ASSERT_TRUE(control->SetupAllFrames());
    ASSERT_EQ(control->GetNumAnimationFrames(), 1);
    control->SetParticleAnimation(true);
    control->GetAnimationFrame(0).SetNumParticleSteps(7);
    ASSERT_EQ(control->GetNumImages(), 7);

    bool ok = false;
    EXPECT_EQ(Count(Draw(nullptr, -1, &ok), GL_POINT_TOKEN), 1 + 100);
    EXPECT_TRUE(ok);
    const XJFrameDrawRequest request = Request(false);
    EXPECT_EQ(Count(Draw(&request, -1, &ok), GL_POINT_TOKEN), 1 + 7);

    // Every second sample, starting at (images x animation frames + the
    // current image) mod 2: the first sample drawn is at time 0 or at 1/3.
    m_frameSet->GetParticleTraceManager()->GetAttributes(0)->m_iEmitFactor = 2;
    const struct
    {
        int image;
        float firstX;
    } cases[] = {{1, -0.8f}, {2, -0.8f + 1.6f / 6.0f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.image);
        ASSERT_TRUE(control->SetCurrentImage(c.image));
        ASSERT_EQ(control->GetCurrentImageIndex(), c.image);
        const std::vector<Primitive> points = Draw(&request, -1, &ok);
        ASSERT_GE(points.size(), 2u);
        EXPECT_NEAR(points[1].vertices[0].x, c.firstX, 1e-3f);
    }
}

TEST_F(GlParticleTraceView, TheInterruptHookStopsAnInterruptibleDrawing)
{
    ASSERT_NO_FATAL_FAILURE(AddTrace(1, 0));
    const struct
    {
        bool interruptible, answer;
        bool drawn, result, asked;
    } cases[] = {
        {false, true, true, true, false},
        {true, false, true, true, true},
        {true, true, false, false, true},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.interruptible << " " << c.answer);
        g_hook = HookLog();
        g_hook.answer = c.answer;
        const XJFrameDrawRequest request = Request(c.interruptible);
        bool ok = !c.result;
        const std::vector<Primitive> drawn = Draw(&request, -1, &ok);
        EXPECT_EQ(ok, c.result);
        EXPECT_EQ(!drawn.empty(), c.drawn);
        EXPECT_EQ(g_hook.calls > 0, c.asked);
        if (c.asked)
        {
            EXPECT_EQ(g_hook.view, m_view);
            EXPECT_EQ(g_hook.frameSet, static_cast<void*>(m_frameSet));
        }
    }

    // The frame's own drawing ends with the stopped trace drawing.
    g_hook = HookLog();
    g_hook.answer = true;
    const XJFramePosition position{0, 0};
    EXPECT_FALSE(m_frame->Draw(&m_dc, &m_view->GetViewSettings(), &position, true, false));
    EXPECT_GT(g_hook.calls, 0);
    EXPECT_TRUE(m_frame->Draw(&m_dc, &m_view->GetViewSettings(), &position, false, false));
}

// Two parts without traces: the drawing stops after the part at which the
// hook says so.
TEST_F(GlParticleTraceView, APartDrawingStopsAfterThePartTheHookStopsAt)
{
    const struct
    {
        float x0, x1;
    } halves[] = {{-0.9f, -0.1f}, {0.1f, 0.9f}};
    m_frame->SetNumParts(2);
    for (int i = 0; i < 2; ++i)
    {
        m_frame->SetPart(i, gl_test_util::MakeFacePart({{halves[i].x0, -0.5f, 0.0f},
                                                        {halves[i].x1, -0.5f, 0.0f},
                                                        {halves[i].x1, 0.5f, 0.0f},
                                                        {halves[i].x0, 0.5f, 0.0f}},
                                                       {{0, 1, 2, 3}}));
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        m_frameSet->AddPartAttributes(a);
        a->m_draw.m_bLighting = false;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        a->m_material.m_aDiffuse[0] = XJColorF(1.0f, 0.0f, 0.0f);
    }
    const XJFramePosition position{0, 0};
    for (bool interruptible : {true, false})
    {
        SCOPED_TRACE(interruptible);
        g_hook = HookLog();
        g_hook.stopAt = 1;
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        EXPECT_EQ(m_frame->Draw(&m_dc, &m_view->GetViewSettings(), &position, interruptible,
                                false),
                  !interruptible);
        glFinish();
        EXPECT_TRUE(gl_test_util::NearColour(gl_test_util::ReadPixel(16, 32), 255, 0, 0, 8));
        EXPECT_EQ(gl_test_util::NearColour(gl_test_util::ReadPixel(48, 32), 255, 0, 0, 8),
                  !interruptible);
        EXPECT_EQ(g_hook.calls, interruptible ? 1 : 0);
    }
    m_frame->SetNumParts(0);
}

// A transparent part of more than 5000 polygons: the sorted pass asks the
// hook once its order is made and again at the 5000th polygon.
TEST_F(GlParticleTraceView, TheSortedTransparentPassStopsWhenTheHookSaysSo)
{
    const int side = 72;
    std::vector<XJVector> positions;
    for (int j = 0; j <= side; ++j)
        for (int i = 0; i <= side; ++i)
            positions.push_back(
                XJVector(-0.9f + 1.8f * float(i) / side, -0.9f + 1.8f * float(j) / side, 0.0f));
    std::vector<std::vector<int>> quads;
    for (int j = 0; j < side; ++j)
        for (int i = 0; i < side; ++i)
        {
            const int a = j * (side + 1) + i;
            quads.push_back({a, a + 1, a + side + 2, a + side + 1});
        }
    ASSERT_GT(quads.size(), 5000u);
    m_frame->SetNumParts(1);
    m_frame->SetPart(0, gl_test_util::MakeFacePart(positions, quads));
    XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
    m_frameSet->AddPartAttributes(a);
    a->m_draw.m_bLighting = false;
    a->m_draw.m_bMesh = false;
    a->m_draw.m_bOutlineMesh = false;
    a->m_draw.m_iDrawStyle = 0;
    a->m_draw.m_bTransparent = true;
    const XJFramePosition position{0, 0};
    const struct
    {
        int stopAt;
        bool result;
        int calls;
    } cases[] = {{0, true, 2}, {1, false, 1}, {2, false, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stopAt);
        g_hook = HookLog();
        g_hook.stopAt = c.stopAt;
        EXPECT_EQ(m_frame->Draw(&m_dc, &m_view->GetViewSettings(), &position, true, false),
                  c.result);
        EXPECT_EQ(g_hook.calls, c.calls);
    }
    m_frame->SetNumParts(0);
}

// Two display cut planes and an iso-surface: the hook is asked before each,
// and the frame's drawing stops at the one it says so before.
TEST_F(GlParticleTraceView, DerivedObjectsAreDrawnUntilTheHookSaysStop)
{
    ASSERT_TRUE(m_frame->GetDisplayCutPlaneArray().SetSize(2));
    m_frame->GetDisplayCutPlaneArray()[0] = new XJDisplayCutPlane;
    m_frame->GetDisplayCutPlaneArray()[1] = new XJDisplayCutPlane;
    ASSERT_TRUE(m_frame->GetDisplayIsoSurfaceArray().SetSize(1));
    m_frame->GetDisplayIsoSurfaceArray()[0] = new XJDisplayIsoSurface;
    const XJFramePosition position{0, 0};
    const struct
    {
        int stopAt;
        bool result;
        int calls;
    } cases[] = {{0, true, 3}, {1, false, 1}, {2, false, 2}, {3, false, 3}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.stopAt);
        g_hook = HookLog();
        g_hook.stopAt = c.stopAt;
        EXPECT_EQ(m_frame->Draw(&m_dc, &m_view->GetViewSettings(), &position, true, false),
                  c.result);
        EXPECT_EQ(g_hook.calls, c.calls);
    }
}

// A line trace at y = 0 and a comet at y = 0.2 (points without 3D
// primitives).
bool AnyAtY(const std::vector<Primitive>& drawn, float y)
{
    for (const Primitive& p : drawn)
        for (const XJVector& v : p.vertices)
            if (std::fabs(v.y - y) < 1e-3f)
                return true;
    return false;
}

TEST_F(GlParticleTraceView, CometsComeInTheSecondPass)
{
    ASSERT_NO_FATAL_FAILURE(AddTrace(1, 0));
    ASSERT_NO_FATAL_FAILURE(AddTrace(4, 0));
    const XJFrameDrawRequest request = Request(false);
    const struct
    {
        int pass;
        bool line, comet;
    } cases[] = {{0, true, false}, {1, false, true}, {-1, true, true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pass);
        bool ok = false;
        const std::vector<Primitive> drawn = Draw(&request, c.pass, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(AnyAtY(drawn, 0.0f), c.line);
        EXPECT_EQ(AnyAtY(drawn, 0.2f), c.comet);
    }
}

// Drawn as the view draws the frame, a clip plane keeping x >= 0 cuts the
// traces along -0.8..0.8 in x in either pass: lines and points before the
// parts, comets after them.
TEST_F(GlParticleTraceView, TheClipPlanesCutTheTracesOfBothPasses)
{
    const int styles[] = {1, 2, 4};
    for (int style : styles)
        ASSERT_NO_FATAL_FAILURE(AddTrace(style, 0));
    XJClipPlaneManager* planes = m_frameSet->GetClipPlaneManager();
    const int plane = planes->CreateClipPlane(-1);
    ASSERT_GE(plane, 0);
    planes->GetClipPlane(plane)->SetPlane(1.0f, 0.0f, 0.0f, 0.0f);
    bool ok = false;
    const std::vector<Primitive> drawn = Capture(
        [&] { ok = m_frame->Draw(&m_dc, &m_view->GetViewSettings(), nullptr, false, false); });
    EXPECT_TRUE(ok);
    for (int i = 0; i < 3; ++i)
    {
        SCOPED_TRACE(styles[i]);
        float lo = 1e30f, hi = -1e30f;
        for (const Primitive& p : drawn)
            for (const XJVector& v : p.vertices)
                if (std::fabs(v.y - 0.2f * float(i)) < 1e-3f)
                {
                    lo = std::min(lo, v.x);
                    hi = std::max(hi, v.x);
                }
        EXPECT_GT(lo, -1e-3f);
        EXPECT_NEAR(hi, 0.8f, 1e-3f);
    }
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

} // namespace test_gl_particle_trace_view
