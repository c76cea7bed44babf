// Drawing a frame by pixels: part draw styles with mesh and outlines,
// fringes from the legend, hidden and depth-only passes, the sorted
// transparent pass, mirror copies and clip planes.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOClipPlanes.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOLabelDrawer.h"
#include "XJOMirrorHandler.h"
#include "XJOPartContourLines.h"
#include "XJOPartCtxObj.h"
#include "XJOPartItemColors.h"
#include "XJOFrameSetSettings.h"
#include "XJONumericArrays.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJORGBImage.h"
#include "XJORef.h"
#include "XJOShaderProgram.h"
#include "XJOTrace.h"
#include "XJOViewSettings.h"

#include "gl_draw_fixture.h"
#include "gl_feedback_util.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <vector>

namespace test_gl_frame_draw
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

// Draws small flat parts through a frame or a frame set and checks single pixels, or the culling
// decisions taken before drawing. The fixture holds one frame tied to one frame set: parts go into
// the frame's slots, while their colours, styles and fringe settings go into attribute records of
// the frame set at the same positions. A typical test clears the window, adds parts with AddPart,
// optionally adds a result with its legend, draws and reads pixels. The view spans -1 to 1 over 64
// pixels, so x = -0.5 lies at column 16.
const int kSize = 64;

// A part over the given corners (x, y pairs at height z), polygons as
// node lists.
XJPart* MakePart(const std::vector<float>& xy, float z,
                 const std::vector<std::vector<int>>& polygons)
{
    // The list is read in pairs and an odd last number is ignored. The polygons index the
    // resulting points: pair 0 is node 0, pair 1 is node 1.
    std::vector<XJVector> positions;
    for (size_t i = 0; i + 1 < xy.size(); i += 2)
        positions.push_back(XJVector(xy[i], xy[i + 1], z));
    return gl_test_util::MakeFacePart(positions, polygons);
}

// Two quads side by side over [-0.5, 0.5]^2, split at x = 0.
XJPart* TwoQuads(float z)
{
    // Nodes 0 to 2 form the lower row and 3 to 5 the upper one. Nodes 1 and 4 are shared, which
    // makes x = 0 an inner edge that outline drawing leaves out.
    return MakePart({-0.5f, -0.5f, 0.0f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.0f, 0.5f, 0.5f, 0.5f},
                    z, {{0, 1, 4, 3}, {1, 2, 5, 4}});
}

class GlFrameDraw : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        // The parallel order has its own test.
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frameSet.Reset(new XJFrameSet);
        // The frame finds its attributes, legends, clip planes and mirrors through this link, so
        // it is made before any part is added.
        m_frame.SetFrameSet(m_frameSet.Get());
        // Green mesh and blue outline differ from the part colours used with them, so a pixel
        // tells which pass drew it.
        m_drawSettings().m_meshColor = XJColor(0, 255, 0);
        m_drawSettings().m_outlineMeshColor = XJColor(0, 0, 255);
    }
    void TearDown() override
    {
        // The frame is a plain member that outlives the frame set and the window, so its parts are
        // dropped while both still exist.
        m_frame.SetNumParts(0);
        m_frameSet.Reset();
        GLDrawTest::TearDown();
    }

    XJViewDrawSettings& m_drawSettings() { return m_view.GetDrawSettings(); }

    // Part slot i with its own attribute record: unlit, in the given colour.
    XJFrameSetPartAttributes* AddPart(XJPart* part, float r, float g, float b, int style)
    {
        // The new slot and the new record get the same index because both lists grow by one. A
        // test that empties one has to empty the other, or slot 0 would meet an old record.
        // Callers leave the part to the frame and do not delete it.
        const int i = m_frame.GetNumParts();
        m_frame.SetNumParts(i + 1);
        m_frame.SetPart(i, part);
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        m_frameSet->AddPartAttributes(a);
        // Without lighting the pixel shows the material colour unchanged, so tests can compare it
        // exactly.
        a->m_draw.m_bLighting = false;
        a->m_draw.m_iDrawStyle = style;
        // Three pixels wide, a node's point reaches the pixels on both sides of a column border,
        // such as 15 and 16.
        a->m_draw.m_iPointSize = 3;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_material.m_aAmbient[0] = XJColorF(r, g, b);
        a->m_material.m_aDiffuse[0] = XJColorF(r, g, b);
        return a;
    }

    // A black window and a frame set without parts, attributes or legends.
    void ResetScene()
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        // The Fringes pointers returned for earlier legends are invalid from here on.
        m_frameSet->GetColorLegendHandler()->DeleteAllLegends();
    }

    // Drawn as shrunken elements, shrunk half way to their centres.
    XJFrameSetPartAttributes* AddShrunkenPart(XJPart* part, float r, float g, float b)
    {
        // With factor 0.5 a square from 16 to 48 shrinks to 24 to 40, so pixel (20, 20) turns to
        // background while the centre stays covered.
        XJFrameSetPartAttributes* a = AddPart(part, r, g, b, 0);
        a->m_draw.m_bShrunkenElements = true;
        a->m_draw.m_fShrinkFactor = 0.5f;
        return a;
    }

    // The per-part buffer records of the frame set, one per part slot.
    // The frame's own record, with buffers allowed as the frame set allows
    // them when it draws a frame it holds.
    XJFrameSetCtxObj* AddContext()
    {
        XJFrameSetCtxObj* context = new XJFrameSetCtxObj(m_frameSet->GetID());
        // Sized from the frame's current slots, so the parts have to be added first. The result is
        // null if the context refuses the record or its size.
        if (!m_dc.AddFrameSetContext(context) || !context->SetNumParts(m_rc, m_frame.GetNumParts()))
            return nullptr;
        // Allows buffers for this record; the view's m_bUseVertexBuffers decides as well, so a
        // test can switch them off there.
        context->SetUseVBOs(true);
        return context;
    }

    // For a frame that the frame set holds itself: its part is set directly, and this record has
    // to land at the part's index.
    XJFrameSetPartAttributes* AddPartAttributesOnly(float r, float g, float b)
    {
        XJFrameSetPartAttributes* a = new XJFrameSetPartAttributes;
        m_frameSet->AddPartAttributes(a);
        a->m_draw.m_bLighting = false;
        a->m_material.m_aAmbient[0] = XJColorF(r, g, b);
        return a;
    }

    bool DrawFrame()
    {
        const bool ok = m_frame.Draw(&m_dc, &m_view, nullptr, false, false);
        // Waits for the drawing to end before a test reads pixels. The frame's result is handed
        // on, so callers still check it.
        glFinish();
        return ok;
    }

    XJRef<XJFrameSet> m_frameSet;
    XJFrame m_frame;
    XJViewSettings m_view;
};

// Pixel centres: x = 0 falls between columns 31 and 32, the quad edges
// x = -0.5 and 0.5 between 15|16 and 47|48.
bool AnyOf(int x0, int x1, int y, int r, int g, int b)
{
    // A line on the border of two columns may be drawn into either one, so both are accepted. The
    // range is inclusive, and one match is enough.
    for (int x = x0; x <= x1; ++x)
        if (NearColour(ReadPixel(x, y), r, g, b))
            return true;
    return false;
}

TEST_F(GlFrameDraw, DrawStylesWithMeshOn)
{
    // Row 40 lies at y = 0.27, away from corners and from the quads' centres, so a hit there
    // belongs to an edge or a face and not to a node's point.
    struct Case
    {
        int style;
        bool centreFilled; // inside a quad
        bool splitLine;    // the inner edge at x = 0
        bool boundaryLine; // the outer edge at x = -0.5
        bool cornerPoint;
    } cases[] = {
        {0, true, true, true, true},     // faces, mesh lines in green over them
        {1, false, true, true, true},    // every edge in the part colour
        {2, false, false, false, true},  // the nodes only
        {3, false, false, true, true},   // outline edges only
        {4, false, true, true, true},    // all edges over depth-only faces
        {5, false, false, false, false}, // only the depth buffer
        {6, false, false, true, true},   // outline over depth-only faces
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.style);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        // Emptied along with the parts, so that the record added next is again the one for slot 0.
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a = AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, c.style);
        a->m_draw.m_bMesh = true;
        ASSERT_TRUE(DrawFrame());
        // Mesh lines are green over faces (style 0), edges otherwise red.
        const int lineG = c.style == 0 ? 255 : 0;
        const int lineR = c.style == 0 ? 0 : 255;
        EXPECT_EQ(c.centreFilled, NearColour(ReadPixel(24, 40), 255, 0, 0));
        if (!c.centreFilled)
        {
            // An unfilled centre has to be background. Checking just for not red would let a stray
            // green or blue pass.
            EXPECT_TRUE(NearColour(ReadPixel(24, 40), 0, 0, 0));
        }
        // The split line separates all edges from outline edges: both quads share it, so styles 3
        // and 6 must not show it.
        EXPECT_EQ(c.splitLine, AnyOf(31, 32, 40, lineR, lineG, 0));
        EXPECT_EQ(c.boundaryLine, AnyOf(15, 16, 40, lineR, lineG, 0));
        EXPECT_EQ(c.cornerPoint,
                  AnyOf(15, 16, 16, lineR, lineG, 0) || AnyOf(15, 16, 15, lineR, lineG, 0));
    }
}

