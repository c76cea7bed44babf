// What a part draws over its faces, by pixels and by the labels it hands to
// the draw context: vector arrows, element-result arrows, node, element and
// value labels within the label budget.
// GoogleTest before Xlib: Xlib defines None as a macro.
#include <gtest/gtest.h>

#include "XJOColorLegend.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJODrawContext.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOLabel.h"
#include "XJOLabelDrawer.h"
#include "XJOPart.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORGBImage.h"
#include "XJOString.h"
#include "XJOTrace.h"
#include "XJOVectorDrawer.h"
#include "XJOViewSettings.h"
#include "XJORef.h"

#include "gl_draw_fixture.h"
#include "gl_test_parts.h"
#include "gl_test_util.h"

#include <string>
#include <vector>

namespace test_gl_part_items
{

using gl_test_util::NearColour;
using gl_test_util::ReadPixel;

const int kSize = 64;

// A part over the given nodes (x, y, z triples); polygons as node lists
// whose IDs are their element indices.
XJPart* MakePart(const std::vector<float>& xyz, const std::vector<std::vector<int>>& polygons)
{
    std::vector<XJVector> positions;
    for (size_t i = 0; i + 2 < xyz.size(); i += 3)
        positions.push_back(XJVector(xyz[i], xyz[i + 1], xyz[i + 2]));
    return gl_test_util::MakeFacePart(positions, polygons);
}

// Elements with the polygons' node lists.
void AddElements(XJPart* part, int type, const std::vector<std::vector<int>>& elements)
{
    auto* data = new XJDataFEMElements;
    for (const auto& e : elements)
    {
        XJElement element;
        element.Set(type, e.data(), int(e.size()), -1, -1);
        data->AddElement(element);
    }
    auto* dataPart = new XJDataFEMPart;
    dataPart->SetElements(data);
    part->SetDataFEMPart(dataPart);
}

// Removal hands the settings back to the caller.
void DropVectorSettings(XJFrameSet* frameSet, const XJResultID& id)
{
    XJVectorSettings* settings = frameSet->GetVectorSettings(id);
    if (frameSet->RemoveVectorSettings(id))
        delete settings;
}

XJVectorSettings* AddVectorSettings(XJFrameSet* frameSet, const XJResultID& id)
{
    auto* settings = new XJVectorSettings;
    settings->SetResultID(id);
    settings->SetColor(XJColor(0, 255, 0));
    settings->SetShowOnlyRefNodes(false);
    settings->SetAutoScale(false);
    frameSet->AddVectorSettings(settings);
    return settings;
}

XJPartVectorResult* AddNodeVectors(XJPart* part, const XJResultID& id,
                                   const std::vector<XJVector>& vectors)
{
    auto* data = new XJDataPartVectorResult;
    data->SetMapping(XJ_RM_PER_NODE);
    XJVectorArray array;
    for (const XJVector& v : vectors)
        array.SetGrow(array.GetNumItems(), v);
    data->CopyVectors(array);
    auto* result = new XJPartVectorResult;
    result->SetResultID(id);
    result->SetDataPartResult(data);
    part->AddVectorResult(result);
    return result;
}

class GlPartItems : public gl_test_util::GLDrawTest
{
  protected:
    void SetUp() override
    {
        GL_TEST_REQUIRE_DISPLAY();
        SwitchOffEngineThreads();
        ASSERT_NO_FATAL_FAILURE(OpenScene(kSize));
        m_dc.SetSceneSize(2.0f);
        m_dc.SetNumberFormat(XJString("%g"));
        Clear();
        m_frameSet.Reset(new XJFrameSet);
        m_frame.SetFrameSet(m_frameSet.Get());
    }
    void TearDown() override
    {
        m_frame.SetNumParts(0);
        m_frameSet.Reset();
        if (m_rc)
            m_dc.ClearLabels();
        GLDrawTest::TearDown();
    }

    void Clear()
    {
        const XJColor black(0, 0, 0);
        m_dc.Clear(&black);
        m_dc.ClearLabels();
    }

    // Part slot i with its own attribute record: unlit, red, style 0.
    XJFrameSetPartAttributes* AddPart(XJPart* part)
    {
        const int i = m_frame.GetNumParts();
        m_frame.SetNumParts(i + 1);
        m_frame.SetPart(i, part);
        auto* a = new XJFrameSetPartAttributes;
        m_frameSet->AddPartAttributes(a);
        a->m_draw.m_bLighting = false;
        a->m_draw.m_iDrawStyle = 0;
        a->m_draw.m_bMesh = false;
        a->m_draw.m_bOutlineMesh = false;
        a->m_material.m_aAmbient[0] = XJColorF(1.0f, 0.0f, 0.0f);
        a->m_material.m_aDiffuse[0] = XJColorF(1.0f, 0.0f, 0.0f);
        return a;
    }

    bool DrawPart(int i)
    {
        const bool ok = m_frame.GetPart(i)->Draw(&m_dc, &m_view, false, true, 0);
        glFinish();
        return ok;
    }

