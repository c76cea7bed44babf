// Views written to XJFx archives and read back with our own reader: cases
// and their folders, the element model in binary and text data files, the
// state information, 2D plot data, database reuse when appending, and an
// append that fails leaving the user's file untouched.
#include "XJOAnimation.h"
#include "XJOBoundingBox.h"
#include "XJOClock.h"
#include "XJODataElementResults.h"
#include "XJOBeamExpansion.h"
#include "XJOBeamSections.h"
#include "XJODataFEMElements.h"
#include "XJODataInterface.h"
#include "XJODataPartResults.h"
#include "XJOPartElementResult.h"
#include "XJODataFEMGeometry.h"
#include "XJODataImageManager.h"
#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMModel.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODataState.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJODerivedObjects.h"
#include "XJOPartVectorResult.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOFrame.h"
#include "XJOFrameGenerator.h"
#include "XJOFrameSet.h"
#include "XJOFrameSetPartAttributes.h"
#include "XJOFrameSetSettings.h"
#include "XJOIFS.h"
#include "XJODisplayNodes.h"
#include "XJOAnnotations.h"
#include "XJOColorLegend.h"
#include "XJOColorLegendHandler.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJOPart.h"
#include "XJOPartScalarResult.h"
#include "XJONumericArrays.h"
#include "XJONavigationCube.h"
#include "XJOPlot.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOProperties.h"
#include "XJORGBImage.h"
#include "XJOXmlDocument.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOValueTypes.h"
#include "XJOView.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxExport.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOZipArchive.h"
#include "corvex_error_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace test_xjfx_export
{
using corvex_test::AllTexts;
using corvex_test::Code;

// A FEM part of the given element types over a strip of nodes, each
// element using the next nodes; IDs 101, 102, ... on the nodes.
XJDataFEMPart* MakeFEMPart(const std::vector<int>& types)
{
    // The sum of the node counts gives each element nodes of its own, shared with no other. The
    // default list {4, 4, 2, 2, 2, 4} has three quads and three triangles, so 3 * 4 + 3 * 3 = 21
    // nodes, with IDs 101 to 121. Several tests count on the 21.
    int length = 0;
    for (int t : types)
        length += XJElementTypeNumNodes(t);
    XJNodes* nodes = new XJNodes(true, false);
    for (int i = 0; i < length; ++i)
        nodes->AddNode(XJVector(float(i), float(i % 2), 0));
    // The ID array is emptied before the IDs are appended, so entry i is 101 + i whatever the
    // array held after the nodes were added. Leftover entries would shift each ID away from its
    // node.
    nodes->GetIDArray()->SetSize(0);
    for (int i = 0; i < length; ++i)
        nodes->GetIDArray()->Add(101 + i);
    XJDataFEMElements* elements = new XJDataFEMElements;
    EXPECT_TRUE(elements->Allocate(int(types.size()), length, true, false, false, 0, true));
    int position = 0;
    // Since no node is shared, the connectivity is simply 0, 1, 2 and so on, and an element's
    // start index equals its first node. In the default list element 2 starts at 8 and uses nodes
    // 8, 9 and 10. Tests rely on this to foresee node numbers after a round trip.
    for (size_t e = 0; e < types.size(); ++e)
    {
        elements->GetStartIndices()[int(e)] = position;
        elements->GetElementTypes()[e] = types[e];
        for (int k = 0; k < XJElementTypeNumNodes(types[e]); ++k)
            elements->GetConnectivity()[position + k] = position + k;
        position += XJElementTypeNumNodes(types[e]);
    }
    XJDataFEMPart* part = new XJDataFEMPart;
    part->SetNodes(nodes);
    part->SetElements(elements);
    return part;
}

// A view with one frame set over database 2 ("model.dat"): frames with the
// given IDs, each showing the same FEM parts.
struct Scene
{
    // The manager is declared before the view and is therefore destroyed after it, so the frame
    // set inside the view never refers to a manager that is gone. fs is a plain pointer to the
    // frame set handed to the view, and femParts holds references of its own so tests can change a
    // part after the scene is built.
    XJDataManager manager{nullptr};
    XJView view{1};
    XJFrameSet* fs = new XJFrameSet;
    std::vector<XJRef<XJDataFEMPart>> femParts;

    // geometryID 0 or more: every frame's data state shows one FEM model of
    // that geometry.
    Scene(const std::vector<int>& frameIDs, int numParts,
          const std::vector<int>& types = {4, 4, 2, 2, 2, 4}, int geometryID = -1)
    {
        // The source file name set here is what a written database records as its source, and what
        // AddCase compares when it looks for a database to reuse. Two Scene objects thus count as
        // the same source.
        XJDatabase* database = new XJDatabase;
        database->SetID(2);
        database->SetName("model");
        XJStringArray names;
        names.Add("/data/model.dat");
        database->SetFileNames(names);
        manager.GetDatabases().Add(database);
        view.AddFrameSet(fs);
        // The frame set gets its data manager before the generator is told to use database 2, the
        // ID given to the database above.
        fs->SetDataManager(&manager);
        EXPECT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(2));
        EXPECT_TRUE(fs->SetNumPartAttributes(numParts));
        for (int p = 0; p < numParts; ++p)
        {
            // One FEM part is made per part index, not per frame. The frames created below all
            // point at the same objects, so they show one mesh.
            femParts.emplace_back(MakeFEMPart(types));
            fs->GetPartAttributes(p)->m_draw.m_bVisible = true;
        }
        EXPECT_TRUE(fs->SetNumFrames(int(frameIDs.size())));
        for (size_t f = 0; f < frameIDs.size(); ++f)
        {
            XJFrame* frame = new XJFrame;
            frame->SetFrameID(frameIDs[f]);
            fs->SetFrame(int(f), frame);
            frame->SetFrameSet(fs);
            // Each frame gets a data state and a geometry object of its own, but all the
            // geometries carry the same ID. With the default of -1 frames have no data state at
            // all, and the exporter has to manage without one.
            if (geometryID >= 0)
            {
                XJRef<XJDataState> state(new XJDataState);
                state->SetID(frameIDs[f]);
                XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
                geometry->SetID(geometryID);
                XJDataFEMModel* model = new XJDataFEMModel;
                model->SetID(1);
                model->SetGeometry(geometry.Get());
                state->AddFEMModel(model);
                frame->SetDataState(state.Get());
            }
            EXPECT_TRUE(frame->SetNumParts(numParts));
            for (int p = 0; p < numParts; ++p)
            {
                // A part has two numbers here. The identity's last value, p + 1, is the part ID
                // that turns up in the file, while SetID(p) is the index into the frame set's part
                // attributes. Part index 2 is therefore read back with PartID 3.
                XJPart* part = new XJPart(XJPart::kFEMPart);
                part->SetDataFEMPart(femParts[size_t(p)].Get());
                part->SetPartIdentity(XJIdQuad(1, frameIDs[f], 1, p + 1));
                part->SetID(p);
                part->SetFrame(frame);
                frame->SetPart(p, part);
            }
        }
    }
};

void ElementModel(XJFxExport& exporter)
{
    // The exporter starts with the polygon model and with visible parts only, as the defaults test
    // checks. Both are switched off here so that the mesh itself is written, hidden parts
    // included; a test that wants the visible-only rule sets it back afterwards.
    exporter.GetSettings().PolygonModel = false;
    exporter.GetSettings().VisiblePartsOnly = false;
    exporter.GetSettings().ExportApplication = "Corvex Pelta";
}

// The archive's database with the given ID, parsed.
struct Reader
{
    // The database takes the address of access, so access has to be declared first. Blocks handed
    // out by Find live in the database member, which means that their pointers are good only as
    // long as this Reader.
    XJFxAccess access;
    XJFxDatabase database{&access};

    Reader(XJZipMemFile* mem, int databaseIndex)
    {
        EXPECT_TRUE(access.Open(mem, 1));
        XJFxDatabaseInfo info;
        EXPECT_TRUE(access.GetDatabase(databaseIndex, &info)) << AllTexts(access);
        EXPECT_TRUE(database.Parse(info.XmlFile, nullptr)) << AllTexts(database);
    }
    template <class Block> Block* Find(int type, int id)
    {
        // A block that is absent and a block of another class both come out as null. EXPECT does
        // not stop the test, so callers check the pointer before they use it. The data is read
        // here, so a returned block can be queried at once.
        Block* block = dynamic_cast<Block*>(database.FindBlock(type, id));
        EXPECT_NE(block, nullptr) << "block type " << type << " id " << id;
        if (block)
        {
            EXPECT_TRUE(block->ReadBlock()) << AllTexts(*block);
        }
        return block;
    }
};

// The view's first frame set written by the exporter, as its settings say,
// as case 1 of a new archive in the memory file.
void ExportCase(XJFxExport& exporter, XJView& view, bool reuseDatabases, XJZipMemFile* mem)
{
    // An ASSERT leaves only the function it stands in. Callers wrap this helper in
    // ASSERT_NO_FATAL_FAILURE, without which a test would go on to read an archive that was never
    // finished.
    ASSERT_TRUE(exporter.Create(mem)) << AllTexts(exporter);
    ASSERT_EQ(exporter.AddCase(&view, nullptr, 0, reuseDatabases), 1) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
}

// The archive opened through the reader interface (every database, or the
// one with the ID) with the metadata of the first database it holds.
void OpenWithMetaData(XJDataXJFxInterface& xjfx, XJZipMemFile* mem, int databaseID,
                      XJDatabaseMetaData& meta)
{
    // Metadata is fetched right after opening because the tests ask for geometries and results
    // next, and some take the geometry ID of a state from it. Index 0 means the first database the
    // interface holds, which is not the database ID.
    ASSERT_TRUE(xjfx.Open(mem, databaseID, nullptr)) << AllTexts(xjfx);
    ASSERT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
}

// The geometry of a state's FEM model 1 read back.
void ReadGeometry(XJDataXJFxInterface& xjfx, int geometryID, int stateID,
                  XJDataFEMGeometry* geometry)
{
    // The model ID is fixed at 1, since an exported file numbers its single FEM model 1 whatever
    // the model was called in the program.
    XJFEMGeometrySpec spec;
    spec.m_iGeometryID = geometryID;
    spec.m_iStateID = stateID;
    spec.m_iFEMModelID = 1;
    ASSERT_TRUE(xjfx.GetGeometry(spec, geometry, nullptr)) << AllTexts(xjfx);
}

// Scalar result 0 of a state read back on its geometry.
void ReadScalars(XJDataXJFxInterface& xjfx, XJDataFEMGeometry* geometry, int stateID,
                 XJDataScalarResult* scalars)
{
    // The geometry read before goes into the query, so values can be placed on the parts that were
    // built from it. Read the same state's geometry first; a geometry of another state may have
    // other nodes.
    XJFEMResultSpec result;
    result.m_iStateID = stateID;
    result.m_iResultID = 0;
    result.m_iResultSectionID = -1;
    result.SetGeometry(geometry);
    ASSERT_TRUE(xjfx.GetScalar(result, scalars, nullptr)) << AllTexts(xjfx);
}

std::string Bytes(const std::filesystem::path& path)
{
    // Binary mode keeps the bytes as they are on disk, which a byte-for-byte comparison before and
    // after a failed append needs.
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

struct ScratchDir
{
    std::filesystem::path path;
    ScratchDir()
    {
        // mkdtemp replaces the six X characters in place and creates the directory, so it is given
        // a writable string instead of a literal. Each test gets a fresh directory and can check
        // its whole content.
        std::string pattern =
            (std::filesystem::temp_directory_path() / "xjfx_export_XXXXXX").string();
        path = mkdtemp(&pattern[0]);
    }
    ~ScratchDir()
    {
        // The overload with an error code does not throw, which matters in a destructor: an
        // exception here would end the program while a failed test is being unwound.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
    // Nothing but the files the test wrote: no working copy left behind.
    std::vector<std::string> Names() const
    {
        // Directory iteration has no fixed order. The tests compare the result with a list of one
        // name, or with none, so no sorting is needed; a test that leaves two files would have to
        // sort first.
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.push_back(e.path().filename().string());
        return names;
    }
};

// Fails every snapshot: an injected failure after the database went in.
class FailingSnapshotExport : public XJFxExport
{
  public:
    // The override replaces the whole snapshot step, so AddCase fails after it has already written
    // the database into the working archive. That is the state in which leaving the user's file
    // untouched is hardest to keep.
    bool WriteSnapshot(XJView*, const XJString&) override
    {
        return SetError("test", 1209, "Error rendering snapshot image");
    }
};
// A reader that has set 9 (elements 4 and 1 of part 2) and fails every
// other set.
class SetsReader : public XJDataInterface
{
  public:
    // Most overrides just satisfy the interface; GetSets is the one the export is meant to call.
    // The reader is attached to a source database, from which the exporter loads sets that are
    // declared but not yet in the set manager.
    SetsReader() : XJDataInterface(77, nullptr) {}
    XJDataInterfaceInfo GetInterfaceInfo() const override
    {
        return XJDataInterfaceInfo("Sets", "Sets File", "*.sets");
    }
    bool IsKnownDatabaseType(const XJStringArray&) override { return false; }
    XJDataInterface* CreateInstance(XJCorvexAPIInstance*) override { return new SetsReader; }
    bool Open(const XJStringArray&, XJProgress*) override { return true; }
    bool GetMetaData(XJDatabaseMetaData*, XJProgress*) override { return true; }
    bool GetSets(const XJFEMSetSpec& spec, XJDataSet* set, XJProgress*) override
    {
        // The count goes up before the ID is checked, so refused requests are counted as well. The
        // test uses it to show that a set already loaded is not asked for again.
        ++asked;
        if (spec.m_iSetID != 9)
            return SetError("test", 1105, "No set %d here", spec.m_iSetID);
        set->SetID(9);
        set->SetType(4);
        // The elements are added as 4, 1 on purpose. The set read back from the file holds 1, 4,
        // which shows that the writer puts the items in order.
        for (int element : {4, 1})
            set->Add(XJPartItem(-1, -1, 1, 2, element, XJPartItem::kNoSubIndex));
        return true;
    }
    int asked = 0;
};
} // namespace test_xjfx_export

using namespace test_xjfx_export;

TEST(XJFxExport, SettingsDefaultsAndPolygonSizes)
{
    XJFxExport exporter;
    // The settings are read from an exporter nobody has touched, so these values are what a caller
    // gets without setting anything. ElementModel and many tests below override some of them.
    const XJFxExportSettings& s = exporter.GetSettings();
    EXPECT_EQ(s.PreviewImageWidth, 640);
    EXPECT_EQ(s.PreviewImageHeight, 400);
    EXPECT_EQ(s.CompressionLevel, 6);
    EXPECT_TRUE(s.PolygonModel);
    EXPECT_TRUE(s.VisiblePartsOnly);
    EXPECT_TRUE(s.DetectOutlineOnly);
    EXPECT_TRUE(s.RawTextures);
    EXPECT_FALSE(s.Signature);
    EXPECT_EQ(s.VendorID, -1);
    EXPECT_EQ(exporter.NextNodesBlockID, 1);
    // Rows are polygon size and element type. Sizes 5, 7, 9 and 0 share the value 21, which no
    // usable size gives; the face-set writer breaks such polygons into triangles instead of
    // writing them as elements.
    const int expected[10][2] = {{1, 18}, {2, 0}, {3, 2}, {4, 4}, {5, 21},
                                 {6, 3},  {7, 21}, {8, 5}, {9, 21}, {0, 21}};
    for (const auto& row : expected)
        EXPECT_EQ(XJFxExport::GetElementTypeForPolygonSize(row[0]), row[1]) << row[0];
    // Without an archive nothing is written.
    Scene scene({1}, 1);
    // Before Create the exporter has no archive. AddCase answers with -1 in place of a case ID and
    // the other calls with false, so a caller who forgot to create the file gets a failure rather
    // than a lost case.
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), -1);
    EXPECT_FALSE(exporter.Close());
    EXPECT_FALSE(exporter.CanReadMainDocument());
    XJFxViewportConfiguration layout;
    layout.VPCID = 1;
    EXPECT_FALSE(exporter.SetViewportConfiguration(layout));
    EXPECT_FALSE(exporter.SetCustomConfigurationItem("Stage", "2"));
}

TEST(XJFxExport, ElementModelReadsBackInBinaryAndText)
{
    // The same scene goes through both data file formats, and each check below holds for either. A
    // difference between the binary and the text reader would show up under the trace label.
    for (bool text : {false, true})
    {
        SCOPED_TRACE(text ? "text" : "binary");
        Scene scene({1}, 1);
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        XJFxExport exporter;
        ElementModel(exporter);
        exporter.GetSettings().TextDataFiles = text;
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));

        Reader reader(mem.Get(), 0);
        XJFxCaseInfo info;
        ASSERT_TRUE(reader.access.GetCase(0, &info));
        EXPECT_EQ(info.ID, 1);
        EXPECT_EQ(info.DatabaseID, 1);
        EXPECT_EQ(~info.Folder, std::string("Case001"));
        EXPECT_EQ(~info.Name, std::string("Case 1"));
        EXPECT_EQ(reader.database.GetSourceFileName(), XJString("/data/model.dat"));

        auto* elements = reader.Find<XJFxElementBlock>(XJFX_BLOCK_ELEMENTS, 1);
        ASSERT_NE(elements, nullptr);
        // Elements are grouped in runs of one type, without sorting. The types 4, 4, 2, 2, 2, 4
        // give three groups, and the last quad is not merged with the first two, so element
        // numbers in the file match those in the part.
        ASSERT_EQ(elements->GetNumElementGroups(), 3);
        const int groups[3][2] = {{XJET_Quad, 2}, {XJET_Triangle, 3}, {XJET_Quad, 1}};
        for (int g = 0; g < 3; ++g)
        {
            EXPECT_EQ(elements->GetElementGroup(g)->ElementType, groups[g][0]);
            EXPECT_EQ(elements->GetElementGroup(g)->NumElements, groups[g][1]);
        }
        // The third group starts after 8 + 9 node references.
        EXPECT_EQ(elements->GetElementGroup(2)->Connectivity[0], 17);
        EXPECT_EQ(elements->GetNodeBlockID(), 1);
        auto* nodes = reader.Find<XJFxNodeBlock>(XJFX_BLOCK_NODES, 1);
        ASSERT_NE(nodes, nullptr);
        // The node block holds one entry for each of the 21 nodes of the part, and the last one,
        // index 20, has ID 101 + 20 = 121.
        EXPECT_EQ(nodes->GetNumNodes(), 21);
        ASSERT_TRUE(nodes->HasNodeIDs());
        EXPECT_EQ((*nodes->GetNodeIDs())[20], 121);

        // The same archive through the data interface.
        XJDataXJFxInterface xjfx(nullptr);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
        // The second half reads the archive the way the program does. The three groups become one
        // element list again, so element 5 is the lone quad and element 2 the first triangle.
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 1, geometry.Get()));
        ASSERT_EQ(geometry->GetNumParts(), 1);
        const XJDataFEMPart* part = geometry->GetPart(0);
        ASSERT_NE(part->GetElements(), nullptr);
        EXPECT_EQ(part->GetElements()->GetNumElements(), 6);
        EXPECT_EQ(part->GetElements()->GetElementType(5), XJET_Quad);
        EXPECT_EQ(part->GetElements()->GetElementType(2), XJET_Triangle);
        EXPECT_EQ(part->GetNumNodes(), 21);
    }
}

TEST(XJFxExport, FramesOnOneGeometryGiveOneStateAndPartFlags)
{
    // Twenty frames show the same parts and have no data state, so there is nothing that would set
    // their meshes apart. The export should write the mesh once and just list twenty states.
    std::vector<int> ids;
    for (int i = 1; i <= 20; ++i)
        ids.push_back(i);
    Scene scene(ids, 3, {2});
    // Part index 1 is hidden and part index 2 is drawn with style 3, so that the three part flags
    // written per state all differ.
    scene.fs->GetPartAttributes(1)->m_draw.m_bVisible = false;
    scene.fs->GetPartAttributes(2)->m_draw.m_iDrawStyle = 3;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    exporter.GetSettings().VisiblePartsOnly = true;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    // Two cases go into one open archive. The first call may not reuse a database and creates
    // database 1; the second may, and finds the one just written by the same exporter.
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
    // The same frame set again into the same database adds no state entry.
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());

    Reader reader(mem.Get(), 0);
    EXPECT_EQ(reader.access.GetNumDatabases(), 1);
    XJFxCaseInfo second;
    ASSERT_TRUE(reader.access.GetCaseByID(2, &second));
    EXPECT_EQ(second.DatabaseID, 1);
    auto* geometry = reader.Find<XJFxGeometryBlock>(XJFX_BLOCK_GEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumStates(), 1);
    EXPECT_EQ(geometry->GetState(0)->GeometryID, 1);
    EXPECT_EQ(geometry->GetState(0)->StateID, 1);
    // The hidden part takes neither an entry nor a block id.
    ASSERT_EQ(geometry->GetState(0)->Parts.GetNumItems(), 2);
    // Block IDs are handed out to written parts without gaps, so the third part gets block 2 but
    // keeps its part ID 3. Code that maps a part to a block must go through this entry and may not
    // assume that the two numbers agree.
    EXPECT_EQ(geometry->GetState(0)->Parts[0]->BlockID, 1);
    EXPECT_EQ(geometry->GetState(0)->Parts[1]->BlockID, 2);
    EXPECT_EQ(geometry->GetState(0)->Parts[1]->PartID, 3);
    // With one of three parts left out, node blocks 1 and 2 exist and there is no third.
    EXPECT_EQ(reader.database.FindBlock(XJFX_BLOCK_NODES, 3), nullptr);

    auto* states = reader.Find<XJFxStateInfoBlock>(XJFX_BLOCK_STATE_INFO, 1);
    ASSERT_NE(states, nullptr);
    ASSERT_EQ(states->GetNumStates(), 20);
    const XJFxStateInfoEntry* first = states->FindState(1);
    ASSERT_NE(first, nullptr);
    // The flags cover each part of the frame set, including the one that was not written: 1 for a
    // plain visible part, 0 for the hidden one and 3 for the visible part with draw style 3. The
    // array is indexed by part position, not by block.
    ASSERT_EQ(first->PartFlags.GetNumItems(), 3);
    EXPECT_EQ(first->PartFlags[0], 1);
    EXPECT_EQ(first->PartFlags[1], 0);
    EXPECT_EQ(first->PartFlags[2], 3);
    EXPECT_FALSE(first->PolygonModel);
    EXPECT_TRUE(first->VisiblePartsOnly);
}

TEST(XJFxExport, PlotCurvesBecomeConsecutiveBlocks)
{
    Scene scene({1}, 1);
    // The plots have 2, 1 and 3 curves, and the middle one is hidden. That leaves 2 + 3 = 5
    // curves, each expected in a block of its own.
    const int curves[3] = {2, 1, 3};
    for (int p = 0; p < 3; ++p)
    {
        XJPlot* plot = new XJPlot;
        plot->SetVisible(p != 1);
        for (int c = 0; c < curves[p]; ++c)
        {
            XJPlotCurve* curve = new XJPlotCurve;
            const float x[2] = {0, 1};
            // The first y value encodes plot and curve as 10 * p + c, so a block shows which curve
            // it came from. The curves of plot 2 start at 20, 21 and 22.
            const float y[2] = {float(10 * p + c), 5};
            ASSERT_TRUE(curve->SetData(2, x, y));
            plot->AddCurve(curve);
        }
        ASSERT_GE(scene.view.AddPlot(plot), 0);
    }
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));
    Reader reader(mem.Get(), 0);
    // Blocks 1 and 2 must start with 0 and 1. For the blocks after the hidden plot the expected
    // value is 20 + id - 3, so block 3 starts with 20 and block 5 with 22.
    for (int id = 1; id <= 5; ++id)
    {
        auto* block = reader.Find<XJFx2DPlotDataBlock>(XJFX_BLOCK_PLOT2D, id);
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(block->GetNumVariables(), 2);
        EXPECT_EQ(~block->GetVariable(0)->Name, std::string("X Values"));
        EXPECT_EQ(~block->GetVariable(1)->Name, std::string("Y Values"));
        // Plot 0 gives ids 1-2, the hidden plot nothing, plot 2 ids 3-5.
        const float y0 = id <= 2 ? float(id - 1) : float(20 + id - 3);
        EXPECT_EQ(block->GetVariable(1)->Values[0], y0) << id;
    }
    EXPECT_EQ(reader.database.FindBlock(XJFX_BLOCK_PLOT2D, 6), nullptr);
}

TEST(XJFxExport, PlotsWithoutDatabaseGoToAPlotDatabase)
{
    // This frame set has neither a data manager nor a database. Such a view can still be exported
    // when it has a plot, and the test walks through both situations with one exporter.
    XJView view(1);
    XJFrameSet* fs = new XJFrameSet;
    view.AddFrameSet(fs);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    // No database and no plot: refused.
    EXPECT_EQ(exporter.AddCase(&view, nullptr, 0, false), -1);
    // The refusal leaves the archive usable: the same exporter accepts the view further down once
    // a plot has been added, and the case still gets number 1.
    EXPECT_EQ(Code(exporter), 1007);
    EXPECT_NE(AllTexts(exporter).find("No database associated with the frameset"),
              std::string::npos);
    XJPlot* plot = new XJPlot;
    XJPlotCurve* curve = new XJPlotCurve;
    const float x[1] = {1}, y[1] = {2};
    ASSERT_TRUE(curve->SetData(1, x, y));
    plot->AddCurve(curve);
    ASSERT_GE(view.AddPlot(plot), 0);
    ASSERT_EQ(exporter.AddCase(&view, nullptr, 0, false), 1) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());
    Reader reader(mem.Get(), 0);
    XJFxDatabaseInfo info;
    ASSERT_TRUE(reader.access.GetDatabase(0, &info));
    EXPECT_EQ(info.ID, 1);
    // A database is made just to hold the plot blocks. Its name ends in its own ID, here 1.
    EXPECT_EQ(~info.Name, std::string("PlotDB1"));
    EXPECT_NE(reader.Find<XJFx2DPlotDataBlock>(XJFX_BLOCK_PLOT2D, 1), nullptr);
}

TEST(XJFxExport, CaseNameDescriptionAndNumbering)
{
    // Settings are read at each AddCase, so one exporter can write cases with different names and
    // descriptions. The settings persist between calls, which is why the name is cleared again
    // before the third case.
    Scene scene({1}, 1);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1);
    exporter.GetSettings().CaseName = "Named";
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 2);
    // An empty name makes the exporter fall back to "Case" and the number, so the third case is
    // called "Case 3".
    exporter.GetSettings().CaseName = "";
    exporter.GetSettings().Description = "<p>three</p>";
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 3);
    // No current frame set on an empty view: nothing written.
    XJView empty(2);
    EXPECT_EQ(exporter.AddCase(&empty, nullptr, -1, false), -1);
    ASSERT_TRUE(exporter.Close());

    // The archive is reopened to check what was stored. The failed call for the empty view has not
    // used up a number: three cases are present, with IDs 1 to 3.
    XJFxAccess access;
    ASSERT_TRUE(access.Open(mem.Get(), 1));
    ASSERT_EQ(access.GetNumCases(), 3);
    XJFxCaseInfo info;
    ASSERT_TRUE(access.GetCaseByID(2, &info));
    EXPECT_EQ(~info.Name, std::string("Named"));
    ASSERT_TRUE(access.GetCaseByID(3, &info));
    EXPECT_EQ(~info.Name, std::string("Case 3"));
    EXPECT_EQ(~info.Folder, std::string("Case003"));
    // Without reuse every case made a database of its own.
    EXPECT_EQ(info.DatabaseID, 3);
    XJString description;
    // The description is an entry in the case's folder, and the case document mentions it only
    // when there is one. Case 1 was written without a description and so has neither the entry nor
    // the element, but it does have its properties.
    ASSERT_TRUE(access.ReadDataString("Case003\\Description.html", &description));
    EXPECT_EQ(~description, std::string("<p>three</p>"));
    EXPECT_GE(access.FindFile("Case001\\Properties.xml"), 0);
    EXPECT_LT(access.FindFile("Case001\\Description.html"), 0);
    XJFxXmlDocument doc(false);
    ASSERT_TRUE(access.ReadXmlFile("Case001\\Case.xml", &doc));
    EXPECT_EQ(doc.RootElement()->FirstChildElement("Description"), nullptr);
    XJFxXmlDocument third(false);
    ASSERT_TRUE(access.ReadXmlFile("Case003\\Case.xml", &third));
    ASSERT_NE(third.RootElement()->FirstChildElement("Description"), nullptr);
}

