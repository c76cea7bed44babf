// The XJFx data interface over archives built block by block: opening by
// name, from memory and with a password, the signature check, metadata in
// both geometry layouts, generated component results, geometry with
// compacted nodes, the five result kinds, derived values, transformations
// and queries.
#include "XJODataElementResults.h"
#include "XJODataFEMElements.h"
#include "XJODataFEMGeometry.h"
#include "XJODataMetaData.h"
#include "XJODataMetaInfo.h"
#include "XJODataModelResults.h"
#include "XJODataPartResults.h"
#include "XJODataQuery.h"
#include "XJODataSets.h"
#include "XJODatabase.h"
#include "XJODataValues.h"
#include "XJODisplayGeometry.h"
#include "XJOCorvexAPIInstance.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOIFS.h"
#include "XJOInfoHandler.h"
#include "XJORef.h"
#include "XJOTrace.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxInterface.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJOZipArchive.h"
#include "corvex_error_text.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_xjfx_interface
{
using corvex_test::AllTexts;
using corvex_test::Code;

// Gives the text of the holder's current error record, or an empty string when there is none. The
// result is a std::string copy, so it can still be compared after ClearError.
std::string Text(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? ~e->GetText() : "";
}


// One part line of a geometry entry, copied field by field by Geometry(). A partID of -1 is
// written as it stands, and the metadata then numbers the part by its position, starting from 1.
// An empty name becomes "Part 1" and so on when the metadata is read.
struct PartRow
{
    int type;
    int blockID;
    int partID;
    const char* name;
};

// One state entry of the geometry block. When a block holds several entries, each needs a
// geometryID of its own: two rows that both say 1 make GetMetaData fail with code 1400. A block
// with a single entry serves all states.
struct StateRow
{
    int stateID;
    int geometryID;
    std::vector<PartRow> parts;
};

// An XJFx archive written into memory block by block.
class Builder
{
  public:
    // The signature choice is made straight after opening, ahead of the first entry, so it covers
    // everything the builder writes. The main document goes in next, with the vendor name and ID
    // that CaseDescriptionsAndFileFacts reads back. The checks are EXPECT because gtest's ASSERT
    // macros cannot be used in a constructor.
    explicit Builder(bool sign = false) : mem(new XJZipMemFile)
    {
        EXPECT_TRUE(access.Open(mem.Get(), 2));
        access.SetCreateDigitalSignature(sign);
        XJFxXmlDocument main(true);
        EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    }
    // Frees databases that are still listed because Finish did not run. Finish empties the list
    // after deleting, so no database is deleted twice.
    ~Builder()
    {
        for (XJFxDatabase* db : databases)
            delete db;
    }
    // The builder owns raw database pointers, and each database was given the address of this
    // builder's access. A copy would delete the databases twice and leave them pointing at the
    // other builder's archive.
    Builder(const Builder&) = delete;
    Builder& operator=(const Builder&) = delete;

    // The returned pointer belongs to the builder and dangles once Finish or Save has run, so all
    // blocks of a database must be written before that.
    XJFxDatabase* Database(int id, const char* name = "Model")
    {
        XJFxDatabase* db = new XJFxDatabase(&access);
        EXPECT_TRUE(db->Create(name, id, "model.inp")) << Text(*db);
        databases.push_back(db);
        return db;
    }
    // Adds a case record whose folder is the ID padded to three digits: case 1 gets "Case001", the
    // folder CaseDescriptionsAndFileFacts later writes into. The full flag matters for results:
    // one full-database case makes the interface generate component results.
    void Case(int id, int databaseID, bool full)
    {
        XJFxXmlDocument doc(true);
        TiXmlElement* root = XJXmlElement::AddChildElement(&doc, "Case", id, XJ_XJFX_NAMESPACE);
        XJXmlElement::SetAttributeString(root, "Name", XJString::Format("Case %d", id));
        XJXmlElement::SetAttributeInt(root, "DatabaseID", databaseID);
        XJXmlElement::SetAttributeString(root, "Folder", XJString::Format("Case%.3d", id));
        XJXmlElement::SetAttributeString(root, "FullDatabase", full ? "true" : "false");
        EXPECT_TRUE(access.AddCase(&doc, false)) << Text(access);
    }
    // Ends the writing and hands out the finished memory file. The pointer is borrowed from mem,
    // so the tests keep the builder alive while an interface reads from it.
    XJZipMemFile* Finish()
    {
        // Each table of contents has to be written while the archive is still open, so this loop
        // comes before Close. The databases are deleted here too, because they work on the access
        // that is about to close.
        for (XJFxDatabase* db : databases)
        {
            EXPECT_TRUE(db->WriteTOC()) << Text(*db);
            delete db;
        }
        databases.clear();
        EXPECT_TRUE(access.Close()) << Text(access);
        return mem.Get();
    }
    // Finishes the archive first, so it can be called once per builder and no block can be added
    // afterwards. The returned path is the plain file name, without a database suffix.
    std::string Save(const corvex_test::TempFolder& folder, const char* name)
    {
        Finish();
        const std::string path = folder.Path(name);
        EXPECT_TRUE(mem->WriteToFile(path.c_str()));
        return path;
    }

    // The order of the members matters. Members are destroyed in reverse order, so access goes
    // before the memory file it was opened on, and the destructor body has already deleted the
    // databases that point at access.
    XJRef<XJZipMemFile> mem;
    XJFxAccess access;
    std::vector<XJFxDatabase*> databases;
};

// Writes n nodes on the x axis, where node i sits at (i, 0, 0), so a coordinate read back tells
// which source node it came from. With IDs, node 7 has ID 107, which keeps index and ID apart.
// Without them a null list is passed.
void Nodes(XJFxDatabase* db, int id, int n, bool withIDs)
{
    XJFxNodeBlock block(db, id);
    XJVectorArray xyz;
    XJIntArray ids;
    for (int i = 0; i < n; ++i)
    {
        xyz.SetGrow(i, XJVector(static_cast<float>(i), 0, 0));
        ids.Add(100 + i);
    }
    // An ASSERT returns from the function it stands in, which is why these helpers are void. A
    // failure here leaves the helper and marks the test as failed, but the calling test goes on.
    ASSERT_TRUE(block.SetNodes(xyz, withIDs ? &ids : nullptr));
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes one element block with a single group. The connectivity is flat: two triangles need six
// entries, so {7, 3, 9, 9, 3, 7} is the triangle 7-3-9 followed by 9-3-7. An empty ids list leaves
// the elements without IDs. The group is handed to the block and is not deleted here.
void Elements(XJFxDatabase* db, int id, int nodeBlockID, const char* type, int count,
              std::vector<int> connectivity, std::vector<int> ids, bool mapToIDs = false)
{
    XJFxElementBlock block(db, id);
    block.SetNodeBlockID(nodeBlockID);
    block.SetMapToNodeIDs(mapToIDs);
    XJFxElementGroup* group = new XJFxElementGroup;
    group->ElementType = XJElementTypeFromName(type);
    group->NumElements = count;
    for (int v : connectivity)
        group->Connectivity.Add(v);
    for (int v : ids)
        group->IDs.Add(v);
    ASSERT_TRUE(block.AddElementGroup(group)) << Text(block);
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes geometry block 1 with one state entry per row, keeping the order of rows and parts. The
// order counts: the metadata compares part IDs position by position between states. States and
// parts are created with new and handed over, and nothing here deletes them.
void Geometry(XJFxDatabase* db, const std::vector<StateRow>& states)
{
    XJFxGeometryBlock block(db, 1);
    block.SetName("Mesh");
    for (const StateRow& row : states)
    {
        XJFxGeometryState* state = new XJFxGeometryState;
        state->StateID = row.stateID;
        state->GeometryID = row.geometryID;
        for (const PartRow& p : row.parts)
        {
            XJFxGeometryPart* part = new XJFxGeometryPart;
            part->BlockType = p.type;
            part->BlockID = p.blockID;
            part->PartID = p.partID;
            part->PartName = p.name;
            ASSERT_TRUE(state->AddPart(part));
        }
        ASSERT_TRUE(block.AddState(state));
    }
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes state info block 1. The names do more than label: "Runtime 0.1" makes the metadata report
// analysis type 1 with the heading "Time", while "Load step" gives type 4 and "Step".
void States(XJFxDatabase* db, const std::vector<std::pair<int, const char*>>& states)
{
    XJFxStateInfoBlock block(db, 1);
    for (const auto& s : states)
    {
        XJFxStateInfoEntry* entry = new XJFxStateInfoEntry;
        entry->ID = s.first;
        entry->Name = s.second;
        ASSERT_TRUE(block.AddState(entry));
    }
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes the definition of a result, which ties states to the blocks that hold the values. The
// tests read type 0 through GetScalar, 1 through GetVector, 2 as displacement, 3 as visibility, 4
// as tensor and 5 as element result. Mapping 1 is per node and 2 per element. A state ID of -1
// makes the entry serve every state the tests ask for, while an ID such as 1 serves that state
// alone.
void Result(XJFxDatabase* db, int blockID, const XJString& name, int type, int mapping,
            int resultID, int section, const std::vector<std::pair<int, std::vector<int>>>& states)
{
    XJFxResultBlock block(db, blockID);
    block.SetName(name);
    block.SetResultType(type);
    block.SetResultMapping(mapping);
    block.SetResultID(XJResultID(resultID, section));
    for (const auto& s : states)
    {
        XJFxStateBlockIDs* state = new XJFxStateBlockIDs;
        state->StateID = s.first;
        for (int b : s.second)
            state->BlockIDs.Add(b);
        ASSERT_TRUE(block.AddState(state));
    }
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes a block of float values. With one dimension the values go in with a single call, and ids
// may say which element each value belongs to. With more dimensions ids is not used, and the
// number of values must be a multiple of dimensions because the item count comes from an integer
// division. The block type is set to elements for per-node results such as "Temperature" as well.
void Floats(XJFxDatabase* db, int id, int mapTo, int dimensions, const std::vector<float>& values,
            const std::vector<int>& ids = {})
{
    XJFxResultValuesBlock block(db, id);
    block.SetMapToBlockID(mapTo);
    block.SetMapToBlockType(XJFX_BLOCK_ELEMENTS);
    block.SetNumDimensions(dimensions);
    if (dimensions == 1)
        ASSERT_TRUE(block.SetResults(values.data(), static_cast<int>(values.size()),
                                     ids.empty() ? nullptr : ids.data()));
    else
    {
        XJFloatArray six;
        for (size_t k = 0; k < values.size(); ++k)
            six.SetGrow(static_cast<int>(k), values[k]);
        // The block is sized in items and then filled by a running index over all components. For
        // the stress, 12 / 6 gives 2 items, and k = 6 is the first component of the second
        // element, which holds 5.
        ASSERT_TRUE(block.Allocate(static_cast<int>(values.size()) / dimensions, false, true));
        for (int k = 0; k < six.GetNumItems(); ++k)
            ASSERT_TRUE(block.SetValue(k, -1, six[k]));
    }
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Writes one vector per node without IDs, so position k in the list belongs to node index k and
// the list must follow the order of the node block. Standard uses it for the velocity and also for
// the deformation.
void Vectors(XJFxDatabase* db, int id, int mapTo, const std::vector<XJVector>& values)
{
    XJFxResultValuesBlock block(db, id);
    block.SetMapToBlockID(mapTo);
    block.SetMapToBlockType(XJFX_BLOCK_NODES);
    block.SetNumDimensions(3);
    XJVectorArray v;
    for (size_t k = 0; k < values.size(); ++k)
        v.SetGrow(static_cast<int>(k), values[k]);
    ASSERT_TRUE(block.SetResults(v, nullptr));
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
}

// Ten nodes (i, 0, 0) with IDs 100 + i; two triangles 50 and 51 over nodes
// 7, 3, 9; one geometry for states 1 to 3; results of every kind.
void Standard(Builder& b, bool fullCase)
{
    XJFxDatabase* db = b.Database(1);
    Nodes(db, 1, 10, true);
    // Uses three of the ten nodes, and not in ascending order. Loading has to pick out nodes 3, 7
    // and 9 and rewrite the connectivity, so a plain copy of the node block would be noticed.
    Elements(db, 1, 1, "Triangle", 2, {7, 3, 9, 9, 3, 7}, {50, 51});
    // The single entry names state 1 but also serves states 2 and 3. The part has neither ID nor
    // name, so the metadata calls it ID 1, "Part 1".
    Geometry(db, {{1, 1, {{XJFX_BLOCK_ELEMENTS, 1, -1, ""}}}});
    States(db, {{1, "Runtime 0.1"}, {2, "Runtime 0.2"}, {3, "Runtime 0.3"}});
    std::vector<float> perNode;
    std::vector<XJVector> velocity;
    std::vector<XJVector> moved;
    for (int i = 0; i < 10; ++i)
    {
        // The values are chosen to be recognisable after the nodes are compacted: the temperature
        // is ten times the node index, node 3 has a velocity of length 5, and the deformation
        // equals the node's own position except at node 7, where y is 1.
        perNode.push_back(10.0f * i);
        velocity.push_back(i == 3 ? XJVector(3, 4, 0) : XJVector(0, 0, 1));
        moved.push_back(i == 7 ? XJVector(7, 1, 0) : XJVector(static_cast<float>(i), 0, 0));
    }
    // FLT_MAX in all components marks an undefined vector. Node 9 is used by both triangles, so
    // the marker reaches the loaded part and the derived values.
    velocity[9] = XJVector(FLT_MAX, FLT_MAX, FLT_MAX);
    // The result IDs are counted per kind: scalar 0, vector 0, visibility 0, tensor 0 and
    // displacement 0 live side by side, and the getter that is called decides which one is meant.
    Result(db, 1, "Temperature", 0, 1, 0, -1, {{-1, {1}}});
    Floats(db, 1, 1, 1, perNode);
    Result(db, 2, "Pressure", 0, 2, 1, -1, {{1, {2}}});
    // A value is given for element ID 51 alone. Element 50 comes first in the block but has none,
    // so matching by position instead of by ID would put 5.5 on the wrong element.
    Floats(db, 2, 1, 1, {5.5f}, {51});
    Result(db, 3, "Velocity", 1, 1, 0, -1, {{1, {3}}});
    Vectors(db, 3, 1, velocity);
    Result(db, 4, "Failed", 3, 2, 0, -1, {{-1, {4}}});
    // The two values sit on either side of the visibility limit: 0.5 reads back as visible and
    // 0.49 as hidden.
    Floats(db, 4, 1, 1, {0.5f, 0.49f});
    Result(db, 5, "Stress", 4, 2, 0, -1, {{-1, {5}}});
    // The first tensor has the normal components 1, 2, 3 and the second a single 5. Their von
    // Mises values can be worked out by hand, as DerivedComponents does.
    Floats(db, 5, 1, 6, {1, 2, 3, 0, 0, 0, 5, 0, 0, 0, 0, 0});
    Result(db, 6, "Deformation", 2, 1, 0, -1, {{-1, {6}}});
    Vectors(db, 6, 1, moved);
    // The matrix is a block of its own, tied to element block 1 by both ID and type. The
    // transformation result below refers to it by its block ID, and for state 2 alone.
    XJFxTransformationResultValuesBlock matrix(db, 1);
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(XJVector(0, 0, 5));
    matrix.SetMatrix(m);
    matrix.SetMapToBlockID(1);
    matrix.SetMapToBlockType(XJFX_BLOCK_ELEMENTS);
    ASSERT_TRUE(matrix.WriteBlock()) << Text(matrix);
    XJFxTransformationResultsBlock moves(db, 1);
    moves.SetName("Rigid");
    moves.SetResultID(0);
    XJFxStateBlockIDs* state = new XJFxStateBlockIDs;
    state->StateID = 2;
    state->BlockIDs.Add(1);
    ASSERT_TRUE(moves.AddState(state));
    ASSERT_TRUE(moves.WriteBlock()) << Text(moves);
    b.Case(1, 1, fullCase);
}

// The same entries, each written once into a new archive under the
// password (an encrypted entry replaced in place would keep the archive
// layer's copy of the password).
XJRef<XJZipMemFile> Encrypted(XJZipMemFile* plain, const char* password)
{
    // The copy is reference counted, so it outlives both archives and can be returned once the
    // writing one has been closed.
    XJRef<XJZipMemFile> copy(new XJZipMemFile);
    XJZipArchive from;
    XJZipArchive to;
    EXPECT_TRUE(from.Open(plain, 1));
    EXPECT_TRUE(to.Open(copy.Get(), 2));
    // The password is set before the first entry is written, so that each copied entry is
    // encrypted.
    EXPECT_TRUE(to.SetPassword(password));
    for (int i = 0; i < from.GetNumEntries(); ++i)
    {
        XJString name;
        EXPECT_TRUE(from.GetEntryName(i, name));
        unsigned int size = 0;
        // ReadDataRaw hands over a buffer that the caller must release with std::free, not delete.
        // This holds for each place in these tests that reads raw data.
        uint8_t* data = from.ReadDataRaw(name, &size);
        EXPECT_TRUE(to.WriteDataRaw(name, data, static_cast<int>(size), false)) << ~name;
        std::free(data);
    }
    EXPECT_TRUE(to.Close());
    from.Close();
    return copy;
}

// An interface opened on the archive in memory with its metadata read.
struct Opened
{
    // All tests that use this struct share one geometry object between LoadGeometry and Spec:
    // results are read for the parts loaded into it, so LoadGeometry has to succeed before a Spec
    // is of use.
    XJDataXJFxInterface xjfx{nullptr};
    XJDatabaseMetaData meta{nullptr};
    XJRef<XJDataFEMGeometry> geometry{new XJDataFEMGeometry};

    // Passing -1 leaves the choice of database to the interface. The checks are EXPECT because a
    // constructor cannot use ASSERT, so the test goes on even when opening fails, and the failures
    // that follow should be read from the first one down.
    explicit Opened(XJZipMemFile* mem)
    {
        EXPECT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
        EXPECT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
    }
    // Geometry ID and model ID are fixed at 1, which suits archives whose geometry block has one
    // entry with ID 1. The state may then be any that this entry serves: state 2 loads the same
    // mesh as state 1.
    bool LoadGeometry(int stateID)
    {
        XJFEMGeometrySpec spec;
        spec.m_iGeometryID = 1;
        spec.m_iStateID = stateID;
        spec.m_iFEMModelID = 1;
        return xjfx.GetGeometry(spec, geometry.Get(), nullptr);
    }
    // Builds the request for one result on the geometry loaded last. The same resultID means
    // different results depending on the getter: 0 is "Temperature" for GetScalar and "Velocity"
    // for GetVector. Section -1 matches results written without a section.
    XJFEMResultSpec Spec(int stateID, int resultID)
    {
        XJFEMResultSpec spec;
        spec.m_iStateID = stateID;
        spec.m_iResultID = resultID;
        spec.m_iResultSectionID = -1;
        spec.SetGeometry(geometry.Get());
        return spec;
    }
};

// An engine instance of the test's own whose info handler keeps what it is
// shown, as "type:text".
class ShownMessages : public XJInfoHandler
{
  public:
    // Collects messages instead of showing them, so a test can compare the whole list, both type
    // and text, and also prove that nothing was reported.
    void ShowMessage(int type, const XJString& text) override
    {
        shown.push_back(std::to_string(type) + ":" + ~text);
    }
    std::vector<std::string> shown;
};

// Use it as the first object in a block and pass &w.instance to an interface declared after it.
// The interface is then destroyed before the instance it points to.
struct Warnings
{
    // The instance stays private to the test, also when an assertion stops it.
    struct PrivateMode
    {
        PrivateMode() { XJAPISetGlobalMode(false); }
        ~PrivateMode() { XJAPISetGlobalMode(true); }
    } mode;
    // Declared after mode, so the global mode is already off when the instance is created and is
    // switched back on only after the instance is gone. Swapping the two members would break both
    // ends of that.
    XJCorvexAPIInstance instance{1};
    // The struct keeps this pointer to read the messages and hands the same object to the
    // instance. It does not delete it.
    ShownMessages* handler = new ShownMessages;
    Warnings() { instance.SetInfoHandler(handler); }
};

// Copies one part's values out for comparison. A part without results gives an empty vector, so a
// comparison fails cleanly instead of following a null pointer.
std::vector<float> Scalars(const XJDataScalarResult& r, int part)
{
    const XJDataPartScalarResult* p = r.GetPartResult(part);
    if (!p)
        return {};
    return std::vector<float>(p->GetValues()->GetData(),
                              p->GetValues()->GetData() + p->GetNumResults());
}

// Treats a null array like an empty one. PartsSharingAWholeNodeBlock relies on this when it
// expects no IDs from nodes written without any.
std::vector<int> Ints(const XJIntArray* a)
{
    return a ? std::vector<int>(a->GetData(), a->GetData() + a->GetNumItems()) : std::vector<int>();
}
} // namespace test_xjfx_interface

using namespace test_xjfx_interface;

// Checks how a database ID is read from the text after the bar in a file name. " | 2" picks
// database 2. "|" and "| x" hold no number and count as 0. A negative number or no bar at all
// leaves the choice to the interface, which takes the first database written. The file name
// reported afterwards is free of the suffix.
TEST(XJDataXJFxInterface, NamesPickTheDatabaseOrRefuse)
{
    corvex_test::TempFolder temp("xjfx_interface_names");
    Builder b;
    // Database 2 is written before database 0 on purpose. The default choice (2) then differs from
    // both the lowest ID and the 0 that an unreadable number gives, so the rows can tell these
    // cases apart.
    for (int id : {2, 0})
    {
        XJFxDatabase* db = b.Database(id, id == 2 ? "Second" : "Zero");
        Nodes(db, 1, 3, false);
    }
    const std::string path = b.Save(temp, "two.xjfx");
    const struct
    {
        std::string suffix;
        int active;
    } rows[] = {{" | 2", 2}, {"|", 0}, {"| x", 0}, {" | -3", 2}, {"", 2}};
    for (const auto& row : rows)
    {
        XJDataXJFxInterface xjfx(nullptr);
        XJStringArray names;
        names.Add((path + row.suffix).c_str());
        ASSERT_TRUE(xjfx.Open(names, nullptr)) << row.suffix << AllTexts(xjfx);
        EXPECT_TRUE(xjfx.IsOpen());
        ASSERT_NE(nullptr, xjfx.GetActiveDatabase());
        EXPECT_EQ(row.active, xjfx.GetActiveDatabase()->GetDatabaseID()) << row.suffix;
        EXPECT_EQ(path, ~xjfx.GetFileName());
    }

    // A list of two names is refused with a message that gives the count, even though each name on
    // its own would open.
    XJDataXJFxInterface xjfx(nullptr);
    XJStringArray two;
    two.Add(path.c_str());
    two.Add(path.c_str());
    EXPECT_FALSE(xjfx.Open(two, nullptr));
    EXPECT_EQ(1100, Code(xjfx));
    EXPECT_EQ("Only one file supported, 2 supplied", Text(xjfx));

    const std::string text = temp.Path("plain.xjfx");
    FILE* f = std::fopen(text.c_str(), "wb");
    ASSERT_NE(nullptr, f);
    std::fputs("not an archive", f);
    std::fclose(f);
    XJDataXJFxInterface other(nullptr);
    XJStringArray one;
    one.Add(text.c_str());
    EXPECT_FALSE(other.Open(one, nullptr));
    EXPECT_EQ(1109, Code(other));
    EXPECT_EQ("'" + text + "' is not a .xjfx file", Text(other));
    EXPECT_FALSE(other.IsOpen());
    // IsKnownDatabaseType looks at the kind of file, not at whether Open would accept the list:
    // the two-name list that Open refused above still counts as known.
    EXPECT_FALSE(other.IsKnownDatabaseType(one));
    EXPECT_TRUE(other.IsKnownDatabaseType(two));

    // A database the archive lacks: nothing stays open or loaded.
    other.ClearError();
    XJStringArray missing;
    missing.Add((path + " | 7").c_str());
    EXPECT_FALSE(other.Open(missing, nullptr));
    EXPECT_EQ(1251, Code(other));
    EXPECT_FALSE(other.IsOpen());
    EXPECT_EQ(nullptr, other.GetActiveDatabase());

    // An archive opened from memory has no name to open again.
    Builder mem;
    // Opens from memory with an explicit ID. The failed Reopen further down also closes the
    // interface, so a caller cannot go on with the old data after it.
    Nodes(mem.Database(4), 1, 3, false);
    XJDataXJFxInterface fromMemory(nullptr);
    ASSERT_TRUE(fromMemory.Open(mem.Finish(), 4, nullptr)) << AllTexts(fromMemory);
    EXPECT_EQ(4, fromMemory.GetActiveDatabase()->GetDatabaseID());
    EXPECT_FALSE(fromMemory.Reopen());
    EXPECT_EQ(1109, Code(fromMemory));
    EXPECT_FALSE(fromMemory.IsOpen());
}

// The right password is tried first, so the wrong and the empty one have to clear away a database
// that was already open, not just fail on a fresh interface.
TEST(XJDataXJFxInterface, PasswordsAndFailedReopens)
{
    corvex_test::TempFolder temp("xjfx_interface_password");
    Builder b;
    Standard(b, false);
    XJRef<XJZipMemFile> locked = Encrypted(b.Finish(), "Sesame-4711");
    const std::string path = temp.Path("locked.xjfx");
    ASSERT_TRUE(locked->WriteToFile(path.c_str()));
    // A file that does not exist counts as not encrypted. The archive has a single case, so
    // HasMultipleCases is false even with the right password.
    EXPECT_TRUE(XJDataXJFxInterface::IsEncrypted(path.c_str()));
    EXPECT_FALSE(XJDataXJFxInterface::IsEncrypted(temp.Path("absent.xjfx").c_str()));
    EXPECT_FALSE(XJDataXJFxInterface::HasMultipleCases(path.c_str(), "Sesame-4711"));
    XJStringArray names;
    names.Add(path.c_str());

    XJDataXJFxInterface xjfx(nullptr);
    // The password has to be set before Open, which uses it to read the entries. Each later
    // attempt sets a new one and opens the same file again.
    xjfx.SetPassword("Sesame-4711");
    ASSERT_TRUE(xjfx.Open(names, nullptr)) << AllTexts(xjfx);
    EXPECT_TRUE(xjfx.IsOpen());
    for (const char* password : {"Wrong-Guess-99", ""})
    {
        xjfx.ClearError();
        xjfx.SetPassword(password);
        EXPECT_FALSE(xjfx.Open(names, nullptr)) << password;
        EXPECT_EQ(1001, Code(xjfx)) << password;
        // The error has to say that the password is the problem, but must contain neither the one
        // just tried nor the one that worked before. All chained texts are searched, not just the
        // first.
        const std::string all = AllTexts(xjfx);
        EXPECT_NE(std::string::npos, all.find("password")) << all;
        EXPECT_EQ(std::string::npos, all.find("Wrong-Guess-99")) << all;
        EXPECT_EQ(std::string::npos, all.find("Sesame")) << all;
        // The failed opening left nothing behind.
        EXPECT_FALSE(xjfx.IsOpen());
        EXPECT_EQ(nullptr, xjfx.GetActiveDatabase());
        // With nothing open, GetMetaData still succeeds and leaves the description empty. An empty
        // state list, not a false return, is what tells that no data was read.
        XJDatabaseMetaData meta(nullptr);
        EXPECT_TRUE(xjfx.GetMetaData(&meta, 0));
        EXPECT_EQ(0, meta.m_apStateInfo.GetNumItems());
    }
}

// The archive holds the main document but no database. The failure has to carry code 1257 and its
// own text rather than the 1001 of a wrong password, whether it is opened from memory or from a
// file.
TEST(XJDataXJFxInterface, ArchiveWithoutDatabasesIsNoPasswordQuestion)
{
    Builder b;
    XJDataXJFxInterface xjfx(nullptr);
    XJZipMemFile* mem = b.Finish();
    EXPECT_FALSE(xjfx.Open(mem, -1, nullptr));
    EXPECT_EQ(1257, Code(xjfx));
    EXPECT_EQ("No databases found in file", Text(xjfx));
    EXPECT_FALSE(xjfx.IsOpen());

    corvex_test::TempFolder temp("xjfx_interface_empty");
    EXPECT_TRUE(mem->WriteToFile(temp.Path("none.xjfx").c_str()));
    XJStringArray names;
    names.Add(temp.Path("none.xjfx").c_str());
    EXPECT_FALSE(xjfx.Open(names, nullptr));
    EXPECT_EQ(1257, Code(xjfx));
}

// Runs the same archive through three steps: opened as signed, changed by one byte, and opened
// again. Each interface lives in a block of its own, so it has let go of the memory file before
// the next step opens it.
TEST(XJDataXJFxInterface, ASignatureThatDoesNotMatchIsWarnedAndTheArchiveStillOpens)
{
    Builder b(true);
    Standard(b, false);
    XJZipMemFile* mem = b.Finish();
    {
        Warnings w;
        XJDataXJFxInterface xjfx(&w.instance);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
        ASSERT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
        EXPECT_NE(std::string::npos, std::string(~meta.m_sAnalysisDescription).find("Signed : Yes"))
            << ~meta.m_sAnalysisDescription;
        EXPECT_TRUE(w.handler->shown.empty());
    }
    // One byte of the node data changed after signing: the archive opens,
    // its model loads, the mismatch is a warning and it is not "Signed".
    {
        // The access is opened for changing an existing archive, and no new signature is asked
        // for. The stored one therefore still describes the old contents, which is the mismatch
        // the next block looks for.
        XJFxAccess access;
        ASSERT_TRUE(access.Open(mem, 0));
        const char* entry = "Database001\\Nodes\\Nodes0001.dat";
        unsigned int size = 0;
        uint8_t* data = access.ReadDataRaw(entry, &size);
        ASSERT_NE(nullptr, data);
        ASSERT_GT(size, 20u);
        // Flips one bit in the fifth byte from the end and keeps the size. The check above makes
        // sure that the index lies well inside the entry, so the block can still be read and
        // nothing but the signature check notices.
        data[size - 5] ^= 0x40;
        ASSERT_TRUE(access.WriteDataRaw(entry, data, static_cast<int>(size), true));
        std::free(data);
        ASSERT_TRUE(access.Close());
    }
    {
        Warnings w;
        XJDataXJFxInterface xjfx(&w.instance);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(xjfx.Open(mem, -1, nullptr)) << AllTexts(xjfx);
        EXPECT_TRUE(xjfx.IsOpen());
        EXPECT_NE(nullptr, xjfx.GetActiveDatabase());
        ASSERT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
        EXPECT_NE(std::string::npos, std::string(~meta.m_sAnalysisDescription).find("Signed : No"))
            << ~meta.m_sAnalysisDescription;
        // The whole list is compared, so the warning has to appear exactly once over Open and
        // GetMetaData together, with message type 10.
        EXPECT_EQ(w.handler->shown,
                  std::vector<std::string>(
                      {"10:Digital signature does not match the file contents"}));
        XJRef<XJDataFEMGeometry> geometry(new XJDataFEMGeometry);
        XJFEMGeometrySpec spec;
        spec.m_iGeometryID = 1;
        spec.m_iStateID = meta.m_apStateInfo[0]->m_iID;
        spec.m_iFEMModelID = 1;
        ASSERT_TRUE(xjfx.GetGeometry(spec, geometry.Get(), nullptr)) << AllTexts(xjfx);
        EXPECT_GT(geometry->GetNumParts(), 0);
    }

    Builder plain;
    Standard(plain, false);
    // An archive without a signature also reads "Signed : No". The description alone does not tell
    // it from a signature that fails to match.
    Opened unsigned_(plain.Finish());
    EXPECT_NE(std::string::npos,
              std::string(~unsigned_.meta.m_sAnalysisDescription).find("Signed : No"));
}

// Reads the metadata of the standard archive, then runs archives that each break one rule, and
// last checks the names and numbers given to parts that lack them.
TEST(XJDataXJFxInterface, MetadataOfTheOlderLayout)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    XJDatabaseMetaData& meta = o.meta;
    EXPECT_EQ(1, meta.m_analysisType);
    EXPECT_STREQ("Time", ~meta.m_sOccurrenceHeading);
    ASSERT_EQ(1, meta.m_apFEMModelInfo.GetNumItems());
    EXPECT_EQ(1, meta.m_apFEMModelInfo[0]->m_iID);
    ASSERT_EQ(1, meta.m_apFEMGeometryInfo.GetNumItems());
    ASSERT_EQ(1, meta.m_apFEMGeometryInfo[0]->m_apPartInfo.GetNumItems());
    EXPECT_EQ(1, meta.m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_iID);
    EXPECT_STREQ("Part 1", ~meta.m_apFEMGeometryInfo[0]->m_apPartInfo[0]->m_sName);
    // One geometry entry serves all three states.
    ASSERT_EQ(3, meta.m_apStateInfo.GetNumItems());
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(std::vector<int>({1}), Ints(&meta.m_apStateInfo[i]->m_aiGeometryIDs));
        EXPECT_EQ(std::vector<int>({1}), Ints(&meta.m_apStateInfo[i]->m_aiModelIDs));
    }
    // The counts match the results Standard wrote: "Temperature" and "Pressure" are the two
    // scalars, and each other kind has one. The case is not a full-database one, so no component
    // results are added.
    EXPECT_EQ(2, meta.m_apScalarInfo.GetNumItems());
    EXPECT_EQ(1, meta.m_apVectorInfo.GetNumItems());
    EXPECT_EQ(1, meta.m_apTensorInfo.GetNumItems());
    ASSERT_EQ(1, meta.m_apDisplacementInfo.GetNumItems());
    EXPECT_TRUE(meta.m_apDisplacementInfo[0]->m_bLoadDefault);
    ASSERT_EQ(1, meta.m_apTransformationInfo.GetNumItems());
    EXPECT_STREQ("Rigid", ~meta.m_apTransformationInfo[0]->m_sName);

    // Each row writes its geometry entries and, unless stateInfo is false, state info for the
    // states 1 to numStates. Code 1400 goes with bad or clashing entries inside the geometry
    // block, 1257 with a state info block that is absent or does not fit the geometry block. In
    // the third row two entries meet three states, which is refused because only a single entry
    // may serve them all.
    const struct
    {
        std::vector<StateRow> states;
        int numStates;
        bool stateInfo;
        int code;
        std::string text;
    } rows[] = {
        {{{1, 1, {{2, 1, -1, "a"}, {2, 1, -1, "b"}, {2, 1, -1, "c"}}},
          {2, 2, {{2, 1, 1, "a"}, {2, 1, 2, "b"}, {2, 1, 3, "c"}}}},
         2,
         true,
         1400,
         "State ID 2 defined a part ordering different from a previous definition (Part at Idx 0 "
         "has ID 1, expected -1) (DB ID 1)"},
        {{{1, 1, {{2, 1, 1, "a"}}}, {2, 1, {{2, 1, 1, "a"}}}},
         2,
         true,
         1400,
         "State at Idx 1 has geometry ID 1, which is already in use by state at Idx 0 (DB ID 1)"},
        {{{1, 1, {{2, 1, 1, "a"}}}, {2, 2, {{2, 1, 1, "a"}}}},
         3,
         true,
         1257,
         "State info block defines 3 states, and the geometry block 2 states.\nIf the geometry "
         "changes per state, it has to be defined for every state. (DB ID 1)"},
        {{{1, 1, {{2, 1, 1, "a"}}}}, 1, false, 1257, "No state info block found (DB ID 1)"},
        {{{1, 1, {{2, 1, -2, "a"}}}},
         1,
         true,
         1400,
         "State ID 1 defined invalid part ID -2 for part at Idx 0 (DB ID 1)"},
    };
    for (const auto& row : rows)
    {
        Builder bad;
        XJFxDatabase* db = bad.Database(1);
        Nodes(db, 1, 3, false);
        Geometry(db, row.states);
        if (row.stateInfo)
        {
            std::vector<std::pair<int, const char*>> states;
            for (int s = 1; s <= row.numStates; ++s)
                states.push_back({s, "Step"});
            States(db, states);
        }
        XJDataXJFxInterface xjfx(nullptr);
        // Opening succeeds for every row. The contents are checked when the metadata is read, so a
        // caller cannot take a successful Open as proof that the description is usable.
        ASSERT_TRUE(xjfx.Open(bad.Finish(), 1, nullptr)) << AllTexts(xjfx);
        XJDatabaseMetaData failed(nullptr);
        EXPECT_FALSE(xjfx.GetMetaData(&failed, 0)) << row.text;
        EXPECT_EQ(row.code, Code(xjfx)) << row.text;
        EXPECT_EQ(row.text, Text(xjfx));
    }

    // Parts without IDs number from 1 and a step name without the word
    // keeps the step heading.
    Builder numbered;
    XJFxDatabase* db = numbered.Database(1);
    Nodes(db, 1, 3, false);
    // A name of one blank is treated like an empty one. The third part becomes "Part 3" after its
    // ID, while "Lid" keeps its name and still uses up number 2.
    Geometry(db, {{1, 1, {{2, 1, -1, ""}, {2, 1, -1, "Lid"}, {2, 1, -1, " "}}}});
    States(db, {{1, "Load step"}});
    Opened n(numbered.Finish());
    EXPECT_EQ(4, n.meta.m_analysisType);
    EXPECT_STREQ("Step", ~n.meta.m_sOccurrenceHeading);
    const XJDataFEMPartInfoINPArray& parts = n.meta.m_apFEMGeometryInfo[0]->m_apPartInfo;
    ASSERT_EQ(3, parts.GetNumItems());
    EXPECT_EQ(1, parts[0]->m_iID);
    EXPECT_EQ(2, parts[1]->m_iID);
    EXPECT_EQ(3, parts[2]->m_iID);
    EXPECT_STREQ("Part 1", ~parts[0]->m_sName);
    EXPECT_STREQ("Lid", ~parts[1]->m_sName);
    EXPECT_STREQ("Part 3", ~parts[2]->m_sName);
}

// Covers the layout in which each state lists the element blocks of its parts. States that list
// the same blocks share one model: states 1 and 2 both have {5, 6} and get index 0, while state 3
// has {5, 7} and gets index 1. Blocks 5 to 7 are not written, because the metadata does not need
// to load them.
TEST(XJDataXJFxInterface, MetadataOfSeveralGeometriesPerState)
{
    Builder b;
    XJFxDatabase* db = b.Database(1);
    Nodes(db, 1, 3, false);
    XJFxGeometryBlock_XJFx3 layout(db, 1);
    layout.SetGeometryCountPerState(1);
    const int lists[3][2] = {{5, 6}, {5, 6}, {5, 7}};
    for (int s = 0; s < 3; ++s)
    {
        XJFxGeometryState_XJFx3* state = new XJFxGeometryState_XJFx3(s + 1);
        for (int k = 0; k < 2; ++k)
        {
            XJFxGeometryPart_XJFx3 part;
            part.PartID = k + 1;
            part.BlockID = lists[s][k];
            ASSERT_TRUE(state->AddPart(0, part));
        }
        ASSERT_TRUE(layout.AddState(state));
    }
    ASSERT_TRUE(layout.WriteBlock()) << Text(layout);
    // In this layout the part names come from a separate GeometryInfo entry, matched by part ID.
    // It is written as plain XML, and its GeometryCountPerState agrees with the one set on the
    // geometry block.
    XJFxXmlDocument info(false);
    info.Parse("<GeometryInfo ID=\"1\" GeometryCountPerState=\"1\"><Geometry Index=\"0\">"
               "<Part PartID=\"1\" PartName=\"Shaft\"/><Part PartID=\"2\" PartName=\"Hub\"/>"
               "</Geometry></GeometryInfo>");
    ASSERT_TRUE(
        db->WriteBlock("GeometryInfo", 1, "GeometryInfo\\GeometryInfo0001.xml", &info, true))
        << Text(*db);
    States(db, {{1, "A"}, {2, "B"}, {3, "C"}});
    Opened o(b.Finish());
    ASSERT_EQ(3, o.meta.m_apStateInfo.GetNumItems());
    EXPECT_EQ(std::vector<int>({0}), Ints(&o.meta.m_apStateInfo[0]->m_aiGeometryIDs));
    EXPECT_EQ(std::vector<int>({0}), Ints(&o.meta.m_apStateInfo[1]->m_aiGeometryIDs));
    EXPECT_EQ(std::vector<int>({1}), Ints(&o.meta.m_apStateInfo[2]->m_aiGeometryIDs));
    ASSERT_EQ(2, o.meta.m_apFEMModelInfo.GetNumItems());
    EXPECT_EQ(0, o.meta.m_apFEMModelInfo[0]->m_iID);
    EXPECT_EQ(1, o.meta.m_apFEMModelInfo[1]->m_iID);
    // Two models do not mean two geometry descriptions. There is one geometry per state, so one
    // description with the parts "Shaft" and "Hub" serves both models.
    ASSERT_EQ(1, o.meta.m_apFEMGeometryInfo.GetNumItems());
    EXPECT_STREQ("Hub", ~o.meta.m_apFEMGeometryInfo[0]->m_apPartInfo[1]->m_sName);
}

// With exactly one full-database case, the stored scalars 0 to 4 are followed by a group at the
// next free ID and its components: 5 for "Flow" and 6 to 9 for X, Y, Z and All, ten in total. With
// two cases nothing is generated and the five stored scalars remain.
TEST(XJDataXJFxInterface, ComponentResultsOfAFullDatabaseCase)
{
    for (int cases : {1, 2})
    {
        Builder b;
        XJFxDatabase* db = b.Database(1);
        // The results are written without any states, since this test reads descriptions and no
        // values. For the same reason it calls GetResultInfo directly: the archive has no geometry
        // or state info that GetMetaData could use.
        for (int id = 0; id < 5; ++id)
            Result(db, id + 1, XJString::Format("S%d", id), 0, 1, id, -1, {});
        Result(db, 10, "Flow", 1, 1, 0, 3, {});
        for (int c = 1; c <= cases; ++c)
            b.Case(c, 1, true);
        XJDataXJFxInterface xjfx(nullptr);
        ASSERT_TRUE(xjfx.Open(b.Finish(), -1, nullptr)) << AllTexts(xjfx);
        XJDatabaseMetaData meta(nullptr);
        ASSERT_TRUE(xjfx.GetResultInfo(&meta)) << AllTexts(xjfx);
        const XJDataResultInfoINPArray& scalars = meta.m_apScalarInfo;
        if (cases == 2)
        {
            // Two cases: only what the blocks hold, in block order.
            ASSERT_EQ(5, scalars.GetNumItems());
            EXPECT_EQ(1, meta.m_apVectorInfo.GetNumItems());
            continue;
        }
        ASSERT_EQ(10, scalars.GetNumItems());
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(i, scalars[i]->m_iID);
        EXPECT_EQ(5, scalars[5]->m_iID);
        EXPECT_TRUE(scalars[5]->m_bGroup);
        EXPECT_STREQ("Flow", ~scalars[5]->m_sName);
        const char* names[] = {"X Flow", "Y Flow", "Z Flow", "All Flow"};
        for (int k = 0; k < 4; ++k)
        {
            const XJDataResultInfo* c = scalars[6 + k];
            EXPECT_EQ(6 + k, c->m_iID);
            EXPECT_EQ(5, c->m_iParentID);
            EXPECT_STREQ(names[k], ~c->m_sName);
            EXPECT_EQ(std::vector<int>({3}), Ints(&c->m_aiResultSectionIDs));
            // The derived entry leads from a generated ID back to what it is computed from. Scalar
            // 8 is k = 2, "Z Flow": operation 3 on the result of type 1 (vector) with ID 0. The
            // vector's ID is counted apart from the scalars, so 0 does not mean "S0".
            const DerivedResultEntry& e = xjfx.GetDerivedResultEntry(0, 6 + k);
            EXPECT_TRUE(e.Computed);
            EXPECT_EQ(0, e.BaseResultID);
            EXPECT_EQ(1, e.BaseResultType);
            EXPECT_EQ(k + 1, e.DeriveOperation);
        }
    }
}

// Loading keeps the used nodes in ascending source order, so 3, 7 and 9 become 0, 1 and 2. The
// triangles 7-3-9 and 9-3-7 then read 1-0-2 and 2-0-1. The source index array is what ties the new
// positions to the node block, and per-node results depend on it.
TEST(XJDataXJFxInterface, GeometryKeepsTheNodesItUses)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(2)) << AllTexts(o.xjfx);
    ASSERT_EQ(1, o.geometry->GetNumParts());
    const XJDataFEMPart* part = o.geometry->GetPart(0);
    EXPECT_EQ(1, part->GetID());
    const XJNodes* nodes = part->GetNodes();
    ASSERT_EQ(3, nodes->GetNumNodes());
    EXPECT_EQ(std::vector<int>({3, 7, 9}), Ints(nodes->GetSourceIndexArray()));
    EXPECT_EQ(std::vector<int>({103, 107, 109}), Ints(nodes->GetIDArray()));
    EXPECT_FLOAT_EQ(7.0f, nodes->GetCoordinates()[1].x);
    EXPECT_EQ(std::vector<int>({1, 0, 2, 2, 0, 1}),
              Ints(&const_cast<XJDataFEMPart*>(part)->GetElements()->GetConnectivity()));
    // The blocks let go of their data once the geometry holds it.
    XJFxDatabase* db = o.xjfx.GetActiveDatabase();
    // The loaded geometry must not depend on block data, because the blocks free theirs after the
    // load. A second load has to read it again.
    EXPECT_FALSE(db->GetBlockByID(XJFX_BLOCK_NODES, 1)->IsDataLoaded());
    EXPECT_FALSE(db->GetBlockByID(XJFX_BLOCK_ELEMENTS, 1)->IsDataLoaded());

    // A reference beyond the node block names the block and the index.
    Builder bad;
    XJFxDatabase* wrong = bad.Database(1);
    Nodes(wrong, 1, 10, false);
    // The block has ten nodes, 0 to 9, so 10 is the first index out of range. The load has to fail
    // with a message that names both blocks instead of reading past the nodes.
    Elements(wrong, 1, 1, "Triangle", 1, {7, 3, 10}, {}, true);
    Geometry(wrong, {{1, 1, {{XJFX_BLOCK_ELEMENTS, 1, 4, "x"}}}});
    States(wrong, {{1, "s"}});
    Opened w(bad.Finish());
    EXPECT_FALSE(w.LoadGeometry(1));
    EXPECT_EQ(1200, Code(w.xjfx));
    EXPECT_EQ("Node block (block ID 1) referenced by element block (block ID 1) does not contain "
              "node ID 10. (DB ID 1)",
              Text(w.xjfx));
}

// Reads one result of each kind for the same geometry and pairs most of them with a request that
// cannot be answered. Per-node arrays follow the compacted nodes: index 0 is node 3, index 1 is
// node 7 and index 2 is node 9.
TEST(XJDataXJFxInterface, ResultsOfEveryKind)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1)) << AllTexts(o.xjfx);

    XJRef<XJDataScalarResult> temperature(new XJDataScalarResult);
    ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 0), temperature.Get(), nullptr)) << AllTexts(o.xjfx);
    // The stored values are ten times the node index, so nodes 3, 7 and 9 give 30, 70 and 90.
    EXPECT_EQ(std::vector<float>({30, 70, 90}), Scalars(*temperature, 0));

    // Matched by element ID: element 50 has no value.
    XJRef<XJDataScalarResult> pressure(new XJDataScalarResult);
    ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 1), pressure.Get(), nullptr));
    EXPECT_EQ(std::vector<float>({FLT_MAX, 5.5f}), Scalars(*pressure, 0));
    XJRef<XJDataScalarResult> none(new XJDataScalarResult);
    // "Pressure" exists for state 1 alone. Asking a scalar for state 2 succeeds and leaves the
    // part without a result, so callers must be ready for a null part result. The vector below
    // behaves differently and fails with 1252.
    EXPECT_TRUE(o.xjfx.GetScalar(o.Spec(2, 1), none.Get(), nullptr));
    EXPECT_EQ(nullptr, none->GetPartResult(0));

    XJRef<XJDataVectorResult> velocity(new XJDataVectorResult);
    ASSERT_TRUE(o.xjfx.GetVector(o.Spec(1, 0), velocity.Get(), nullptr));
    EXPECT_FLOAT_EQ(4.0f, velocity->GetPartResult(0)->GetVector(0).y);
    XJRef<XJDataVectorResult> later(new XJDataVectorResult);
    EXPECT_FALSE(o.xjfx.GetVector(o.Spec(2, 0), later.Get(), nullptr));
    EXPECT_EQ(1252, Code(o.xjfx));
    EXPECT_EQ("Cannot find result definition for state ID 2 (result ID 0, section ID -1) (DB ID 1)",
              Text(o.xjfx));
    // Errors stay on the interface until they are cleared, so each expected failure is cleared
    // before the next check reads a code or text.
    o.xjfx.ClearError();

    XJRef<XJDataVisibilityResult> visible(new XJDataVisibilityResult);
    ASSERT_TRUE(o.xjfx.GetVisibility(o.Spec(3, 0), visible.Get(), nullptr));
    const XJUbyteArray* flags = visible->GetPartResult(0)->GetVisibility();
    ASSERT_NE(nullptr, flags);
    EXPECT_EQ(1, (*flags)[0]);
    EXPECT_EQ(0, (*flags)[1]);

    XJRef<XJDataDisplacements> moved(new XJDataDisplacements);
    ASSERT_TRUE(o.xjfx.GetDisplacement(o.Spec(1, 0), moved.Get(), nullptr));
    const XJNodes* shifted = moved->GetPartDisplacements(0)->GetNodes();
    ASSERT_NE(nullptr, shifted);
    EXPECT_FLOAT_EQ(1.0f, shifted->GetCoordinates()[1].y);
    EXPECT_FLOAT_EQ(0.0f, shifted->GetCoordinates()[0].y);

    XJRef<XJDataScalarResult> missing(new XJDataScalarResult);
    // A result ID that no block has gives 1210, while a known result without an entry for the
    // state gives 1252 as above. The two codes let a caller tell a wrong ID from a gap in time.
    EXPECT_FALSE(o.xjfx.GetScalar(o.Spec(1, 9), missing.Get(), nullptr));
    EXPECT_EQ(1210, Code(o.xjfx));
    EXPECT_EQ("Cannot find block for result (ID 9, section ID -1) (DB ID 1)", Text(o.xjfx));
    o.xjfx.ClearError();

    // The rigid move of state 2; state 1 has no entry.
    XJRef<XJDataTransformations> moves(new XJDataTransformations);
    ASSERT_TRUE(o.xjfx.GetTransformations(o.Spec(2, 0), moves.Get(), nullptr));
    ASSERT_EQ(1, moves->GetNumMatrices());
    // The matrix moves by 5 along z, so the point (1, 1, 1) ends at z = 6.
    XJVector p(1, 1, 1);
    p.TransformPoint(*moves->GetMatrix(0));
    EXPECT_FLOAT_EQ(6.0f, p.z);
    EXPECT_FALSE(o.xjfx.GetTransformations(o.Spec(1, 0), moves.Get(), nullptr));
    EXPECT_EQ(1252, Code(o.xjfx));
}

