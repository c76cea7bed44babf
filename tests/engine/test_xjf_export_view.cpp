// The surfaces a view draws written as a polygon model: polygon elements
// over the nodes they use, one geometry step while the frames show the
// same surfaces, one state record per frame, and the values the parts
// show through the same node and polygon choice.
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataPartResults.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOElementTypes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOPart.h"
#include "XJOProperties.h"
#include "XJOPartDisplacements.h"
#include "XJOPartScalarResult.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFExport.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJOXJFTransformationBlocks.h"

#include "XJFTestFiles.h"
#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace test_xjf_export_view
{
using namespace XJFTestFiles;

// Frames 20 and 21 of one frame set over a database; each frame shows
// the same two parts: a mixed surface over nodes 1..10 (node 0 unused)
// with a per-node fringe, and a quad drawn as its outline.
struct Scene
{
    XJDataManager manager{nullptr};
    XJView view{1};
    XJFrameSet* fs = new XJFrameSet;
    XJRef<XJPartIFS> mixed{new XJPartIFS};
    XJRef<XJPartIFS> square{new XJPartIFS};
    XJRef<XJDisplayNodes> mixedNodes{new XJDisplayNodes};
    XJRef<XJDisplayNodes> squareNodes{new XJDisplayNodes};
    XJRef<XJDataPartScalarResult> fringe{new XJDataPartScalarResult};

    Scene()
    {
        XJDatabase* database = new XJDatabase;
        database->SetID(2);
        manager.GetDatabases().Add(database);
        view.AddFrameSet(fs);
        fs->SetDataManager(&manager);
        EXPECT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(2));
        fs->GetFrameGenerator()->SetFringeResultID(XJResultID(4, -1));
        EXPECT_TRUE(fs->SetNumPartAttributes(2));
        fs->GetPartAttributes(1)->m_draw.m_iDrawStyle = 3;

        const int tri1[3] = {1, 2, 3}, tri2[3] = {2, 3, 4}, quad[4] = {1, 2, 3, 4};
        const int six[6] = {5, 6, 7, 8, 9, 10};
        mixed->AddGrowPolygon(tri1, 3, 0);
        mixed->AddGrowPolygon(tri2, 3, 1);
        mixed->AddGrowPolygon(quad, 4, 2);
        mixed->AddGrowPolygon(six, 6, 3);
        mixed->ComputeNumNodesPerPolygon();
        XJNodes* nodes = new XJNodes;
        for (int i = 0; i <= 10; ++i)
            nodes->AddNode(XJVector(float(i), 0, 0));
        mixedNodes->SetNodes(nodes);
        fringe->SetMapping(XJ_RM_PER_NODE);
        for (int i = 0; i <= 10; ++i)
            fringe->AddValue(100.0f + i);

        const int corners[4] = {0, 1, 2, 3};
        square->AddGrowPolygon(corners, 4, 0);
        square->ComputeNumNodesPerPolygon();
        XJNodes* four = new XJNodes;
        for (const XJVector& p : {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0),
                                  XJVector(0, 1, 0)})
            four->AddNode(p);
        squareNodes->SetNodes(four);

        EXPECT_TRUE(fs->SetNumFrames(2));
        for (int f = 0; f < 2; ++f)
        {
            XJFrame* frame = new XJFrame;
            frame->SetFrameID(20 + f);
            fs->SetFrame(f, frame);
            frame->SetFrameSet(fs);
            EXPECT_TRUE(frame->SetNumParts(2));
            XJPart* surface = MakePart(frame, 0, mixed.Get(), mixedNodes.Get());
            XJRef<XJPartScalarResult> result(new XJPartScalarResult);
            result->SetResultID(XJResultID(4, -1));
            result->SetDataPartResult(fringe.Get());
            surface->SetScalarResult(result.Get());
            XJPart* outline = MakePart(frame, 1, square.Get(), squareNodes.Get());
            outline->UpdateEdgeTypes();
        }
    }
    static XJPart* MakePart(XJFrame* frame, int j, XJPartIFS* ifs, XJDisplayNodes* nodes)
    {
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs);
        part->SetDisplayNodes(nodes);
        part->SetID(j);
        part->SetFrame(frame);
        frame->SetPart(j, part);
        return part;
    }
};