TEST(XJFxExport, AppendingReusesTheMatchingDatabase)
{
    ScratchDir dir;
    const std::string path = (dir.path / "views.xjfx").string();
    {
        // The first block writes two cases without reuse, which puts two databases of the same
        // source and settings into the file. The later append then has more than one candidate.
        Scene one({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(path.c_str()));
        ASSERT_EQ(exporter.AddCase(&one.view, nullptr, 0, false), 1);
        ASSERT_EQ(exporter.AddCase(&one.view, nullptr, 0, false), 2);
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    {
        Scene two({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        // From here on a new exporter works on an existing file. What it knows about databases,
        // case numbers and block IDs has to come out of that file, as nothing is carried over from
        // the first exporter.
        ASSERT_TRUE(exporter.OpenForAppend(path.c_str())) << AllTexts(exporter);
        EXPECT_TRUE(exporter.CanReadMainDocument());
        ASSERT_EQ(exporter.AddCase(&two.view, nullptr, 0, true), 3) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    // The directory holds just the archive after Close, so a working copy made for appending has
    // been moved into place or removed.
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"views.xjfx"});
    XJFxAccess access;
    ASSERT_TRUE(access.Open(path.c_str(), 1));
    // Three cases share two databases: the appended case created none.
    EXPECT_EQ(access.GetNumDatabases(), 2);
    XJFxCaseInfo info;
    ASSERT_TRUE(access.GetCaseByID(3, &info));
    // Database 1 matches first: the source file and the export information
    // are the same.
    EXPECT_EQ(info.DatabaseID, 1);

    // A database that only matches by name when the export information is
    // ignored: with none of the shape options set any database of the same
    // source is taken, so appending to database 2 takes block ids after its
    // highest.
    access.Close();
    {
        // The scene has the same source but another shape: frame 7, two triangle parts and a
        // geometry with the program's ID 5. With the element model this does not prevent reuse, so
        // the new content is added to an existing database.
        Scene three({7}, 2, {2}, 5);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.OpenForAppend(path.c_str()));
        ASSERT_EQ(exporter.AddCase(&three.view, nullptr, 0, true), 4) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close());
    }
    ASSERT_TRUE(access.Open(path.c_str(), 1));
    ASSERT_TRUE(access.GetCaseByID(4, &info));
    EXPECT_EQ(info.DatabaseID, 1);
    XJFxDatabaseInfo dbInfo;
    ASSERT_TRUE(access.GetDatabaseByID(1, &dbInfo));
    XJFxDatabase database(&access);
    ASSERT_TRUE(database.Parse(dbInfo.XmlFile, nullptr));
    auto* geometry =
        dynamic_cast<XJFxGeometryBlock*>(database.FindBlock(XJFX_BLOCK_GEOMETRY, 1));
    ASSERT_NE(geometry, nullptr);
    ASSERT_TRUE(geometry->ReadBlock());
    // A state of geometry 5 added after the first, its two parts under the
    // block ids after the highest (database 1 holds block 1).
    ASSERT_EQ(geometry->GetNumStates(), 2);
    // Geometries are numbered by the file. Geometry 5 of the program becomes geometry 2 of
    // database 1, and its old number is kept in APIGeometryIDs, through which a later export or
    // update can find it again.
    const XJFxGeometryState* added = geometry->GetState(1);
    EXPECT_EQ(added->StateID, 7);
    EXPECT_EQ(added->GeometryID, 2);
    ASSERT_EQ(added->APIGeometryIDs.GetNumItems(), 1);
    EXPECT_EQ(added->APIGeometryIDs[0], 5);
    ASSERT_EQ(added->Parts.GetNumItems(), 2);
    EXPECT_EQ(added->Parts[0]->BlockID, 2);
    EXPECT_EQ(added->Parts[1]->BlockID, 3);
    EXPECT_NE(database.FindBlock(XJFX_BLOCK_ELEMENTS, 3), nullptr);
    auto* states =
        dynamic_cast<XJFxStateInfoBlock*>(database.FindBlock(XJFX_BLOCK_STATE_INFO, 1));
    ASSERT_NE(states, nullptr);
    ASSERT_TRUE(states->ReadBlock());
    // The state block of the database gained state 7 and kept state 1. If appending replaced the
    // block, the earlier cases would lose their state.
    EXPECT_NE(states->FindState(7), nullptr);
    EXPECT_NE(states->FindState(1), nullptr);
}

TEST(XJFxExport, FailedAppendLeavesTheFileByteIdentical)
{
    ScratchDir dir;
    const std::filesystem::path path = dir.path / "kept.xjfx";
    {
        Scene one({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(path.string().c_str()));
        ASSERT_EQ(exporter.AddCase(&one.view, nullptr, 0, false), 1);
        ASSERT_TRUE(exporter.Close());
    }
    // The whole file is held in memory as the reference. A comparison of sizes or of case counts
    // would miss a rewritten archive with the same content.
    const std::string before = Bytes(path);
    ASSERT_FALSE(before.empty());
    {
        Scene two({1, 2}, 2);
        // The scene has more frames and parts than the stored case and reuse is off, so a good
        // amount of new data has been written into the working archive when the snapshot fails.
        FailingSnapshotExport exporter;
        ElementModel(exporter);
        exporter.GetSettings().SavePreviewImage = true;
        ASSERT_TRUE(exporter.OpenForAppend(path.string().c_str()));
        // The database goes in before the snapshot fails.
        EXPECT_EQ(exporter.AddCase(&two.view, nullptr, 0, false), -1);
        EXPECT_NE(AllTexts(exporter).find("Error rendering snapshot image"), std::string::npos);
        // Close must refuse after a failed AddCase. If it finished the archive, the half-written
        // database would take the place of the user's file.
        EXPECT_FALSE(exporter.Close());
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.xjfx"});
    // An exporter destroyed without Close leaves the file as well.
    {
        // Here AddCase succeeds and the exporter goes out of scope without Close. Nothing may
        // reach the file: Close is the one step that commits an append.
        Scene two({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.OpenForAppend(path.string().c_str()));
        EXPECT_EQ(exporter.AddCase(&two.view, nullptr, 0, false), 2);
    }
    EXPECT_EQ(Bytes(path), before);
    EXPECT_EQ(dir.Names(), std::vector<std::string>{"kept.xjfx"});
}

TEST(XJFxExport, OpeningErrorsAndPasswords)
{
    ScratchDir dir;
    XJFxExport exporter;
    // Opening for append never creates the file, so the directory is still empty after the
    // failure.
    EXPECT_FALSE(exporter.OpenForAppend((dir.path / "missing.xjfx").string().c_str()));
    EXPECT_EQ(Code(exporter), 1255);
    EXPECT_NE(AllTexts(exporter).find("Cannot open XJFx file"), std::string::npos);
    EXPECT_TRUE(dir.Names().empty());

    const std::string path = (dir.path / "locked.xjfx").string();
    {
        Scene one({1}, 1);
        XJFxExport writer;
        ElementModel(writer);
        writer.GetSettings().EncryptFile = true;
        writer.GetSettings().Password = "right";
        ASSERT_TRUE(writer.Create(path.c_str())) << AllTexts(writer);
        ASSERT_EQ(writer.AddCase(&one.view, nullptr, 0, false), 1) << AllTexts(writer);
        ASSERT_TRUE(writer.Close());
    }
    XJFxExport appender;
    appender.GetSettings().EncryptFile = true;
    appender.GetSettings().Password = "wrong";
    // Opening succeeds even with the wrong password, because the archive's structure can be read
    // without it. CanReadMainDocument is the call that finds out whether the password fits, so a
    // caller should ask it before adding cases.
    ASSERT_TRUE(appender.OpenForAppend(path.c_str()));
    EXPECT_FALSE(appender.CanReadMainDocument());
    appender.GetSettings().Password = "right";
    // The same exporter can be opened again after the password has been corrected; no new object
    // is needed.
    ASSERT_TRUE(appender.OpenForAppend(path.c_str()));
    EXPECT_TRUE(appender.CanReadMainDocument());
}

TEST(XJFxExport, SignedExportVerifiesAndLoadsTwice)
{
    Scene scene({1}, 2);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    // Signing is switched on after ElementModel, which leaves this setting alone. The signature
    // covers what ExportCase writes and is checked when the interface opens the archive.
    exporter.GetSettings().Signature = true;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));

    // Opening verifies the signature, keeping the inflated entries; the
    // element block hands its connectivity to the first geometry and is
    // read again for the second, which must be the same.
    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
    std::vector<int> first;
    for (int round = 0; round < 2; ++round)
    {
        // Each round builds a new geometry from the same open interface. If the second round got
        // what is left of a block whose arrays were handed over in the first, the connectivity
        // would be empty or short.
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 1, geometry.Get()));
        ASSERT_EQ(geometry->GetNumParts(), 2);
        std::vector<int> connectivity;
        for (int p = 0; p < 2; ++p)
        {
            const XJIntArray& c = geometry->GetPart(p)->GetElements()->GetConnectivity();
            connectivity.insert(connectivity.end(), c.GetData(), c.GetData() + c.GetNumItems());
        }
        // Two parts of 21 node references give 42. Nodes are numbered within each part, so the
        // last entry of the second part is 20 and not 41.
        ASSERT_EQ(connectivity.size(), 42u);
        EXPECT_EQ(connectivity[41], 20);
        if (round == 0)
            first = connectivity;
        else
            EXPECT_EQ(connectivity, first);
    }

    EXPECT_NE(std::string(~meta.m_sAnalysisDescription).find("Signed : Yes"), std::string::npos)
        << ~meta.m_sAnalysisDescription;

    // One changed byte of a data entry: the archive still opens, and it is
    // no longer told as signed.
    XJUbyteArray bytes;
    // The test makes a damaged copy instead of patching raw archive bytes. A patched byte could
    // already make the container unreadable, and then the signature check would not be what is
    // tested.
    ASSERT_TRUE(mem->ReadArray(&bytes));
    XJRef<XJZipMemFile> copy(new XJZipMemFile);
    {
        XJZipArchive from, to;
        ASSERT_TRUE(from.Open(mem.Get(), 1));
        ASSERT_TRUE(to.Open(copy.Get(), 2));
        // Each entry is unpacked and written again, with one bit of the first byte flipped in the
        // .dat entries. The copy is a well-formed archive whose content no longer fits the
        // signature; XOR with 0x40 always changes the byte.
        for (int i = 0; i < from.GetNumEntries(); ++i)
        {
            XJString name;
            XJUbyteArray data;
            ASSERT_TRUE(from.GetEntryName(i, name));
            ASSERT_TRUE(from.ReadData(name, &data));
            if (name.Find(".dat") >= 0 && data.GetNumItems() > 0)
                data[0] = static_cast<unsigned char>(data[0] ^ 0x40);
            ASSERT_TRUE(to.WriteData(name, &data));
        }
        ASSERT_TRUE(to.Close());
    }
    XJDataXJFxInterface changed(nullptr);
    XJDatabaseMetaData changedMeta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(changed, copy.Get(), -1, changedMeta));
    // Signed or not is told in the analysis description of the metadata. A signature that does not
    // match gives "Signed : No" and does not stop the file from loading.
    EXPECT_NE(std::string(~changedMeta.m_sAnalysisDescription).find("Signed : No"),
              std::string::npos)
        << ~changedMeta.m_sAnalysisDescription;
}

namespace test_xjfx_export
{
// A face set written through the element overload into database 1 of a
// new archive, the element block read back.
struct FaceSetFile
{
    // The constructor does the whole round trip and keeps plain copies of the element groups, so a
    // test just compares vectors. The polygons go through WriteIndexedFaceSet directly, without a
    // view or a case around them.
    XJRef<XJZipMemFile> mem{new XJZipMemFile};
    std::vector<XJFxElementGroup> groups;

    FaceSetFile(const XJPartIFS* ifs, const XJIntArray* mapping, const XJPart* part = nullptr,
                bool outline = false)
    {
        XJFxExport exporter;
        EXPECT_TRUE(exporter.Create(mem.Get()));
        {
            // The database object has to be gone before the exporter is closed, since it writes
            // through the exporter's access.
            XJFxDatabase database(exporter.GetAccess());
            EXPECT_TRUE(database.Create("faces", 1, ""));
            EXPECT_TRUE(exporter.WriteIndexedFaceSet(&database, part, ifs, 1, mapping, outline))
                << AllTexts(exporter);
            EXPECT_TRUE(database.WriteTOC());
        }
        EXPECT_TRUE(exporter.Close());
        Reader reader(mem.Get(), 0);
        auto* block = dynamic_cast<XJFxElementBlock*>(reader.database.FindBlock(XJFX_BLOCK_ELEMENTS, 1));
        EXPECT_NE(block, nullptr);
        // Connectivity is checked against the node block, which a face set
        // alone does not write: read the description and data only.
        if (!block)
            return;
        block->ReadBlock();
        for (int g = 0; g < block->GetNumElementGroups(); ++g)
        {
            // The groups are copied because the blocks belong to the Reader, which ends with this
            // constructor. The result of ReadBlock is not checked above: the missing node block
            // may make it report failure although the groups have been filled.
            const XJFxElementGroup* in = block->GetElementGroup(g);
            XJFxElementGroup copy;
            copy.ElementType = in->ElementType;
            copy.NumElements = in->NumElements;
            copy.Connectivity = in->Connectivity;
            groups.push_back(copy);
        }
    }
    std::vector<int> Nodes(int g) const
    {
        const XJIntArray& c = groups[size_t(g)].Connectivity;
        return std::vector<int>(c.GetData(), c.GetData() + c.GetNumItems());
    }
};

XJRef<XJPartIFS> Polygons(const std::vector<std::vector<int>>& polygons)
{
    // Polygon k is given k as its source element, so results and groups can be followed by
    // position. ComputeNumNodesPerPolygon comes after the last polygon has been added, as it sums
    // up what the face set then holds.
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    int e = 0;
    for (const auto& p : polygons)
        ifs->AddGrowPolygon(p.data(), int(p.size()), e++);
    ifs->ComputeNumNodesPerPolygon();
    return ifs;
}
} // namespace test_xjfx_export

TEST(XJFxExport, FaceSetGroupsBySizeWithCornersFirst)
{
    // Polygon sizes are 6, 6, 3, 8 and 6. Sizes 6 and 8 are written first, in runs of equal size:
    // two, one, one. The plain triangle stands third in the input but is collected into a group at
    // the end.
    XJRef<XJPartIFS> ifs = Polygons({{10, 11, 12, 13, 14, 15},
                                     {0, 1, 2, 3, 4, 5},
                                     {1, 2, 3},
                                     {20, 21, 22, 23, 24, 25, 26, 27},
                                     {30, 31, 32, 33, 34, 35}});
    FaceSetFile file(ifs.Get(), nullptr);
    ASSERT_EQ(file.groups.size(), 4u);
    const int expected[4][2] = {{XJET_Triangle6, 2}, {XJET_Quad8, 1}, {XJET_Triangle6, 1},
                                {XJET_Triangle, 1}};
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(file.groups[size_t(g)].ElementType, expected[g][0]) << g;
        EXPECT_EQ(file.groups[size_t(g)].NumElements, expected[g][1]) << g;
    }
    // A face-set polygon runs around its border, corner, midpoint, corner and so on, whereas the
    // element type wants the corners first. 10, 11, 12, 13, 14, 15 thus becomes 10, 12, 14
    // followed by the midpoints 11, 13, 15. The eight-node polygon is reordered in the same way.
    const std::vector<int> first = file.Nodes(0);
    EXPECT_EQ(std::vector<int>(first.begin(), first.begin() + 6),
              (std::vector<int>{10, 12, 14, 11, 13, 15}));
    EXPECT_EQ(file.Nodes(1), (std::vector<int>{20, 22, 24, 26, 21, 23, 25, 27}));
    EXPECT_EQ(file.Nodes(3), (std::vector<int>{1, 2, 3}));
}

TEST(XJFxExport, FaceSetMappingAndTriangleFans)
{
    // Two triangles and a quad through a mapping: triangles first.
    XJRef<XJPartIFS> mixed = Polygons({{0, 1, 2}, {1, 2, 3}, {0, 1, 2, 3}});
    // The mapping translates a polygon's node number into the one to write: 0 to 7, 1 to 5, 2 to 3
    // and 3 to 1. Triangle (1, 2, 3) comes out as 5, 3, 1. It is applied to the nodes after the
    // polygons have been chosen, so grouping does not depend on it.
    XJIntArray mapping;
    for (int v : {7, 5, 3, 1})
        mapping.Add(v);
    FaceSetFile file(mixed.Get(), &mapping);
    ASSERT_EQ(file.groups.size(), 2u);
    EXPECT_EQ(file.groups[0].ElementType, XJET_Triangle);
    EXPECT_EQ(file.groups[0].NumElements, 2);
    EXPECT_EQ(file.Nodes(0), (std::vector<int>{7, 5, 3, 5, 3, 1}));
    EXPECT_EQ(file.groups[1].ElementType, XJET_Quad);
    EXPECT_EQ(file.Nodes(1), (std::vector<int>{7, 5, 3, 1}));

    // A pentagon and a heptagon have no element type: they become fans
    // whose triangles cover the polygon, not elements without nodes.
    XJRef<XJPartIFS> odd = Polygons({{0, 1, 2, 3, 4}, {10, 11, 12, 13, 14, 15, 16}});
    FaceSetFile fans(odd.Get(), nullptr);
    ASSERT_EQ(fans.groups.size(), 1u);
    EXPECT_EQ(fans.groups[0].ElementType, XJET_Triangle);
    // A polygon with n corners needs n - 2 triangles, which makes 3 for the pentagon and 5 for the
    // heptagon. Both fans end up in the same triangle group.
    EXPECT_EQ(fans.groups[0].NumElements, 3 + 5);
    // Area of a regular pentagon on the unit circle, from the fan's
    // triangles over its corners.
    const double pi = 3.14159265358979;
    // Corner k of the pentagon is put at angle 72 * k degrees on the unit circle. Nodes 0 to 4 of
    // the first fan can then be used directly as indices into this list.
    std::vector<std::pair<double, double>> corner;
    for (int k = 0; k < 5; ++k)
        corner.emplace_back(std::cos(2 * pi * k / 5), std::sin(2 * pi * k / 5));
    const std::vector<int> nodes = fans.Nodes(0);
    // The triangle areas are added as absolute values, so overlapping triangles give too much and
    // a gap gives too little. Five triangles from the centre with an area of sin(72 degrees) / 2
    // each make the expected 2.5 * sin(2 * pi / 5), about 2.378.
    double area = 0;
    for (int t = 0; t < 3; ++t)
    {
        const auto& a = corner[size_t(nodes[size_t(3 * t)])];
        const auto& b = corner[size_t(nodes[size_t(3 * t + 1)])];
        const auto& c = corner[size_t(nodes[size_t(3 * t + 2)])];
        area += 0.5 * std::fabs((b.first - a.first) * (c.second - a.second) -
                                (c.first - a.first) * (b.second - a.second));
    }
    EXPECT_NEAR(area, 2.5 * std::sin(2 * pi / 5), 1e-9);
    // Every node of the heptagon is used by its fan.
    std::vector<int> used(nodes.begin() + 9, nodes.end());
    // The first nine entries are the pentagon's three triangles, and what follows belongs to the
    // heptagon with its nodes 10 to 16. A fan that left out a corner would fail here even if it
    // had the right number of triangles.
    for (int n = 10; n <= 16; ++n)
        EXPECT_NE(std::find(used.begin(), used.end(), n), used.end()) << n;

    // Nothing to write still gives an element block, without groups.
    FaceSetFile empty(nullptr, nullptr);
    // A null face set is a valid input and gives a block without groups. A geometry entry that
    // names the block then still finds it.
    EXPECT_TRUE(empty.groups.empty());
}

TEST(XJFxExport, HiddenPolygonsAndOutlines)
{
    XJRef<XJPartIFS> ifs = Polygons({{0, 1, 2}, {1, 2, 3}});
    // The frame set and frame are locals, set up with just enough for the part to reach its
    // attributes: the part knows its frame, the frame its frame set, and the part's ID 0 selects
    // the attributes.
    XJFrameSet fs;
    ASSERT_TRUE(fs.SetNumPartAttributes(1));
    XJFrame frame;
    frame.SetFrameSet(&fs);
    ASSERT_TRUE(frame.SetNumParts(1));
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(ifs.Get());
    part->SetID(0);
    part->SetFrame(&frame);
    frame.SetPart(0, part);
    ASSERT_NE(part->GetPartAttributes(), nullptr);
    // One flag is kept per polygon, two here. Polygon 0 is visible, while polygon 1 carries the
    // value the fringe filter uses.
    ASSERT_TRUE(part->GetPolygonFlags().SetSize(2, -1, true));
    part->GetPolygonFlags()[0] = 0;
    // The fringe filter's flag.
    part->GetPolygonFlags()[1] = 2;
    for (bool fringes : {false, true})
    {
        // The filter flag hides a polygon only while fringe colours are drawn. With fringes off
        // both triangles are written, with fringes on just the first; an export that ignored the
        // attribute would drop polygons the user sees.
        part->GetPartAttributes()->m_fringes.m_bDrawFringeColors = fringes;
        FaceSetFile file(ifs.Get(), nullptr, part);
        ASSERT_EQ(file.groups.size(), 1u);
        EXPECT_EQ(file.groups[0].NumElements, fringes ? 1 : 2) << fringes;
    }

    // A lone quad drawn as its outline: its four edges are outline edges
    // and give four lines.
    XJRef<XJPartIFS> quad = Polygons({{0, 1, 2, 3}});
    // Outline edges depend on the node positions, so this part gets display nodes, unlike the face
    // sets in the tests above.
    XJRef<XJDisplayNodes> corners(new XJDisplayNodes);
    XJNodes* four = new XJNodes;
    for (const XJVector& p : {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(1, 1, 0),
                              XJVector(0, 1, 0)})
        four->AddNode(p);
    corners->SetNodes(four);
    XJPart* outline = new XJPart(XJPart::kFEMPart);
    outline->SetPartIFS(quad.Get());
    outline->SetDisplayNodes(corners.Get());
    outline->SetID(0);
    outline->SetFrame(&frame);
    frame.SetPart(0, outline);
    // Edge types have to be computed before the export, which reads them from the face set. The
    // part itself is passed as null below, so the outline comes from the face set alone.
    outline->UpdateEdgeTypes();
    ASSERT_NE(quad->GetEdgeTypes(), nullptr);
    FaceSetFile lines(quad.Get(), nullptr, nullptr, true);
    ASSERT_EQ(lines.groups.size(), 1u);
    EXPECT_EQ(lines.groups[0].ElementType, XJET_Beam);
    // Each edge is a beam with two nodes, listed around the polygon. The last pair, 3 and 0,
    // closes it; a loop that stopped at the last corner would give three lines.
    EXPECT_EQ(lines.Nodes(0), (std::vector<int>{0, 1, 1, 2, 2, 3, 3, 0}));

    // A lone triangle, the fewest corners that close: its closing edge
    // (corner 2 back to 0) is a line too.
    XJRef<XJPartIFS> triangle = Polygons({{0, 1, 2}});
    XJRef<XJDisplayNodes> triCorners(new XJDisplayNodes);
    XJNodes* three = new XJNodes;
    for (const XJVector& p : {XJVector(0, 0, 0), XJVector(1, 0, 0), XJVector(0, 1, 0)})
        three->AddNode(p);
    triCorners->SetNodes(three);
    XJPart* triOutline = new XJPart(XJPart::kFEMPart);
    triOutline->SetPartIFS(triangle.Get());
    triOutline->SetDisplayNodes(triCorners.Get());
    triOutline->SetID(0);
    triOutline->SetFrame(&frame);
    frame.SetPart(0, triOutline);
    triOutline->UpdateEdgeTypes();
    ASSERT_NE(triangle->GetEdgeTypes(), nullptr);
    // For three corners the lines are (0, 1), (1, 2) and (2, 0). A check for closed polygons that
    // asked for more than three corners would lose the last one.
    FaceSetFile triLines(triangle.Get(), nullptr, nullptr, true);
    ASSERT_EQ(triLines.groups.size(), 1u);
    EXPECT_EQ(triLines.groups[0].ElementType, XJET_Beam);
    EXPECT_EQ(triLines.Nodes(0), (std::vector<int>{0, 1, 1, 2, 2, 0}));
}

namespace test_xjfx_export
{
// One frame showing a surface of two triangles and a quad over display
// nodes 1..4 of 0..5 (nodes 0 and 5 unused).
// Fringes of result 0: first + i on display node i of six.
XJPartScalarResult* NodeFringes(float first)
{
    // The values are first filled into a data result, which the returned part result then refers
    // to. A raw pointer is returned because callers pass it straight on to SetScalarResult.
    XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
    values->SetMapping(XJ_RM_PER_NODE);
    float v[6];
    for (int i = 0; i < 6; ++i)
        v[i] = first + float(i);
    values->AddValues(v, 6);
    XJPartScalarResult* fringes = new XJPartScalarResult;
    fringes->SetResultID(XJResultID(0, -1));
    fringes->SetDataPartResult(values.Get());
    return fringes;
}

struct SurfaceScene
{
    // Unlike Scene, the part here has no FEM part behind it: it consists of a face set and display
    // nodes. ifs and nodes stay accessible as members, so FilteredStates can give a second frame
    // the same surface.
    XJDataManager manager{nullptr};
    XJView view{1};
    XJFrameSet* fs = new XJFrameSet;
    XJRef<XJPartIFS> ifs{new XJPartIFS};
    XJRef<XJDisplayNodes> nodes{new XJDisplayNodes};

    SurfaceScene()
    {
        XJDatabase* database = new XJDatabase;
        database->SetID(3);
        XJStringArray names;
        names.Add("/data/surface.dat");
        database->SetFileNames(names);
        manager.GetDatabases().Add(database);
        view.AddFrameSet(fs);
        fs->SetDataManager(&manager);
        EXPECT_TRUE(fs->GetFrameGenerator()->SetDatabaseID(3));
        EXPECT_TRUE(fs->SetNumPartAttributes(1));
        fs->GetPartAttributes(0)->m_draw.m_bVisible = true;
        // Nodes 0 and 5 are left out of all three polygons. An export that writes only used nodes
        // must renumber: display nodes 1 to 4 become 0 to 3.
        const int t1[3] = {1, 2, 3}, t2[3] = {2, 3, 4}, q[4] = {1, 2, 3, 4};
        ifs->AddGrowPolygon(t1, 3, 0);
        ifs->AddGrowPolygon(t2, 3, 1);
        ifs->AddGrowPolygon(q, 4, 2);
        ifs->ComputeNumNodesPerPolygon();
        XJNodes* six = new XJNodes;
        // The y value is i * i, so a node can be recognised after renumbering. Written node 3 has
        // y = 16 and must therefore be display node 4.
        for (int i = 0; i <= 5; ++i)
            six->AddNode(XJVector(float(i), float(i * i), 0));
        nodes->SetNodes(six);
        EXPECT_TRUE(fs->SetNumFrames(1));
        XJFrame* frame = new XJFrame;
        frame->SetFrameID(4);
        fs->SetFrame(0, frame);
        frame->SetFrameSet(fs);
        EXPECT_TRUE(frame->SetNumParts(1));
        XJPart* part = new XJPart(XJPart::kFEMPart);
        part->SetPartIFS(ifs.Get());
        part->SetDisplayNodes(nodes.Get());
        part->SetPartIdentity(XJIdQuad(1, 4, 1, 9));
        part->SetID(0);
        part->SetFrame(frame);
        frame->SetPart(0, part);
        // Fringes of result 0 when the generator asks for them: 10 + i on
        // display node i, the legend over 10 to 15.
        XJDataResultInfo* info = new XJDataResultInfo;
        // The result has to be described in the database's metadata, and a legend has to exist for
        // it, or exporting its fringes fails; ScalarExportNeedsMetadataAndLegend takes away one at
        // a time. The ID 0 is the same in the metadata, the legend and the fringes.
        info->m_iID = 0;
        info->m_sName = "Temperature";
        info->m_resultType = 0;
        info->m_mappingType = XJ_RM_PER_NODE;
        database->GetMetaData()->m_apScalarInfo.Add(info);
        XJColorLegend* legend = new XJColorLegend;
        legend->SetLegendType(0);
        legend->SetResultID(XJResultID(0, -1));
        legend->SetRange(XJFloatRange(10, 15), false);
        fs->GetColorLegendHandler()->AddLegend(legend);
        // The part carries its fringes from the start, but they are exported only when the frame
        // generator names result 0. Tests about geometry can so use the scene without any result
        // blocks.
        part->SetScalarResult(NodeFringes(10));
    }
};
} // namespace test_xjfx_export