TEST(XJDataXJFxInterface, UndefinedVectorsLeaveNodesInPlace)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1));
    XJRef<XJDataDisplacements> moved(new XJDataDisplacements);
    // Adds each node's vector to its coordinates. Adding the FLT_MAX marker as if it were a number
    // would throw node 9 far out of the model, so undefined vectors have to be skipped and the
    // node keeps x = 9.
    ASSERT_TRUE(o.xjfx.CreateDisplacementFromVector(o.Spec(1, 0), moved.Get(), nullptr))
        << AllTexts(o.xjfx);
    const XJVector* at = moved->GetPartDisplacements(0)->GetNodes()->GetCoordinates();
    // Node 3 moves by (3, 4, 0), node 7 by (0, 0, 1), node 9's vector is undefined.
    EXPECT_FLOAT_EQ(6.0f, at[0].x);
    EXPECT_FLOAT_EQ(4.0f, at[0].y);
    EXPECT_FLOAT_EQ(1.0f, at[1].z);
    EXPECT_FLOAT_EQ(9.0f, at[2].x);
    EXPECT_FLOAT_EQ(0.0f, at[2].y);
    EXPECT_FLOAT_EQ(0.0f, at[2].z);
}

// The full-database case makes the interface offer component results, and this test reads some of
// them. They are not stored anywhere: each value is computed from the vector, tensor or
// displacement behind the ID.
TEST(XJDataXJFxInterface, DerivedComponents)
{
    Builder b;
    Standard(b, true);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1));
    // Scalar IDs 0 and 1 are stored: the velocity's group is 2 with its
    // magnitude at 6, the stress's group 7 with von Mises at 17, the
    // deformation's group 18 with its Y component at 20.
    const XJDataResultInfo* magnitude = o.meta.m_apScalarInfo.FindByID(6);
    ASSERT_NE(nullptr, magnitude);
    EXPECT_STREQ("All Velocity", ~magnitude->m_sName);
    // The stress takes the IDs 7 to 17, one group and ten entries with von Mises last. The fixed
    // numbers depend on this count: one more tensor component would move the deformation's IDs up
    // by one.
    const XJDataResultInfo* vonMises = o.meta.m_apScalarInfo.FindByID(17);
    ASSERT_NE(nullptr, vonMises);
    EXPECT_STREQ("vonMises Stress", ~vonMises->m_sName);

    XJRef<XJDataScalarResult> length(new XJDataScalarResult);
    ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 6), length.Get(), nullptr)) << AllTexts(o.xjfx);
    const std::vector<float> lengths = Scalars(*length, 0);
    ASSERT_EQ(3u, lengths.size());
    // Node 3 has (3, 4, 0) with length 5 and node 7 has (0, 0, 1) with length 1. Node 9's vector
    // is undefined, and its length must stay FLT_MAX instead of overflowing in the squares.
    EXPECT_FLOAT_EQ(5.0f, lengths[0]);
    EXPECT_FLOAT_EQ(1.0f, lengths[1]);
    EXPECT_EQ(FLT_MAX, lengths[2]);

    XJRef<XJDataScalarResult> mises(new XJDataScalarResult);
    ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 17), mises.Get(), nullptr)) << AllTexts(o.xjfx);
    const std::vector<float> equivalent = Scalars(*mises, 0);
    ASSERT_EQ(2u, equivalent.size());
    // For the normal stresses 1, 2, 3 without shear, half the sum of the squared differences is (1
    // + 1 + 4) / 2 = 3, which gives the square root of 3. For a single 5 it is (25 + 25) / 2 = 25,
    // which gives 5.
    EXPECT_NEAR(std::sqrt(3.0f), equivalent[0], 1e-5f);
    EXPECT_NEAR(5.0f, equivalent[1], 1e-5f);

    XJRef<XJDataScalarResult> lift(new XJDataScalarResult);
    ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 20), lift.Get(), nullptr)) << AllTexts(o.xjfx);
    EXPECT_EQ(std::vector<float>({0, 1, 0}), Scalars(*lift, 0));

    // The first principal vector of (5, 0, 0, 0, 0, 0) is 5 along x.
    XJRef<XJDataVectorResult> principal(new XJDataVectorResult);
    ASSERT_TRUE(o.xjfx.GetVector(o.Spec(1, 2), principal.Get(), nullptr)) << AllTexts(o.xjfx);
    // The absolute value is compared because a principal direction is defined only up to its sign:
    // 5 and -5 along x are both right. Index 1 is element 51, which has the tensor (5, 0, 0, 0, 0,
    // 0).
    EXPECT_NEAR(5.0f, std::fabs(principal->GetPartResult(0)->GetVector(1).x), 1e-5f);
}

