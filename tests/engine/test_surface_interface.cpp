// The surface interface over a reader: metadata of one state, model and
// geometry, parts sharing or pairing node blocks, elements on request,
// property groups, the open errors, and the registration of the surface
// kinds with a data manager.
#include "IFSTestFiles.h"

#include "XJOCorvexAPIInstance.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataFEMModel.h"
#include "XJODataInterface.h"
#include "XJODataInterfaceIFS.h"
#include "XJODataManager.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataQuery.h"
#include "XJODataState.h"
#include "XJODatabase.h"
#include "XJODisplayGeometry.h"
#include "XJOElementTypes.h"
#include "XJOIFS.h"
#include "XJOIFSReader.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_surface_interface
{

using namespace IFSTestFiles;

namespace
{
// A reader that hands over whatever the test scripted.
class ScriptedReader : public XJIFSReader
{
  public:
    // ReadGeometry adds this many blocks of eight nodes. Its relation to the number of face sets
    // decides the outcome in GetGeometry: one block serves all parts, equal counts are paired by
    // index, and 2 blocks against 3 face sets is refused.
    int numNodeBlocks = 1;
    // Polygon sizes per face set.
    std::vector<std::vector<int>> faceSets;
    // Matched to faceSets by index and allowed to be shorter, in which case the remaining face
    // sets get an empty name. The entries are bare pointers that copies of the reader share, so
    // they must point to text that outlives them, such as string literals.
    std::vector<const char*> names;
    bool fail = false;
    const char* kindName = "Scripted Interface";
    bool withColourGroup = false;

    // Hands out a heap copy that carries the whole script, so an interface created from another
    // one behaves the same. The copy constructor is private, which leaves this as the way to copy
    // a reader.
    XJIFSReader* CreateInstance() override { return new ScriptedReader(*this); }
    bool IsKnownFileType(const XJString& fileName) override { return fileName == "yes.srf"; }
    void GetInterfaceInfo(XJDataInterfaceInfo& info) override
    {
        info.m_sKindName = kindName;
        info.m_sDescription = "Scripted File";
        info.m_sFileFilter = "*.srf";
    }
    // Adds node blocks first, then face sets, then the optional property group. An empty script
    // still succeeds and yields a file without parts.
    bool ReadGeometry() override
    {
        // Checked before anything is added, so a scripted failure leaves neither nodes nor face
        // sets in the reader.
        if (fail)
            return SetError(XJ_ERROR_LOCATION("ScriptedReader::ReadGeometry"), 1401,
                            "scripted failure");
        for (int b = 0; b < numNodeBlocks; ++b)
        {
            XJNodes* nodes = new XJNodes(false, false);
            // Node k of block b lies at (k, b, 0), so the y coordinate tells which block a part
            // was given.
            for (int k = 0; k < 8; ++k)
                nodes->AddNode(XJVector(float(k), float(b), 0.0f));
            AddNodes(nodes);
        }
        for (size_t f = 0; f < faceSets.size(); ++f)
        {
            XJPartIFS* ifs = new XJPartIFS;
            // The total number of corners over all polygons, which Allocate needs next to the
            // polygon count: sizes {4, 4} give 2 polygons and length 8.
            int length = 0;
            for (int size : faceSets[f])
                length += size;
            ifs->Allocate(int(faceSets[f].size()), length, false, 0, false, false, false);
            for (int size : faceSets[f])
            {
                // Every polygon uses the first nodes of the block again. With four entries here, a
                // size in faceSets must not exceed 4, or AddPolygon would be told to read past the
                // array.
                const int corners[4] = {0, 1, 2, 3};
                ifs->AddPolygon(corners, static_cast<unsigned char>(size), -1);
            }
            AddIFS(ifs, f < names.size() ? names[f] : "");
        }
        if (withColourGroup)
        {
            XJPropertyGroupAPI* group = new XJPropertyGroupAPI;
            group->SetGroupType(119);
            // Only target ID 3 is set here; the property group test relies on index 2 being left
            // alone.
            group->SetTargetID(3, 7);
            AddPropertyGroup(group);
        }
        return true;
    }

  private:
    // The base is default-constructed on purpose in this list, so a copy takes over the script but
    // none of the geometry already read. A new scripted member has to be added here too, or copies
    // would silently fall back to its default.
    ScriptedReader(const ScriptedReader& other)
        : XJIFSReader(), numNodeBlocks(other.numNodeBlocks), faceSets(other.faceSets),
          names(other.names), fail(other.fail), kindName(other.kindName),
          withColourGroup(other.withColourGroup)
    {
    }

  public:
    // Declaring the copy constructor suppresses the implicit default one, so it has to be asked
    // for.
    ScriptedReader() = default;
};

// An interface opened over a scripted reader; the reader is the
// interface's.
struct Opened
{
    ScriptedReader* reader;
    XJDataIFSInterface face;
    // 999 is the kind ID, and an interface made through CreateInstance must report the same
    // number.
    explicit Opened(ScriptedReader* r) : reader(r), face(r, 999, nullptr) {}
    // The scripted reader opens no file, so the name need not exist on disk; it matters only
    // because it turns up in the error text.
    bool Open() { return face.Open(OneFile("any.srf"), nullptr); }
};

// ID 1 is the one geometry ID that the interface lists in its metadata.
XJFEMGeometrySpec GeometrySpec()
{
    XJFEMGeometrySpec spec;
    spec.m_iGeometryID = 1;
    return spec;
}
} // namespace

TEST(SurfaceInterface, OneNodeBlockIsSharedByEveryPart)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->faceSets = {{3}, {4, 4}, {3, 3}};
    Opened o(reader);
    ASSERT_TRUE(o.Open()) << ErrorText(o.face);

    const XJRef<XJDataFEMGeometry> geometryRef(new XJDataFEMGeometry);
    XJDataFEMGeometry* geometry = geometryRef.Get();
    ASSERT_TRUE(o.face.GetGeometry(GeometrySpec(), geometry, nullptr)) << ErrorText(o.face);
    EXPECT_EQ(geometry->GetID(), 1);
    ASSERT_EQ(geometry->GetNumParts(), 3);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(geometry->GetPart(i)->GetID(), i + 1);
        // Compares addresses, not coordinates: sharing means that the parts hold the very same
        // node object.
        EXPECT_EQ(geometry->GetPart(i)->GetNodes(), geometry->GetPart(0)->GetNodes());
        ASSERT_NE(geometry->GetPart(i)->GetIFS(), nullptr);
    }
    // Uniform sizes are worked out for the parts.
    EXPECT_EQ(geometry->GetPart(1)->GetIFS()->GetNumNodesPerPolygon(), 4);
    // The part counts the nodes of its block, not those its polygons use: a single triangle still
    // reports 8.
    EXPECT_EQ(geometry->GetPart(0)->GetNumNodes(), 8);
    // The geometry knows the block its parts share.
    EXPECT_EQ(geometry->GetSharedNodes(), geometry->GetPart(0)->GetNodes());

    // A lone part shares its nodes with nobody.
    ScriptedReader* single = new ScriptedReader;
    single->faceSets = {{3}};
    Opened one(single);
    ASSERT_TRUE(one.Open());
    const XJRef<XJDataFEMGeometry> loneRef(new XJDataFEMGeometry);
    ASSERT_TRUE(one.face.GetGeometry(GeometrySpec(), loneRef.Get(), nullptr));
    ASSERT_EQ(loneRef->GetNumParts(), 1);
    EXPECT_EQ(loneRef->GetSharedNodes(), nullptr);
}

