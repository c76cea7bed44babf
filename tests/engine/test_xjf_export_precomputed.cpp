// Derived objects of a view written into a polygon-model file: the text
// block of each object names, frame by frame, the node, face-set and
// result blocks that hold what the frame showed.
#include "XJODataPartResults.h"
#include "XJODerivedObjects.h"
#include "XJODisplayGeometry.h"
#include "XJODisplayNodes.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOIFS.h"
#include "XJOParticleTrace.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJOPartVectorResult.h"
#include "XJORef.h"
#include "XJOView.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFExport.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFInterface.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFTextureBlock.h"

#include "XJFTestFiles.h"
#include "common/corvex_alloc_probe.h"
#include "common/corvex_error_capture.h"
#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace test_xjf_export_precomputed
{

using namespace XJFTestFiles;

// A quad at height z whose nodes carry value (scalar, mapping as given)
// and, when asked, the vector (1, 2, 3).
XJPart* Quad(float z, float value, bool withVector, XJResultMapping mapping = XJ_RM_PER_NODE)
{
    // One polygon over four nodes. Each piece is built under a local XJRef and then set on the
    // part, which goes on using it after the locals are gone. Callers pass the returned raw
    // pointer straight to AddPart and delete nothing themselves.
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    const int quad[4] = {0, 1, 2, 3};
    ifs->Allocate(1, 4, true, 0, true, false, false);
    ifs->AddPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* n = new XJNodes;
    n->AddNode(XJVector(0, 0, z));
    n->AddNode(XJVector(1, 0, z));
    n->AddNode(XJVector(1, 1, z));
    n->AddNode(XJVector(0, 1, z));
    nodes->SetNodes(n);

    XJPart* part = new XJPart(XJPart::kCutPlane);
    part->SetPartIFS(ifs.Get());
    part->SetDisplayNodes(nodes.Get());

    XJRef<XJDataPartScalarResult> scalarData(new XJDataPartScalarResult);
    scalarData->SetMapping(mapping);
    // The four values differ by one, so a check on a single value shows both which quad and which
    // node it came from: a quad made with value 13 holds 13, 14, 15, 16.
    const float values[4] = {value, value + 1, value + 2, value + 3};
    scalarData->AddValues(values, 4);
    XJRef<XJPartScalarResult> scalar(new XJPartScalarResult);
    // This result ID is not what the exported text prints. The text names result blocks, which are
    // numbered as they are written, so the same result ID 1 appears as block 1 in the first
    // frame's cut plane and block 5 in the second's.
    scalar->SetResultID(XJResultID(1, -1));
    scalar->SetDataPartResult(scalarData.Get());
    part->SetScalarResult(scalar.Get());

    if (withVector)
    {
        XJRef<XJDataPartVectorResult> vectorData(new XJDataPartVectorResult);
        // The vector stays per node whatever mapping the caller chose, so an unusual mapping makes
        // the scalar the odd one out in the part.
        vectorData->SetMapping(XJ_RM_PER_NODE);
        for (int k = 0; k < 4; ++k)
            vectorData->AddVector(XJVector(1, 2, 3));
        XJRef<XJPartVectorResult> vector(new XJPartVectorResult);
        vector->SetResultID(XJResultID(3, -1));
        vector->SetDataPartResult(vectorData.Get());
        part->AddVectorResult(vector.Get());
    }
    return part;
}

// One frame set of two frames (IDs 20 and 21) with one object of each
// kind; every frame shows its own computed objects.
struct Scene
{
    XJView view{1};
    // A plain pointer to the set that the constructor hands to the view. Nothing here deletes it,
    // and it is used only while the scene, and with it the view, is alive.
    XJFrameSet* frameSet;

    explicit Scene(XJResultMapping cutPlaneMapping = XJ_RM_PER_NODE)
    {
        // The checks in this constructor are EXPECT, not ASSERT, because a fatal googletest
        // assertion returns from the function and that does not compile in a constructor. A failed
        // step is reported, but the construction goes on.
        frameSet = new XJFrameSet;
        view.AddFrameSet(frameSet);
        EXPECT_TRUE(frameSet->SetNumFrames(2));
        for (int i = 0; i < 2; ++i)
        {
            XJFrame* frame = new XJFrame;
            // These IDs name the frames in the exported text and are the state IDs for which the
            // objects are read back.
            frame->SetFrameID(20 + i);
            frameSet->SetFrame(i, frame);
        }
        // The IDs 5 to 8 differ for each kind, so the header of each text, such as "%ISOSURFACE 7
        // 2", shows which object it belongs to. The 2 after the ID matches the number of frame
        // lines that follow.
        EXPECT_EQ(frameSet->GetCutPlaneManager()->Add(5), 0);
        EXPECT_EQ(frameSet->GetCutSurfaceManager()->Add(6), 0);
        EXPECT_EQ(frameSet->GetIsoSurfaceManager()->Add(7), 0);
        EXPECT_EQ(frameSet->GetParticleTraceManager()->Add(8), 0);
        // Both settings matter for the export: with the visibility off, or with another draw style
        // such as 7, the cut plane's parts are left out of the text. The test for hidden parts
        // changes one of them at a time.
        frameSet->GetCutPlaneManager()->GetPartAttributes(0)->m_draw.m_bVisible = true;
        frameSet->GetCutPlaneManager()->GetPartAttributes(0)->m_draw.m_iDrawStyle = 1;

        for (int i = 0; i < 2; ++i)
        {
            XJFrame* frame = frameSet->GetFrame(i);
            // The update calls must come first: they give the frame its display objects, one per
            // entry of each manager's list, and the getters below fetch those by index to fill
            // them with hand-made parts.
            frame->UpdateCutPlanes(frameSet->GetCutPlaneManager()->GetList(), false, nullptr);
            frame->UpdateCutSurfaces(frameSet->GetCutSurfaceManager()->GetList(), false, nullptr);
            frame->UpdateIsoSurfaces(frameSet->GetIsoSurfaceManager()->GetList(), false, nullptr);
            // Frame i shows values 10 i onwards; the cut plane has a part
            // with a vector and a 2 x 3 grid with scalars.
            XJDisplayCutPlane* plane = frame->GetDisplayCutPlane(0);
            plane->AddPart(Quad(1.0f, 10.0f * i, true, cutPlaneMapping));
            XJCutPlaneGrid* grid = new XJCutPlaneGrid(2, 3, true, false);
            for (int p = 0; p < 6; ++p)
            {
                grid->m_pPoints[p] = XJVector(float(p), 0, 1);
                // Point 4 alone is invalid but still gets a sample below, so the flags and the
                // scalars can be checked apart: the flags read 1, 1, 1, 1, 0, 1 while the samples
                // run on without a gap.
                grid->m_pValid[p] = p != 4;
                // Grid samples start at 0 in the first frame and at 100 in the second, well away
                // from the part values, so a grid block mixed up with a part block would show.
                grid->m_pScalars[p] = 100.0f * i + p;
            }
            plane->SetGrid(grid);
            frame->GetDisplayCutSurface(0)->AddPart(Quad(2.0f, 10.0f * i + 1, false));
            XJDisplayIsoSurface* iso = frame->GetDisplayIsoSurface(0);
            iso->AddPart(Quad(3.0f, 10.0f * i + 2, false));
            // A second part in the same object lets the tests see that several entries of one
            // frame keep their order. The parts are told apart by height (3 and 4) and by first
            // value (10 i + 2 and 10 i + 3).
            iso->AddPart(Quad(4.0f, 10.0f * i + 3, false));
        }
        // Traces are made through the frame set, not frame by frame like the other kinds. This
        // call leaves one display trace in each frame, which is then filled by hand below.
        frameSet->ComputeParticleTraces(nullptr, false, nullptr);
        for (int i = 0; i < 2; ++i)
        {
            XJFrame* frame = frameSet->GetFrame(i);
            EXPECT_EQ(frame->GetNumDisplayParticleTraces(), 1);
            XJVectorArray points;
            XJFloatArray times;
            // The traces differ in length, three points in the first frame and four in the second,
            // and y holds the frame index. A trace read for the wrong frame is therefore caught by
            // its point count as well as its last time, 1.0 against 1.5.
            for (int p = 0; p < 3 + i; ++p)
            {
                points.SetGrow(p, XJVector(float(p), float(i), 0));
                times.SetGrow(p, 0.5f * p);
            }
            EXPECT_TRUE(frame->GetDisplayParticleTrace(0)->Set(points, &times, nullptr, nullptr));
        }
    }
};

// Shared helpers for writing a scene and looking into the result. The block helpers work on the
// parser left by the last ExportAndParse or Parse call, so one of these must have succeeded first.
class XjfExportPrecomputed : public ::testing::Test
{
  protected:
    // Exports the view as a polygon model to the leaf and parses the file.
    bool ExportAndParse(XJFExExporter& exporter, XJView& view, const std::string& leaf,
                        bool binary = true, bool compress = false)
    {
        const std::string path = scratch.Path(leaf);
        exporter.settings.fileName = path.c_str();
        exporter.settings.binary = binary;
        exporter.settings.compress = compress;
        // The failure is recorded here, with the exporter's own description, and false is returned
        // as well. Callers wrap the call in ASSERT_TRUE, since a failure added in a helper does
        // not stop the test that called it.
        if (!exporter.ExportPolygonModel(&view, nullptr, true))
        {
            ADD_FAILURE() << Description(exporter);
            return false;
        }
        return Parse(path);
    }
    bool Parse(const std::string& path)
    {
        // Replacing the parser destroys the previous one and its blocks, so pointers obtained from
        // Block() must not be kept across a second parse.
        parsed.reset(new XJFParser(nullptr, path.c_str()));
        parsed->SetQuickScan(false);
        if (!parsed->ParseFile(nullptr))
        {
            ADD_FAILURE() << Description(*parsed);
            return false;
        }
        return true;
    }
    template <class T> T* Block(int type, int id)
    {
        // The cast yields null both when no block has this type and ID and when the block is of
        // another class, so callers check the pointer before use. The content is read on first
        // access only; a later call for the same block finds it already read.
        T* block = dynamic_cast<T*>(parsed->FindBlock(type, id));
        if (block && !block->IsRead())
            block->ReadBlock();
        return block;
    }
    // The texts of the derived objects, in file order.
    std::vector<std::string> ItemTexts()
    {
        std::vector<std::string> texts;
        for (int i = 0; i < parsed->GetNumBlocks(XJF_BLOCK_INTERNALSTRING); ++i)
        {
            auto* block = dynamic_cast<XJFInternalStringBlock*>(
                parsed->GetBlock(XJF_BLOCK_INTERNALSTRING, i));
            // The export numbers the texts of derived objects from 100000, as the counter checks
            // in these tests show. Internal strings with lower IDs are not derived objects and are
            // skipped.
            if (block && block->GetID() >= 100000 && block->ReadBlock())
                texts.push_back(~block->GetText());
        }
        return texts;
    }
    std::vector<float> Values(int id)
    {
        auto* block = Block<XJFResultBlock>(XJF_BLOCK_RESULTS, id);
        // An absent block is reported with its ID and gives an empty list, so the caller's
        // comparison fails as well, but the test does not run into a null pointer.
        EXPECT_NE(block, nullptr) << id;
        if (!block)
            return {};
        return std::vector<float>(block->GetValues().GetData(),
                                  block->GetValues().GetData() + block->GetValues().GetNumItems());
    }

    corvex_test::TempFolder scratch{"xjfprecomputed_"};
    std::unique_ptr<XJFParser> parsed;
};

TEST_F(XjfExportPrecomputed, EachObjectGetsItsTextAndTheBlocksItNames)
{
    // The same expectations run for each form of the file, because the form must change neither
    // the numbering nor the contents of the derived objects. Only the extra settings blocks depend
    // on it.
    const struct
    {
        const char* name;
        bool binary, compress;
    } forms[] = {{"text", false, false}, {"binary", true, false}, {"compressed", true, true}};
    for (const auto& form : forms)
    {
        SCOPED_TRACE(form.name);
        Scene scene;
        XJFExExporter exporter;
        ASSERT_TRUE(ExportAndParse(exporter, scene.view, std::string(form.name) + ".xjf",
                                   form.binary, form.compress));

        // Cut plane: per frame one part (geometry 1 and 2, scalar and
        // vector) and a grid (node block 2 and 4). Item IDs and result IDs
        // run on across frames and kinds; frames without a state record of
        // their own are named by their state records 20 and 21.
        const std::vector<std::string> texts = ItemTexts();
        ASSERT_EQ(texts.size(), 4u);
        // In the first line, part geometry 1 has its scalar in result block 1 and its vector in
        // block 2. The grid follows with node block 2, its size 2 by 3, then result block 3 for
        // the flags and 4 for the samples. The second frame goes on with items 3 and 4 and result
        // blocks 5 to 8.
        EXPECT_EQ(texts[0], "%CUTPLANE 5 2\n"
                            "20 1 1,1,-1,2,1  GRID: 2,2,3,3,4,-1\n"
                            "21 1 3,5,-1,6,1  GRID: 4,2,3,7,8,-1\n");
        // Numbering carries on from the cut plane, which used items 1 to 4 and results 1 to 8: the
        // surface gets geometry 5 with result 9, then geometry 6 with result 10. Neither part has
        // a vector, hence the trailing -1.
        EXPECT_EQ(texts[1], "%CUTSURFACE 6 2\n"
                            "20 1 5,9,-1,-1 \n"
                            "21 1 6,10,-1,-1 \n");
        // Two parts per frame, so each line takes two geometry IDs and two result blocks: 7 and 8
        // with 11 and 12, then 9 and 10 with 13 and 14.
        EXPECT_EQ(texts[2], "%ISOSURFACE 7 2\n"
                            "20 2 7,11,-1,-1 8,12,-1,-1 \n"
                            "21 2 9,13,-1,-1 10,14,-1,-1 \n");
        // A trace takes result blocks only, one for the points and one for the times, and no item
        // ID. That is why the item counter stops after 10 while the result counter goes on to 18.
        EXPECT_EQ(texts[3], "%PARTICLETRACE 8 2\n"
                            "20 15,16,-1,-1,-1\n"
                            "21 17,18,-1,-1,-1\n");
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_INTERNALSTRING, 100003), nullptr);
        // A binary file's settings carry the cut surface's own face set and
        // nodes under the next item ID (empty blocks here: the surface was
        // given none).
        const int settingsItems = form.binary ? 1 : 0;
        // Ten items are used in all: six by the cut plane and cut surface, four by the iso
        // surface. The counters hold the next free ID, hence 11, and 19 after eighteen result
        // blocks.
        EXPECT_EQ(exporter.nextItemID, 11 + settingsItems);
        EXPECT_EQ(exporter.nextResultBlockID, 19);
        EXPECT_EQ(exporter.nextInternalStringID, 100004);

        // Geometry and values come back as each frame had them.
        EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_NODES), 10 + settingsItems);
        // Two fewer face sets than node blocks, since the grids (items 2 and 4) have points but no
        // polygons. The loop below leaves these two IDs out for the same reason.
        EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_INDEXEDFACESET), 8 + settingsItems);
        EXPECT_EQ(parsed->GetNumBlocks(XJF_BLOCK_RESULTS), 18);
        for (int id : {1, 3, 5, 6, 7, 8, 9, 10})
        {
            auto* faces = Block<XJFIndexedFaceSetBlock>(XJF_BLOCK_INDEXEDFACESET, id);
            ASSERT_NE(faces, nullptr) << id;
            EXPECT_EQ(faces->GetNumPolygons(), 1);
            auto* nodes = Block<XJFNodeBlock>(XJF_BLOCK_NODES, id);
            ASSERT_NE(nodes, nullptr) << id;
            EXPECT_EQ(nodes->GetNumItems(), 4);
        }
        // Item 8 is the second iso surface part of the first frame, the quad at height 4.
        EXPECT_FLOAT_EQ(Block<XJFNodeBlock>(XJF_BLOCK_NODES, 8)->GetNodes()[0].z, 4.0f);
        // Block 5 is the scalar of the cut plane part in the second frame, so it starts at 10 * 1.
        // Block 14 belongs to the second iso surface part of that frame and starts at 10 * 1 + 3 =
        // 13.
        EXPECT_EQ(Values(5), std::vector<float>({10, 11, 12, 13}));
        EXPECT_EQ(Values(14), std::vector<float>({13, 14, 15, 16}));
        auto* vectors = Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 6);
        ASSERT_NE(vectors, nullptr);
        EXPECT_EQ(vectors->GetDimension(), 3);
        // The vector block must refer to the geometry of its own frame: item 3 is the second
        // frame's cut plane part, not item 1 of the first.
        EXPECT_EQ(vectors->GetMapToBlockID(0), 3);
        ASSERT_EQ(vectors->GetVectors().GetNumItems(), 4);
        EXPECT_FLOAT_EQ(vectors->GetVectors()[3].z, 3.0f);

        // The grid: six points, the flag of each and the second frame's
        // samples, all per node of the grid's node block.
        auto* grid = Block<XJFNodeBlock>(XJF_BLOCK_NODES, 4);
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->GetNumItems(), 6);
        EXPECT_EQ(Values(7), std::vector<float>({1, 1, 1, 1, 0, 1}));
        EXPECT_EQ(Values(8), std::vector<float>({100, 101, 102, 103, 104, 105}));
        EXPECT_EQ(Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 8)->GetMapToBlockID(0), 4);

        // The trace: its points as vectors and its times, on block 1.
        auto* points = Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 17);
        ASSERT_NE(points, nullptr);
        EXPECT_EQ(points->GetDimension(), 3);
        EXPECT_EQ(points->GetMapToBlockID(0), 1);
        ASSERT_EQ(points->GetVectors().GetNumItems(), 4);
        // Block 17 holds the points of the second frame's trace. Its last point is (3, 1, 0): x
        // counts the points and y is the frame index, so y = 1 rules out the first frame's trace.
        EXPECT_FLOAT_EQ(points->GetVectors()[3].x, 3.0f);
        EXPECT_FLOAT_EQ(points->GetVectors()[3].y, 1.0f);
        EXPECT_EQ(Values(18), std::vector<float>({0, 0.5f, 1, 1.5f}));
    }
}