// Reads one value per state for a single node without loading the whole result into part arrays.
TEST(XJDataXJFxInterface, QueriesReadSingleValues)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1));
    XJFEMQuerySpec query;
    query.m_iFEMModelID = 1;
    query.m_iMapping = 1;
    query.m_iDimension = 1;
    query.m_iResultSectionID = -1;
    query.m_aiResultIDs.Add(0);
    query.m_aiStateIDs.Add(1);
    query.m_aiStateIDs.Add(2);
    query.SetGeometry(o.geometry.Get());
    // Part and item are both given as pairs with -1 in the first place and an ID in the second.
    // Node ID 107 is source node 7, whose temperature is 70.
    XJFEMQueryItem item;
    item.m_part = XJIntPair(-1, 1);
    item.m_item = XJIntPair(-1, 107);
    query.SetItem(item);
    XJDataValueCollection values;
    ASSERT_TRUE(o.xjfx.Query(query, &values, nullptr)) << AllTexts(o.xjfx);
    // One value comes back for each state asked for, in that order. Both come from the same stored
    // values, since the temperature's entry has state ID -1.
    ASSERT_EQ(2, values.GetNumValues());
    EXPECT_FLOAT_EQ(70.0f, values.GetValue(0)->GetScalar());
    EXPECT_EQ(107, values.GetValue(1)->m_iItemID);
    EXPECT_EQ(2, values.GetValue(1)->m_iStateID);

    // A query with a model or dimension the interface does not offer is refused with a text of its
    // own. The model ID is set back to 1 before the dimension is changed, so that each failure has
    // one cause.
    query.m_iFEMModelID = 2;
    EXPECT_FALSE(o.xjfx.Query(query, &values, nullptr));
    EXPECT_EQ("Only model ID 1 is available from the XJFx interface", Text(o.xjfx));
    o.xjfx.ClearError();
    query.m_iFEMModelID = 1;
    query.m_iDimension = 6;
    EXPECT_FALSE(o.xjfx.Query(query, &values, nullptr));
    EXPECT_EQ("Dimension 6 not supported in XJFx Query. (DB ID 1)", Text(o.xjfx));
}