    XJLabelDrawer* Labels() { return m_dc.GetLabelDrawer(); }
    XJViewDrawSettings& m_drawSettings() { return m_view.GetDrawSettings(); }
    std::string LabelText(int i) { return std::string(~Labels()->GetLabel(i)->GetText()); }

    XJRef<XJFrameSet> m_frameSet;
    XJFrame m_frame;
    XJViewSettings m_view;
};

bool AnyGreen(int x0, int x1, int y0, int y1)
{
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (NearColour(ReadPixel(x, y), 0, 255, 0))
                return true;
    return false;
}

// A small quad in the lower left corner and a free node 4 at the centre
// carrying the vector (0.4, 0, 0).
XJPart* CornerQuadAndCentreNode()
{
    return MakePart({-0.9f, -0.9f, 0, -0.7f, -0.9f, 0, -0.7f, -0.7f, 0, -0.9f, -0.7f, 0, 0, 0, 0},
                    {{0, 1, 2, 3}});
}

TEST_F(GlPartItems, VectorArrowsByTheirSettings)
{
    struct Case
    {
        const char* what;
        bool show;
        float scale;
        bool filter;
        bool rotated;
        bool localCoords;
        bool alongX; // the arrow reaches x = 0.33 at y = 0
        bool alongY; // the arrow reaches y = 0.33 at x = 0
    } cases[] = {
        {"plain", true, 1.0f, false, false, true, true, false},
        {"not shown", false, 1.0f, false, false, true, false, false},
        {"half scale ends short", true, 0.5f, false, false, true, false, false},
        {"filtered by length", true, 1.0f, true, false, true, false, false},
        {"rotated part, global directions", true, 1.0f, false, true, false, true, false},
        {"rotated part, local directions", true, 1.0f, false, true, true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        DropVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        XJPart* part = CornerQuadAndCentreNode();
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_vectors.m_bDrawVectors = true;
        a->m_vectors.m_bDrawArrowHeads = false;
        AddNodeVectors(part, XJResultID(3, 0),
                       {XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 0),
                        XJVector(0.4f, 0, 0)});
        XJVectorSettings* s = AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        s->SetShowVectors(c.show);
        s->SetScaleFactor(c.scale);
        s->SetFilter(c.filter);
        s->SetVisibleRange(0.5f, 1.0f);
        s->SetLocalCoords(c.localCoords);
        if (c.rotated)
        {
            a->m_draw.m_bTransformations = true;
            XJMatrix4 m;
            m.SetIdentity();
            // A quarter turn about z: x goes to y.
            m.m[0] = 0.0f;
            m.m[1] = 1.0f;
            m.m[4] = -1.0f;
            m.m[5] = 0.0f;
            part->SetTransformationMatrix(&m);
        }
        ASSERT_TRUE(DrawPart(0));
        // x = 0.33 lies in column 42, y = 0 between rows 31 and 32.
        EXPECT_EQ(c.alongX, AnyGreen(42, 42, 31, 32));
        EXPECT_EQ(c.alongY, AnyGreen(31, 32, 42, 42));
    }
}

TEST_F(GlPartItems, ThreeDimensionalArrowsHaveBody)
{
    // The arrow (0.8, 0) from the centre, scaled by 5: in 3D mode a lit
    // cylinder of radius 0.02 x 4 = 0.08 around y = 0; as a line only rows
    // 31 and 32. A light of full ambient keeps its rim green.
    const float ambient[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    glLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
    glEnable(GL_LIGHT0);
    for (int mode : {0, 1})
    {
        SCOPED_TRACE(mode);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        DropVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        XJPart* part = CornerQuadAndCentreNode();
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_vectors.m_bDrawVectors = true;
        a->m_vectors.m_bDrawArrowHeads = false;
        const XJVector zero(0, 0, 0);
        AddNodeVectors(part, XJResultID(3, 0), {zero, zero, zero, zero, XJVector(0.8f, 0, 0)});
        XJVectorSettings* s = AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        s->SetDrawMode(mode);
        s->SetScaleFactor(5.0f);
        part->DrawVectorResults(&m_dc, nullptr);
        glFinish();
        EXPECT_TRUE(AnyGreen(41, 41, 31, 32));
        EXPECT_EQ(mode == 1, AnyGreen(41, 41, 29, 29) && AnyGreen(41, 41, 34, 34));
    }
    glDisable(GL_LIGHT0);
}

TEST_F(GlPartItems, SharedDrawerForgetsARefusedRange)
{
    // Result A filters its arrow (0, 0.4) out; result B asks for a filter
    // with an inverted range, which the drawer refuses: B's arrow (0.4, 0)
    // is drawn unfiltered, not through A's range.
    XJPart* part = CornerQuadAndCentreNode();
    XJFrameSetPartAttributes* a = AddPart(part);
    a->m_vectors.m_bDrawVectors = true;
    const XJVector zero(0, 0, 0);
    AddNodeVectors(part, XJResultID(3, 0), {zero, zero, zero, zero, XJVector(0, 0.4f, 0)});
    AddNodeVectors(part, XJResultID(4, 0), {zero, zero, zero, zero, XJVector(0.4f, 0, 0)});
    XJVectorSettings* first = AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
    first->SetFilter(true);
    first->SetVisibleRange(0.5f, 1.0f);
    XJVectorSettings* second = AddVectorSettings(m_frameSet.Get(), XJResultID(4, 0));
    second->SetFilter(true);
    second->SetVisibleRange(1.0f, 0.5f);
    part->DrawVectorResults(&m_dc, nullptr);
    glFinish();
    EXPECT_FALSE(AnyGreen(31, 32, 42, 42));
    EXPECT_TRUE(AnyGreen(42, 42, 31, 32));
}

TEST_F(GlPartItems, SharedDrawerForgetsARefusedScale)
{
    // Result A draws its arrow at a quarter; result B's scale comes out
    // negative, which the drawer refuses: B's arrow (0, 0.8) is drawn at
    // full length, not at A's quarter.
    XJPart* part = CornerQuadAndCentreNode();
    XJFrameSetPartAttributes* a = AddPart(part);
    a->m_vectors.m_bDrawVectors = true;
    a->m_vectors.m_bDrawArrowHeads = false;
    const XJVector zero(0, 0, 0);
    AddNodeVectors(part, XJResultID(3, 0), {zero, zero, zero, zero, XJVector(0.4f, 0, 0)});
    AddNodeVectors(part, XJResultID(4, 0), {zero, zero, zero, zero, XJVector(0, 0.8f, 0)});
    AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0))->SetScaleFactor(0.25f);
    AddVectorSettings(m_frameSet.Get(), XJResultID(4, 0))->SetScaleFactor(-1.0f);
    part->DrawVectorResults(&m_dc, nullptr);
    glFinish();
    EXPECT_TRUE(AnyGreen(31, 32, 50, 50));
}

