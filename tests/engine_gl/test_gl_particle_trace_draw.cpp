// Particle traces on screen: every impostor program compiles, each style
// draws a three-point trace without a GL error and reaches the pixels, a
// program that will not assemble falls back to lines and points (comets
// draw nothing), and a ray along a segment picks it.
#include "gl_draw_fixture.h"

#include "XJOColorLegend.h"
#include "XJOConstants.h"
#include "XJODerivedObjects.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOParticleTrace.h"
#include "XJOParticleTraceDraw.h"
#include "XJOPick.h"
#include "XJOShaderProgram.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace test_gl_particle_trace_draw
{

using gl_test_util::ReadPixel;

const int kSize = 64;

class GlParticleTraceDraw : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        ASSERT_TRUE(XJShaderProgram::IsGLSLSupported(m_rc));
        m_dc.SetSceneSize(2.0f);
        // Three points along x through the middle of the window, times 0..2.
        ASSERT_TRUE(m_trace.Configure(true, true, false, false, 3));
        const float xs[3] = {-0.8f, 0.0f, 0.8f};
        for (int i = 0; i < 3; ++i)
        {
            ASSERT_EQ(m_trace.AddPoint(XJVector(xs[i], 0.01f, 0.0f)), i);
            m_trace.SetTime(i, float(i));
            m_trace.SetPointScalar(i, float(i) / 2.0f);
        }
        XJFloatRange range(0.0f, 1.0f);
        m_legend.SetRange(range, true);
        ASSERT_TRUE(m_trace.UpdateColorIndices(&m_legend));
        m_info.m_fCurrentTime = 2.0f;
        m_info.m_fTimeMin = 0.0f;
        m_info.m_fTimeMax = 2.0f;
        m_info.m_bUseShaderCylinders = true;
    }

    XJParticleTraceAttributes Attributes(int style, bool threeD) const
    {
        XJParticleTraceAttributes a;
        a.m_bShowTrace = true;
        a.m_bShowStartPosition = false;
        a.m_bShowTail = false;
        a.m_bIncremental = false;
        a.m_iDrawStyle = style;
        a.m_bDraw3DPrimitives = threeD;
        a.m_color = XJColor(255, 0, 0);
        a.m_iLineWidth = 3;
        a.m_iPointSize = 3;
        a.m_bFringes = false;
        a.m_bVectors = false;
        a.m_fFeatureSize = 0.1f;
        a.m_bRelativeFeatureSize = false;
        a.m_iEmitFactor = 0;
        a.m_bShowHalo = false;
        a.m_fCometLength = 0.2f;
        return a;
    }

    // Clears, draws and ends the programs; the centre pixel afterwards.
    gl_test_util::RGB DrawOnce(const XJParticleTraceAttributes& a, const XJColorLegend* legend)
    {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        XJParticleTraceDrawInfo info = m_info;
        info.m_pColorLegend = legend;
        XJParticleTraceDrawer::Draw(&m_dc, m_trace, a, info);
        XJParticleTraceDrawer::EndShaderPrograms(&m_dc);
        glFinish();
        return ReadPixel(kSize / 2, kSize / 2);
    }

    XJDisplayParticleTrace m_trace;
    XJColorLegend m_legend;
    XJParticleTraceDrawInfo m_info;
};

