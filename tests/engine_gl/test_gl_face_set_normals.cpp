// How a face set sends its normals: as the stored bytes while the view's
// draw context asks for bytes, otherwise as floats (byte / 127), and the
// view's render setting is what sets that flag.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJORenderSettings.h"
#include "XJOView.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <GL/gl.h>

#include <cmath>
#include <memory>

namespace test_gl_face_set_normals
{

// The current normal: what the last vertex of a draw was sent with.
XJVector CurrentNormal()
{
    GLfloat n[4] = {0, 0, 0, 0};
    glGetFloatv(GL_CURRENT_NORMAL, n);
    return XJVector(n[0], n[1], n[2]);
}

class GlFaceSetNormals : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        ASSERT_NO_FATAL_FAILURE(OpenScene(32));
    }
};

// Normals facing -z are stored as the byte -128, which as a byte normal is
// -1 and as a float -128 / 127: the two paths differ exactly there.
TEST_F(GlFaceSetNormals, TheViewContextsFlagSendsBytesOrFloats)
{
    std::unique_ptr<XJPart> part(gl_test_util::MakeFacePart(
        {{-0.5f, -0.5f, 0}, {0.5f, -0.5f, 0}, {0.0f, 0.5f, 0}}, {{0, 1, 2}}));
    XJDisplayNodes& nodes = *part->GetDisplayNodes();
    nodes.GetPolygonNormals()->SetAll(XJVector(0.0f, 0.0f, -1.0f));
    ASSERT_TRUE(nodes.AllocateNodeNormals(3));
    nodes.GetNodeNormals()->SetAll(XJVector(0.0f, 0.0f, -1.0f));
    ASSERT_EQ(nodes.GetNodeNormals()->GetNormals()[2], -128);
    const XJIFS& ifs = *part->GetPartIFS()->GetIFS();

    // What the driver makes of the byte itself.
    const GLbyte minus[3] = {0, 0, -128};
    glNormal3bv(minus);
    const float asByte = CurrentNormal().z;
    const float asFloat = -128 * 0.007874016f;
    ASSERT_GT(std::fabs(asByte - asFloat), 1e-4f);

    XJColorLegend legend;
    legend.SetTexturedFringes(false);
    legend.SetRange(XJFloatRange(0.0f, 1.0f), false);
    legend.UpdateColorTables();
    const unsigned short colours[1] = {3};

    XJDrawContext view;
    EXPECT_TRUE(view.GetNormalsAsBytes());
    for (bool bytes : {true, false})
        for (bool smooth : {false, true})
            for (bool fringes : {false, true})
            {
                SCOPED_TRACE(::testing::Message() << "bytes " << bytes << " smooth " << smooth
                                                  << " fringes " << fringes);
                view.SetNormalsAsBytes(bytes);
                const GLfloat reset[3] = {0, 0, 0};
                glNormal3fv(reset);
                m_dc.SetLighting(true);
                if (fringes)
                    ifs.DrawFringes(m_dc, view, legend, nodes, colours, 1, 255, false, smooth,
                                    nullptr);
                else
                    ifs.Draw(m_dc, view, nodes, false, smooth, false, nullptr);
                glFinish();
                EXPECT_NEAR(CurrentNormal().z, bytes ? asByte : asFloat, 1e-5f);
            }
}

// The view hands its render setting to its draw context on every draw.
TEST(GlViewNormals, TheRenderSettingReachesTheDrawContext)
{
    GL_TEST_REQUIRE_DISPLAY();
    gl_test_util::GLWindow window;
    ASSERT_TRUE(window.Open(16, 16));
    window.Context()->SetFlag(false);
    XJView view(1);
    view.SetRenderContext(window.Context());
    view.SetViewport(0, 0, 16, 16);
    for (bool bytes : {false, true})
    {
        view.GetViewSettings().GetRenderSettings().SetByteNormals(bytes);
        ASSERT_TRUE(view.Draw(true, false));
        EXPECT_EQ(view.GetDrawContext()->GetNormalsAsBytes(), bytes);
    }
    view.DetachRenderContext();
}

} // namespace test_gl_face_set_normals