class XjfExportView : public ::testing::Test
{
  protected:
    bool Export(Scene& scene, const std::string& leaf)
    {
        const std::string path = scratch.Path(leaf);
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        if (!exporter.ExportPolygonModel(&scene.view, nullptr, true))
        {
            ADD_FAILURE() << Description(exporter);
            return false;
        }
        parsed.reset(new XJFParser(nullptr, path.c_str()));
        parsed->SetQuickScan(false);
        return parsed->ParseFile(nullptr);
    }
    // With first-order nodes only; the exporter keeps its error for the
    // test to read.
    bool ExportFirstOrder(Scene& scene, const std::string& leaf, XJFExExporter& exporter)
    {
        const std::string path = scratch.Path(leaf);
        exporter.settings.fileName = path.c_str();
        exporter.settings.firstOrderNodesOnly = true;
        if (!exporter.ExportPolygonModel(&scene.view, nullptr, false))
            return false;
        parsed.reset(new XJFParser(nullptr, path.c_str()));
        parsed->SetQuickScan(false);
        return parsed->ParseFile(nullptr);
    }
    template <class T> T* Block(int type, int id)
    {
        T* block = dynamic_cast<T*>(parsed->FindBlock(type, id));
        if (block && !block->IsRead())
            block->ReadBlock();
        return block;
    }
    std::vector<int> Connectivity(const XJFElementGroup& group)
    {
        return Items(group.m_connectivity);
    }
    static std::vector<float> Floats(const XJFloatArray& values)
    {
        return std::vector<float>(values.GetData(), values.GetData() + values.GetNumItems());
    }

    corvex_test::TempFolder scratch{"xjfview_"};
    std::unique_ptr<XJFParser> parsed;
};

TEST_F(XjfExportView, SurfacesBecomePolygonElementsOverTheNodesTheyUse)
{
    Scene scene;
    ASSERT_TRUE(Export(scene, "model.xjf"));

    // Nodes 1..10 only, renumbered from 0.
    auto* nodes = Block<XJFNodeBlock>(XJF_BLOCK_NODES, 1);
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->GetNumItems(), 10);
    EXPECT_FLOAT_EQ(nodes->GetNodes()[0].x, 1.0f);

    // Runs of one size: two triangles, a quad, a six-node triangle with
    // its corners first.
    auto* elements = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->GetNumGroups(), 3);
    EXPECT_EQ(elements->GetGroup(0)->m_iType, XJET_Triangle);
    EXPECT_EQ(elements->GetGroup(0)->m_iNumElements, 2);
    EXPECT_EQ(Connectivity(*elements->GetGroup(0)), std::vector<int>({0, 1, 2, 1, 2, 3}));
    EXPECT_EQ(elements->GetGroup(1)->m_iType, XJET_Quad);
    EXPECT_EQ(Connectivity(*elements->GetGroup(1)), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(elements->GetGroup(2)->m_iType, XJET_Triangle6);
    EXPECT_EQ(Connectivity(*elements->GetGroup(2)), std::vector<int>({4, 6, 8, 5, 7, 9}));

    // The outline part: its four edges as beams.
    auto* outline = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 2);
    ASSERT_NE(outline, nullptr);
    ASSERT_EQ(outline->GetNumGroups(), 1);
    EXPECT_EQ(outline->GetGroup(0)->m_iType, XJET_Beam);
    EXPECT_EQ(outline->GetGroup(0)->m_iNumElements, 4);

    // Both frames show the same surfaces: one geometry step, two states.
    auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumSteps(), 1);
    EXPECT_EQ(geometry->GetStep(0)->m_iStepNumber, 1);
    EXPECT_EQ(Items(geometry->GetStep(0)->m_elementBlockIDs), std::vector<int>({1, 2}));
    EXPECT_EQ(parsed->FindBlock(XJF_BLOCK_ELEMENTS, 3), nullptr);
    auto* states = Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->GetNumStates(), 2);
    EXPECT_EQ(states->GetState(0)->m_iStateID, 20);
    EXPECT_EQ(states->GetState(0)->m_iStep, 1);
    EXPECT_EQ(states->GetState(1)->m_iStateID, 21);
    EXPECT_EQ(states->GetState(1)->m_iStep, 2);

    // The fringe per frame, per written node.
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    ASSERT_EQ(scalar->GetNumSteps(), 2);
    EXPECT_EQ(scalar->GetStep(1)->m_iStepNumber, 2);
    ASSERT_EQ(scalar->GetStep(1)->m_resultBlockIDs.GetNumItems(), 1);
    auto* values =
        Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(1)->m_resultBlockIDs[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->GetMapToBlockID(0), 1);
    ASSERT_EQ(values->GetValues().GetNumItems(), 10);
    EXPECT_FLOAT_EQ(values->GetValues()[0], 101.0f);
    EXPECT_FLOAT_EQ(values->GetValues()[9], 110.0f);
}