TEST_F(GlFrameDraw, HiddenStyleHidesThePartBehind)
{
    AddPart(TwoQuads(-1.0f), 1.0f, 0.0f, 0.0f, 0);
    AddPart(MakePart({-0.2f, -0.2f, 0.2f, -0.2f, 0.2f, 0.2f, -0.2f, 0.2f}, 1.0f, {{0, 1, 2, 3}}),
            0.0f, 1.0f, 0.0f, 5);
    ASSERT_TRUE(DrawFrame());
    // The covering part is listed second, yet it hides the first: its depth has to be written
    // before the other part's faces are drawn. Drawing strictly in list order would leave red
    // here.
    EXPECT_TRUE(NearColour(ReadPixel(32, 32), 0, 0, 0)); // behind the hidden part
    EXPECT_TRUE(NearColour(ReadPixel(20, 20), 255, 0, 0));
}

TEST_F(GlFrameDraw, NoneStyleDrawsOutlineOverADepthOnlyFace)
{
    AddPart(TwoQuads(-1.0f), 1.0f, 0.0f, 0.0f, 0);
    AddPart(MakePart({-0.25f, -0.25f, 0.25f, -0.25f, 0.25f, 0.25f, -0.25f, 0.25f}, 1.0f,
                     {{0, 1, 2, 3}}),
            0.0f, 1.0f, 1.0f, 6);
    ASSERT_TRUE(DrawFrame());
    EXPECT_TRUE(NearColour(ReadPixel(32, 32), 0, 0, 0));
    // The outline keeps its colour although the face inside it writes depth alone. x = -0.25 falls
    // at column 24, so the line is in 23 or 24.
    EXPECT_TRUE(AnyOf(23, 24, 32, 0, 255, 255)); // its outline at x = -0.25
    EXPECT_TRUE(NearColour(ReadPixel(18, 18), 255, 0, 0));
}

// A per-element result on the two quads through a result legend of the
// frame set.
struct Fringes
{
    // Both pointers are borrowed: the legend handler holds the legend and the part holds the
    // result, so they are valid until the scene is reset.
    XJColorLegend* legend;
    XJPartScalarResult* result;
};

Fringes AddFringes(XJFrameSet* frameSet, XJPart* part, const std::vector<float>& values,
                   XJResultMapping mapping, bool textured)
{
    Fringes f;
    f.legend = new XJColorLegend;
    f.legend->SetTexturedFringes(textured);
    // The same ID is given to the result below; it is what connects a part's values to their
    // legend.
    f.legend->SetResultID(XJResultID(7, 0));
    f.legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
    // Has to follow the settings above, since the colour tables are made from them, and has to
    // come before the fringe colours at the end.
    f.legend->UpdateColorTables();
    frameSet->GetColorLegendHandler()->AddLegend(f.legend);
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    data->SetMapping(mapping);
    XJFloatArray array;
    // The array's own count is the next free index, so each SetGrow appends one value.
    for (float v : values)
        array.SetGrow(array.GetNumItems(), v);
    data->SetValues(array);
    f.result = new XJPartScalarResult;
    f.result->SetResultID(XJResultID(7, 0));
    f.result->SetDataPartResult(data);
    part->SetScalarResult(f.result);
    // Turns the values into colour indices of this legend. A later change to the range or the
    // values would need this call again.
    f.result->UpdateFringeColors(*f.legend, *part);
    return f;
}

// An item legend of the frame set whose undefined colour (200, 40, 150)
// is the colour of every item without a level.
XJColorLegend* AddItemLegend(XJFrameSet* frameSet)
{
    XJColorLegend* items = new XJColorLegend;
    // An item legend colours by what an item is and not by a result value, so it can stand beside
    // a result legend in the same handler.
    items->SetLegendType(XJColorLegend::kItemLegend);
    items->SetTexturedFringes(false);
    items->SetUndefinedColor(XJColor(200, 40, 150));
    items->UpdateColorTables();
    frameSet->GetColorLegendHandler()->AddLegend(items);
    return items;
}

// What the frame set's display lists would hold for the legend: its
// texture, sampled without filtering.
void UploadLegendTexture(XJDrawContext& dc, int frameSetID, const XJColorLegend& legend)
{
    ASSERT_TRUE(dc.AddFrameSetDisplayLists(frameSetID));
    ASSERT_TRUE(dc.SelectFrameSetDisplayLists(frameSetID));
    XJDisplayListArray& lists = dc.GetCurrentFrameSetDisplayLists()->m_legendTextureLists;
    // The legend's place in the handler picks its list, so it has to be added before this call.
    // Slot 2, for example, needs three lists.
    const int h = legend.GetHandlerIndex();
    ASSERT_TRUE(lists.SetNumLists(h + 1));
    ASSERT_TRUE(lists.GenerateLists());
    lists.SetUseDisplayLists(true);
    const XJRGBImage* image = legend.GetTextureImage();
    ASSERT_TRUE(image && image->GetDataConst());
    const XJIntPair size = image->GetSize();
    const GLenum format = image->GetBytesPerPixel() == 4 ? GL_RGBA : GL_RGB;
    // Rows are tightly packed. An RGB row of one pixel takes 3 bytes, and the default alignment of
    // 4 would read the next row one byte late.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Compiling stores a copy of the image in the list. The texture is set when drawing later
    // calls the list, not here.
    glNewList(lists.GetListID(h), GL_COMPILE);
    // The default minifying filter expects mipmaps, and with a single level the texture would be
    // incomplete and not applied. Nearest sampling also keeps neighbouring legend colours from
    // mixing.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GLint(format), size.first, size.second, 0, format,
                 GL_UNSIGNED_BYTE, image->GetDataConst());
    glEndList();
}

TEST_F(GlFrameDraw, FringesTakeTheLegendColourOfTheirValue)
{
    // The largest finite float marks a missing value. It has to come out in the colour of index 0
    // and not as the top of the range.
    const float undefined = 3.4028235e38f;
    struct Case
    {
        bool textured;
        XJResultMapping mapping;
        std::vector<float> values; // per element, or per node
    } cases[] = {
        {false, XJ_RM_PER_ELEMENT, {0.1f, undefined}},
        {true, XJ_RM_PER_ELEMENT, {0.1f, undefined}},
        {false, XJ_RM_PER_NODE, {0.8f, 0.8f, undefined, 0.8f, 0.8f, undefined}},
        {true, XJ_RM_PER_NODE, {0.8f, 0.8f, undefined, 0.8f, 0.8f, undefined}},
    };
    // The buffer switch runs over the same cases, so both ways of drawing are held to the same
    // colours.
    for (bool buffers : {false, true})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message()
                         << c.textured << " " << int(c.mapping) << " " << buffers);
            m_drawSettings().m_bUseVertexBuffers = buffers;
            const XJColor black(0, 0, 0);
            m_dc.Clear(&black);
            m_frame.SetNumParts(0);
            m_frameSet->SetNumPartAttributes(0);
            m_frameSet->GetColorLegendHandler()->DeleteAllLegends();
            XJPart* part = TwoQuads(0.0f);
            XJFrameSetPartAttributes* a = AddPart(part, 1.0f, 1.0f, 1.0f, 0);
            a->m_fringes.m_bDrawFringeColors = true;
            Fringes f = AddFringes(m_frameSet.Get(), part, c.values, c.mapping, c.textured);
            if (c.textured)
            {
                ASSERT_TRUE(f.legend->HasColorTexture());
                // A textured fringe takes its colour from this texture, so it has to be ready
                // before the frame is drawn.
                UploadLegendTexture(m_dc, m_frameSet->GetID(), *f.legend);
            }
            XJFrameSetCtxObj* context = AddContext();
            ASSERT_TRUE(context);
            ASSERT_TRUE(DrawFrame());
            // Buffers carry textured fringes only.
            EXPECT_EQ(buffers && c.textured ? XJPartCtxObj::kBuilt : XJPartCtxObj::kRebuild,
                      context->GetPart(0)->GetMode());
            XJColor value, none;
            // Asks the legend for the colour instead of naming one, so the check holds for
            // whatever palette the legend uses.
            f.legend->GetColorOfIndex(f.legend->GetColorIndex(c.values[0]), &value);
            f.legend->GetColorOfIndex(0, &none);
            // The corner lies outside the quads. If the value's colour were the background's, the
            // check that follows would pass without any fringes.
            EXPECT_FALSE(NearColour(ReadPixel(0, 0), value.r, value.g, value.b));
            EXPECT_TRUE(NearColour(ReadPixel(20, 32), value.r, value.g, value.b));
            // With values per node the right quad mixes 0.8 and undefined corners, so no single
            // colour can be expected there. The left quad has 0.8 at all four nodes.
            if (c.mapping == XJ_RM_PER_ELEMENT)
            {
                EXPECT_TRUE(NearColour(ReadPixel(44, 32), none.r, none.g, none.b));
            }
            // The next round has a new legend in the same slot and a new record, so the old
            // texture list and buffers are released first, while the context is current.
            m_dc.DeleteFrameSetDisplayLists(true);
            m_dc.ReleaseFrameSetContexts(m_rc);
        }
}