TEST_F(GlPartItems, OneDrawerServesPartsUpToKindsAddedOutsideGeneration)
{
    struct Case
    {
        unsigned char kind;
        std::vector<int> keys;
    } cases[] = {{XJPart::kFEMPart, {199}}, {XJPart::kAddedPart, {2650, 2651, 2652}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(int(c.kind));
        XJDrawContext dc;
        dc.SetRenderContext(m_rc);
        ASSERT_TRUE(dc.MakeCurrent());
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJPart* part = new XJPart(c.kind);
        XJPart* shape = CornerQuadAndCentreNode();
        part->SetPartIFS(shape->GetPartIFS());
        part->SetDisplayNodes(shape->GetDisplayNodes());
        delete shape;
        AddPart(part);
        for (int r = 0; r < 3; ++r)
        {
            AddNodeVectors(part, XJResultID(20 + r, 0), {XJVector(0.1f, 0, 0)});
            DropVectorSettings(m_frameSet.Get(), XJResultID(20 + r, 0));
            AddVectorSettings(m_frameSet.Get(), XJResultID(20 + r, 0));
        }
        part->DrawVectorResults(&dc, nullptr);
        EXPECT_EQ(dc.GetNumContextObjects(), int(c.keys.size()));
        for (int key : c.keys)
        {
            XJContextObject* drawer = dc.FindContextObject(key, XJVectorDrawer::kTypeId);
            ASSERT_NE(drawer, nullptr) << key;
            EXPECT_EQ(std::string(~drawer->GetName()), "VD_NORM_" + std::to_string(key));
        }
        dc.DetachRenderContext();
        ASSERT_TRUE(m_dc.MakeCurrent());
    }
}

TEST_F(GlPartItems, VectorSkipAndStartOffset)
{
    // Ten nodes along y = 0, each with a short arrow up; skip 2, start 1
    // draws nodes 1, 4 and 7.
    std::vector<float> xyz;
    std::vector<XJVector> vectors;
    for (int i = 0; i < 10; ++i)
    {
        xyz.insert(xyz.end(), {-0.9f + 0.2f * i, 0.0f, 0.0f});
        vectors.push_back(XJVector(0, 0.3f, 0));
    }
    XJPart* part = MakePart(xyz, {{0}});
    XJFrameSetPartAttributes* a = AddPart(part);
    a->m_vectors.m_bDrawVectors = true;
    AddNodeVectors(part, XJResultID(3, 0), vectors);
    XJVectorSettings* s = AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
    for (int start : {1, -5})
    {
        SCOPED_TRACE(start);
        Clear();
        s->SetDrawSkipBy(2);
        s->SetDrawStartOffset(start);
        part->DrawVectorResults(&m_dc, nullptr);
        glFinish();
        const int first = start < 0 ? 0 : 1;
        for (int i = 0; i < 10; ++i)
        {
            // Node i stands at column 3.2 + 6.4 i; the arrow is checked at y = 0.15.
            const int column = int((-0.9f + 0.2f * i + 1.0f) * 32.0f);
            const bool drawn = i >= first && (i - first) % 3 == 0;
            EXPECT_EQ(drawn, AnyGreen(column - 1, column + 1, 36, 36)) << i;
        }
    }
}

TEST_F(GlPartItems, ElementResultArrowsByType)
{
    // One quad element; an element-result vector (0.6, 0, 0) at its centre.
    struct Case
    {
        int type;
        bool right; // x = 0.45: the arrow reaches right of the centre
        bool left;  // x = -0.25: centred arrows reach left as well
    } cases[] = {{1, true, false}, {102, false, true}, {7, true, false}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        DropVectorSettings(m_frameSet.Get(), XJResultID(5, 0));
        XJPart* part = MakePart({-0.8f, -0.8f, -1, -0.6f, -0.8f, -1, -0.6f, -0.6f, -1, -0.8f, -0.6f, -1},
                                {{0, 1, 2, 3}});
        AddElements(part, XJET_Quad, {{0, 1, 2, 3}});
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_vectors.m_bDrawVectors = true;
        a->m_vectors.m_bDrawArrowHeads = true;
        AddVectorSettings(m_frameSet.Get(), XJResultID(5, 0));
        auto* item = new XJDataElementResult3D;
        item->SetLocalPositions(false);
        // Placed absolutely (not relative to the element) at the origin.
        item->AddWithColor(XJVector(0, 0, 0), XJVector(0.6f, 0, 0), c.type, XJColor(0, 255, 0));
        auto* data = new XJDataPartElementResult;
        data->Set3DItem(0, item);
        auto* result = new XJPartElementResult;
        result->SetResultID(XJResultID(5, 0));
        result->SetDataPartResult(data);
        part->AddElementResult(result);
        ASSERT_TRUE(part->DrawElementResults(&m_dc, &m_view));
        glFinish();
        // Type 102 runs from -0.3 to 0.3; the others from 0 to 0.6.
        EXPECT_EQ(c.right, AnyGreen(46, 46, 31, 32));
        EXPECT_EQ(c.left, AnyGreen(24, 24, 31, 32));
        EXPECT_TRUE(AnyGreen(35, 35, 31, 32));

        // A share of the label budget that rounds to 0 draws no arrows.
        Clear();
        m_frameSet->GetAttributes().m_iMaxNumLabelsToDraw = 0;
        ASSERT_TRUE(part->DrawElementResults(&m_dc, &m_view));
        glFinish();
        EXPECT_FALSE(AnyGreen(30, 46, 31, 32));
        m_frameSet->GetAttributes().m_iMaxNumLabelsToDraw = 233;
    }
}

// Nodes along x, the first inView of them in the view and the rest at
// x = 3; or, alongZ, stacked toward the eye so that higher nodes lie nearer.
XJPart* NodeRow(int count, int inView, bool alongZ = false)
{
    std::vector<float> xyz;
    for (int i = 0; i < count; ++i)
        if (alongZ)
            xyz.insert(xyz.end(), {0.0f, 0.0f, 0.01f * i});
        else
            xyz.insert(xyz.end(), {i < inView ? -0.9f + 1.8f * i / count : 3.0f, 0.0f, 0.0f});
    return MakePart(xyz, {{0}});
}

TEST_F(GlPartItems, NodeLabelBudget)
{
    m_frameSet->GetAttributes().m_iMaxNumLabelsToDraw = 23;
    m_frameSet->GetAttributes().m_iMaxNumLabelsToSort = 100;
    struct Case
    {
        const char* what;
        int count;
        int inView;
        std::vector<int> expected; // labelled nodes in order; empty = see below
        int stride;                // every stride-th node (1-based) when set
    } cases[] = {
        {"all in view below the share", 20, 20, {}, 0},
        {"the 23 nearest", 50, 50, {}, 0},
        {"every 7th", 150, 150, {}, 7},
        {"every 14th, in view or not", 300, 120, {}, 14},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJPart* part = NodeRow(c.count, c.inView, c.count == 50);
        AddPart(part);
        part->DrawNodeLabels(&m_dc, false, 1, &m_view);
        std::vector<int> got;
        for (int i = 0; i < Labels()->GetNumLabels(); ++i)
            got.push_back(std::stoi(LabelText(i)));
        std::vector<int> want;
        if (c.stride)
            for (int i = c.stride - 1; i < c.count; i += c.stride)
                want.push_back(i);
        else if (c.count <= 23)
            for (int i = 0; i < c.count; ++i)
                want.push_back(i);
        else
            for (int i = c.count - 1; i >= c.count - 23; --i)
                want.push_back(i);
        EXPECT_EQ(got, want);
    }
    // Labels stand at their node, lifted toward the eye.
    Clear();
    m_frame.SetNumParts(0);
    m_frameSet->SetNumPartAttributes(0);
    XJPart* part = NodeRow(3, 3);
    AddPart(part);
    part->DrawNodeLabels(&m_dc, false, 1, &m_view);
    ASSERT_EQ(Labels()->GetNumLabels(), 3);
    const XJVector& p = Labels()->GetLabel(1)->GetPosition();
    EXPECT_NEAR(p.x, -0.3f, 1e-5f); // -0.9 + 1.8 / 3
    EXPECT_NEAR(p.y, 0.0f, 1e-5f);
    EXPECT_GT(p.z, 0.001f);
}

TEST_F(GlPartItems, NodeLabelSharesFollowNodeCounts)
{
    // 1,000 and 9,000 nodes: draw shares 23 and 209, sort shares 100 and
    // 900; the first part strides every 44th node, so does the second.
    XJPart* small = NodeRow(1000, 1000);
    XJPart* big = NodeRow(9000, 9000);
    AddPart(small);
    AddPart(big);
    small->DrawNodeLabels(&m_dc, false, 1, &m_view);
    EXPECT_EQ(Labels()->GetNumLabels(), 1000 / 44);
    EXPECT_EQ(LabelText(0), "43");
    m_dc.ClearLabels();
    big->DrawNodeLabels(&m_dc, false, 1, &m_view);
    EXPECT_EQ(Labels()->GetNumLabels(), 9000 / 44);
    // A tiny third part rounds its share down to nothing.
    XJPart* tiny = NodeRow(2, 2);
    AddPart(tiny);
    m_dc.ClearLabels();
    tiny->DrawNodeLabels(&m_dc, false, 1, &m_view);
    EXPECT_EQ(Labels()->GetNumLabels(), 0);
}

TEST_F(GlPartItems, ElementLabelsAndElementNodeValues)
{
    XJPart* part = MakePart({-0.5f, -0.5f, 0, 0, -0.5f, 0, 0.5f, -0.5f, 0, -0.5f, 0.5f, 0, 0, 0.5f, 0,
                             0.5f, 0.5f, 0},
                            {{0, 1, 4, 3}, {1, 2, 5, 4}});
    AddElements(part, XJET_Quad, {{0, 1, 4, 3}, {1, 2, 5, 4}});
    XJFrameSetPartAttributes* a = AddPart(part);
    part->DrawElementLabels(&m_dc, 2, &m_view);
    ASSERT_EQ(Labels()->GetNumLabels(), 2);
    EXPECT_EQ(LabelText(0), "1:#1"); // no IDs: part and index from 1
    EXPECT_EQ(LabelText(1), "1:#2");
    EXPECT_NEAR(Labels()->GetLabel(1)->GetPosition().x, 0.25f, 1e-5f);

    // Values per element node: the number of node 0 of element 0 sits
    // 0.42265 of the way to the element's centre (-0.25, 0).
    auto* data = new XJDataPartScalarResult;
    data->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    XJFloatArray values;
    for (int i = 0; i < 8; ++i)
        values.SetGrow(i, i < 4 ? 1.0f + i : 3.4028235e38f);
    data->SetValues(values);
    auto* result = new XJPartScalarResult;
    result->SetDataPartResult(data);
    part->SetScalarResult(result);
    m_dc.ClearLabels();
    XJColorLegend legend;
    part->DrawNumericValues(&m_dc, &legend, false, &m_view);
    ASSERT_EQ(Labels()->GetNumLabels(), 4); // element 1's values are undefined
    const XJVector& p = Labels()->GetLabel(0)->GetPosition();
    EXPECT_NEAR(p.x, -0.5f + 0.25f * 0.42265f, 1e-4f);
    EXPECT_NEAR(p.y, -0.5f + 0.5f * 0.42265f, 1e-4f);
    EXPECT_EQ(LabelText(0), "1");

    // With the option, a polygon of equal values shows one number at its
    // centre.
    for (int i = 0; i < 4; ++i)
        data->SetValue(i, 2.0f);
    a->m_fringes.m_bNumericValuesOption = true;
    m_dc.ClearLabels();
    part->DrawNumericValues(&m_dc, &legend, false, &m_view);
    ASSERT_EQ(Labels()->GetNumLabels(), 1);
    EXPECT_NEAR(Labels()->GetLabel(0)->GetPosition().x, -0.25f, 1e-5f);
    EXPECT_EQ(LabelText(0), "2");
}

TEST_F(GlPartItems, PerElementValuesOncePerFaceAndBeamsByStride)
{
    // Two quads (the first drawn by two polygons of the same face) and ten
    // beams along y = 0.6.
    std::vector<float> xyz = {-0.5f, -0.5f, 0, 0, -0.5f, 0, 0.5f, -0.5f, 0,
                              -0.5f, 0,     0, 0, 0,     0, 0.5f, 0,     0};
    std::vector<std::vector<int>> polygons = {{0, 1, 4}, {0, 4, 3}, {1, 2, 5, 4}};
    std::vector<std::vector<int>> quads = {{0, 1, 4, 3}, {1, 2, 5, 4}};
    for (int i = 0; i < 11; ++i)
        xyz.insert(xyz.end(), {-0.9f + 0.18f * i, 0.6f, 0.0f});
    std::vector<std::vector<int>> beams;
    for (int i = 0; i < 10; ++i)
    {
        polygons.push_back({6 + i, 7 + i});
        beams.push_back({6 + i, 7 + i});
    }
    XJPart* part = MakePart(xyz, polygons);
    // Polygon IDs are element indices: 0, 1, 1 would be wrong here, so
    // rebuild the face set with the elements each polygon shows.
    std::vector<int> elementOf;
    for (size_t i = 0; i < polygons.size(); ++i)
        elementOf.push_back(i < 2 ? 0 : int(i) - 1);
    XJPartIFS* ifs = part->GetPartIFS();
    ifs->Clear();
    gl_test_util::FillFaceSet(ifs, polygons, elementOf);
    auto* data = new XJDataFEMElements;
    for (const auto& q : quads)
    {
        XJElement e;
        e.Set(XJET_Quad, q.data(), 4, -1, -1);
        data->AddElement(e);
    }
    for (const auto& b : beams)
    {
        XJElement e;
        e.Set(XJET_Beam, b.data(), 2, -1, -1);
        data->AddElement(e);
    }
    auto* dataPart = new XJDataFEMPart;
    dataPart->SetElements(data);
    part->SetDataFEMPart(dataPart);
    AddPart(part);
    auto* values = new XJDataPartScalarResult;
    values->SetMapping(XJ_RM_PER_ELEMENT);
    XJFloatArray array;
    for (int i = 0; i < 12; ++i)
        array.SetGrow(i, float(i));
    values->SetValues(array);
    auto* result = new XJPartScalarResult;
    result->SetDataPartResult(values);
    part->SetScalarResult(result);
    // One part slot: draw share 3, sort share 5.
    m_frameSet->GetAttributes().m_iMaxNumLabelsToDraw = 3;
    m_frameSet->GetAttributes().m_iMaxNumLabelsToSort = 5;
    XJColorLegend legend;
    part->DrawNumericValues(&m_dc, &legend, false, &m_view);
    std::vector<std::string> got;
    for (int i = 0; i < Labels()->GetNumLabels(); ++i)
        got.push_back(LabelText(i));
    // Faces: each quad once. Beams: ten items past the sort share, every
    // third from the first (10 / 3 without the + 1): elements 2, 5, 8, 11.
    const std::vector<std::string> want = {"0", "1", "2", "5", "8", "11"};
    EXPECT_EQ(got, want);
}

TEST_F(GlPartItems, NumericValuesHonourInvertedFiltering)
{
    XJPart* part = NodeRow(5, 5);
    AddPart(part);
    auto* data = new XJDataPartScalarResult;
    data->SetMapping(XJ_RM_PER_NODE);
    XJFloatArray values;
    for (int i = 0; i < 5; ++i)
        values.SetGrow(i, float(i));
    data->SetValues(values);
    auto* result = new XJPartScalarResult;
    result->SetResultID(XJResultID(9, 0));
    result->SetDataPartResult(data);
    part->SetScalarResult(result);
    auto* settings = new XJScalarSettings;
    settings->SetResultID(XJResultID(9, 0));
    settings->SetFilter(true);
    settings->SetVisibleRange(1.0f, 3.0f);
    m_frameSet->AddScalarSettings(settings);
    XJColorLegend legend;
    struct Case
    {
        bool inverted;
        std::vector<std::string> texts;
    } cases[] = {{false, {"1", "2", "3"}}, {true, {"0", "4"}}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.inverted);
        settings->SetInvertedFiltering(c.inverted);
        m_dc.ClearLabels();
        part->DrawNumericValues(&m_dc, &legend, false, &m_view);
        std::vector<std::string> got;
        for (int i = 0; i < Labels()->GetNumLabels(); ++i)
            got.push_back(LabelText(i));
        EXPECT_EQ(got, c.texts);
    }
}