// Each frame's objects come back from the file for that frame's state,
// with the polygons and values the frame drew.
TEST_F(XjfExportPrecomputed, EachFrameReadsBackWhatItShowed)
{
    // Here the file is read through the data interface and not block by block, so the texts have
    // to be understood by the reader and lead it to the right blocks for each state.
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        Scene scene;
        XJFExExporter exporter;
        ASSERT_TRUE(ExportAndParse(exporter, scene.view, "back.xjf", binary));
        XJDataXJFInterface xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(scratch.Path("back.xjf")), nullptr)) << Description(xjf);
        for (int i = 0; i < 2; ++i)
        {
            SCOPED_TRACE(i);
            const XJFrame* frame = scene.frameSet->GetFrame(i);
            XJDisplayCutPlane plane;
            ASSERT_TRUE(xjf.GetCutPlane(nullptr, scene.frameSet->GetCutPlaneManager()->GetCutPlane(0),
                                        20 + i, 0, &plane))
                << Description(xjf);
            ASSERT_EQ(plane.GetNumParts(), 1);
            EXPECT_EQ(plane.GetPart(0)->GetNumPolygons(), 1);
            const XJDataPartScalarResult* values =
                plane.GetPart(0)->GetScalarResult()->GetDataPartResult();
            EXPECT_EQ(values->GetNumResults(), 4);
            // The last node of the cut plane part: 3 in the first frame and 13 in the second.
            EXPECT_FLOAT_EQ(values->GetValue(3), 10.0f * i + 3);
            ASSERT_EQ(plane.GetPart(0)->GetNumVectorResults(), 1);
            ASSERT_NE(plane.GetGrid(), nullptr);
            // The last of the six grid points, 5 or 105, which also shows that the grid was read
            // to its end. The next check makes sure that the one invalid point did not come back
            // as valid.
            EXPECT_FLOAT_EQ(plane.GetGrid()->m_pScalars[5], 100.0f * i + 5);
            EXPECT_FALSE(plane.GetGrid()->m_pValid[4]);

            XJDisplayIsoSurface iso;
            ASSERT_TRUE(xjf.GetIsoSurface(
                nullptr,
                static_cast<XJIsoSurface*>(scene.frameSet->GetIsoSurfaceManager()->GetList().GetRecord(0)),
                20 + i, 0, &iso));
            ASSERT_EQ(iso.GetNumParts(), 2);
            // Part 1 is the second quad of the iso surface. Its first value is 3 or 13 and its
            // height is 4 in both frames, so a swap of the two parts fails on both checks.
            EXPECT_FLOAT_EQ(
                iso.GetPart(1)->GetScalarResult()->GetDataPartResult()->GetValue(0),
                10.0f * i + 3);
            EXPECT_FLOAT_EQ(iso.GetPart(1)->GetDisplayNodes()->GetNodes()->GetCoordinates()[0].z,
                            4.0f);

            XJDisplayCutSurface cut;
            ASSERT_TRUE(xjf.GetCutSurface(nullptr,
                                          scene.frameSet->GetCutSurfaceManager()->GetCutSurface(0),
                                          20 + i, 0, &cut));
            ASSERT_EQ(cut.GetNumParts(), 1);

            XJDisplayParticleTrace trace;
            ASSERT_TRUE(xjf.GetParticleTrace(
                nullptr, scene.frameSet->GetParticleTraceManager()->GetParticleTrace(0), 20 + i,
                &trace));
            const XJDisplayParticleTrace* shown = frame->GetDisplayParticleTrace(0);
            // The count must match before the last point's time is compared, because the index of
            // that point is taken from each trace separately.
            ASSERT_EQ(trace.GetNumPoints(), shown->GetNumPoints());
            EXPECT_FLOAT_EQ(trace.GetPointTime(trace.GetNumPoints() - 1),
                            shown->GetPointTime(shown->GetNumPoints() - 1));
        }
    }
}