TEST(XJFxExport, PolygonModelReadsBack)
{
    // One source is exported three times with reuse allowed. A filter changes which polygons are
    // drawn, so the filtered case must not share a database with the unfiltered ones.
    SurfaceScene scene;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 1) << AllTexts(exporter);
    // Fringes filtered: the polygon model of the same source is not reused.
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    // The settings object is kept in filtered after it has been added to the frame set, because
    // the third case switches the same filter off again.
    XJScalarSettings* filtered = new XJScalarSettings;
    ASSERT_TRUE(filtered->SetResultID(XJResultID(0, -1)));
    ASSERT_TRUE(filtered->SetFilter(true));
    ASSERT_TRUE(scene.fs->AddScalarSettings(filtered));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(filtered->SetFilter(false));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 3) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());

    XJFxAccess access;
    ASSERT_TRUE(access.Open(mem.Get(), 1));
    EXPECT_EQ(access.GetNumDatabases(), 2);
    XJFxCaseInfo info;
    // Case 2 got a database of its own, and case 3, unfiltered again, went back to database 1. The
    // reuse test therefore looks at the current state of the filter and not just at the latest
    // database.
    ASSERT_TRUE(access.GetCaseByID(2, &info));
    EXPECT_EQ(info.DatabaseID, 2);
    ASSERT_TRUE(access.GetCaseByID(3, &info));
    EXPECT_EQ(info.DatabaseID, 1);
    access.Close();

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), 1, meta));
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 4, geometry.Get()));
    ASSERT_EQ(geometry->GetNumParts(), 1);
    const XJDataFEMPart* part = geometry->GetPart(0);
    EXPECT_EQ(part->GetID(), 9);
    // Only the four nodes the polygons use, renumbered from 0 in order.
    ASSERT_EQ(part->GetNumNodes(), 4);
    EXPECT_EQ(part->GetNodes()->GetCoordinates()[3].y, 16.0f);
    const XJDataFEMElements* elements = part->GetElements();
    ASSERT_NE(elements, nullptr);
    ASSERT_EQ(elements->GetNumElements(), 3);
    EXPECT_EQ(elements->GetElementType(0), XJET_Triangle);
    EXPECT_EQ(elements->GetElementType(2), XJET_Quad);
    // The quad was drawn over display nodes 1 to 4 and reads back as 0 to 3. The nodes are
    // numbered in ascending order of the display nodes, not in the order in which polygons first
    // mention them.
    const int* quad = elements->GetElementNodes(2);
    EXPECT_EQ(std::vector<int>(quad, quad + 4), (std::vector<int>{0, 1, 2, 3}));
}

TEST(XJFxExport, PlotsReadBackThroughTheInterface)
{
    // Plot blocks 3, 5 and 9, the one of id 5 with three variables.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxExport exporter;
        ASSERT_TRUE(exporter.Create(mem.Get()));
        XJFxDatabase database(exporter.GetAccess());
        ASSERT_TRUE(database.Create("plots", 1, ""));
        // The block IDs have gaps, so a plot's position and its block ID differ. The values are 10
        // * id + v + k, which tells block, variable and row apart: variable 2 of block 5 runs from
        // 52 to 55.
        for (int id : {3, 5, 9})
        {
            XJFx2DPlotDataBlock block(&database, id);
            block.SetName(XJString::Format("Plot %d", id));
            for (int v = 0; v < (id == 5 ? 3 : 1); ++v)
            {
                XJFx2DPlotVariable* variable = new XJFx2DPlotVariable;
                variable->Name = XJString::Format("V%d", v);
                for (int k = 0; k < 4; ++k)
                    variable->Values.SetGrow(variable->Values.GetNumItems(), float(10 * id + v + k));
                ASSERT_TRUE(block.AddVariable(variable));
            }
            ASSERT_TRUE(block.WriteBlock()) << AllTexts(block);
        }
        ASSERT_TRUE(database.WriteTOC());
        ASSERT_TRUE(exporter.Close());
    }
    XJDataXJFxInterface xjfx(nullptr);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    EXPECT_EQ(xjfx.GetNumPlots(), 3);
    // Despite its name, GetPlotID turns a block ID into a position: 5 is the second plot and gives
    // 1. The other plot calls below take that position, and -1 stands for an ID no plot has.
    EXPECT_EQ(xjfx.GetPlotID(5), 1);
    EXPECT_EQ(xjfx.GetPlotID(9), 2);
    EXPECT_EQ(xjfx.GetPlotID(4), -1);
    EXPECT_EQ(xjfx.GetPlotID(-1), -1);
    EXPECT_EQ(~xjfx.GetPlotName(1), std::string("Plot 5"));
    // X and Y counts are both the number of variables of the block, since any variable can serve
    // on either axis.
    EXPECT_EQ(xjfx.GetPlotNumXVariables(1), 3);
    EXPECT_EQ(xjfx.GetPlotNumYVariables(1), 3);
    const XJStringArray names = xjfx.GetPlotVariableNames(1);
    ASSERT_EQ(names.GetNumItems(), 3);
    EXPECT_EQ(~names[2], std::string("V2"));
    XJFloatArray x, y;
    // x starts with a value in it. After the call it has exactly four entries, so the function
    // replaces the caller's content and does not append to it.
    x.SetGrow(0, 99.0f);
    ASSERT_TRUE(xjfx.GetPlotValues(1, 0, 2, &x, &y));
    ASSERT_EQ(x.GetNumItems(), 4);
    EXPECT_EQ(x[0], 50.0f);
    EXPECT_EQ(y[3], 55.0f);
    // Plot 1 has variables 0 to 2, and index 3 is refused. The next line asks for a plot position
    // past the last one and expects an error that names both the index and the database.
    EXPECT_FALSE(xjfx.GetPlotValues(1, 0, 3, &x, &y));
    EXPECT_FALSE(xjfx.GetPlotValues(3, 0, 0, &x, &y));
    EXPECT_EQ(Code(xjfx), 1105);
    EXPECT_NE(AllTexts(xjfx).find("Plot index 3 not valid. (DB ID 1)"), std::string::npos);
    EXPECT_TRUE(xjfx.GetPlotName(7).IsBlank());

    // A database without plots.
    Scene scene({1}, 1);
    XJRef<XJZipMemFile> none(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(none.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1);
    ASSERT_TRUE(exporter.Close());
    XJDataXJFxInterface plain(nullptr);
    ASSERT_TRUE(plain.Open(none.Get(), -1, nullptr));
    // Without plot blocks the number of plots is 0, while asking for the variables of a plot that
    // does not exist gives -1. A caller can tell a plot without variables from no plot at all.
    EXPECT_EQ(plain.GetNumPlots(), 0);
    EXPECT_EQ(plain.GetPlotNumXVariables(0), -1);
    EXPECT_EQ(plain.GetPlotVariableNames(0).GetNumItems(), 0);
}

namespace test_xjfx_export
{
XJPropertyGroupAPI* AddSub(XJPropertyGroupAPI& group, int type, int id)
{
    // AddCreateGroup takes the ID first and the type second, the other way round from this helper.
    // The returned group belongs to the parent, so callers may change it but must not delete it.
    XJPropertyGroupAPI* sub = group.AddCreateGroup(id, type);
    EXPECT_NE(sub, nullptr);
    if (sub)
    {
        EXPECT_TRUE(sub->SetGroupType(type));
    }
    return sub;
}

XJRef<XJRGBImage> Picture(unsigned char red)
{
    // The pixel format is set before the memory is allocated, because the allocation needs the
    // number of bytes per pixel. The size of 8 by 4 is what tests look for after a round trip, and
    // the red value tells images apart.
    XJRef<XJRGBImage> image(new XJRGBImage);
    image->SetBytesPerPixel(3);
    EXPECT_TRUE(image->Alloc(8, 4, false));
    image->Fill(XJColor(red, 40, 90));
    return image;
}
} // namespace test_xjfx_export

TEST(XJFxExport, PropertiesReferToTheFile)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    XJPropertyGroupAPI group;
    // The group collects one subgroup for each rule that applies when properties are written to a
    // file. The pointer and the program's IDs set below have no meaning inside an archive and must
    // be gone, or replaced, after ModifyProperiesForExport.
    XJPropertyGroupAPI* view = AddSub(group, 101, 1);
    XJRef<XJRGBImage> logo = Picture(200);
    ASSERT_TRUE(view->SetBool(1401, 1, false));
    ASSERT_TRUE(view->SetPointer(1402, logo.Get(), false));
    ASSERT_TRUE(view->SetInt(1403, 3, false));
    ASSERT_TRUE(view->SetFloat(1404, 0.5f, false));
    ASSERT_TRUE(view->SetInt(1407, 9, false));
    // An ordinary property in the same group as the logo's. It has to survive, which shows that
    // only the logo's properties are removed and not the whole group.
    ASSERT_TRUE(view->SetInt(1001, 42, false));
    XJPropertyGroupAPI* generator = AddSub(group, 114, 2);
    XJIntArray models;
    models.Add(4);
    models.Add(5);
    ASSERT_TRUE(generator->SetIntArray(XJ_PI_FG_FEM_MODEL_IDS, &models));
    XJPropertyGroupAPI* attributes = AddSub(group, 119, 3);
    attributes->SetTargetID(2, 7);
    XJPropertyGroupAPI* level = AddSub(group, 111, 4);
    level->SetTargetID(1, 2);
    AddSub(group, 126, 5);
    AddSub(group, 126, 6);

    TiXmlElement root("Case");
    // There is no view and no frame set here, so the rules that need them have nothing to work on.
    // The last argument, 4, is the first plot block of the case, from which the plot curves below
    // are numbered.
    ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, nullptr, nullptr, &root, "Case001", 4))
        << AllTexts(exporter);
    // The logo is an entry named in the case element, never a property.
    for (int id = 1401; id <= 1407; ++id)
        EXPECT_EQ(view->FindValue(id), nullptr) << id;
    // The logo's properties are replaced by attributes of a Logo element in the case document,
    // with the picture as an entry in the case's folder. Numbers become text there: the scale 0.5
    // is stored as "0.500000".
    EXPECT_EQ(view->GetInt(1001, 0), 42);
    const TiXmlElement* element = root.FirstChildElement("Logo");
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(~XJXmlElement::GetAttributeString(element, "ImageFilename", ""),
              std::string("Case001\\Logo.jpeg"));
    EXPECT_EQ(XJXmlElement::GetAttributeInt(element, "Position", -1), 3);
    EXPECT_EQ(~XJXmlElement::GetAttributeString(element, "ScaleX", ""), std::string("0.500000"));
    EXPECT_EQ(XJXmlElement::GetAttributeInt(element, "OffsetY", -1), 9);
    EXPECT_GE(exporter.GetAccess()->FindFile("Case001\\Logo.jpeg"), 0);
    // One model, id 1; the part attributes refer to it.
    EXPECT_EQ(generator->CountValues(XJ_PI_FG_FEM_MODEL_IDS), 1);
    EXPECT_EQ(generator->GetInt(XJ_PI_FG_FEM_MODEL_IDS, 0), 1);
    EXPECT_EQ(attributes->GetTargetID(2), 1);
    // Legend levels of type 2 go; plot curves refer to blocks 4 and 5.
    ASSERT_EQ(group.GetNumSubGroups(), 5);
    // Six groups went in and the legend level was removed, so the two plot curve groups moved to
    // positions 3 and 4. They get blocks 4 and 5, counted up from the number passed in. y refers
    // to variable 1, the second one of a plot block.
    const auto* first = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(3));
    const auto* second = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(4));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->GetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, -1), 4);
    EXPECT_EQ(second->GetInt(XJ_PI_EC_2DPLOT_BLOCK_ID, -1), 5);
    EXPECT_EQ(second->GetInt(XJ_PI_EC_2DPLOT_VARIABLE_IDX_Y, -1), 1);

    // Without plot export the plot groups are not stored at all.
    exporter.GetSettings().Export2DPlots = false;
    TiXmlElement again("Case");
    ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, nullptr, nullptr, &again, "Case002", 1));
    EXPECT_EQ(group.GetNumSubGroups(), 3);
    EXPECT_EQ(again.FirstChildElement("Logo"), nullptr);
}

TEST(XJFxExport, CasePropertiesReadBackWithTheLogo)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        // Three ordinary cases are exported, and then their entries are replaced through the
        // exporter's access while the archive is still open. This gives files the exporter would
        // not write by itself.
        Scene scene({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(mem.Get()));
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 2);
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 3);
        XJFxAccess* access = exporter.GetAccess();
        // Case 1: a logo with only its entry name and properties without a
        // view-settings group.
        XJPropertyGroupAPI stored;
        AddSub(stored, 119, 4)->SetTargetID(2, 6);
        ASSERT_TRUE(access->WriteDataProperties("Case001\\Properties.xml", &stored, true));
        XJRef<XJRGBImage> logo = Picture(10);
        ASSERT_TRUE(access->WriteImage("Case001\\Logo.jpeg", logo.Get()));
        // The new case document names its logo by entry alone, without position, scale or offset.
        // The reader has to fill these in, which the checks below compare with its defaults.
        XJFxXmlDocument doc(true);
        TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Case", 1, XJ_XJFX_NAMESPACE);
        XJXmlElement::SetAttributeString(root, "Folder", "Case001");
        XJXmlElement::SetAttributeString(root, "Properties", "Properties.xml");
        TiXmlElement* e = XJXmlElement::AddTextElement(root, "Logo", "");
        XJXmlElement::SetAttributeString(e, "ImageFilename", "Case001\\Logo.jpeg");
        // The last argument allows an entry that already exists to be overwritten. Without it the
        // document written by AddCase would be in the way.
        ASSERT_TRUE(access->WriteXmlFile("Case001\\Case.xml", &doc, true));
        // Case 2 names a properties entry the archive lacks.
        ASSERT_TRUE(access->Delete("Case002\\Properties.xml"));
        // Case 3 has a case document of another kind.
        XJFxXmlDocument other(true);
        XJXmlElement::AddChildElement(&other, "Other", 3, XJ_XJFX_NAMESPACE);
        ASSERT_TRUE(access->WriteXmlFile("Case003\\Case.xml", &other, true));
        ASSERT_TRUE(exporter.Close());
    }
    XJDataXJFxInterface xjfx(nullptr);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(xjfx.GetCaseProperties(&group, 1)) << AllTexts(xjfx);
    // One group was stored and two come back. The reader needs a view-settings group to hold the
    // logo, found none, and added one with ID 5, the next after the stored group's 4.
    ASSERT_EQ(group.GetNumSubGroups(), 2);
    const auto* attributes = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(0));
    ASSERT_NE(attributes, nullptr);
    EXPECT_EQ(attributes->GetTargetID(2), 1);
    const auto* view = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(1));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetGroupType(), 101);
    EXPECT_EQ(view->GetId(), 5);
    EXPECT_EQ(view->GetBool(1401, 0), 1);
    // None of these numbers is in the file. Position 2, scale 1 in both directions and an offset
    // of 5 both ways are what the reader uses when the Logo element gives nothing else.
    EXPECT_EQ(view->GetInt(1403, -1), 2);
    EXPECT_EQ(view->GetFloat(1404, 0), 1.0f);
    EXPECT_EQ(view->GetFloat(1405, 0), 1.0f);
    EXPECT_EQ(view->GetInt(1406, -1), 5);
    EXPECT_EQ(view->GetInt(1407, -1), 5);
    // The picture comes back as an object in the group and no longer as a file name, so the group
    // can be used as if it had been made in the program.
    const XJPropertyValue* image = view->FindValue(1402);
    ASSERT_NE(image, nullptr);
    const auto* read = dynamic_cast<XJRGBImage*>(image->GetPointer());
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetWidth(), 8);

    XJPropertyGroupAPI none;
    xjfx.ClearError();
    // Case 2 and case 3 fail differently. A missing properties entry gives false without an error,
    // meaning that there is nothing to apply; a case document with a wrong root element is damage
    // and sets error 1251.
    EXPECT_FALSE(xjfx.GetCaseProperties(&none, 2));
    EXPECT_FALSE(xjfx.HasError());
    EXPECT_FALSE(xjfx.GetCaseProperties(&none, 3));
    EXPECT_EQ(Code(xjfx), 1251);
    EXPECT_NE(AllTexts(xjfx).find("Invalid Case.xml file (case ID 3)"), std::string::npos);
    // The file's first case is case 1.
    XJPropertyGroupAPI first;
    EXPECT_TRUE(xjfx.GetProperties(&first));
    EXPECT_EQ(first.GetNumSubGroups(), 2);
}

TEST(XJFxExport, TexturesAreWrittenOnceAndRenamedWhenTaken)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        Scene scene({1}, 2);
        XJDataImageManager* images = scene.manager.GetImageManager();
        ASSERT_NE(images, nullptr);
        // The image is registered in the scene's image manager before the parts refer to it. Its
        // ID and the base of its file name are what the entry name in the archive is built from.
        XJRef<XJRGBImage> steel = Picture(30);
        steel->SetFileName("/pictures/steel.png");
        ASSERT_GE(images->AddImage(steel.Get()), 0);
        // Both parts use the same image: it is written once.
        ASSERT_TRUE(scene.fs->GetPartAttributes(0)->m_texture.SetImage(steel.Get()));
        ASSERT_TRUE(scene.fs->GetPartAttributes(1)->m_texture.SetImage(steel.Get()));
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(mem.Get()));
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
        // The entry name depends on the case folder and on the current settings: .raw while
        // RawTextures is on, .jpg when it is off. The name for case 1 is taken before the setting
        // changes, because it is used again below.
        const XJString entry = exporter.TextureEntryName(steel.Get(), "Case001");
        EXPECT_EQ(~entry, "Case001\\Textures\\IMG_" + std::to_string(steel->GetID()) + "_steel.raw");
        EXPECT_GE(exporter.GetAccess()->FindFile(entry), 0);
        exporter.GetSettings().RawTextures = false;
        EXPECT_EQ(~exporter.TextureEntryName(steel.Get(), "Case002"),
                  "Case002\\Textures\\IMG_" + std::to_string(steel->GetID()) + "_steel.jpg");
        // Case 1 stores part attributes naming that entry, case 2 an entry
        // the archive lacks.
        XJPropertyGroupAPI stored;
        XJPropertyGroupAPI* a = AddSub(stored, 119, 1);
        a->SetTargetID(3, 8);
        ASSERT_TRUE(a->SetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, entry, false));
        AddSub(stored, 119, 2);
        // Both cases get hand-made properties over the exported ones. Case 1 names a texture that
        // exists, case 2 one that does not, so the same reader meets success and failure in one
        // file.
        ASSERT_TRUE(exporter.GetAccess()->WriteDataProperties("Case001\\Properties.xml", &stored, true));
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 2);
        XJPropertyGroupAPI broken;
        XJPropertyGroupAPI* b = AddSub(broken, 119, 1);
        b->SetTargetID(3, 4);
        ASSERT_TRUE(b->SetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, "Case002\\Textures\\gone.raw", false));
        ASSERT_TRUE(exporter.GetAccess()->WriteDataProperties("Case002\\Properties.xml", &broken, true));
        ASSERT_TRUE(exporter.Close());
        std::string name = ~entry;
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        // Two parts use the image in each of two cases, but the archive holds two textures in
        // total, one per case folder. Writing per part would have given four.
        int textures = 0;
        for (int i = 0; i < access.GetNumEntries(); ++i)
        {
            XJString n;
            ASSERT_TRUE(access.GetEntryName(i, n));
            textures += std::string(~n).find("Textures") != std::string::npos ? 1 : 0;
        }
        EXPECT_EQ(textures, 2);
    }

    // Textures are registered in an image manager, so this test needs an instance with a data
    // manager. Most of the other tests open the interface with a null instance and read no
    // textures.
    XJCorvexAPIInstance instance(1);
    instance.SetDataManager(XJNewDataManager(&instance));
    ASSERT_NE(instance.GetDataManager(), nullptr);
    XJDataImageManager* images = instance.GetDataManager()->GetImageManager();
    ASSERT_NE(images, nullptr);
    XJDataXJFxInterface xjfx(&instance);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    XJPropertyGroupAPI first;
    ASSERT_TRUE(xjfx.GetCaseProperties(&first, 1)) << AllTexts(xjfx);
    const auto* a = dynamic_cast<XJPropertyGroupAPI*>(first.GetSubGroup(0));
    ASSERT_NE(a, nullptr);
    const XJString name = a->GetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, "");
    // The stored property held an entry name; after reading it holds the name under which the
    // image was registered. The lookup shows that the two agree.
    const XJRGBImage* registered = images->FindImage(name);
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetWidth(), 8);
    // Read again: the same pixels reuse the registered image and name.
    XJPropertyGroupAPI again;
    ASSERT_TRUE(xjfx.GetCaseProperties(&again, 1));
    const auto* same = dynamic_cast<XJPropertyGroupAPI*>(again.GetSubGroup(0));
    EXPECT_EQ(same->GetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, ""), name);
    // Another image under that name: the texture takes the name with "_2".
    XJRGBImage* taken = images->FindImage(name);
    ASSERT_NE(taken, nullptr);
    // Changing the pixels of the registered image makes its name stand for another picture.
    // Reusing it now would put the wrong texture on the part, so the next read must choose a new
    // name.
    taken->Fill(XJColor(1, 2, 3));
    XJPropertyGroupAPI renamed;
    ASSERT_TRUE(xjfx.GetCaseProperties(&renamed, 1));
    const auto* moved = dynamic_cast<XJPropertyGroupAPI*>(renamed.GetSubGroup(0));
    EXPECT_EQ(std::string(~moved->GetString(XJ_PS_PA_TX_TEXTURE_IMAGE_NAME, "")), std::string(~name) + "_2");
    EXPECT_NE(images->FindImage(name + "_2"), nullptr);

    XJPropertyGroupAPI failing;
    EXPECT_FALSE(xjfx.GetCaseProperties(&failing, 2));
    // Two messages are expected, one from the texture reader with the entry and the part, and one
    // from the case reader with the case ID. The list of errors is checked because the last one
    // alone would not say which file is missing.
    const std::string texts = AllTexts(xjfx);
    EXPECT_NE(texts.find("Error reading texture 'Case002\\Textures\\gone.raw' for part ID 4"),
              std::string::npos) << texts;
    EXPECT_NE(texts.find("Unable to load textures for case properties (case ID 2)"),
              std::string::npos) << texts;
}

namespace test_xjfx_export
{
// Renders without a display: a fixed picture, or a failure; it notes the
// overlays the view showed while it drew.
class FakeRenderExport : public XJFxExport
{
  public:
    // fail chooses whether the render succeeds. The two flags start as true, so a test that
    // expects overlays to be off would also notice a render that never ran.
    bool fail = false;
    bool cubeWhileDrawing = true;
    bool infoBoxWhileDrawing = true;
    bool RenderSnapshot(XJView* view, XJRGBImage* image) override
    {
        // The overlay states are noted before the failure branch, so they are known for a failed
        // render too. The image measures the preview size divided by 64: 640 by 400 gives 10 by 6,
        // as the integer division drops the rest.
        cubeWhileDrawing = view->GetNavigationCube().IsEnabled();
        infoBoxWhileDrawing = view->GetInfoBox().GetShow();
        if (fail)
            return false;
        image->SetBytesPerPixel(3);
        if (!image->Alloc(GetSettings().PreviewImageWidth / 64, GetSettings().PreviewImageHeight / 64,
                          false))
            return false;
        image->Fill(XJColor(20, 200, 20));
        return true;
    }
};
} // namespace test_xjfx_export

TEST(XJFxExport, SnapshotHidesOverlaysAndRestoresThem)
{
    // The overlays must be restored on both paths. An early return on a failed render that skipped
    // the restoring step would leave the user's view without its cube and info box.
    for (bool fail : {true, false})
    {
        SCOPED_TRACE(fail ? "failing render" : "render");
        Scene scene({1}, 1);
        scene.view.GetNavigationCube().SetEnabled(true);
        scene.view.GetInfoBox().SetShow(true);
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        FakeRenderExport exporter;
        ElementModel(exporter);
        exporter.fail = fail;
        exporter.GetSettings().SavePreviewImage = true;
        ASSERT_TRUE(exporter.Create(mem.Get()));
        const int id = exporter.AddCase(&scene.view, nullptr, 0, false);
        EXPECT_FALSE(exporter.cubeWhileDrawing);
        EXPECT_FALSE(exporter.infoBoxWhileDrawing);
        EXPECT_TRUE(scene.view.GetNavigationCube().IsEnabled());
        EXPECT_TRUE(scene.view.GetInfoBox().GetShow());
        if (fail)
        {
            EXPECT_EQ(id, -1);
            EXPECT_EQ(Code(exporter), 1209);
            EXPECT_NE(AllTexts(exporter).find("Error rendering snapshot image"), std::string::npos);
            // Close succeeds here although AddCase failed, unlike after a failed append. This
            // archive was newly created, so there is no earlier content to protect, and it simply
            // ends up without cases.
            ASSERT_TRUE(exporter.Close());
            XJFxAccess access;
            ASSERT_TRUE(access.Open(mem.Get(), 1));
            // A case whose snapshot failed is not listed.
            EXPECT_EQ(access.GetNumCases(), 0);
            continue;
        }
        ASSERT_EQ(id, 1) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close());
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem.Get(), 1));
        XJRGBImage snapshot;
        ASSERT_TRUE(access.GetCaseSnapshot(1, &snapshot)) << AllTexts(access);
        // The width of 10 and the height of 6 come from the fake renderer, so the picture survived
        // the way through the archive with its size.
        EXPECT_EQ(snapshot.GetWidth(), 10);
        EXPECT_EQ(snapshot.GetHeight(), 6);
    }
    // Overlays kept on when asked.
    Scene scene({1}, 1);
    scene.view.GetNavigationCube().SetEnabled(true);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    FakeRenderExport exporter;
    ElementModel(exporter);
    exporter.GetSettings().HideOverlaysInSnapshot = false;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    // WriteSnapshot is called directly, without a case around it; only the entry name matters.
    // With HideOverlaysInSnapshot off the cube stays on while drawing.
    EXPECT_TRUE(exporter.WriteSnapshot(&scene.view, "Case009\\Snapshot.jpeg"));
    EXPECT_TRUE(exporter.cubeWhileDrawing);
    EXPECT_FALSE(exporter.WriteSnapshot(nullptr, "x.jpeg"));
    EXPECT_EQ(Code(exporter), 1006);
}

TEST(XJFxExport, UpdateCasePropertiesRewritesTheCase)
{
    ScratchDir dir;
    const std::string path = (dir.path / "update.xjfx").string();
    // The scene is shared by the steps, so the update is given the same view the case was written
    // from. The first export has no snapshot, which makes the later one an addition and not a
    // replacement.
    Scene scene({1}, 1);
    {
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(path.c_str()));
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1);
        ASSERT_TRUE(exporter.Close());
    }
    {
        FakeRenderExport exporter;
        ElementModel(exporter);
        exporter.GetSettings().SavePreviewImage = true;
        ASSERT_TRUE(exporter.OpenForAppend(path.c_str()));
        // An unknown case ID is refused before anything is changed. The same exporter can go on to
        // update case 1, and Close still succeeds, so this failure does not spoil the append.
        EXPECT_FALSE(exporter.UpdateCaseProperties(5, &scene.view, 0));
        EXPECT_NE(AllTexts(exporter).find("Case with the given ID not found"), std::string::npos);
        ASSERT_TRUE(exporter.UpdateCaseProperties(1, &scene.view, 0)) << AllTexts(exporter);
        // The second, identical update is deliberate. The case document already has a Snapshot
        // element then, and adding another without removing the first would make the count below
        // 2.
        ASSERT_TRUE(exporter.UpdateCaseProperties(1, &scene.view, 0)) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    {
        XJFxAccess access;
        ASSERT_TRUE(access.Open(path.c_str(), 1));
        XJRGBImage snapshot;
        EXPECT_TRUE(access.GetCaseSnapshot(1, &snapshot));
        XJFxXmlDocument doc(false);
        ASSERT_TRUE(access.ReadXmlFile("Case001\\Case.xml", &doc));
        int snapshots = 0;
        for (const TiXmlElement* e = doc.RootElement()->FirstChildElement("Snapshot"); e;
             e = e->NextSiblingElement("Snapshot"))
            ++snapshots;
        EXPECT_EQ(snapshots, 1);
    }
    // A texture that cannot be written fails the update (an image without
    // pixels makes no JPEG).
    XJRef<XJRGBImage> empty(new XJRGBImage);
    empty->SetFileName("/pictures/none.png");
    ASSERT_GE(scene.manager.GetImageManager()->AddImage(empty.Get()), 0);
    ASSERT_TRUE(scene.fs->GetPartAttributes(0)->m_texture.SetImage(empty.Get()));
    FakeRenderExport exporter;
    ElementModel(exporter);
    // Raw textures are switched off so that the texture has to be encoded as a JPEG, the step that
    // fails for an image without pixels.
    exporter.GetSettings().RawTextures = false;
    ASSERT_TRUE(exporter.OpenForAppend(path.c_str()));
    EXPECT_FALSE(exporter.UpdateCaseProperties(1, &scene.view, 0));
    EXPECT_NE(AllTexts(exporter).find("Error writing texture"), std::string::npos)
        << AllTexts(exporter);
}