TEST_F(GlPartItems, DrawRunsTheOverlaysUnlessSimplifiedOrInvisible)
{
    struct Case
    {
        const char* what;
        bool visible;
        bool moving;
        int moveAs;
        bool overlays;
    } cases[] = {
        {"still", true, false, 3, true},
        {"moving as lines", true, true, 3, false},
        {"moving normally", true, true, 0, true},
        {"invisible", false, false, 0, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        DropVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        XJPart* part = CornerQuadAndCentreNode();
        XJFrameSetPartAttributes* a = AddPart(part);
        a->m_draw.m_bVisible = c.visible;
        a->m_draw.m_iNodeLabelType = 1;
        a->m_vectors.m_bDrawVectors = true;
        a->m_vectors.m_bDrawArrowHeads = false;
        part->GetPartIFS()->ComputeNodeTypes(part->GetDisplayNodes());
        AddNodeVectors(part, XJResultID(3, 0),
                       {XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 0), XJVector(0, 0, 0),
                        XJVector(0.4f, 0, 0)});
        AddVectorSettings(m_frameSet.Get(), XJResultID(3, 0));
        m_drawSettings().m_iMoveAsMode = c.moveAs;
        part->Draw(&m_dc, &m_view, c.moving, true, 0);
        glFinish();
        // Labels of the four referenced corner nodes; the free node's arrow.
        EXPECT_EQ(Labels()->GetNumLabels(), c.overlays ? 4 : 0);
        EXPECT_EQ(c.overlays, AnyGreen(42, 42, 31, 32));
    }
    m_drawSettings().m_iMoveAsMode = 0;
}