// The view's settings go into binary files only; a cut surface's own
// face set and nodes travel as blocks its settings name by ID, so that a
// reader can rebuild the surface.
TEST_F(XjfExportPrecomputed, SettingsTravelInBinaryFilesWithTheCutSurfaceBlocks)
{
    for (bool binary : {true, false})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        Scene scene;
        XJCutSurface* cut = scene.frameSet->GetCutSurfaceManager()->GetCutSurface(0);
        XJRef<XJPartIFS> faces(new XJPartIFS);
        const int tri[3] = {0, 1, 2};
        // The surface is a single triangle, so its blocks have one polygon and three nodes and
        // can't be confused with the four-node quads of the scene's parts.
        faces->AddGrowPolygon(tri, 3, 0);
        faces->ComputeNumNodesPerPolygon();
        XJRef<XJNodes> corners(new XJNodes);
        for (const XJVector& p : {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)})
            corners->AddNode(p);
        cut->SetPartIFS(faces.Get());
        cut->SetNodes(corners.Get());
        XJFExExporter exporter;
        ASSERT_TRUE(ExportAndParse(exporter, scene.view, "settings.xjf", binary));
        const int n = parsed->GetNumBlocks(XJF_BLOCK_PROPERTIES);
        if (!binary)
        {
            EXPECT_EQ(n, 0);
            continue;
        }
        ASSERT_GT(n, 0);
        EXPECT_NE(parsed->FindBlock(XJF_BLOCK_PROPERTIES, 1), nullptr);
        // Counts the matching groups, because the checks in the loop would pass without having run
        // if no such group were found.
        int cutSurfaces = 0;
        for (int b = 0; b < n; ++b)
        {
            auto* block =
                dynamic_cast<XJFPropertiesBlock*>(parsed->GetBlock(XJF_BLOCK_PROPERTIES, b));
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock());
            const XJPropertyGroupAPI* group = block->GetPropertyGroup();
            // The properties blocks hold groups of several kinds; only those describing a cut
            // surface are looked at here.
            if (!group || group->GetGroupType() != 121)
                continue;
            ++cutSurfaces;
            EXPECT_EQ(group->GetTargetID(1), 6);
            // The face set and the nodes are named by two separate properties that must hold the
            // same ID, as the two blocks share one item number. If the first property is absent,
            // the default -1 is used and the block lookup below is expected to fail.
            const int faceSetID = group->GetInt(18007, -1);
            EXPECT_EQ(group->GetInt(18008, -1), faceSetID);
            auto* faceBlock = Block<XJFIndexedFaceSetBlock>(XJF_BLOCK_INDEXEDFACESET, faceSetID);
            ASSERT_NE(faceBlock, nullptr);
            EXPECT_EQ(faceBlock->GetNumPolygons(), 1);
            auto* nodeBlock = Block<XJFNodeBlock>(XJF_BLOCK_NODES, faceSetID);
            ASSERT_NE(nodeBlock, nullptr);
            EXPECT_EQ(nodeBlock->GetNumItems(), 3);
        }
        EXPECT_EQ(cutSurfaces, 1);
    }
}