// Hidden polygons are left out of the elements and their nodes of the
// node block alike; a frame that shows other surfaces gets its own step.
TEST_F(XjfExportView, HiddenPolygonsAndChangedSurfaces)
{
    Scene scene;
    XJPart* surface = scene.fs->GetFrame(1)->GetPart(0);
    XJRef<XJPartIFS> copy(new XJPartIFS);
    const int tri[3] = {1, 2, 3}, quad[4] = {1, 2, 3, 4};
    copy->AddGrowPolygon(tri, 3, 0);
    copy->AddGrowPolygon(quad, 4, 1);
    copy->ComputeNumNodesPerPolygon();
    surface->SetPartIFS(copy.Get());
    XJUbyteArray& flags = surface->GetPolygonFlags();
    ASSERT_TRUE(flags.SetSize(2, 0, true));
    flags[0] = 1;
    ASSERT_TRUE(Export(scene, "hidden.xjf"));

    auto* geometry = Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumSteps(), 2);
    EXPECT_EQ(geometry->GetStep(1)->m_iStepNumber, 2);
    EXPECT_EQ(Items(geometry->GetStep(1)->m_elementBlockIDs), std::vector<int>({3, 4}));
    auto* elements = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 3);
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->GetNumGroups(), 1);
    EXPECT_EQ(elements->GetGroup(0)->m_iType, XJET_Quad);
    EXPECT_EQ(Block<XJFNodeBlock>(XJF_BLOCK_NODES, 3)->GetNumItems(), 4);

    // The second frame's fringe names its own block over block 3.
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    ASSERT_EQ(scalar->GetNumSteps(), 2);
    auto* values =
        Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(1)->m_resultBlockIDs[0]);
    ASSERT_NE(values, nullptr);
    EXPECT_EQ(values->GetMapToBlockID(0), 3);
    EXPECT_EQ(values->GetValues().GetNumItems(), 4);
}

// The displacement a view shows goes with the nodes the surfaces use, one
// step per frame, as positions the reader puts the nodes at.
TEST_F(XjfExportView, TheShownDisplacementFollowsTheWrittenNodes)
{
    Scene scene;
    scene.fs->GetFrameGenerator()->SetDisplacementResultID(9);
    XJRef<XJDataPartDisplacements> data(new XJDataPartDisplacements);
    XJRef<XJNodes> moved(new XJNodes);
    for (int i = 0; i <= 10; ++i)
        moved->AddNode(XJVector(float(i), 0, 1.0f + i));
    data->SetNodes(moved.Get());
    XJRef<XJPartDisplacements> displacements(new XJPartDisplacements);
    displacements->SetResultID(9);
    displacements->SetDataResult(data.Get());
    for (int f = 0; f < 2; ++f)
        scene.fs->GetFrame(f)->GetPart(0)->SetDisplacements(displacements.Get());
    ASSERT_TRUE(Export(scene, "moved.xjf"));

    auto* steps = Block<XJFCorvexDisplacementBlock>(XJF_BLOCK_CORVEXDISPLACEMENT, 1);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->GetNumSteps(), 2);
    ASSERT_EQ(steps->GetStep(0)->m_resultBlockIDs.GetNumItems(), 1);
    auto* positions =
        Block<XJFResultBlock>(XJF_BLOCK_RESULTS, steps->GetStep(0)->m_resultBlockIDs[0]);
    ASSERT_NE(positions, nullptr);
    EXPECT_EQ(positions->GetDimension(), 3);
    EXPECT_EQ(positions->GetMapToBlockID(0), 1);
    ASSERT_EQ(positions->GetVectors().GetNumItems(), 10);
    EXPECT_FLOAT_EQ(positions->GetVectors()[0].z, 2.0f);
    EXPECT_FLOAT_EQ(positions->GetVectors()[9].z, 11.0f);
}