TEST_F(GlParticleTraceDraw, EveryProgramAssemblesAndEveryStyleDraws)
{
    // Every combination of halo, fringes and radius mapping for the three
    // impostor kinds.
    for (int style : {1, 2, 4})
        for (int mod = 0; mod < 8; ++mod)
        {
            XJParticleTraceAttributes a = Attributes(style, true);
            a.m_bShowHalo = (mod & 1) != 0;
            a.m_bFringes = (mod & 2) != 0;
            a.m_bRadiusMapping = (mod & 4) != 0;
            if (style != 1 && a.m_bRadiusMapping)
                continue;
            const gl_test_util::RGB c = DrawOnce(a, &m_legend);
            EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << style << " " << mod;
            // Fringe colours come from the frame set's legend texture, which
            // this scene has not got: only the trace colour is looked for.
            if (!a.m_bFringes)
            {
                EXPECT_GT(c.r, 40) << "style " << style << " mod " << mod;
            }
        }
    XJShaderProgramINPArray* programs = m_dc.GetShaderPrograms();
    ASSERT_NE(programs, nullptr);
    std::vector<int> ids;
    for (int i = 10010; i <= 10013; ++i)
        ids.push_back(i);
    for (int i = 10020; i <= 10027; ++i)
        ids.push_back(i);
    for (int i = 10030; i <= 10033; ++i)
        ids.push_back(i);
    for (int id : ids)
    {
        const int index = programs->IndexOfID(id);
        ASSERT_GE(index, 0) << id;
        XJShaderProgram* p = programs->GetAt(index);
        EXPECT_TRUE(p->IsAssembled()) << id << ": " << ~p->GetLastMessage();
        EXPECT_FALSE(p->IsInUseOn(m_rc)) << id;
    }
    EXPECT_EQ(~programs->GetAt(programs->IndexOfID(10027))->GetName(),
              std::string("CylinderShaderProgram (mod 7)"));

    // The fixed pipeline: lines, points, tubes and ribbons in the trace
    // colour (lighting tints tubes, so only red is asked of them).
    for (int style : {1, 2, 3, 4})
    {
        const gl_test_util::RGB c = DrawOnce(Attributes(style, false), nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << style;
        EXPECT_TRUE(gl_test_util::NearColour(c, 255, 0, 0, 8)) << "flat style " << style;
    }
    for (int style : {1, 3})
    {
        XJParticleTraceAttributes a = Attributes(style, true);
        ASSERT_TRUE(m_trace.ComputeTessellatedGeometry(a, nullptr, nullptr, 2.0f));
        ASSERT_NE(m_trace.GetGeometry(), nullptr);
        XJParticleTraceDrawInfo info = m_info;
        info.m_bUseShaderCylinders = false;
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        XJParticleTraceDrawer::Draw(&m_dc, m_trace, a, info);
        glFinish();
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << style;
        const gl_test_util::RGB c = ReadPixel(kSize / 2, kSize / 2);
        EXPECT_GT(c.r, 40) << "tessellated style " << style;
        EXPECT_LT(c.g, c.r);
    }
}

// A trace drawn wide or with big points leaves the default width and size
// to whatever is drawn after it (part outlines, legend borders).
TEST_F(GlParticleTraceDraw, WideLinesAndBigPointsEndWithTheTrace)
{
    for (const bool tail : {false, true})
        for (int style : {1, 2})
        {
            XJParticleTraceAttributes a = Attributes(style, false);
            a.m_iLineWidth = 4;
            a.m_iPointSize = 5;
            if (tail)
            {
                a.m_bShowTail = true;
                a.m_iTailDrawStyle = style;
                a.m_iTailLineWidth = 4;
                a.m_iTailPointSize = 5;
            }
            DrawOnce(a, nullptr);
            GLfloat width = 0.0f, size = 0.0f;
            glGetFloatv(GL_LINE_WIDTH, &width);
            glGetFloatv(GL_POINT_SIZE, &size);
            EXPECT_EQ(width, 1.0f) << "style " << style << " tail " << tail;
            EXPECT_EQ(size, 1.0f) << "style " << style << " tail " << tail;
        }
}

TEST_F(GlParticleTraceDraw, ProgramsThatFailFallBackToLinesAndPoints)
{
    // Programs that cannot compile, registered under every id.
    XJShaderProgramINPArray* programs = m_dc.GetShaderPrograms();
    ASSERT_NE(programs, nullptr);
    for (int base : {10010, 10020, 10030})
    {
        auto* p = new XJShaderProgram(base, XJString("broken"));
        p->SetFragmentShader(XJShaderSource(XJShaderSource::kFragment, XJString("broken.frag"),
                                            XJString("void main() { this is not GLSL }\n")));
        ASSERT_TRUE(programs->Add(p));
    }
    for (int style : {1, 2})
    {
        const XJParticleTraceAttributes a = Attributes(style, true);
        EXPECT_FALSE(XJParticleTraceDrawer::PrepareShaderProgram(&m_dc, a, nullptr, nullptr));
        const gl_test_util::RGB c = DrawOnce(a, nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR)) << style;
        EXPECT_TRUE(gl_test_util::NearColour(c, 255, 0, 0, 8)) << "fallback style " << style;
    }
    // The failure is kept: the program is not tried again.
    XJShaderProgram* cylinders = programs->GetAt(programs->IndexOfID(10020));
    EXPECT_FALSE(cylinders->IsAssembled());
    EXPECT_GT(cylinders->GetLastMessage().GetLength(), 0);

    const gl_test_util::RGB comet = DrawOnce(Attributes(4, true), nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(gl_test_util::NearColour(comet, 0, 0, 0, 0)) << "comets have no fallback";
}

TEST_F(GlParticleTraceDraw, IncrementalTraceBeforeItsStartDrawsOnlyTheMarkers)
{
    XJParticleTraceAttributes a = Attributes(1, false);
    a.m_bIncremental = true;
    m_info.m_fCurrentTime = -1.0f;
    // The magenta marker sits on the first point, away from the centre.
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    XJParticleTraceDrawer::Draw(&m_dc, m_trace, a, m_info);
    glFinish();
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(kSize / 2, kSize / 2), 0, 0, 0, 0));
    const int firstX = int((-0.8f + 1.0f) * 0.5f * kSize);
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(firstX, kSize / 2), 255, 128, 255, 2));
}