// A cut surface that has no surface yet still names blocks that exist, so
// the file's settings read back.
TEST_F(XjfExportPrecomputed, SettingsOfACutSurfaceWithoutSurfaceReadBack)
{
    Scene scene;
    XJFExExporter exporter;
    // The default form is binary, which this test relies on, since a text file would have no
    // settings to read back.
    ASSERT_TRUE(ExportAndParse(exporter, scene.view, "empty-cut.xjf"));
    XJDataXJFInterface xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(scratch.Path("empty-cut.xjf")), nullptr));
    XJPropertyGroupAPI settings;
    EXPECT_TRUE(xjf.GetProperties(&settings)) << Description(xjf);
    EXPECT_FALSE(xjf.HasError()) << Description(xjf);
}

TEST_F(XjfExportPrecomputed, FramesRunThroughEveryFrameSetAndAModeShapeSetCountsOnce)
{
    // Two frame sets of three frames each. The frames vector lists them in export order, so
    // indices 0 to 2 are the first set and 3 to 5 the second.
    XJView view(1);
    XJFrameSet* sets[2] = {new XJFrameSet, new XJFrameSet};
    std::vector<XJFrame*> frames;
    for (int s = 0; s < 2; ++s)
    {
        view.AddFrameSet(sets[s]);
        ASSERT_TRUE(sets[s]->SetNumFrames(3));
        for (int i = 0; i < 3; ++i)
        {
            XJFrame* frame = new XJFrame;
            sets[s]->SetFrame(i, frame);
            frames.push_back(frame);
        }
    }
    EXPECT_EQ(XJFExport::GetCurrentFrameSet(&view), sets[0]);
    EXPECT_EQ(XJFExport::GetNumExportFrames(&view), 6);
    // Index 4 passes the three frames of the first set and lands on the second frame of the second
    // set.
    EXPECT_EQ(XJFExport::GetExportFrame(&view, 4), frames[4]);

    sets[0]->GetFrameGenerator()->SetNumModeShapeFrames(8);
    // With mode shape frames the first set counts as one frame, so the total is 1 + 3 = 4. Export
    // index 0 is then its first frame, and index 1 is already the first frame of the second set,
    // frames[3].
    EXPECT_EQ(XJFExport::GetNumExportFrames(&view), 4);
    EXPECT_EQ(XJFExport::GetExportFrame(&view, 0), frames[0]);
    EXPECT_EQ(XJFExport::GetExportFrame(&view, 1), frames[3]);
    EXPECT_EQ(XJFExport::GetExportFrame(&view, 3), frames[5]);
    // An index outside 0 to 3 gives null on either side, so callers can test the result and need
    // no range check of their own.
    EXPECT_EQ(XJFExport::GetExportFrame(&view, 4), nullptr);
    EXPECT_EQ(XJFExport::GetExportFrame(&view, -1), nullptr);

    XJView empty(2);
    EXPECT_EQ(XJFExport::GetCurrentFrameSet(&empty), nullptr);
    EXPECT_EQ(XJFExport::GetNumExportFrames(&empty), 0);
    XJFExport exporter;
    // An exporter that has not been given a view has no frames, and -1 stands for no state.
    EXPECT_EQ(exporter.GetExportFrameStateID(0), -1);
}