TEST_F(GlFrameDraw, NodeAveragedFringesTakeTheColourOfTheAverages)
{
    const float undefined = 3.4028235e38f;
    for (bool buffers : {false, true})
        for (bool textured : {false, true})
        {
            SCOPED_TRACE(::testing::Message() << textured << " " << buffers);
            m_drawSettings().m_bUseVertexBuffers = buffers;
            const XJColor black(0, 0, 0);
            m_dc.Clear(&black);
            m_frame.SetNumParts(0);
            m_frameSet->SetNumPartAttributes(0);
            m_frameSet->GetColorLegendHandler()->DeleteAllLegends();
            XJPart* part = TwoQuads(0.0f);
            XJFrameSetPartAttributes* a = AddPart(part, 1.0f, 1.0f, 1.0f, 0);
            a->m_fringes.m_bDrawFringeColors = true;
            // Selects the node averages of the result in place of its own values.
            a->m_fringes.m_iFringesType = 1;
            // The element values differ from the averages everywhere, so
            // only the averages can give the expected colour.
            Fringes f =
                AddFringes(m_frameSet.Get(), part, {0.1f, undefined}, XJ_RM_PER_ELEMENT, textured);
            // An index computed for 0.8, while the elements hold 0.1 and a missing value. Even the
            // right quad, undefined by element, must take this colour.
            const int average = f.legend->GetColorIndex(0.8f);
            // One entry for each of the six nodes of the two quads. Setting them directly keeps
            // the averaging itself out of this check.
            ASSERT_TRUE(f.result->SetNumNodeAverageResultColorIndices(6, false));
            for (int i = 0; i < 6; ++i)
                f.result->SetNodeAverageColorIndex(i, uint16_t(average));
            if (textured)
                UploadLegendTexture(m_dc, m_frameSet->GetID(), *f.legend);
            XJFrameSetCtxObj* context = AddContext();
            ASSERT_TRUE(context);
            ASSERT_TRUE(DrawFrame());
            EXPECT_EQ(buffers && textured ? XJPartCtxObj::kBuilt : XJPartCtxObj::kRebuild,
                      context->GetPart(0)->GetMode());
            XJColor value;
            f.legend->GetColorOfIndex(average, &value);
            EXPECT_FALSE(NearColour(ReadPixel(0, 0), value.r, value.g, value.b));
            EXPECT_TRUE(NearColour(ReadPixel(20, 32), value.r, value.g, value.b));
            EXPECT_TRUE(NearColour(ReadPixel(44, 32), value.r, value.g, value.b));
            m_dc.DeleteFrameSetDisplayLists(true);
            m_dc.ReleaseFrameSetContexts(m_rc);
        }
}

TEST_F(GlFrameDraw, ItemColourFringesTakeTheItemLegendOverTheResult)
{
    XJPart* part = TwoQuads(0.0f);
    XJFrameSetPartAttributes* a = AddPart(part, 1.0f, 1.0f, 1.0f, 0);
    a->m_fringes.m_bDrawFringeColors = true;
    a->m_fringes.m_iFringesType = 2;
    // Neither the item colour nor a legend colour checked here, so a fallback to the undefined
    // setting would be seen as a mismatch.
    a->m_fringes.m_allUndefinedColor = XJColor(10, 200, 30);
    Fringes f = AddFringes(m_frameSet.Get(), part, {0.1f, 0.1f}, XJ_RM_PER_ELEMENT, false);
    XJColorLegend* items = AddItemLegend(m_frameSet.Get());
    XJPartItemColors* colors = new XJPartItemColors;
    colors->SetSource(XJPartItemColors::kSourceNone);
    part->SetItemColors(colors);
    // Fills one index per polygon, hence two. The legend has no levels for these items, so they
    // get its undefined colour.
    ASSERT_TRUE(colors->ComputeItemColorIndicesIFS(part, items, nullptr));
    ASSERT_EQ(2, colors->GetNumPolygonColorIndices());
    ASSERT_TRUE(DrawFrame());
    XJColor result;
    f.legend->GetColorOfIndex(f.legend->GetColorIndex(0.1f), &result);
    // Makes sure the two legends disagree; otherwise the pixels could not tell which of them was
    // used.
    ASSERT_FALSE(result.r == 200 && result.g == 40 && result.b == 150);
    EXPECT_TRUE(NearColour(ReadPixel(20, 32), 200, 40, 150));
    EXPECT_TRUE(NearColour(ReadPixel(44, 32), 200, 40, 150));
}

TEST_F(GlFrameDraw, FringesWithoutAResultUseTheAllUndefinedColour)
{
    XJFrameSetPartAttributes* a = AddPart(TwoQuads(0.0f), 1.0f, 1.0f, 1.0f, 0);
    // The part has neither a result nor a legend, so the white part colour must not show through
    // either.
    a->m_fringes.m_bDrawFringeColors = true;
    a->m_fringes.m_allUndefinedColor = XJColor(10, 200, 30);
    ASSERT_TRUE(DrawFrame());
    EXPECT_TRUE(NearColour(ReadPixel(24, 32), 10, 200, 30));
}

TEST_F(GlFrameDraw, SortedTransparentHalvesBlendBackToFront)
{
    // Red behind, blue in front, both at alpha 128 over black.
    XJFrameSetPartAttributes* back = AddPart(TwoQuads(-1.0f), 1.0f, 0.0f, 0.0f, 0);
    XJFrameSetPartAttributes* front = AddPart(TwoQuads(1.0f), 0.0f, 0.0f, 1.0f, 0);
    for (XJFrameSetPartAttributes* a : {back, front})
    {
        a->m_draw.m_bTransparent = true;
        a->m_material.m_aAlpha[0] = 128;
    }
    // The fixture's frame sets the alpha values, but how they mix is the caller's GL state, so the
    // usual blend is chosen here.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ASSERT_TRUE(DrawFrame());
    // red * 0.5 then blue over it: (64, 0, 128).
    EXPECT_TRUE(NearColour(ReadPixel(24, 32), 64, 0, 128, 3));
}

