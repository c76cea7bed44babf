// Per-part results: fringe colour indices for every mapping, interpolation
// and scaling for synthesised frames, vectors, displacements and contour
// lines.
#include "XJOColorLegend.h"
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataPartResults.h"
#include "XJODisplayNodes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOPartContourLines.h"
#include "XJOPartDisplacements.h"
#include "XJOPartElementResult.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_display_part_results
{

// Value i of every fixture result; distinct colours over the legend.
float V(int i)
{
    // Values start at 1 and step by 1, so V(0) to V(27) run from 1 to 28 and fit inside the
    // legend's range of 0 to 30.
    return 1.0f + float(i);
}

// A hexahedron (element 0, nodes 0..7) and a quad (element 1, nodes 8..11)
// drawn as five polygons:
//   0  hexahedron face 0          (0, 3, 2, 1)
//   1  hexahedron face 2          (0, 1, 5, 4)
//   2  quad face 0                (8, 9, 10, 11)
//   3  quad triangle on no face   (8, 9, 10), face 255
//   4  hexahedron face 0 triangle (0, 1, 9): node 9 is not the hexahedron's
struct HexQuadPart
{
    XJPart part;
    XJRef<XJDataFEMPart> dataPart;
    XJRef<XJPartIFS> ifs;
    XJColorLegend legend;

    // withIDs decides whether the polygons record the element they lie on. The elements themselves
    // are added with ID -1, so a polygon is linked to its element through the indices 0 and 1
    // given below.
    explicit HexQuadPart(bool withIDs) : part(XJPart::kFEMPart)
    {
        dataPart.Reset(new XJDataFEMPart);
        auto* elements = new XJDataFEMElements;
        const int hex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
        const int quad[4] = {8, 9, 10, 11};
        XJElement a, b;
        a.Set(XJET_Hexahedron, hex, 8, -1, -1);
        b.Set(XJET_Quad, quad, 4, -1, -1);
        elements->AddElement(a);
        elements->AddElement(b);
        dataPart->SetElements(elements);
        part.SetDataFEMPart(dataPart.Get());

        ifs.Reset(new XJPartIFS);
        ifs->Allocate(5, 18, withIDs, 0, true, false, false);
        // Positions in the element's own node list, not node numbers: {0, 1, 2, 3} on the quad
        // stands for nodes 8 to 11. On the hexahedron the two happen to agree.
        const unsigned char face0[4] = {0, 3, 2, 1};
        const unsigned char face2[4] = {0, 1, 5, 4};
        const unsigned char quadFace[4] = {0, 1, 2, 3};
        const int triangle[3] = {8, 9, 10};
        const int stray[3] = {0, 1, 9};
        ifs->AddElementPolygon(hex, face0, 4, 0, 0);
        ifs->AddElementPolygon(hex, face2, 4, 0, 2);
        ifs->AddElementPolygon(quad, quadFace, 4, 1, 0);
        ifs->AddPolygon(triangle, 3, 1);
        ifs->AddPolygon(stray, 3, 0);
        // AddPolygon takes no face number, so the stray triangle is put on face 0 by hand. The
        // array can be null, hence the check.
        if (unsigned char* faces = ifs->GetIFS()->GetFaceNumbers())
            faces[4] = 0;
        ifs->ComputeNumNodesPerPolygon();
        part.SetPartIFS(ifs.Get());

        auto* nodes = new XJDisplayNodes;
        auto* n = new XJNodes;
        for (int i = 0; i < 12; ++i)
            n->AddNode(XJVector(float(i), 0.0f, 0.0f));
        nodes->SetNodes(n);
        part.SetDisplayNodes(nodes);

        // The tables are built after the range is set and before a test asks for a colour index,
        // since the range decides which index a value gets.
        legend.SetRange(XJFloatRange(0.0f, 30.0f), false);
        legend.UpdateColorTables();
    }
    // Expected colour index of value i; -1 stands for "no value" (0).
    std::vector<uint16_t> Expect(const std::vector<int>& items) const
    {
        // The expected indices come from the same legend the result uses, so tests state which
        // value belongs at each corner, not which colour. {2, -1} becomes the index of 3.0
        // followed by 0.
        std::vector<uint16_t> out;
        for (int i : items)
            out.push_back(i < 0 ? 0 : legend.GetColorIndex(V(i)));
        return out;
    }
};

// Returned without a reference held on it, so the caller passes it straight to a result, which
// then keeps it. The array is sized before values are written through operator[].
XJDataPartScalarResult* MakeScalarData(XJResultMapping mapping, const std::vector<float>& values)
{
    auto* data = new XJDataPartScalarResult;
    data->SetMapping(mapping);
    data->SetNumResults(int(values.size()), false);
    for (size_t i = 0; i < values.size(); ++i)
        (*data->GetValues())[int(i)] = values[i];
    return data;
}

std::vector<float> Values(const XJFloatArray* a)
{
    return a ? std::vector<float>(a->GetData(), a->GetData() + a->GetNumItems())
             : std::vector<float>();
}

std::vector<uint16_t> Indices(const XJPartScalarResult& r)
{
    const uint16_t* p = r.GetResultColorIndices();
    return p ? std::vector<uint16_t>(p, p + r.GetNumResultColorIndices())
             : std::vector<uint16_t>();
}

// ---------------------------------------------------------------------------
TEST(DisplayPartFringes, EveryMappingPicksItsValues)
{
    HexQuadPart fixture(true);
    // Guards the comparison below: if neighbouring values shared a colour, a mapping that picked
    // the wrong value could still pass.
    ASSERT_NE(fixture.legend.GetColorIndex(V(0)), fixture.legend.GetColorIndex(V(1)));
    // All mappings get the same 28 values, enough for the highest index in use, 27. That is the
    // quad's last face node: 6 faces of 4 nodes on the hexahedron come first, then 4 more.
    std::vector<float> values;
    for (int i = 0; i < 28; ++i)
        values.push_back(V(i));
    struct Case
    {
        XJResultMapping mapping;
        std::vector<int> items;
    };
    // Trace for the stray triangle (0, 1, 9): per element it takes value 0; per element node its
    // corners take positions 0 and 1, and none for node 9; per face it takes value 0; per face
    // node 0 and 3, since face 0 lists its nodes as 0, 3, 2, 1.
    const Case cases[] = {
        {XJ_RM_PER_NODE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}},
        {XJ_RM_PER_ELEMENT, {0, 0, 1, 1, 0}},
        // Connectivity positions; node 9 is not among the hexahedron's.
        {XJ_RM_PER_ELEMENT_NODE, {0, 3, 2, 1, 0, 1, 5, 4, 8, 9, 10, 11, 8, 9, 10, 0, 1, -1}},
        // Faces: the hexahedron's 0..5, the quad's 6; face 255 has none.
        {XJ_RM_PER_ELEMENT_FACE, {0, 2, 6, -1, 0}},
        // Face nodes: hexahedron face f from 4 f, the quad's face from 24;
        // node 1 is the last of the hexahedron's face 0.
        {XJ_RM_PER_ELEMENT_FACE_NODE,
         {0, 1, 2, 3, 8, 9, 10, 11, 24, 25, 26, 27, -1, -1, -1, 0, 3, -1}},
        {XJ_RM_PER_POLYGON, {0, 1, 2, 3, 4}},
        {XJ_RM_PER_POLYGON_NODE, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
    };
    for (const Case& c : cases)
    {
        XJPartScalarResult result;
        XJDataPartScalarResult* data = MakeScalarData(c.mapping, values);
        result.SetDataPartResult(data);
        ASSERT_TRUE(result.UpdateFringeColors(fixture.legend, fixture.part)) << c.mapping;
        EXPECT_EQ(Indices(result), fixture.Expect(c.items)) << "mapping " << c.mapping;
        EXPECT_EQ(result.GetColorIndicesForMapping(c.mapping), result.GetResultColorIndices());
    }
}

TEST(DisplayPartFringes, PerElementWithoutPolygonIDsFreesItsIndices)
{
    HexQuadPart fixture(false);
    XJPartScalarResult result;
    result.SetDataPartResult(MakeScalarData(XJ_RM_PER_ELEMENT, {V(0), V(1)}));
    // Indices left from an earlier colouring. Without polygon IDs no element can be found for a
    // polygon, so the update fails and must drop them, or stale colours would stay on show.
    ASSERT_TRUE(result.SetNumResultColorIndices(5, true));
    EXPECT_FALSE(result.UpdateFringeColors(fixture.legend, fixture.part));
    EXPECT_EQ(result.GetResultColorIndices(), nullptr);
    EXPECT_EQ(result.GetNumResultColorIndices(), 0);
}

TEST(DisplayPartFringes, NodeColoursOfAPerElementResultAreItsAverages)
{
    HexQuadPart fixture(true);
    XJPartScalarResult result;
    XJDataPartScalarResult* data = MakeScalarData(XJ_RM_PER_ELEMENT, {V(0), V(1)});
    result.SetDataPartResult(data);
    // Averages have to exist in the data before node colours can be made; until then the call
    // fails and the per-node lookup gives null.
    EXPECT_FALSE(result.UpdateNodeAverageResultColors(fixture.legend, 12));
    EXPECT_EQ(result.GetColorIndicesForMapping(XJ_RM_PER_NODE), nullptr);

    ASSERT_TRUE(data->SetNumNodeAverageResults(12, false));
    for (int i = 0; i < 12; ++i)
        data->SetNodeAverageValue(i, V(i));
    ASSERT_TRUE(result.UpdateFringeColors(fixture.legend, fixture.part));
    ASSERT_TRUE(result.UpdateNodeAverageResultColors(fixture.legend, 12));
    const uint16_t* nodeColours = result.GetColorIndicesForMapping(XJ_RM_PER_NODE);
    ASSERT_NE(nodeColours, nullptr);
    // Element colours and node colours live in separate arrays, so one result can offer both. A
    // mapping that is neither the data's own nor per node gives null below.
    EXPECT_NE(nodeColours, result.GetResultColorIndices());
    EXPECT_EQ(nodeColours, result.GetNodeColorIndices());
    EXPECT_EQ(nodeColours[11], fixture.legend.GetColorIndex(V(11)));
    EXPECT_EQ(result.GetColorIndicesForMapping(XJ_RM_PER_POLYGON), nullptr);
    EXPECT_EQ(XJPartScalarResult::GetColorIndicesForMapping(nullptr, XJ_RM_PER_NODE), nullptr);
}

// ---------------------------------------------------------------------------
TEST(DisplayPartInterpolation, ScalarValuesBetweenTwoStates)
{
    XJPartScalarResult a, b, out;
    a.SetResultID(XJResultID(5, 1));
    a.SetDataPartResult(MakeScalarData(XJ_RM_PER_NODE, {0.0f, FLT_MAX, 4.0f}));
    b.SetDataPartResult(MakeScalarData(XJ_RM_PER_NODE, {2.0f, 1.0f, FLT_MAX}));
    ASSERT_TRUE(out.SetNumResultColorIndices(3, true));
    ASSERT_TRUE(out.CreateInterpolatedResult(&a, &b, 0.5f));
    EXPECT_EQ(out.GetResultID(), XJResultID(5, 1));
    EXPECT_EQ(out.GetResultColorIndices(), nullptr);
    ASSERT_NE(out.GetDataPartResult(), nullptr);
    // Value 0 is halfway between 0 and 2. The other two have FLT_MAX, the undefined marker, on one
    // side each, and one undefined side makes the result undefined.
    EXPECT_EQ(Values(out.GetDataPartResult()->GetValues()),
              (std::vector<float>{1.0f, FLT_MAX, FLT_MAX}));
    EXPECT_EQ(out.GetMapping(), XJ_RM_PER_NODE);

    // A partner without data leaves a's identity and no data.
    XJPartScalarResult empty;
    // Returns true although nothing can be interpolated: the earlier data is removed, so no values
    // of the previous call remain under this ID.
    ASSERT_TRUE(out.CreateInterpolatedResult(&a, &empty, 0.5f));
    EXPECT_EQ(out.GetResultID(), XJResultID(5, 1));
    EXPECT_EQ(out.GetDataPartResult(), nullptr);
    EXPECT_EQ(out.GetMapping(), XJ_RM_UNSET);
}

TEST(DisplayPartInterpolation, ScalingKeepsUndefinedValues)
{
    XJPartScalarResult source, out;
    source.SetResultID(XJResultID(3, -1));
    // The second value is FLT_MAX written out. Multiplied by 3 it would overflow to infinity and
    // no longer be recognised as undefined, so scaling has to skip it.
    XJDataPartScalarResult* data = MakeScalarData(XJ_RM_PER_ELEMENT, {2.0f, 3.4028235e38f, -1.0f});
    source.SetDataPartResult(data);
    ASSERT_TRUE(data->SetNumNodeAverageResults(2, false));
    data->SetNodeAverageValue(0, 5.0f);
    data->SetNodeAverageValue(1, FLT_MAX);
    ASSERT_TRUE(out.CreateScaledResult(&source, 3.0f));
    EXPECT_EQ(out.GetResultID(), XJResultID(3, -1));
    EXPECT_EQ(out.GetMapping(), XJ_RM_PER_ELEMENT);
    EXPECT_EQ(Values(out.GetDataPartResult()->GetValues()),
              (std::vector<float>{6.0f, 3.4028235e38f, -3.0f}));
    EXPECT_EQ(Values(out.GetDataPartResult()->GetNodeAverageValues()),
              (std::vector<float>{15.0f, FLT_MAX}));

    XJPartScalarResult bare;
    EXPECT_FALSE(out.CreateScaledResult(&bare, 2.0f));
    EXPECT_FALSE(out.CreateScaledResult(nullptr, 2.0f));
}

TEST(DisplayPartInterpolation, DifferentLengthsAreRefusedAndChangeNothing)
{
    // Tried both ways round, because a check against only one of the two lengths would let the
    // other order read past the end of the shorter array.
    for (bool longerFirst : {true, false})
    {
        XJPartScalarResult a, b, out;
        a.SetResultID(XJResultID(1, 0));
        a.SetDataPartResult(MakeScalarData(XJ_RM_PER_NODE, std::vector<float>(longerFirst ? 8 : 6, 1.0f)));
        b.SetDataPartResult(MakeScalarData(XJ_RM_PER_NODE, std::vector<float>(longerFirst ? 6 : 8, 2.0f)));
        // Data, ID and colours are filled first to show that the length check comes before the
        // target is changed in any way.
        XJDataPartScalarResult* kept = MakeScalarData(XJ_RM_PER_NODE, {7.0f});
        out.SetDataPartResult(kept);
        out.SetResultID(XJResultID(9, 9));
        ASSERT_TRUE(out.SetNumResultColorIndices(4, true));
        EXPECT_FALSE(out.CreateInterpolatedResult(&a, &b, 0.5f)) << longerFirst;
        EXPECT_EQ(out.GetDataPartResult(), kept);
        EXPECT_EQ(Values(kept->GetValues()), (std::vector<float>{7.0f}));
        EXPECT_EQ(out.GetResultID(), XJResultID(9, 9));
        EXPECT_EQ(out.GetNumResultColorIndices(), 4);
    }
}

TEST(DisplayPartInterpolation, VectorResults)
{
    auto vectors = [](std::vector<XJVector> items) {
        auto* data = new XJDataPartVectorResult;
        data->SetMapping(XJ_RM_PER_NODE);
        data->SetNumVectors(int(items.size()), false);
        for (size_t i = 0; i < items.size(); ++i)
            data->SetVector(int(i), items[i]);
        return data;
    };
    XJPartVectorResult a, b, out;
    a.SetResultID(XJResultID(4, 2));
    a.SetScaleFactor(2.5f);
    a.SetDataPartResult(vectors({XJVector(0, 0, 0), XJVector(1, 1, 1)}));
    b.SetDataPartResult(vectors({XJVector(2, 4, 6), XJVector(FLT_MAX, 0, 0)}));
    ASSERT_TRUE(out.CreateInterpolatedResult(&a, &b, 0.5f));
    EXPECT_EQ(out.GetResultID(), XJResultID(4, 2));
    EXPECT_EQ(out.GetScaleFactor(), 2.5f);
    const XJVectorArray* v = out.GetVectors(XJ_RM_PER_NODE);
    ASSERT_NE(v, nullptr);
    ASSERT_EQ(v->GetNumItems(), 2);
    EXPECT_EQ((*v)[0], XJVector(1, 2, 3));
    // One undefined component marks the whole vector: the second vector of b has FLT_MAX in x
    // only, and the interpolated one is undefined instead of very large.
    EXPECT_TRUE((*v)[1].IsUndefined());

    XJPartVectorResult shorter;
    shorter.SetDataPartResult(vectors({XJVector(1, 1, 1)}));
    XJDataPartVectorResult* kept = out.GetDataPartResult();
    EXPECT_FALSE(out.CreateInterpolatedResult(&a, &shorter, 0.5f));
    EXPECT_EQ(out.GetDataPartResult(), kept);

    XJPartVectorResult empty;
    // With no data in the partner the call still succeeds, taking ID and scale factor from the
    // first result and leaving no data.
    ASSERT_TRUE(out.CreateInterpolatedResult(&a, &empty, 0.5f));
    EXPECT_EQ(out.GetDataPartResult(), nullptr);
    EXPECT_EQ(out.GetResultID(), XJResultID(4, 2));
    EXPECT_EQ(out.GetScaleFactor(), 2.5f);
}

TEST(DisplayPartInterpolation, PerElementVectorsGiveTheirAveragesPerNode)
{
    auto* data = new XJDataPartVectorResult;
    data->SetMapping(XJ_RM_PER_ELEMENT);
    data->SetNumVectors(2, false);
    // The averages are a separate array next to the two element vectors. A per-node request
    // returns this very array, and a mapping with neither vectors nor averages gives null.
    auto* averages = new XJVectorArray;
    averages->SetGrow(0, XJVector(1, 0, 0));
    data->SetNodeAverageVectorArray(averages);
    XJPartVectorResult result;
    result.SetDataPartResult(data);
    EXPECT_EQ(result.GetVectors(XJ_RM_PER_NODE), averages);
    EXPECT_EQ(result.GetVectors(XJ_RM_PER_ELEMENT), data->GetVectors());
    EXPECT_EQ(result.GetVectors(XJ_RM_PER_POLYGON), nullptr);
    XJPartVectorResult empty;
    EXPECT_EQ(empty.GetVectors(XJ_RM_PER_NODE), nullptr);
    EXPECT_EQ(empty.GetMapping(), XJ_RM_UNSET);
}

TEST(DisplayPartInterpolation, ElementResultRangesNeedData)
{
    XJPartElementResult result;
    XJFloatRange range;
    EXPECT_FALSE(result.GetValueRange(range));
    EXPECT_FALSE(result.GetMagnitudeRange(range));
    // An attached data result is enough for true, even though no values were put in it; the range
    // itself is not checked.
    result.SetDataPartResult(new XJDataPartElementResult);
    EXPECT_TRUE(result.GetValueRange(range));
}

// ---------------------------------------------------------------------------
XJDisplayNodes* MakeNodes(const std::vector<XJVector>& points)
{
    // Nobody holds a reference on the returned object yet: callers either wrap it in an XJRef or
    // pass it to SetDisplayNodes at once.
    auto* nodes = new XJDisplayNodes;
    auto* n = new XJNodes;
    for (const XJVector& p : points)
        n->AddNode(p);
    nodes->SetNodes(n);
    return nodes;
}

TEST(DisplayPartDisplacements, InterpolatedNodes)
{
    const XJRef<XJDisplayNodes> a(MakeNodes({XJVector(0, 0, 0), XJVector(1, 1, 1)}));
    const XJRef<XJDisplayNodes> b(MakeNodes({XJVector(2, 2, 2), XJVector(1, 3, 1)}));
    XJPartDisplacements d;
    ASSERT_TRUE(d.CreateInterpolatedDisplacements(a.Get(), b.Get(), 0.5f, 4.0f));
    ASSERT_NE(d.GetDisplayNodes(), nullptr);
    const XJNodes* n = d.GetDisplayNodes()->GetNodes();
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->GetCoordinates()[0], XJVector(1, 1, 1));
    EXPECT_EQ(n->GetCoordinates()[1], XJVector(1, 2, 1));
    ASSERT_NE(d.GetDataResult(), nullptr);
    EXPECT_EQ(d.GetDataResult()->GetScaleFactor(), 4.0f);
    EXPECT_EQ(d.GetDataResult()->GetNodes(), n);

    // Another mesh: refused, the present nodes stay.
    const XJRef<XJDisplayNodes> other(MakeNodes({XJVector(5, 5, 5)}));
    XJDisplayNodes* kept = d.GetDisplayNodes();
    EXPECT_FALSE(d.CreateInterpolatedDisplacements(a.Get(), other.Get(), 0.5f, 1.0f));
    EXPECT_EQ(d.GetDisplayNodes(), kept);

    // Interpolating from the object's own nodes must not free them first.
    ASSERT_TRUE(d.CreateInterpolatedDisplacements(d.GetDisplayNodes(), b.Get(), 1.0f, 1.0f));
    EXPECT_EQ(d.GetDisplayNodes()->GetNodes()->GetCoordinates()[1], XJVector(1, 3, 1));
}