// The quad over [-0.5, 0.5]^2 at z = 0.
XJPart* CentreQuad()
{
    return MakePart({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0},
                    {{0, 1, 2, 3}});
}

int CountRed(int x0, int x1, int y0, int y1, int* dim)
{
    int full = 0;
    *dim = 0;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
        {
            const gl_test_util::RGB p = ReadPixel(x, y);
            if (NearColour(p, 255, 0, 0))
                ++full;
            else if (p.r > 0 && p.g == 0 && p.b == 0)
                ++*dim;
        }
    return full;
}

TEST_F(GlPartItems, PartsBehindAHighlightStepBack)
{
    struct Case
    {
        const char* what;
        int mode;
        bool flag;           // the frame shows a highlighted part
        bool ownHighlight;   // this part is the highlighted one
        bool stepsBack;
    } cases[] = {
        {"mode 2 with a highlight elsewhere", 2, true, false, true},
        {"mode 3 with a highlight elsewhere", 3, true, false, true},
        {"mode 1 draws in full", 1, true, false, false},
        {"no highlight in the frame", 2, false, false, false},
        {"the highlighted part itself", 2, true, true, false},
    };
    for (int style : {0, 1})
        for (const Case& c : cases)
        {
            SCOPED_TRACE(::testing::Message() << c.what << ", style " << style);
            Clear();
            m_frame.SetNumParts(0);
            m_frameSet->SetNumPartAttributes(0);
            XJFrameSetPartAttributes* a = AddPart(CentreQuad());
            a->m_draw.m_iDrawStyle = style;
            a->m_draw.m_iLineWidth = 3;
            m_frame.GetPart(0)->SetHighlighted(c.ownHighlight);
            m_frameSet->GetAttributes().m_iPartHighlightMode = c.mode;
            m_dc.SetHighlightFlag(c.flag);
            ASSERT_TRUE(DrawPart(0));
            int dim = 0;
            if (style == 0)
            {
                // Inside the quad: all red, or the stipple's share of it.
                const int full = CountRed(20, 43, 20, 43, &dim);
                if (c.stepsBack)
                {
                    EXPECT_GT(full, 0);
                    EXPECT_LT(full, 24 * 24 * 3 / 4);
                }
                else
                    EXPECT_EQ(full, 24 * 24);
            }
            else if (!c.ownHighlight) // its own outline covers the highlighted part's edges
            {
                // The left edge at x = -0.5: full red, or translucent.
                const int full = CountRed(14, 17, 28, 36, &dim);
                EXPECT_EQ(c.stepsBack, full == 0);
                if (c.stepsBack)
                {
                    EXPECT_GT(dim, 0);
                }
            }
            EXPECT_EQ(m_dc.GetCachedState(XJDrawContext::kBlending) == 1, false);
        }
    m_dc.SetHighlightFlag(false);
}