TEST_F(GlFrameDraw, ClipPlaneRemovesTheLowerHalf)
{
    AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
    XJClipPlaneManager* planes = m_frameSet->GetClipPlaneManager();
    const int i = planes->CreateClipPlane(-1);
    ASSERT_GE(i, 0);
    // The kept side is where a x + b y + c z + d >= 0, so (0, 1, 0, 0) keeps y >= 0. Row 40 at y =
    // 0.27 stays and row 24 at y = -0.23 goes.
    planes->GetClipPlane(i)->SetPlane(0.0f, 1.0f, 0.0f, 0.0f);
    ASSERT_TRUE(DrawFrame());
    EXPECT_TRUE(NearColour(ReadPixel(24, 40), 255, 0, 0));
    EXPECT_TRUE(NearColour(ReadPixel(24, 24), 0, 0, 0));
    // Switched off again after the frame.
    EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

// Counts its draws; the frame calls Draw virtually.
class CountingPart : public XJPart
{
  public:
    // The counter belongs to the caller and must outlive the part, which keeps just the pointer.
    explicit CountingPart(int* counter) : XJPart(kFEMPart), m_counter(counter) {}
    bool Draw(XJDrawContext*, const XJViewSettings*, bool, bool, int) override
    {
        // Counts calls without drawing, so the number of passes is seen apart from what they would
        // paint.
        ++*m_counter;
        return true;
    }

  private:
    int* m_counter;
};

// Counts the label passes in the same way; labels are drawn per frame and not per part.
class CountingFrame : public XJFrame
{
  public:
    int labels = 0;
    bool DrawScalarMinMaxLabels(XJDrawContext*, const XJViewSettings*) override
    {
        ++labels;
        return true;
    }
};

TEST_F(GlFrameDraw, MirrorPassesAndMasterPlaneDrawEachPartSixTimes)
{
    // Declared before the frame, so it is still there when the frame and its part are destroyed.
    int draws = 0;
    CountingFrame frame;
    frame.SetFrameSet(m_frameSet.Get());
    frame.SetNumParts(1);
    CountingPart* part = new CountingPart(&draws);
    // Supplies real faces and nodes for the counting part, which then shares them; the donor part
    // can be deleted afterwards.
    XJPart* shape = TwoQuads(0.0f);
    part->SetPartIFS(shape->GetPartIFS());
    part->SetDisplayNodes(shape->GetDisplayNodes());
    delete shape;
    frame.SetPart(0, part);
    m_frameSet->AddPartAttributes(new XJFrameSetPartAttributes);
    XJMirrorHandler* mirror = m_frameSet->GetMirrorHandler();
    mirror->SetEnabled(true);
    mirror->SetNumPasses(2);
    mirror->SetPlane(1, 1.0f, 0.0f, 0.0f, 0.0f);
    mirror->SetPlane(2, 0.0f, 1.0f, 0.0f, 0.0f);
    mirror->SetMasterPlane(0.0f, 0.0f, 1.0f, 0.0f);
    // Mirroring pushes matrices and reverses the winding. Both are compared after the draw, since
    // one missing pop or reset would distort whatever is drawn next.
    GLint depthBefore = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthBefore);
    EXPECT_TRUE(frame.Draw(&m_dc, &m_view, nullptr, false, false));
    // The plain pass and two mirror passes make 3, and the master plane doubles them to 6. The
    // labels come twice, not once per pass.
    EXPECT_EQ(6, draws);
    EXPECT_EQ(2, frame.labels);
    GLint depthAfter = 0;
    glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depthAfter);
    EXPECT_EQ(depthBefore, depthAfter);
    GLint winding = 0;
    glGetIntegerv(GL_FRONT_FACE, &winding);
    // A reflection turns front faces into back faces, so the winding is reversed during some
    // passes and has to end counter-clockwise again.
    EXPECT_EQ(GL_CCW, winding);
    frame.SetNumParts(0);
}

TEST_F(GlFrameDraw, FastTransparencyKeepsListOrder)
{
    // Without sorting the front part drawn first is covered by the back
    // part drawn over it (no depth writes): red over blue.
    XJFrameSetPartAttributes* front = AddPart(TwoQuads(1.0f), 0.0f, 0.0f, 1.0f, 0);
    XJFrameSetPartAttributes* back = AddPart(TwoQuads(-1.0f), 1.0f, 0.0f, 0.0f, 0);
    for (XJFrameSetPartAttributes* a : {front, back})
    {
        a->m_draw.m_bTransparent = true;
        a->m_material.m_aAlpha[0] = 128;
    }
    // Skips the depth sorting of polygons, so the order of the list decides the mixture.
    m_drawSettings().m_bFastTransparent = true;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    ASSERT_TRUE(DrawFrame());
    // Blue first gives (0, 0, 128); red over it gives (128, 0, 64). Sorted drawing would give (64,
    // 0, 128) instead.
    EXPECT_TRUE(NearColour(ReadPixel(24, 32), 128, 0, 64, 3));
}

TEST_F(GlFrameDraw, VertexBuffersGiveTheImmediatePixels)
{
    // A quad has 4 vertices, so a budget of 4 fills one set per quad and makes two, while 60000
    // takes both in one. Mixed polygon kinds and textured parts are marked unsuitable and drawn
    // without buffers, yet must give the same pixels.
    struct Case
    {
        const char* name;
        bool mixed;
        bool texture;
        int budget;
        int mode;
        int sets;
    } cases[] = {
        {"one set", false, false, 60000, XJPartCtxObj::kBuilt, 1},
        {"a set per quad", false, false, 4, XJPartCtxObj::kBuilt, 2},
        {"triangles and quads", true, false, 60000, XJPartCtxObj::kNotSuitable, 0},
        {"textured part", false, true, 60000, XJPartCtxObj::kNotSuitable, 0},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        // The mixed part has a triangle as its right half. Pixel (44, 24), at about (0.39, -0.23),
        // lies inside that triangle as well as inside the quad of the other part.
        XJPart* part = c.mixed ? MakePart({-0.5f, -0.5f, 0.0f, -0.5f, 0.5f, -0.5f, -0.5f, 0.5f,
                                           0.0f, 0.5f, 0.5f, 0.5f},
                                          0.0f, {{0, 1, 4, 3}, {1, 2, 5}})
                               : TwoQuads(0.0f);
        XJFrameSetPartAttributes* a = AddPart(part, 1.0f, 0.5f, 0.0f, 0);
        a->m_texture.m_bEnabled = c.texture;
        m_drawSettings().m_bUseVertexBuffers = true;
        m_drawSettings().m_iVertexBudget = c.budget;
        // Made anew for each case, so that the mode and the number of sets are not those of the
        // previous part.
        XJFrameSetCtxObj* context = AddContext();
        ASSERT_TRUE(context);
        for (int pass = 0; pass < 2; ++pass) // built, then drawn from the buffers
        {
            ASSERT_TRUE(DrawFrame());
            EXPECT_EQ(c.mode, context->GetPart(0)->GetMode());
            EXPECT_EQ(c.sets, context->GetPart(0)->GetNumVBOSets());
            EXPECT_TRUE(NearColour(ReadPixel(24, 32), 255, 128, 0));
            EXPECT_TRUE(NearColour(ReadPixel(44, 24), 255, 128, 0));
            EXPECT_TRUE(NearColour(ReadPixel(8, 8), 0, 0, 0));
        }
        m_dc.ReleaseFrameSetContexts(m_rc);
    }
}

TEST_F(GlFrameDraw, FrameSetKeepsBuffersUntilFrameRevisionOrStampChange)
{
    // The frame set draws its own frame 0.
    m_frameSet->SetNumFrames(1);
    XJFrame* frame = new XJFrame;
    m_frameSet->SetFrame(0, frame);
    frame->SetFrameSet(m_frameSet.Get());
    frame->SetNumParts(1);
    frame->SetPart(0, TwoQuads(0.0f));
    // Part 0 is already in the frame set's own frame, so just its record is missing. AddPart would
    // put the part into the fixture's other frame.
    AddPartAttributesOnly(1.0f, 0.0f, 0.0f);
    m_drawSettings().m_bUseVertexBuffers = true;
    // Creates or resizes the buffer record to fit the frame set's parts. It has to come before the
    // lookup, which would find nothing otherwise.
    ASSERT_TRUE(m_frameSet->UpdateFrameSetContext(&m_dc));
    XJFrameSetCtxObj* context = m_dc.FindFrameSetContext(m_frameSet->GetID());
    ASSERT_TRUE(context && context->GetNumParts() == 1);
    const XJFramePosition position = {0, 0};
    ASSERT_TRUE(m_frameSet->Draw(&m_dc, &m_view, &position, true, false, false));
    EXPECT_EQ(XJPartCtxObj::kBuilt, context->GetPart(0)->GetMode());
    // The record remembers which frame its buffers were made for, so that another frame does not
    // reuse them.
    EXPECT_EQ(0, context->GetBuiltFrameIndex());
    glFinish();
    EXPECT_TRUE(NearColour(ReadPixel(24, 32), 255, 0, 0));

    // A marker mode survives an unchanged redraw and goes with each change.
    struct Change
    {
        const char* name;
        void (*apply)(XJFrameSet*);
        bool rebuilt;
    } changes[] = {
        {"nothing", [](XJFrameSet*) {}, false},
        {"draw revision", [](XJFrameSet* fs) { fs->IncrementDrawRevision(); }, true},
        {"stamp", [](XJFrameSet* fs) { fs->Touch(); }, true},
    };
    for (const Change& c : changes)
    {
        SCOPED_TRACE(c.name);
        // An unchanged draw does not retry a failed part, so the value stays; a rebuild overwrites
        // it with kBuilt. That makes a rebuild visible although the picture is the same.
        context->GetPart(0)->SetMode(XJPartCtxObj::kFailed);
        c.apply(m_frameSet.Get());
        ASSERT_TRUE(m_frameSet->Draw(&m_dc, &m_view, &position, true, false, false));
        EXPECT_EQ(c.rebuilt ? XJPartCtxObj::kBuilt : XJPartCtxObj::kFailed,
                  context->GetPart(0)->GetMode());
    }
    // Without buffers the built ones go.
    m_drawSettings().m_bUseVertexBuffers = false;
    ASSERT_TRUE(m_frameSet->Draw(&m_dc, &m_view, &position, true, false, false));
    // -1 says that no frame has buffers now. The sets are really released and not just left
    // unused.
    EXPECT_EQ(-1, context->GetBuiltFrameIndex());
    EXPECT_EQ(0, context->GetPart(0)->GetNumVBOSets());
}