namespace test_xjfx_export
{
// The note's anchor, as the case's stored properties give it.
XJPartItem StoredNoteAnchor(XJZipMemFile* mem)
{
    // Groups of type 123 are annotations, and the first one with a note anchor is returned. When
    // nothing is found the test is marked as failed and a default item comes back, so the caller's
    // comparison fails as well instead of crashing.
    XJDataXJFxInterface xjfx(nullptr);
    EXPECT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
    XJPropertyGroupAPI group;
    EXPECT_TRUE(xjfx.GetCaseProperties(&group, 1)) << AllTexts(xjfx);
    for (int i = 0; i < group.GetNumSubGroups(); ++i)
    {
        const auto* sub = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(i));
        if (sub && sub->GetGroupType() == 123 && sub->FindValue(XJ_PA_AN_NOTE_ANC_PART_ITEM))
            return sub->FindValue(XJ_PA_AN_NOTE_ANC_PART_ITEM)->GetPartItem();
    }
    ADD_FAILURE() << "no note annotation stored";
    return XJPartItem();
}
} // namespace test_xjfx_export

TEST(XJFxExport, UpdatedCaseAnchorsNameTheFileGeometry)
{
    // Geometry 7 of the program is geometry 1 of the file.
    Scene scene({1}, 1, {4, 4, 2}, 7);
    auto* note = new XJAnnotationNote;
    // The anchor refers to an item by IDs, among them the program's geometry 7. That number means
    // nothing in the file, where the geometry is counted as 1, so it has to be translated when the
    // properties are stored.
    XJAnnotationAnchor anchor;
    anchor.SetType(9);
    anchor.SetItem(XJPartItem(1, 1, 7, 1, 0));
    note->SetAnchor(anchor);
    ASSERT_GE(scene.fs->GetAnnotationManager()->AddAnnotation(note), 0);

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));
    }
    EXPECT_EQ(StoredNoteAnchor(mem.Get()).geometryID, 1);
    {
        // A new exporter updates the case and has written no database itself. The translation from
        // 7 to 1 must therefore come from what the archive recorded, not from numbers remembered
        // during the export.
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.OpenForAppend(mem.Get()));
        ASSERT_TRUE(exporter.UpdateCaseProperties(1, &scene.view, 0)) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    const XJPartItem stored = StoredNoteAnchor(mem.Get());
    EXPECT_EQ(stored.geometryID, 1);
    EXPECT_EQ(stored.modelID, 1);
}

TEST(XJFxExport, NavigationCubeImagesRoundTrip)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    // The face image has a red value of its own and the fixed size of 8 by 4. It is created
    // outside the block so that it outlives the property groups that point to it.
    XJRef<XJRGBImage> face = Picture(120);
    {
        Scene scene({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(mem.Get()));
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1);
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 2);
        // The properties 23021 to 23026 each hold a pointer to a picture. The export must turn
        // them all into text: the name of an entry where there is a picture, an empty string where
        // there is none.
        for (int caseID : {1, 2})
        {
            // Case 1: an image on the +X face only; case 2: no image at all.
            XJPropertyGroupAPI group;
            XJPropertyGroupAPI* cube = AddSub(group, 127, 1);
            for (int id = 23021; id <= 23026; ++id)
                ASSERT_TRUE(cube->SetPointer(id, id == 23021 && caseID == 1 ? face.Get() : nullptr,
                                             false));
            TiXmlElement root("Case");
            const XJString folder = XJString::Format("Case%.3d", caseID);
            ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, nullptr, nullptr, &root, folder, -1))
                << AllTexts(exporter);
            // The default "x" would be returned if the property were gone. Getting an empty string
            // shows that it is still there, as text without a name.
            EXPECT_EQ(~cube->GetString(23022, "x"), std::string(""));
            if (caseID == 1)
                EXPECT_EQ(~cube->GetString(23021, ""), std::string("Case001\\Textures\\NavCube_PosX.jpg"));
            else
                EXPECT_LT(exporter.GetAccess()->FindFile("Case002\\Textures\\NavCube_PosX.jpg"), 0);
            ASSERT_TRUE(exporter.GetAccess()->WriteDataProperties(folder + "\\Properties.xml", &group,
                                                                  true));
        }
        ASSERT_TRUE(exporter.Close());
    }
    // As with textures, reading these images needs an image manager, so the interface gets an
    // instance with a data manager.
    XJCorvexAPIInstance instance(1);
    instance.SetDataManager(XJNewDataManager(&instance));
    XJDataXJFxInterface xjfx(&instance);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(xjfx.GetCaseProperties(&group, 1)) << AllTexts(xjfx);
    const auto* cube = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(0));
    ASSERT_NE(cube, nullptr);
    const auto* image = dynamic_cast<XJRGBImage*>(cube->FindValue(23021)->GetPointer());
    ASSERT_NE(image, nullptr);
    // The registered name is the entry name with "1_" in front. The second read below finds the
    // image under that name and must hand out the same object, compared by pointer.
    EXPECT_EQ(~image->GetFileName(), std::string("1_Case001\\Textures\\NavCube_PosX.jpg"));
    EXPECT_EQ(image->GetWidth(), 8);
    EXPECT_EQ(cube->FindValue(23022)->GetPointer(), nullptr);
    // Read again: the registered image is reused.
    XJPropertyGroupAPI again;
    ASSERT_TRUE(xjfx.GetCaseProperties(&again, 1));
    const auto* same = dynamic_cast<XJPropertyGroupAPI*>(again.GetSubGroup(0));
    EXPECT_EQ(same->FindValue(23021)->GetPointer(), image);
    XJPropertyGroupAPI second;
    // Case 2 stores six empty names. Reading must pass over them and succeed, and not look for
    // entries without a name.
    ASSERT_TRUE(xjfx.GetCaseProperties(&second, 2));
}

TEST(XJFxExport, CutSurfacesTravelAsBlocks)
{
    Scene scene({1}, 1);
    // The cut surface is a square made of two triangles at z = 1. Its face set and nodes travel in
    // the properties as pointers 18007 and 18008, which WriteDatabase replaces by block IDs.
    XJRef<XJPartIFS> surface = Polygons({{0, 1, 2}, {0, 2, 3}});
    // Written as it is, but names a node the nodes block does not hold.
    XJRef<XJPartIFS> broken = Polygons({{0, 1, 9}});
    XJRef<XJNodes> corners(new XJNodes);
    for (const XJVector& p : {XJVector(0, 0, 1), XJVector(1, 0, 1), XJVector(1, 1, 1),
                              XJVector(0, 1, 1)})
        corners->AddNode(p);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.Create(mem.Get()));
        for (int caseID : {1, 2, 3})
        {
            // WriteDatabase and WriteCase are called separately, where AddCase would do both.
            // Between them the properties can be altered, which is how case 2 comes to name a
            // block that does not exist.
            XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI);
            XJPropertyGroupAPI* cut = AddSub(*group, 121, 1);
            cut->SetTargetID(1, 6);
            ASSERT_TRUE(cut->SetPointer(18007, caseID == 3 ? broken.Get() : surface.Get(), false));
            ASSERT_TRUE(cut->SetPointer(18008, corners.Get(), false));
            int databaseID = -1, plots = -1;
            XJIntArray api, file;
            ASSERT_TRUE(exporter.WriteDatabase(scene.fs, &databaseID, group.Get(), caseID, &api,
                                               &file, &plots, &scene.view, nullptr))
                << AllTexts(exporter);
            // The part took block 1; the cut surface the next one.
            EXPECT_EQ(cut->FindValue(18007)->GetInt(), 2);
            EXPECT_EQ(cut->FindValue(18008)->GetInt(), 2);
            if (caseID == 2)
            {
                // Block 7 was never written. The reader for case 2 has to name this number, the
                // cut surface's ID 6, the case and the database in its error.
                ASSERT_TRUE(cut->SetInt(18007, 7, true));
            }
            ASSERT_TRUE(exporter.WriteCase(&scene.view, scene.fs, group.Get(), caseID, databaseID,
                                           plots))
                << AllTexts(exporter);
        }
        ASSERT_TRUE(exporter.Close());
    }
    XJDataXJFxInterface xjfx(nullptr);
    // The archive holds three databases, one per case, and each interface opens the one its case
    // needs. The face set and the nodes come back as objects, so the properties are complete
    // without a file.
    ASSERT_TRUE(xjfx.Open(mem.Get(), 1, nullptr)) << AllTexts(xjfx);
    XJPropertyGroupAPI group;
    ASSERT_TRUE(xjfx.GetCaseProperties(&group, 1)) << AllTexts(xjfx);
    const auto* cut = dynamic_cast<XJPropertyGroupAPI*>(group.GetSubGroup(0));
    ASSERT_NE(cut, nullptr);
    const auto* ifs = dynamic_cast<XJPartIFS*>(cut->FindValue(18007)->GetPointer());
    const auto* nodes = dynamic_cast<XJNodes*>(cut->FindValue(18008)->GetPointer());
    ASSERT_NE(ifs, nullptr);
    ASSERT_NE(nodes, nullptr);
    EXPECT_EQ(ifs->GetNumPolygons(), 2);
    EXPECT_EQ(ifs->GetPolygonNodes(1)[2], 3);
    ASSERT_EQ(nodes->GetNumNodes(), 4);
    EXPECT_EQ(nodes->GetCoordinates()[2].z, 1.0f);

    XJDataXJFxInterface second(nullptr);
    ASSERT_TRUE(second.Open(mem.Get(), 2, nullptr)) << AllTexts(second);
    XJPropertyGroupAPI missing;
    EXPECT_FALSE(second.GetCaseProperties(&missing, 2));
    EXPECT_EQ(Code(second), 1210);
    EXPECT_NE(AllTexts(second).find("Cannot find IFS block 7 for cut surface 6. (case ID 2) (DB ID 2)"),
              std::string::npos)
        << AllTexts(second);

    // A face-set block that reads but gives no face set: its own error.
    XJDataXJFxInterface third(nullptr);
    // Case 3 has a block that exists and can be read, but its triangle uses node 9 while the nodes
    // block has four nodes. This is reported with 1252, so a missing block and an unusable one can
    // be told apart.
    ASSERT_TRUE(third.Open(mem.Get(), 3, nullptr)) << AllTexts(third);
    XJPropertyGroupAPI unbuilt;
    EXPECT_FALSE(third.GetCaseProperties(&unbuilt, 3));
    EXPECT_EQ(Code(third), 1252) << AllTexts(third);
    EXPECT_NE(AllTexts(third).find("Error creating IFS for cut surface 6. (case ID 3) (DB ID 3)"),
              std::string::npos)
        << AllTexts(third);
}

TEST(XJFxExport, SurfacePartsAndPartsWithoutElements)
{
    // A FEM part without elements that carries a face set is written as an
    // indexed face set block.
    Scene scene({1}, 1);
    // The part swapped into the scene has nodes and a face set but no elements. Such a part cannot
    // be written as an element block even in the element model, which the block type checked at
    // the end confirms.
    XJRef<XJDataFEMPart> surface(new XJDataFEMPart);
    XJNodes* nodes = new XJNodes;
    for (int i = 0; i < 4; ++i)
        nodes->AddNode(XJVector(float(i), 1, 2));
    surface->SetNodes(nodes);
    XJRef<XJPartIFS> faces = Polygons({{0, 1, 2}, {1, 2, 3}});
    surface->SetIFS(faces.Get());
    scene.fs->GetFrame(0)->GetPart(0)->SetDataFEMPart(surface.Get());
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
    // Neither elements nor a face set: refused, the block writer's 1006
    // beneath.
    XJRef<XJDataFEMPart> bare(new XJDataFEMPart);
    bare->SetNodes(new XJNodes);
    scene.fs->GetFrame(0)->GetPart(0)->SetDataFEMPart(bare.Get());
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), -1);
    EXPECT_EQ(Code(exporter), 1209);
    // The errors form a chain, newest first. The outer record says what the export was doing, and
    // GetEarlier leads to the block writer's own error, which a user needs to find the cause.
    const XJError* error = exporter.GetErrorRecord();
    ASSERT_NE(error, nullptr);
    EXPECT_EQ(~error->GetText(), std::string("Error writing elements to XJFx file"));
    ASSERT_NE(error->GetEarlier(), nullptr);
    EXPECT_EQ(error->GetEarlier()->GetCode(), 1006);
    ASSERT_TRUE(exporter.Close());

    Reader reader(mem.Get(), 0);
    auto* geometry = reader.Find<XJFxGeometryBlock>(XJFX_BLOCK_GEOMETRY, 1);
    ASSERT_NE(geometry, nullptr);
    // The state written by the successful case is still there, and the refused part has added
    // none.
    ASSERT_EQ(geometry->GetNumStates(), 1);
    EXPECT_EQ(geometry->GetState(0)->Parts[0]->BlockType, XJFX_BLOCK_INDEXED_FACE_SET);
    auto* ifs = reader.Find<XJFxIndexedFaceSetBlock>(XJFX_BLOCK_INDEXED_FACE_SET, 1);
    ASSERT_NE(ifs, nullptr);
    EXPECT_EQ(ifs->GetNumPolygons(), 2);
    EXPECT_EQ(ifs->GetPolygonNodes()[5], 3);
}

TEST(XJFxExport, AppendingInMemoryChangesTheFileOnlyOnSuccess)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    Scene scene({1}, 1);
    {
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));
    }
    // The content is copied into a string, because the memory file itself is the target of the
    // append and would change under a mere pointer.
    const std::string before(reinterpret_cast<const char*>(mem->GetData()), mem->GetLength());
    {
        FailingSnapshotExport exporter;
        ElementModel(exporter);
        exporter.GetSettings().SavePreviewImage = true;
        ASSERT_TRUE(exporter.OpenForAppend(mem.Get()));
        EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), -1);
        // The memory file follows the same rule as a file on disk: a failed AddCase makes Close
        // refuse, and the bytes stay as they were. The second exporter shows that the same file
        // can still be extended afterwards.
        EXPECT_FALSE(exporter.Close());
    }
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(mem->GetData()), mem->GetLength()), before);
    {
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_TRUE(exporter.OpenForAppend(mem.Get()));
        EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    XJFxAccess access;
    ASSERT_TRUE(access.Open(mem.Get(), 1));
    EXPECT_EQ(access.GetNumCases(), 2);
    EXPECT_EQ(access.GetNumDatabases(), 1);
}

namespace test_xjfx_export
{
// The literal rounds to the largest finite float, the same value as FLT_MAX. It marks undefined
// values in the results, and == works on it, so whole vectors can be compared.
const float kUndefined = 3.4028235e38f;

// Values blocks written into database 1 of a new archive by the callback,
// then read back through the block classes.
template <class Write> XJRef<XJZipMemFile> WriteValues(XJFxExport& exporter, Write write)
{
    // The callback runs while the database is open and writes what the test wants to see. The
    // exporter comes from the caller because the callback uses it too, and its errors can still be
    // read when this returns.
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    EXPECT_TRUE(exporter.Create(mem.Get()));
    {
        XJFxDatabase database(exporter.GetAccess());
        EXPECT_TRUE(database.Create("results", 1, ""));
        write(&database);
        EXPECT_TRUE(database.WriteTOC());
    }
    EXPECT_TRUE(exporter.Close());
    return mem;
}

std::vector<float> Scalars(XJZipMemFile* mem, int blockID, int* mapTo = nullptr)
{
    // The values are copied out, as the block ends with the local Reader. An empty vector can mean
    // a missing block, one without scalars or one with no values; Find reports the first of these
    // as a failure.
    Reader reader(mem, 0);
    auto* block = reader.Find<XJFxResultValuesBlock>(XJFX_BLOCK_RESULT_VALUES, blockID);
    if (!block || !block->GetScalarValues())
        return {};
    if (mapTo)
        *mapTo = block->GetMapToBlockID();
    const XJFloatArray& v = *block->GetScalarValues();
    return std::vector<float>(v.GetData(), v.GetData() + v.GetNumItems());
}

std::vector<XJVector> Vectors(XJZipMemFile* mem, int blockID)
{
    // The vector counterpart of Scalars, with the same rule for an empty result.
    Reader reader(mem, 0);
    auto* block = reader.Find<XJFxResultValuesBlock>(XJFX_BLOCK_RESULT_VALUES, blockID);
    if (!block || !block->GetVectorValues())
        return {};
    const XJVectorArray& v = *block->GetVectorValues();
    return std::vector<XJVector>(v.GetData(), v.GetData() + v.GetNumItems());
}

XJRef<XJDataPartScalarResult> NodeScalars(const std::vector<float>& values)
{
    XJRef<XJDataPartScalarResult> result(new XJDataPartScalarResult);
    result->SetMapping(XJ_RM_PER_NODE);
    EXPECT_TRUE(result->AddValues(values.data(), int(values.size())));
    return result;
}

XJIntArray List(const std::vector<int>& entries)
{
    XJIntArray list;
    for (int e : entries)
        list.Add(e);
    return list;
}
} // namespace test_xjfx_export

TEST(XJFxExport, ScalarValuesFollowTheIndexListAndRelativeLegend)
{
    // The result has four values, one of them undefined. The list selects and orders them: entry 2
    // gives 30, entry 0 gives 10, entry 3 the undefined value, and 7 lies past the end and also
    // becomes undefined instead of reading foreign memory.
    XJRef<XJDataPartScalarResult> result = NodeScalars({10.0f, 20.0f, 30.0f, kUndefined});
    // Polygon nodes in the order 2, 0, 3 and one entry past the values.
    const XJIntArray list = List({2, 0, 3, 7});
    struct Case
    {
        bool relative;
        XJFloatRange legend;
        std::vector<float> expected;
    } cases[] = {
        {false, XJFloatRange(10, 30), {30.0f, 10.0f, kUndefined, kUndefined}},
        {true, XJFloatRange(10, 30), {1.0f, 0.0f, kUndefined, kUndefined}},
        {true, XJFloatRange(5, 5), {kUndefined, kUndefined, kUndefined, kUndefined}},
    };
    for (const Case& c : cases)
    {
        XJFxExport exporter;
        exporter.GetSettings().RelativeValues = c.relative;
        XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
            // A relative value is (v - min) / (max - min), so with a legend over 10 to 30 the
            // values 30 and 10 become 1 and 0. An undefined value stays undefined. A legend from 5
            // to 5 has no width to divide by, and all values go out as undefined. The mapping 99
            // has no effect when a list is given.
            EXPECT_TRUE(exporter.Write1DResults(db, result.Get(), 4, 9, c.legend, &list, 99))
                << AllTexts(exporter);
        });
        int mapTo = -1;
        EXPECT_EQ(Scalars(mem.Get(), 4, &mapTo), c.expected) << c.relative << c.legend.min;
        EXPECT_EQ(mapTo, 9);
    }

    // Without a list every value goes in its own order.
    XJFxExport exporter;
    XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
        EXPECT_TRUE(exporter.Write1DResults(db, result.Get(), 2, 1, XJFloatRange(0, 1), nullptr,
                                            XJ_RM_PER_NODE));
    });
    EXPECT_EQ(Scalars(mem.Get(), 2), (std::vector<float>{10.0f, 20.0f, 30.0f, kUndefined}));
}

TEST(XJFxExport, ValuesMissingForTheMappingFailWithAMessage)
{
    // Both results hold values per node, and values per element are asked for. Writing a block
    // anyway would attach node values to elements, so the export must stop with an error.
    XJRef<XJDataPartScalarResult> scalars = NodeScalars({1.0f, 2.0f});
    XJRef<XJDataPartVectorResult> vectors(new XJDataPartVectorResult);
    vectors->SetMapping(XJ_RM_PER_NODE);
    vectors->AddVector(XJVector(1, 0, 0));
    XJFxExport exporter;
    WriteValues(exporter, [&](XJFxDatabase* db) {
        EXPECT_FALSE(exporter.Write1DResults(db, scalars.Get(), 1, 1, XJFloatRange(0, 1),
                                             nullptr, XJ_RM_PER_ELEMENT));
        EXPECT_EQ(Code(exporter), 1007);
        EXPECT_NE(AllTexts(exporter).find("No values for result mapping 2"), std::string::npos);
        exporter.ClearError();
        EXPECT_FALSE(exporter.Write3DResults(db, vectors.Get(), 2, 1, nullptr, 1.0f,
                                             XJ_RM_PER_ELEMENT));
        EXPECT_EQ(Code(exporter), 1007);
        // A part without the result writes nothing and is no failure.
        EXPECT_TRUE(exporter.Write1DResults(db, nullptr, 3, 1, XJFloatRange(0, 1), nullptr, 99));
    });
}

TEST(XJFxExport, VectorsScaleByTheLargestLengthOnlyWhenRelative)
{
    // The vectors have lengths 5 and 10, and the list {1, 0} swaps them. Divided by the largest
    // length, (3, 4, 0) becomes (0.3, 0.4, 0) and the longer one gets length 1. With a largest
    // length of 0 the vectors are written as they are, since they cannot be divided by it.
    XJRef<XJDataPartVectorResult> result(new XJDataPartVectorResult);
    result->SetMapping(XJ_RM_PER_NODE);
    result->AddVector(XJVector(3, 4, 0));
    result->AddVector(XJVector(0, 0, 10));
    const XJIntArray list = List({1, 0});
    struct Case
    {
        bool relative;
        float maxLength;
        XJVector first, second;
    } cases[] = {
        {false, 10.0f, XJVector(0, 0, 10), XJVector(3, 4, 0)},
        {true, 10.0f, XJVector(0, 0, 1), XJVector(0.3f, 0.4f, 0)},
        {true, 0.0f, XJVector(0, 0, 10), XJVector(3, 4, 0)},
    };
    for (const Case& c : cases)
    {
        XJFxExport exporter;
        exporter.GetSettings().RelativeValues = c.relative;
        XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
            EXPECT_TRUE(exporter.Write3DResults(db, result.Get(), 3, 1, &list, c.maxLength, 99))
                << AllTexts(exporter);
        });
        const std::vector<XJVector> v = Vectors(mem.Get(), 3);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_FLOAT_EQ(v[0].z, c.first.z);
        EXPECT_FLOAT_EQ(v[1].x, c.second.x);
        EXPECT_FLOAT_EQ(v[1].y, c.second.y);
    }
}

TEST(XJFxExport, DisplacementsAreStoredAtScaleOne)
{
    // The stored position is the undeformed one plus the shown offset divided by the scale. Node 0
    // gives 1 + (2 - 1) / 2 = 1.5 in x, and node 1 gives 0 + (-2 - 0) / 2 = -1 in z.
    XJRef<XJNodes> undeformed(new XJNodes);
    undeformed->AddNode(XJVector(1, 0, 0));
    undeformed->AddNode(XJVector(0, 2, 0));
    // Shown at scale 2: offsets (0.5, 0, 0) and (0, 0, -1) doubled.
    XJNodes* shown = new XJNodes;
    shown->AddNode(XJVector(2, 0, 0));
    shown->AddNode(XJVector(0, 2, -2));
    XJRef<XJDataPartDisplacements> result(new XJDataPartDisplacements);
    result->SetNodes(shown);
    result->SetScaleFactor(2.0f);
    for (bool unscaled : {false, true})
    {
        XJFxExport exporter;
        // With UnscaledDisplacements on the positions are written just as they are shown, with no
        // division: 2 and -2. The setting states how the given positions are to be taken, and does
        // not ask for the scale to be removed.
        exporter.GetSettings().UnscaledDisplacements = unscaled;
        XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
            EXPECT_TRUE(exporter.WriteDisplacementResults(db, result.Get(), 5, 1,
                                                          undeformed.Get(), nullptr))
                << AllTexts(exporter);
        });
        const std::vector<XJVector> v = Vectors(mem.Get(), 5);
        ASSERT_EQ(v.size(), 2u);
        EXPECT_FLOAT_EQ(v[0].x, unscaled ? 2.0f : 1.5f);
        EXPECT_FLOAT_EQ(v[1].z, unscaled ? -2.0f : -1.0f);
    }

    // Positions without matching part nodes cannot be brought back to scale 1.
    XJRef<XJNodes> oneNode(new XJNodes);
    // Two shown nodes and one undeformed node do not match, so the offset of the second cannot be
    // formed. A missing displacement result is an error too, unlike a missing scalar result in
    // Write1DResults, which simply writes nothing.
    oneNode->AddNode(XJVector(1, 0, 0));
    XJFxExport exporter;
    WriteValues(exporter, [&](XJFxDatabase* db) {
        EXPECT_FALSE(
            exporter.WriteDisplacementResults(db, result.Get(), 5, 1, oneNode.Get(), nullptr));
        EXPECT_EQ(Code(exporter), 1007);
        exporter.ClearError();
        EXPECT_FALSE(exporter.WriteDisplacementResults(db, nullptr, 6, 1, nullptr, nullptr));
        EXPECT_EQ(Code(exporter), 1007);
    });
}

TEST(XJFxExport, VisibilityFlagsBecomeOnesAndZerosPerPolygon)
{
    XJRef<XJDataPartVisibilityResult> result(new XJDataPartVisibilityResult);
    XJUbyteArray* flags = new XJUbyteArray;
    for (unsigned char f : {1, 0, 1})
        flags->Add(f);
    result->SetVisibilityArray(flags);
    // The list gives one flag per written polygon and may repeat an element, as when one element
    // has several faces. Flags 1, 0, 1 taken in the order 2, 1, 0, 0 give 1, 0, 1, 1; without a
    // list there is one value per flag.
    const XJIntArray list = List({2, 1, 0, 0});
    XJFxExport exporter;
    XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
        EXPECT_TRUE(exporter.WriteVisibilityResult(db, result.Get(), 7, 1, &list));
        EXPECT_TRUE(exporter.WriteVisibilityResult(db, result.Get(), 8, 1, nullptr));
    });
    EXPECT_EQ(Scalars(mem.Get(), 7), (std::vector<float>{1, 0, 1, 1}));
    EXPECT_EQ(Scalars(mem.Get(), 8), (std::vector<float>{1, 0, 1}));
}

TEST(XJFxExport, ElementResultPositionsKeepTheirElements)
{
    XJRef<XJDataPartElementResult> data(new XJDataPartElementResult);
    // The middle element has no result positions. Elements are therefore not told apart by
    // counting: each value is stored with the index of its element, 0, 0, 2, 2, 2.
    const int counts[] = {2, 0, 3};
    for (int e = 0; e < 3; ++e)
    {
        XJDataElementResult1D* item = new XJDataElementResult1D;
        for (int k = 0; k < counts[e]; ++k)
            item->Add(XJVector(float(e), float(k), 0), float(10 * e + k));
        data->Add1DItem(item);
    }
    XJRef<XJPartElementResult> result(new XJPartElementResult);
    result->SetDataPartResult(data.Get());
    XJPart part(XJPart::kFEMPart);
    part.SetDataFEMPart(MakeFEMPart({XJET_Quad, XJET_Quad, XJET_Quad}));

    XJFxExport exporter;
    XJRef<XJZipMemFile> mem = WriteValues(exporter, [&](XJFxDatabase* db) {
        EXPECT_TRUE(exporter.WriteElementResults(db, result.Get(), 6, 2, &part))
            << AllTexts(exporter);
    });
    Reader reader(mem.Get(), 0);
    auto* block = reader.Find<XJFxPositionResultValuesBlock>(XJFX_BLOCK_POSITION_RESULT_VALUES, 6);
    ASSERT_NE(block, nullptr);
    const XJIntArray& indices = *block->GetElementIndices();
    EXPECT_EQ(std::vector<int>(indices.GetData(), indices.GetData() + indices.GetNumItems()),
              (std::vector<int>{0, 0, 2, 2, 2}));
    const XJFloatArray& values = *block->GetScalarResults();
    ASSERT_EQ(values.GetNumItems(), 5);
    // Value k of element e is 10 * e + k, so the last of the five is 10 * 2 + 2 = 22.
    EXPECT_FLOAT_EQ(values[4], 22.0f);
    EXPECT_EQ(block->GetDimension(), 1);
    EXPECT_EQ(block->GetMapToBlockID(), 2);
    EXPECT_TRUE(block->GetGlobalPositions());
    EXPECT_TRUE(block->GetGlobalResults());

    // One entry too many for the part's elements.
    data->Add1DItem(new XJDataElementResult1D);
    XJFxExport second;
    WriteValues(second, [&](XJFxDatabase* db) {
        EXPECT_FALSE(second.WriteElementResults(db, result.Get(), 6, 2, &part));
        EXPECT_EQ(Code(second), 1007);
        EXPECT_NE(AllTexts(second).find(
                      "Mismatch between number of elements in the part and in the element result."),
                  std::string::npos);
    });
}