TEST(DisplayPartDisplacements, PairWithoutNodesEndsEmpty)
{
    XJPartDisplacements a, b, out;
    a.SetResultID(12);
    a.SetDisplayNodes(MakeNodes({XJVector(0, 0, 0)}));
    // Nodes from an earlier use. b has none, so the call has to clear them and still report
    // success, with a's ID.
    out.SetDisplayNodes(MakeNodes({XJVector(9, 9, 9)}));
    ASSERT_TRUE(out.CreateInterpolatedFromPair(&a, &b, 0.5f));
    EXPECT_EQ(out.GetDisplayNodes(), nullptr);
    EXPECT_EQ(out.GetDataResult(), nullptr);
    EXPECT_EQ(out.GetResultID(), 12);

    b.SetDisplayNodes(MakeNodes({XJVector(2, 0, 0)}));
    ASSERT_TRUE(out.CreateInterpolatedFromPair(&a, &b, 0.25f));
    ASSERT_NE(out.GetDisplayNodes(), nullptr);
    EXPECT_EQ(out.GetDisplayNodes()->GetNodes()->GetCoordinates()[0], XJVector(0.5f, 0, 0));
    EXPECT_EQ(out.GetDataResult()->GetScaleFactor(), 1.0f);
}

// ---------------------------------------------------------------------------
// Polygons over given points, with one value per node.
struct ContourScene
{
    XJRef<XJPartIFS> ifs;
    XJVectorArray coordinates;
    XJPartContourLines lines;
    XJScalarSettings settings;
    XJColorLegend legend;