// Shader cylinders with the direction arrows cache one arrow texture per
// draw context, registered under 1234 with the kind of its own.
// The cylinder and comet programs read the direction arrows from texture
// unit 1; once they end, unit 1 holds no texture and unit 0 is active again.
TEST_F(GlParticleTraceDraw, EndingTheProgramsUnbindsTheArrowUnit)
{
    XJOGLExtensions* ext = m_rc->GetGLExtensions();
    ASSERT_NE(ext, nullptr);
    for (int style : {1, 4})
    {
        XJParticleTraceAttributes a = Attributes(style, true);
        a.m_bShowDirectionTexture = true;
        DrawOnce(a, nullptr);
        GLint active = 0;
        glGetIntegerv(GL_ACTIVE_TEXTURE, &active);
        EXPECT_EQ(active, GLint(GL_TEXTURE0)) << "style " << style;
        ext->glActiveTexture(GL_TEXTURE1);
        GLint bound = -1;
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        ext->glActiveTexture(GL_TEXTURE0);
        EXPECT_EQ(bound, 0) << "style " << style;
    }
}

TEST_F(GlParticleTraceDraw, DirectionArrowsCacheOneTextureOfItsKind)
{
    XJParticleTraceAttributes a = Attributes(1, true);
    a.m_bShowDirectionTexture = true;
    DrawOnce(a, nullptr);
    DrawOnce(a, nullptr);
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    ASSERT_EQ(m_dc.GetNumContextObjects(), 1);
    XJContextObject* cached = m_dc.GetContextObject(0);
    EXPECT_EQ(cached->GetKey(), 1234);
    EXPECT_EQ(cached->GetTypeId(), 102);
    EXPECT_EQ(cached->GetTypeId(), int(XJ_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE));
    EXPECT_EQ(~cached->GetName(), std::string("Particle Trace Texture Object"));
    auto* texture = dynamic_cast<XJParticleTraceTextureContext*>(
        m_dc.FindContextObject(1234, XJ_CONTEXT_OBJECT_PARTICLE_TRACE_TEXTURE));
    ASSERT_NE(texture, nullptr);
    EXPECT_NE(texture->GetTextureName(), 0u);
}