TEST_F(GlFrameDraw, FrameSetDrawsTheFringeLegendAtItsPlace)
{
    XJFrameSetPartAttributes* a = AddPartAttributesOnly(1.0f, 1.0f, 1.0f);
    a->m_fringes.m_bDrawFringeColors = true;
    XJColorLegend* legend = new XJColorLegend;
    legend->SetResultID(XJResultID(3, 0));
    // The frame set shows the legend whose result is the current fringe result, so this ID has to
    // match the one given to the legend.
    m_frameSet->GetFrameGenerator()->SetFringeResultID(XJResultID(3, 0));
    legend->SetRange(XJFloatRange(0.0f, 1.0f), false);
    // Tick marks and labels are off so that the bar's own colours are all there is to read.
    legend->SetDrawTickMarks(false);
    legend->SetDrawEndLabels(false);
    legend->UpdateColorTables();
    m_frameSet->GetColorLegendHandler()->AddLegend(legend);
    m_frameSet->GetAttributes().m_iMinNumLegendRows = 1;
    m_frameSet->SetLegendTopMargin(2.0f);
    m_frameSet->SetLegendBottomMargin(2.0f);
    for (bool textured : {false, true})
    {
        SCOPED_TRACE(textured);
        // The order matters: the switch, then the colour tables made for it, then the display
        // lists that hold the legend's texture.
        legend->SetTexturedFringes(textured);
        legend->UpdateColorTables();
        ASSERT_TRUE(m_frameSet->UpdateDisplayLists(&m_dc, true));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        const XJFramePosition position = {0, -1};
        ASSERT_TRUE(m_frameSet->Draw(&m_dc, &m_view, &position, false, false, false));
        glFinish();
        // One legend on the left: x 15 .. 27, y 2 .. 62; row 32 shows the
        // colour of the value at its pixel centre.
        XJColor mid;
        // The bar is 64 - 2 - 2 = 60 pixels high, so the centre of row 32 stands for (32.5 - 2) /
        // 60 = 0.508. The wider tolerance of 8 allows for a slightly different shade.
        legend->GetColorOfIndex(legend->GetColorIndex((32.5f - 2.0f) / 60.0f), &mid);
        EXPECT_TRUE(NearColour(ReadPixel(21, 32), mid.r, mid.g, mid.b, 8));
        EXPECT_TRUE(NearColour(ReadPixel(40, 32), 0, 0, 0));
    }
    // Switching the legend off in the view is enough. The legend itself stays in the handler with
    // its display list.
    m_drawSettings().m_bShowLegend = false;
    const XJColor black(0, 0, 0);
    m_dc.Clear(&black);
    const XJFramePosition position = {0, -1};
    ASSERT_TRUE(m_frameSet->Draw(&m_dc, &m_view, &position, false, false, false));
    glFinish();
    EXPECT_TRUE(NearColour(ReadPixel(21, 32), 0, 0, 0));
}

// A small square at (x, 0, z); the eye sits at z = 5.
XJPart* SquareAt(float x, float z)
{
    return MakePart({x - 0.1f, -0.1f, x + 0.1f, -0.1f, x + 0.1f, 0.1f, x - 0.1f, 0.1f}, z,
                    {{0, 1, 2, 3}});
}

TEST_F(GlFrameDraw, FrustumCullingDropsPartsOutsideTheView)
{
    // Perspective: at the parts' distance 5 the view spans x in [-5, 5].
    ASSERT_TRUE(m_dc.SetProjection(true, XJRectF(-1, -1, 1, 1), 1, 1.0f, 10.0f));
    AddPart(SquareAt(0.0f, 0.0f), 1, 1, 1, 0);
    AddPart(SquareAt(20.0f, 0.0f), 1, 1, 1, 0); // right of the view
    // Spans x from 4.85 to 5.05 and so is partly in view. Culling may drop just what lies wholly
    // outside.
    AddPart(SquareAt(4.95f, 0.0f), 1, 1, 1, 0); // straddles the edge
    AddPart(SquareAt(0.0f, 8.0f), 1, 1, 1, 0);  // behind the eye
    for (int i = 0; i < m_frame.GetNumParts(); ++i)
        m_frame.GetPart(i)->UpdateBoundingBoxes(true, true, false);
    XJIntArray entries;
    for (int i = 0; i < 4; ++i)
        entries.Add(0);
    // An entry of 0 or more keeps a part and -1 drops it. The call changes the list in place, so
    // it starts with zeros.
    ASSERT_TRUE(m_frame.CullByViewFrustum(&m_dc, entries));
    const int expected[4] = {0, -1, 0, -1};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(expected[i], entries[i]) << i;
}

TEST_F(GlFrameDraw, DistanceCullingTable)
{
    const float undefined = 3.4028235e38f;
    // A limit set to the largest float counts as not set. That is why a distance of 9 with such a
    // near limit is not culled as too near.
    struct Case
    {
        float z; // box distance 5 - z
        float nearLimit, farLimit;
        int entry;
    } cases[] = {
        {-4.0f, 10.0f, undefined, -1},      // 9 < 10
        {-5.0f, 10.0f, undefined, 0},       // 10: equal stays
        {-4.9999995f, 10.0f, undefined, 0}, // equal within the tolerance
        {-4.0f, undefined, 8.0f, -1},       // 9 > 8
        {-2.0f, undefined, 8.0f, 0},        {-4.0f, undefined, undefined, 0}, // nothing to test
    };
    m_drawSettings().m_bDistanceCulling = true;
    for (const Case& c : cases)
    {
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a = AddPart(SquareAt(0.0f, c.z), 1, 1, 1, 0);
        a->m_draw.m_fMinVisibleDistance = c.nearLimit;
        a->m_draw.m_fMaxVisibleDistance = c.farLimit;
        // The distance is measured to the part's box, so the box has to be brought up to date for
        // each new z.
        m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, false);
        m_frame.SetNumParts(2); // slot 1 stays empty and is culled
        XJIntArray entries;
        entries.Add(0);
        entries.Add(0);
        ASSERT_TRUE(m_frame.CullByDistanceAndPixelSize(&m_dc, &m_view, entries));
        EXPECT_EQ(c.entry, entries[0]) << c.z << " " << c.nearLimit << " " << c.farLimit;
        EXPECT_EQ(-1, entries[1]);
    }
}

// One quad element over [-0.5, 0.5]^2; flag is the face set's element
// flag (0: a surface element the shrunken drawing takes), -1 for none.
XJPart* ShrunkenQuad(int flag = 0)
{
    XJPart* part =
        MakePart({-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f}, 0.0f, {{0, 1, 2, 3}});
    // Shrunken drawing works on elements, not on faces, so the part also gets an element list. Its
    // one quad uses the same four nodes as the face.
    XJDataFEMPart* dataPart = new XJDataFEMPart;
    XJDataFEMElements* elements = new XJDataFEMElements;
    const int quad[4] = {0, 1, 2, 3};
    XJElement e;
    e.Set(XJET_Quad, quad, 4, -1, -1);
    elements->AddElement(e);
    dataPart->SetElements(elements);
    part->SetDataFEMPart(dataPart);
    if (flag >= 0)
    {
        // One flag for the one element. With -1 this block is skipped and the face set has no
        // flags at all, which is a case of its own.
        unsigned char* flags = new unsigned char[1];
        flags[0] = static_cast<unsigned char>(flag);
        part->GetPartIFS()->SetItemFlags(flags, 1);
    }
    return part;
}