TEST_F(XjfExportPrecomputed, AViewWithoutObjectsWritesNoTextAndKeepsTheCounters)
{
    XJView view(1);
    XJFrameSet* frameSet = new XJFrameSet;
    view.AddFrameSet(frameSet);
    ASSERT_TRUE(frameSet->SetNumFrames(1));
    frameSet->SetFrame(0, new XJFrame);
    XJFExExporter exporter;
    ASSERT_TRUE(ExportAndParse(exporter, view, "none.xjf"));
    // The counters show their starting values here: 1 for items and results, 100000 for the texts.
    // Even in this binary file the settings use no item ID, as there is no cut surface whose
    // blocks they would have to name.
    EXPECT_EQ(exporter.nextItemID, 1);
    EXPECT_EQ(exporter.nextResultBlockID, 1);
    EXPECT_EQ(exporter.nextInternalStringID, 100000);
    EXPECT_TRUE(ItemTexts().empty());

    // A view with no frame set at all is an error, unlike a frame set without objects, which
    // exports normally.
    XJView noFrames(2);
    XJFExExporter second;
    second.settings.fileName = scratch.Path("no-set.xjf").c_str();
    EXPECT_FALSE(second.ExportPolygonModel(&noFrames, nullptr, true));
    EXPECT_EQ(second.GetErrorCode(), 1004);
    EXPECT_TRUE(Contains(Description(second), "No Current FrameSet in View"));
}