// Node block 1 and element block 1 share their ID: a query answers only
// from a result on the kind of item it asks for.
TEST(XJDataXJFxInterface, QueriesAnswerOnlyFromResultsOnTheirKindOfItem)
{
    Builder b;
    Standard(b, false);
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1));
    // All four pairings of item kind and result kind are tried. Without the check on the kind, the
    // last two would find values through the block ID 1 that nodes and elements share.
    const struct
    {
        int mapping;
        int resultID;
        int itemID;
        int count;
        float value;
    } cases[] = {
        {1, 0, 107, 1, 70.0f}, // node of the per-node "Temperature"
        {2, 1, 51, 1, 5.5f},   // element of the per-element "Pressure"
        {2, 0, 51, 0, 0.0f},   // element of the per-node result
        {1, 1, 101, 0, 0.0f},  // node of the per-element result
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.mapping << " " << c.resultID << " " << c.itemID);
        XJFEMQuerySpec query;
        query.m_iFEMModelID = 1;
        query.m_iMapping = c.mapping;
        query.m_iDimension = 1;
        query.m_iResultSectionID = -1;
        query.m_aiResultIDs.Add(c.resultID);
        query.m_aiStateIDs.Add(1);
        query.SetGeometry(o.geometry.Get());
        XJFEMQueryItem item;
        item.m_part = XJIntPair(-1, 1);
        item.m_item = XJIntPair(-1, c.itemID);
        query.SetItem(item);
        XJDataValueCollection values;
        // A result on the other kind of item is not an error. The query succeeds and returns no
        // value, so callers have to look at the count.
        ASSERT_TRUE(o.xjfx.Query(query, &values, nullptr)) << AllTexts(o.xjfx);
        EXPECT_EQ(c.count, values.GetNumValues());
        if (c.count > 0 && values.GetNumValues() > 0)
        {
            EXPECT_FLOAT_EQ(c.value, values.GetValue(0)->GetScalar());
        }
    }
}