TEST(XJFxExport, FringesReadBackOnTheWrittenNodes)
{
    SurfaceScene scene;
    // This line is what makes the fringes part of the export; the scene's part carried them
    // already. The relative setting then has them stored against the legend.
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().RelativeValues = true;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 4, geometry.Get()));
    XJRef<XJDataScalarResult> read(new XJDataScalarResult);
    ASSERT_NO_FATAL_FAILURE(ReadScalars(xjfx, geometry.Get(), 4, read.Get()));
    const XJDataPartScalarResult* part = read->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    // Display nodes 1 to 4 are the ones the polygons use; relative to the
    // legend's 10 to 15.
    ASSERT_EQ(part->GetNumResults(), 4);
    // Written node i is display node i + 1 with the value 11 + i. The legend runs from 10 to 15,
    // so the first one is (11 - 10) / 5 = 0.2. The absolute values 11 to 14 would mean that the
    // setting was ignored, and 0 at the start that the renumbering was.
    const float expected[4] = {0.2f, 0.4f, 0.6f, 0.8f};
    for (int i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(part->GetValue(i), expected[i]) << i;
}

TEST(XJFxExport, ElementValuesFollowTheWrittenPolygonsAndFans)
{
    SurfaceScene scene;
    // A triangle, a hidden triangle, a pentagon and a quadrilateral of
    // elements 0 to 3, with one value per element.
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    // Room is made for four polygons and their 3 + 3 + 5 + 4 = 15 node references.
    ASSERT_TRUE(ifs->Allocate(4, 15, true, 0, false, false, false));
    const int t[3] = {0, 1, 2}, h[3] = {1, 2, 3}, pent[5] = {0, 1, 2, 3, 4}, q[4] = {1, 2, 3, 4};
    ifs->AddGrowPolygon(t, 3, 0);
    ifs->AddGrowPolygon(h, 3, 1);
    ifs->AddGrowPolygon(pent, 5, 2);
    ifs->AddGrowPolygon(q, 4, 3);
    ifs->ComputeNumNodesPerPolygon();
    XJPart* part = scene.fs->GetFrame(0)->GetPart(0);
    part->SetPartIFS(ifs.Get());
    part->SetDataFEMPart(MakeFEMPart({XJET_Triangle, XJET_Triangle, XJET_Quad, XJET_Quad}));
    part->GetPolygonFlags().SetSize(4, -1, true);
    part->GetPolygonFlags().Fill(0);
    // The mask is asked from the part, so the flag hides the polygon whatever the attributes say
    // at the moment. The check after it makes sure that the mask is not 0, in which case nothing
    // would be hidden and the test would prove little.
    part->GetPolygonFlags()[1] = part->GetHiddenPolygonMask();
    ASSERT_NE(part->GetHiddenPolygonMask(), 0);
    XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
    values->SetMapping(XJ_RM_PER_ELEMENT);
    // The values name their element. 150 belongs to the hidden triangle and must not appear; 200
    // belongs to the pentagon and is needed three times, once for each triangle it is broken into.
    const float v[4] = {100, 150, 200, 300};
    values->AddValues(v, 4);
    part->GetScalarResult()->SetDataPartResult(values.Get());
    scene.manager.GetDatabases()[0]->GetMetaData()->m_apScalarInfo[0]->m_mappingType =
        XJ_RM_PER_ELEMENT;
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    Reader reader(mem.Get(), 0);
    auto* results = reader.Find<XJFxResultBlock>(XJFX_BLOCK_RESULTS, 1);
    ASSERT_NE(results, nullptr);
    EXPECT_EQ(results->GetResultType(), 0);
    EXPECT_EQ(results->GetResultMapping(), XJ_RM_PER_ELEMENT);
    ASSERT_NE(results->FindState(4), nullptr);
    ASSERT_EQ(results->FindState(4)->BlockIDs.GetNumItems(), 1);
    const int valuesID = results->FindState(4)->BlockIDs[0];
    int mapTo = -1;
    // Triangles first (the pentagon as three), then the quadrilateral.
    EXPECT_EQ(Scalars(mem.Get(), valuesID, &mapTo),
              (std::vector<float>{100, 200, 200, 200, 300}));
    EXPECT_EQ(mapTo, 1);
    auto* elements = reader.Find<XJFxElementBlock>(XJFX_BLOCK_ELEMENTS, 1);
    ASSERT_NE(elements, nullptr);
    // The number of written elements has to equal the number of values, 1 + 3 + 1 = 5. If the two
    // writers split or ordered polygons differently, values would land on the wrong elements.
    int written = 0;
    for (int g = 0; g < elements->GetNumElementGroups(); ++g)
        written += elements->GetElementGroup(g)->NumElements;
    EXPECT_EQ(written, 5);
}

TEST(XJFxExport, ScalarExportNeedsMetadataAndLegend)
{
    // The flag says whether the legend is left in place. In one round the legend exists but the
    // metadata entry is renumbered to 5, so result 0 is not described; in the other the metadata
    // is right and the legend is deleted.
    for (bool legend : {false, true})
    {
        SurfaceScene scene;
        scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
        if (legend)
            scene.manager.GetDatabases()[0]->GetMetaData()->m_apScalarInfo[0]->m_iID = 5;
        else
            scene.fs->GetColorLegendHandler()->DeleteLegend(0);
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        XJFxExport exporter;
        ASSERT_TRUE(exporter.Create(mem.Get()));
        EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), -1);
        EXPECT_EQ(Code(exporter), 1007);
        EXPECT_NE(AllTexts(exporter).find(legend ? "No meta data found for scalar result"
                                                 : "No color legend found for scalar result"),
                  std::string::npos)
            << AllTexts(exporter);
    }
}

TEST(XJFxExport, VisibleElementSetsBecomeSetBlocksAndReadBack)
{
    Scene scene({1}, 2, {4, 4, 2, 2, 2, 4}, 1);
    XJDatabase* source = scene.manager.GetDatabases()[0];
    // Items are given as part ID and element index. The first fields of the part item are -1, so a
    // set is not tied to one state or geometry, and the items have no subindex.
    auto makeSet = [&](int id, int type, const std::vector<std::pair<int, int>>& items) {
        XJDataSet* set = new XJDataSet;
        set->SetID(id);
        set->SetType(type);
        for (const auto& item : items)
            set->Add(XJPartItem(-1, -1, 1, item.first, item.second, XJPartItem::kNoSubIndex));
        ASSERT_GE(source->GetSetManager()->AddSet(set), 0);
    };
    // Set 7 is the one to be written. Set 8 is visible too but has another type, and set 9 has the
    // right type but is not visible. The elements of set 7 are given out of order to see them
    // sorted per part.
    makeSet(7, 4, {{1, 0}, {1, 5}, {1, 2}, {2, 1}});
    makeSet(8, 1, {{1, 3}});
    makeSet(9, 4, {{2, 4}});
    XJIntArray visible;
    visible.Add(7);
    visible.Add(8);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetVisibleSetIDs(visible));

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));

    {
        Reader reader(mem.Get(), 0);
        // The node set and the hidden set stay out.
        ASSERT_EQ(reader.database.GetNumBlocks(XJFX_BLOCK_SET), 1);
        auto* block = dynamic_cast<XJFxSetBlock*>(reader.database.GetBlock(XJFX_BLOCK_SET, 0));
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock()) << AllTexts(*block);
        EXPECT_EQ(block->GetSetID(), 7);
        EXPECT_FALSE(block->GetItemsSpecifiedAsIDs());
        EXPECT_EQ(block->GetTotalNumItems(), 4);
        ASSERT_EQ(block->GetNumItemGroups(), 2);
        // The items are grouped by the block of their part: three in block 1, sorted to 0, 2, 5,
        // and one in block 2. They are element indices into that block and not IDs, as the flag
        // checked above says.
        const XJIntArray& first = block->GetItemGroup(0)->Items;
        EXPECT_EQ(block->GetItemGroup(0)->BlockID, 1);
        EXPECT_EQ(std::vector<int>(first.GetData(), first.GetData() + first.GetNumItems()),
                  (std::vector<int>{0, 2, 5}));
        EXPECT_EQ(block->GetItemGroup(1)->BlockID, 2);
    }

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 1, geometry.Get()));
    XJFEMSetSpec query;
    query.m_iSetID = 7;
    // The query needs the geometries that were read, because the file knows blocks and the caller
    // wants part IDs. The interface uses the geometry to translate one into the other.
    XJDataFEMGeometryPArray geometries;
    geometries.Add(geometry.Get());
    query.SetGeometries(geometries);
    XJDataSet read;
    ASSERT_TRUE(xjfx.GetSets(query, &read, nullptr)) << AllTexts(xjfx);
    ASSERT_EQ(read.GetNumItems(), 4);
    std::vector<std::pair<int, int>> items;
    for (int i = 0; i < 4; ++i)
        items.emplace_back(read.GetItem(i)->partID, read.GetItem(i)->itemIndex);
    EXPECT_EQ(items, (std::vector<std::pair<int, int>>{{1, 0}, {1, 2}, {1, 5}, {2, 1}}));
}

TEST(XJFxExport, SetElementsOutsideThePartAreRefused)
{
    Scene scene({1}, 1, {4, 4}, 1);
    XJDataSet* set = new XJDataSet;
    set->SetID(3);
    set->SetType(4);
    // The part has two elements, 0 and 1, and the set names index 2. The error gives the index and
    // the part, and the whole case is refused rather than written with a set that points outside
    // its block.
    set->Add(XJPartItem(-1, -1, 1, 1, 2, XJPartItem::kNoSubIndex));
    scene.manager.GetDatabases()[0]->GetSetManager()->AddSet(set);
    XJIntArray visible;
    visible.Add(3);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetVisibleSetIDs(visible));
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), -1);
    EXPECT_EQ(Code(exporter), 1214);
    EXPECT_NE(AllTexts(exporter).find("references an element (Idx 2) in a part (ID 1)"),
              std::string::npos)
        << AllTexts(exporter);
}

namespace test_xjfx_export
{
// Transformation results of database 1: (name, result ID, state IDs, per
// state the moved point (0,0,0) of its values blocks and their map-to ids).
struct Moves
{
    // This is a flat copy of one transformation result. origins and mapTo run in parallel, one
    // entry per values block, while states has one entry per state, so their sizes differ when a
    // state has several blocks.
    std::string name;
    int resultID = -1;
    std::vector<int> states;
    std::vector<XJVector> origins;
    std::vector<int> mapTo;
};

std::vector<Moves> ReadMoves(XJZipMemFile* mem)
{
    std::vector<Moves> out;
    Reader reader(mem, 0);
    for (int b = 0; b < reader.database.GetNumBlocks(XJFX_BLOCK_TRANSFORMATION_RESULTS); ++b)
    {
        auto* block = dynamic_cast<XJFxTransformationResultsBlock*>(
            reader.database.GetBlock(XJFX_BLOCK_TRANSFORMATION_RESULTS, b));
        if (!block || !block->ReadBlock())
            continue;
        Moves m;
        m.name = ~block->GetName();
        m.resultID = block->GetResultID();
        for (int s = 0; s < block->GetNumStates(); ++s)
        {
            m.states.push_back(block->GetState(s)->StateID);
            for (int k = 0; k < block->GetState(s)->BlockIDs.GetNumItems(); ++k)
            {
                auto* values = reader.Find<XJFxTransformationResultValuesBlock>(
                    XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES, block->GetState(s)->BlockIDs[k]);
                if (!values)
                    continue;
                // Transforming the point (0, 0, 0) gives the translation of the matrix, which is
                // all these tests use. A part moved by (0, 0, 5) shows up as z = 5.
                XJVector origin(0, 0, 0);
                origin.TransformPoint(*values->GetMatrix());
                m.origins.push_back(origin);
                m.mapTo.push_back(values->GetMapToBlockID());
            }
        }
        out.push_back(m);
    }
    return out;
}

// Part 0 of every frame moved by (0, 0, 5) when its attributes allow it.
void MovePartZero(Scene& scene, bool allowed)
{
    // The attribute decides whether a part's matrix counts. Passing false leaves the matrix on the
    // part and so checks that the export asks the attribute, and does not just look for a matrix.
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(XJVector(0, 0, 5));
    scene.fs->GetPartAttributes(0)->m_draw.m_bTransformations = allowed;
    for (int f = 0; f < scene.fs->GetNumFrames(); ++f)
        EXPECT_TRUE(scene.fs->GetFrame(f)->GetPart(0)->SetTransformationMatrix(&m));
}
} // namespace test_xjfx_export

TEST(XJFxExport, MovedPartsGiveOnePartTransformationResult)
{
    Scene scene({1, 2}, 2);
    MovePartZero(scene, true);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 1) << AllTexts(exporter);
    // The same frames again into the reused database add nothing.
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());
    const std::vector<Moves> moves = ReadMoves(mem.Get());
    ASSERT_EQ(moves.size(), 1u);
    // The parts are moved by their own matrices and not by a result of the source, so the file
    // gets a made-up result with this name and ID 1. It has one values block per state, for the
    // moved part only.
    EXPECT_EQ(moves[0].name, "Part transformation result");
    EXPECT_EQ(moves[0].resultID, 1);
    EXPECT_EQ(moves[0].states, (std::vector<int>{1, 2}));
    ASSERT_EQ(moves[0].origins.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0].origins[1].z, 5.0f);
    // Part 0's block; part 1 is not moved but still counted.
    EXPECT_EQ(moves[0].mapTo, (std::vector<int>{1, 1}));

    // Transformations switched off in the attributes: nothing written.
    Scene still({1}, 2);
    // The matrix is set but the attribute is off. The view does not show the part moved, so no
    // result block may be written.
    MovePartZero(still, false);
    XJRef<XJZipMemFile> none(new XJZipMemFile);
    XJFxExport second;
    ElementModel(second);
    ASSERT_TRUE(second.Create(none.Get()));
    ASSERT_EQ(second.AddCase(&still.view, nullptr, 0, true), 1) << AllTexts(second);
    ASSERT_TRUE(second.Close());
    EXPECT_TRUE(ReadMoves(none.Get()).empty());
}

TEST(XJFxExport, OnlyTheFirstTransformationResultIsExported)
{
    Scene scene({3}, 1);
    MovePartZero(scene, true);
    XJDatabase* source = scene.manager.GetDatabases()[0];
    // Two transformation results are declared and selected, and part 0 is moved as well. The first
    // selected ID decides: its name and ID are written, and neither "Rotor 6" nor the made-up part
    // result appears.
    for (int id : {4, 6})
    {
        XJDataTransformationInfo* info = new XJDataTransformationInfo;
        info->m_iID = id;
        info->m_sName = XJString::Format("Rotor %d", id);
        source->GetMetaData()->m_apTransformationInfo.Add(info);
    }
    XJIntArray ids;
    ids.Add(4);
    ids.Add(6);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetTransformationResultIDs(ids));
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));
    const std::vector<Moves> moves = ReadMoves(mem.Get());
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].name, "Rotor 4");
    EXPECT_EQ(moves[0].resultID, 4);
    EXPECT_EQ(moves[0].states, (std::vector<int>{3}));

    // Without its metadata the export stops.
    source->GetMetaData()->m_apTransformationInfo.FindByID(4)->m_iID = 40;
    XJRef<XJZipMemFile> other(new XJZipMemFile);
    XJFxExport second;
    ElementModel(second);
    ASSERT_TRUE(second.Create(other.Get()));
    // The entry for result 4 has just been renumbered to 40, so the selected ID leads nowhere. The
    // export must say so instead of writing a result without a name.
    EXPECT_EQ(second.AddCase(&scene.view, nullptr, 0, true), -1);
    EXPECT_NE(AllTexts(second).find("No meta data found for transformation result"),
              std::string::npos);
}

TEST(XJFxExport, FirstOrderMappingFollowsTheShownFaces)
{
    // A quadrilateral showing its face 0, a 3-node beam and a quadrilateral
    // showing nothing.
    XJPart part(XJPart::kFEMPart);
    // The nodes follow the elements: 0 to 3 for the first quad, 4 to 6 for the beam and 7 to 10
    // for the second quad. Node 5 is the beam's middle node, so the first-order beam uses 4 and 6.
    part.SetDataFEMPart(MakeFEMPart({XJET_Quad, XJET_Beam3, XJET_Quad}));
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    ASSERT_TRUE(ifs->Allocate(2, 6, true, 0, true, false, false));
    const int quad[4] = {0, 1, 2, 3}, beam[2] = {4, 6};
    ifs->AddGrowPolygon(quad, 4, 0);
    ifs->AddGrowPolygon(beam, 2, 1);
    ifs->ComputeNumNodesPerPolygon();
    ASSERT_NE(ifs->GetFaceNumbers(), nullptr);
    // The face number links a polygon to the element face it shows. Without it the exporter could
    // not tell that polygon 0 is face 0 of element 0, and the corners of that face would not be
    // found.
    ifs->GetFaceNumbers()[0] = 0;
    part.SetPartIFS(ifs.Get());
    ASSERT_GT(XJElementTypeNumFaces(XJET_Quad), 0);

    XJFxExport exporter;
    // The lambda returns the mapping as a plain vector and can sort it. Sorting is used where the
    // order of the entries is not what the test is about.
    auto mapped = [&](int mapping, bool sorted) {
        XJIntArray list;
        EXPECT_TRUE(exporter.GetFirstOrderResultMapping(&part, mapping, &list))
            << AllTexts(exporter);
        std::vector<int> out(list.GetData(), list.GetData() + list.GetNumItems());
        if (sorted)
            std::sort(out.begin(), out.end());
        return out;
    };
    // The second quad shows no face, so its nodes 7 to 10 are absent from each mapping, and so is
    // the beam's middle node 5. The list says which source value goes to each written position.
    EXPECT_EQ(mapped(XJ_RM_PER_NODE, false), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    // In the order the element block holds them: the line group before the
    // quadrilateral group.
    EXPECT_EQ(mapped(XJ_RM_PER_ELEMENT, false), (std::vector<int>{1, 0}));
    EXPECT_EQ(mapped(XJ_RM_PER_ELEMENT_NODE, true), (std::vector<int>{0, 1, 2, 3, 4, 6}));
    // Values per face have no counterpart in this model. The call still succeeds, and the empty
    // list is the answer.
    EXPECT_TRUE(mapped(XJ_RM_PER_ELEMENT_FACE, false).empty());

    // A part without elements has nothing to map, and says so.
    XJPart bare(XJPart::kFEMPart);
    XJIntArray list;
    // A part without elements is different from one that shows nothing: here the list cannot be
    // built, and the call fails with an error.
    EXPECT_FALSE(exporter.GetFirstOrderResultMapping(&bare, XJ_RM_PER_NODE, &list));
    EXPECT_EQ(Code(exporter), 1007);
}

TEST(XJFxExport, StoredPropertiesMatchRelativeValuesAndMovedParts)
{
    SurfaceScene scene;
    // Part 0 moved by its own matrix, with transformations on.
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(XJVector(1, 0, 0));
    // Both the attribute and the matrix are needed for the part to count as moved. The stored
    // generator must then name transformation result 1, the ID the export uses for the moved
    // parts.
    scene.fs->GetPartAttributes(0)->m_draw.m_bTransformations = true;
    ASSERT_TRUE(scene.fs->GetFrame(0)->GetPart(0)->SetTransformationMatrix(&m));
    XJFxExport exporter;
    exporter.GetSettings().RelativeValues = true;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    ASSERT_TRUE(exporter.Create(mem.Get()));

    XJPropertyGroupAPI group;
    XJPropertyGroupAPI* generator = AddSub(group, 114, 1);
    XJPropertyGroupAPI* scalar = AddSub(group, 108, 2);
    // Automatic range is switched off in the stored properties. With relative values it would
    // otherwise be computed again from data that runs from 0 to 1.
    ASSERT_TRUE(scalar->SetBool(XJ_PB_SA_AUTO_FULL_RANGE, 1, false));
    XJPropertyGroupAPI* legend = AddSub(group, 110, 3);
    // The range of the legend becomes 0 to 1, since the values are stored relative to it. Leaving
    // it at 10 to 15 would put each stored value below the legend.
    legend->SetTargetID(1, 0);
    ASSERT_TRUE(legend->SetFloat(XJ_PF_CL_RANGE_MIN, 10.0f, false));
    ASSERT_TRUE(legend->SetFloat(XJ_PF_CL_RANGE_MAX, 15.0f, false));
    // A level of result 0 against the frame set's legend over 10 to 15.
    XJPropertyGroupAPI* level = AddSub(group, 111, 4);
    level->SetTargetID(1, 0);
    level->SetTargetID(2, 0);
    level->SetTargetID(3, -1);
    // The level's limits are brought onto the same scale: (11 - 10) / 5 = 0.2 and (13 - 10) / 5 =
    // 0.6. Its size, which was not set before, is written as their difference, 0.4.
    ASSERT_TRUE(level->SetFloat(XJ_PF_LL_RANGE_MIN, 11.0f, false));
    ASSERT_TRUE(level->SetFloat(XJ_PF_LL_RANGE_MAX, 13.0f, false));
    // Another legend type keeps its range.
    XJPropertyGroupAPI* other = AddSub(group, 110, 5);
    other->SetTargetID(1, 1);
    ASSERT_TRUE(other->SetFloat(XJ_PF_CL_RANGE_MAX, 15.0f, false));

    TiXmlElement root("Case");
    ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, nullptr, scene.fs, &root, "Case001", -1))
        << AllTexts(exporter);
    EXPECT_EQ(generator->GetInt(XJ_PI_FG_TRANSFORMATION_RESULT_IDS, -1), 1);
    EXPECT_EQ(scalar->GetBool(XJ_PB_SA_AUTO_FULL_RANGE, 1), 0);
    EXPECT_FLOAT_EQ(legend->GetFloat(XJ_PF_CL_RANGE_MIN, -1), 0.0f);
    EXPECT_FLOAT_EQ(legend->GetFloat(XJ_PF_CL_RANGE_MAX, -1), 1.0f);
    EXPECT_FLOAT_EQ(level->GetFloat(XJ_PF_LL_RANGE_MIN, -1), 0.2f);
    EXPECT_FLOAT_EQ(level->GetFloat(XJ_PF_LL_RANGE_MAX, -1), 0.6f);
    EXPECT_FLOAT_EQ(level->GetFloat(XJ_PF_LL_SIZE, -1), 0.4f);
    EXPECT_FLOAT_EQ(other->GetFloat(XJ_PF_CL_RANGE_MAX, -1), 15.0f);
    EXPECT_TRUE(exporter.Close());
}

TEST(XJFxExport, AnnotationAnchorsNameTheWrittenNodes)
{
    SurfaceScene scene;
    XJPart* part = scene.fs->GetFrame(0)->GetPart(0);
    // The FEM quad gives element 0 with nodes 0 to 3, which the start anchor needs: it names an
    // element and one of its nodes instead of a display node.
    part->SetDataFEMPart(MakeFEMPart({XJET_Quad}));
    XJFxExport exporter;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    ASSERT_TRUE(exporter.Create(mem.Get()));

    XJPropertyGroupAPI group;
    // A note on display node 3 and a distance from node 2 of element 0
    // (display node 2) to display node 5, which no polygon uses.
    XJPropertyGroupAPI* note = AddSub(group, 123, 1);
    note->SetTargetID(2, 1);
    ASSERT_TRUE(note->SetInt(XJ_PI_AN_NOTE_ANC_TYPE, 1, false));
    ASSERT_TRUE(note->SetPartItem(XJ_PA_AN_NOTE_ANC_PART_ITEM, XJPartItem(1, 4, 1, 9, 3), false));
    XJPropertyGroupAPI* distance = AddSub(group, 123, 2);
    distance->SetTargetID(2, 2);
    ASSERT_TRUE(distance->SetInt(XJ_PI_AN_DIST_ANCSTART_TYPE, 5, false));
    ASSERT_TRUE(distance->SetPartItem(XJ_PA_AN_DIST_ANCSTART_PART_ITEM,
                                      XJPartItem(1, 4, 1, 9, 0, 2), false));
    ASSERT_TRUE(distance->SetInt(XJ_PI_AN_DIST_ANCEND_TYPE, 1, false));
    ASSERT_TRUE(distance->SetPartItem(XJ_PA_AN_DIST_ANCEND_PART_ITEM,
                                      XJPartItem(1, 4, 1, 9, 5), false));

    TiXmlElement root("Case");
    ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, nullptr, scene.fs, &root, "Case001", -1))
        << AllTexts(exporter);
    // The polygons use display nodes 1 to 4, written as nodes 0 to 3.
    const XJPartItem noted = note->FindValue(XJ_PA_AN_NOTE_ANC_PART_ITEM)->GetPartItem();
    // Three results of the renumbering are checked. Display node 3 is written node 2. The element
    // node is resolved to display node 2 and thus to written node 1, and its anchor type changes
    // to the one for nodes. Display node 5 was not written, so its index becomes -1.
    EXPECT_EQ(noted.itemIndex, 2);
    EXPECT_EQ(noted.modelID, 1);
    const XJPartItem start = distance->FindValue(XJ_PA_AN_DIST_ANCSTART_PART_ITEM)->GetPartItem();
    EXPECT_EQ(distance->GetInt(XJ_PI_AN_DIST_ANCSTART_TYPE, -1), 1);
    EXPECT_EQ(start.itemIndex, 1);
    const XJPartItem end = distance->FindValue(XJ_PA_AN_DIST_ANCEND_PART_ITEM)->GetPartItem();
    EXPECT_EQ(end.itemIndex, -1);
    EXPECT_TRUE(exporter.Close());
}

TEST(XJFxExport, FaceNodeResultsOnPolygonsAreRefused)
{
    SurfaceScene scene;
    XJPart* part = scene.fs->GetFrame(0)->GetPart(0);
    // The mapping is changed in the data and in the metadata so that the two agree. The refusal
    // then comes from the mapping itself and not from a mismatch between them.
    part->GetScalarResult()->GetDataPartResult()->SetMapping(XJ_RM_PER_ELEMENT_FACE_NODE);
    scene.manager.GetDatabases()[0]->GetMetaData()->m_apScalarInfo[0]->m_mappingType =
        XJ_RM_PER_ELEMENT_FACE_NODE;
    scene.fs->GetPartAttributes(0)->m_fringes.m_iFringesType = 0;
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().DetectOutlineOnly = false;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), -1);
    EXPECT_EQ(Code(exporter), 2002);
    EXPECT_NE(AllTexts(exporter).find(
                  "Export of element surface or element surface node results are not supported"),
              std::string::npos)
        << AllTexts(exporter);
}

TEST(XJFxExport, EachCaseOfAReusedDatabaseKeepsItsVisibility)
{
    Scene scene({1}, 1, {4, 4, 2}, 1);
    // The FEM part gets ID 1 to match the part identity, and it is added to the model's geometry,
    // because visibility values are looked up in the frame's data state and not on the displayed
    // part.
    scene.femParts[0]->SetID(1);
    XJRef<XJDataPartVisibilityResult> flags(new XJDataPartVisibilityResult);
    XJUbyteArray* shown = new XJUbyteArray;
    for (unsigned char f : {1, 1, 1})
        shown->Add(f);
    flags->SetVisibilityArray(shown);
    XJDataFEMModel* model = scene.fs->GetFrame(0)->GetDataState()->GetFEMModel(0);
    ASSERT_GE(model->GetGeometry()->AddPart(scene.femParts[0].Get()), 0);
    XJDataVisibilityResult* visibility = new XJDataVisibilityResult;
    visibility->SetID(0);
    ASSERT_TRUE(visibility->SetNumParts(1));
    ASSERT_TRUE(visibility->SetPartResult(0, flags.Get()));
    ASSERT_GE(model->AddVisibilityResult(visibility), 0);
    XJDataResultInfo* info = new XJDataResultInfo;
    info->m_iID = 0;
    info->m_sName = "Failed";
    info->m_resultType = 3;
    info->m_mappingType = XJ_RM_PER_ELEMENT;
    scene.manager.GetDatabases()[0]->GetMetaData()->m_apVisibilityResultInfo.Add(info);
    scene.fs->GetFrameGenerator()->SetVisibilityResultID(0);

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
    (*shown)[1] = 0;
    (*shown)[2] = 0;
    // The flags were changed in place between the two exports, from 1, 1, 1 to 1, 0, 0. The mesh
    // is the same, so the database is reused, but overwriting the first case's flags would change
    // what that case shows.
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());

    Reader reader(mem.Get(), 0);
    // The vector is indexed by result ID, and the file uses 1 and 2, so slot 0 stays empty. The
    // blocks can come in any order.
    std::vector<std::vector<float>> byID(3);
    for (int b = 0; b < reader.database.GetNumBlocks(XJFX_BLOCK_RESULTS); ++b)
    {
        auto* block = dynamic_cast<XJFxResultBlock*>(reader.database.GetBlock(XJFX_BLOCK_RESULTS, b));
        ASSERT_NE(block, nullptr);
        ASSERT_TRUE(block->ReadBlock());
        const int id = block->GetResultID().resultID;
        ASSERT_EQ(block->GetResultType(), 3);
        ASSERT_TRUE(id == 1 || id == 2) << id;
        ASSERT_NE(block->FindState(1), nullptr);
        byID[size_t(id)] = Scalars(mem.Get(), block->FindState(1)->BlockIDs[0]);
    }
    EXPECT_EQ(byID[1], (std::vector<float>{1, 1, 1}));
    EXPECT_EQ(byID[2], (std::vector<float>{1, 0, 0}));
    // Each case's properties name its own visibility.
    for (int c = 1; c <= 2; ++c)
    {
        // The stored result ID is checked per case, since two visibility results in one database
        // help only if each case points to its own. Groups of type 114 hold the frame generator's
        // settings.
        XJPropertyGroupAPI stored;
        ASSERT_TRUE(reader.access.ReadDataProperties(XJString::Format("Case%.3d\\Properties.xml", c),
                                                     &stored));
        int named = -1;
        for (int i = 0; i < stored.GetNumSubGroups(); ++i)
        {
            auto* sub = dynamic_cast<XJPropertyGroupAPI*>(stored.GetSubGroup(i));
            if (sub && sub->GetGroupType() == 114)
                named = sub->GetInt(XJ_PI_FG_VISIBILITY_RESULT_ID, -1);
        }
        EXPECT_EQ(named, c) << c;
    }
}