// A part placed by its own matrix keeps its place: the matrix per frame,
// naming the element block the part went to.
TEST_F(XjfExportView, APlacedPartKeepsItsMatrixPerFrame)
{
    Scene scene;
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetTransformationResultID(15));
    XJMatrix4 moved;
    moved.SetIdentity();
    for (int f = 0; f < 2; ++f)
    {
        moved.m[12] = 3.0f + f;
        ASSERT_TRUE(scene.fs->GetFrame(f)->GetPart(0)->SetTransformationMatrix(&moved));
    }
    ASSERT_TRUE(Export(scene, "placed.xjf"));
    auto* steps = Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    ASSERT_NE(steps, nullptr);
    ASSERT_EQ(steps->GetNumSteps(), 2);
    for (int f = 0; f < 2; ++f)
    {
        SCOPED_TRACE(f);
        const XJFStep* step = steps->GetStep(f);
        EXPECT_EQ(step->m_iStepNumber, f + 1);
        const auto* listed = static_cast<const XJFResultStep*>(step);
        ASSERT_EQ(listed->m_resultBlockIDs.GetNumItems(), 1);
        auto* matrix = Block<XJFTransformationResultBlock>(XJF_BLOCK_TRANSFORMATIONRESULT,
                                                           listed->m_resultBlockIDs[0]);
        ASSERT_NE(matrix, nullptr);
        EXPECT_EQ(matrix->GetElementBlockID(), 1);
        EXPECT_EQ(matrix->GetIFSBlockID(), -1);
        ASSERT_NE(matrix->GetMatrix(), nullptr);
        EXPECT_FLOAT_EQ(matrix->GetMatrix()[12], 3.0f + f);
    }
}

// The transformation step block carries the result's name, as the file's
// reader lists it; it went out nameless.
TEST_F(XjfExportView, ThePlacementResultKeepsItsName)
{
    Scene scene;
    XJDataTransformationInfo* info = new XJDataTransformationInfo;
    info->m_iID = 15;
    info->m_sName = "Rigid motion";
    scene.fs->GetDatabase()->GetMetaData()->m_apTransformationInfo.Add(info);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetTransformationResultID(15));
    XJMatrix4 moved;
    moved.SetIdentity();
    ASSERT_TRUE(scene.fs->GetFrame(0)->GetPart(0)->SetTransformationMatrix(&moved));
    ASSERT_TRUE(Export(scene, "named.xjf"));
    auto* steps = Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    ASSERT_NE(steps, nullptr);
    EXPECT_STREQ(~steps->GetName(), "Rigid motion");
}

// A frame set without a database writes no model and no state record;
// the frames after it still name their own states.
TEST_F(XjfExportView, FramesOfNoDatabaseLeaveTheOthersTheirStates)
{
    Scene scene;
    XJFrameSet* bare = new XJFrameSet;
    ASSERT_TRUE(bare->SetNumFrames(1));
    XJFrame* lone = new XJFrame;
    lone->SetFrameID(99);
    bare->SetFrame(0, lone);
    // The bare set comes first; the scene's set keeps the current place
    // in the enumeration after it.
    const XJRef<XJFrameSet> keep(scene.fs);
    scene.view.RemoveFrameSetAt(0);
    ASSERT_GE(scene.view.AddFrameSet(bare), 0);
    ASSERT_GE(scene.view.AddFrameSet(scene.fs), 0);
    ASSERT_EQ(XJFExport::GetNumExportFrames(&scene.view), 3);

    const std::string path = scratch.Path("mixed.xjf");
    XJFExExporter exporter;
    exporter.settings.fileName = path.c_str();
    exporter.settings.binary = false;
    ASSERT_TRUE(exporter.ExportPolygonModel(&scene.view, nullptr, false)) << Description(exporter);
    EXPECT_EQ(exporter.GetExportFrameStateID(0), -1);
    EXPECT_EQ(exporter.GetExportFrameStateID(1), 20);
    EXPECT_EQ(exporter.GetExportFrameStateID(2), 21);
}

