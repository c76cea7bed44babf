// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOBackground.h"
#include "XJODrawContext.h"
#include "XJORenderSettings.h"
#include "XJOValueTypes.h"

#include "gl_draw_fixture.h"
#include "gl_test_util.h"

#include <GL/gl.h>

#include <cstdlib>

namespace test_gl_background
{

// Draws backgrounds and fog into a real 32 by 32 GL context and checks the result through GL
// itself. The background tests go through Paint, which clears to grey, draws and reads one pixel
// back, and ExpectNear compares that pixel within a tolerance. The fog test reads no pixels: it
// calls Apply and then queries the fog state. Both paths issue GL calls directly, so SetUp has to
// attach the context first.
const int kSize = 32;

class GlBackground : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // A fatal assertion inside a called function leaves just that function; the wrapper makes
        // SetUp stop as well instead of going on without a context.
        ASSERT_NO_FATAL_FAILURE(AttachDrawContext(kSize, kSize));
        glViewport(0, 0, kSize, kSize);
        m_dc.SetDefaultState();
    }

    // Draws over grey and returns the colour of pixel (x, y), y upward.
    XJColor Paint(XJBackground& bg, int x, int y)
    {
        glClearColor(0.5f, 0.5f, 0.5f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        bg.Draw(m_dc);
        unsigned char px[4] = {0, 0, 0, 0};
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, px);
        return XJColor(px[0], px[1], px[2]);
    }
};

// Pixel centres sit half a pixel inside the corners, so gradients shift a little.
void ExpectNear(const XJColor& got, const XJColor& want, const char* where)
{
    // In a linear gradient over 32 rows the lowest pixel centre is 1/64 of the way up, so a step
    // of 200 shifts it by about 3. With a middle colour each half has 16 rows and the shift is
    // about 6, still within 12.
    const int tol = 12;
    EXPECT_LE(std::abs(got.r - want.r), tol) << where << " r " << int(got.r);
    EXPECT_LE(std::abs(got.g - want.g), tol) << where << " g " << int(got.g);
    EXPECT_LE(std::abs(got.b - want.b), tol) << where << " b " << int(got.b);
}

TEST_F(GlBackground, GradientsShowTheirCornerAndCentreColours)
{
    // Any two of these colours differ by 200 in at least one channel, so a swapped corner cannot
    // pass the tolerance.
    const XJColor bl(200, 0, 0), br(0, 200, 0), tr(0, 0, 200), tl(200, 200, 0), c(0, 200, 200);
    XJBackground bg;
    bg.SetBottomLeftColor(bl);
    bg.SetBottomRightColor(br);
    bg.SetTopRightColor(tr);
    bg.SetTopLeftColor(tl);
    bg.SetCenterColor(c);
    const int e = kSize - 1;

    // Both reads are in the right-hand column, which shows that the two left colours span the full
    // width and the right ones are ignored.
    bg.SetType(XJBackground::kTopBottom, false); // bottom-left below, top-left above
    ExpectNear(Paint(bg, e, 0), bl, "1 bottom right");
    ExpectNear(Paint(bg, e, e), tl, "1 top right");

    bg.SetType(XJBackground::kTopMiddleBottom, false);
    ExpectNear(Paint(bg, 0, 0), bl, "2 bottom");
    ExpectNear(Paint(bg, e, e), tl, "2 top");
    // Column 3 is far from the centre, so this tells a band across the whole width from a spot in
    // the middle.
    ExpectNear(Paint(bg, 3, kSize / 2), c, "2 middle");

    bg.SetType(XJBackground::kCorners, false);
    ExpectNear(Paint(bg, 0, 0), bl, "3 bottom left");
    ExpectNear(Paint(bg, e, 0), br, "3 bottom right");
    ExpectNear(Paint(bg, e, e), tr, "3 top right");
    ExpectNear(Paint(bg, 0, e), tl, "3 top left");

    bg.SetType(XJBackground::kRadial, false);
    ExpectNear(Paint(bg, 0, 0), bl, "4 bottom left");
    ExpectNear(Paint(bg, e, e), tr, "4 top right");
    ExpectNear(Paint(bg, kSize / 2, kSize / 2), c, "4 centre");
}