TEST_F(GlFrameDraw, ShrunkenElementsStandApart)
{
    // Without m_bShrunkenIncludeAll an element is drawn just when its flag marks it as a surface
    // element; a missing flag array does not count as such a mark. Including all elements
    // overrides both.
    struct Case
    {
        const char* name;
        float factor;
        bool includeAll;
        int flag; // per-element flag of the face set, -1 none
        bool drawn;
    } cases[] = {
        {"surface element", 0.5f, false, 0, true},
        {"interior element", 0.5f, false, 1, false},
        {"interior element, all included", 0.5f, true, 1, true},
        {"no flags: counts as interior", 0.5f, false, -1, false},
        {"factor 0: the element itself", 0.0f, true, -1, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJPart* part = ShrunkenQuad(c.flag);
        XJFrameSetPartAttributes* a = AddPart(part, 0.0f, 1.0f, 0.0f, 0);
        a->m_draw.m_bShrunkenElements = true;
        a->m_draw.m_fShrinkFactor = c.factor;
        a->m_draw.m_bShrunkenIncludeAll = c.includeAll;
        ASSERT_TRUE(DrawFrame());
        // The square spans 16 .. 48; shrunk by half, 24 .. 40.
        EXPECT_EQ(c.drawn, NearColour(ReadPixel(32, 32), 0, 255, 0));
        // Pixel (20, 20) lies between the full square and the half-shrunk one, so it is green just
        // when the factor is 0.
        EXPECT_EQ(c.drawn && c.factor == 0.0f, NearColour(ReadPixel(20, 20), 0, 255, 0));
    }
}

TEST_F(GlFrameDraw, ShrunkenElementsTakeTheirFringeColours)
{
    // The shrunken square covers 24 .. 40; its centre shows the legend
    // colour of the value, whatever the mapping of the values.
    struct Case
    {
        const char* what;
        XJResultMapping mapping;
        std::vector<float> values;
        bool fringes;
        float shown; // value whose colour the centre has
    } cases[] = {
        {"per node", XJ_RM_PER_NODE, {0.9f, 0.9f, 0.9f, 0.9f}, true, 0.9f},
        {"per element", XJ_RM_PER_ELEMENT, {0.9f}, true, 0.9f},
        {"per element node", XJ_RM_PER_ELEMENT_NODE, {0.9f, 0.9f, 0.9f, 0.9f}, true, 0.9f},
        {"fringes off: the part colour", XJ_RM_PER_ELEMENT_NODE, {0.9f, 0.9f, 0.9f, 0.9f}, false,
         -1.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetScene();
        XJPart* part = ShrunkenQuad();
        XJFrameSetPartAttributes* a = AddShrunkenPart(part, 0.0f, 1.0f, 0.0f);
        a->m_fringes.m_bDrawFringeColors = c.fringes;
        Fringes f = AddFringes(m_frameSet.Get(), part, c.values, c.mapping, false);
        // Starts as the part colour, which is what must show when fringes are off although a
        // result is present.
        XJColor want(0, 255, 0);
        if (c.shown >= 0.0f)
            f.legend->GetColorOfIndex(f.legend->GetColorIndex(c.shown), &want);
        // A black legend colour would match the empty window and prove nothing.
        ASSERT_FALSE(want == XJColor(0, 0, 0));
        ASSERT_TRUE(DrawFrame());
        EXPECT_TRUE(NearColour(ReadPixel(32, 32), want.r, want.g, want.b));
        EXPECT_TRUE(NearColour(ReadPixel(20, 20), 0, 0, 0));
    }
}

TEST_F(GlFrameDraw, ShrunkenElementsWithValuesTheyCannotShowKeepTheCallersColour)
{
    // Polygon values do not follow the elements, and face values cannot
    // colour edges: the caller's colour is used, not whatever colour GL
    // held before.
    struct Case
    {
        const char* what;
        XJResultMapping mapping;
        bool wireframe;
        int x, y; // a pixel the shrunken quad covers
    } cases[] = {
        {"polygon values, filled", XJ_RM_PER_POLYGON, false, 32, 32},
        {"face values, edges", XJ_RM_PER_ELEMENT_FACE, true, 24, 32},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ResetScene();
        XJPart* part = ShrunkenQuad();
        XJFrameSetPartAttributes* a = AddShrunkenPart(part, 0.0f, 1.0f, 0.0f);
        a->m_fringes.m_bDrawFringeColors = true;
        AddFringes(m_frameSet.Get(), part, {0.9f}, c.mapping, false);
        const float green[3] = {0.0f, 1.0f, 0.0f};
        // Plants a foreign current colour in GL. If the drawing set no colour of its own, the quad
        // would come out red.
        glColor3ub(255, 0, 0);
        // Called on the part directly, so that the caller's colour is the green passed here and no
        // frame code sets one before it.
        ASSERT_TRUE(part->DrawShrunkenElements(&m_dc, green, c.wireframe, false));
        glFinish();
        // The left edge of the shrunken quad is at x = -0.25, the border of columns 23 and 24, so
        // one pixel either side is accepted.
        EXPECT_TRUE(AnyOf(c.x - 1, c.x + 1, c.y, 0, 255, 0));
        EXPECT_FALSE(AnyOf(c.x - 1, c.x + 1, c.y, 255, 0, 0));
    }
}

TEST_F(GlFrameDraw, ShrunkenElementsTakeTheirItemColoursWithFringesOff)
{
    XJPart* part = ShrunkenQuad();
    XJFrameSetPartAttributes* a = AddShrunkenPart(part, 1.0f, 1.0f, 1.0f);
    a->m_fringes.m_bDrawFringeColors = false;
    // Item colours are selected here while the fringe switch is off, and they have to appear all
    // the same.
    a->m_fringes.m_iFringesType = 2;
    XJColorLegend* items = AddItemLegend(m_frameSet.Get());
    XJPartItemColors* colors = new XJPartItemColors;
    colors->SetSource(XJPartItemColors::kSourceNone);
    part->SetItemColors(colors);
    // Shrunken drawing follows elements, so this variant gives one index per element, here one,
    // where the face set variant gives one per polygon.
    ASSERT_TRUE(colors->ComputeItemColorIndices(part, items, nullptr));
    ASSERT_EQ(1, colors->GetNumElementColorIndices());
    ASSERT_TRUE(DrawFrame());
    EXPECT_TRUE(NearColour(ReadPixel(32, 32), 200, 40, 150));
}

TEST_F(GlFrameDraw, ShrunkenElementsOfATexturedLegendSendTextureRows)
{
    XJPart* part = ShrunkenQuad();
    XJFrameSetPartAttributes* a = AddShrunkenPart(part, 1.0f, 1.0f, 1.0f);
    a->m_fringes.m_bDrawFringeColors = true;
    const float undefined = 3.4028235e38f;
    Fringes f =
        AddFringes(m_frameSet.Get(), part, {undefined, 0.5f, 0.5f, 0.5f}, XJ_RM_PER_ELEMENT_NODE, true);
    ASSERT_TRUE(f.legend->HasColorTexture());
    // Feedback mode returns the vertices and texture coordinates that would be drawn, so no legend
    // texture has to be uploaded and sampling does not blur the values.
    const auto prims =
        gl_feedback_util::Capture([&] { part->DrawShrunkenElements(&m_dc, nullptr, false, false); },
                                  false, true);
    std::vector<float> rows;
    std::vector<XJVector> corners;
    for (const auto& p : prims)
        if (p.token == GL_POLYGON_TOKEN)
            for (size_t k = 0; k < p.vertices.size(); ++k)
            {
                rows.push_back(p.texCoords[k].y);
                corners.push_back(p.vertices[k]);
            }
    ASSERT_EQ(rows.size(), 6u); // the quad as two triangles
    for (size_t k = 0; k < rows.size(); ++k)
    {
        // The undefined value belongs to corner 0 at (-0.5, -0.5), shrunk
        // half way to (-0.25, -0.25).
        const bool first = corners[k].x < -0.2f && corners[k].y < -0.2f;
        EXPECT_NEAR(rows[k], first ? 0.9875f : 0.0125f, 1e-4f) << "vertex " << k;
    }
}

TEST_F(GlFrameDraw, ContourLinesOverTheFaces)
{
    for (bool on : {false, true})
    {
        SCOPED_TRACE(on);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJPart* part = TwoQuads(0.0f);
        XJFrameSetPartAttributes* a = AddPart(part, 1.0f, 0.0f, 0.0f, 0);
        a->m_fringes.m_bContourLines = on;
        a->m_fringes.m_bContourColorByScalar = false;
        a->m_fringes.m_contourSingleColor = XJColor(255, 0, 255);
        a->m_fringes.m_iContourLineWidth = 1;
        // Values 0.5, 1.5, 2.5 across x: levels 1 and 2 at x = -0.25, 0.25.
        XJDataPartScalarResult* data = new XJDataPartScalarResult;
        data->SetMapping(XJ_RM_PER_NODE);
        XJFloatArray values;
        for (float v : {0.5f, 1.5f, 2.5f, 0.5f, 1.5f, 2.5f})
            values.SetGrow(values.GetNumItems(), v);
        data->SetValues(values);
        XJPartContourLines* lines = new XJPartContourLines;
        lines->SetDataPartResult(data);
        XJScalarSettings settings;
        XJColorLegend legend;
        // The range of 17 puts the contour levels at whole numbers, so two of them, 1 and 2, fall
        // within the node values.
        legend.SetRange(XJFloatRange(0.0f, 17.0f), false);
        ASSERT_TRUE(lines->ComputeContourLines(settings, legend, part->GetPartIFS(),
                                               part->GetDisplayNodes()->GetCoordinateArray(),
                                               nullptr, nullptr, 0));
        part->SetContourLines(lines);
        ASSERT_TRUE(DrawFrame());
        // Levels 1 and 2 lie half way between nodes: x = -0.25 is at column 24 and x = 0.25 at
        // column 40.
        EXPECT_EQ(on, AnyOf(23, 24, 40, 255, 0, 255));
        EXPECT_EQ(on, AnyOf(39, 40, 40, 255, 0, 255));
        // The value at x = 0 is 1.5, between two levels, so the face colour must show there.
        EXPECT_TRUE(NearColour(ReadPixel(32, 40), 255, 0, 0));
    }
}

TEST_F(GlFrameDraw, NormalNeedlesEndInAPoint)
{
    // The needles point at the eye: each shows as its tip point at the
    // polygon centre (flat shading), in white over the red faces.
    m_dc.SetSceneSize(1.0f);
    for (bool on : {false, true})
    {
        SCOPED_TRACE(on);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a = AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
        a->m_draw.m_bDrawNormals = on;
        // Flat shading gives one needle per polygon at its centre; smooth shading would have them
        // at the nodes.
        a->m_draw.m_bSmooth = false;
        ASSERT_TRUE(DrawFrame());
        // The left quad's centre (-0.25, 0) lies where columns 23 and 24 meet rows 31 and 32, so
        // the tip may fall into any of these.
        EXPECT_EQ(on, AnyOf(23, 24, 32, 255, 255, 255) || AnyOf(23, 24, 31, 255, 255, 255));
        EXPECT_TRUE(NearColour(ReadPixel(20, 40), 255, 0, 0));
    }
}

TEST_F(GlFrameDraw, BoxWhileMovingInBoxMode)
{
    AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
    // The box that replaces the part comes from its stored bounds, so these have to be computed
    // before the draw.
    m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, false);
    m_frameSet->GetAttributes().m_boundingBoxColor = XJColor(255, 255, 0);
    m_drawSettings().m_iMoveAsMode = XJViewDrawSettings::kMoveBox;
    struct Case
    {
        bool navigating;
        bool faces;
    } cases[] = {{true, false}, {false, true}};
    // The box mode alone changes nothing; it takes effect while navigating, which is the last
    // argument of Draw. Standing still, the faces have to come back without the box.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.navigating);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        ASSERT_TRUE(m_frame.Draw(&m_dc, &m_view, nullptr, false, c.navigating));
        glFinish();
        EXPECT_EQ(c.faces, NearColour(ReadPixel(24, 40), 255, 0, 0));
        EXPECT_EQ(!c.faces, AnyOf(15, 16, 40, 255, 255, 0)); // the box's left edge
    }
}