    // An empty value list gives node data without entries, which the element-node test starts from
    // before it puts its own data in. The legend's range of 0 to 17 with 17 contour levels puts
    // the lines at whole numbers.
    ContourScene(const std::vector<std::vector<int>>& polygons, const std::vector<XJVector>& points,
                 const std::vector<float>& nodeValues)
    {
        ifs.Reset(new XJPartIFS);
        int total = 0;
        for (const auto& p : polygons)
            total += int(p.size());
        ifs->Allocate(int(polygons.size()), total, true, 0, false, false, false);
        for (size_t i = 0; i < polygons.size(); ++i)
            ifs->AddPolygon(polygons[i].data(), static_cast<unsigned char>(polygons[i].size()),
                            int(i));
        ifs->ComputeNumNodesPerPolygon();
        for (size_t i = 0; i < points.size(); ++i)
            coordinates.SetGrow(int(i), points[i]);
        lines.SetDataPartResult(MakeScalarData(XJ_RM_PER_NODE, nodeValues));
        legend.SetRange(XJFloatRange(0.0f, 17.0f), false);
    }

    bool Compute(const XJUbyteArray* flags = nullptr, unsigned char partFlags = 0,
                 const XJDataFEMElements* elements = nullptr)
    {
        return lines.ComputeContourLines(settings, legend, ifs.Get(), &coordinates, elements, flags,
                                         partFlags);
    }
};