TEST(SurfaceInterface, NodeBlocksMustPairWithFaceSets)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->numNodeBlocks = 2;
    reader->faceSets = {{3}, {3}, {3}};
    Opened o(reader);
    // Opening succeeds although the counts do not fit; the mismatch is reported only when the
    // geometry is asked for.
    ASSERT_TRUE(o.Open());
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    EXPECT_FALSE(o.face.GetGeometry(GeometrySpec(), geometry.Get(), nullptr));
    // The scripted failure uses the same code 1401, so the text has to be checked as well to tell
    // the two apart.
    EXPECT_EQ(ErrorCode(o.face), 1401);
    EXPECT_TRUE(Contains(ErrorText(o.face), "Inconsistent number of node and ifs blocks (2 vs. 3)"))
        << ErrorText(o.face);
    EXPECT_EQ(geometry->GetNumParts(), 0);
    geometry.Reset();

    // Paired blocks: each part has its own.
    ScriptedReader* paired = new ScriptedReader;
    paired->numNodeBlocks = 2;
    paired->faceSets = {{3}, {3}};
    Opened p(paired);
    ASSERT_TRUE(p.Open());
    const XJRef<XJDataFEMGeometry> twoRef(new XJDataFEMGeometry);
    XJDataFEMGeometry* two = twoRef.Get();
    ASSERT_TRUE(p.face.GetGeometry(GeometrySpec(), two, nullptr));
    ASSERT_EQ(two->GetNumParts(), 2);
    EXPECT_NE(two->GetPart(0)->GetNodes(), two->GetPart(1)->GetNodes());
    // The first node of block 1 is (0, 1, 0), so y = 1 proves that the second part got the second
    // block and not merely a copy of the first.
    EXPECT_FLOAT_EQ(two->GetPart(1)->GetNodes()->GetCoordinates()[0].y, 1.0f);
    EXPECT_EQ(two->GetSharedNodes(), nullptr);
}