// Walks one interface through switching databases, releasing and retaking the file, reopening and
// closing, and checks after each step what is still in place.
TEST(XJDataXJFxInterface, DatabasesSwitchAndFilesComeAndGo)
{
    Builder b;
    Standard(b, false);
    XJFxDatabase* second = b.Database(5, "Other");
    Nodes(second, 1, 3, false);
    b.Case(2, 5, false);
    corvex_test::TempFolder temp("xjfx_interface_switch");
    const std::string path = b.Save(temp, "both.xjfx");
    EXPECT_TRUE(XJDataXJFxInterface::HasMultipleCases(path.c_str(), ""));

    XJDataXJFxInterface xjfx(nullptr);
    XJStringArray names;
    names.Add(path.c_str());
    ASSERT_TRUE(xjfx.Open(names, nullptr)) << AllTexts(xjfx);
    EXPECT_EQ(2, xjfx.GetNumDatabases());
    EXPECT_EQ(2, xjfx.GetNumCases());
    XJFxDatabase* first = xjfx.GetActiveDatabase();
    // Starts as true so that the check below proves the call sets it to false. Choosing the
    // database that is already active succeeds but reports no change.
    bool changed = true;
    EXPECT_TRUE(xjfx.SetActiveDatabase(1, &changed));
    EXPECT_FALSE(changed);
    EXPECT_EQ(first, xjfx.GetActiveDatabase());
    // A failed switch leaves the former database active, so the caller can go on working with it.
    EXPECT_FALSE(xjfx.SetActiveDatabase(9, &changed));
    EXPECT_EQ(1251, Code(xjfx));
    EXPECT_EQ("(DB ID 9)", Text(xjfx));
    EXPECT_EQ(first, xjfx.GetActiveDatabase());
    xjfx.ClearError();
    EXPECT_TRUE(xjfx.SetActiveDatabase(5, &changed)) << AllTexts(xjfx);
    EXPECT_TRUE(changed);
    EXPECT_EQ(5, xjfx.GetActiveDatabase()->GetDatabaseID());

    // Between reads the archive may be let go and taken again.
    EXPECT_TRUE(xjfx.CloseFile());
    EXPECT_TRUE(xjfx.GetAccess()->IsClosed());
    EXPECT_TRUE(xjfx.OpenFile()) << AllTexts(xjfx);
    EXPECT_FALSE(xjfx.GetAccess()->IsClosed());
    EXPECT_TRUE(xjfx.IsOpen());

    // A case can be tied to a frame set once: case 2 is accepted with 40 and refused with 42. The
    // number is not compared with the file, which has the cases 1 and 2, so case 3 is accepted
    // too.
    EXPECT_EQ(1, xjfx.MapCaseToFrameSet(2, 40));
    EXPECT_EQ(1, xjfx.MapCaseToFrameSet(3, 41));
    EXPECT_EQ(0, xjfx.MapCaseToFrameSet(2, 42));

    // A reload rebuilds what queries know of the parts.
    ASSERT_TRUE(xjfx.Reopen()) << AllTexts(xjfx);
    // Reopening goes back to the default choice. Database 5 was active before, and database 1 is
    // active now.
    EXPECT_EQ(1, xjfx.GetActiveDatabase()->GetDatabaseID());
    XJDatabaseMetaData meta(nullptr);
    ASSERT_TRUE(xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
    EXPECT_EQ(1, xjfx.GetMapResultBlockID(0, 1, 1));
    EXPECT_EQ(1, xjfx.GetMapResultBlockID(0, 2, 3));
    EXPECT_EQ(-1, xjfx.GetMapResultBlockID(1, 2, 3));
    ASSERT_TRUE(xjfx.Close());
    EXPECT_FALSE(xjfx.IsOpen());
    // Closing has to drop the block lookup as well. The same question gave 1 a moment ago, and -1
    // means no block.
    EXPECT_EQ(-1, xjfx.GetMapResultBlockID(0, 1, 1));
}

TEST(XJDataXJFxInterface, CaseDescriptionsAndFileFacts)
{
    Builder b;
    Standard(b, false);
    // The length is given by hand: "<p>hull</p>" has 11 characters, and the closing zero is not
    // stored.
    ASSERT_TRUE(b.access.WriteDataRaw("Case001\\About.html", "<p>hull</p>", 11, false));
    XJFxXmlDocument described(false);
    described.Parse("<Case ID=\"1\" Name=\"Case 1\" DatabaseID=\"1\" Folder=\"Case001\">"
                    "<Description>About.html</Description></Case>");
    // Replaces the record that b.Case wrote with one that names a description entry. The last
    // argument has to be true here, since the entry already exists in the archive.
    ASSERT_TRUE(b.access.WriteXmlFile("Case001\\Case.xml", &described, true));
    b.Case(2, 1, false);
    XJFxXmlDocument lacking(false);
    lacking.Parse("<Case ID=\"2\" Name=\"Case 2\" DatabaseID=\"1\" Folder=\"Case002\">"
                  "<Description>Missing.html</Description></Case>");
    ASSERT_TRUE(b.access.WriteXmlFile("Case002\\Case.xml", &lacking, true));
    Opened o(b.Finish());
    XJString text;
    ASSERT_TRUE(o.xjfx.GetCaseDescription(1, &text)) << AllTexts(o.xjfx);
    EXPECT_STREQ("<p>hull</p>", ~text);
    // A case no record has, and a description entry the archive lacks:
    // failures with a code and the access's cause, never "No error.".
    const struct
    {
        int caseID;
        const char* texts;
    } failures[] = {
        {8, "(C ID 8)\nCannot find case (case ID 8)\n"},
        {2, "(C ID 2)\nCannot find description (case ID 2)\n"},
    };
    for (const auto& f : failures)
    {
        // Each failure is expected to chain two texts, first the interface's own with the case ID
        // and then the cause from the access. Clearing beforehand keeps the first row's texts out
        // of the second.
        SCOPED_TRACE(f.caseID);
        o.xjfx.ClearError();
        EXPECT_FALSE(o.xjfx.GetCaseDescription(f.caseID, &text));
        EXPECT_EQ(1257, Code(o.xjfx));
        EXPECT_EQ(f.texts, AllTexts(o.xjfx));
    }
    o.xjfx.ClearError();
    XJString vendor;
    EXPECT_TRUE(o.xjfx.GetVendorName(&vendor));
    // These are the vendor name and number the builder put into the main document.
    EXPECT_STREQ("Brannic", ~vendor);
    EXPECT_EQ(12, o.xjfx.GetVendorID());
    const XJDataInterfaceInfo info = o.xjfx.GetInterfaceInfo();
    EXPECT_STREQ("XJFx", ~info.m_sKindName);
    EXPECT_STREQ("XJFx (XJF 2.x) File", ~info.m_sDescription);
}

// Element block 2 and face set block 2 share their ID on purpose. Anything that looks up a part by
// block ID alone, without the block type, would mix up the two parts.
TEST(XJDataXJFxInterface, ElementResultsAndFaceSetParts)
{
    Builder b;
    XJFxDatabase* db = b.Database(1);
    Nodes(db, 1, 6, false);
    Elements(db, 2, 1, "Beam", 2, {0, 1, 1, 2}, {});
    XJFxIndexedFaceSetBlock faces(db, 2);
    faces.SetNodeBlockID(1);
    // One polygon over the last three nodes in descending order. The skin keeps nodes 3, 4 and 5
    // as its own 0, 1 and 2, so the polygon 5-4-3 has to come back as 2-1-0.
    const int polygon[] = {5, 4, 3};
    const int start[] = {0};
    ASSERT_TRUE(faces.SetPolygonNodes(polygon, 3));
    ASSERT_TRUE(faces.SetPolygonStarts(start, 1));
    ASSERT_TRUE(faces.WriteBlock()) << Text(faces);
    Geometry(db, {{1,
                   1,
                   {{XJFX_BLOCK_ELEMENTS, 2, 1, "Beams"},
                    {XJFX_BLOCK_INDEXED_FACE_SET, 2, 2, "Skin"}}}});
    States(db, {{1, "s"}});
    XJFxPositionResultValuesBlock positions(db, 1);
    positions.SetMapToBlockID(2);
    ASSERT_TRUE(positions.Allocate(3));
    positions.SetPosition(0, XJVector(0.25f, 0, 0), 1);
    positions.SetScalarValue(0, 1, 7.0f);
    positions.SetPosition(1, XJVector(0.75f, 0, 0), 1);
    positions.SetScalarValue(1, 1, 8.0f);
    // The third position names element 4, but the block has just the beams 0 and 1. Reading the
    // result must still succeed and leave the two entries of beam 1 intact.
    positions.SetPosition(2, XJVector(9, 0, 0), 4);
    positions.SetScalarValue(2, 4, 1.0f);
    ASSERT_TRUE(positions.WriteBlock()) << Text(positions);
    Result(db, 1, "Moment", 5, 2, 0, -1, {{-1, {1}}});
    XJFxTransformationResultValuesBlock move(db, 1);
    XJMatrix4 m;
    m.SetIdentity();
    m.Translate(XJVector(2, 0, 0));
    move.SetMatrix(m);
    move.SetMapToBlockID(2);
    move.SetMapToBlockType(XJFX_BLOCK_INDEXED_FACE_SET);
    ASSERT_TRUE(move.WriteBlock());
    XJFxTransformationResultsBlock moves(db, 1);
    moves.SetName("Skin only");
    moves.SetResultID(3);
    XJFxStateBlockIDs* state = new XJFxStateBlockIDs;
    state->StateID = 1;
    state->BlockIDs.Add(1);
    ASSERT_TRUE(moves.AddState(state));
    ASSERT_TRUE(moves.WriteBlock());
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1)) << AllTexts(o.xjfx);
    ASSERT_EQ(2, o.geometry->GetNumParts());
    const XJDataFEMPart* skin = o.geometry->GetPart(1);
    EXPECT_EQ(2, skin->GetPolygonBlockID());
    EXPECT_EQ(std::vector<int>({3, 4, 5}), Ints(skin->GetNodes()->GetSourceIndexArray()));
    EXPECT_EQ(std::vector<int>({2, 1, 0}), Ints(&skin->GetIFS()->GetPolygonNodeIndices()));

    XJRef<XJDataElementResult> moment(new XJDataElementResult);
    ASSERT_TRUE(o.xjfx.GetElementResult(o.Spec(1, 0), moment.Get(), nullptr)) << AllTexts(o.xjfx);
    const XJDataPartElementResult* beams = moment->GetPartResult(0);
    ASSERT_NE(nullptr, beams);
    // Beam 0 has no positions, so its item is null and has to be checked before use.
    EXPECT_EQ(nullptr, beams->Get1DItem(0));
    ASSERT_NE(nullptr, beams->Get1DItem(1));
    ASSERT_EQ(2, beams->Get1DItem(1)->GetNumEntries());
    EXPECT_FLOAT_EQ(8.0f, beams->Get1DItem(1)->GetValue(1));

    // Only the face-set part moves, though an element block has its ID too.
    XJRef<XJDataTransformations> rigid(new XJDataTransformations);
    ASSERT_TRUE(o.xjfx.GetTransformations(o.Spec(1, 3), rigid.Get(), nullptr));
    XJVector a(0, 0, 0);
    XJVector c(0, 0, 0);
    // The matrices follow the order of the parts. The beams get one too, and it leaves the point
    // where it is, so a caller can apply a matrix to each part without asking whether it moves.
    a.TransformPoint(*rigid->GetMatrix(0));
    c.TransformPoint(*rigid->GetMatrix(1));
    EXPECT_FLOAT_EQ(0.0f, a.x);
    EXPECT_FLOAT_EQ(2.0f, c.x);
}

