// A display part's updates and queries (fringes type, drawn nodes, scalar
// ranges, contour lines, edge types) and its item colours.
#include "XJOColorLegend.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartItemColors.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <vector>

namespace test_part_update
{

// A frame set with one attribute record and a frame; the part sits in
// slot 0 without being owned by the frame.
struct Scene
{
    // Members are destroyed in reverse order of declaration, so the part goes before the frame
    // whose address it was given, and the frame before this reference to the frame set is dropped.
    // Keep this order when adding members.
    XJRef<XJFrameSet> frameSet;
    XJFrame frame;
    // Never deleted here. It is handed to the frame set in the constructor, and the tests then
    // write through this pointer to change the settings that the part reads.
    XJFrameSetPartAttributes* attributes;
    XJPart part{XJPart::kFEMPart};
    XJRef<XJDataFEMPart> fem;

    // The part's ID of 0 pairs it with the single attribute record at index 0, so a change to that
    // record shows up in the part's queries. The element part is attached but starts without
    // elements; a test that needs them sets them on fem.
    Scene()
    {
        frameSet.Reset(new XJFrameSet);
        attributes = new XJFrameSetPartAttributes;
        frameSet->AddPartAttributes(attributes);
        frame.SetFrameSet(frameSet.Get());
        part.SetFrame(&frame);
        part.SetID(0);
        fem.Reset(new XJDataFEMPart);
        part.SetDataFEMPart(fem.Get());
    }
};

// Two quad elements drawn as one quadrilateral and one triangle.
XJPartIFS* MixedFaceSet()
{
    // The caller takes over the new object. The tests hand it to a part or hold it in an XJRef.
    XJPartIFS* ifs = new XJPartIFS;
    // Room for 2 polygons and 7 polygon corners, which is 4 for the quadrilateral plus 3 for the
    // triangle. Both numbers must grow if a polygon is added below.
    ifs->Allocate(2, 7, true, 0, false, false, false);
    const int quad[4] = {0, 1, 4, 3};
    const int triangle[3] = {1, 2, 5};
    // The last argument names the element a polygon is drawn for, so polygon 0 belongs to element
    // 0 and polygon 1 to element 1. The item colour test relies on this when it looks up a
    // polygon's colour.
    ifs->AddPolygon(quad, 4, 0);
    ifs->AddPolygon(triangle, 3, 1);
    ifs->ComputeNumNodesPerPolygon();
    return ifs;
}

// Builds a flat grid of three columns and two rows. The division i / 3 is done on integers before
// the conversion, so node 5 lands at (2, 1, 0) and not at a fractional height.
XJDisplayNodes* GridNodes()
{
    XJDisplayNodes* nodes = new XJDisplayNodes;
    XJNodes* n = new XJNodes;
    for (int i = 0; i < 6; ++i)
        n->AddNode(XJVector(float(i % 3), float(i / 3), 0.0f));
    nodes->SetNodes(n);
    return nodes;
}

// Both elements are quads, yet the second one is drawn by a triangle on nodes 1, 2 and 5. The
// element type therefore says four corners per polygon while the face set holds polygons of 4 and
// 3, and the edge types must come out right in spite of that.
TEST(PartUpdate, QuadElementsWithAMixedFaceSetTakeTheGeneralEdgePass)
{
    Scene s;
    XJDataFEMElements* elements = new XJDataFEMElements;
    const int a[4] = {0, 1, 4, 3};
    const int b[4] = {1, 2, 5, 4};
    XJElement e;
    e.Set(XJET_Quad, a, 4, -1, -1);
    elements->AddElement(e);
    e.Set(XJET_Quad, b, 4, -1, -1);
    elements->AddElement(e);
    s.fem->SetElements(elements);
    // Guards the premise: if the common type were not quad, the comparison below would no longer
    // cover the mismatch between elements and polygons.
    ASSERT_EQ(elements->GetCommonElementType(), XJET_Quad);

    XJDisplayNodes* nodes = GridNodes();
    s.part.SetDisplayNodes(nodes);
    XJPartIFS* ifs = MixedFaceSet();
    s.part.SetPartIFS(ifs);
    ASSERT_TRUE(s.part.UpdateEdgeTypes());
    EXPECT_FALSE(ifs->AreEdgeTypesOutOfDate());

    // A second, identical face set is classified by a direct call, so the expected bytes come from
    // the face set's own pass and are not written out by hand.
    XJRef<XJPartIFS> reference(MixedFaceSet());
    ASSERT_TRUE(reference->UpdateEdgeTypes(nodes, nullptr, 0, 1.047196f));
    // One edge type per polygon corner, 4 + 3 = 7. Both counts are asserted first because the
    // vectors below read exactly seven bytes from each array.
    ASSERT_EQ(ifs->GetNumEdgeTypes(), 7);
    ASSERT_EQ(reference->GetNumEdgeTypes(), 7);
    EXPECT_EQ(std::vector<unsigned char>(ifs->GetEdgeTypes(), ifs->GetEdgeTypes() + 7),
              std::vector<unsigned char>(reference->GetEdgeTypes(),
                                         reference->GetEdgeTypes() + 7));
    reference.Reset();
    // Without a face set there is nothing to classify.
    XJPart bare(XJPart::kFEMPart);
    EXPECT_FALSE(bare.UpdateEdgeTypes());
}

TEST(PartUpdate, FringesTypeMappingAndDrawnNodes)
{
    Scene s;
    // The stored setting stays at 3 for the next checks, and only what is attached to the part
    // changes. Without item colours the part reports type 0; once they are set, it reports 2.
    s.attributes->m_fringes.m_iFringesType = 3;
    EXPECT_EQ(s.part.GetFringesType(), 0);
    EXPECT_EQ(s.part.GetFringeMapping(), 99); // no scalar result
    XJPartItemColors* colors = new XJPartItemColors;
    s.part.SetItemColors(colors);
    EXPECT_EQ(s.part.GetFringesType(), 2);
    EXPECT_EQ(s.part.GetFringeMapping(), 99);
    // With setting 1 the mapping is 1, although the part still has no scalar result.
    s.attributes->m_fringes.m_iFringesType = 1;
    EXPECT_EQ(s.part.GetFringeMapping(), 1);

    XJDisplayNodes* nodes = GridNodes();
    s.part.SetDisplayNodes(nodes);
    XJPartDisplacements* displacements = new XJPartDisplacements;
    // The displaced grid has the same coordinates as the plain one, so only the pointers tell
    // which of them was returned.
    displacements->SetDisplayNodes(GridNodes());
    s.part.SetDisplacements(displacements);
    // Starts as true so that the first query has to write false. Displacements are attached by
    // then, and the draw flag alone decides between the two sets of nodes.
    bool displaced = true;
    s.attributes->m_draw.m_bDisplacements = false;
    EXPECT_EQ(s.part.GetDisplayNodes(&displaced), nodes);
    EXPECT_FALSE(displaced);
    s.attributes->m_draw.m_bDisplacements = true;
    EXPECT_EQ(s.part.GetDisplayNodes(&displaced), displacements->GetDisplayNodes());
    EXPECT_TRUE(displaced);
}

TEST(PartUpdate, ScalarRangeOverAllValuesOrOnlyThoseThePolygonsUse)
{
    Scene s;
    s.part.SetDisplayNodes(GridNodes());
    XJPartIFS* ifs = MixedFaceSet();
    s.part.SetPartIFS(ifs);
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    data->SetMapping(XJ_RM_PER_NODE);
    // Seven values for a grid of six nodes: index 6 exists only in the results, which makes the
    // two ranges below differ.
    data->SetNumResults(7, true);
    const float values[7] = {5, 1, 2, 3, 4, 6, -9}; // node 6 is used by no polygon
    for (int i = 0; i < 7; ++i)
        data->SetValue(i, values[i]);
    // Called after the last SetValue, so that the -9 at index 6 is part of the full range.
    data->ComputeRanges();
    XJPartScalarResult* result = new XJPartScalarResult;
    result->SetResultID(XJResultID(2, -1));
    result->SetDataPartResult(data);
    s.part.SetScalarResult(result);

    XJFloatRangeIds range;
    ASSERT_TRUE(s.part.GetScalarRange(XJResultID(2, -1), range, false, false));
    EXPECT_FLOAT_EQ(range.min, -9.0f);
    EXPECT_FLOAT_EQ(range.max, 6.0f);
    // With the third argument true only corners of polygons count. Nodes 0, 1, 4, 3 and 1, 2, 5
    // carry 5, 1, 4, 3 and 1, 2, 6, which gives 1 to 6.
    ASSERT_TRUE(s.part.GetScalarRange(XJResultID(2, -1), range, true, false));
    EXPECT_FLOAT_EQ(range.min, 1.0f);
    EXPECT_FLOAT_EQ(range.max, 6.0f);
    // The ID must match the one set on the result; another ID yields false and not the range of
    // the result at hand.
    EXPECT_FALSE(s.part.GetScalarRange(XJResultID(3, -1), range, false, false));
}

TEST(PartUpdate, ContourLinesGoWithTheLastPolygon)
{
    Scene s;
    // This face set is never allocated and so has no polygons. The update still reports success,
    // but it takes the contour lines off the part; the test does not touch the lines pointer after
    // that.
    XJPartIFS* empty = new XJPartIFS;
    s.part.SetPartIFS(empty);
    XJPartContourLines* lines = new XJPartContourLines;
    lines->SetResultID(XJResultID(1, -1));
    s.part.SetContourLines(lines);
    EXPECT_TRUE(s.part.UpdateContourLines());
    EXPECT_EQ(s.part.GetContourLines(), nullptr);
}


TEST(PartUpdate, ColourIndicesAndTheirDrawMapping)
{
    Scene s;
    s.part.SetDisplayNodes(GridNodes());
    s.part.SetPartIFS(MixedFaceSet());
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    XJPartScalarResult* result = new XJPartScalarResult;
    result->SetResultID(XJResultID(2, -1));
    result->SetDataPartResult(data);
    ASSERT_TRUE(result->SetNumResultColorIndices(2, true));
    s.part.SetScalarResult(result);
    const struct
    {
        XJResultMapping mapping;
        int draw;
    } cases[] = {{XJ_RM_PER_NODE, 2},         {XJ_RM_PER_ELEMENT, 1},
                 {XJ_RM_PER_ELEMENT_NODE, 3}, {XJ_RM_PER_ELEMENT_FACE, 1},
                 {XJ_RM_PER_ELEMENT_FACE_NODE, 3}, {XJ_RM_PER_POLYGON, 1},
                 {XJ_RM_PER_POLYGON_NODE, 3}};
    s.attributes->m_fringes.m_iFringesType = 0;
    for (const auto& c : cases)
    {
        data->SetMapping(c.mapping);
        // Both start at -1, a value that no row expects, so a query that leaves an output
        // unwritten fails.
        int type = -1;
        int draw = -1;
        EXPECT_EQ(s.part.GetFringeColorIndices(&type, &draw, false),
                  result->GetResultColorIndices());
        EXPECT_EQ(type, 0);
        EXPECT_EQ(draw, c.draw) << int(c.mapping);
    }
    // Under type 4 the scalar result is still attached but its indices are not handed out, and the
    // draw mapping falls to 0. A null pointer for the type output is accepted.
    s.attributes->m_fringes.m_iFringesType = 4;
    int draw = -1;
    EXPECT_EQ(s.part.GetFringeColorIndices(nullptr, &draw, false), nullptr);
    EXPECT_EQ(draw, 0);
}

TEST(PartUpdate, ContourMappingFollowsTheContourData)
{
    Scene s;
    XJDataPartScalarResult* data = new XJDataPartScalarResult;
    data->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    XJPartContourLines* lines = new XJPartContourLines;
    lines->SetDataPartResult(data);
    s.part.SetContourLines(lines);
    // Setting 3 leaves the choice to the contour data: values per element node give 1, values per
    // node give 0. Setting 1 further down holds even though the data is per node by then.
    s.attributes->m_fringes.m_iContourMappingType = 3;
    EXPECT_EQ(s.part.GetContourMappingType(), 1);
    data->SetMapping(XJ_RM_PER_NODE);
    EXPECT_EQ(s.part.GetContourMappingType(), 0);
    s.attributes->m_fringes.m_iContourMappingType = 1;
    EXPECT_EQ(s.part.GetContourMappingType(), 1);
}

TEST(PartUpdate, DisplacementRangeUndoesAMeaningfulScaleOnly)
{
    // The last scale is the largest finite float. Neither it nor 0 can be used as a divisor for a
    // meaningful result, so both must leave the displacements as they are.
    for (float scale : {2.0f, 0.0f, 3.4028235e38f})
    {
        Scene s;
        s.part.SetDisplayNodes(GridNodes());
        XJPartDisplacements* displacements = new XJPartDisplacements;
        XJDisplayNodes* moved = new XJDisplayNodes;
        XJNodes* n = new XJNodes;
        for (int i = 0; i < 6; ++i)
            n->AddNode(XJVector(float(i % 3), float(i / 3), float(i)));
        moved->SetNodes(n);
        displacements->SetDisplayNodes(moved);
        XJDataPartDisplacements* data = new XJDataPartDisplacements;
        data->SetScaleFactor(scale);
        displacements->SetDataResult(data);
        s.part.SetDisplacements(displacements);
        XJFloatRangeIds range;
        ASSERT_TRUE(s.part.GetDisplacementRange(range));
        // With scale 2 the longest displacement of 5 is reported as 5 / 2 = 2.5; with the other
        // two it stays 5.
        const float divisor = scale == 2.0f ? 2.0f : 1.0f;
        EXPECT_FLOAT_EQ(range.min, 0.0f);
        EXPECT_FLOAT_EQ(range.max, 5.0f / divisor) << scale;
        EXPECT_EQ(range.maxID, 5);
    }
}

// ---------------------------------------------------------------- item colours

TEST(PartItemColors, SelectedSetsFollowTheSetMode)
{
    XJDatabase database;
    // The order of adding fixes the indices: ID 9 is at 0, ID 5 at 1 and ID 2 at 2. The expected
    // lists below hold these indices, not IDs.
    for (int id : {9, 5, 2})
    {
        XJDataSet* set = new XJDataSet;
        set->SetID(id);
        ASSERT_GE(database.GetSetManager()->AddSet(set), 0);
    }
    XJIntArray all;
    XJIntArray five;
    five.Add(5);
    XJIntArray everything;
    for (int id : {2, 5, 9})
        everything.Add(id);
    XJIntArray unknownAndNine;
    unknownAndNine.Add(77);
    unknownAndNine.Add(9);
    struct Case
    {
        int mode;
        const XJIntArray* visible;
        std::vector<int> indices;
    };
    // Mode 0 ignores the list. Mode 1 takes the listed sets, or all of them if the list is empty.
    // Mode 2 takes the sets not listed, or all of them if that would leave none. An ID without a
    // set, such as 77, is skipped.
    const Case cases[] = {
        {0, &five, {0, 1, 2}},          {1, &five, {1}},       {1, &all, {0, 1, 2}},
        {2, &five, {0, 2}},             {2, &everything, {0, 1, 2}},
        {1, &unknownAndNine, {0}},
    };
    for (const Case& c : cases)
    {
        XJIntArray indices;
        ASSERT_TRUE(XJPartItemColors::GetSelectedSetIndices(&database, c.mode, *c.visible, indices));
        EXPECT_EQ(std::vector<int>(indices.GetData(), indices.GetData() + indices.GetNumItems()),
                  c.indices)
            << c.mode;
    }
}

TEST(PartItemColors, UserPropertyValuesWithoutALevelAndPartsWithoutTheProperty)
{
    Scene s;
    XJDataFEMElements* elements = new XJDataFEMElements;
    const int a[4] = {0, 1, 4, 3};
    const int b[4] = {1, 2, 5, 4};
    XJElement e;
    e.Set(XJET_Quad, a, 4, -1, -1);
    elements->AddElement(e);
    e.Set(XJET_Quad, b, 4, -1, -1);
    elements->AddElement(e);
    XJIntArray values;
    // One value per element in element order, so element 0 has 4 and element 1 has 8.
    values.Add(4);
    values.Add(8);
    elements->AddUserPropertyArray(values);
    s.fem->SetElements(elements);
    s.part.SetPartIFS(MixedFaceSet());

    XJColorLegend legend;
    legend.SetLegendMode(0);
    ASSERT_TRUE(legend.SetNumLevels(1, true));
    // The legend's only level is for value 8. Element 1 finds it and gets colour index 3, while
    // element 0 with value 4 finds no level and gets 0.
    legend.GetLevel(0).levelID = 8;

    const XJRef<XJPartItemColors> colorsRef(new XJPartItemColors);
    XJPartItemColors* colors = colorsRef.Get();
    colors->SetSource(XJPartItemColors::kSourceUserProperty);
    colors->SetSourceID(0);
    ASSERT_TRUE(colors->ComputeItemColorIndices(&s.part, &legend, nullptr));
    ASSERT_EQ(colors->GetNumElementColorIndices(), 2);
    EXPECT_EQ(colors->GetElementColorIndices()[0], 0); // 4 has no level
    EXPECT_EQ(colors->GetElementColorIndices()[1], 3);
    ASSERT_EQ(colors->GetNumPolygonColorIndices(), 2);
    // Polygon 1 takes the colour of its element, element 1.
    EXPECT_EQ(colors->GetPolygonColorIndices()[1], 3);

    const XJRef<XJPartItemColors> missingRef(new XJPartItemColors);
    XJPartItemColors* missing = missingRef.Get();
    missing->SetSource(XJPartItemColors::kSourceUserProperty);
    // The elements hold a single user property array, at index 0, so 3 names none. This counts as
    // success, with no colour indices made, and not as an error.
    missing->SetSourceID(3);
    EXPECT_TRUE(missing->ComputeItemColorIndices(&s.part, &legend, nullptr));
    EXPECT_EQ(missing->GetPolygonColorIndices(), nullptr);
    EXPECT_EQ(missing->GetNumElementColorIndices(), 0);
}

} // namespace test_part_update