TEST_F(XjfExportPrecomputed, HiddenCutPlanePartsAreLeftOutButTheGridStays)
{
    // Two separate ways to hide the parts. The -1 is only a marker of this test for switching the
    // visibility off and is never set as a style; 7 is set as the draw style while the object
    // stays visible.
    for (int style : {-1, 7})
    {
        SCOPED_TRACE(style);
        Scene scene;
        XJFrameSetPartAttributes* attributes =
            scene.frameSet->GetCutPlaneManager()->GetPartAttributes(0);
        if (style < 0)
            attributes->m_draw.m_bVisible = false;
        else
            attributes->m_draw.m_iDrawStyle = style;
        XJFExExporter exporter;
        ASSERT_TRUE(ExportAndParse(exporter, scene.view, "hidden.xjf"));
        const std::vector<std::string> texts = ItemTexts();
        ASSERT_EQ(texts.size(), 4u);
        // The part count is 0 and the hidden parts use up no IDs: the grids become node blocks 1
        // and 2, with result blocks 1 and 2 for the first frame and 3 and 4 for the second.
        EXPECT_EQ(texts[0], "%CUTPLANE 5 2\n"
                            "20 0  GRID: 1,2,3,1,2,-1\n"
                            "21 0  GRID: 2,2,3,3,4,-1\n");
    }
}