// The count in the attribute is compared with what the XML really holds, here one Geometry
// element. A count of 1 loads, while 2000000000 must be refused before anything is sized by it.
TEST(XJDataXJFxInterface, GeometryCountsTheDescriptionCannotHoldAreRefused)
{
    for (const char* count : {"1", "2000000000"})
    {
        Builder b;
        XJFxDatabase* db = b.Database(1);
        Nodes(db, 1, 3, false);
        XJFxGeometryBlock_XJFx3 layout(db, 1);
        layout.SetGeometryCountPerState(1);
        XJFxGeometryState_XJFx3* state = new XJFxGeometryState_XJFx3(1);
        XJFxGeometryPart_XJFx3 part;
        part.PartID = 1;
        part.BlockID = 1;
        ASSERT_TRUE(state->AddPart(0, part));
        ASSERT_TRUE(layout.AddState(state));
        ASSERT_TRUE(layout.WriteBlock());
        XJFxXmlDocument info(false);
        info.Parse((std::string("<GeometryInfo ID=\"1\" GeometryCountPerState=\"") + count +
                    "\"><Geometry Index=\"0\"><Part PartID=\"1\" PartName=\"Shaft\"/></Geometry>"
                    "</GeometryInfo>")
                       .c_str());
        ASSERT_TRUE(
            db->WriteBlock("GeometryInfo", 1, "GeometryInfo\\GeometryInfo0001.xml", &info, true));
        States(db, {{1, "A"}});
        XJDataXJFxInterface xjfx(nullptr);
        ASSERT_TRUE(xjfx.Open(b.Finish(), -1, nullptr)) << AllTexts(xjfx);
        XJDatabaseMetaData meta(nullptr);
        // Both counts are told apart by their first digit. The flag is also the expected return
        // value of GetMetaData, so one check covers both runs.
        const bool small = count[0] == '1';
        EXPECT_EQ(small, xjfx.GetMetaData(&meta, 0)) << AllTexts(xjfx);
        if (small)
            continue;
        EXPECT_EQ(1252, Code(xjfx));
        EXPECT_EQ("Geometry info block declares 2000000000 geometries its description cannot "
                  "hold (DB ID 1)",
                  Text(xjfx));
        // After the refusal the caller's metadata must not contain a partly filled geometry list.
        EXPECT_EQ(0, meta.m_apFEMGeometryInfo.GetNumItems());
    }
}