TEST_F(GlPartItems, BarsOfAPartBehindAHighlightStepBackWithItsFaces)
{
    // The centre quad and a bar at x = -0.8, drawn in the surface style.
    struct Case
    {
        const char* what;
        int mode;
        bool flag;
        bool stepsBack;
    } cases[] = {
        {"mode 2 with a highlight elsewhere", 2, true, true},
        {"mode 3 with a highlight elsewhere", 3, true, true},
        {"mode 1 draws in full", 1, true, false},
        {"no highlight in the frame", 2, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a =
            AddPart(MakePart({-0.5f, -0.5f, 0, 0.5f, -0.5f, 0, 0.5f, 0.5f, 0, -0.5f, 0.5f, 0,
                              -0.8f, -0.8f, 0, -0.8f, 0.8f, 0},
                             {{0, 1, 2, 3}, {4, 5}}));
        a->m_draw.m_iPolygonLineWidth = 3;
        m_frameSet->GetAttributes().m_iPartHighlightMode = c.mode;
        m_dc.SetHighlightFlag(c.flag);
        ASSERT_TRUE(DrawPart(0));
        int dim = 0;
        const int full = CountRed(4, 9, 16, 48, &dim);
        EXPECT_EQ(c.stepsBack, full == 0) << full;
        if (c.stepsBack)
        {
            EXPECT_GT(dim, 0);
        }
        else
        {
            EXPECT_GT(full, 0);
        }
        EXPECT_EQ(m_dc.GetCachedState(XJDrawContext::kBlending) == 1, false);
    }
    m_dc.SetHighlightFlag(false);
}

// The whole window, as RGBA bytes.
std::vector<unsigned char> WindowPixels()
{
    std::vector<unsigned char> p(size_t(kSize) * size_t(kSize) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, p.data());
    return p;
}

TEST_F(GlPartItems, TheUniformFastPathDrawsAsTheGeneralPassOrDeclines)
{
    // A square split in two down x = 0, and a node past the right edge.
    const std::vector<float> xyz = {-0.5f, -0.5f, 0, 0, -0.5f, 0, 0.5f, -0.5f, 0,
                                    -0.5f, 0.5f,  0, 0, 0.5f,  0, 0.5f, 0.5f,  0};
    struct Case
    {
        const char* what;
        std::vector<std::vector<int>> polygons;
        bool hideFirst;
        bool draws;
    } cases[] = {
        {"quadrilaterals", {{0, 1, 4, 3}, {1, 2, 5, 4}}, false, true},
        {"triangles", {{0, 1, 4}, {1, 2, 5}, {0, 4, 3}}, false, true},
        {"a quadrilateral hidden", {{0, 1, 4, 3}, {1, 2, 5, 4}}, true, true},
        {"triangles and a quadrilateral", {{0, 1, 4}, {1, 2, 5, 4}}, false, false},
        {"lines", {{0, 1}, {1, 2}}, false, false},
        {"a corner past the last node", {{0, 1, 4, 3}, {1, 2, 6, 4}}, false, false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        AddPart(MakePart(xyz, c.polygons));
        XJPart* part = m_frame.GetPart(0);
        const int n = int(c.polygons.size());
        if (c.hideFirst)
        {
            XJUbyteArray& flags = part->GetPolygonFlags();
            ASSERT_TRUE(flags.SetSize(n, -1, true));
            flags.Fill(0);
            flags[0] = XJPart::kFlagElementInvisible;
        }
        const float red[3] = {1.0f, 0.0f, 0.0f};
        m_dc.SetLighting(false);
        m_dc.SetColor3f(red);
        Clear();
        EXPECT_EQ(part->DrawUniformPolygons(&m_dc, &m_view, 0), c.draws);
        glFinish();
        const std::vector<unsigned char> fast = WindowPixels();
        if (!c.draws)
        {
            EXPECT_EQ(gl_test_util::CountOtherPixels(0, 0, kSize - 1, kSize - 1, 0, 0, 0, 0), 0);
            continue;
        }
        // The general pass over the same polygons, through a list.
        Clear();
        XJIntArray all;
        for (int p = 0; p < n; ++p)
            all.Add(p);
        part->DrawPolygonList(&m_dc, &all, &m_view);
        glFinish();
        EXPECT_TRUE(fast == WindowPixels());
        // The left half is drawn unless hidden; the right half always.
        EXPECT_EQ(NearColour(ReadPixel(24, 32), 255, 0, 0), !c.hideFirst);
        EXPECT_TRUE(NearColour(ReadPixel(40, 32), 255, 0, 0));
    }
}

TEST_F(GlPartItems, ImageTextureOnTheFaces)
{
    // A 2 x 1 image: blue on the left, green on the right.
    const XJRef<XJRGBImage> imageRef(new XJRGBImage);
    XJRGBImage* image = imageRef.Get();
    ASSERT_TRUE(image->Alloc(2, 1, true));
    uint8_t* px = image->GetData();
    px[2] = 255; // blue
    px[4] = 255; // green
    image->SetManagerIndex(0);
    struct Case
    {
        const char* what;
        bool lists;          // through the frame set's image list
        bool autoImageScale; // a wide image keeps its aspect: only its left half spans the part
        bool rightGreen;
    } cases[] = {
        {"direct, image scale 1", false, false, true},
        {"direct, automatic image scale", false, true, false},
        {"display list, image scale 1", true, false, true},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        Clear();
        m_frame.SetNumParts(0);
        m_frameSet->SetNumPartAttributes(0);
        XJFrameSetPartAttributes* a = AddPart(CentreQuad());
        a->m_texture.SetImage(image);
        a->m_texture.m_bEnabled = true;
        a->m_texture.m_bDecal = true;
        a->m_texture.m_bFilterNearest = true;
        a->m_texture.m_iWrapMode = GL_CLAMP;
        a->m_texture.m_iTexturePlane = XJDrawContext::kTexturePlaneXY;
        a->m_texture.m_bAutoModelScale = true;
        a->m_texture.m_bKeepAspect = false;
        a->m_texture.m_bAutoCoordBox = true;
        a->m_texture.m_bAutoImageScale = c.autoImageScale;
        const float one[2] = {1.0f, 1.0f};
        a->m_texture.SetImageScale(one);
        m_frame.GetPart(0)->UpdateBoundingBoxes(true, true, true);
        if (c.lists)
        {
            ASSERT_TRUE(m_dc.AddFrameSetDisplayLists(m_frameSet->GetID()));
            ASSERT_TRUE(m_dc.SelectFrameSetDisplayLists(m_frameSet->GetID()));
        }
        ASSERT_TRUE(DrawPart(0));
        EXPECT_TRUE(NearColour(ReadPixel(22, 32), 0, 0, 255));
        EXPECT_EQ(c.rightGreen, NearColour(ReadPixel(42, 32), 0, 255, 0));
        EXPECT_EQ(m_dc.GetCachedState(XJDrawContext::kTexture2D), 0);
        if (c.lists)
        {
            const XJDisplayListArray& lists = m_dc.GetCurrentFrameSetDisplayLists()->m_imageTextureLists;
            ASSERT_EQ(lists.GetNumLists(), 1);
            EXPECT_EQ(lists.GetListWord(0), image->GetChangeCount());
            // A changed image is compiled again: now green on the left.
            px[0] = px[1] = px[2] = 0;
            px[1] = 255;
            image->IncrementChangeCount();
            Clear();
            ASSERT_TRUE(DrawPart(0));
            EXPECT_TRUE(NearColour(ReadPixel(22, 32), 0, 255, 0));
            EXPECT_EQ(lists.GetListWord(0), image->GetChangeCount());
        }
    }
}

} // namespace test_gl_part_items