// A value the file cannot carry (one per polygon node) ends the export:
// the text never names a block that was not written, and the file is not
// left behind.
TEST_F(XjfExportPrecomputed, AFailedResultWriteFailsTheExportWithoutText)
{
    // The mapping applies to the cut plane's scalar, and the cut plane is the first object
    // written, so the export fails before any text is finished.
    Scene scene(XJ_RM_PER_POLYGON_NODE);
    XJFExExporter exporter;
    const std::string path = scratch.Path("failed.xjf");
    exporter.settings.fileName = path.c_str();
    // The exporter is called directly because ExportAndParse would record the expected failure as
    // a test failure.
    EXPECT_FALSE(exporter.ExportPolygonModel(&scene.view, nullptr, true));
    EXPECT_EQ(exporter.GetErrorCode(), 1209);
    const std::string description = Description(exporter);
    EXPECT_TRUE(
        Contains(description, "Error exporting cutplanes, iso surfaces and particle traces"))
        << description;
    XJError error;
    exporter.GetError(error, false);
    // The export wraps the error: the outer one, 1209, names the stage that failed, and the
    // earlier one in the chain, 1106, keeps the cause.
    ASSERT_NE(error.GetEarlier(), nullptr);
    EXPECT_EQ(error.GetEarlier()->GetCode(), 1106);
    EXPECT_FALSE(std::filesystem::exists(path));
    EXPECT_EQ(exporter.nextInternalStringID, 100000);
    EXPECT_EQ(exporter.nextItemID, 1);
}

// Without a file to write to, the first geometry write fails: false, no
// text, the counters where they were.
TEST_F(XjfExportPrecomputed, AFailedGeometryWriteReturnsFalseAndAdvancesNothing)
{
    Scene scene;
    XJFExport exporter;
    // Start values other than the defaults, so the test would notice a reset of the counters to 1
    // as well as an advance.
    exporter.nextItemID = 7;
    exporter.nextResultBlockID = 20;
    EXPECT_FALSE(exporter.ExportPrecomputedItems(&scene.view, nullptr));
    EXPECT_NE(exporter.GetErrorCode(), 0);
    EXPECT_EQ(exporter.nextItemID, 7);
    EXPECT_EQ(exporter.nextResultBlockID, 20);
    EXPECT_EQ(exporter.nextInternalStringID, 100000);
}

// The view's selection becomes the export's filters, the derived objects'
// scalar results among them; -1 leaves a list empty.
TEST_F(XjfExportPrecomputed, TheFrameGeneratorsSelectionBecomesTheFilters)
{
    Scene scene;
    XJFrameGenerator* generator = scene.frameSet->GetFrameGenerator();
    XJIntArray states;
    states.Add(4);
    states.Add(9);
    ASSERT_TRUE(generator->SetStateIDs(states));
    ASSERT_TRUE(generator->SetFEMModelID(2));
    // Fringe and contour select the same result on purpose. It must reach the scalar filter once
    // only.
    generator->SetFringeResultID(XJResultID(11, -1));
    generator->SetContourResultID(XJResultID(11, -1));
    ASSERT_TRUE(generator->SetVectorResultID(XJResultID(12, 3)));
    generator->SetDisplacementResultID(13);
    generator->SetVisibilityResultID(-1);
    ASSERT_TRUE(generator->SetTransformationResultID(15));
    scene.frameSet->GetCutPlaneManager()->SetMapScalarResultID(0, XJResultID(16, -1));

    XJFExExporter exporter;
    // A leftover entry from before. It must be gone afterwards, although the generator selects no
    // visibility result: applying the settings replaces the lists and does not add to them.
    exporter.settings.visibilityResultIDs.Add(99);
    ASSERT_TRUE(exporter.ApplyFrameGeneratorSettings(generator));
    EXPECT_EQ(Items(exporter.settings.stateIDs), std::vector<int>({4, 9}));
    EXPECT_EQ(Items(exporter.settings.femModelIDs), std::vector<int>({2}));
    EXPECT_EQ(Items(exporter.settings.displacementResultIDs), std::vector<int>({13}));
    EXPECT_EQ(exporter.settings.visibilityResultIDs.GetNumItems(), 0);
    EXPECT_EQ(Items(exporter.settings.transformationResultIDs), std::vector<int>({15}));
    ASSERT_EQ(exporter.settings.vectorResultIDs.GetNumItems(), 1);
    EXPECT_EQ(exporter.settings.vectorResultIDs.Get(0).secondID, 3);
    const XJResultIDArray& scalars = exporter.settings.scalarResultIDs;
    // Three selections make two entries: 11 from fringe and contour together, and 16 from the cut
    // plane's mapped scalar. The order is left open, so the entries are looked up with Find.
    ASSERT_EQ(scalars.GetNumItems(), 2);
    EXPECT_GE(scalars.Find(XJResultID(11, -1)), 0);
    EXPECT_GE(scalars.Find(XJResultID(16, -1)), 0);
}