TEST_F(GlParticleTraceDraw, PickFindsTheSegmentAndTheHitPoint)
{
    XJParticleTraceAttributes a = Attributes(1, false);
    XJRaySpecification ray;
    ray.rayPoint = XJVector(0.4f, 0.0f, 5.0f);
    ray.rayVect = XJVector(0.0f, 0.0f, -1.0f);
    XJPickResult result;
    ASSERT_TRUE(XJParticleTraceDrawer::Pick(m_trace, a, ray, result, 2.0f, 2.0f));
    ASSERT_EQ(result.GetNumItems(), 1);
    const XJPickItem* item = result.GetFirstItem();
    EXPECT_EQ(item->m_nPartType, 99);
    EXPECT_EQ(item->m_element.first, 1);
    EXPECT_NEAR(item->m_coordinate.x, 0.4f, 1e-4f);
    EXPECT_NEAR(item->m_coordinate.y, 0.01f, 1e-4f);
    EXPECT_NEAR(item->m_fDistance, 5.0f - 0.1f, 1e-3f);

    // An incremental trace at time 0.5 only reaches point 0: the second
    // segment is not there yet.
    a.m_bIncremental = true;
    XJPickResult early;
    EXPECT_FALSE(XJParticleTraceDrawer::Pick(m_trace, a, ray, early, 0.5f, 2.0f));
    // Outside the feature radius nothing is hit.
    ray.rayPoint = XJVector(0.4f, 0.5f, 5.0f);
    XJPickResult away;
    EXPECT_FALSE(XJParticleTraceDrawer::Pick(m_trace, Attributes(1, false), ray, away, 2.0f, 2.0f));
}

TEST_F(GlParticleTraceDraw, FrameSetDrawsTheShownTracesOfTheFrame)
{
    // One frame holding one computed trace, as frame generation leaves it.
    XJFrameSet* fs = new XJFrameSet;
    fs->SetNumFrames(1);
    XJFrame* frame = new XJFrame;
    frame->SetFrameSet(fs);
    frame->SetFrameID(0);
    fs->SetFrame(0, frame);
    XJParticleTraceManager* manager = fs->GetParticleTraceManager();
    const int index = manager->Add(-1);
    ASSERT_EQ(index, 0);
    *manager->GetAttributes(0) = Attributes(1, false);
    ASSERT_TRUE(frame->SyncDisplayParticleTraces(&manager->GetParticleTraceList()));
    ASSERT_EQ(frame->GetNumDisplayParticleTraces(), 1);
    XJDisplayParticleTrace* display = frame->GetDisplayParticleTrace(0);
    ASSERT_NE(display, nullptr);
    ASSERT_TRUE(display->Configure(true, false, false, false, 3));
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_EQ(display->AddPoint(m_trace.GetPoint(i)), i);
        display->SetTime(i, float(i));
    }

    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fs->DrawParticleTraces(&m_dc, 0, 2.0f);
    glFinish();
    EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(kSize / 2, kSize / 2), 255, 0, 0, 8));

    // A trace shown in no way is not drawn.
    XJParticleTraceAttributes* a = manager->GetAttributes(0);
    a->m_bShowTrace = false;
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fs->DrawParticleTraces(&m_dc, 0, 2.0f);
    glFinish();
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(kSize / 2, kSize / 2), 0, 0, 0, 0));

    // A transient trace is drawn over every frame; an empty frame slot
    // among them has no piece and is passed over.
    a->m_bShowTrace = true;
    manager->GetParticleTrace(0)->SetTransient(true);
    ASSERT_TRUE(fs->SetNumFrames(2));
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    fs->DrawParticleTraces(&m_dc, 0, 2.0f);
    glFinish();
    EXPECT_TRUE(gl_test_util::NearColour(ReadPixel(kSize / 2, kSize / 2), 255, 0, 0, 8));
    delete fs;
}

namespace test_gl_particle_trace_draw_ref
{
float SmoothStep(float e0, float e1, float x)
{
    const float t = std::min(1.0f, std::max(0.0f, (x - e0) / (e1 - e0)));
    return t * t * (3.0f - 2.0f * t);
}
} // namespace test_gl_particle_trace_draw_ref