TEST(DisplayPartContours, TriangleCrossingTwoLevels)
{
    ContourScene scene({{0, 1, 2}}, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)},
                       {0.5f, 1.5f, 2.5f});
    ASSERT_EQ(scene.settings.GetNumContourLevels(), 17);
    ASSERT_TRUE(scene.Compute());
    ASSERT_EQ(scene.lines.GetNumNodeLineSegments(), 2);
    EXPECT_EQ(Values(&scene.lines.GetNodeLineValues()), (std::vector<float>{1.0f, 2.0f}));
    // Two vertices per segment, one value. Level 1 cuts edge 0-1 at (1 - 0.5) / (1.5 - 0.5) = 0.5
    // and edge 0-2 at (1 - 0.5) / (2.5 - 0.5) = 0.25; level 2 cuts edge 1-2 at 0.5 and edge 0-2 at
    // 0.75.
    const XJVectorArray& v = scene.lines.GetNodeLineVertices();
    EXPECT_EQ(v[0], XJVector(0.5f, 0, 0));
    EXPECT_EQ(v[1], XJVector(0, 0.25f, 0));
    EXPECT_EQ(v[2], XJVector(0.5f, 0.5f, 0));
    EXPECT_EQ(v[3], XJVector(0, 0.75f, 0));
    EXPECT_EQ(scene.lines.GetNumElementNodeLineSegments(), 0);

    // No levels: false, and nothing left of the lines.
    scene.settings.SetNumContourLevels(0);
    EXPECT_FALSE(scene.Compute());
    EXPECT_EQ(scene.lines.GetNumNodeLineSegments(), 0);
    EXPECT_EQ(scene.lines.GetNodeLineValues().GetNumItems(), 0);
}

