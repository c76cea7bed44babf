// What a lit part leaves in GL's material, drawn through the frame set's
// material lists and without them: the record's colours with its alpha and
// its shininess as the exponent; and the GL state the frame set's lists
// leave behind them (colour material, the unpack alignment).
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJOContextObject.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOPart.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <string>

namespace test_gl_part_material
{

const int kSize = 32;

// Drawing here goes straight through the part. The frame knows its frame set, but the frame set is
// never given the frame, so both are kept and released by the fixture.
class GlPartMaterial : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        // A fatal assertion returns only from the function it stands in. The wrapper makes SetUp
        // stop as well when the scene did not open.
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_frameSet.Reset(new XJFrameSet);
        m_frame.SetFrameSet(m_frameSet.Get());
    }
    void TearDown() override
    {
        // The frame is a plain member and outlives this method, so its part is dropped by hand,
        // while the frame set it points to still exists.
        m_frame.SetNumParts(0);
        m_frameSet.Reset();
        GLDrawTest::TearDown();
    }

    XJRef<XJFrameSet> m_frameSet;
    XJFrame m_frame;
    XJViewSettings m_view;
};

struct Side
{
    float ambient[4], diffuse[4], specular[4], emission[4];
    float shininess;
};

// GL answers material queries for GL_FRONT or GL_BACK, not for both at once, hence one call for
// each side.
Side ReadSide(GLenum face)
{
    Side s = {};
    glGetMaterialfv(face, GL_AMBIENT, s.ambient);
    glGetMaterialfv(face, GL_DIFFUSE, s.diffuse);
    glGetMaterialfv(face, GL_SPECULAR, s.specular);
    glGetMaterialfv(face, GL_EMISSION, s.emission);
    glGetMaterialfv(face, GL_SHININESS, &s.shininess);
    return s;
}

void ExpectColour(const float* got, const XJColorF& c, float alpha, const char* what)
{
    EXPECT_NEAR(c.r, got[0], 1e-6f) << what;
    EXPECT_NEAR(c.g, got[1], 1e-6f) << what;
    EXPECT_NEAR(c.b, got[2], 1e-6f) << what;
    EXPECT_NEAR(alpha, got[3], 1e-6f) << what;
}

// k picks the record's side, 0 for front and 1 for back. The exponent is passed in because it may
// be clamped or belong to the other side.
void ExpectSide(const Side& got, const XJPartMaterial& m, int k, float shininess)
{
    // The alpha byte maps to 0..1: 200 gives about 0.784 and 90 about 0.353. All four colours must
    // carry it.
    const float a = m.m_aAlpha[k] / 255.0f;
    ExpectColour(got.ambient, m.m_aAmbient[k], a, "ambient");
    ExpectColour(got.diffuse, m.m_aDiffuse[k], a, "diffuse");
    ExpectColour(got.specular, m.m_aSpecular[k], a, "specular");
    ExpectColour(got.emission, m.m_aEmissive[k], a, "emission");
    EXPECT_FLOAT_EQ(shininess, got.shininess);
}

// Something no part material holds, so that a value read back was sent.
void ScrambleMaterial()
{
    const float grey[4] = {0.9f, 0.9f, 0.9f, 0.25f};
    for (GLenum name : {GL_AMBIENT, GL_DIFFUSE, GL_SPECULAR, GL_EMISSION})
        glMaterialfv(GL_FRONT_AND_BACK, name, grey);
    glMaterialf(GL_FRONT_AND_BACK, GL_SHININESS, 1.0f);
}