TEST(XJFxExport, EachCaseOfAReusedDatabaseKeepsItsPartMatrices)
{
    Scene scene({1}, 1);
    MovePartZero(scene, true);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 1) << AllTexts(exporter);
    XJMatrix4 m;
    // The second matrix moves the part by 7 instead of 5. Mesh and states are unchanged and the
    // database is reused, so the difference must lead to a second transformation result.
    m.SetIdentity();
    m.Translate(XJVector(0, 0, 7));
    ASSERT_TRUE(scene.fs->GetFrame(0)->GetPart(0)->SetTransformationMatrix(&m));
    ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());

    std::vector<Moves> moves = ReadMoves(mem.Get());
    ASSERT_EQ(moves.size(), 2u);
    // The results are sorted by ID, as the order of the blocks is not what is being tested.
    std::sort(moves.begin(), moves.end(),
              [](const Moves& a, const Moves& b) { return a.resultID < b.resultID; });
    EXPECT_EQ(moves[0].resultID, 1);
    EXPECT_EQ(moves[1].resultID, 2);
    ASSERT_EQ(moves[0].origins.size(), 1u);
    ASSERT_EQ(moves[1].origins.size(), 1u);
    EXPECT_FLOAT_EQ(moves[0].origins[0].z, 5.0f);
    EXPECT_FLOAT_EQ(moves[1].origins[0].z, 7.0f);
    Reader reader(mem.Get(), 0);
    for (int c = 1; c <= 2; ++c)
    {
        XJPropertyGroupAPI stored;
        ASSERT_TRUE(reader.access.ReadDataProperties(XJString::Format("Case%.3d\\Properties.xml", c),
                                                     &stored));
        int named = -1;
        for (int i = 0; i < stored.GetNumSubGroups(); ++i)
        {
            auto* sub = dynamic_cast<XJPropertyGroupAPI*>(stored.GetSubGroup(i));
            if (sub && sub->GetGroupType() == 114)
                named = sub->GetInt(XJ_PI_FG_TRANSFORMATION_RESULT_IDS, -1);
        }
        // Case 1 names result 1 and case 2 names result 2. If the second case named the first
        // result, it would show the part at 5.
        EXPECT_EQ(named, c) << c;
    }
}

// A later case of the same source with more frames, its parts moved as the
// earlier case's: the reused result 1 gains the states it lacked, so every
// frame of the later case shows its parts moved.
TEST(XJFxExport, AReusedPartTransformationResultGainsTheStatesItLacked)
{
    // The two scenes are separate but have the same source and the same matrix for frame 1. The
    // second one adds frame 2, whose state result 1 does not know yet.
    Scene first({1}, 1);
    MovePartZero(first, true);
    Scene later({1, 2}, 1);
    MovePartZero(later, true);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_TRUE(exporter.Create(mem.Get()));
    ASSERT_EQ(exporter.AddCase(&first.view, nullptr, 0, true), 1) << AllTexts(exporter);
    ASSERT_EQ(exporter.AddCase(&later.view, nullptr, 0, true), 2) << AllTexts(exporter);
    ASSERT_TRUE(exporter.Close());
    const std::vector<Moves> moves = ReadMoves(mem.Get());
    // One result is enough because the matrices agree where both cases have a state. The missing
    // state is added to it; had the matrices differed, a second result would have been needed, as
    // in the test above.
    ASSERT_EQ(moves.size(), 1u);
    EXPECT_EQ(moves[0].resultID, 1);
    EXPECT_EQ(moves[0].states, (std::vector<int>{1, 2}));
    ASSERT_EQ(moves[0].origins.size(), 2u);
    EXPECT_FLOAT_EQ(moves[0].origins[0].z, 5.0f);
    EXPECT_FLOAT_EQ(moves[0].origins[1].z, 5.0f);
}

namespace test_xjfx_export
{
// A derived-object part: a quad at height z over four nodes carrying
// value, value + 1, ... per node and, when asked, the vector (1, 2, 3).
XJPart* DerivedQuad(int type, float z, float value, bool withVector)
{
    // Face set, nodes and values are all built per call, so no two derived parts share data. The
    // height z and the first value tell the parts apart once they are read back.
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    const int quad[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    XJRef<XJDisplayNodes> nodes(new XJDisplayNodes);
    XJNodes* n = new XJNodes;
    n->AddNode(XJVector(0, 0, z));
    n->AddNode(XJVector(1, 0, z));
    n->AddNode(XJVector(1, 1, z));
    n->AddNode(XJVector(0, 1, z));
    nodes->SetNodes(n);
    XJPart* part = new XJPart(type);
    part->SetPartIFS(ifs.Get());
    part->SetDisplayNodes(nodes.Get());
    XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
    values->SetMapping(XJ_RM_PER_NODE);
    const float v[4] = {value, value + 1, value + 2, value + 3};
    values->AddValues(v, 4);
    XJRef<XJPartScalarResult> fringes(new XJPartScalarResult);
    // The fringes belong to result 0 and the optional vectors to result 3. A derived object
    // exports a result only if it maps it, so these IDs must fit the settings made in
    // DerivedScene.
    fringes->SetResultID(XJResultID(0, -1));
    fringes->SetDataPartResult(values.Get());
    part->SetScalarResult(fringes.Get());
    if (withVector)
    {
        XJRef<XJDataPartVectorResult> data(new XJDataPartVectorResult);
        data->SetMapping(XJ_RM_PER_NODE);
        for (int k = 0; k < 4; ++k)
            data->AddVector(XJVector(1, 2, 3));
        XJRef<XJPartVectorResult> vector(new XJPartVectorResult);
        vector->SetResultID(XJResultID(3, -1));
        vector->SetDataPartResult(data.Get());
        part->AddVectorResult(vector.Get());
    }
    return part;
}

// The surface scene with a shown cut plane (ID 5: one part, a 3 x 4 grid
// whose points are flagged 1, 0, 1, ...), a hidden one (ID 6: one part)
// and an iso-surface (ID 7: two parts with fringes and vectors).
struct DerivedScene : SurfaceScene
{
    DerivedScene()
    {
        // The managers hold the settings of the derived objects, and Add returns the position of
        // the new one. Visibility and mapped results are set before the frame is updated, as the
        // display objects are made from these settings.
        XJCutPlaneManager* planes = fs->GetCutPlaneManager();
        EXPECT_EQ(planes->Add(5), 0);
        EXPECT_EQ(planes->Add(6), 1);
        planes->SetMapScalarResultID(-1, XJResultID(0, -1));
        planes->GetList().GetPartAttributes(0)->m_draw.m_bVisible = true;
        planes->GetList().GetPartAttributes(0)->m_draw.m_iDrawStyle = 1;
        planes->GetList().GetPartAttributes(1)->m_draw.m_bVisible = false;
        XJIsoSurfaceManager* isos = fs->GetIsoSurfaceManager();
        EXPECT_EQ(isos->Add(7), 0);
        isos->GetIsoSurface(0)->SetMappedScalarResultID(XJResultID(0, -1));
        isos->GetIsoSurface(0)->SetMappedVectorResultID(XJResultID(3, -1));

        XJFrame* frame = fs->GetFrame(0);
        // The update creates one display object per list entry. Computing them is not part of this
        // test, so their parts and the grid are added by hand below.
        frame->UpdateCutPlanes(planes->GetList(), false, nullptr);
        frame->UpdateIsoSurfaces(isos->GetList(), false, nullptr);
        XJDisplayCutPlane* plane = frame->GetDisplayCutPlane(0);
        plane->AddPart(DerivedQuad(XJPart::kCutPlane, 1.0f, 20.0f, false));
        // The grid has 3 points in i and 4 in j, stored with i running fastest: point p lies at (p
        // % 3, p / 3). Point 7 is therefore (1, 2). It carries scalars but no vectors, and the
        // flags alternate so that a shift by one would show.
        XJCutPlaneGrid* grid = new XJCutPlaneGrid(3, 4, true, false);
        for (int p = 0; p < 12; ++p)
        {
            grid->m_pPoints[p] = XJVector(float(p % 3), float(p / 3), 1);
            grid->m_pValid[p] = p % 2 == 0;
            grid->m_pScalars[p] = 100.0f + p;
        }
        plane->SetGrid(grid);
        frame->GetDisplayCutPlane(1)->AddPart(DerivedQuad(XJPart::kCutPlane, 2.0f, 30.0f, false));
        XJDisplayIsoSurface* iso = frame->GetDisplayIsoSurface(0);
        iso->AddPart(DerivedQuad(XJPart::kIsoSurface, 3.0f, 40.0f, true));
        iso->AddPart(DerivedQuad(XJPart::kIsoSurface, 4.0f, 50.0f, true));
    }
};

XJFxPrecomputedItemBlock* FindItem(Reader& reader, int type, int itemID)
{
    // Items are found by type and ID and not by block number, which depends on what else was
    // exported. The block has to be read before its type is known, and the IDs 1 to 8 are more
    // than these scenes write.
    for (int id = 1; id <= 8; ++id)
    {
        auto* block = dynamic_cast<XJFxPrecomputedItemBlock*>(
            reader.database.FindBlock(XJFX_BLOCK_PRECOMPUTED_ITEM, id));
        if (block && block->ReadBlock() && block->GetItemType() == type &&
            block->GetItemID() == itemID)
            return block;
    }
    ADD_FAILURE() << "no item " << itemID << " of type " << type;
    return nullptr;
}

std::vector<XJVector> NodesOf(Reader& reader, int blockID)
{
    // Positions are copied, so the result does not depend on the block. A missing block is
    // reported by Find and gives an empty vector, which the callers' size checks then reject.
    auto* block = reader.Find<XJFxNodeBlock>(XJFX_BLOCK_NODES, blockID);
    if (!block)
        return {};
    const XJVectorArray& v = *block->GetCoordinates();
    return std::vector<XJVector>(v.GetData(), v.GetData() + v.GetNumItems());
}
} // namespace test_xjfx_export

TEST(XJFxExport, CutPlanesTravelWithTheirGrids)
{
    DerivedScene scene;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    Reader reader(mem.Get(), 0);
    XJFxPrecomputedItemBlock* shown = FindItem(reader, XJFX_PRECOMPUTED_CUTPLANE, 5);
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->GetCaseID(), 1);
    ASSERT_EQ(shown->GetNumStates(), 1);
    const XJFxPrecomputedItemState* state = shown->GetState(0);
    EXPECT_EQ(state->ID, 4);
    ASSERT_EQ(state->Parts.GetNumItems(), 1);
    const XJFxPrecomputedItemPart* part = state->Parts[0];
    // Nodes and face set of a derived part share one block ID, n. The later checks are relative to
    // n and to the first result block r, because the absolute numbers depend on how many blocks
    // the model itself needed.
    const int n = part->NodeBlockID;
    EXPECT_EQ(part->IFSBlockID, n);
    const std::vector<XJVector> nodes = NodesOf(reader, n);
    ASSERT_EQ(nodes.size(), 4u);
    EXPECT_EQ(nodes[2].x, 1.0f);
    EXPECT_EQ(nodes[2].z, 1.0f);
    const int r = part->FringesResultBlockID;
    int mapTo = -1;
    EXPECT_EQ(Scalars(mem.Get(), r, &mapTo), (std::vector<float>{20, 21, 22, 23}));
    EXPECT_EQ(mapTo, n);
    EXPECT_EQ(part->FringesResultMapping, int(XJ_RM_PER_NODE));
    EXPECT_EQ(part->ContourLinesResultBlockID, -1);
    EXPECT_EQ(part->VectorResultBlockID, -1);

    // The grid follows the part: points, flags and scalars over the grid's
    // own node block.
    EXPECT_EQ(state->GridNodeBlockID, n + 1);
    // The sizes are stored next to the block IDs, since the grid's points are a plain list of 3 *
    // 4 = 12. Without them the reader could not tell 3 by 4 from 4 by 3.
    EXPECT_EQ(state->NumI, 3);
    EXPECT_EQ(state->NumJ, 4);
    const std::vector<XJVector> points = NodesOf(reader, n + 1);
    ASSERT_EQ(points.size(), 12u);
    EXPECT_EQ(points[7].x, 1.0f);
    EXPECT_EQ(points[7].y, 2.0f);
    EXPECT_EQ(state->ComputedResultBlockID, r + 1);
    EXPECT_EQ(Scalars(mem.Get(), r + 1, &mapTo),
              (std::vector<float>{1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(mapTo, n + 1);
    EXPECT_EQ(state->GridScalarResultBlockID, r + 2);
    // The scalars were set to 100 + p, so the last of the twelve is 111. The grid has no vectors,
    // and its vector block is -1.
    const std::vector<float> sampled = Scalars(mem.Get(), r + 2);
    ASSERT_EQ(sampled.size(), 12u);
    EXPECT_EQ(sampled[11], 111.0f);
    EXPECT_EQ(state->GridVectorResultBlockID, -1);

    // A hidden cut plane keeps its state, without parts.
    XJFxPrecomputedItemBlock* hidden = FindItem(reader, XJFX_PRECOMPUTED_CUTPLANE, 6);
    ASSERT_NE(hidden, nullptr);
    ASSERT_EQ(hidden->GetNumStates(), 1);
    EXPECT_EQ(hidden->GetState(0)->ID, 4);
    EXPECT_EQ(hidden->GetState(0)->Parts.GetNumItems(), 0);
    EXPECT_EQ(hidden->GetState(0)->GridNodeBlockID, -1);
}

TEST(XJFxExport, IsoSurfacePartsTakeConsecutiveBlocks)
{
    DerivedScene scene;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    Reader reader(mem.Get(), 0);
    XJFxPrecomputedItemBlock* iso = FindItem(reader, XJFX_PRECOMPUTED_ISOSURFACE, 7);
    ASSERT_NE(iso, nullptr);
    ASSERT_EQ(iso->GetNumStates(), 1);
    const XJFxPrecomputedItemState* state = iso->GetState(0);
    ASSERT_EQ(state->Parts.GetNumItems(), 2);
    const XJFxPrecomputedItemPart* first = state->Parts[0];
    const XJFxPrecomputedItemPart* second = state->Parts[1];
    // Result blocks are taken part by part, fringes before vectors: r and r + 1 for the first
    // part, r + 2 and r + 3 for the second. Reading them all per part keeps the numbers in step
    // with the node blocks.
    const int r = first->FringesResultBlockID;
    EXPECT_EQ(first->VectorResultBlockID, r + 1);
    EXPECT_EQ(second->FringesResultBlockID, r + 2);
    EXPECT_EQ(second->VectorResultBlockID, r + 3);
    EXPECT_EQ(second->NodeBlockID, first->NodeBlockID + 1);
    // The second part was built with values from 50 and at height 4, which shows that its blocks
    // hold its own data and not a repetition of the first part's.
    EXPECT_EQ(Scalars(mem.Get(), r + 2), (std::vector<float>{50, 51, 52, 53}));
    const std::vector<XJVector> vectors = Vectors(mem.Get(), r + 3);
    ASSERT_EQ(vectors.size(), 4u);
    EXPECT_EQ(vectors[3].z, 3.0f);
    EXPECT_EQ(NodesOf(reader, second->NodeBlockID)[0].z, 4.0f);
    // The iso-surface's blocks follow those of the cut planes.
    XJFxPrecomputedItemBlock* hidden = FindItem(reader, XJFX_PRECOMPUTED_CUTPLANE, 6);
    ASSERT_NE(hidden, nullptr);
    EXPECT_GT(first->NodeBlockID, 0);
    EXPECT_GT(iso->GetBlockID(), hidden->GetBlockID());
}

TEST(XJFxExport, DerivedFringesWithoutALegendAreRefused)
{
    // The derived parts' fringes are stored against the legend of their
    // result; without it they would go out as undefined values.
    DerivedScene scene;
    // The legend is removed after the scene is complete, and the generator asks for no fringes, so
    // the failure can only come from the derived parts. With relative values each of them needs
    // the legend's range.
    scene.fs->GetColorLegendHandler()->DeleteLegend(0);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().RelativeValues = true;
    ASSERT_TRUE(exporter.Create(mem.Get()));
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), -1);
    EXPECT_EQ(Code(exporter), 1007);
    EXPECT_NE(AllTexts(exporter).find("No color legend found for scalar result"),
              std::string::npos)
        << AllTexts(exporter);
}

TEST(XJFxExport, ParticleTracesKeepPointsTimesAndRelativeScalars)
{
    DerivedScene scene;
    XJParticleTraceManager* traces = scene.fs->GetParticleTraceManager();
    EXPECT_EQ(traces->Add(8), 0);
    EXPECT_EQ(traces->Add(9), 1);
    traces->GetParticleTrace(0)->SetMapScalarID(XJResultID(0, -1));
    // This call creates the display traces, one per trace setting. The first one is then filled by
    // hand with three points, while the second stays empty to cover the case of nothing to write.
    ASSERT_TRUE(scene.fs->ComputeParticleTraces(nullptr, false, nullptr));
    XJFrame* frame = scene.fs->GetFrame(0);
    ASSERT_EQ(frame->GetNumDisplayParticleTraces(), 2);
    XJDisplayParticleTrace* first = frame->GetDisplayParticleTrace(0);
    XJVectorArray points;
    XJFloatArray times;
    XJFloatArray scalars;
    for (int p = 0; p < 3; ++p)
    {
        points.SetGrow(p, XJVector(float(p), 7, 0));
        times.SetGrow(p, 0.5f * p);
        scalars.SetGrow(p, 10.0f + 2.5f * p);
    }
    // The times are 0, 0.5 and 1 and the scalars 10, 12.5 and 15. Against the legend over 10 to 15
    // the scalars also become 0, 0.5 and 1.
    ASSERT_TRUE(first->Set(points, &times, &scalars, nullptr));

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().RelativeValues = true;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    Reader reader(mem.Get(), 0);
    XJFxPrecomputedItemBlock* one = FindItem(reader, XJFX_PRECOMPUTED_PARTICLETRACE, 8);
    XJFxPrecomputedItemBlock* two = FindItem(reader, XJFX_PRECOMPUTED_PARTICLETRACE, 9);
    ASSERT_NE(one, nullptr);
    ASSERT_NE(two, nullptr);
    ASSERT_EQ(one->GetNumStates(), 1);
    ASSERT_EQ(two->GetNumStates(), 1);
    // A trace is stored per state without parts. Its points form a node block, and the times and
    // mapped values lie in result blocks with one entry per point.
    const XJFxPrecomputedItemState* s = one->GetState(0);
    EXPECT_EQ(s->ID, 4);
    EXPECT_EQ(s->Parts.GetNumItems(), 0);
    // One Nodes block per frame: the next trace starts one frame later.
    EXPECT_EQ(two->GetState(0)->PositionNodeBlockID, s->PositionNodeBlockID + 1);
    const std::vector<XJVector> nodes = NodesOf(reader, s->PositionNodeBlockID);
    ASSERT_EQ(nodes.size(), 3u);
    EXPECT_EQ(nodes[2].x, 2.0f);
    EXPECT_EQ(nodes[2].y, 7.0f);
    int mapTo = 0;
    EXPECT_EQ(Scalars(mem.Get(), s->TimeResultBlockID, &mapTo), (std::vector<float>{0, 0.5f, 1}));
    // The time values name no block to map to, hence -1. The state entry is what connects them
    // with the points.
    EXPECT_EQ(mapTo, -1);
    // Relative to the legend over 10 to 15.
    EXPECT_EQ(Scalars(mem.Get(), s->TraceScalarResultBlockID),
              (std::vector<float>{0, 0.5f, 1}));
    EXPECT_EQ(s->TraceScalarResultBlockID, s->TimeResultBlockID + 1);
    EXPECT_EQ(s->TraceVectorResultBlockID, -1);
    // An empty trace still has its Nodes block and values blocks, empty.
    EXPECT_TRUE(NodesOf(reader, two->GetState(0)->PositionNodeBlockID).empty());
    const int emptyTimes = two->GetState(0)->TimeResultBlockID;
    EXPECT_GT(emptyTimes, s->TraceScalarResultBlockID);
    EXPECT_TRUE(Scalars(mem.Get(), emptyTimes).empty());
}

TEST(XJFxExport, CutPlanesAndIsoSurfacesReadBackThroughTheInterface)
{
    DerivedScene scene;
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), 1, meta));
    EXPECT_EQ(meta.m_bPreComputedFeatures, 1);
    XJFrameSet frameSet;
    frameSet.SetID(12);
    // The interface finds the exported items of a case through the frame set that shows it. This
    // frame set has ID 12, so it must be told that case 1 belongs to it before any item is asked
    // for.
    xjfx.MapCaseToFrameSet(1, 12);
    XJFrame frame;
    frame.SetFrameSet(&frameSet);

    // The settings object says which item is wanted, by its ID 5, and which results it maps. The
    // fringes are attached because the mapped result 0 is named here as well.
    XJCutPlane settings;
    settings.SetID(5);
    settings.SetMappedScalarResultID(XJResultID(0, -1));
    XJDisplayCutPlane plane;
    // The state is 4, and the argument 2 is the ID the first part gets, so that loaded parts can
    // be numbered after those a frame already has.
    ASSERT_TRUE(xjfx.GetCutPlane(&frame, &settings, 4, 2, &plane)) << AllTexts(xjfx);
    ASSERT_EQ(plane.GetNumParts(), 1);
    const XJPart* part = plane.GetPart(0);
    EXPECT_EQ(part->GetID(), 2);
    EXPECT_EQ(part->GetPartIFS()->GetNumPolygons(), 1);
    const XJNodes* nodes = XJDisplayNodes::GetNodes(part->GetDisplayNodes());
    ASSERT_NE(nodes, nullptr);
    ASSERT_EQ(nodes->GetNumNodes(), 4);
    EXPECT_EQ(nodes->GetCoordinates()[2].x, 1.0f);
    const XJDataPartScalarResult* fringes = part->GetScalarResult()->GetDataPartResult();
    ASSERT_NE(fringes, nullptr);
    const XJFloatArray* values = fringes->GetValuesForMapping(XJ_RM_PER_NODE);
    ASSERT_NE(values, nullptr);
    ASSERT_EQ(values->GetNumItems(), 4);
    EXPECT_EQ((*values)[3], 23.0f);
    const XJCutPlaneGrid* grid = plane.GetGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->m_iNumI, 3);
    EXPECT_EQ(grid->m_iNumJ, 4);
    // The flags alternate from 1, so even points are valid and odd ones are not. They come back as
    // truth values, though the file stores them as numbers.
    EXPECT_TRUE(grid->m_pValid[10]);
    EXPECT_FALSE(grid->m_pValid[11]);
    EXPECT_EQ(grid->m_pPoints[7].y, 2.0f);
    ASSERT_NE(grid->m_pScalars, nullptr);
    EXPECT_EQ(grid->m_pScalars[11], 111.0f);

    // A state the item was not exported for.
    XJDisplayCutPlane missing;
    EXPECT_FALSE(xjfx.GetCutPlane(&frame, &settings, 99, 0, &missing));
    EXPECT_NE(AllTexts(xjfx).find("Cutplane (ID 5) not defined for state ID 99"),
              std::string::npos)
        << AllTexts(xjfx);
    EXPECT_EQ(xjfx.GetErrorCode(true), 1257);

    XJIsoSurface iso;
    iso.SetID(7);
    iso.SetMappedScalarResultID(XJResultID(0, -1));
    iso.SetMappedVectorResultID(XJResultID(3, -1));
    XJDisplayIsoSurface isoSurface;
    ASSERT_TRUE(xjfx.GetIsoSurface(&frame, &iso, 4, 0, &isoSurface)) << AllTexts(xjfx);
    // Both parts come back in order. The second one has its own height, fringes and vector result,
    // so the result blocks were joined to the right part.
    ASSERT_EQ(isoSurface.GetNumParts(), 2);
    const XJPart* second = isoSurface.GetPart(1);
    EXPECT_EQ(XJDisplayNodes::GetNodes(second->GetDisplayNodes())->GetCoordinates()[0].z, 4.0f);
    ASSERT_EQ(second->GetNumVectorResults(), 1);
    EXPECT_EQ(second->GetVectorResult(0)->GetResultID().resultID, 3);
    const XJDataPartScalarResult* isoFringes = second->GetScalarResult()->GetDataPartResult();
    EXPECT_EQ((*isoFringes->GetValuesForMapping(XJ_RM_PER_NODE))[0], 50.0f);

    // A grid whose size is not its point count is refused before anything
    // is allocated for it.
    auto* block = xjfx.GetPrecomputedItemBlock(XJFX_PRECOMPUTED_CUTPLANE, 5, 12);
    ASSERT_NE(block, nullptr);
    // The stored sizes are changed in the block the interface holds. 100000 * 100000 is
    // 10,000,000,000, more than a 32-bit integer can hold, so the product must be formed in a
    // wider type when it is compared with the 12 points.
    block->GetState(0)->NumI = 100000;
    block->GetState(0)->NumJ = 100000;
    XJDisplayCutPlane forged;
    EXPECT_FALSE(xjfx.GetCutPlane(&frame, &settings, 4, 0, &forged));
    EXPECT_EQ(xjfx.GetErrorCode(true), 1252);
    EXPECT_EQ(forged.GetGrid(), nullptr);
    // 4 by 3 also gives 12 points and is accepted, as the check concerns the number of points
    // alone. 0 by 12 gives no points and is refused like the first size.
    block->GetState(0)->NumI = 4;
    block->GetState(0)->NumJ = 3;
    EXPECT_TRUE(xjfx.GetCutPlane(&frame, &settings, 4, 0, &forged)) << AllTexts(xjfx);
    block->GetState(0)->NumI = 0;
    block->GetState(0)->NumJ = 12;
    XJDisplayCutPlane empty;
    EXPECT_FALSE(xjfx.GetCutPlane(&frame, &settings, 4, 0, &empty));
    EXPECT_EQ(xjfx.GetErrorCode(true), 1252);
}

TEST(XJFxExport, ParticleTracesReadBackThroughTheInterface)
{
    DerivedScene scene;
    // The scene's trace has times but no scalars or vectors. Times are optional in a trace, and
    // the reader has to bring them back when they were stored.
    XJParticleTraceManager* traces = scene.fs->GetParticleTraceManager();
    EXPECT_EQ(traces->Add(8), 0);
    ASSERT_TRUE(scene.fs->ComputeParticleTraces(nullptr, false, nullptr));
    XJVectorArray points;
    XJFloatArray times;
    for (int p = 0; p < 3; ++p)
    {
        points.SetGrow(p, XJVector(float(p), 7, 0));
        times.SetGrow(p, 0.5f * p);
    }
    ASSERT_TRUE(scene.fs->GetFrame(0)->GetDisplayParticleTrace(0)->Set(points, &times, nullptr,
                                                                       nullptr));
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), 1, meta));
    XJFrameSet frameSet;
    // The frame set has ID 1, the same as the case, and no mapping is set. That is enough for the
    // interface to find the items of case 1.
    frameSet.SetID(1);
    XJFrame frame;
    frame.SetFrameSet(&frameSet);
    XJParticleTrace settings;
    settings.SetID(8);
    XJDisplayParticleTrace trace;
    ASSERT_TRUE(xjfx.GetParticleTrace(&frame, &settings, 4, &trace)) << AllTexts(xjfx);
    ASSERT_EQ(trace.GetNumPoints(), 3);
    EXPECT_EQ(trace.GetPoints()[2].x, 2.0f);
    ASSERT_TRUE(trace.HasTimes());
    EXPECT_EQ(trace.GetPointTime(2), 1.0f);

    // Times that do not match the points are refused.
    auto* block = xjfx.GetPrecomputedItemBlock(XJFX_PRECOMPUTED_PARTICLETRACE, 8, 1);
    ASSERT_NE(block, nullptr);
    auto* timesBlock = dynamic_cast<XJFxResultValuesBlock*>(xjfx.GetActiveDatabase()->FindBlock(
        XJFX_BLOCK_RESULT_VALUES, block->GetState(0)->TimeResultBlockID));
    ASSERT_NE(timesBlock, nullptr);
    // A fourth time is added to the stored values while the trace has three points. The reader
    // must notice the difference and leave the trace empty, instead of giving some points a time
    // and others none.
    XJFloatArray* stored = timesBlock->GetFloatValues();
    ASSERT_TRUE(stored->SetGrow(stored->GetNumItems(), 9.0f));
    XJDisplayParticleTrace damaged;
    EXPECT_FALSE(xjfx.GetParticleTrace(&frame, &settings, 4, &damaged));
    EXPECT_EQ(xjfx.GetErrorCode(true), 1252);
    EXPECT_EQ(damaged.GetNumPoints(), 0);
}