TEST(DisplayPartContours, EdgesOnAndNearALevel)
{
    const std::vector<XJVector> points = {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)};
    // Both ends of edge 0-1 exactly on level 1: the edge is not drawn.
    ContourScene on({{0, 1, 2}}, points, {1.0f, 1.0f, 0.5f});
    ASSERT_TRUE(on.Compute());
    EXPECT_EQ(on.lines.GetNumNodeLineSegments(), 0);

    // Ends within the tolerance around level 1: the whole edge.
    ContourScene near({{0, 1, 2}}, points, {0.999999f, 1.000001f, 4.5f});
    ASSERT_TRUE(near.Compute());
    // Level 1 gives the edge 0-1; levels 2, 3 and 4 each cut the two edges that rise to 4.5 at
    // node 2, which makes four segments. The first segment's ends are the nodes themselves, not
    // points interpolated near them.
    ASSERT_EQ(near.lines.GetNumNodeLineSegments(), 4);
    EXPECT_EQ(near.lines.GetNodeLineValues()[0], 1.0f);
    EXPECT_EQ(near.lines.GetNodeLineVertices()[0], points[0]);
    EXPECT_EQ(near.lines.GetNodeLineVertices()[1], points[1]);
}

TEST(DisplayPartContours, QuadIsCutAsTwoTrianglesAndHiddenPolygonsGetNone)
{
    // Two copies of a quad whose value rises only at corner 2.
    ContourScene scene({{0, 1, 2, 3}, {0, 1, 2, 3}},
                       {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0), XJVector(0, 1, 0)},
                       {0.5f, 0.5f, 1.5f, 0.5f});
    XJUbyteArray flags;
    flags.Add(0);
    flags.Add(8);
    // The second argument names the flag bits that hide a polygon: 8 skips the second copy and
    // leaves the first. With a mask of 0 further down, the flags have no effect and both copies
    // give two segments.
    ASSERT_TRUE(scene.Compute(&flags, 8));
    // Triangles 0-1-2 and 0-2-3 meet on the diagonal 0-2.
    ASSERT_EQ(scene.lines.GetNumNodeLineSegments(), 2);
    const XJVectorArray& v = scene.lines.GetNodeLineVertices();
    // In triangle 0-1-2 level 1 passes halfway along edges 1-2 and 0-2, in triangle 0-2-3 halfway
    // along 0-2 and 2-3. Both give (0.5, 0.5, 0) on the diagonal, so the two segments join into
    // one line.
    EXPECT_EQ(v[0], XJVector(1, 0.5f, 0));
    EXPECT_EQ(v[1], XJVector(0.5f, 0.5f, 0));
    EXPECT_EQ(v[2], XJVector(0.5f, 0.5f, 0));
    EXPECT_EQ(v[3], XJVector(0.5f, 1, 0));

    ASSERT_TRUE(scene.Compute(&flags, 0));
    EXPECT_EQ(scene.lines.GetNumNodeLineSegments(), 4);
}