TEST(SurfaceInterface, MetadataNamesPartsAndHoldsOneStateAndModel)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->faceSets = {{3}, {3}};
    reader->names = {"keel", ""};
    Opened o(reader);
    ASSERT_TRUE(o.Open());
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(o.face.GetMetaData(&meta, 0));
    ASSERT_EQ(meta.m_apFEMGeometryInfo.GetNumItems(), 1);
    const XJDataFEMGeometryInfo* info = meta.m_apFEMGeometryInfo[0];
    ASSERT_EQ(info->m_aiIDs.GetNumItems(), 1);
    EXPECT_EQ(info->m_aiIDs[0], 1);
    // The geometry takes its name from the description in the interface info, not from the kind
    // name or the file name.
    EXPECT_STREQ(~info->m_sName, "Scripted File");
    ASSERT_EQ(info->m_apPartInfo.GetNumItems(), 2);
    EXPECT_STREQ(~info->m_apPartInfo[0]->m_sName, "keel");
    // Named after its place among all face sets.
    EXPECT_STREQ(~info->m_apPartInfo[1]->m_sName, "Part 2");
    EXPECT_EQ(info->m_apPartInfo[1]->m_iID, 2);
    ASSERT_EQ(meta.m_apStateInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta.m_apStateInfo[0]->m_sName, "Single Geometry State");
    ASSERT_EQ(meta.m_apFEMModelInfo.GetNumItems(), 1);
    EXPECT_STREQ(~meta.m_apFEMModelInfo[0]->m_sName, "Single Geometry Model");
    EXPECT_TRUE(meta.m_apFEMModelInfo[0]->m_bReadFromInterface);

    // No parts at all: still one geometry, state and model.
    Opened empty(new ScriptedReader);
    ASSERT_TRUE(empty.Open());
    XJDatabaseMetaData none(nullptr);
    ASSERT_TRUE(empty.face.GetMetaData(&none, 0));
    EXPECT_EQ(none.m_apFEMGeometryInfo.GetNumItems(), 1);
    EXPECT_EQ(none.m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems(), 0);
    EXPECT_EQ(none.m_apStateInfo.GetNumItems(), 1);
    EXPECT_EQ(none.m_apFEMModelInfo.GetNumItems(), 1);
}