// An empty part slot writes no entry, so the count must leave it out too:
// a reader takes as many entries as the count says.
TEST_F(XjfExportPrecomputed, EmptyPartSlotsAreNotCounted)
{
    Scene scene;
    for (int i = 0; i < 2; ++i)
    {
        XJFrame* frame = scene.frameSet->GetFrame(i);
        // The null part goes in after the real ones, so the slot counts become 2 and 3 while the
        // text must still say 1 and 2, with the same IDs as in a scene without empty slots.
        frame->GetDisplayCutPlane(0)->AddPart(nullptr);
        frame->GetDisplayIsoSurface(0)->AddPart(nullptr);
    }
    XJFExExporter exporter;
    ASSERT_TRUE(ExportAndParse(exporter, scene.view, "slots.xjf"));
    const std::vector<std::string> texts = ItemTexts();
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], "%CUTPLANE 5 2\n"
                        "20 1 1,1,-1,2,1  GRID: 2,2,3,3,4,-1\n"
                        "21 1 3,5,-1,6,1  GRID: 4,2,3,7,8,-1\n");
    EXPECT_EQ(texts[2], "%ISOSURFACE 7 2\n"
                        "20 2 7,11,-1,-1 8,12,-1,-1 \n"
                        "21 2 9,13,-1,-1 10,14,-1,-1 \n");
}

// Memory refused at any one allocation of the export: no exception, and
// either the whole file or the allocation error with no file left behind.
// The export makes a few thousand allocations, each refused in a run of its
// own; the runs are dealt out to kParts tests by allocation number, so that
// test shards share them, and together the parts refuse every allocation.
const int kParts = 4;

class XjfExportPrecomputedOutOfMemory : public XjfExportPrecomputed,
                                        public ::testing::WithParamInterface<int>
{
};

TEST_P(XjfExportPrecomputedOutOfMemory, EveryRefusedAllocationFailsTheExportCleanly)
{
    const int part = GetParam();
    Scene scene;
    const std::string path = scratch.Path("oom.xjf");
    // A first run with a probe that only counts gives the number of allocations. Its file is
    // removed afterwards, because the failing runs check that the folder is empty.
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
    // Part p takes the allocations p + 1, p + 5, p + 9 and so on. With 10 allocations, part 0
    // refuses 1, 5 and 9 and part 3 refuses 4 and 8, so none is left out or done twice.
    for (long n = part + 1; n <= total; n += kParts)
    {
        SCOPED_TRACE("allocation " + std::to_string(n) + " of " + std::to_string(total));
        XJFExExporter exporter;
        exporter.settings.fileName = path.c_str();
        bool exported = false, threw = false, refused = false;
        {
            // The capture and the probe live only in this block, so that checks, messages and
            // parsing below run with normal memory. The trace text above is built before the probe
            // starts and does not shift the count.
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
        // Since n is at most the counted total, the refusal must have happened. If it did not, the
        // export made fewer allocations than in the counting run and this run would prove nothing.
        ASSERT_TRUE(refused);
        EXPECT_FALSE(threw);
        // An export may succeed in spite of the refusal, but then the file has to be complete: all
        // four texts must be there, so a lost object can't pass as success.
        if (exported)
        {
            ASSERT_TRUE(Parse(path));
            EXPECT_EQ(ItemTexts().size(), 4u);
            // The parser is released before its file is deleted, and the file has to go so that
            // the next failing run finds an empty folder.
            parsed.reset();
            std::filesystem::remove(path);
        }
        else
        {
            EXPECT_EQ(exporter.GetErrorCode(), 1002) << Description(exporter);
            EXPECT_TRUE(std::filesystem::is_empty(scratch.Dir()));
        }
        // Stops at the first allocation that fails a check, as thousands of further runs could
        // repeat the same message.
        if (::testing::Test::HasFailure())
            break;
    }
}

// Range excludes its end, so the parameters are 0 to 3, one for each value of part in the loop
// above.
INSTANTIATE_TEST_SUITE_P(Parts, XjfExportPrecomputedOutOfMemory, ::testing::Range(0, kParts));

} // namespace test_xjf_export_precomputed