TEST(DisplayPartContours, ElementNodeValuesAndTheClone)
{
    ContourScene scene({{0, 1, 2}}, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)},
                       {});
    // One triangle element listing its nodes as 2, 0, 1.
    XJDataFEMElements elements;
    // The order differs from the polygon's, so values have to be matched by node: 2.5 goes to node
    // 2, 0.5 to node 0 and 1.5 to node 1. These are the values of the two-level triangle test, and
    // the first vertex is again (0.5, 0, 0).
    const int tri[3] = {2, 0, 1};
    XJElement e;
    e.Set(XJET_Triangle, tri, 3, -1, -1);
    ASSERT_TRUE(elements.AddElement(e));
    scene.lines.SetDataPartResult(MakeScalarData(XJ_RM_PER_ELEMENT_NODE, {2.5f, 0.5f, 1.5f}));
    scene.lines.SetResultID(XJResultID(8, 0));
    ASSERT_TRUE(scene.Compute(nullptr, 0, &elements));
    EXPECT_EQ(scene.lines.GetNumNodeLineSegments(), 0);
    ASSERT_EQ(scene.lines.GetNumElementNodeLineSegments(), 2);
    EXPECT_EQ(scene.lines.GetElementNodeLineVertices()[0], XJVector(0.5f, 0, 0));

    // The clone points at the same data result and carries the computed lines along, so it needs
    // no new computation.
    const XJRef<XJPartContourLines> copy(scene.lines.Clone());
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->GetResultID(), XJResultID(8, 0));
    EXPECT_EQ(copy->GetDataPartResult(), scene.lines.GetDataPartResult());
    EXPECT_EQ(copy->GetNumElementNodeLineSegments(), 2);

    // Without elements the element-node lines stay as they were.
    EXPECT_TRUE(scene.Compute());
    EXPECT_EQ(scene.lines.GetNumElementNodeLineSegments(), 2);
}