TEST(SurfaceInterface, ElementsOnRequest)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->faceSets = {{4, 4, 4}};
    Opened o(reader);
    // Requested before the parts are built, since a part then receives elements in place of its
    // polygon set, as the null GetIFS below shows.
    o.face.SetCreateElements(true);
    ASSERT_TRUE(o.Open());
    XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
    ASSERT_TRUE(o.face.GetGeometry(GeometrySpec(), geometry.Get(), nullptr)) << ErrorText(o.face);
    const XJDataFEMElements* elements = geometry->GetPart(0)->GetElements();
    ASSERT_NE(elements, nullptr);
    EXPECT_EQ(geometry->GetPart(0)->GetIFS(), nullptr);
    ASSERT_EQ(elements->GetNumElements(), 3);
    EXPECT_EQ(elements->GetElementType(2), XJET_Quad);
    // The connectivity is one running list, so with four nodes per quad the elements start at 0, 4
    // and 8. The last node of each is 3 because every scripted polygon uses nodes 0 to 3.
    EXPECT_EQ(elements->GetStartIndex(1), 4);
    EXPECT_EQ(elements->GetStartIndex(2), 8);
    EXPECT_EQ(elements->GetElementNodes(2)[3], 3);
    geometry.Reset();

    ScriptedReader* mixed = new ScriptedReader;
    // A face set that mixes a triangle with a quad is refused as elements, and the output geometry
    // stays without parts.
    mixed->faceSets = {{3, 4}};
    Opened m(mixed);
    m.face.SetCreateElements(true);
    ASSERT_TRUE(m.Open());
    const XJRef<XJDataFEMGeometry> noneRef(new XJDataFEMGeometry);
    XJDataFEMGeometry* none = noneRef.Get();
    EXPECT_FALSE(m.face.GetGeometry(GeometrySpec(), none, nullptr));
    EXPECT_TRUE(Contains(ErrorText(m.face),
                         "Polygons whith more than 4 vertices cannot be returned as elements"));
    EXPECT_EQ(none->GetNumParts(), 0);
}

TEST(SurfaceInterface, OpenFailureNamesTheKindAndKeepsTheReadersError)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->fail = true;
    Opened o(reader);
    EXPECT_FALSE(o.Open());
    EXPECT_FALSE(o.face.IsOpen());
    // The description holds the texts of all levels, from the kind of interface through the file
    // name down to the reader's own message, while the code stays that of the reader.
    const std::string text = ErrorText(o.face);
    EXPECT_EQ(ErrorCode(o.face), 1401);
    EXPECT_TRUE(Contains(text, "Error opening geometry file using Scripted Interface")) << text;
    EXPECT_TRUE(Contains(text, "Error reading geometry from file: any.srf")) << text;
    EXPECT_TRUE(Contains(text, "scripted failure")) << text;

    ScriptedReader* blank = new ScriptedReader;
    blank->fail = true;
    // A name of nothing but a space counts as no name, and the message falls back to UNKNOWN.
    blank->kindName = " ";
    Opened b(blank);
    EXPECT_FALSE(b.Open());
    EXPECT_TRUE(Contains(ErrorText(b.face), "Error opening geometry file using UNKNOWN"));
}

TEST(SurfaceInterface, OnlyASingleKnownFileIsAccepted)
{
    Opened o(new ScriptedReader);
    EXPECT_TRUE(o.face.IsKnownDatabaseType(OneFile("yes.srf")));
    XJStringArray two = OneFile("yes.srf");
    // Both names are known on their own, so the refusal comes from the number of files. An empty
    // list is refused as well.
    two.Add("yes.srf");
    EXPECT_FALSE(o.face.IsKnownDatabaseType(two));
    EXPECT_FALSE(o.face.IsKnownDatabaseType(XJStringArray()));

    // The caller owns the new interface and deletes it below. Kind ID and kind name both carry
    // over, the latter through the copied reader.
    XJDataInterface* fresh = o.face.CreateInstance(nullptr);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(fresh->GetKindID(), 999);
    EXPECT_STREQ(~fresh->GetInterfaceInfo().m_sKindName, "Scripted Interface");
    delete fresh;
}