TEST_F(GlBackground, SingleAndImagePaintNothingAndLeaveDepthOn)
{
    XJBackground bg;
    bg.SetColor(XJColor(255, 0, 0));
    for (int type : {XJBackground::kSingle, XJBackground::kImage})
    {
        bg.SetType(type, false);
        // An unequal depth after Paint would mean a projection matrix pushed without its pop, or
        // the reverse.
        GLint depthBefore = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthBefore);
        ExpectNear(Paint(bg, kSize / 2, kSize / 2), XJColor(128, 128, 128), "untouched");
        GLint depthAfter = 0;
        glGetIntegerv(GL_PROJECTION_STACK_DEPTH, &depthAfter);
        EXPECT_EQ(depthAfter, depthBefore);
        EXPECT_TRUE(glIsEnabled(GL_DEPTH_TEST));
        // glClear obeys the depth mask, so a mask left off would make later depth clears do
        // nothing.
        GLboolean mask = GL_FALSE;
        glGetBooleanv(GL_DEPTH_WRITEMASK, &mask);
        EXPECT_EQ(mask, GL_TRUE);
    }
}

float FogValue(GLenum name)
{
    // A failed query leaves v alone, and -1 matches none of the values expected here.
    GLfloat v = -1.0f;
    glGetFloatv(name, &v);
    return v;
}

TEST_F(GlBackground, FogEndsFollowTheFarPlane)
{
    XJFog fog;
    fog.SetLinFogStart(5.0f);
    fog.SetLinFogRange(1.0f);
    glDisable(GL_FOG);
    fog.Apply(m_dc, nullptr, 20.0f); // not enabled: nothing
    EXPECT_FALSE(glIsEnabled(GL_FOG));

    fog.SetEnableFog(true);
    struct Row
    {
        bool extends;
        float farDistance;
        float end;
    };
    // The band is 5 to 5 + 1 = 6 unless it extends to the far plane. A far distance of 0 falls
    // back to 6 even when extending.
    const Row rows[] = {
        {true, 20.0f, 20.0f},
        {true, 3.0f, 5.0f}, // far before the start: no band
        {true, 0.0f, 6.0f},
        {false, 20.0f, 6.0f},
    };
    for (const Row& r : rows)
    {
        fog.SetLinFogExtends(r.extends);
        fog.Apply(m_dc, nullptr, r.farDistance);
        EXPECT_TRUE(glIsEnabled(GL_FOG));
        EXPECT_EQ(FogValue(GL_FOG_MODE), float(GL_LINEAR));
        EXPECT_FLOAT_EQ(FogValue(GL_FOG_START), 5.0f);
        EXPECT_FLOAT_EQ(FogValue(GL_FOG_END), r.end) << r.extends << " " << r.farDistance;
    }

    // Mode 7 is outside the known values and ends up as GL_EXP2, like 2. The density 0.35 is not
    // set here, so it is the fog's own default.
    const int modes[][2] = {{1, GL_EXP}, {2, GL_EXP2}, {7, GL_EXP2}};
    for (const auto& m : modes)
    {
        fog.SetFogMode(m[0]);
        fog.Apply(m_dc, nullptr, 20.0f);
        EXPECT_EQ(FogValue(GL_FOG_MODE), float(m[1])) << m[0];
        EXPECT_FLOAT_EQ(FogValue(GL_FOG_DENSITY), 0.35f);
    }

    XJBackground bg;
    bg.SetCenterColor(XJColor(255, 0, 0));
    fog.SetFogColor(XJColor(0, 0, 255));
    GLfloat rgba[4] = {0, 0, 0, 0};
    // Until SetFogColorUseBkgrd(false), the background's centre colour wins over the fog's own:
    // red here, blue after the switch.
    fog.Apply(m_dc, &bg, 20.0f);
    glGetFloatv(GL_FOG_COLOR, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 1.0f);
    EXPECT_FLOAT_EQ(rgba[2], 0.0f);
    fog.SetFogColorUseBkgrd(false);
    fog.Apply(m_dc, &bg, 20.0f);
    glGetFloatv(GL_FOG_COLOR, rgba);
    EXPECT_FLOAT_EQ(rgba[0], 0.0f);
    EXPECT_FLOAT_EQ(rgba[2], 1.0f);
    glDisable(GL_FOG);
}

} // namespace test_gl_background