TEST_F(GlPartMaterial, BothPathsSendTheRecordsColoursAlphaAndShininess)
{
    XJPart* part = gl_test_util::MakeFacePart(
        {XJVector(-0.5f, -0.5f, 0.0f), XJVector(0.5f, -0.5f, 0.0f), XJVector(0.5f, 0.5f, 0.0f),
         XJVector(-0.5f, 0.5f, 0.0f)},
        {{0, 1, 2, 3}});
    m_frame.SetNumParts(1);
    m_frame.SetPart(0, part);
    XJFrameSetPartAttributes* attributes = new XJFrameSetPartAttributes;
    m_frameSet->AddPartAttributes(attributes);
    // With mesh and outline off, the lit faces are what is drawn before the material is read back.
    attributes->m_draw.m_bMesh = false;
    attributes->m_draw.m_bOutlineMesh = false;
    ASSERT_TRUE(attributes->m_draw.m_bLighting);
    XJPartMaterial& m = attributes->m_material;
    m.m_aAmbient[0] = XJColorF(0.6f, 0.2f, 0.1f);
    m.m_aDiffuse[0] = XJColorF(0.3f, 0.5f, 0.7f);
    m.m_aSpecular[0] = XJColorF(0.1f, 0.2f, 0.3f);
    m.m_aEmissive[0] = XJColorF(0.05f, 0.1f, 0.15f);
    m.m_aAlpha[0] = 200;
    // Every component of side 1 differs from its counterpart on side 0, so sending the wrong side
    // cannot pass.
    m.m_aAmbient[1] = XJColorF(0.2f, 0.6f, 0.4f);
    m.m_aDiffuse[1] = XJColorF(0.7f, 0.1f, 0.5f);
    m.m_aSpecular[1] = XJColorF(0.25f, 0.35f, 0.45f);
    m.m_aEmissive[1] = XJColorF(0.15f, 0.0f, 0.05f);
    m.m_aAlpha[1] = 90;

    // One-sided rows give the back a byte of 0 yet expect the front's exponent on both faces: {64,
    // 0} must read back as 64 and 64. Two-sided rows keep them apart, as 30 and 128.
    struct Case
    {
        bool displayLists;
        bool twoSided;
        int front, back; // shininess bytes
        float frontGL, backGL;
    } cases[] = {
        {true, false, 10, 0, 10.0f, 10.0f},   {false, false, 10, 0, 10.0f, 10.0f},
        {true, false, 64, 0, 64.0f, 64.0f},   {false, false, 128, 0, 128.0f, 128.0f},
        {true, false, 128, 0, 128.0f, 128.0f}, {false, false, 64, 0, 64.0f, 64.0f},
        // GL takes no exponent above 128.
        {true, false, 200, 0, 128.0f, 128.0f}, {false, false, 255, 0, 128.0f, 128.0f},
        {true, true, 20, 100, 20.0f, 100.0f},  {false, true, 30, 128, 30.0f, 128.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.displayLists ? "lists" : "no lists") +
                     (c.twoSided ? " two-sided " : " ") + std::to_string(c.front));
        m.m_aShininess[0] = uint8_t(c.front);
        m.m_aShininess[1] = uint8_t(c.back);
        m.m_bDifferentFrontAndBack = c.twoSided;
        // The fields are written directly, so the change count is raised by hand to mark the
        // record as altered.
        ++m.m_iChangeCount;
        // The context outlives a single case, so the lists may already exist when a later one adds
        // them. Finding them is then enough.
        ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(m_frameSet->GetID()) ||
                    m_dc.FindFrameSetDisplayLists(m_frameSet->GetID()));
        XJFrameSetDisplayLists* lists = m_dc.FindFrameSetDisplayLists(m_frameSet->GetID());
        ASSERT_TRUE(lists);
        // Emptying the material lists leaves nothing from the previous case to replay, neither its
        // colours nor its choice of display lists.
        lists->m_materialLists.DeleteLists();
        lists->m_materialLists.SetNumLists(0);
        lists->m_materialLists.SetUseDisplayLists(c.displayLists);
        // Colour material on while the lists are compiled, as a fringe
        // drawn before may leave it.
        m_dc.SetColorMaterial(true);
        ASSERT_TRUE(m_frameSet->UpdateDisplayLists(&m_dc, false));
        EXPECT_TRUE(glIsEnabled(GL_COLOR_MATERIAL));
        ScrambleMaterial();
        ASSERT_TRUE(part->Draw(&m_dc, &m_view, false, true, 0));
        glFinish();
        EXPECT_FALSE(glIsEnabled(GL_COLOR_MATERIAL));
        ExpectSide(ReadSide(GL_FRONT), m, 0, c.frontGL);
        // A one-sided material must reach the back face too, so side 0 is expected there.
        ExpectSide(ReadSide(GL_BACK), m, c.twoSided ? 1 : 0, c.backGL);
        EXPECT_EQ(GLenum(GL_NO_ERROR), glGetError());
    }
}

TEST_F(GlPartMaterial, LegendTextureListLeavesTheUnpackAlignment)
{
    XJColorLegend* legend = new XJColorLegend;
    legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
    ASSERT_TRUE(legend->UpdateColorTables());
    m_frameSet->GetColorLegendHandler()->AddLegend(legend);
    const XJRGBImage* image = legend->GetTextureImage();
    ASSERT_TRUE(image);
    // 4 is GL's initial alignment, so 8 and 2 come first: code that merely reset the default would
    // fail on them.
    for (int alignment : {8, 2, 4})
    {
        SCOPED_TRACE(alignment);
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        // glPixelStorei is never compiled into a list but acts at once, and the texels are
        // unpacked while the list is compiled. An alignment set for the upload would therefore
        // outlast it and skew later ones: a 30-byte row is stepped as 32 bytes at 8.
        ASSERT_TRUE(m_frameSet->UpdateDisplayLists(&m_dc, true));
        GLint after = 0;
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &after);
        EXPECT_EQ(alignment, after);
        // The list still holds the whole texture.
        XJFrameSetDisplayLists* lists = m_dc.FindFrameSetDisplayLists(m_frameSet->GetID());
        ASSERT_TRUE(lists && lists->m_legendTextureLists.IsValidIndex(0));
        GLuint texture = 0;
        // A new texture has no image and reports a size of 0 by 0, so the size read below must
        // come from calling the list.
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        lists->m_legendTextureLists.CallList(0);
        GLint width = 0, height = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
        EXPECT_EQ(image->GetSize().first, width);
        EXPECT_EQ(image->GetSize().second, height);
        glBindTexture(GL_TEXTURE_2D, 0);
        glDeleteTextures(1, &texture);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
}

} // namespace test_gl_part_material