TEST(SurfaceInterface, PartAttributeGroupsAreHandedOutUnderOneGroup)
{
    ScriptedReader* reader = new ScriptedReader;
    reader->withColourGroup = true;
    Opened o(reader);
    const XJRef<XJPropertyGroupAPI> outRef(new XJPropertyGroupAPI);
    XJPropertyGroupAPI* out = outRef.Get();
    // Nothing before the file is read.
    EXPECT_FALSE(o.face.GetProperties(out));
    ASSERT_TRUE(o.Open());
    ASSERT_TRUE(o.face.GetProperties(out));
    // The interface wraps the reader's groups in a group of its own, with ID 1 and type 100; the
    // reader's group of type 119 sits one level below.
    EXPECT_EQ(out->GetId(), 1);
    EXPECT_EQ(out->GetGroupType(), 100);
    ASSERT_EQ(out->GetNumSubGroups(), 1);
    const XJPropertyGroupAPI* sub = dynamic_cast<const XJPropertyGroupAPI*>(out->GetSubGroup(0));
    ASSERT_NE(sub, nullptr);
    EXPECT_EQ(sub->GetGroupType(), 119);
    // The reader never set index 2, yet it must hold 1 when the group is handed out, while the 7
    // at index 3 passes through unchanged.
    EXPECT_EQ(sub->GetTargetID(2), 1);
    EXPECT_EQ(sub->GetTargetID(3), 7);
}

TEST(SurfaceInterface, RegistrationAddsTheSixSurfaceKindsInOrder)
{
    XJCorvexAPIInstance instance(1);
    instance.SetDataManager(new XJDataManager(&instance));
    ASSERT_TRUE(XJRegisterAllIFSInterfaces(&instance));
    const XJDataInterfaceDirectory* directory = instance.GetDataManager()->GetInterfaceDirectory();
    std::vector<int> kinds;
    for (int i = 0; i < directory->GetNumInterfaces(); ++i)
        kinds.push_back(directory->GetInterface(i)->GetKindID());
    // Comparing vectors checks the order as well as the content: the six kinds from 101 to 109
    // follow kind 1.
    EXPECT_EQ(kinds, (std::vector<int>{1, 101, 102, 103, 106, 107, 109}));
    // A second registration of a kind is refused; 110 is made only on request.
    EXPECT_FALSE(XJRegisterIFSInterface(103, &instance));
    EXPECT_EQ(XJCreateIFSReader(104), nullptr);
    // Creating a reader registers nothing, which is why kind 110 can still be registered
    // afterwards. The returned reader belongs to the caller.
    XJIFSReader* riflex = XJCreateIFSReader(110);
    ASSERT_NE(riflex, nullptr);
    delete riflex;
    EXPECT_TRUE(XJRegisterIFSInterface(110, &instance));
}

TEST(SurfaceInterface, SampleWithTwoSolidsOpensAsTwoParts)
{
    XJCorvexAPIInstance instance(1);
    XJDataManager* manager = new XJDataManager(&instance);
    instance.SetDataManager(manager);
    // The kinds must be registered before the file is opened, since the manager can only choose
    // among the interfaces in its directory.
    ASSERT_TRUE(XJRegisterAllIFSInterfaces(&instance));
    const std::string path = corvex_test::ExamplePath("two_solids.stl");
    XJDatabase* db = manager->OpenDatabase(0, OneFile(path), nullptr);
    ASSERT_NE(db, nullptr) << ErrorText(*manager);
    // The state has to be added before it can be fetched by ID; this is the step that brings in
    // its model and geometry.
    ASSERT_TRUE(db->AddState(1, XJDataStateLoadSpec(), false, nullptr)) << ErrorText(*db);
    const XJDataFEMGeometry* geometry = db->GetStateByID(1)->GetFEMModel(0)->GetGeometry();
    ASSERT_NE(geometry, nullptr);
    ASSERT_EQ(geometry->GetNumParts(), 2);
    EXPECT_EQ(geometry->GetPart(0)->GetNumPolygons(), 6);
    EXPECT_EQ(geometry->GetPart(1)->GetNumPolygons(), 2);
    // Two triangles with 6 nodes: each has its own three corners, and the nodes of the first solid
    // are not counted here.
    EXPECT_EQ(geometry->GetPart(1)->GetNumNodes(), 6);
    const XJDataFEMGeometryInfo* info = db->GetMetaData()->m_apFEMGeometryInfo[0];
    EXPECT_STREQ(~info->m_apPartInfo[0]->m_sName, "hull");
    EXPECT_STREQ(~info->m_apPartInfo[1]->m_sName, "deck");
}

} // namespace test_surface_interface