// The sphere at the middle point, 16 pixels in radius, read along the
// column above its centre. A reference column drawn without halo and with
// smooth factor 0 gives the lit colour at each disc coordinate r; the halo
// mixes it toward white by smoothstep(1 - f, 1, r (1 + halo)) and the smooth
// factor fades it over the black background by
// 1 - smoothstep(1 - f, 1 + f, r^2). The sphere's centre lies 0.32 pixels
// above the bottom of its pixel row (y = 0.01); where the colour changes
// fast, a pixel may sample r up to half a pixel off its centre.
TEST_F(GlParticleTraceDraw, HaloAndSmoothFactorMatchTheReferencePixels)
{
    using test_gl_particle_trace_draw_ref::SmoothStep;
    const int radius = 16;
    const float centre = (0.01f + 1.0f) * 0.5f * float(kSize) - float(kSize / 2);
    auto column = [&](bool showHalo, float halo, float smooth)
    {
        XJParticleTraceAttributes a = Attributes(2, true);
        a.m_fFeatureSize = float(radius) * 2.0f / float(kSize);
        a.m_bShowHalo = showHalo;
        a.m_fHaloSize = halo;
        a.m_fSmoothFactor = smooth;
        DrawOnce(a, nullptr);
        EXPECT_EQ(glGetError(), GLenum(GL_NO_ERROR));
        std::vector<gl_test_util::RGB> pixels;
        for (int dy = 0; dy < radius + 4; ++dy)
            pixels.push_back(ReadPixel(kSize / 2, kSize / 2 + dy));
        return pixels;
    };
    const std::vector<gl_test_util::RGB> plain = column(false, 0.0f, 0.0f);
    ASSERT_GT(plain[0].r, 200);
    // The lit colour at a fractional row of the reference column.
    auto lit = [&](float at, int channel)
    {
        at = std::min(std::max(at, 0.0f), float(radius - 1));
        const int row = std::min(int(at), radius - 2);
        const float w = at - float(row);
        const gl_test_util::RGB& a = plain[size_t(row)];
        const gl_test_util::RGB& b = plain[size_t(row + 1)];
        const int va = channel == 0 ? a.r : a.g, vb = channel == 0 ? b.r : b.g;
        return float(va) + w * float(vb - va);
    };
    struct Case
    {
        bool showHalo;
        float halo;
        float smooth;
    };
    const Case cases[] = {{false, 0.0f, 0.3f}, {false, 0.0f, 0.5f}, {true, 0.2f, 0.2f},
                          {true, 0.4f, 0.1f}};
    for (const Case& c : cases)
    {
        const std::vector<gl_test_util::RGB> got = column(c.showHalo, c.halo, c.smooth);
        int changed = 0;
        for (int dy = 0; dy < radius + 4; ++dy)
        {
            const gl_test_util::RGB& g = got[size_t(dy)];
            if (float(dy) + 0.5f - centre >= float(radius) + 0.5f)
            {
                EXPECT_TRUE(gl_test_util::NearColour(g, 0, 0, 0, 0)) << dy;
                continue;
            }
            for (int channel = 0; channel < 2; ++channel)
            {
                float lo = 1e9f, hi = -1e9f;
                for (float shift : {-0.5f, 0.0f, 0.5f})
                {
                    // Distance of the pixel's centre from the sphere's centre.
                    const float at = float(dy) + 0.5f - centre + shift;
                    const float r = std::min(at / float(radius), 1.0f);
                    const float white =
                        c.showHalo ? SmoothStep(1.0f - c.smooth, 1.0f, r * (1.0f + c.halo)) : 0.0f;
                    const float alpha =
                        r >= 1.0f ? 0.0f
                                  : 1.0f - SmoothStep(1.0f - c.smooth, 1.0f + c.smooth, r * r);
                    const float e = (lit(at - 0.5f + centre, channel) * (1.0f - white) +
                                     255.0f * white) *
                                    alpha;
                    lo = std::min(lo, e);
                    hi = std::max(hi, e);
                }
                const int v = channel == 0 ? g.r : g.g;
                EXPECT_GE(v, int(lo) - 6) << "halo " << c.showHalo << " " << c.halo << " smooth "
                                          << c.smooth << " row " << dy << " channel " << channel;
                EXPECT_LE(v, int(hi) + 6) << "halo " << c.showHalo << " " << c.halo << " smooth "
                                          << c.smooth << " row " << dy << " channel " << channel;
            }
            const gl_test_util::RGB& same = plain[size_t(dy)];
            if (std::abs(g.r - same.r) + std::abs(g.g - same.g) > 6)
                ++changed;
        }
        // Each setting visibly changes some of the rim, and the centre
        // stays as the reference drew it.
        EXPECT_GT(changed, 0) << c.showHalo << " " << c.halo << " " << c.smooth;
        EXPECT_TRUE(gl_test_util::NearColour(got[0], plain[0].r, plain[0].g, plain[0].b, 2));
    }
}

} // namespace test_gl_particle_trace_draw