// The box's coordinate labels (white) follow the frame set's annotation
// switch: with it on, each edge carries its coordinates at the nice step
// above a tenth of its length (0.2 here), a label dot at each; with it off
// only the box is drawn.
TEST_F(GlFrameDraw, BoundingBoxCoordinateLabelsFollowTheAnnotationSetting)
{
    AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
    m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, false);
    m_frameSet->GetAttributes().m_boundingBoxColor = XJColor(255, 255, 0);
    m_frameSet->GetAttributes().m_bShowBoundingBox = true;
    // The drawn box is 1/1000 larger than the part's: x and y -0.501..0.501.
    const float edge = -0.501f;
    const XJVector ticks[] = {
        XJVector(-0.4f, edge, 0.0f), XJVector(0.0f, edge, 0.0f), XJVector(0.4f, edge, 0.0f),
        XJVector(edge, -0.4f, 0.0f), XJVector(edge, 0.0f, 0.0f), XJVector(edge, 0.4f, 0.0f)};
    for (bool annotations : {false, true})
    {
        SCOPED_TRACE(annotations);
        m_frameSet->GetAttributes().m_bShowBoundingBoxAnnotations = annotations;
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        ASSERT_TRUE(DrawFrame());
        // Counts the whole window, so with annotations off a label at an unexpected place is
        // noticed too.
        int white = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                white += NearColour(ReadPixel(x, y), 255, 255, 255, 8) ? 1 : 0;
        EXPECT_EQ(annotations, white > 0) << white;
        for (const XJVector& tick : ticks)
        {
            int w[2];
            // Converts each tick to window pixels with the context's own projection, so the dots
            // are looked for where the drawing put them.
            ASSERT_TRUE(m_dc.WorldToWindow(tick, w, nullptr));
            EXPECT_EQ(annotations, NearColour(ReadPixel(w[0], w[1]), 255, 255, 255, 8))
                << tick.x << " " << tick.y << " at " << w[0] << "," << w[1];
        }
        // The box itself stays, and the labels are drawn and gone.
        EXPECT_TRUE(AnyOf(15, 16, 40, 255, 255, 0));
        // Labels are collected during the draw and drawn at its end. Any left over would appear
        // again in the next frame.
        EXPECT_EQ(m_dc.GetLabelDrawer()->GetNumLabels(), 0);
    }
}

TEST_F(GlFrameDraw, HighlightOutlineByMode)
{
    m_drawSettings().m_textColor = XJColor(0, 255, 255);
    struct Case
    {
        int mode;
        bool highlighted;
        int r, g, b; // expected on the left edge; -1: none of the colours
    } cases[] = {
        {0, true, -1, -1, -1},  // no highlighting
        {1, true, 0, 255, 255}, // box in the text colour
        {2, true, 0, 255, 255}, // outline in the text colour
        {3, true, 0, 0, 255},   // outline in the part's diffuse colour
        {2, false, -1, -1, -1}, // a part that is not highlighted
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.mode << " " << c.highlighted);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a = AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
        // Ambient stays red and diffuse becomes blue. The unlit faces show red, so blue on the
        // edge can come from the outline of mode 3 alone.
        a->m_material.m_aDiffuse[0] = XJColorF(0.0f, 0.0f, 1.0f);
        m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, false);
        m_frame.GetPart(0)->SetHighlighted(c.highlighted);
        m_frameSet->GetAttributes().m_iPartHighlightMode = c.mode;
        ASSERT_TRUE(DrawFrame());
        // Four columns around x = -0.5 at column 16, since the box is slightly larger than the
        // part and the line may be wider than one pixel.
        const bool cyan = AnyOf(14, 17, 40, 0, 255, 255);
        const bool blue = AnyOf(14, 17, 40, 0, 0, 255);
        // The two expected colours are told apart by green; rows with -1 expect neither, so plain
        // faces must show no highlight at all.
        EXPECT_EQ(c.r == 0 && c.g == 255, cyan);
        EXPECT_EQ(c.r == 0 && c.g == 0 && c.b == 255, blue);
    }
}

TEST_F(GlFrameDraw, PixelSizeCullingTable)
{
    // 32 pixels per unit: a 0.2 square covers about 7 x 7 pixels.
    struct Case
    {
        float half; // half the side of the square
        float z;
        bool partCulling;
        int entry;
    } cases[] = {
        {0.1f, 0.0f, true, 0},   // about 49 pixels
        {0.02f, 0.0f, true, -1}, // a few pixels
        {0.02f, 0.0f, false, 0}, // the part does not take part
        {0.02f, 4.5f, true, 0},  // between the eye and the near plane
    };
    // The view allows the culling, but a part is tested just when its own m_bPixelSizeCulling is
    // set too; the third case leaves that out.
    m_drawSettings().m_bPartPixelSizeCulling = true;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.half << " " << c.z << " " << c.partCulling);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a =
            AddPart(MakePart({-c.half, -c.half, c.half, -c.half, c.half, c.half, -c.half, c.half},
                             c.z, {{0, 1, 2, 3}}),
                    1, 1, 1, 0);
        a->m_draw.m_bPixelSizeCulling = c.partCulling;
        // The size on screen is measured from the box, so a stale one would judge the previous
        // square.
        m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, false);
        XJIntArray entries;
        entries.Add(0);
        ASSERT_TRUE(m_frame.CullByDistanceAndPixelSize(&m_dc, &m_view, entries));
        EXPECT_EQ(c.entry, entries[0]);
    }
}

TEST_F(GlFrameDraw, NoTransparentOrderForAnEmptyViewport)
{
    AddPart(TwoQuads(0.0f), 1.0f, 0.0f, 0.0f, 0);
    XJIntArray transparent;
    transparent.Add(0);
    XJFramePolygonRecord records[2];
    XJIntArray order;
    // Room for two records, one per quad. This first call has to succeed, so that the failure
    // below is due to the viewport alone.
    EXPECT_TRUE(m_frame.ComputeSortedPolyDrawOrder(&m_dc, transparent, 2, records, order));
    // Projecting to a window of size 0 x 0 gives no usable order, and the call has to report that
    // instead of returning a meaningless one.
    ASSERT_TRUE(m_dc.SetViewport(0, 0, 0, 0, 1));
    EXPECT_FALSE(m_frame.ComputeSortedPolyDrawOrder(&m_dc, transparent, 2, records, order));
}