// An annotation anchored on a node of a part names that node as the
// polygon model numbers it, and the file's one geometry; an anchor whose
// part no frame shows keeps its index.
TEST_F(XjfExportView, AnnotationAnchorsFollowThePolygonModel)
{
    Scene scene;
    for (int f = 0; f < 2; ++f)
        for (int j = 0; j < 2; ++j)
            scene.fs->GetFrame(f)->GetPart(j)->SetPartIdentity(XJIdQuad(1, 20 + f, 7, 3 + j));
    const struct
    {
        int geometryID, index, expected;
    } cases[] = {{7, 4, 3}, {7, 0, -1}, {8, 4, 4}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.index);
        XJPropertyGroup group(1, 123);
        ASSERT_TRUE(group.SetInt(20015, 1, true));
        ASSERT_TRUE(group.SetPartItem(20016, XJPartItem(1, 20, c.geometryID, 3, c.index), true));
        XJFExExporter exporter;
        ASSERT_TRUE(exporter.ConvertAnnotationAnchor(true, scene.fs, group, 20015, 20016));
        const XJPartItem item = group.GetPartItem(20016, XJPartItem());
        EXPECT_EQ(item.itemIndex, c.expected);
        EXPECT_EQ(item.geometryID, 1);
    }
}

// With first-order nodes only, a drawn face of a twenty-node brick goes
// out as the quad of its corners, over the corner nodes alone, and its
// values follow that choice.
TEST_F(XjfExportView, FirstOrderNodesKeepTheCornersOfTheDrawnFaces)
{
    Scene scene;
    XJRef<XJDataFEMElements> elements(new XJDataFEMElements);
    ASSERT_TRUE(elements->Allocate(1, 20, true, false, false, 0, true));
    ASSERT_TRUE(elements->SetElementType(0, XJET_Hexahedron20));
    int connectivity[20];
    for (int k = 0; k < 20; ++k)
        connectivity[k] = k;
    ASSERT_TRUE(elements->SetElementNodes(0, connectivity));
    ASSERT_EQ(elements->GetStartIndex(0), 0);
    XJRef<XJDataFEMPart> data(new XJDataFEMPart);
    data->SetElements(elements.Get());
    // The display shows faces 0 and 1 of the brick, eight nodes each.
    XJRef<XJPartIFS> faces(new XJPartIFS);
    ASSERT_TRUE(faces->Allocate(2, 16, true, 0, true, false, false));
    for (int face : {0, 1})
        ASSERT_TRUE(XJElementTypeGetPolygons(XJET_Hexahedron20, connectivity, faces.Get(), 0, face,
                                             false));
    faces->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* positions = new XJNodes;
    for (int k = 0; k < 20; ++k)
        positions->AddNode(XJVector(float(k), 0, 0));
    nodes->SetNodes(positions);
    XJRef<XJDataPartScalarResult> perNode(new XJDataPartScalarResult);
    perNode->SetMapping(XJ_RM_PER_NODE);
    for (int k = 0; k < 20; ++k)
        perNode->AddValue(float(k));
    for (int f = 0; f < 2; ++f)
    {
        XJPart* part = scene.fs->GetFrame(f)->GetPart(0);
        part->SetDataFEMPart(data.Get());
        part->SetPartIFS(faces.Get());
        part->SetDisplayNodes(nodes.Get());
        part->GetScalarResult()->SetDataPartResult(perNode.Get());
    }

    XJFExExporter exporter;
    ASSERT_TRUE(ExportFirstOrder(scene, "first.xjf", exporter)) << Description(exporter);

    auto* block = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetNumGroups(), 1);
    EXPECT_EQ(block->GetGroup(0)->m_iType, XJET_Quad);
    EXPECT_EQ(block->GetGroup(0)->m_iNumElements, 2);
    // Both faces' corners: the brick's eight corner nodes, no midside one.
    auto* written = Block<XJFNodeBlock>(XJF_BLOCK_NODES, 1);
    ASSERT_NE(written, nullptr);
    ASSERT_EQ(written->GetNumItems(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_LT(written->GetNodes()[i].x, 8.0f) << i;
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    auto* values =
        Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(0)->m_resultBlockIDs[0]);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetValues().GetNumItems(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_FLOAT_EQ(values->GetValues()[i], written->GetNodes()[i].x) << i;

    // Values per polygon cannot follow the corner surface.
    perNode->SetMapping(XJ_RM_PER_POLYGON);
    XJFExExporter refused;
    EXPECT_FALSE(ExportFirstOrder(scene, "refused.xjf", refused));
    XJError error;
    refused.GetError(error, false);
    ASSERT_NE(error.GetEarlier(), nullptr);
    EXPECT_EQ(error.GetEarlier()->GetCode(), 2002);
}

// With first-order nodes only every element face of the face set goes out,
// the faces the scalar filter (or any other) hides included, and a beam by
// the set mode alone; a set mode whose sets cannot be found for the part
// fails the export with the reason.
TEST_F(XjfExportView, FirstOrderNodesWriteTheFacesFiltersHide)
{
    Scene scene;
    XJRef<XJDataFEMElements> elements(new XJDataFEMElements);
    const int hex[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    const int beam[2] = {8, 9};
    XJElement element;
    element.Set(XJET_Hexahedron, hex, 8, 1, -1);
    ASSERT_TRUE(elements->AddElement(element));
    element.Set(XJET_Beam, beam, 2, 2, -1);
    ASSERT_TRUE(elements->AddElement(element));
    XJRef<XJDataFEMPart> data(new XJDataFEMPart);
    data->SetElements(elements.Get());
    // Faces 0 and 1 of the brick and the beam, every polygon hidden.
    XJRef<XJPartIFS> faces(new XJPartIFS);
    ASSERT_TRUE(faces->Allocate(3, 10, true, 0, true, false, false));
    for (int face : {0, 1})
        ASSERT_TRUE(XJElementTypeGetPolygons(XJET_Hexahedron, hex, faces.Get(), 0, face, false));
    ASSERT_TRUE(faces->AddPolygon(beam, 2, 1));
    faces->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* positions = new XJNodes;
    for (int k = 0; k < 10; ++k)
        positions->AddNode(XJVector(float(k), 0, 0));
    nodes->SetNodes(positions);
    for (int f = 0; f < 2; ++f)
    {
        XJPart* part = scene.fs->GetFrame(f)->GetPart(0);
        part->SetDataFEMPart(data.Get());
        part->SetPartIFS(faces.Get());
        part->SetDisplayNodes(nodes.Get());
        part->SetScalarResult(nullptr);
        XJUbyteArray& flags = part->GetPolygonFlags();
        ASSERT_TRUE(flags.SetSize(3, 0, true));
        for (int i = 0; i < 3; ++i)
            flags[i] = 1 | 2 | 8;
    }

    XJFExExporter exporter;
    ASSERT_TRUE(ExportFirstOrder(scene, "filtered.xjf", exporter)) << Description(exporter);
    auto* block = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetNumGroups(), 2);
    EXPECT_EQ(block->GetGroup(0)->m_iType, XJET_Quad);
    EXPECT_EQ(block->GetGroup(0)->m_iNumElements, 2);
    EXPECT_EQ(block->GetGroup(1)->m_iType, XJET_Beam);
    EXPECT_EQ(block->GetGroup(1)->m_iNumElements, 1);

    // Visible sets only, and the database knows no such part.
    scene.fs->GetFrameGenerator()->SetSetMode(1);
    XJFExExporter refused;
    EXPECT_FALSE(ExportFirstOrder(scene, "sets.xjf", refused));
    EXPECT_NE(Description(refused).find("Cannot find the elements of the visible sets for part"),
              std::string::npos)
        << Description(refused);
}

// An eight-node face goes out as a Quad_8 element, corners first, and its
// values per element node in that same order.
TEST_F(XjfExportView, ElementNodeValuesFollowTheCornersFirstOrder)
{
    Scene scene;
    XJRef<XJDataFEMElements> elements(new XJDataFEMElements);
    ASSERT_TRUE(elements->Allocate(1, 8, true, false, false, 0, true));
    ASSERT_TRUE(elements->SetElementType(0, XJET_Quad8));
    // The element lists corners, then midsides; the display polygon goes
    // round the edge.
    const int connectivity[8] = {0, 2, 4, 6, 1, 3, 5, 7};
    ASSERT_TRUE(elements->SetElementNodes(0, connectivity));
    XJRef<XJDataFEMPart> data(new XJDataFEMPart);
    data->SetElements(elements.Get());
    XJRef<XJPartIFS> faces(new XJPartIFS);
    ASSERT_TRUE(faces->Allocate(1, 8, true, 0, true, false, false));
    const int round[8] = {0, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(faces->AddPolygon(round, 8, 0));
    faces->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* positions = new XJNodes;
    for (int k = 0; k < 8; ++k)
        positions->AddNode(XJVector(float(k), 0, 0));
    nodes->SetNodes(positions);
    // Value v at element node position v.
    XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
    values->SetMapping(XJ_RM_PER_ELEMENT_NODE);
    for (int k = 0; k < 8; ++k)
        values->AddValue(float(10 + k));
    for (int f = 0; f < 2; ++f)
    {
        XJPart* part = scene.fs->GetFrame(f)->GetPart(0);
        part->SetDataFEMPart(data.Get());
        part->SetPartIFS(faces.Get());
        part->SetDisplayNodes(nodes.Get());
        part->GetScalarResult()->SetDataPartResult(values.Get());
    }
    ASSERT_TRUE(Export(scene, "quad8.xjf"));
    auto* block = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
    ASSERT_NE(block, nullptr);
    ASSERT_EQ(block->GetNumGroups(), 1);
    EXPECT_EQ(block->GetGroup(0)->m_iType, XJET_Quad8);
    EXPECT_EQ(Connectivity(*block->GetGroup(0)), std::vector<int>({0, 2, 4, 6, 1, 3, 5, 7}));
    auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_NE(scalar, nullptr);
    auto* written =
        Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(0)->m_resultBlockIDs[0]);
    ASSERT_NE(written, nullptr);
    // Element node k of the written element is display node
    // connectivity[k], which sits at element node position k.
    ASSERT_EQ(written->GetValues().GetNumItems(), 8);
    for (int k = 0; k < 8; ++k)
        EXPECT_FLOAT_EQ(written->GetValues()[k], float(10 + k)) << k;
}

// Values per polygon and per polygon node of a part whose first polygon is
// hidden: the written polygons take the values of the polygons they are.
TEST_F(XjfExportView, PolygonValuesOfHiddenPolygonsStayOutOfTheFile)
{
    struct Case
    {
        XJResultMapping mapping;
        std::vector<float> values; // of every polygon (node)
        std::vector<float> written;
    };
    // triangles 1-2-3 and 2-3-4, the quad 1-2-3-4 and the six-node 5..10
    std::vector<float> perNode;
    for (int k = 0; k < 16; ++k)
        perNode.push_back(float(k));
    const Case cases[] = {
        {XJ_RM_PER_POLYGON, {10, 20, 30, 40}, {20, 30, 40}},
        // the six-node polygon written corners first
        {XJ_RM_PER_POLYGON_NODE, perNode, {3, 4, 5, 6, 7, 8, 9, 10, 12, 14, 11, 13, 15}},
    };
    for (const Case& c : cases)
    {
        Scene scene;
        XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
        values->SetMapping(c.mapping);
        for (float v : c.values)
            values->AddValue(v);
        for (int f = 0; f < 2; ++f)
        {
            XJPart* part = scene.fs->GetFrame(f)->GetPart(0);
            part->GetScalarResult()->SetDataPartResult(values.Get());
            XJUbyteArray& flags = part->GetPolygonFlags();
            ASSERT_TRUE(flags.SetSize(4, 0, true));
            flags.Fill(0);
            flags[0] = 1;
        }
        ASSERT_TRUE(Export(scene, "hiddenvalues.xjf"));
        auto* block = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetNumGroups(), 3);
        EXPECT_EQ(block->GetGroup(0)->m_iNumElements, 1);
        auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
        ASSERT_NE(scalar, nullptr);
        auto* written =
            Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(0)->m_resultBlockIDs[0]);
        ASSERT_NE(written, nullptr);
        EXPECT_EQ(Floats(written->GetValues()), c.written) << c.mapping;
    }
}

