// The display part: shared links and copies, the effective matrix, the draw
// style, result lists, lookups, boxes and the index mappings exporters use.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataState.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOViewSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_display_part
{

// A face set of the given polygons (IDs = polygon order unless given), over
// nodes on the x axis.
struct Shape
{
    XJRef<XJPartIFS> ifs;
    XJRef<XJDisplayNodes> nodes;

    // The allocation needs the corner total up front, so the sizes are summed first: {{0, 1, 2},
    // {1, 2, 3}} asks for 2 polygons and 6 corners. Without given IDs a polygon takes its position
    // as ID.
    Shape(const std::vector<std::vector<int>>& polygons, int numNodes,
          const std::vector<int>& ids = {})
    {
        ifs.Reset(new XJPartIFS);
        int total = 0;
        for (const auto& p : polygons)
            total += int(p.size());
        ifs->Allocate(int(polygons.size()), total, true, 0, true, false, false);
        for (size_t i = 0; i < polygons.size(); ++i)
            ifs->AddPolygon(polygons[i].data(), static_cast<unsigned char>(polygons[i].size()),
                            ids.empty() ? int(i) : ids[i]);
        ifs->ComputeNumNodesPerPolygon();
        nodes.Reset(new XJDisplayNodes);
        XJNodes* n = new XJNodes;
        // The y value alternates between 0 and 1, so three nodes in a row span a real triangle:
        // nodes 0, 1 and 2 are (0, 0), (1, 1) and (2, 0).
        for (int i = 0; i < numNodes; ++i)
            n->AddNode(XJVector(float(i), float(i % 2), 0.0f));
        nodes->SetNodes(n);
    }
    void Attach(XJPart& part) const
    {
        part.SetPartIFS(ifs.Get());
        part.SetDisplayNodes(nodes.Get());
    }
};

// A frame set with one attribute record at index 0 and a frame in it.
struct Scene
{
    XJRef<XJFrameSet> frameSet;
    XJFrame frame;
    XJFrameSetPartAttributes* attributes;

    Scene()
    {
        frameSet.Reset(new XJFrameSet);
        attributes = new XJFrameSetPartAttributes;
        frameSet->AddPartAttributes(attributes);
        frame.SetFrameSet(frameSet.Get());
    }
    // ID 0 is the index of the record added in the constructor. The part is given the address of
    // this scene's frame, so tests declare the scene before the part.
    void Place(XJPart& part)
    {
        part.SetFrame(&frame);
        part.SetID(0);
    }
};

XJMatrix4 Translation(float x)
{
    XJMatrix4 m;
    m.SetIdentity();
    m.m[12] = x;
    return m;
}

XJMatrix4 Scaling(float s)
{
    XJMatrix4 m;
    m.SetIdentity();
    m.m[0] = m.m[5] = m.m[10] = s;
    return m;
}

std::vector<int> ToVector(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

// ---------------------------------------------------------------------------
TEST(DisplayPartCopy, CloneSharesDataAndOutlivesTheSource)
{
    Shape shape({{0, 1, 2}, {1, 2, 3}}, 4);
    auto* source = new XJPart(XJPart::kCutSurface);
    shape.Attach(*source);
    XJPartVectorResult* vectors = new XJPartVectorResult;
    source->AddVectorResult(vectors);
    const XJMatrix4 own = Translation(3.0f);
    source->SetTransformationMatrix(&own);
    // Polygon state that a clone takes over: the flag byte and the mask of flags in use. The
    // highlight items, the highlighted state and the level of detail set below are what it has to
    // start without.
    source->GetPolygonFlags()[1] = XJPart::kFlagElementInvisible;
    source->SetPolygonFlagsInUse(XJPart::kFlagElementInvisible, true);
    source->GetOrCreateHighlightItems()->polygons.Add(0);
    source->SetHighlighted(true);
    source->AddLevelOfDetail(new XJPartLOD);
    ASSERT_TRUE(source->HasHighlightItems());

    // Counted once the shape and the source both hold the face set, so the checks below are
    // relative: the clone adds exactly one, and deleting the source takes exactly one away.
    const int before = XJRefCountClass::GetRefCount(shape.ifs.Get());
    std::unique_ptr<XJPart> clone(source->Clone());
    ASSERT_TRUE(clone);
    EXPECT_EQ(XJRefCountClass::GetRefCount(shape.ifs.Get()), before + 1);
    EXPECT_EQ(clone->GetPartKind(), XJPart::kCutSurface);
    EXPECT_FALSE(clone->HasHighlightItems());
    EXPECT_EQ(clone->GetHighlightItems(), nullptr);
    EXPECT_FALSE(clone->IsHighlighted());
    EXPECT_EQ(clone->GetNumLevelsOfDetail(), 0);
    EXPECT_EQ(clone->GetPolygonFlags()[1], XJPart::kFlagElementInvisible);
    EXPECT_EQ(clone->GetPolygonFlagsInUse(), XJPart::kFlagElementInvisible);
    ASSERT_EQ(clone->GetNumVectorResults(), 1);
    EXPECT_EQ(clone->GetVectorResult(0), vectors);

    // The matrix is the clone's own.
    const XJMatrix4 moved = Translation(5.0f);
    source->SetTransformationMatrix(&moved);
    ASSERT_NE(clone->GetTransformationMatrix(), nullptr);
    EXPECT_EQ(clone->GetTransformationMatrix()->m[12], 3.0f);

    delete source;
    EXPECT_EQ(XJRefCountClass::GetRefCount(shape.ifs.Get()), before);
    // The clone is now the last holder of the vector result, so it must have taken a reference of
    // its own rather than just the pointer.
    EXPECT_EQ(XJRefCountClass::GetRefCount(vectors), 1);
    ASSERT_EQ(clone->GetPartIFS(), shape.ifs.Get());
    EXPECT_EQ(clone->GetNumPolygons(), 2);
    EXPECT_EQ(clone->GetNumNodes(), 4);
}

// Setting the face set the part already has leaves the flags alone; a different one resizes them
// to its polygon count and clears the in-use mask, since the old bits would describe polygons that
// are gone.
TEST(DisplayPartCopy, SetPartIFSResetsFlagsOnlyForAnotherFaceSet)
{
    Shape shape({{0, 1, 2}, {1, 2, 3}}, 4);
    Shape empty({}, 0);
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    ASSERT_EQ(part.GetPolygonFlags().GetNumItems(), 2);
    EXPECT_EQ(part.GetPolygonFlags()[0], 0);
    part.GetPolygonFlags()[0] = XJPart::kFlagHighlighted;
    part.SetPolygonFlagsInUse(XJPart::kFlagHighlighted, true);

    part.SetPartIFS(shape.ifs.Get());
    EXPECT_EQ(part.GetPolygonFlags()[0], XJPart::kFlagHighlighted);
    EXPECT_EQ(part.GetPolygonFlagsInUse(), XJPart::kFlagHighlighted);

    part.SetPartIFS(empty.ifs.Get());
    EXPECT_EQ(part.GetPolygonFlags().GetNumItems(), 0);
    EXPECT_EQ(part.GetPolygonFlags().GetData(), nullptr);
    EXPECT_EQ(part.GetPolygonFlagsInUse(), 0);
}

TEST(DisplayPartCopy, ClearHighlightItemsClearsOnlyTheHighlightBit)
{
    Shape shape({{0, 1, 2}, {1, 2, 3}}, 4);
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    // Two bits share the byte, so clearing by writing 0 instead of masking out the highlight bit
    // would also make the hidden polygon visible.
    part.GetPolygonFlags()[0] = XJPart::kFlagHighlighted | XJPart::kFlagElementInvisible;
    part.SetPolygonFlagsInUse(XJPart::kFlagHighlighted | XJPart::kFlagElementInvisible, true);
    XJPartHighlightItems* items = part.GetOrCreateHighlightItems();
    items->polygons.Add(0);
    items->coordinates.SetGrow(0, XJVector(1, 2, 3));

    XJVectorArray gone;
    // About 1e-6 away from the stored point, so the removal has to match with a tolerance; an
    // exact comparison would keep the point.
    gone.SetGrow(0, XJVector(1.000001f, 2, 3));
    EXPECT_TRUE(part.RemoveHighlight3DCoordinates(gone));
    EXPECT_EQ(items->coordinates.GetNumItems(), 0);
    EXPECT_TRUE(part.HasHighlightItems());

    part.ClearHighlightItems();
    EXPECT_FALSE(part.HasHighlightItems());
    EXPECT_EQ(part.GetPolygonFlags()[0], XJPart::kFlagElementInvisible);
    EXPECT_EQ(part.GetPolygonFlagsInUse(), XJPart::kFlagElementInvisible);
}

TEST(DisplayPartCopy, EmptyPartWithoutFaceSetMapsToNothing)
{
    XJPart part(XJPart::kFEMPart);
    XJIntArray mapping;
    // A leftover entry, there to show that the mapping empties its output. Having nothing to map
    // counts as success, while the box calls below report false.
    mapping.Add(7);
    EXPECT_TRUE(part.GetPolygonNodeToPartNodeMapping(mapping, false, true));
    EXPECT_EQ(mapping.GetNumItems(), 0);
    EXPECT_FALSE(part.UpdateBoundingBoxes(true, true, true));
    XJBoundingBox box;
    EXPECT_FALSE(part.GetBoundingBox(box, 0, false));
}

// ---------------------------------------------------------------------------
TEST(DisplayPartMatrix, AttributeMatrixActsOnTopOfThePartsOwn)
{
    const XJMatrix4 attributeMatrix = Translation(10.0f);
    const XJMatrix4 partMatrix = Scaling(2.0f);
    struct Case
    {
        const char* name;
        bool enabled;
        bool withAttribute;
        bool withPart;
        bool expected;
        float scale, shift;
    };
    const Case cases[] = {
        {"transformations off", false, true, true, false, 0, 0},
        {"neither matrix", true, false, false, false, 0, 0},
        {"attribute only", true, true, false, true, 1.0f, 10.0f},
        {"part only", true, false, true, true, 2.0f, 0.0f},
        // Attribute x part: scaled first, then shifted; the other order
        // would shift by 20.
        {"both", true, true, true, true, 2.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        Scene scene;
        XJPart part(XJPart::kFEMPart);
        scene.Place(part);
        scene.attributes->m_draw.SetTransformations(c.enabled);
        scene.attributes->SetTransformationMatrix(c.withAttribute ? &attributeMatrix : nullptr);
        part.SetTransformationMatrix(c.withPart ? &partMatrix : nullptr);
        // A recognisable value that has to survive when the call returns false: callers get an
        // untouched matrix then, not an identity.
        XJMatrix4 result = Translation(-99.0f);
        EXPECT_EQ(part.GetEffectiveTransformationMatrix(result), c.expected) << c.name;
        if (!c.expected)
        {
            EXPECT_EQ(result.m[12], -99.0f) << c.name;
            continue;
        }
        EXPECT_EQ(result.m[0], c.scale) << c.name;
        EXPECT_EQ(result.m[12], c.shift) << c.name;
        XJMatrix4 inverse;
        ASSERT_TRUE(part.HasInvertibleTransformation(inverse)) << c.name;
        EXPECT_FLOAT_EQ(inverse.m[0], 1.0f / c.scale) << c.name;
    }
}

TEST(DisplayPartMatrix, TransformedBoxFollowsTheEffectiveMatrix)
{
    Scene scene;
    Shape shape({{0, 1, 2}}, 4);
    XJPart part(XJPart::kFEMPart);
    scene.Place(part);
    shape.Attach(part);
    const XJMatrix4 shift = Translation(10.0f);
    part.SetTransformationMatrix(&shift);
    ASSERT_TRUE(part.UpdateBoundingBoxes(false, true, true));
    // Node 3 is not used by the face set: the cached box leaves it out.
    EXPECT_EQ(part.GetNodeBox().max.x, 2.0f);
    EXPECT_FALSE(part.GetNodeBox().IsDirty());
    XJBoundingBox box;
    // The cached box spans x from 0 to 2 over nodes 0 to 2, and the part's shift of 10 moves it to
    // 10 to 12.
    ASSERT_TRUE(part.GetTransformedBoundingBox(box, 0, false, true));
    EXPECT_EQ(box.min.x, 10.0f);
    EXPECT_EQ(box.max.x, 12.0f);
    // With these arguments the box covers the unused node 3 as well and is not shifted: the
    // maximum is 3, where the matrix would give 13.
    ASSERT_TRUE(part.GetTransformedBoundingBox(box, 1, true, false));
    EXPECT_EQ(box.max.x, 3.0f);
    EXPECT_FALSE(part.GetBoundingBox(box, 2, true));
}

TEST(DisplayPartStyle, ViewOverridesOnlyDataModelParts)
{
    Scene scene;
    scene.attributes->m_draw.SetDrawStyle(3);
    XJViewSettings view;
    struct Case
    {
        unsigned char kind;
        int viewStyle;
        int expected;
    };
    // The record's style is 3. A view style of 1 replaces it for a FEM part, while 7 is not taken
    // as an override and leaves 3; an added part keeps 3 even with view style 1.
    const Case cases[] = {{XJPart::kFEMPart, 7, 3},
                          {XJPart::kFEMPart, 1, 1},
                          {XJPart::kAddedPart, 1, 3},
                          // Derived parts have no attributes until their
                          // managers exist.
                          {XJPart::kCutPlane, 1, 0}};
    for (const Case& c : cases)
    {
        XJPart part(c.kind);
        scene.Place(part);
        view.GetPartAttributes().SetDrawStyle(c.viewStyle);
        EXPECT_EQ(part.GetDrawStyle(&view), c.expected)
            << int(c.kind) << " view " << c.viewStyle;
    }
}

// ---------------------------------------------------------------------------
TEST(DisplayPartLists, ResultsKeepOrderAndReferences)
{
    XJPart part(XJPart::kFEMPart);
    XJPartVectorResult* r[3];
    for (int i = 0; i < 3; ++i)
    {
        r[i] = new XJPartVectorResult;
        // The IDs come out as (10, 0), (11, 1) and (12, 2). The lookup of (12, 0) below shows that
        // a match on the first half alone is not enough.
        r[i]->SetResultID(XJResultID(10 + i, i));
        EXPECT_EQ(part.AddVectorResult(r[i]), i);
    }
    // Without this extra reference the removal would drop the last one, and reading the count of
    // r[1] afterwards would touch a deleted object.
    XJRefCountClass::Retain(r[1]);
    EXPECT_EQ(part.FindVectorResultIndex(XJResultID(12, 2)), 2);
    EXPECT_EQ(part.FindVectorResultIndex(XJResultID(12, 0)), -1);
    EXPECT_EQ(part.FindVectorResult(11, 1), r[1]);
    part.RemoveVectorResult(1);
    EXPECT_EQ(XJRefCountClass::GetRefCount(r[1]), 1);
    XJRefCountClass::Release(r[1]);
    ASSERT_EQ(part.GetNumVectorResults(), 2);
    EXPECT_EQ(part.GetVectorResult(0), r[0]);
    EXPECT_EQ(part.GetVectorResult(1), r[2]);
    // Setting null empties the slot but keeps it, so later indices do not move. The search has to
    // step over the null entry to find r[2] at index 1.
    part.SetVectorResult(0, nullptr);
    EXPECT_EQ(part.GetVectorResult(0), nullptr);
    EXPECT_EQ(part.FindVectorResultIndex(XJResultID(12, 2)), 1);
}

// ---------------------------------------------------------------------------
// Element 0 a quad on nodes 0..3 (IDs 100, 200 when asked), element 1 a
// triangle on 3, 4, 5.
struct ElementModel
{
    XJRef<XJDataFEMPart> dataPart;

    // The connectivity runs through both elements in turn: the quad takes positions 0 to 3 and the
    // triangle 4 to 6, which are the numbers the corner lookups and mappings return. An ID of -1
    // means the element has none.
    explicit ElementModel(bool withIDs)
    {
        dataPart.Reset(new XJDataFEMPart);
        auto* elements = new XJDataFEMElements;
        const int quad[4] = {0, 1, 2, 3};
        const int tri[3] = {3, 4, 5};
        XJElement a, b;
        a.Set(XJET_Quad, quad, 4, withIDs ? 100 : -1, -1);
        b.Set(XJET_Triangle, tri, 3, withIDs ? 200 : -1, -1);
        elements->AddElement(a);
        elements->AddElement(b);
        dataPart->SetElements(elements);
    }
};

TEST(DisplayPartLookups, ElementsAndPolygons)
{
    ElementModel model(false);
    ASSERT_EQ(model.dataPart->GetNumElements(), 2);
    // Polygon 1 lies on element 1 but names node 0, which element 1 lacks.
    Shape shape({{0, 1, 2, 3}, {4, 5, 0}, {3, 4, 5}}, 6, {0, 1, 1});
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    part.SetDataFEMPart(model.dataPart.Get());

    EXPECT_EQ(part.GetNumElements(), 2);
    // An element without an ID can be given index + 1 instead, here 2 for index 1, but only on
    // request. That number is not a stored ID, so the search for 2 below finds nothing.
    EXPECT_EQ(part.GetElementID(1, true), 2);
    EXPECT_EQ(part.GetElementID(1, false), -1);
    EXPECT_EQ(part.FindElementIndex(2), -1);
    EXPECT_EQ(part.GetPolygonElement(2), 1);
    // The corner's node is looked up in its element and returned as a connectivity position.
    // Polygon 2 starts at node 3, the first of element 1, so 4; corner 1 of polygon 1 is node 5,
    // so 6; node 0 is not in element 1, so -1.
    EXPECT_EQ(part.GetPolygonNodeElementNode(2, 0), 4);
    EXPECT_EQ(part.GetPolygonNodeElementNode(1, 1), 6);
    EXPECT_EQ(part.GetPolygonNodeElementNode(1, 2), -1);
    XJIntArray polygons;
    EXPECT_EQ(part.FindPolygonsOfElement(1, polygons), 2);
    EXPECT_EQ(ToVector(polygons), (std::vector<int>{1, 2}));

    ElementModel named(true);
    part.SetDataFEMPart(named.dataPart.Get());
    EXPECT_EQ(part.FindElementIndex(200), 1);
    EXPECT_EQ(part.GetElementID(0, true), 100);
}

TEST(DisplayPartLookups, DataModelLinksGoThroughTheFrame)
{
    ElementModel model(false);
    model.dataPart->SetID(31);
    XJPart part(XJPart::kFEMPart);
    EXPECT_EQ(part.GetDataPartID(), -1);
    part.SetDataFEMPart(model.dataPart.Get());
    EXPECT_EQ(part.GetDataPartID(), 31);

    XJIdQuad identity;
    identity.modelID = 2;
    part.SetPartIdentity(identity);
    XJFrame frame;
    part.SetFrame(&frame);
    EXPECT_EQ(part.GetDataFEMModel(), nullptr);
    XJDataState state;
    // The state lives on the stack, so this reference keeps its count from reaching zero when the
    // frame releases it, which would otherwise delete an object that was not made with new.
    XJRefCountClass::Retain(&state);
    // Model 1 goes in first, so returning the first model instead of the one matching the part's
    // modelID of 2 would fail the check.
    for (int id : {1, 2})
    {
        auto* femModel = new XJDataFEMModel;
        femModel->SetID(id);
        state.AddFEMModel(femModel);
    }
    frame.SetDataState(&state);
    ASSERT_NE(part.GetDataFEMModel(), nullptr);
    EXPECT_EQ(part.GetDataFEMModel()->GetID(), 2);
    // No frame set behind the frame: no attributes.
    EXPECT_EQ(part.GetPartAttributes(), nullptr);
    // The frame holds the state by a reference of its own; the state on the
    // stack goes first.
    frame.SetDataState(nullptr);
}

// ---------------------------------------------------------------------------
TEST(DisplayPartMappings, UsedNodesAndTheirInverse)
{
    // Single-node polygons leave node 1 unused. The forward mapping numbers the used nodes in
    // order and marks the rest with -1, so 0 goes to 0 and 2 to 1. The inverse lists the part
    // nodes by that number.
    Shape shape({{0}, {2}}, 3);
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    XJIntArray forward;
    ASSERT_TRUE(part.GetPartNodeToPolygonNodeMapping(forward, false));
    EXPECT_EQ(ToVector(forward), (std::vector<int>{0, -1, 1}));
    XJIntArray inverse;
    ASSERT_TRUE(part.GetPolygonNodeToPartNodeMapping(inverse, false, true));
    EXPECT_EQ(ToVector(inverse), (std::vector<int>{0, 2}));
}

TEST(DisplayPartMappings, HiddenPolygonsAreLeftOutUnlessIncluded)
{
    Shape shape({{0, 1, 2, 3}, {4, 5, 6}}, 8);
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    // Only the polygon's own byte is set, not the part's in-use mask, and that is enough to leave
    // polygon 0 out.
    part.GetPolygonFlags()[0] = XJPart::kFlagFringeFiltered;
    // Every edge of two separate polygons is an outline edge.
    ASSERT_TRUE(shape.ifs->UpdateEdgeTypes(shape.nodes.Get(), nullptr, 0, 1.0f));
    for (int k = 0; k < shape.ifs->GetNumEdgeTypes(); ++k)
        ASSERT_TRUE(shape.ifs->GetEdgeTypes()[k] & 2) << k;

    for (bool outline : {false, true})
    {
        XJIntArray used;
        ASSERT_TRUE(part.GetUsedNodes(used, outline, false));
        // One entry per part node, 1 for used and -1 for not: 0 to 3 belong to the hidden quad and
        // 7 to no polygon, which is why 7 is also missing from the full list below.
        EXPECT_EQ(ToVector(used), (std::vector<int>{-1, -1, -1, -1, 1, 1, 1, -1})) << outline;
        XJIntArray all;
        ASSERT_TRUE(part.GetPolygonNodeToPartNodeMapping(all, outline, true));
        EXPECT_EQ(ToVector(all), (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << outline;
    }
}

TEST(DisplayPartMappings, OutlineOnlySkipsInnerEdges)
{
    // A flat 2 x 2 grid of quads: the centre node lies on inner edges only.
    Shape shape({{0, 1, 4, 3}, {1, 2, 5, 4}, {3, 4, 7, 6}, {4, 5, 8, 7}}, 9);
    // The zigzag points are replaced with grid points before the edge types are computed, since
    // that step takes the nodes as input. Node 4 ends up at (1, 1).
    XJVector* xyz = shape.nodes->GetNodes()->GetCoordinates();
    for (int i = 0; i < 9; ++i)
        xyz[i] = XJVector(float(i % 3), float(i / 3), 0.0f);
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    ASSERT_TRUE(shape.ifs->UpdateEdgeTypes(shape.nodes.Get(), nullptr, 0, 1.0f));
    XJIntArray used;
    ASSERT_TRUE(part.GetUsedNodes(used, true, false));
    // Each of the four edges at node 4, to 1, 3, 5 and 7, is shared by two coplanar quads, so none
    // is an outline edge; the other eight nodes lie on the border.
    EXPECT_EQ(ToVector(used), (std::vector<int>{1, 1, 1, 1, -1, 1, 1, 1, 1}));
    ASSERT_TRUE(part.GetUsedNodes(used, false, false));
    EXPECT_EQ(used[4], 1);
}

TEST(DisplayPartMappings, SortedBySizeListsOthersThenTrianglesThenQuads)
{
    ElementModel model(false);
    // A triangle, a line and a quad, on elements 1, 0 and 0.
    Shape shape({{3, 4, 5}, {0, 1}, {0, 1, 2, 3}}, 6, {1, 0, 0});
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);
    part.SetDataFEMPart(model.dataPart.Get());

    XJIntArray elements;
    // The second argument asks for sorting by size, the third for hidden polygons too. The line on
    // element 0 comes first, then the triangle on 1, then the quad on 0; unsorted, the face set's
    // order stays.
    ASSERT_TRUE(part.GetPolygonToElementMapping(elements, true, false));
    EXPECT_EQ(ToVector(elements), (std::vector<int>{0, 1, 0}));
    ASSERT_TRUE(part.GetPolygonToElementMapping(elements, false, false));
    EXPECT_EQ(ToVector(elements), (std::vector<int>{1, 0, 0}));

    XJIntArray corners;
    ASSERT_TRUE(part.GetPolygonNodeToElementNodeMapping(corners, true, false));
    // Line 0-1 of the quad, the triangle (connectivity 4..6), the quad.
    EXPECT_EQ(ToVector(corners), (std::vector<int>{0, 1, 4, 5, 6, 0, 1, 2, 3}));

    part.GetPolygonFlags()[0] = XJPart::kFlagElementInvisible;
    ASSERT_TRUE(part.GetPolygonToElementMapping(elements, true, false));
    EXPECT_EQ(ToVector(elements), (std::vector<int>{0, 0}));
    ASSERT_TRUE(part.GetPolygonToElementMapping(elements, true, true));
    EXPECT_EQ(ToVector(elements), (std::vector<int>{0, 1, 0}));
}

TEST(DisplayPartMappings, ElementFacesAndPartsWithoutElements)
{
    ElementModel model(false);
    Shape shape({{0, 1, 2, 3}, {3, 4, 5}}, 6, {0, 1});
    XJIFS* ifs = shape.ifs->GetIFS();
    ifs->GetFaceNumbers()[0] = 0;
    // The triangle lies on no face.
    ifs->GetFaceNumbers()[1] = XJIFS::kNoFace;
    XJPart part(XJPart::kFEMPart);
    shape.Attach(part);

    XJIntArray faces;
    // Marks the array so that it shows whether the call wrote to it. Without a data part the call
    // succeeds but leaves the output alone.
    faces.Add(42);
    ASSERT_TRUE(part.GetPolygonToElementSurfaceMapping(faces, false));
    EXPECT_EQ(ToVector(faces), (std::vector<int>{42})) << "derived part: nothing done";

    part.SetDataFEMPart(model.dataPart.Get());
    faces.Free();
    ASSERT_TRUE(part.GetPolygonToElementSurfaceMapping(faces, false));
    EXPECT_EQ(ToVector(faces), (std::vector<int>{0, -1}));
}

} // namespace test_display_part