TEST(DisplayPartContours, NegativeLevelCountFollowsTheLegendLevels)
{
    // Values from -1 to 18 reach past both ends of the legend range, so each boundary between
    // levels is crossed and none is missed for lack of data.
    ContourScene scene({{0, 1, 2}}, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)},
                       {-1.0f, 18.0f, 8.0f});
    scene.legend.SetLegendMode(0);
    ASSERT_TRUE(scene.legend.SetNumLevels(5, true));
    scene.settings.SetNumContourLevels(-1);
    ASSERT_TRUE(scene.Compute());
    // One line per boundary between the five levels, each valued just
    // below its boundary.
    ASSERT_EQ(scene.lines.GetNumNodeLineSegments(), 4);
    for (int i = 0; i < 4; ++i)
    {
        const XJFloatRange& r = scene.legend.GetLevel(i).range;
        // The line sits at 99% of its level: a level from 0 to 10 would get it at 9.9. That keeps
        // the value inside the level below the boundary, which the strict comparison checks.
        EXPECT_FLOAT_EQ(scene.lines.GetNodeLineValues()[i], r.min + 0.99f * (r.max - r.min)) << i;
        EXPECT_LT(scene.lines.GetNodeLineValues()[i], r.max) << i;
    }

    // In interpolated mode a negative count means no lines.
    scene.legend.SetLegendMode(1);
    EXPECT_FALSE(scene.Compute());
}

TEST(DisplayPartContours, UndefinedCornersGiveNoLines)
{
    ContourScene scene({{0, 1, 2}}, {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)},
                       {0.5f, 1.5f, FLT_MAX});
    // Level 1 does cross edge 0-1, yet one undefined corner rules out the whole triangle. The call
    // still succeeds, with no lines.
    ASSERT_TRUE(scene.Compute());
    EXPECT_EQ(scene.lines.GetNumNodeLineSegments(), 0);
}

} // namespace test_display_part_results