TEST(XJFxExport, CutSurfacePartWithoutFaceSetNamesNoFaceSetBlock)
{
    DerivedScene scene;
    XJCutSurfaceManager* surfaces = scene.fs->GetCutSurfaceManager();
    EXPECT_EQ(surfaces->Add(11), 0);
    XJFrame* frame = scene.fs->GetFrame(0);
    frame->UpdateCutSurfaces(surfaces->GetList(), false, nullptr);
    // The part has nodes and fringes, but its face set is taken away. It is still written, and the
    // missing face set has to be recorded as -1; naming the block ID shared with the nodes would
    // point to a block that is not there.
    XJPart* bare = DerivedQuad(XJPart::kCutSurface, 5.0f, 0.0f, false);
    bare->SetPartIFS(nullptr);
    frame->GetDisplayCutSurface(0)->AddPart(bare);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    Reader reader(mem.Get(), 0);
    XJFxPrecomputedItemBlock* item = FindItem(reader, XJFX_PRECOMPUTED_CUTSURFACE, 11);
    ASSERT_NE(item, nullptr);
    ASSERT_EQ(item->GetState(0)->Parts.GetNumItems(), 1);
    const XJFxPrecomputedItemPart* part = item->GetState(0)->Parts[0];
    EXPECT_EQ(part->IFSBlockID, -1);
    EXPECT_EQ(NodesOf(reader, part->NodeBlockID).size(), 4u);
    EXPECT_EQ(reader.database.FindBlock(XJFX_BLOCK_INDEXED_FACE_SET, part->NodeBlockID), nullptr);
    // Fringes not mapped by the cut surface are not written.
    EXPECT_EQ(part->FringesResultBlockID, -1);
}

TEST(XJFxExport, StoredVectorScaleAndAnimationFollowTheFile)
{
    SurfaceScene scene;
    // Vectors of length 5 on result 3; the view drew them at the automatic
    // factor 20 * 0.5 / 5 = 2.
    XJRef<XJDataPartVectorResult> data(new XJDataPartVectorResult);
    // One vector of the six has length 5 and the rest have length 1, so the largest length is 5.
    // UpdateRanges has to run for the result to know it.
    data->SetMapping(XJ_RM_PER_NODE);
    for (int k = 0; k < 6; ++k)
        data->AddVector(k == 2 ? XJVector(3, 4, 0) : XJVector(0, 1, 0));
    data->UpdateRanges();
    XJRef<XJPartVectorResult> vector(new XJPartVectorResult);
    vector->SetResultID(XJResultID(3, -1));
    vector->SetDataPartResult(data.Get());
    scene.fs->GetFrame(0)->GetPart(0)->AddVectorResult(vector.Get());
    XJVectorSettings* settings = new XJVectorSettings;
    ASSERT_TRUE(settings->SetResultID(XJResultID(3, -1)));
    ASSERT_TRUE(settings->SetMaxVectorModelExtentRatio(0.5f));
    XJBoundingBox box;
    // The box measures 20 in its longest direction. With a ratio of 0.5 the longest vector should
    // be drawn 10 long, which gives the automatic factor 10 / 5 = 2.
    box.Set(0, 0, 0, 20, 1, 1);
    ASSERT_TRUE(settings->ComputeAutoScaleFactor(5.0f, box));
    ASSERT_TRUE(scene.fs->AddVectorSettings(settings));

    struct Case
    {
        bool relative;
        bool autoScale;
        int resultID;
        float scale;
        float expectedScale;
        float expectedClampMax;
    } cases[] = {
        // Automatic scale frozen, times the largest length when relative.
        {false, true, 3, 7.0f, 2.0f, 10.0f},
        {true, true, 3, 7.0f, 10.0f, 2.0f},
        // A fixed scale changes only for relative vectors.
        {false, false, 3, 0.5f, 0.5f, 10.0f},
        {true, false, 3, 0.5f, 2.5f, 2.0f},
        // A result the frame set has no settings or values for: the
        // automatic scale is only switched off.
        {true, true, 8, 7.0f, 7.0f, 10.0f},
    };
    for (const Case& c : cases)
    {
        XJFxExport exporter;
        exporter.GetSettings().RelativeValues = c.relative;
        XJPropertyGroupAPI group;
        XJPropertyGroupAPI* vs = AddSub(group, 109, 1);
        vs->SetTargetID(1, c.resultID);
        vs->SetTargetID(2, -1);
        ASSERT_TRUE(vs->SetBool(XJ_PB_VA_AUTO_SCALE, c.autoScale ? 1 : 0, false));
        ASSERT_TRUE(vs->SetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR, c.scale, false));
        ASSERT_TRUE(vs->SetFloat(XJ_PF_VA_CLAMP_RANGE_MAX, 10.0f, false));
        TiXmlElement root("Case");
        ASSERT_TRUE(
            exporter.ModifyProperiesForExport(&group, &scene.view, scene.fs, &root, "Case001", -1))
            << AllTexts(exporter);
        // The label names the row in the failure message, as relative flag, automatic flag and
        // result ID written one after the other.
        const std::string label =
            std::to_string(c.relative) + std::to_string(c.autoScale) + std::to_string(c.resultID);
        EXPECT_EQ(vs->GetBool(XJ_PB_VA_AUTO_SCALE, 1), 0) << label;
        EXPECT_FLOAT_EQ(vs->GetFloat(XJ_PF_VA_VECTOR_SCALE_FACTOR, -1), c.expectedScale) << label;
        EXPECT_FLOAT_EQ(vs->GetFloat(XJ_PF_VA_CLAMP_RANGE_MAX, -1), c.expectedClampMax) << label;
    }

    // The animation runs on opening as asked, but only with something to
    // animate.
    for (int frames : {1, 3})
        for (bool start : {false, true})
        {
            // The four combinations of frame count and setting are tried. The stored property is 0
            // before the call, so the one case that gives 1, three frames with StartAnimOnOpen
            // set, comes from the export.
            ASSERT_TRUE(scene.view.GetAnimationControl()->SetNumAnimationFrames(frames));
            XJFxExport exporter;
            exporter.GetSettings().StartAnimOnOpen = start;
            XJPropertyGroupAPI group;
            XJPropertyGroupAPI* animation = AddSub(group, 103, 1);
            ASSERT_TRUE(animation->SetBool(XJAnimationControl::kRunningID, 0, false));
            TiXmlElement root("Case");
            ASSERT_TRUE(exporter.ModifyProperiesForExport(&group, &scene.view, scene.fs, &root,
                                                          "Case001", -1));
            EXPECT_EQ(animation->GetBool(XJAnimationControl::kRunningID, -1),
                      frames > 1 && start ? 1 : 0)
                << frames << start;
        }
}

TEST(XJFxExport, FirstOrderPolygonsReadBackWithTheirValues)
{
    for (int mapping : {XJ_RM_PER_NODE, XJ_RM_PER_ELEMENT})
    {
        SurfaceScene scene;
        // Two 8-node quadrilaterals around a 3-node beam; the view shows the
        // face of the first quadrilateral only.
        XJPart* part = scene.fs->GetFrame(0)->GetPart(0);
        XJRef<XJDataFEMPart> fem(MakeFEMPart({XJET_Quad8, XJET_Beam3, XJET_Quad8}));
        part->SetDataFEMPart(fem.Get());
        XJRef<XJPartIFS> ifs(new XJPartIFS);
        ASSERT_TRUE(ifs->Allocate(2, 11, true, 0, true, false, false));
        // The ring goes around the quad with corners and midpoints in turn, while the element
        // lists corners 0 to 3 first and midpoints 4 to 7 after them. First-order export must
        // therefore pick the corners by position and not take the first four entries of the ring.
        const int ring[8] = {0, 4, 1, 5, 2, 6, 3, 7}, beam[3] = {8, 9, 10};
        ifs->AddGrowPolygon(ring, 8, 0);
        ifs->AddGrowPolygon(beam, 3, 1);
        ifs->ComputeNumNodesPerPolygon();
        ifs->GetFaceNumbers()[0] = 0;
        // The beam's polygon belongs to no face and is marked so. The beam is written as an
        // element without faces, not because of this polygon.
        ifs->GetFaceNumbers()[1] = XJET_NoFace;
        part->SetPartIFS(ifs.Get());
        XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
        values->SetMapping(mapping);
        std::vector<float> v;
        // The part has 8 + 3 + 8 = 19 nodes and 3 elements, and one value is needed for each of
        // them. The value is ten times the index, so a stored value tells which node or element it
        // came from.
        for (int i = 0; i < (mapping == XJ_RM_PER_NODE ? 19 : 3); ++i)
            v.push_back(10.0f * float(i));
        values->AddValues(v.data(), int(v.size()));
        part->GetScalarResult()->SetDataPartResult(values.Get());
        scene.manager.GetDatabases()[0]->GetMetaData()->m_apScalarInfo[0]->m_mappingType = mapping;
        scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));

        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        XJFxExport exporter;
        exporter.GetSettings().FirstOrderNodesOnly = true;
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

        Reader reader(mem.Get(), 0);
        // Only the corners the shown face and the beam's ends use.
        std::vector<float> xs;
        for (const XJVector& p : NodesOf(reader, 1))
            xs.push_back(p.x);
        // A node's x is its index in the part, so the list shows which were kept: four corners of
        // the first quad and the two ends of the beam. The second quad shows no face, and its
        // nodes 11 to 18 are dropped.
        EXPECT_EQ(xs, (std::vector<float>{0, 1, 2, 3, 8, 10}));
        auto* elements = reader.Find<XJFxElementBlock>(XJFX_BLOCK_ELEMENTS, 1);
        ASSERT_NE(elements, nullptr);
        ASSERT_EQ(elements->GetNumElementGroups(), 2);
        const XJFxElementGroup* line = elements->GetElementGroup(0);
        const XJFxElementGroup* quad = elements->GetElementGroup(1);
        EXPECT_EQ(line->ElementType, XJET_Beam);
        EXPECT_EQ(quad->ElementType, XJET_Quad);
        ASSERT_EQ(line->Connectivity.GetNumItems(), 2);
        // Nodes 8 and 10 are the fifth and sixth that were kept, so the line refers to 4 and 5.
        // The line group stands before the quad group, and the element values below follow that
        // order.
        EXPECT_EQ(line->Connectivity[0], 4);
        EXPECT_EQ(line->Connectivity[1], 5);
        ASSERT_EQ(quad->Connectivity.GetNumItems(), 4);
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(quad->Connectivity[k], k);

        auto* results = reader.Find<XJFxResultBlock>(XJFX_BLOCK_RESULTS, 1);
        ASSERT_NE(results, nullptr);
        ASSERT_NE(results->FindState(4), nullptr);
        ASSERT_EQ(results->FindState(4)->BlockIDs.GetNumItems(), 1);
        const std::vector<float> stored = Scalars(mem.Get(), results->FindState(4)->BlockIDs[0]);
        if (mapping == XJ_RM_PER_NODE)
            EXPECT_EQ(stored, (std::vector<float>{0, 10, 20, 30, 80, 100}));
        else // the beam's value, then the quadrilateral's
            EXPECT_EQ(stored, (std::vector<float>{10, 0}));
    }
}

TEST(XJFxExport, FirstOrderPartShowingNothingGetsEmptyBlocks)
{
    SurfaceScene scene;
    XJPart* part = scene.fs->GetFrame(0)->GetPart(0);
    XJRef<XJDataFEMPart> fem(MakeFEMPart({XJET_Quad8}));
    part->SetDataFEMPart(fem.Get());
    // The face set shows no element face.
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    ASSERT_TRUE(ifs->Allocate(1, 3, true, 0, true, false, false));
    const int t[3] = {0, 1, 2};
    ifs->AddGrowPolygon(t, 3, 0);
    ifs->ComputeNumNodesPerPolygon();
    // The only polygon is marked as belonging to no face, and the part has no beams either.
    // Nothing of it is left to write in first-order form.
    ifs->GetFaceNumbers()[0] = XJET_NoFace;
    part->SetPartIFS(ifs.Get());
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    exporter.GetSettings().FirstOrderNodesOnly = true;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    // The geometry names blocks that exist, and the reader loads the part.
    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 4, geometry.Get()));
    ASSERT_EQ(geometry->GetNumParts(), 1);
    // The part is still there, with no nodes. If the exporter had skipped its blocks, the geometry
    // entry would name blocks that do not exist and the reader would fail.
    EXPECT_EQ(geometry->GetPart(0)->GetNumNodes(), 0);
}

TEST(XJFxExport, ElementModelCarriesTheResultsOfDerivedObjects)
{
    // Element model of one part with a cut plane mapping scalar 5 and a
    // particle trace along vector 7: neither is shown on the part, so both
    // come from the frame's data state.
    Scene scene({1}, 1, {4, 4, 2}, 1);
    // The FEM part gets ID 1 and is added to the state's geometry, so that the results in the data
    // state can be matched to the displayed part.
    scene.femParts[0]->SetID(1);
    XJDataFEMModel* model = scene.fs->GetFrame(0)->GetDataState()->GetFEMModel(0);
    ASSERT_GE(model->GetGeometry()->AddPart(scene.femParts[0].Get()), 0);
    XJRef<XJDataPartScalarResult> pressure(new XJDataPartScalarResult);
    pressure->SetMapping(XJ_RM_PER_ELEMENT);
    const float p[3] = {1.5f, 2.5f, 3.5f};
    pressure->AddValues(p, 3);
    XJDataScalarResult* scalar = new XJDataScalarResult;
    scalar->SetResultID(XJResultID(5, -1));
    ASSERT_GE(scalar->AddPartResult(pressure.Get()), 0);
    ASSERT_GE(model->AddScalarResult(scalar), 0);
    XJRef<XJDataPartVectorResult> velocity(new XJDataPartVectorResult);
    velocity->SetMapping(XJ_RM_PER_NODE);
    // Two quads and a triangle have 4 + 4 + 3 = 11 nodes, hence eleven vectors. x is the node
    // number and allows the last one to be recognised.
    for (int k = 0; k < 11; ++k)
        velocity->AddVector(XJVector(float(k), 0, 1));
    velocity->UpdateRanges();
    XJDataVectorResult* vector = new XJDataVectorResult;
    vector->SetResultID(XJResultID(7, -1));
    ASSERT_GE(vector->AddPartResult(velocity.Get()), 0);
    ASSERT_GE(model->AddVectorResult(vector), 0);
    XJDatabaseMetaData* meta = scene.manager.GetDatabases()[0]->GetMetaData();
    // Result 5 is described as a scalar per element and result 7 as a vector per node. The
    // description is needed because the exporter looks up name and mapping for whatever it writes.
    for (int kind : {0, 1})
    {
        XJDataResultInfo* info = new XJDataResultInfo;
        info->m_iID = kind == 0 ? 5 : 7;
        info->m_sName = kind == 0 ? "Pressure" : "Velocity";
        info->m_resultType = kind;
        info->m_mappingType = kind == 0 ? XJ_RM_PER_ELEMENT : XJ_RM_PER_NODE;
        (kind == 0 ? meta->m_apScalarInfo : meta->m_apVectorInfo).Add(info);
    }
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(0);
    legend->SetResultID(XJResultID(5, -1));
    legend->SetRange(XJFloatRange(1, 4), false);
    scene.fs->GetColorLegendHandler()->AddLegend(legend);
    XJCutPlaneManager* planes = scene.fs->GetCutPlaneManager();
    ASSERT_EQ(planes->Add(3), 0);
    // The generator selects no result at all. These two settings, the cut plane's scalar and the
    // trace's vector, are the only places that mention 5 and 7, so the exporter has to collect
    // result IDs from the derived objects too.
    planes->GetCutPlane(0)->SetMappedScalarResultID(XJResultID(5, -1));
    XJParticleTraceManager* traces = scene.fs->GetParticleTraceManager();
    ASSERT_EQ(traces->Add(8), 0);
    traces->GetParticleTrace(0)->SetTraceVectorID(XJResultID(7, -1));

    for (bool polygons : {false, true})
    {
        XJRef<XJZipMemFile> mem(new XJZipMemFile);
        XJFxExport exporter;
        ElementModel(exporter);
        exporter.GetSettings().PolygonModel = polygons;
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));

        Reader reader(mem.Get(), 0);
        std::vector<float> scalars;
        std::vector<XJVector> vectors;
        for (int b = 0; b < reader.database.GetNumBlocks(XJFX_BLOCK_RESULTS); ++b)
        {
            auto* block =
                dynamic_cast<XJFxResultBlock*>(reader.database.GetBlock(XJFX_BLOCK_RESULTS, b));
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock());
            // Each result must have state 1 with a single values block, as there is one part. Type
            // and ID together select the result, since scalars and vectors are numbered
            // separately.
            const XJFxStateBlockIDs* state = block->FindState(1);
            ASSERT_NE(state, nullptr);
            ASSERT_EQ(state->BlockIDs.GetNumItems(), 1);
            if (block->GetResultType() == 0 && block->GetResultID().resultID == 5)
                scalars = Scalars(mem.Get(), state->BlockIDs[0]);
            if (block->GetResultType() == 1 && block->GetResultID().resultID == 7)
                vectors = Vectors(mem.Get(), state->BlockIDs[0]);
        }
        // The polygon model writes what the parts show, which is neither.
        if (polygons)
        {
            EXPECT_TRUE(scalars.empty());
            EXPECT_TRUE(vectors.empty());
            continue;
        }
        EXPECT_EQ(scalars, (std::vector<float>{1.5f, 2.5f, 3.5f}));
        ASSERT_EQ(vectors.size(), 11u);
        EXPECT_EQ(vectors[10].x, 10.0f);
    }
}

TEST(XJFxExport, AllSetsLoadTheOnesNotLoadedAndDropThem)
{
    Scene scene({1}, 2, {4, 4, 2, 2, 2, 4}, 1);
    XJDatabase* source = scene.manager.GetDatabases()[0];
    SetsReader* reader = new SetsReader;
    // The reader is attached to the source database and handed over to it. The raw pointer is kept
    // to read its counter after the export.
    source->SetInterface(reader);
    // Set 7 is loaded (and not shown), set 9 only declared.
    XJDataSet* loaded = new XJDataSet;
    loaded->SetID(7);
    loaded->SetType(4);
    loaded->Add(XJPartItem(-1, -1, 1, 1, 3, XJPartItem::kNoSubIndex));
    ASSERT_GE(source->GetSetManager()->AddSet(loaded), 0);
    // A declaration in the metadata says that the source has a set, without loading it. Set 7 is
    // both loaded and declared, so the exporter must not ask the reader for it again.
    auto declare = [&](int id)
    {
        XJDataSetInfo* info = new XJDataSetInfo;
        info->m_iID = id;
        info->m_sName = XJString::Format("Set %d", id);
        info->m_type = 4;
        source->GetMetaData()->m_apSetInfo.Add(info);
    };
    declare(7);
    declare(9);

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    // With ExportAllSets on, the sets that are not visible are written as well, and those just
    // declared are loaded for the purpose.
    exporter.GetSettings().ExportAllSets = true;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));
    // One request was made, for set 9. The next check finds it absent from the set manager, so
    // exporting does not change what the user's session has loaded.
    EXPECT_EQ(reader->asked, 1);
    // Read for the export only.
    EXPECT_EQ(source->GetSetManager()->GetSetByID(9), nullptr);
    {
        Reader file(mem.Get(), 0);
        ASSERT_EQ(file.database.GetNumBlocks(XJFX_BLOCK_SET), 2);
        std::vector<std::pair<int, std::vector<int>>> written;
        for (int b = 0; b < 2; ++b)
        {
            auto* block = dynamic_cast<XJFxSetBlock*>(file.database.GetBlock(XJFX_BLOCK_SET, b));
            ASSERT_NE(block, nullptr);
            ASSERT_TRUE(block->ReadBlock()) << AllTexts(*block);
            ASSERT_EQ(block->GetNumItemGroups(), 1);
            const XJIntArray& items = block->GetItemGroup(0)->Items;
            written.emplace_back(
                block->GetSetID(),
                std::vector<int>(items.GetData(), items.GetData() + items.GetNumItems()));
            // Set 7 lies in part 1 and set 9 in part 2, and the blocks are numbered like the parts
            // here. The elements of set 9 came from the reader as 4, 1 and are stored as 1, 4.
            EXPECT_EQ(block->GetItemGroup(0)->BlockID, block->GetSetID() == 7 ? 1 : 2);
        }
        EXPECT_EQ(written, (std::vector<std::pair<int, std::vector<int>>>{{7, {3}}, {9, {1, 4}}}));
    }

    // A declared set the reader cannot give stops the export with its
    // reason.
    declare(10);
    XJRef<XJZipMemFile> second(new XJZipMemFile);
    XJFxExport failing;
    ElementModel(failing);
    failing.GetSettings().ExportAllSets = true;
    ASSERT_TRUE(failing.Create(second.Get()));
    EXPECT_LT(failing.AddCase(&scene.view, nullptr, 0, false), 0);
    // The text must contain the exporter's own message and the reader's reason beneath it. Without
    // the second one the user would not learn which set was at fault.
    const std::string texts = AllTexts(failing);
    EXPECT_NE(texts.find("Cannot load set from interface"), std::string::npos) << texts;
    EXPECT_NE(texts.find("No set 10 here"), std::string::npos) << texts;
}

TEST(XJFxExport, AMatrixThatCannotBeWrittenFailsTheResults)
{
    Scene scene({1}, 2);
    MovePartZero(scene, true);
    // A database with nowhere to write: the first block that fails is the
    // first matrix.
    XJFxDatabase database(nullptr);
    // The geometry block is filled in memory and never written. The export needs it just to look
    // up which block each part of state 1 went into.
    XJFxGeometryBlock geometry(&database, 1);
    XJFxGeometryState* state = new XJFxGeometryState;
    state->StateID = 1;
    state->GeometryID = 1;
    for (int p = 0; p < 2; ++p)
    {
        XJFxGeometryPart* part = new XJFxGeometryPart;
        part->BlockType = XJFX_BLOCK_ELEMENTS;
        part->BlockID = p + 1;
        part->PartID = p + 1;
        ASSERT_TRUE(state->AddPart(part));
    }
    ASSERT_TRUE(geometry.AddState(state));

    XJFxExport exporter;
    ElementModel(exporter);
    // The counter is remembered to see that a failed results step does not use up block IDs. A
    // counter that had moved on would leave gaps for whatever is written next.
    const int valuesBefore = exporter.NextResultValuesBlockID;
    EXPECT_FALSE(exporter.ExportPartTransformationMatrices(&database, scene.fs, &geometry, false));
    EXPECT_EQ(Code(exporter), 1106);
    const XJError* error = exporter.GetErrorRecord();
    ASSERT_NE(error, nullptr);
    EXPECT_NE(std::string(~error->GetFunction()).find("ExportPartTransformationMatrices"),
              std::string::npos);
    // Beneath it the failure of the matrix block itself.
    std::string functions;
    // The walk goes from the error before the newest one down to the first and collects the
    // function names. The matrix block's own WriteBlock must be among them, which shows that the
    // cause was not replaced by the outer error.
    for (const XJError* e = error->GetEarlier(); e; e = e->GetEarlier())
        functions += ~e->GetFunction() + std::string("\n");
    EXPECT_NE(functions.find("XJFxTransformationResultValuesBlock::WriteBlock"), std::string::npos)
        << functions;

    // The results step stops on it and keeps its counters.
    exporter.ClearError();
    EXPECT_FALSE(exporter.ExportResults(&database, &geometry, scene.fs, nullptr));
    EXPECT_EQ(Code(exporter), 1106);
    EXPECT_EQ(exporter.NextResultValuesBlockID, valuesBefore);

    // Without a moved part nothing is written, so nothing fails.
    MovePartZero(scene, false);
    exporter.ClearError();
    // The database still cannot be written to, but with the attribute off there is no matrix to
    // write. Success here shows that the step does not touch the database needlessly.
    EXPECT_TRUE(exporter.ExportResults(&database, &geometry, scene.fs, nullptr))
        << AllTexts(exporter);
}

TEST(XJFxExport, FirstOrderElementsWithoutFacesFollowTheSetFilter)
{
    // A quadrilateral showing its face and two beams; set 7 holds the first
    // beam.
    Scene scene({1}, 1, {XJET_Quad, XJET_Beam, XJET_Beam}, 1);
    scene.femParts[0]->SetID(1);
    XJFrame* frame = scene.fs->GetFrame(0);
    XJDataFEMModel* model = frame->GetDataState()->GetFEMModel(0);
    ASSERT_GE(model->GetGeometry()->AddPart(scene.femParts[0].Get()), 0);
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    // The face set shows the quad only. Beams have no faces, so the exporter cannot tell from the
    // polygons whether they are visible and has to ask the set filter.
    ASSERT_TRUE(ifs->Allocate(1, 4, true, 0, true, false, false));
    const int quad[4] = {0, 1, 2, 3};
    ifs->AddGrowPolygon(quad, 4, 0);
    ifs->ComputeNumNodesPerPolygon();
    ifs->GetFaceNumbers()[0] = 0;
    frame->GetPart(0)->SetPartIFS(ifs.Get());
    XJDatabase* source = scene.manager.GetDatabases()[0];
    XJDataSet* set = new XJDataSet;
    set->SetID(7);
    set->SetType(4);
    // The set holds element 1 of part 1, the beam on nodes 4 and 5. The other beam uses nodes 6
    // and 7.
    set->Add(XJPartItem(-1, -1, 1, 1, 1, XJPartItem::kNoSubIndex));
    ASSERT_GE(source->GetSetManager()->AddSet(set), 0);
    XJIntArray visible;
    visible.Add(7);
    ASSERT_TRUE(scene.fs->GetFrameGenerator()->SetVisibleSetIDs(visible));

    // The archive outlives the exporter that writes into it.
    XJRef<XJZipMemFile> mem;
    auto exported = [&](int setMode, XJFxExport& exporter)
    {
        // The set mode is changed on the generator for each export, while scene and set stay the
        // same. The exporter is passed in so that the caller can read its errors after a failed
        // run, for which the lambda returns an empty list.
        scene.fs->GetFrameGenerator()->SetSetMode(setMode);
        mem.Reset(new XJZipMemFile);
        exporter.GetSettings().FirstOrderNodesOnly = true;
        EXPECT_TRUE(exporter.Create(mem.Get()));
        std::vector<float> xs;
        if (exporter.AddCase(&scene.view, nullptr, 0, false) != 1)
            return xs;
        EXPECT_TRUE(exporter.Close());
        Reader reader(mem.Get(), 0);
        for (const XJVector& p : NodesOf(reader, 1))
            xs.push_back(p.x);
        return xs;
    };
    // Until the geometry is loaded in the database its sets cannot be
    // asked: the export says so.
    {
        XJFxExport exporter;
        EXPECT_TRUE(exported(2, exporter).empty());
        EXPECT_NE(
            AllTexts(exporter).find("Cannot find the elements of the visible sets for part 1"),
            std::string::npos)
            << AllTexts(exporter);
    }
    // The frame's state is added to the source database, from which the sets' elements are then
    // found. The same export that failed above now succeeds.
    XJRef<XJDataState> state(frame->GetDataState());
    ASSERT_TRUE(source->AppendState(state.Get()));
    // In mode 0 the set has no influence and both beams are written. Mode 1 keeps the beam in the
    // set, with nodes 4 and 5, and mode 2 the other one, with nodes 6 and 7. Nodes 0 to 3 belong
    // to the quad's face and appear each time.
    struct Case
    {
        int setMode;
        std::vector<float> nodes;
    } cases[] = {
        {0, {0, 1, 2, 3, 4, 5, 6, 7}},
        // Only the visible set's beam, or every beam but it; the face
        // follows what the view draws either way.
        {1, {0, 1, 2, 3, 4, 5}},
        {2, {0, 1, 2, 3, 6, 7}},
    };
    for (const Case& c : cases)
    {
        XJFxExport exporter;
        EXPECT_EQ(exported(c.setMode, exporter), c.nodes) << c.setMode << AllTexts(exporter);
    }
}