// A cut surface's polygons of 5, 7 and 9 nodes are written as fans of
// triangles; each triangle takes its polygon's value, its corners the
// values of the polygon's nodes they are.
TEST_F(XjfExportView, PolygonsOfOtherSizesBecomeFansOfTriangles)
{
    for (XJResultMapping mapping : {XJ_RM_PER_POLYGON, XJ_RM_PER_POLYGON_NODE})
    {
        Scene scene;
        XJRef<XJPartIFS> cut(new XJPartIFS);
        const int five[5] = {1, 2, 3, 4, 5}, seven[7] = {1, 2, 3, 4, 5, 6, 7},
                  nine[9] = {1, 2, 3, 4, 5, 6, 7, 8, 9}, quad[4] = {1, 2, 3, 4};
        cut->AddGrowPolygon(five, 5, 0);
        cut->AddGrowPolygon(quad, 4, 1);
        cut->AddGrowPolygon(seven, 7, 2);
        cut->AddGrowPolygon(nine, 9, 3);
        cut->ComputeNumNodesPerPolygon();
        XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
        values->SetMapping(mapping);
        const int total = mapping == XJ_RM_PER_POLYGON ? 4 : 5 + 4 + 7 + 9;
        for (int k = 0; k < total; ++k)
            values->AddValue(float(100 + k));
        for (int f = 0; f < 2; ++f)
        {
            XJPart* part = scene.fs->GetFrame(f)->GetPart(0);
            part->SetPartIFS(cut.Get());
            part->GetScalarResult()->SetDataPartResult(values.Get());
        }
        ASSERT_TRUE(Export(scene, "cut.xjf"));
        auto* block = Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 1);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetNumGroups(), 3);
        EXPECT_EQ(block->GetGroup(0)->m_iType, XJET_Triangle);
        EXPECT_EQ(Connectivity(*block->GetGroup(0)), std::vector<int>({0, 1, 2, 0, 2, 3, 0, 3, 4}));
        EXPECT_EQ(block->GetGroup(1)->m_iType, XJET_Quad);
        EXPECT_EQ(block->GetGroup(2)->m_iType, XJET_Triangle);
        EXPECT_EQ(block->GetGroup(2)->m_iNumElements, 5 + 7);
        auto* scalar = Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
        ASSERT_NE(scalar, nullptr);
        auto* written =
            Block<XJFResultBlock>(XJF_BLOCK_RESULTS, scalar->GetStep(0)->m_resultBlockIDs[0]);
        ASSERT_NE(written, nullptr);
        std::vector<float> want;
        if (mapping == XJ_RM_PER_POLYGON)
            want = {100, 100, 100, 101, 102, 102, 102, 102, 102, 103, 103, 103, 103, 103, 103, 103};
        else
        {
            int at = 0;
            for (int c : {5, 4, 7, 9})
            {
                if (c == 4)
                    for (int k = 0; k < 4; ++k)
                        want.push_back(float(100 + at + k));
                else
                    for (int t = 1; t + 1 < c; ++t)
                        for (int k : {0, t, t + 1})
                            want.push_back(float(100 + at + k));
                at += c;
            }
        }
        EXPECT_EQ(Floats(written->GetValues()), want) << mapping;
    }
}