// A triangle, a quad and a hexagon, left to right, in type order.
XJPart* ThreeKinds()
{
    XJPart* part = MakePart({-0.9f,  -0.3f, -0.4f, -0.3f, -0.65f, 0.3f,                      // 0-2
                             -0.3f,  -0.3f, 0.2f,  -0.3f, 0.2f,   0.3f,  -0.3f, 0.3f,        // 3-6
                             0.9f,   0.0f,  0.75f, 0.26f, 0.45f,  0.26f, 0.3f,  0.0f, 0.45f, // 7-
                             -0.26f, 0.75f, -0.26f},
                            0.0f, {{0, 1, 2}, {3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}});
    // Finds the runs of triangles, quads and larger polygons, so that drawing can handle one kind
    // at a time. The polygons have to be listed by kind, as above.
    part->GetPartIFS()->ComputeTypeRanges(true);
    return part;
}

TEST_F(GlFrameDraw, FaceSetRunsAndStates)
{
    XJPart* part = ThreeKinds();
    const XJIFS& ifs = *part->GetPartIFS()->GetIFS();
    ASSERT_TRUE(ifs.HasTypeRanges());
    XJColorLegend legend;
    legend.SetTexturedFringes(false);
    legend.SetRange(XJFloatRange(0.0f, 1.0f), false);
    legend.UpdateColorTables();
    XJColor fringe;
    legend.GetColorOfIndex(3, &fringe);
    // All three polygons share colour index 3, so one expected colour serves for each of them.
    const unsigned short colours[3] = {3, 3, 3};
    struct Case
    {
        bool fringes;
        unsigned char quadState;
        bool quadDrawn;
    } cases[] = {{false, 0, true},
                 {false, 0x04, false},
                 {false, 0x02, true},
                 {true, 0x02, false},
                 {true, 0, true}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(::testing::Message() << c.fringes << " " << int(c.quadState));
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_dc.SetLighting(false);
        // One state per polygon in list order. Just the quad in the middle varies, so its
        // neighbours show that skipping it does not shift or end the other runs.
        XJUbyteArray states;
        for (unsigned char v :
             {static_cast<unsigned char>(0), c.quadState, static_cast<unsigned char>(0)})
            states.Add(v);
        int r = 255, g = 0, b = 0;
        if (c.fringes)
        {
            // In the cases here state 0x04 hides the quad from plain drawing, while 0x02 takes it
            // out of the fringe drawing but leaves it in the plain one.
            ifs.DrawFringes(m_dc, m_dc, legend, *part->GetDisplayNodes(), colours, 1, 255, false,
                            false, &states);
            r = fringe.r;
            g = fringe.g;
            b = fringe.b;
        }
        else
        {
            glColor3ub(255, 0, 0);
            ifs.Draw(m_dc, m_dc, *part->GetDisplayNodes(), false, false, false, &states);
        }
        glFinish();
        // One pixel in each polygon: about (-0.64, -0.08) in the triangle, (-0.05, 0) in the quad
        // and (0.61, 0) in the hexagon.
        EXPECT_TRUE(NearColour(ReadPixel(11, 29), r, g, b));
        EXPECT_EQ(c.quadDrawn, NearColour(ReadPixel(30, 32), r, g, b));
        EXPECT_TRUE(NearColour(ReadPixel(51, 32), r, g, b));
    }
    // This part was not put into a frame, so the test itself has to delete it.
    delete part;
}

TEST_F(GlFrameDraw, FaceSetEdgesOfTheEdgeTypes)
{
    for (bool outlineOnly : {false, true})
    {
        SCOPED_TRACE(outlineOnly);
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        XJPart* part = TwoQuads(0.0f);
        glColor3ub(0, 255, 0);
        // Edges are drawn straight from the face set in the current GL colour. With outlineOnly
        // the edge shared by both quads is left out and the outer ones stay.
        part->GetPartIFS()->DrawEdges(m_dc, *part->GetDisplayNodes()->GetNodes(), outlineOnly);
        glFinish();
        EXPECT_TRUE(AnyOf(15, 16, 40, 0, 255, 0));
        EXPECT_EQ(!outlineOnly, AnyOf(31, 32, 40, 0, 255, 0));
        delete part;
    }
}

TEST_F(GlFrameDraw, TransparentLegendShaderAssemblesOnceAndEnds)
{
    XJPart* part = TwoQuads(0.0f);
    XJFrameSetPartAttributes* a = AddPart(part, 0.2f, 0.4f, 0.6f, 0);
    ASSERT_TRUE(part->BeginTransparentLegendShader(&m_dc, a));
    XJShaderProgramINPArray* programs = m_dc.GetShaderPrograms();
    // The program is kept in the context's list under this ID, which is how a later call finds it
    // again.
    const int i = programs->IndexOfID(10001);
    ASSERT_GE(i, 0);
    XJShaderProgram* program = programs->GetAt(i);
    EXPECT_STREQ("TransparentLegendShaderProgram", ~program->GetName());
    EXPECT_TRUE(program->IsInUseOn(m_rc));
    part->EndTransparentLegendShader(&m_dc);
    // Ending has to take the program out of use, or drawing after this part would still run
    // through it.
    EXPECT_FALSE(program->IsInUseOn(m_rc));
    // The second use takes the same program.
    ASSERT_TRUE(part->BeginTransparentLegendShader(&m_dc, a));
    // The same object is found again, so the shader is not assembled a second time for another
    // part or frame.
    EXPECT_EQ(program, programs->GetAt(programs->IndexOfID(10001)));
    part->EndTransparentLegendShader(&m_dc);
    // The programs belong to the GL context, so they are released here, while it is still current.
    programs->DisbandAll(m_rc);
}

} // namespace test_gl_frame_draw

namespace test_gl_frame_draw
{
// A part with one level of detail: a small square off to the upper right,
// switching in beyond the given distance. The eye is 5 from the part's
// box: past a switch distance of 1 the level is chosen and drawn instead
// of the part; with 10, or with levels off in the view, the part is.
TEST_F(GlFrameDraw, TheLevelOfDetailPastItsDistanceIsDrawn)
{
    const struct
    {
        bool useLevels;
        float switchDistance;
        int entry;
    } cases[] = {{true, 1.0f, 1}, {true, 10.0f, 0}, {false, 1.0f, 0}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.useLevels << " " << c.switchDistance);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJPart* part = TwoQuads(0.0f);
        XJPart* square =
            MakePart({0.6f, 0.6f, 0.9f, 0.6f, 0.9f, 0.9f, 0.6f, 0.9f}, 0.0f, {{0, 1, 2, 3}});
        auto* lod = new XJPartLOD;
        // The level shares the square's faces and nodes, which stay alive when the square itself
        // is deleted a few lines below.
        lod->SetPartIFS(square->GetPartIFS());
        lod->SetDisplayNodes(square->GetDisplayNodes());
        lod->SetSwitchDistance(c.switchDistance);
        delete square;
        part->AddLOD(lod);
        AddPart(part, 1.0f, 0.0f, 0.0f, 0);
        // The switch distance is compared with the distance to the part's box, so the box is
        // needed before a level can be chosen.
        part->UpdateBoundingBoxes(true, true, false);
        m_drawSettings().m_bUsePartLOD = c.useLevels;

        XJIntArray entries;
        entries.Add(0);
        ASSERT_TRUE(m_frame.SelectPartLOD(&m_dc, &m_view, entries));
        // The selection goes by distance alone: it answers 1 even with levels off in the view. The
        // frame checks m_bUsePartLOD before it uses a level, as the pixels below show.
        EXPECT_EQ(entries[0], c.useLevels ? c.entry : 1);

        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        ASSERT_TRUE(DrawFrame());
        const bool level = c.entry == 1;
        // Pixel 56 is at about 0.77, inside the level's square from 0.6 to 0.9 and outside the
        // quads. Both checks together show that one shape replaces the other and is not added to
        // it.
        EXPECT_EQ(level, NearColour(ReadPixel(56, 56), 255, 0, 0));  // in the level's square
        EXPECT_EQ(!level, NearColour(ReadPixel(24, 32), 255, 0, 0)); // in the part's quads
    }
    m_drawSettings().m_bUsePartLOD = false;
}
} // namespace test_gl_frame_draw
