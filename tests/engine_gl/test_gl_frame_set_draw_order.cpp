// What a frame set's drawing does around its frame: the view's dithering
// and depth-test switches are in force when the scene is drawn, primitives
// come before the model, and annotations after the application's post-draw
// overlay, so the overlay does not cover them.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOAnnotations.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJOPrimitives.h"
#include "XJORef.h"
#include "XJORenderContext.h"
#include "XJORenderSettings.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <string>

namespace test_gl_frame_set_draw_order
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;
using gl_test_util::RGB;

const int kSize = 32;

// What the scene looked like, and which switches were on, when a probe ran.
struct Probe
{
    int calls = 0;
    RGB centre{0, 0, 0};
    bool depthTest = false;
    bool dither = false;
    void Take()
    {
        ++calls;
        centre = ReadPixel(kSize / 2, kSize / 2);
        depthTest = glIsEnabled(GL_DEPTH_TEST) == GL_TRUE;
        dither = glIsEnabled(GL_DITHER) == GL_TRUE;
    }
};

class ProbePrimitive : public XJPrimitive
{
  public:
    explicit ProbePrimitive(Probe* probe) : m_pProbe(probe) {}
    void Draw(XJDrawContext*, XJView*, XJFrameSet*, const XJMatrix4*) override { m_pProbe->Take(); }
    bool IsInView(const XJVector&, const XJVector&, const XJPartitionerPlanes&, XJView*) override
    {
        return true;
    }

  private:
    Probe* m_pProbe;
};

class ProbeAnnotation : public XJAnnotation
{
  public:
    explicit ProbeAnnotation(Probe* probe) : m_pProbe(probe) {}
    void Draw(XJDrawContext*, XJView*, const XJFrame*) override { m_pProbe->Take(); }
    bool Pick(const XJVector&, const XJFrame*, const XJRaySpecification&, int*, XJVector*,
              float*) override
    {
        return false;
    }
    bool IsInView(const XJVector&, const XJVector&, const XJPartitionerPlanes&, XJView*) override
    {
        return true;
    }

  private:
    Probe* m_pProbe;
};

// The application's overlay: the whole view green.
class OverlayFrameSet : public XJFrameSet
{
  public:
    bool OnPostDraw(XJDrawContext*, const XJViewSettings*, int, bool) override
    {
        glClearColor(0.0f, 1.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        return true;
    }
};

class GlFrameSetDrawOrder : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_fs.Reset(new OverlayFrameSet);
        XJFrame* frame = new XJFrame;
        m_fs->SetNumFrames(1);
        m_fs->SetFrame(0, frame);
        // One red square over the whole view.
        XJPart* part =
            gl_test_util::MakeFacePart({XJVector(-2.0f, -2.0f, 0.0f), XJVector(2.0f, -2.0f, 0.0f),
                                        XJVector(2.0f, 2.0f, 0.0f), XJVector(-2.0f, 2.0f, 0.0f)},
                                       {{0, 1, 2, 3}});
        frame->SetNumParts(1);
        frame->SetPart(0, part);
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        m_fs->AddPartAttributes(a);
        a->m_draw.m_bLighting = false;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        m_view.GetDrawSettings().m_bShowLegend = false;
        m_fs->GetPrimitiveManager()->AddPrimitive(new ProbePrimitive(&m_primitive));
        m_fs->GetAnnotationManager()->AddAnnotation(new ProbeAnnotation(&m_annotation));
    }
    void TearDown() override
    {
        m_fs.Reset();
        GLDrawTest::TearDown();
    }

    void Draw()
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        XJFramePosition position{0, 0};
        ASSERT_TRUE(m_fs->Draw(&m_dc, &m_view, &position, false, false, false));
        glFinish();
    }

    XJRef<OverlayFrameSet> m_fs;
    XJViewSettings m_view;
    Probe m_primitive;
    Probe m_annotation;
};

TEST_F(GlFrameSetDrawOrder, TheViewsDitheringAndDepthTestReachTheScene)
{
    struct Case
    {
        bool dither;
        bool zbuffer;
    };
    const Case cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("dither ") + (c.dither ? "on" : "off") + ", z-buffer " +
                     (c.zbuffer ? "on" : "off"));
        m_view.GetRenderSettings().SetDithering(c.dither);
        m_view.GetRenderSettings().SetUseZbuffer(c.zbuffer);
        const int before = m_primitive.calls;
        ASSERT_NO_FATAL_FAILURE(Draw());
        ASSERT_EQ(m_primitive.calls, before + 1);
        EXPECT_EQ(m_primitive.dither, c.dither);
        EXPECT_EQ(m_primitive.depthTest, c.zbuffer);
    }
}

TEST_F(GlFrameSetDrawOrder, PrimitivesBeforeTheModelAnnotationsAfterTheOverlay)
{
    ASSERT_NO_FATAL_FAILURE(Draw());
    ASSERT_EQ(m_primitive.calls, 1);
    ASSERT_EQ(m_annotation.calls, 1);
    // The model is not drawn yet when the primitives are.
    EXPECT_TRUE(NearColour(m_primitive.centre, 0, 0, 0));
    // The overlay is already there when the annotations are.
    EXPECT_TRUE(NearColour(m_annotation.centre, 0, 255, 0));
    // The annotations are drawn with the default state the hook left.
    EXPECT_TRUE(m_annotation.depthTest);
}

} // namespace test_gl_frame_set_draw_order