// Memory refused at any one allocation of a polygon model with surfaces,
// values, displacement, placed parts and settings: no exception, and
// either the whole file or the allocation error with no file left.
TEST_F(XjfExportView, EveryRefusedAllocationFailsTheExportCleanly)
{
    Scene scene;
    scene.fs->GetFrameGenerator()->SetDisplacementResultID(9);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetTransformationResultID(15));
    XJRef<XJDataPartDisplacements> data(new XJDataPartDisplacements);
    XJRef<XJNodes> moved(new XJNodes);
    for (int i = 0; i <= 10; ++i)
        moved->AddNode(XJVector(float(i), 0, 1.0f));
    data->SetNodes(moved.Get());
    XJRef<XJPartDisplacements> displacements(new XJPartDisplacements);
    displacements->SetDataResult(data.Get());
    XJMatrix4 placed;
    placed.SetIdentity();
    placed.m[13] = 2.0f;
    for (int f = 0; f < 2; ++f)
    {
        scene.fs->GetFrame(f)->GetPart(0)->SetDisplacements(displacements.Get());
        ASSERT_TRUE(scene.fs->GetFrame(f)->GetPart(1)->SetTransformationMatrix(&placed));
    }
    const std::string path = scratch.Path("oom.xjf");
    long total = 0;
    {
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        corvex_test::AllocationProbe probe;
        ASSERT_TRUE(exporter.ExportPolygonModel(&scene.view, nullptr, true))
            << Description(exporter);
        total = probe.Count();
    }
    ASSERT_GT(total, 10);
    std::filesystem::remove(path);
    for (long n = 1; n <= total; ++n)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        bool exported = false, threw = false, refused = false;
        {
            corvex_test::ErrorCapture capture;
            capture.AllowRange(1000, 1999);
            corvex_test::AllocationProbe probe(n);
            try
            {
                exported = exporter.ExportPolygonModel(&scene.view, nullptr, true);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
            refused = probe.Failed();
        }
        ASSERT_TRUE(refused);
        EXPECT_FALSE(threw);
        if (exported)
            std::filesystem::remove(path);
        else
        {
            EXPECT_EQ(exporter.GetErrorCode(), 1002) << Description(exporter);
            EXPECT_TRUE(std::filesystem::is_empty(scratch.Dir()));
        }
        if (::testing::Test::HasFailure())
            break;
    }
}

} // namespace test_xjf_export_view