TEST(XJFxExport, FirstOrderMappingPassesOverElementsOfUnknownTypes)
{
    // Two quadrilaterals showing their faces, the second with a type code
    // outside the table.
    XJPart part(XJPart::kFEMPart);
    XJRef<XJDataFEMPart> fem(MakeFEMPart({XJET_Quad, XJET_Quad}));
    // The type is overwritten after the part has been built, so nodes and start indices are still
    // those of a quad. A table lookup with 40 would read past its end, hence the rule to pass over
    // such elements.
    fem->GetElements()->GetElementTypes()[1] = 40;
    part.SetDataFEMPart(fem.Get());
    XJRef<XJPartIFS> ifs(new XJPartIFS);
    ASSERT_TRUE(ifs->Allocate(2, 8, true, 0, true, false, false));
    const int first[4] = {0, 1, 2, 3}, second[4] = {4, 5, 6, 7};
    ifs->AddGrowPolygon(first, 4, 0);
    ifs->AddGrowPolygon(second, 4, 1);
    ifs->ComputeNumNodesPerPolygon();
    ifs->GetFaceNumbers()[0] = 0;
    ifs->GetFaceNumbers()[1] = 0;
    part.SetPartIFS(ifs.Get());
    XJFxExport exporter;
    for (int mapping : {XJ_RM_PER_NODE, XJ_RM_PER_ELEMENT, XJ_RM_PER_ELEMENT_NODE})
    {
        XJIntArray list;
        ASSERT_TRUE(exporter.GetFirstOrderResultMapping(&part, mapping, &list))
            << AllTexts(exporter);
        const std::vector<int> got(list.GetData(), list.GetData() + list.GetNumItems());
        // Only the first quad contributes: its element index 0, or its nodes 0 to 3. Its polygon
        // is shown just like the second one's, so the difference comes from the type alone.
        const std::vector<int> expected =
            mapping == XJ_RM_PER_ELEMENT ? std::vector<int>{0} : std::vector<int>{0, 1, 2, 3};
        EXPECT_EQ(got, expected) << mapping;
    }
}

// What an archive says about itself and its cases, read back through the
// data interface: two exported cases with snapshots and descriptions, the
// viewport layout and custom items stored beside them.
TEST(XJFxExport, CasesAndConfigurationReadBackThroughTheInterface)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        Scene scene({1, 2}, 1);
        FakeRenderExport exporter;
        ElementModel(exporter);
        // The settings are held by reference, so changes between the two AddCase calls take
        // effect. Name, description and preview width differ per case, and the reading side can so
        // check that each case gets its own.
        XJFxExportSettings& settings = exporter.GetSettings();
        settings.SavePreviewImage = true;
        settings.VendorName = "Brannic";
        settings.VendorID = 31;
        ASSERT_TRUE(exporter.Create(mem.Get()));
        settings.CaseName = "Front";
        settings.Description = "<p>front view</p>";
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
        settings.CaseName = "Side";
        settings.Description = "<p>side view</p>";
        settings.PreviewImageWidth = 1280;
        ASSERT_EQ(exporter.AddCase(&scene.view, nullptr, 0, true), 2) << AllTexts(exporter);
        // The layout refers to cases by ID: the first two viewports show cases 1 and 2, and case 2
        // is also laid over the first one. The remaining viewports keep their defaults, checked
        // below as -1 and an empty list.
        XJFxViewportConfiguration layout;
        layout.VPCID = 3;
        layout.AssignedCase[0] = 1;
        layout.AssignedCase[1] = 2;
        layout.SuperimposedCases[0].Add(2);
        ASSERT_TRUE(exporter.SetViewportConfiguration(layout)) << AllTexts(*exporter.GetAccess());
        ASSERT_TRUE(exporter.SetCustomConfigurationItem("Reviewer", "hull team"));
        ASSERT_TRUE(exporter.SetCustomConfigurationItem("Stage", "2"));
        ASSERT_TRUE(exporter.Close()) << AllTexts(exporter);
    }
    XJDataXJFxInterface xjfx(nullptr);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    ASSERT_EQ(xjfx.GetNumCases(), 2);
    const char* names[] = {"Front", "Side"};
    const char* descriptions[] = {"<p>front view</p>", "<p>side view</p>"};
    // The fake renderer divides the preview width by 64, so 640 gives 10 and 1280 gives 20. The
    // height was not changed and stays at 6 for both.
    const int widths[] = {10, 20};
    for (int i = 0; i < 2; ++i)
    {
        SCOPED_TRACE(i);
        XJFxCaseInfo info;
        ASSERT_TRUE(xjfx.GetCase(i, &info)) << AllTexts(xjfx);
        EXPECT_STREQ(~info.Name, names[i]);
        // The case is fetched by position and then by the ID found there. Snapshot and description
        // are asked by ID, so the loop does not depend on IDs following the positions.
        XJFxCaseInfo byID;
        ASSERT_TRUE(xjfx.GetCaseByID(info.ID, &byID));
        EXPECT_STREQ(~byID.Name, names[i]);
        XJRGBImage snapshot;
        ASSERT_TRUE(xjfx.GetCaseSnapshot(info.ID, &snapshot)) << AllTexts(xjfx);
        EXPECT_EQ(snapshot.GetWidth(), widths[i]);
        EXPECT_EQ(snapshot.GetHeight(), 6);
        XJString description;
        ASSERT_TRUE(xjfx.GetCaseDescription(info.ID, &description)) << AllTexts(xjfx);
        EXPECT_STREQ(~description, descriptions[i]);
    }
    XJFxViewportConfiguration layout;
    ASSERT_TRUE(xjfx.GetViewportConfiguration(&layout)) << AllTexts(xjfx);
    EXPECT_EQ(layout.VPCID, 3);
    EXPECT_EQ(layout.AssignedCase[0], 1);
    EXPECT_EQ(layout.AssignedCase[1], 2);
    EXPECT_EQ(layout.AssignedCase[2], -1);
    ASSERT_EQ(layout.SuperimposedCases[0].GetNumItems(), 1);
    EXPECT_EQ(layout.SuperimposedCases[0][0], 2);
    EXPECT_EQ(layout.SuperimposedCases[1].GetNumItems(), 0);

    XJStringArray items;
    // The names come back in the order in which the items were set. An item that does not exist
    // gives an empty string and sets no error, as the HasError check after it shows.
    ASSERT_EQ(xjfx.GetCustomConfigurationItemNames(&items), 2);
    EXPECT_STREQ(~items[0], "Reviewer");
    EXPECT_STREQ(~items[1], "Stage");
    EXPECT_STREQ(~xjfx.GetCustomConfigurationItem("Reviewer"), "hull team");
    EXPECT_STREQ(~xjfx.GetCustomConfigurationItem("Stage"), "2");
    EXPECT_TRUE(xjfx.GetCustomConfigurationItem("Missing").IsEmpty());
    EXPECT_FALSE(xjfx.HasError());

    // The file facts the exporter wrote.
    XJString text;
    ASSERT_TRUE(xjfx.GetVendorName(&text));
    EXPECT_STREQ(~text, "Brannic");
    ASSERT_TRUE(xjfx.GetVendorAppName(&text));
    EXPECT_STREQ(~text, "Corvex Pelta");
    EXPECT_EQ(xjfx.GetVendorID(), 31);
    XJDateTime when;
    // The date is written by the exporter from the clock, so the test can only ask for a plausible
    // year and a month from 1 to 12.
    ASSERT_TRUE(xjfx.GetExportDate(&when)) << AllTexts(xjfx);
    EXPECT_GE(when.m_year, 2000);
    EXPECT_GE(when.m_month, 1);
    EXPECT_LE(when.m_month, 12);

    // A case no one exported: the case named in the error, the archive's
    // error kept as its cause.
    XJRGBImage none;
    EXPECT_FALSE(xjfx.GetCaseSnapshot(7, &none));
    EXPECT_EQ(Code(xjfx), 1251);
    EXPECT_NE(AllTexts(xjfx).find("(C ID 7)"), std::string::npos) << AllTexts(xjfx);
    xjfx.ClearError();

    // The frame sets shown for the cases, remapped.
    EXPECT_EQ(xjfx.MapCaseToFrameSet(1, 40), 1);
    EXPECT_EQ(xjfx.MapCaseToFrameSet(2, 41), 1);
    EXPECT_EQ(xjfx.MapCaseToFrameSet(1, 42), 0);
    EXPECT_EQ(xjfx.MapCaseToFrameSet(2, 43), 1);
}

// An archive without a viewport layout, custom items or snapshots answers
// so; an interface that never opened answers nothing.
TEST(XJFxExport, ConfigurationAbsentOrNoArchive)
{
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    {
        Scene scene({1}, 1);
        XJFxExport exporter;
        ElementModel(exporter);
        ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));
    }
    XJDataXJFxInterface xjfx(nullptr);
    ASSERT_TRUE(xjfx.Open(mem.Get(), -1, nullptr)) << AllTexts(xjfx);
    // The layout starts with the ID 0 and keeps it when the archive has none. The false result
    // alone says that no layout was found.
    XJFxViewportConfiguration layout;
    EXPECT_FALSE(xjfx.GetViewportConfiguration(&layout));
    EXPECT_EQ(layout.VPCID, 0);
    XJStringArray items;
    EXPECT_EQ(xjfx.GetCustomConfigurationItemNames(&items), 0);
    EXPECT_TRUE(xjfx.GetCustomConfigurationItem("Reviewer").IsEmpty());
    XJRGBImage snapshot;
    xjfx.ClearError();
    // A case without a snapshot returns false without an error, because a snapshot is optional. A
    // missing description is treated differently: the call succeeds and gives an empty text.
    EXPECT_FALSE(xjfx.GetCaseSnapshot(1, &snapshot));
    EXPECT_FALSE(xjfx.HasError());
    XJString description;
    ASSERT_TRUE(xjfx.GetCaseDescription(1, &description));
    EXPECT_TRUE(description.IsEmpty());
}

namespace test_xjfx_export
{
XJBeamCrossSection* Section(int code, std::initializer_list<float> values)
{
    // The parameters are copied into the array type Create expects. Create picks the section class
    // by the shape code and may return null, which is reported here with the code; the caller
    // passes the new section on to the manager.
    XJFloatArray params;
    for (float v : values)
        params.SetGrow(params.GetNumItems(), v);
    XJBeamCrossSection* section = XJBeamCrossSection::Create(code, params);
    EXPECT_NE(section, nullptr) << code;
    return section;
}

// Three beams: a pipe, an empty slot and a box in the manager; element 0
// uses the pipe, element 1 the box, element 2 none (or, single, one
// section for all); one eccentricity per element; a property per element.
XJRef<XJZipMemFile> ExportBeams(bool sections, bool properties, bool single = false)
{
    Scene scene({1}, 1, {XJET_Beam, XJET_Beam, XJET_Beam});
    XJDataFEMElements* elements = scene.femParts[0]->GetElements();
    // The manager is told how many elements it serves before sections and per-element data are
    // set. Add returns the index of a section, and the null added second takes index 1 on purpose,
    // which moves the box to index 2.
    XJElementExpansionManager* manager = new XJElementExpansionManager(1);
    EXPECT_TRUE(manager->SetNumItems(3, true));
    EXPECT_EQ(manager->Add(Section(1, {0, 0, 0.1f, 0.005f})), 0);
    EXPECT_EQ(manager->Add(nullptr), 1);
    EXPECT_EQ(manager->Add(Section(2, {0, 0, 0.2f, 0.1f, 0.01f, 0.02f, 0.03f})), 2);
    const int indices[3] = {0, 2, -1};
    for (int e = 0; e < 3; ++e)
    {
        // With a single section all indices are -1, and the flag set after the loop says that one
        // section serves all the beams. Otherwise element 2 alone has none. Orientation and
        // eccentricity depend on e, so mixed-up elements would be noticed.
        manager->SetExpansionIndex(e, single ? -1 : indices[e]);
        manager->SetOrientation(e, XJVector(0, 0, float(e + 1)));
        manager->SetEccentricity(e, 0, XJVector(0, float(e) / 10, 0));
    }
    manager->SetSingleExpansion(single);
    elements->SetElementExpansionManager(manager);
    XJIntArray property;
    for (int v : {7, 8, 9})
        property.Add(v);
    EXPECT_TRUE(elements->AddUserPropertyArray(property));

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    // The two settings are independent of each other. Tests switch them separately to see that
    // sections and properties are each written only on request.
    exporter.GetSettings().ExportCrossSections = sections;
    exporter.GetSettings().ExportElementProperties = properties;
    EXPECT_TRUE(exporter.Create(mem.Get())) << AllTexts(exporter);
    EXPECT_EQ(exporter.AddCase(&scene.view, nullptr, 0, false), 1) << AllTexts(exporter);
    EXPECT_TRUE(exporter.Close()) << AllTexts(exporter);
    return mem;
}

// The elements of the one part the data interface builds from the archive.
struct BeamsRead
{
    // elements points into the geometry, which this struct keeps alive. It stays null unless
    // exactly one part was read, so tests check it before using it.
    XJDataXJFxInterface xjfx{nullptr};
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry};
    const XJDataFEMElements* elements = nullptr;

    explicit BeamsRead(XJZipMemFile* mem)
    {
        EXPECT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
        XJDatabaseMetaData meta(nullptr);
        EXPECT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
        XJFEMGeometrySpec spec;
        spec.m_iGeometryID = 1;
        spec.m_iStateID = 1;
        spec.m_iFEMModelID = 1;
        EXPECT_TRUE(xjfx.GetGeometry(spec, geometry.Get(), nullptr)) << AllTexts(xjfx);
        if (geometry->GetNumParts() == 1)
            elements = geometry->GetPart(0)->GetElements();
    }
};
} // namespace test_xjfx_export

TEST(XJFxExport, BeamCrossSectionsAndPropertiesReadBack)
{
    XJRef<XJZipMemFile> mem = ExportBeams(true, true);
    BeamsRead read(mem.Get());
    ASSERT_NE(read.elements, nullptr);
    const XJElementExpansionManager* manager = read.elements->GetElementExpansionManager();
    ASSERT_NE(manager, nullptr);
    // The empty slot keeps its place, so the box stays at index 2.
    ASSERT_EQ(manager->GetNumExpansions(true), 3);
    ASSERT_NE(manager->GetExpansionByIndex(0), nullptr);
    EXPECT_EQ(manager->GetExpansionByIndex(0)->GetShapeCode(), 1);
    EXPECT_EQ(manager->GetExpansionByIndex(1), nullptr);
    ASSERT_NE(manager->GetExpansionByIndex(2), nullptr);
    EXPECT_EQ(manager->GetExpansionByIndex(2)->GetShapeCode(), 2);
    // The pipe's parameters come back with its two dimensions first, 0.1 and 0.005, although they
    // were given after two zeros. The order of reading is thus not that of the values passed to
    // Section.
    XJFloatArray params;
    ASSERT_TRUE(manager->GetExpansionByIndex(0)->GetParameters(params));
    ASSERT_GE(params.GetNumItems(), 2);
    EXPECT_FLOAT_EQ(params[0], 0.1f);
    EXPECT_FLOAT_EQ(params[1], 0.005f);
    const int indices[3] = {0, 2, -1};
    for (int e = 0; e < 3; ++e)
    {
        // The index -1 of the last beam survives, so a beam without a section does not turn into
        // one with section 0. The orientation's z is e + 1 and the eccentricity's y is e / 10.
        EXPECT_EQ((*manager->GetExpansionIndices())[e], indices[e]) << e;
        EXPECT_FLOAT_EQ(manager->GetOrientation(e)->z, float(e + 1)) << e;
        EXPECT_FLOAT_EQ(manager->GetEccentricity(e, 0)->y, float(e) / 10) << e;
    }
    EXPECT_EQ(manager->GetNumEccentricitiesPerElement(), 1);
    const XJIntArray* property = read.elements->GetUserPropertyArray(0);
    ASSERT_NE(property, nullptr);
    ASSERT_EQ(property->GetNumItems(), 3);
    EXPECT_EQ((*property)[2], 9);

    // Without the settings neither is written.
    XJRef<XJZipMemFile> plain = ExportBeams(false, false);
    // The elements themselves are read as usual; just the manager and the property array are
    // missing. Both are reported as null, not as empty objects.
    BeamsRead without(plain.Get());
    ASSERT_NE(without.elements, nullptr);
    EXPECT_EQ(without.elements->GetNumElements(), 3);
    EXPECT_EQ(without.elements->GetElementExpansionManager(), nullptr);
    EXPECT_EQ(without.elements->GetUserPropertyArray(0), nullptr);
}

TEST(XJFxExport, OneCrossSectionForAllBeamsIsKeptPerElement)
{
    XJRef<XJZipMemFile> mem = ExportBeams(true, false, true);
    Reader reader(mem.Get(), 0);
    auto* elements = reader.Find<XJFxElementBlock>(XJFX_BLOCK_ELEMENTS, 1);
    ASSERT_NE(elements, nullptr);
    // Node, element and section blocks of the part share its block id.
    EXPECT_EQ(elements->GetCrossSectionsID(), 1);
    ASSERT_EQ(elements->GetNumElementGroups(), 1);
    // The single-section flag is not kept as such. Each of the three elements gets the mapping 0,
    // the index of the first section, so a reader needs no special rule for this case.
    const XJFxElementGroup* group = elements->GetElementGroup(0);
    ASSERT_EQ(group->CrossSectionMapping.GetNumItems(), 3);
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(group->CrossSectionMapping[e], 0) << e;
    auto* sections = reader.Find<XJFxCrossSectionsBlock>(XJFX_BLOCK_CROSS_SECTIONS, 1);
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(sections->GetNumCrossSections(), 3);
    // The section list keeps the empty slot as an entry of type -999 without values. Leaving it
    // out would move the box from index 2 to 1 and break mappings that refer to it.
    EXPECT_EQ(sections->GetCrossSection(0)->Type, 1);
    EXPECT_EQ(sections->GetCrossSection(1)->Type, -999);
    EXPECT_EQ(sections->GetCrossSection(1)->Values.GetNumItems(), 0);
}

namespace test_xjfx_export
{
// Frames 4 and 5 on data states of one geometry, fringes of result 0
// filtered; frame 5's filter hides the second triangle.
void FilteredStates(SurfaceScene& scene)
{
    // Three things make the filter count: fringe colours are drawn, result 0 is selected, and its
    // settings have the filter on. Without any of these the two states could share one set of
    // polygons.
    scene.fs->GetPartAttributes(0)->m_fringes.m_bDrawFringeColors = true;
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    XJScalarSettings* filtered = new XJScalarSettings;
    ASSERT_TRUE(filtered->SetResultID(XJResultID(0, -1)));
    ASSERT_TRUE(filtered->SetFilter(true));
    ASSERT_TRUE(scene.fs->AddScalarSettings(filtered));
    ASSERT_TRUE(scene.fs->SetNumFrames(2));
    XJFrame* second = new XJFrame;
    second->SetFrameID(5);
    scene.fs->SetFrame(1, second);
    ASSERT_TRUE(second->SetNumParts(1));
    // The second frame uses the same face set and nodes as the first and differs in its flags and
    // values. The first frame's part gets no flags here, so it shows all three polygons.
    XJPart* part = new XJPart(XJPart::kFEMPart);
    part->SetPartIFS(scene.ifs.Get());
    part->SetDisplayNodes(scene.nodes.Get());
    part->SetPartIdentity(XJIdQuad(1, 5, 1, 9));
    part->SetID(0);
    part->SetFrame(second);
    second->SetPart(0, part);
    ASSERT_TRUE(part->GetPolygonFlags().SetSize(3, -1, true));
    for (int i = 0; i < 3; ++i)
        part->GetPolygonFlags()[i] = i == 1 ? 2 : 0;
    part->SetScalarResult(NodeFringes(20));
    for (int f = 0; f < 2; ++f)
    {
        // Both states refer to a geometry with ID 1. Going by the geometry alone the exporter
        // would write it once, which would be wrong for one of the two filters.
        XJRef<XJDataState> state(new XJDataState);
        state->SetID(4 + f);
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        geometry->SetID(1);
        XJDataFEMModel* model = new XJDataFEMModel;
        model->SetID(1);
        model->SetGeometry(geometry.Get());
        state->AddFEMModel(model);
        scene.fs->GetFrame(f)->SetDataState(state.Get());
    }
}
} // namespace test_xjfx_export

TEST(XJFxExport, FilteredFringesGiveEveryStateItsOwnPolygons)
{
    SurfaceScene scene;
    FilteredStates(scene);
    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, true, mem.Get()));

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData meta(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, meta));
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 2);
    // State 4 shows all three polygons, state 5 the two its filter leaves.
    for (int stateID : {4, 5})
    {
        SCOPED_TRACE(stateID);
        // The geometry ID is taken from the state's own metadata entry, because each state now has
        // its own geometry in the file. Asking both for geometry 1 would miss the point of the
        // test.
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        ASSERT_NO_FATAL_FAILURE(ReadGeometry(
            xjfx, meta.m_apStateInfo[stateID - 4]->m_aiGeometryIDs[0], stateID, geometry.Get()));
        ASSERT_EQ(geometry->GetNumParts(), 1);
        const XJDataFEMElements* elements = geometry->GetPart(0)->GetElements();
        ASSERT_NE(elements, nullptr);
        EXPECT_EQ(elements->GetNumElements(), stateID == 4 ? 3 : 2);

        // The fringes of each state sit on that state's own polygon nodes.
        XJRef<XJDataScalarResult> fringes(new XJDataScalarResult);
        ASSERT_NO_FATAL_FAILURE(ReadScalars(xjfx, geometry.Get(), stateID, fringes.Get()));
        const XJDataPartScalarResult* values = fringes->GetPartResult(0);
        ASSERT_NE(values, nullptr);
        // As many values as nodes shows that the fringes were written for the polygons of this
        // state. The first used node is display node 1, with 10 + 1 = 11 in state 4 and 20 + 1 =
        // 21 in state 5.
        ASSERT_EQ(values->GetNumResults(), geometry->GetPart(0)->GetNumNodes());
        EXPECT_FLOAT_EQ(values->GetValues()->GetData()[0], stateID == 4 ? 11.0f : 21.0f);
    }
}

TEST(XJFxExport, UnknownElementsKeepTheirPlaceForPerElementValues)
{
    // Element model of a part holding an element of unknown type between
    // two quads, with one fringe value per element: every value reads back
    // on its own element.
    Scene scene({1}, 1, {XJET_Quad, XJET_Unknown, XJET_Quad});
    // Element results need a description and a legend as in the surface scene. Scene brings
    // neither, so both are set up here for result 0.
    XJDatabaseMetaData* meta = scene.manager.GetDatabases()[0]->GetMetaData();
    XJDataResultInfo* info = new XJDataResultInfo;
    info->m_iID = 0;
    info->m_sName = "Pressure";
    info->m_resultType = 0;
    info->m_mappingType = XJ_RM_PER_ELEMENT;
    meta->m_apScalarInfo.Add(info);
    XJColorLegend* legend = new XJColorLegend;
    legend->SetLegendType(0);
    legend->SetResultID(XJResultID(0, -1));
    legend->SetRange(XJFloatRange(1, 4), false);
    scene.fs->GetColorLegendHandler()->AddLegend(legend);
    scene.fs->GetFrameGenerator()->SetFringeResultID(XJResultID(0, -1));
    XJRef<XJDataPartScalarResult> values(new XJDataPartScalarResult);
    values->SetMapping(XJ_RM_PER_ELEMENT);
    // There are three values for three elements, the unknown one included. If the writer left that
    // element out, the third value would have no element, or the second quad would get 2.5 instead
    // of 3.5.
    const float v[3] = {1.5f, 2.5f, 3.5f};
    values->AddValues(v, 3);
    XJPartScalarResult* fringes = new XJPartScalarResult;
    fringes->SetResultID(XJResultID(0, -1));
    fringes->SetDataPartResult(values.Get());
    scene.fs->GetFrame(0)->GetPart(0)->SetScalarResult(fringes);

    XJRef<XJZipMemFile> mem(new XJZipMemFile);
    XJFxExport exporter;
    ElementModel(exporter);
    ASSERT_NO_FATAL_FAILURE(ExportCase(exporter, scene.view, false, mem.Get()));

    XJDataXJFxInterface xjfx(nullptr);
    XJDatabaseMetaData read(nullptr);
    ASSERT_NO_FATAL_FAILURE(OpenWithMetaData(xjfx, mem.Get(), -1, read));
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_NO_FATAL_FAILURE(ReadGeometry(xjfx, 1, 1, geometry.Get()));
    ASSERT_EQ(geometry->GetNumParts(), 1);
    const XJDataFEMElements* elements = geometry->GetPart(0)->GetElements();
    ASSERT_NE(elements, nullptr);
    // The unknown element is read back in its place with its type. It takes no nodes, so the
    // second quad begins with node 4, right after the four nodes of the first.
    ASSERT_EQ(elements->GetNumElements(), 3);
    const int types[3] = {XJET_Quad, XJET_Unknown, XJET_Quad};
    for (int e = 0; e < 3; ++e)
        EXPECT_EQ(elements->GetElementType(e), types[e]) << e;
    // The second quad still uses the nodes after the first one.
    EXPECT_EQ(elements->GetConnectivity()[elements->GetStartIndex(2)], 4);

    XJRef<XJDataScalarResult> scalars(new XJDataScalarResult);
    ASSERT_NO_FATAL_FAILURE(ReadScalars(xjfx, geometry.Get(), 1, scalars.Get()));
    const XJDataPartScalarResult* part = scalars->GetPartResult(0);
    ASSERT_NE(part, nullptr);
    // The number of values equals the number of elements, and each one matches its index. This
    // holds only if geometry and results treat the unknown element in the same way.
    ASSERT_EQ(part->GetNumResults(), elements->GetNumElements());
    for (int e = 0; e < 3; ++e)
        EXPECT_FLOAT_EQ(part->GetValue(e), v[e]) << e;
}

// Outline-only frame sets are written as lines alone: every part drawn as an
// outline, and none drawing vectors while a vector result is selected.
TEST(XJFxExport, OutlineOnlyNeedsOutlinesAndNoVectorsShown)
{
    struct Case
    {
        const char* name;
        std::vector<int> styles;
        int vectorPart; // the part that draws vectors, or -1
        bool vectorResult;
        bool polygonModel;
        bool detect;
        bool outlineOnly;
    };
    // A single part with another draw style, or one that draws vectors while a vector result is
    // selected, is enough to say no. Vectors switched on without a selected result do not count,
    // as nothing would be drawn. A frame set without parts has nothing that speaks against it and
    // gives true.
    const Case cases[] = {
        {"all outlines", {3, 3, 3}, -1, false, true, true, true},
        {"all outlines, a vector result but none drawn", {3, 3, 3}, -1, true, true, true, true},
        {"one surface part", {3, 1, 3}, -1, false, true, true, false},
        {"one part draws vectors of the selected result", {3, 3, 3}, 1, true, true, true, false},
        {"one part draws vectors, no vector result", {3, 3, 3}, 1, false, true, true, true},
        {"no parts", {}, -1, true, true, true, true},
        {"outline check off", {3, 3, 3}, -1, false, true, false, false},
        {"element model", {3, 3, 3}, -1, false, false, true, false},
    };
    for (const Case& c : cases)
    {
        // The frame set gets one part per listed style, which for the row without parts means
        // none. A vectorPart of -1 matches no index, so no part draws vectors then.
        SCOPED_TRACE(c.name);
        Scene scene({1}, int(c.styles.size()));
        for (size_t p = 0; p < c.styles.size(); ++p)
        {
            XJFrameSetPartAttributes* a = scene.fs->GetPartAttributes(int(p));
            a->m_draw.m_iDrawStyle = c.styles[p];
            a->m_vectors.m_bDrawVectors = int(p) == c.vectorPart;
        }
        if (c.vectorResult)
        {
            ASSERT_TRUE(scene.fs->GetFrameGenerator()->AddVectorResultID(XJResultID(0, -1)));
        }
        XJFxExport exporter;
        // Both settings must be on for the check to have any effect. The last two rows switch off
        // one of them with parts that are otherwise all outlines.
        exporter.GetSettings().PolygonModel = c.polygonModel;
        exporter.GetSettings().DetectOutlineOnly = c.detect;
        EXPECT_EQ(exporter.IsOutlineOnly(scene.fs), c.outlineOnly);
    }
}