// Two parts over every node of one node block, with and without node IDs:
// each part gets the whole block in order, and node vector and scalar
// results reach both parts whole.
TEST(XJDataXJFxInterface, PartsSharingAWholeNodeBlock)
{
    using namespace test_xjfx_interface;
    // Both runs expect the same nodes and results. The IDs are the one difference: 100 to 103 in
    // one run and none in the other.
    for (bool withIDs : {false, true})
    {
        SCOPED_TRACE(withIDs ? "with node IDs" : "without node IDs");
        Builder b;
        XJFxDatabase* db = b.Database(1);
        Nodes(db, 1, 4, withIDs);
        // Each part touches all four nodes, so compacting has nothing to drop, and the
        // connectivity has to come back unchanged, as checked below. The second part visits the
        // nodes in another order, which must not change the order in which it stores them.
        Elements(db, 1, 1, "Triangle", 2, {0, 1, 2, 2, 1, 3}, {});
        Elements(db, 2, 1, "Triangle", 2, {3, 2, 1, 0, 1, 2}, {});
        Geometry(db, {{1, 1, {{XJFX_BLOCK_ELEMENTS, 1, 1, "a"}, {XJFX_BLOCK_ELEMENTS, 2, 2, "b"}}}});
        States(db, {{1, "s"}});
        std::vector<XJVector> velocity;
        // Each component has its own factor, so swapped components or nodes would show: node 3 has
        // (3, 6, 9).
        for (int i = 0; i < 4; ++i)
            velocity.push_back(XJVector(static_cast<float>(i), 2.0f * i, 3.0f * i));
        Result(db, 1, "Velocity", 1, 1, 0, -1, {{-1, {1}}});
        Vectors(db, 1, 1, velocity);
        Result(db, 2, "Temperature", 0, 1, 0, -1, {{-1, {2}}});
        Floats(db, 2, 1, 1, {0, 10, 20, 30});
        Opened o(b.Finish());
        ASSERT_TRUE(o.LoadGeometry(1)) << AllTexts(o.xjfx);
        ASSERT_EQ(2, o.geometry->GetNumParts());
        XJRef<XJDataVectorResult> result(new XJDataVectorResult);
        ASSERT_TRUE(o.xjfx.GetVector(o.Spec(1, 0), result.Get(), nullptr)) << AllTexts(o.xjfx);
        XJRef<XJDataScalarResult> temperature(new XJDataScalarResult);
        ASSERT_TRUE(o.xjfx.GetScalar(o.Spec(1, 0), temperature.Get(), nullptr))
            << AllTexts(o.xjfx);
        for (int p = 0; p < 2; ++p)
        {
            SCOPED_TRACE(p);
            const XJNodes* nodes = o.geometry->GetPart(p)->GetNodes();
            ASSERT_NE(nullptr, nodes);
            ASSERT_EQ(4, nodes->GetNumNodes());
            EXPECT_EQ(std::vector<int>({0, 1, 2, 3}), Ints(nodes->GetSourceIndexArray()));
            EXPECT_EQ(withIDs ? std::vector<int>({100, 101, 102, 103}) : std::vector<int>(),
                      Ints(nodes->GetIDArray()));
            for (int i = 0; i < 4; ++i)
                EXPECT_FLOAT_EQ(static_cast<float>(i), nodes->GetCoordinates()[i].x);
            EXPECT_EQ(std::vector<float>({0, 10, 20, 30}), Scalars(*temperature, p));
            const XJDataPartVectorResult* vectors = result->GetPartResult(p);
            ASSERT_NE(nullptr, vectors);
            ASSERT_EQ(4, vectors->GetNumVectors());
            EXPECT_EQ(static_cast<int>(XJ_RM_PER_NODE), static_cast<int>(vectors->GetMapping()));
            for (int i = 0; i < 4; ++i)
            {
                EXPECT_FLOAT_EQ(2.0f * i, vectors->GetVector(i).y);
                EXPECT_FLOAT_EQ(3.0f * i, vectors->GetVector(i).z);
            }
        }
        EXPECT_EQ(std::vector<int>({0, 1, 2, 2, 1, 3}),
                  Ints(&o.geometry->GetPart(0)->GetElements()->GetConnectivity()));
        EXPECT_EQ(std::vector<int>({3, 2, 1, 0, 1, 2}),
                  Ints(&o.geometry->GetPart(1)->GetElements()->GetConnectivity()));
        // The same geometry loads again after the blocks let go of their data.
        XJRef<XJDataFEMGeometry> again(new XJDataFEMGeometry);
        // A new geometry object is used so that parts from the first load cannot make the second
        // one look right. The blocks have freed their data by now and have to read it again.
        o.geometry = again;
        ASSERT_TRUE(o.LoadGeometry(1)) << AllTexts(o.xjfx);
        ASSERT_EQ(2, o.geometry->GetNumParts());
        EXPECT_EQ(4, o.geometry->GetPart(1)->GetNodes()->GetNumNodes());
        EXPECT_FLOAT_EQ(3.0f, o.geometry->GetPart(1)->GetNodes()->GetCoordinates()[3].x);
    }
}

namespace test_xjfx_interface
{
// A Set block over the standard database's element block 1 (elements
// with IDs 50 and 51).
void SetBlock(XJFxDatabase* db, int blockID, int setID, bool ids, const std::vector<int>& values,
              int declaredTotal = -1)
{
    // Writes one set whose items all refer to block 1. The ids flag decides whether the values are
    // element IDs such as 51 or indices such as 1.
    XJFxSetBlock set(db, blockID);
    set.SetSetID(setID);
    set.SetName(XJString::Format("Set %d", setID));
    set.SetItemsSpecifiedAsIDs(ids);
    EXPECT_TRUE(set.AddItems(values.data(), int(values.size()), 1));
    // A given total lets the block claim more items than it holds, which ElementSetsByIndexAndByID
    // uses to check that the claim is not believed.
    if (declaredTotal >= 0)
        set.SetTotalNumItems(declaredTotal);
    EXPECT_TRUE(set.WriteBlock()) << Text(set);
}
} // namespace test_xjfx_interface

TEST(XJDataXJFxInterface, ElementSetsByIndexAndByID)
{
    Builder b;
    Standard(b, false);
    // The pointer is taken from the builder's list because Standard does not return it. It has to
    // be used up before Finish, which deletes the database.
    XJFxDatabase* db = b.databases.front();
    SetBlock(db, 1, 3, false, {1, 0});
    SetBlock(db, 2, 4, true, {51});
    SetBlock(db, 3, 5, true, {99});
    // Sets 5 to 7 each carry one defect: an ID no element has, a declared total far above the
    // three items held, and index 5 in a block of two elements.
    SetBlock(db, 4, 6, false, {0, 1, 0}, 2147483647);
    SetBlock(db, 5, 7, false, {0, 5});
    Opened o(b.Finish());
    ASSERT_TRUE(o.LoadGeometry(1)) << AllTexts(o.xjfx);
    XJFEMSetSpec spec;
    XJDataFEMGeometryPArray geometries;
    // The geometries belong to the request because a set names elements by block, and the part is
    // found by looking for that block in the loaded geometry. The request holds a plain pointer,
    // so o must outlive it.
    geometries.Add(o.geometry.Get());
    spec.SetGeometries(geometries);
    const int partID = o.geometry->GetPart(0)->GetID();

    // Reads one set and returns the element indices, after checking that each item names the right
    // part and geometry. Indices come back even for sets stored by ID: ID 51 gives index 1. Set 3
    // was written as 1, 0 and comes back as 0, 1.
    auto items = [&](int setID) {
        std::vector<int> out;
        spec.m_iSetID = setID;
        XJDataSet set;
        EXPECT_TRUE(o.xjfx.GetSets(spec, &set, nullptr)) << AllTexts(o.xjfx);
        EXPECT_EQ(set.GetID(), setID);
        for (int i = 0; i < set.GetNumItems(); ++i)
        {
            EXPECT_EQ(set.GetItem(i)->partID, partID);
            EXPECT_EQ(set.GetItem(i)->geometryID, 1);
            out.push_back(set.GetItem(i)->itemIndex);
        }
        return out;
    };
    EXPECT_EQ(items(3), (std::vector<int>{0, 1}));
    EXPECT_EQ(items(4), (std::vector<int>{1}));

    struct Bad
    {
        int setID;
        int code;
        std::string text;
    } bad[] = {
        {5, 1214, "Set block (block ID 3) references an element (ID/Idx 99) in a part (ID " +
                      std::to_string(partID) + ") that does not exist."},
        {6, 1252, "Set block (block ID 4) declares 2147483647 items but holds 3 (DB ID 1)"},
        {7, 1214, "Set block (block ID 5) references an element (ID/Idx 5) in a part (ID " +
                      std::to_string(partID) + ") that does not exist."},
        {8, 1210, "DB ID 1"},
    };
    for (const Bad& c : bad)
    {
        o.xjfx.ClearError();
        spec.m_iSetID = c.setID;
        XJDataSet set;
        EXPECT_FALSE(o.xjfx.GetSets(spec, &set, nullptr)) << c.setID;
        EXPECT_EQ(Code(o.xjfx), c.code) << c.setID;
        EXPECT_EQ(Text(o.xjfx), c.text) << c.setID;
        // A wrong total is found before any item is passed on, so the set stays empty even though
        // its three items could be read.
        if (c.code == 1252)
        {
            EXPECT_EQ(set.GetNumItems(), 0);
        }
    }

    // Without geometries the element block's part cannot be found.
    o.xjfx.ClearError();
    // A request without geometries fails even for set 3, which loads when they are given.
    XJFEMSetSpec none;
    none.m_iSetID = 3;
    XJDataSet set;
    EXPECT_FALSE(o.xjfx.GetSets(none, &set, nullptr));
    EXPECT_EQ(Text(o.xjfx), "Cannot find FEM geometry from element block (block ID 1) (DB ID 1)");
}

// Checks simple questions about the file that answer with false or -1 when there is nothing to
// tell.
TEST(XJDataXJFxInterface, GeometryOfStatesAndPrecomputedItemsAreAnswered)
{
    // An interface that was not opened can still be asked and answers as if the file were empty.
    XJDataXJFxInterface closed(nullptr);
    EXPECT_FALSE(closed.HasPrecomputedItems());
    EXPECT_FALSE(closed.HasGeometryBlock());
    EXPECT_EQ(closed.GetGeometryIDOfState(1), -1);

    // One geometry entry serves every state, even one the file never names.
    Builder one;
    Standard(one, false);
    Opened single(one.Finish());
    EXPECT_TRUE(single.xjfx.HasGeometryBlock());
    EXPECT_FALSE(single.xjfx.HasPrecomputedItems());
    for (int state : {1, 3, 77})
        EXPECT_EQ(single.xjfx.GetGeometryIDOfState(state), 1) << state;

    // Two entries: each state its own geometry, an unknown state none.
    Builder two;
    XJFxDatabase* db = two.Database(1);
    Nodes(db, 1, 10, true);
    Elements(db, 1, 1, "Triangle", 2, {7, 3, 9, 9, 3, 7}, {50, 51});
    // State and geometry IDs differ on purpose (4 with 2, 6 with 3), so returning the state ID or
    // a position would be noticed. With more than one entry the ID must match exactly: state 5
    // lies between the two and still gets -1.
    Geometry(db, {{4, 2, {{XJFX_BLOCK_ELEMENTS, 1, -1, ""}}},
                  {6, 3, {{XJFX_BLOCK_ELEMENTS, 1, -1, ""}}}});
    States(db, {{4, "Runtime 0.4"}, {6, "Runtime 0.6"}});
    // The mere presence of this block turns on HasPrecomputedItems and the metadata flag checked
    // below.
    XJFxPrecomputedItemBlock item(db, 1);
    item.SetItemType(XJFX_PRECOMPUTED_CUTPLANE);
    item.SetItemID(5);
    item.SetCaseID(1);
    ASSERT_TRUE(item.WriteBlock()) << Text(item);
    two.Case(1, 1, false);
    Opened both(two.Finish());
    EXPECT_TRUE(both.xjfx.HasGeometryBlock());
    EXPECT_TRUE(both.xjfx.HasPrecomputedItems());
    EXPECT_EQ(both.meta.m_bPreComputedFeatures, 1);
    EXPECT_EQ(both.xjfx.GetGeometryIDOfState(4), 2);
    EXPECT_EQ(both.xjfx.GetGeometryIDOfState(6), 3);
    EXPECT_EQ(both.xjfx.GetGeometryIDOfState(5), -1);
    EXPECT_EQ(both.xjfx.GetGeometryIDOfState(-1), -1);
    // Closing empties the state table (the database object stays for a
    // reload).
    ASSERT_TRUE(both.xjfx.Close());
    EXPECT_EQ(both.xjfx.GetGeometryIDOfState(6), -1);
}
