// XJFx node and geometry blocks through in-memory archives: written,
// listed, parsed and read back in both data forms; crafted descriptions
// refused with their codes; retries after a failed read start afresh.
#include "XJODataFEMElements.h"
#include "XJODataMetaInfo.h"
#include "XJOIFS.h"
#include "XJOElementTypes.h"
#include "XJOError.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"
#include "XJORef.h"
#include "XJOXmlDocument.h"
#include "XJFxMemoryDatabase.h"
#include "corvex_error_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_xjfx_geometry_blocks
{
using corvex_test::Code;

// Gives the text of the newest error record, or an empty string when the holder has none, so a
// test table can use "" for the rows that succeed. The conversion to std::string is done before
// the return ends, so the result stays valid when the holder's record changes later.
std::string Text(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? ~e->GetText() : "";
}

// An archive in memory holding database 1; entries named in full.
struct Database : XJFxMemoryDatabase
{
    // The flag picks the data form: 0 stores arrays as .dat entries, 1 as .txt entries with one
    // value per line. Tests that compare stored data literally need 1. The XML descriptions are
    // text in both forms.
    explicit Database(int ascii = 0) : XJFxMemoryDatabase(ascii) {}
};

// ---------------------------------------------------------------------------
// Nodes

TEST(XJFxNodeBlock, RoundTripWithIDsInBothForms)
{
    for (int ascii : {0, 1})
    {
        // A new archive for each pass keeps entries of the first form from answering for a missing
        // entry of the second.
        Database db(ascii);
        // The fractions 0.5 and 4.25 are exact in binary, so the comparisons after reading can
        // demand equality in the text form too.
        const float xyz[9] = {0, 0, 0, 1, 0.5f, 0, -2, 3, 4.25f};
        // The IDs are out of order on purpose: a lookup has to return the position in this list,
        // so ID 20 gives index 2 and ID 30 gives index 1.
        const int ids[3] = {10, 30, 20};
        XJFxNodeBlock written(db.database, 4);
        ASSERT_TRUE(written.SetNodes(xyz, 3, ids));
        ASSERT_TRUE(written.WriteBlock()) << Text(written);
        const std::string ext = ascii ? ".txt" : ".dat";
        const std::string xml = db.Get("Database001\\Nodes\\Nodes0004.xml");
        // The block ID appears in two ways: padded to four digits in entry names, as in Nodes0004,
        // and plain in the attribute, as in ID="4".
        EXPECT_NE(std::string::npos, xml.find("<Nodes xmlns=\"" + std::string(XJ_XJFX_NAMESPACE) +
                                              "\" ID=\"4\" WithID=\"true\">"))
            << xml;
        EXPECT_NE(std::string::npos,
                  xml.find("<File Filename=\"Nodes\\Nodes0004" + ext +
                           "\" NumItems=\"3\" IDs=\"Nodes\\Nodes0004-IDs" + ext + "\" />"))
            << xml;
        if (ascii)
        {
            EXPECT_EQ("10\n30\n20\n", db.Get("Database001\\Nodes\\Nodes0004-IDs.txt"));
        }

        // The reader shares nothing with the writer but the database, so what it returns has to
        // come from the stored entries.
        XJFxNodeBlock read(db.database, 4);
        read.SetFileName("Nodes\\Nodes0004.xml");
        // Asked before ReadBlock, the count is taken from NumItems in the description; the data
        // entry need not be loaded for it.
        EXPECT_EQ(3, read.GetNumNodes());
        ASSERT_TRUE(read.ReadBlock()) << Text(read);
        ASSERT_EQ(3, read.GetNumNodes());
        EXPECT_EQ(4.25f, (*read.GetNodes())[2].z);
        EXPECT_EQ(0.5f, (*read.GetNodes())[1].y);
        ASSERT_TRUE(read.HasIDs());
        EXPECT_EQ(2, read.GetNodeIndex(20));
        EXPECT_EQ(1, read.GetNodeIndex(30));
        // With IDs present, the argument is looked up as an ID alone. 2 is a valid index here but
        // no node carries that ID, so the answer is -1 and not 2.
        EXPECT_EQ(-1, read.GetNodeIndex(2));
        read.FreeData();
        // FreeData has to drop the IDs with the nodes; IDs left behind would be matched against
        // whatever nodes come next.
        EXPECT_FALSE(read.HasIDs());
        EXPECT_FALSE(read.IsDataLoaded());
    }
}

TEST(XJFxNodeBlock, IndicesWithoutIDs)
{
    Database db;
    XJVectorArray nodes;
    for (int i = 0; i < 5; ++i)
        nodes.SetGrow(i, XJVector(static_cast<float>(i), 0, 0));
    XJFxNodeBlock block(db.database, 1);
    ASSERT_TRUE(block.SetNodes(nodes, nullptr));
    // Without IDs the argument is itself the index and is merely checked against the count. Five
    // nodes allow 0 to 4: 4 comes back as 4, while 5 and -1 both give -1.
    EXPECT_EQ(-1, block.GetNodeIndex(5));
    EXPECT_EQ(4, block.GetNodeIndex(4));
    EXPECT_EQ(-1, block.GetNodeIndex(-1));
    ASSERT_TRUE(block.WriteBlock());
    const std::string xml = db.Get("Database001\\Nodes\\Nodes0001.xml");
    EXPECT_NE(std::string::npos, xml.find("WithID=\"false\""));
    EXPECT_EQ(std::string::npos, xml.find("IDs="));
    // IDs of another count than the nodes are refused.
    XJIntArray two(1, 2);
    // Two IDs for five nodes would leave three nodes without one, so the call fails with code
    // 1004.
    EXPECT_FALSE(block.SetNodes(nodes, &two));
    EXPECT_EQ(1004, Code(block));
}

TEST(XJFxNodeBlock, AllocateAndAdd)
{
    // No database is given: allocating, adding and looking up work in memory alone, and reading or
    // writing is not tried here.
    XJFxNodeBlock block(nullptr, 1);
    // A request for zero nodes returns false but records no error, so a caller can't rely on the
    // error code to notice it.
    EXPECT_FALSE(block.Allocate(0, true));
    EXPECT_EQ(0, Code(block));
    EXPECT_FALSE(block.HasIDs());
    ASSERT_TRUE(block.Allocate(2, true));
    EXPECT_TRUE(block.AddNode(XJVector(1, 2, 3), 7));
    EXPECT_TRUE(block.AddNode(XJVector(4, 5, 6), 9));
    // Allocate fixed the room at two nodes. A third is refused instead of growing the arrays, and
    // the nodes and IDs already added stay as they were.
    EXPECT_FALSE(block.AddNode(XJVector(7, 8, 9), 11));
    EXPECT_EQ(2, block.GetNodes()->GetNumItems());
    EXPECT_EQ(XJIntArray(7, 9), *block.GetIDs());
    EXPECT_EQ(1, block.GetNodeIndex(9));
    // Without the flag the IDs left from before go.
    ASSERT_TRUE(block.Allocate(3, false));
    EXPECT_FALSE(block.HasIDs());
    // In a block allocated without IDs, a node that brings an ID is refused, since there is
    // nowhere to keep it. -1 means "no ID" and is the value to pass here.
    EXPECT_FALSE(block.AddNode(XJVector(0, 0, 0), 4));
    EXPECT_TRUE(block.AddNode(XJVector(0, 0, 0), -1));
    block.FreeData();
    const float xyz[3] = {1, 1, 1};
    // After FreeData the same block can be filled by another route; SetNodes needs no Allocate
    // before it.
    ASSERT_TRUE(block.SetNodes(xyz, 1, nullptr));
    EXPECT_FALSE(block.HasIDs());
}

TEST(XJFxNodeBlock, EmptyBlocksAndCountsBeforeLoading)
{
    Database db;
    XJFxNodeBlock empty(db.database, 2);
    // A block without nodes can be written: the description is stored, but with no File element,
    // since there is no data entry to name.
    ASSERT_TRUE(empty.WriteBlock());
    EXPECT_EQ(std::string::npos, db.Get("Database001\\Nodes\\Nodes0002.xml").find("<File"));
    XJFxNodeBlock read(db.database, 2);
    read.SetFileName("Nodes\\Nodes0002.xml");
    // No File element means a known count of zero, which a read then confirms without failing.
    EXPECT_EQ(0, read.GetNumNodes());
    ASSERT_TRUE(read.ReadBlock());
    EXPECT_EQ(0, read.GetNumNodes());

    // This File names a data entry but gives no NumItems, so the count can't be known before
    // loading. That is reported as -1, to be told apart from 0.
    db.Put("Database001\\n.xml", "<Nodes ID=\"3\"><File Filename=\"x.dat\"/></Nodes>");
    XJFxNodeBlock noCount(db.database, 3);
    noCount.SetFileName("n.xml");
    EXPECT_EQ(-1, noCount.GetNumNodes());
    XJFxNodeBlock unreadable(db.database, 3);
    unreadable.SetFileName("missing.xml");
    // A description that can't be read gives 0 and not -1, so 0 before loading doesn't prove that
    // the block is empty.
    EXPECT_EQ(0, unreadable.GetNumNodes());
}

TEST(XJFxNodeBlock, CraftedDescriptions)
{
    Database db;
    const float xyz[9] = {0, 0, 0, 1, 1, 1, 2, 2, 2};
    // This write supplies Nodes0005.dat with three nodes. The descriptions below all point at that
    // one entry and vary in what they claim about it.
    XJFxNodeBlock written(db.database, 5);
    ASSERT_TRUE(written.SetNodes(xyz, 3, nullptr));
    ASSERT_TRUE(written.WriteBlock());
    const char* good = "<Nodes ID=\"5\" WithID=\"false\"><File Filename=\"Nodes\\Nodes0005.dat\" "
                       "NumItems=\"3\"/></Nodes>";
    // The description announces four nodes where the entry holds three. The read has to fail on
    // the difference and not deliver a short or padded array.
    db.Put("Database001\\c.xml", "<Nodes ID=\"5\"><File Filename=\"Nodes\\Nodes0005.dat\" "
                                 "NumItems=\"4\"/></Nodes>");
    XJFxNodeBlock block(db.database, 5);
    block.SetFileName("c.xml");
    EXPECT_FALSE(block.ReadBlock());
    EXPECT_EQ(1251, Code(block));
    EXPECT_EQ("Error reading node data", Text(block));
    EXPECT_FALSE(block.IsDataLoaded());
    // The next read, of a mended entry, holds the nodes once.
    db.Put("Database001\\c.xml", good);
    block.ClearError();
    ASSERT_TRUE(block.ReadBlock()) << Text(block);
    // The count is 3 because the failed attempt left nothing behind; nodes kept from it would be
    // added to those of the retry.
    EXPECT_EQ(3, block.GetNumNodes());

    // A root element of another block type fails at the description. The record then forms a
    // chain: the newest entry is 1256 and the one before it, reached through GetEarlier, is 1251.
    db.Put("Database001\\d.xml", "<Elements ID=\"5\"/>");
    XJFxNodeBlock wrongRoot(db.database, 5);
    wrongRoot.SetFileName("d.xml");
    EXPECT_FALSE(wrongRoot.ReadBlock());
    EXPECT_EQ(1256, Code(wrongRoot));
    ASSERT_NE(nullptr, wrongRoot.GetErrorRecord()->GetEarlier());
    EXPECT_EQ(1251, wrongRoot.GetErrorRecord()->GetEarlier()->GetCode());

    // IDs announced but no file named for them: the nodes load without IDs.
    db.Put("Database001\\e.xml", "<Nodes ID=\"5\" WithID=\"true\"><File Filename=\"Nodes\\Nodes0005.dat\" "
                                 "NumItems=\"3\"/></Nodes>");
    XJFxNodeBlock noIDs(db.database, 5);
    noIDs.SetFileName("e.xml");
    ASSERT_TRUE(noIDs.ReadBlock()) << Text(noIDs);
    EXPECT_EQ(3, noIDs.GetNumNodes());
    // The missing IDs show as a null pointer and not as an empty array, so callers must test
    // GetIDs before using it, whatever WithID said.
    EXPECT_EQ(nullptr, noIDs.GetIDs());
}

// ---------------------------------------------------------------------------
// Geometry

XJFxGeometryState* NewState(int id, int geometryID)
{
    // The state is returned as a plain pointer. The tests pass it to AddState and from then on
    // leave its release to the block.
    XJFxGeometryState* state = new XJFxGeometryState;
    state->StateID = id;
    state->GeometryID = geometryID;
    return state;
}

// The type decides which element the part becomes in the description: XJFX_BLOCK_ELEMENTS is
// written as Elements, XJFX_BLOCK_INDEXED_FACE_SET as IndexedFaceSet. The last argument ties the
// part to one entry of the state's APIGeometryIDs, and FindPartBlock searches by it.
XJFxGeometryPart* NewPart(int type, int blockID, int partID, const char* name, int api)
{
    XJFxGeometryPart* part = new XJFxGeometryPart;
    part->BlockType = type;
    part->BlockID = blockID;
    part->PartID = partID;
    part->PartName = name;
    part->APIGeometryID = api;
    return part;
}

TEST(XJFxGeometryBlock, RoundTripAndFinders)
{
    Database db;
    {
        // The inner scope ends the writing block before anything is parsed, so the checks below
        // can't be met from its memory.
        XJFxGeometryBlock geometry(db.database, 1);
        geometry.SetName("Model geometry");
        XJFxGeometryState* first = NewState(0, 1);
        first->APIGeometryIDs.Add(7);
        first->APIGeometryIDs.Add(9);
        ASSERT_TRUE(first->AddPart(NewPart(XJFX_BLOCK_ELEMENTS, 3, 1, "Hull", 7)));
        ASSERT_TRUE(first->AddPart(NewPart(XJFX_BLOCK_INDEXED_FACE_SET, 4, 2, "Skin", 9)));
        ASSERT_TRUE(geometry.AddState(first));
        // The second state has neither parts nor API geometry IDs. It must still be written and
        // counted, as a State element without children.
        ASSERT_TRUE(geometry.AddState(NewState(1, 1)));
        ASSERT_TRUE(geometry.WriteBlock()) << Text(geometry);
        // Parse below starts from Database.xml, which this call writes. Without it the geometry
        // block would be stored but could not be found.
        ASSERT_TRUE(db.database->WriteTOC());
    }
    const std::string xml = db.Get("Database001\\Geometry\\Geometry0001.xml");
    // The IDs become child elements numbered from zero by position, Value0 for 7 and Value1 for 9,
    // so their order survives the round trip.
    EXPECT_NE(
        std::string::npos,
        xml.find("<CorvexAPIGeometryIDs>\n\t\t\t<Value0>7</Value0>\n\t\t\t<Value1>9</Value1>"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<IndexedFaceSet BlockID=\"4\" PartID=\"2\" "
                                          "PartName=\"Skin\" APIGeometryID=\"9\" />"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<State ID=\"1\" GeometryID=\"1\" />")) << xml;

    // Parsed from the table of contents as the built-in class.
    XJFxDatabase parsed(&db.access);
    ASSERT_TRUE(parsed.Parse("Database001\\Database.xml", nullptr)) << Text(parsed);
    // The lookup returns the base class. The cast succeeds because parsing with no class supplied
    // by the caller makes the built-in one.
    XJFxGeometryBlock* geometry = dynamic_cast<XJFxGeometryBlock*>(parsed.GetGeometryBlock());
    ASSERT_NE(nullptr, geometry);
    ASSERT_TRUE(geometry->ReadBlock()) << Text(*geometry);
    EXPECT_STREQ("Model geometry", ~geometry->GetName());
    ASSERT_EQ(2, geometry->GetNumStates());
    XJFxGeometryState* first = geometry->GetState(0);
    EXPECT_EQ(XJIntArray(7, 9), first->APIGeometryIDs);
    ASSERT_EQ(2, first->Parts.GetNumItems());
    EXPECT_STREQ("Skin", ~first->Parts[1]->PartName);
    EXPECT_EQ(XJFX_BLOCK_INDEXED_FACE_SET, first->Parts[1]->BlockType);
    EXPECT_EQ(0, geometry->GetState(1)->APIGeometryIDs.GetNumItems());
    EXPECT_EQ(geometry->GetState(1), geometry->FindState(1));
    EXPECT_EQ(nullptr, geometry->FindState(5));
    // This finder compares the whole list, so {7, 9} finds the state and {7} alone doesn't.
    // FindStateWithGeometryID is the one to use for a single member such as 9.
    EXPECT_EQ(first, geometry->FindStateByGeometryIDs(XJIntArray(7, 9)));
    EXPECT_EQ(nullptr, geometry->FindStateByGeometryIDs(XJIntArray(7)));
    EXPECT_EQ(first, geometry->FindStateWithGeometryID(9));
    // The search needs both type and block ID. Block 4 is an indexed face set in a state with
    // geometry ID 1, so that pair gives 1, while elements block 4 doesn't exist and gives -1.
    EXPECT_EQ(1, geometry->FindGeometryIDOfBlock(XJFX_BLOCK_INDEXED_FACE_SET, 4));
    EXPECT_EQ(-1, geometry->FindGeometryIDOfBlock(XJFX_BLOCK_ELEMENTS, 4));
    int type = -1;
    // Takes an API geometry ID and a part ID, returns the block ID and stores the block type
    // through the pointer. Part 2 belongs to 9, so (9, 2) gives block 4, but (7, 2) gives -1.
    EXPECT_EQ(4, geometry->FindPartBlock(9, 2, &type));
    EXPECT_EQ(XJFX_BLOCK_INDEXED_FACE_SET, type);
    EXPECT_EQ(-1, geometry->FindPartBlock(7, 2, &type));
    // Both states use geometry ID 1, so the next free one is 1 + 1 = 2. The API geometry IDs 7 and
    // 9 play no part in this.
    EXPECT_EQ(2, geometry->GetNextGeometryID());
}

TEST(XJFxGeometryBlock, NextGeometryIDAndStateCounts)
{
    XJFxGeometryBlock geometry(nullptr, 1);
    // With no states yet, numbering starts at 1.
    EXPECT_EQ(1, geometry.GetNextGeometryID());
    for (int id : {1, 1, 3})
        ASSERT_TRUE(geometry.AddState(NewState(0, id)));
    // The answer follows the largest ID in use and not the number of states or the first gap: 1,
    // 1, 3 gives 4, although 2 is unused.
    EXPECT_EQ(4, geometry.GetNextGeometryID());
    XJFxGeometryBlock negative(nullptr, 1);
    for (int id : {-3, -1})
        ASSERT_TRUE(negative.AddState(NewState(0, id)));
    // The largest ID is -1 here, and one more would be 0. The result never drops below the
    // starting value, so it is 1.
    EXPECT_EQ(1, negative.GetNextGeometryID());
    // One state answers for any state ID.
    ASSERT_TRUE(geometry.SetNumStates(1));
    // The remaining state has ID 0 but is returned for 42: a block with a single state describes
    // the geometry for all states. With several states an unknown ID gives null, as the round trip
    // test shows.
    EXPECT_EQ(geometry.GetState(0), geometry.FindState(42));
    ASSERT_TRUE(geometry.SetNumStates(3));
    EXPECT_EQ(3, geometry.GetNumStates());
    // States made by growing start with GeometryID -1, unlike states read from a description
    // without the attribute, which get 1.
    EXPECT_EQ(-1, geometry.GetState(2)->GeometryID);
    ASSERT_TRUE(geometry.SetNumStates(0));
    EXPECT_EQ(0, geometry.GetNumStates());
}

TEST(XJFxGeometryBlock, CraftedDescriptions)
{
    Database db;
    struct Row
    {
        const char* xml;
        int code;
        const char* text;
    } rows[] = {
        {"<Geometry ID=\"1\"><State/></Geometry>", 0, ""},
        {"<Geometry ID=\"1\"><State ID=\"2\"><Nodes BlockID=\"1\"/></State></Geometry>", 1251,
         "Only Elements and Indexed face sets are allowed in geometry spec"},
        {"<Geometry ID=\"2\"/>", 1256, ""},
    };
    for (const Row& row : rows)
    {
        db.Put("Database001\\g.xml", row.xml);
        XJFxGeometryBlock geometry(db.database, 1);
        geometry.SetFileName("g.xml");
        // A row with code 0 is one that must succeed. The description's ID has to match the
        // block's: the last row holds ID 2, is read as block 1 and fails with 1256.
        EXPECT_EQ(row.code == 0, geometry.ReadBlock()) << row.xml;
        EXPECT_EQ(row.code, Code(geometry)) << row.xml;
        EXPECT_EQ(row.text, Text(geometry)) << row.xml;
        if (row.code == 0)
        {
            ASSERT_EQ(1, geometry.GetNumStates());
            // The bare State element shows the values used for missing attributes: StateID becomes
            // -1, GeometryID becomes 1.
            EXPECT_EQ(-1, geometry.GetState(0)->StateID);
            EXPECT_EQ(1, geometry.GetState(0)->GeometryID);
        }
    }
    // A failed read keeps the states before the bad one; a retry starts
    // afresh instead of adding them again.
    db.Put("Database001\\g.xml", "<Geometry ID=\"1\"><State ID=\"0\"/><State ID=\"1\"><User/>"
                                 "</State></Geometry>");
    // One object takes both reads, because the retry is about what the first attempt leaves in the
    // block itself.
    XJFxGeometryBlock geometry(db.database, 1);
    geometry.SetFileName("g.xml");
    EXPECT_FALSE(geometry.ReadBlock());
    // State 0 was complete before the User element in state 1 stopped the read, so one state
    // remains. After a failed read, callers must not take the states present for the full set.
    EXPECT_EQ(1, geometry.GetNumStates());
    db.Put("Database001\\g.xml",
           "<Geometry ID=\"1\"><State ID=\"0\"/><State ID=\"1\"/></Geometry>");
    ASSERT_TRUE(geometry.ReadBlock());
    // Two and not three: the state left over from the failed attempt was dropped before the retry
    // added its own.
    EXPECT_EQ(2, geometry.GetNumStates());
}

TEST(XJFxGeometryBlock, FactoryMakesTheBuiltInClasses)
{
    // The factory returns a new object through the base pointer, and the XJRef takes charge of
    // releasing it. The ID and type can be asked without a database.
    XJRef<XJFxBlock> nodes(XJFxCreateBlock(XJFX_BLOCK_NODES, nullptr, 3));
    XJRef<XJFxBlock> geometry(XJFxCreateBlock(XJFX_BLOCK_GEOMETRY, nullptr, 1));
    EXPECT_NE(nullptr, dynamic_cast<XJFxNodeBlock*>(nodes.Get()));
    EXPECT_NE(nullptr, dynamic_cast<XJFxGeometryBlock*>(geometry.Get()));
    EXPECT_EQ(3, nodes->GetID());
    EXPECT_EQ(XJFX_BLOCK_GEOMETRY, geometry->GetBlockType());
    nodes.Reset();
    geometry.Reset();
    // Every type with a class here makes that class, with its own type.
    for (int type : {XJFX_BLOCK_INDEXED_FACE_SET, XJFX_BLOCK_ELEMENTS, XJFX_BLOCK_CROSS_SECTIONS,
                     XJFX_BLOCK_GEOMETRY_INFO})
    {
        XJRef<XJFxBlock> held(XJFxCreateBlock(type, nullptr, 2));
        XJFxBlock* block = held.Get();
        // The check has to stop the test here, as the next line uses the pointer.
        ASSERT_NE(nullptr, block) << type;
        EXPECT_EQ(type, block->GetBlockType());
        // Each type is paired with the class it must produce. The final branch stands for
        // XJFX_BLOCK_GEOMETRY_INFO without testing for it, so a type added to the list above needs
        // its own branch, or it would be checked against the wrong class.
        const bool right = type == XJFX_BLOCK_INDEXED_FACE_SET
                               ? dynamic_cast<XJFxIndexedFaceSetBlock*>(block) != nullptr
                           : type == XJFX_BLOCK_ELEMENTS
                               ? dynamic_cast<XJFxElementBlock*>(block) != nullptr
                           : type == XJFX_BLOCK_CROSS_SECTIONS
                               ? dynamic_cast<XJFxCrossSectionsBlock*>(block) != nullptr
                               : dynamic_cast<XJFxGeometryInfoBlock_XJFx3*>(block) != nullptr;
        EXPECT_TRUE(right) << type;
    }
}

// ---------------------------------------------------------------------------
// Elements

XJFxElementGroup* NewGroup(const char* type, int count, std::vector<int> connectivity,
                           std::vector<int> ids = {})
{
    // Count and connectivity are set independently and not checked against each other, which lets
    // a test build a group that doesn't fit its type. No IDs given means a group without IDs. The
    // caller owns the group until AddElementGroup accepts it.
    XJFxElementGroup* group = new XJFxElementGroup;
    group->ElementType = XJElementTypeFromName(type);
    group->NumElements = count;
    for (int v : connectivity)
        group->Connectivity.Add(v);
    for (int v : ids)
        group->IDs.Add(v);
    return group;
}

std::vector<int> Values(const XJIntArray& a)
{
    // Copies the array into a vector so that a failed comparison prints its values. An empty array
    // gives an empty range and so an empty vector.
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

TEST(XJFxElementBlock, ConnectivityStoredFromOne)
{
    // The two loops cover four combinations, since the data form and the meaning of the node
    // numbers are independent of each other.
    for (int ascii : {0, 1})
        for (bool nodeIDs : {false, true})
        {
            Database db(ascii);
            XJFxElementBlock written(db.database, 2);
            written.SetNodeBlockID(5);
            written.SetMapToNodeIDs(nodeIDs);
            ASSERT_TRUE(written.AddElementGroup(NewGroup("Quad", 1, {0, 1, 2, 3}, {100})));
            ASSERT_TRUE(written.AddElementGroup(NewGroup("Beam", 2, {3, 4, 4, 5}, {101, 102})));
            ASSERT_TRUE(written.WriteBlock()) << Text(written);
            const std::string xml = db.Get("Database001\\Elements\\Elements0002.xml");
            EXPECT_NE(std::string::npos,
                      xml.find("NodeBlock=\"5\" MapToNodeIDs=\"" +
                               std::string(nodeIDs ? "true" : "false") + "\" WithID=\"true\">"))
                << xml;
            // The attribute is left out when no cross sections ID was set. An ID of 0 is a real
            // one and is written, as the cross section test shows.
            EXPECT_EQ(std::string::npos, xml.find("CrossSectionsID")) << xml;
            EXPECT_NE(std::string::npos, xml.find("<ElementGroup Type=\"Beam\">")) << xml;
            if (ascii)
            {
                // Node indices are stored one higher, so 0 to 3 become 1 to 4, and reading takes
                // the one off again. Node IDs are stored unchanged. Both ways read back as 0, 1,
                // 2, 3, so a mistake made in both directions would show only in this text.
                EXPECT_EQ(nodeIDs ? "0\n1\n2\n3\n" : "1\n2\n3\n4\n",
                          db.Get("Database001\\Elements\\Elements0002-0001.txt"));
                EXPECT_EQ("101\n102\n", db.Get("Database001\\Elements\\Elements0002-0002-IDs.txt"));
            }
            XJFxElementBlock read(db.database, 2);
            read.SetFileName("Elements\\Elements0002.xml");
            // The node block ID and the element count are answered from the description before any
            // data is loaded. The count sums the groups: 1 quad and 2 beams make 3.
            EXPECT_EQ(5, read.GetNodeBlockID());
            EXPECT_EQ(3, read.GetNumElements());
            ASSERT_TRUE(read.ReadBlock()) << Text(read);
            ASSERT_EQ(2, read.GetNumElementGroups());
            EXPECT_EQ((std::vector<int>{0, 1, 2, 3}),
                      Values(read.GetElementGroup(0)->Connectivity));
            EXPECT_EQ((std::vector<int>{3, 4, 4, 5}),
                      Values(read.GetElementGroup(1)->Connectivity));
            EXPECT_EQ(nodeIDs, read.GetMapToNodeIDs());
            EXPECT_TRUE(read.GetWithID());
            // Connectivity entries are counted, not distinct nodes: 4 for the quad and 2 * 2 for
            // the beams. Node 4, used by both beams, counts twice.
            EXPECT_EQ(8, read.GetNumNodeReferences());
            // The index runs through all groups in order. The quad takes index 0 and the beams 1
            // and 2, so ID 102 is found at 2 and not at its place 1 within its group.
            EXPECT_EQ(2, read.FindElementIndex(102));
            EXPECT_EQ(-1, read.FindElementIndex(7));
            XJIntArray all;
            // The combined list joins the IDs in group order, so its positions agree with the
            // indices from FindElementIndex.
            ASSERT_TRUE(read.GetCombinedElementIDArray(&all));
            EXPECT_EQ((std::vector<int>{100, 101, 102}), Values(all));
        }
}

TEST(XJFxElementBlock, GroupsAllWithIDsOrNone)
{
    XJFxElementBlock block(nullptr, 6);
    // The first group decides for the block: it has IDs, so each later group must have them too.
    // In a mixed block the combined ID list could not line up with the elements.
    ASSERT_TRUE(block.AddElementGroup(NewGroup("Quad", 1, {0, 1, 2, 3}, {1})));
    XJFxElementGroup* without = NewGroup("Quad", 1, {0, 1, 2, 3});
    EXPECT_FALSE(block.AddElementGroup(without));
    EXPECT_EQ(1001, Code(block));
    EXPECT_EQ("Either all element groups must have IDs or none. (Element block ID 6)", Text(block));
    EXPECT_EQ(1, block.GetNumElementGroups());
    // A refused group still belongs to the caller and has to be deleted here. The accepted one
    // must not be, as the block has taken it over.
    delete without;
}

TEST(XJFxElementBlock, CountsFromTheDescription)
{
    Database db;
    XJIntArray eleven;
    // The array gets the values 1 to 13, and the loop below stores its first 11, 12 and 13 as
    // separate entries: one short of three quads, an exact fit and one too many.
    for (int i = 1; i <= 13; ++i)
        eleven.Add(i);
    XJFxDatabase* d = db.database;
    for (int n : {11, 12, 13})
    {
        XJIntArray values;
        values.SetData(eleven.GetData(), n);
        // The name is given without an extension. This archive is in the binary form, so the entry
        // becomes c11.dat, c12.dat or c13.dat, the names the rows use.
        ASSERT_TRUE(d->WriteDataInt(XJString::Format("c%d", n), &values, 1));
    }
    // Three quads need 3 * 4 = 12 values, so 12 loads and both 11 and 13 are refused: a surplus is
    // as wrong as a shortage. A type that is NULL or unknown has no node count to check against,
    // so the group loads without connectivity, and so does a group without NumItems.
    struct Row
    {
        std::string group;
        // The codes separate two kinds of failure here: 1251 when the data doesn't fit the
        // description, 1256 when the description doesn't name a usable data entry.
        int code;
        const char* text;
        int references;
    } rows[] = {
        {"<ElementGroup Type=\"Quad\"><File Filename=\"c12.dat\" NumItems=\"3\"/></ElementGroup>",
         0, "", 12},
        {"<ElementGroup Type=\"Quad\"><File Filename=\"c11.dat\" NumItems=\"3\"/></ElementGroup>",
         1251, "Error reading element data", 0},
        {"<ElementGroup Type=\"Quad\"><File Filename=\"c13.dat\" NumItems=\"3\"/></ElementGroup>",
         1251, "Error reading element data", 0},
        {"<ElementGroup Type=\"NULL\"><File Filename=\"c13.dat\" NumItems=\"3\"/></ElementGroup>",
         0, "", 0},
        {"<ElementGroup Type=\"Quadrilateral\"><File Filename=\"c13.dat\" NumItems=\"3\"/>"
         "</ElementGroup>",
         0, "", 0},
        {"<ElementGroup Type=\"Quad\"><File Filename=\"c12.dat\"/></ElementGroup>", 0, "", 0},
        {"<ElementGroup Type=\"Quad\"/>", 1256,
         "Cannot get element info from Xml (Element block ID 2)", 0},
        {"<ElementGroup Type=\"Quad\"><File Filename=\" \" NumItems=\"1\"/></ElementGroup>", 1256,
         "Cannot get element info from Xml (Element block ID 2)", 0},
        {"<ElementGroup Type=\"Hexahedron_20\"><File Filename=\"c12.dat\" NumItems=\"200000000\"/>"
         "</ElementGroup>",
         1251, "Error reading element data", 0},
    };
    // The last row guards the multiplication: 200000000 elements of 20 nodes need 4000000000
    // values, more than a 32-bit signed int holds. It must end as a read error and not wrap to a
    // count that might seem to fit.
    for (const Row& row : rows)
    {
        db.Put("Database001\\e.xml", "<Elements ID=\"2\">" + row.group + "</Elements>");
        XJFxElementBlock block(db.database, 2);
        block.SetFileName("e.xml");
        EXPECT_EQ(row.code == 0, block.ReadBlock()) << row.group;
        EXPECT_EQ(row.code, Code(block)) << row.group;
        EXPECT_EQ(row.text, Text(block)) << row.group;
        if (row.code == 0)
        {
            ASSERT_EQ(1, block.GetNumElementGroups());
            EXPECT_EQ(row.references, block.GetElementGroup(0)->Connectivity.GetNumItems());
        }
        // The database outlives each row's block, so its own record is emptied before the next
        // row.
        db.database->ClearError();
    }
    // A group without "NumItems" has -1 elements; an unknown name is type 21.
    db.Put("Database001\\e.xml", "<Elements ID=\"2\"><ElementGroup Type=\"Cube\"><File "
                                 "Filename=\"c12.dat\"/></ElementGroup></Elements>");
    XJFxElementBlock block(db.database, 2);
    block.SetFileName("e.xml");
    ASSERT_TRUE(block.ReadBlock());
    EXPECT_EQ(-1, block.GetElementGroup(0)->NumElements);
    EXPECT_EQ(21, block.GetElementGroup(0)->ElementType);
}

TEST(XJFxElementBlock, PropertiesAndCrossSections)
{
    Database db(1);
    XJFxElementBlock written(db.database, 3);
    // 0 is a valid ID and not a sign for "none", so it must appear in the description and come
    // back as 0.
    written.SetCrossSectionsID(0);
    written.SetNumEccPerElement(1);
    // The group holds two beams, and each array below has one entry per beam: a cross section
    // index, a direction and, with one eccentricity per element set on the block, one
    // eccentricity.
    XJFxElementGroup* beams = NewGroup("Beam", 2, {0, 1, 1, 2});
    beams->CrossSectionMapping.Add(0);
    beams->CrossSectionMapping.Add(1);
    beams->Directions.SetGrow(0, XJVector(0, 0, 1));
    beams->Directions.SetGrow(1, XJVector(0, 1, 0));
    beams->Eccentricities.SetGrow(0, XJVector(0.5f, 0, 0));
    beams->Eccentricities.SetGrow(1, XJVector(0, 0.5f, 0));
    ASSERT_TRUE(written.AddElementGroup(beams));
    // A second group without a mapping shows that these extras belong to a group and not to the
    // whole block.
    ASSERT_TRUE(written.AddElementGroup(NewGroup("Point", 1, {2})));
    ASSERT_TRUE(written.AddProperties(XJIntArray(7, 8)));
    // The empty array gets no entry in the archive, but it still uses up its number, so the files
    // are 0001 and 0003.
    ASSERT_TRUE(written.AddProperties(XJIntArray()));
    ASSERT_TRUE(written.AddProperties(XJIntArray(9, 10)));
    ASSERT_TRUE(written.WriteBlock()) << Text(written);
    const std::string xml = db.Get("Database001\\Elements\\Elements0003.xml");
    EXPECT_NE(std::string::npos, xml.find("CrossSectionsID=\"0\" NumEccPerElement=\"1\"")) << xml;
    EXPECT_NE(std::string::npos, xml.find("Elements\\Elements0003-0001-Properties.txt")) << xml;
    EXPECT_NE(std::string::npos, xml.find("Elements\\Elements0003-0003-Properties.txt")) << xml;
    EXPECT_EQ(std::string::npos, xml.find("0002-Properties")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<ElementToCrossSectionMapping Filename=\"Elements\\"
                                          "Elements0003-0001-ExpansionMapping.txt\" "
                                          "NumItems=\"2\" />"))
        << xml;
    // The group with an empty mapping has its "File" alone.
    EXPECT_EQ(std::string::npos, xml.find("0002-Directions")) << xml;

    XJFxElementBlock read(db.database, 3);
    read.SetFileName("Elements\\Elements0003.xml");
    ASSERT_TRUE(read.ReadBlock()) << Text(read);
    // The empty array isn't brought back: three were added and two are read. The third one moves
    // to index 1, so indices into property arrays don't survive a round trip when one of them is
    // empty.
    ASSERT_EQ(2, read.GetNumPropertyArrays());
    EXPECT_EQ((std::vector<int>{9, 10}), Values(*read.GetPropertyArray(1)));
    const XJFxElementGroup* group = read.GetElementGroup(0);
    EXPECT_EQ((std::vector<int>{0, 1}), Values(group->CrossSectionMapping));
    ASSERT_EQ(2, group->Eccentricities.GetNumItems());
    EXPECT_EQ(0.5f, group->Eccentricities[1].y);
    EXPECT_EQ(1.0f, group->Directions[0].z);
    EXPECT_EQ(0, read.GetElementGroup(1)->CrossSectionMapping.GetNumItems());
    EXPECT_EQ(0, read.GetCrossSectionsID());
}

TEST(XJFxElementBlock, RetryAfterAFailedReadHoldsTheGroupsOnce)
{
    Database db;
    XJFxElementBlock written(db.database, 4);
    // Two groups are needed so that the read can fail after it has already added one.
    ASSERT_TRUE(written.AddElementGroup(NewGroup("Triangle", 1, {0, 1, 2})));
    ASSERT_TRUE(written.AddElementGroup(NewGroup("Triangle", 1, {2, 1, 3})));
    ASSERT_TRUE(written.WriteBlock());
    const std::string good = db.Get("Database001\\Elements\\Elements0004.xml");
    std::string bad = good;
    // The 21 characters replaced are exactly the name Elements0004-0002.dat. The folder in front
    // stays, so the description now points at an entry that isn't in the archive, while the first
    // group remains readable.
    bad.replace(bad.find("Elements0004-0002.dat"), 21, "missing.dat");
    db.Put("Database001\\Elements\\Elements0004.xml", bad);
    XJFxElementBlock block(db.database, 4);
    block.SetFileName("Elements\\Elements0004.xml");
    EXPECT_FALSE(block.ReadBlock());
    // The first group was complete before the second failed and stays in the block, so a failed
    // read may leave part of the groups.
    EXPECT_EQ(1, block.GetNumElementGroups());
    db.Put("Database001\\Elements\\Elements0004.xml", good);
    ASSERT_TRUE(block.ReadBlock());
    // The retry dropped that group first; otherwise there would be three, with the first one
    // twice.
    EXPECT_EQ(2, block.GetNumElementGroups());
}

// ---------------------------------------------------------------------------
// Indexed face sets

TEST(XJFxIndexedFaceSetBlock, PolygonsStoredWithEndMarkers)
{
    // The nodes of all polygons stand in one list, and starts holds the index of each polygon's
    // first node. In storage the starts disappear: each node is raised by one and the last node of
    // a polygon is negated, so 0, 1, 2 becomes 1, 2, -3. Raising by one is what makes this work,
    // since 0 has no negative to mark an end with.
    struct Row
    {
        std::vector<int> nodes;
        std::vector<int> starts;
        const char* stored;
    } rows[] = {
        {{0, 1, 2}, {0}, "1\n2\n-3\n"},
        {{0, 1, 2, 2, 3, 4, 5}, {0, 3}, "1\n2\n-3\n3\n4\n5\n-6\n"},
        {{4, 5, 6, 7, 8}, {0, 3}, "5\n6\n-7\n8\n-9\n"},
        {{6}, {0}, "-7\n"},
    };
    for (const Row& row : rows)
        for (int ascii : {0, 1})
        {
            Database db(ascii);
            XJFxIndexedFaceSetBlock written(db.database, 1);
            written.SetNodeBlockID(1);
            // The nodes and starts are set in separate calls and make sense only together, so both
            // must be in place before the block is written.
            ASSERT_TRUE(
                written.SetPolygonNodes(row.nodes.data(), static_cast<int>(row.nodes.size())));
            ASSERT_TRUE(
                written.SetPolygonStarts(row.starts.data(), static_cast<int>(row.starts.size())));
            ASSERT_TRUE(written.WriteBlock()) << Text(written);
            const std::string xml = db.Get("Database001\\IndexedFaceSet\\IndexedFaceSet0001.xml");
            // The two counts differ: NumPolygons is the number of starts, NumItems the number of
            // node entries. The second row has 2 and 7.
            EXPECT_NE(std::string::npos,
                      xml.find("NumPolygons=\"" + std::to_string(row.starts.size()) + "\""))
                << xml;
            EXPECT_NE(std::string::npos,
                      xml.find("NumItems=\"" + std::to_string(row.nodes.size()) + "\""))
                << xml;
            if (ascii)
            {
                EXPECT_EQ(row.stored,
                          db.Get("Database001\\IndexedFaceSet\\IndexedFaceSet0001.txt"));
            }
            XJFxIndexedFaceSetBlock read(db.database, 1);
            read.SetFileName("IndexedFaceSet\\IndexedFaceSet0001.xml");
            EXPECT_EQ(1, read.GetNodeBlockID());
            ASSERT_TRUE(read.ReadBlock()) << Text(read);
            // Reading rebuilds the starts from the signs: a negative value v ends a polygon and
            // stands for node -v - 1, so -3 gives 2 and the next value opens a new polygon.
            EXPECT_EQ(row.nodes, Values(read.GetPolygonNodes())) << row.stored;
            EXPECT_EQ(row.starts, Values(read.GetPolygonStarts())) << row.stored;
        }
}

TEST(XJFxIndexedFaceSetBlock, CraftedDescriptions)
{
    Database db(1);
    // Six values with three end markers: they decode to the polygons {0, 1, 2}, {2, 3} and {4},
    // with starts at 0, 3 and 5.
    db.Put("Database001\\f.txt", "1\n2\n-3\n3\n-4\n-5\n");
    // Three IDs for three polygons. NumItems below is 6 because it counts nodes, so it can't be
    // used to check the number of IDs.
    db.Put("Database001\\ids.txt", "70\n80\n90\n");
    struct Row
    {
        const char* root;
        int code;
        const char* text;
        std::vector<int> nodes;
        std::vector<int> starts;
    } rows[] = {
        {"NumPolygons=\"3\"", 0, "", {0, 1, 2, 2, 3, 4}, {0, 3, 5}},
        // Without the count the entries still decode.
        {"", 0, "", {0, 1, 2, 2, 3, 4}, {0, 3, 5}},
        {"NumPolygons=\"2\"", 1251, "More polygons than the 2 announced (IFS block ID 1)", {}, {}},
        {"NumPolygons=\"2000000000\"", 0, "", {0, 1, 2, 2, 3, 4}, {0, 3, 5}},
    };
    // The announced count acts as an upper limit. Three polygons under a limit of 2 are refused,
    // with nothing kept, while a missing count or one of 2000000000 changes nothing: the starts
    // come from the markers and must not be sized by what the description claims.
    for (const Row& row : rows)
    {
        db.Put("Database001\\f.xml", std::string("<IndexedFaceSet ID=\"1\" WithID=\"true\" ") +
                                         row.root +
                                         "><File Filename=\"f.txt\" NumItems=\"6\" "
                                         "IDs=\"ids.txt\"/></IndexedFaceSet>");
        XJFxIndexedFaceSetBlock block(db.database, 1);
        block.SetFileName("f.xml");
        EXPECT_EQ(row.code == 0, block.ReadBlock()) << row.root;
        EXPECT_EQ(row.code, Code(block)) << row.root;
        EXPECT_EQ(row.text, Text(block)) << row.root;
        if (row.code != 0)
            continue;
        EXPECT_EQ(row.nodes, Values(block.GetPolygonNodes())) << row.root;
        EXPECT_EQ(row.starts, Values(block.GetPolygonStarts())) << row.root;
        // One ID per polygon.
        ASSERT_TRUE(block.HasIDs());
        EXPECT_EQ((std::vector<int>{70, 80, 90}), Values(*block.GetIDs()));
    }
    db.Put("Database001\\f.xml", "<IndexedFaceSet ID=\"1\"><File Filename=\"\"/></IndexedFaceSet>");
    XJFxIndexedFaceSetBlock blank(db.database, 1);
    blank.SetFileName("f.xml");
    EXPECT_FALSE(blank.ReadBlock());
    EXPECT_EQ(1256, Code(blank));
    EXPECT_EQ("Cannot get element info from Xml (IFS block ID 1)", Text(blank));
}

TEST(XJFxIndexedFaceSetBlock, EmptyFaceSetsReadBack)
{
    Database db;
    XJFxIndexedFaceSetBlock written(db.database, 2);
    ASSERT_TRUE(written.WriteBlock());
    EXPECT_EQ(std::string::npos,
              db.Get("Database001\\IndexedFaceSet\\IndexedFaceSet0002.xml").find("<File"));
    XJFxIndexedFaceSetBlock read(db.database, 2);
    read.SetFileName("IndexedFaceSet\\IndexedFaceSet0002.xml");
    ASSERT_TRUE(read.ReadBlock()) << Text(read);
    EXPECT_EQ(0, read.GetNumPolygons());
    // A block read with no polygons still counts as loaded. Callers must ask IsDataLoaded for that
    // and not take a count of 0 to mean "not read yet".
    EXPECT_TRUE(read.IsDataLoaded());
}

TEST(XJFxIndexedFaceSetBlock, AllocateAndAddPolygons)
{
    Database db;
    XJFxIndexedFaceSetBlock block(db.database, 3);
    // Room is reserved for two polygons with seven nodes between them, exactly the 3 + 4 added
    // below, and for IDs.
    ASSERT_TRUE(block.Allocate(2, 7, true));
    const int a[3] = {0, 1, 2};
    const int b[4] = {2, 3, 4, 5};
    // In a block with IDs, a polygon with -1 is refused, and the attempt uses up no room: both
    // polygons that follow still fit.
    EXPECT_FALSE(block.AddPolygon(a, 3, -1));
    ASSERT_TRUE(block.AddPolygon(a, 3, 11));
    ASSERT_TRUE(block.AddPolygon(b, 4, 12));
    // The room is used up, so even a single node more is refused. The starts stay 0 and 3.
    EXPECT_FALSE(block.AddPolygon(a, 1, 13));
    EXPECT_EQ((std::vector<int>{0, 3}), Values(block.GetPolygonStarts()));
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
    XJFxIndexedFaceSetBlock read(db.database, 3);
    read.SetFileName("IndexedFaceSet\\IndexedFaceSet0003.xml");
    ASSERT_TRUE(read.ReadBlock()) << Text(read);
    EXPECT_EQ((std::vector<int>{0, 1, 2, 2, 3, 4, 5}), Values(read.GetPolygonNodes()));
    EXPECT_EQ((std::vector<int>{11, 12}), Values(*read.GetIDs()));
    read.FreeData();
    EXPECT_FALSE(read.HasIDs());
}

// ---------------------------------------------------------------------------
// Cross sections

TEST(XJFxCrossSectionsBlock, SlotsAndParametersInOrder)
{
    Database db;
    {
        XJFxCrossSectionsBlock block(db.database, 3);
        XJFxCrossSection* pipe = new XJFxCrossSection;
        // Types are kept as numbers and written by name: 1 becomes PIPE, 8 becomes CONE and -999
        // becomes UNKNOWN.
        pipe->Type = 1;
        const char* names[] = {"OffsetY", "OffsetZ", "OuterDiameter", "Thickness"};
        const float values[] = {0.0f, 0.0f, 0.1f, 0.005f};
        // Names and values are parallel arrays, matched by index. They are also written in this
        // order, so the reader finds the parameters at the same positions.
        for (int k = 0; k < 4; ++k)
        {
            pipe->Names.Add(names[k]);
            pipe->Values.SetGrow(k, values[k]);
        }
        EXPECT_EQ(0, block.AddCrossSection(pipe));
        XJFxCrossSection* empty = new XJFxCrossSection;
        empty->Type = -999;
        // AddCrossSection returns the slot taken. A section without type or parameters still gets
        // one and is still written; leaving it out would move the cone from slot 2 to slot 1.
        EXPECT_EQ(1, block.AddCrossSection(empty));
        XJFxCrossSection* cone = new XJFxCrossSection;
        cone->Type = 8;
        cone->Names.Add("OffsetY");
        // The largest float marks a value as undefined. It is written as the word "Undefined"
        // instead of a number, and reading turns the word back into the same float.
        cone->Values.SetGrow(0, 3.4028235e38f);
        // A name without a value is not written.
        cone->Names.Add("OffsetZ");
        EXPECT_EQ(2, block.AddCrossSection(cone));
        ASSERT_TRUE(block.WriteBlock()) << Text(block);
    }
    const std::string xml = db.Get("Database001\\CrossSections\\CrossSections0003.xml");
    // Values are written with six decimals. That is enough for the sizes here, as 0.005000 reads
    // back as the same float as 0.005f.
    EXPECT_NE(std::string::npos,
              xml.find("<CrossSection Type=\"PIPE\" OffsetY=\"0.000000\" OffsetZ=\"0.000000\" "
                       "OuterDiameter=\"0.100000\" Thickness=\"0.005000\" />"))
        << xml;
    EXPECT_NE(std::string::npos, xml.find("<CrossSection Type=\"UNKNOWN\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<CrossSection Type=\"CONE\" OffsetY=\"Undefined\" />"))
        << xml;

    XJFxCrossSectionsBlock read(db.database, 3);
    read.SetFileName("CrossSections\\CrossSections0003.xml");
    ASSERT_TRUE(read.ReadBlock()) << Text(read);
    ASSERT_EQ(3, read.GetNumCrossSections());
    const XJFxCrossSection* pipe = read.GetCrossSection(0);
    EXPECT_EQ(1, pipe->Type);
    ASSERT_EQ(4, pipe->Values.GetNumItems());
    EXPECT_STREQ("Thickness", ~pipe->Names[3]);
    EXPECT_EQ(0.005f, pipe->Values[3]);
    EXPECT_EQ(-999, read.GetCrossSection(1)->Type);
    EXPECT_EQ(0, read.GetCrossSection(1)->Values.GetNumItems());
    EXPECT_EQ(3.4028235e38f, read.GetCrossSection(2)->Values[0]);
}

TEST(XJFxCrossSectionsBlock, TypeNamesAndCraftedValues)
{
    // The name is matched with surrounding blanks and letter case ignored. A name that isn't in
    // the list gives -999.
    EXPECT_EQ(1, XJFxCrossSectionTypeFromName(" pipe "));
    EXPECT_EQ(-999, XJFxCrossSectionTypeFromName("TUBE"));
    EXPECT_EQ(7, XJFxCrossSectionTypeFromName("unsymmetric_i"));
    // Going the other way, a number beyond the last type, such as 9 after CONE at 8, gives the
    // name UNKNOWN instead of reading outside the list.
    EXPECT_STREQ("UNKNOWN", ~XJFxCrossSectionTypeName(9));
    EXPECT_STREQ("UNKNOWN", ~XJFxCrossSectionTypeName(-999));
    Database db;
    // The values test what counts as a number: 2.5 does, and so does " 4 " with its blanks. "x"
    // and "1 2" don't, and they become the undefined value without failing the read. The unknown
    // type TUBE keeps its four parameters.
    db.Put("Database001\\c.xml", "<CrossSections ID=\"1\"><CrossSection Type=\"TUBE\" A=\"2.5\" "
                                 "B=\"x\" C=\"1 2\" D=\" 4 \"/><CrossSection/></CrossSections>");
    XJFxCrossSectionsBlock block(db.database, 1);
    block.SetFileName("c.xml");
    ASSERT_TRUE(block.ReadBlock()) << Text(block);
    ASSERT_EQ(2, block.GetNumCrossSections());
    const XJFxCrossSection* tube = block.GetCrossSection(0);
    EXPECT_EQ(-999, tube->Type);
    ASSERT_EQ(4, tube->Values.GetNumItems());
    EXPECT_EQ(2.5f, tube->Values[0]);
    EXPECT_EQ(3.4028235e38f, tube->Values[1]);
    EXPECT_EQ(3.4028235e38f, tube->Values[2]);
    EXPECT_EQ(4.0f, tube->Values[3]);
    EXPECT_EQ(-999, block.GetCrossSection(1)->Type);
    // Read once; a failed read leaves nothing a retry would add twice.
    db.Put("Database001\\c.xml", "<Elements ID=\"1\"/>");
    // The entry is now a wrong one, yet the read succeeds: a block that is already loaded returns
    // true without going back to the archive.
    EXPECT_TRUE(block.ReadBlock());
    // FreeData makes the next call read the archive again, and only then does the wrong root
    // element show, with code 1256.
    block.FreeData();
    EXPECT_FALSE(block.ReadBlock());
    EXPECT_EQ(1256, Code(block));
    EXPECT_EQ(0, block.GetNumCrossSections());
}

// ---------------------------------------------------------------------------
// Several geometries per state

TEST(XJFxGeometryBlock, TheNewerLayoutIsHandedOn)
{
    Database db;
    // The attribute GeometryCountPerState marks the newer layout, where parts sit in Geometry
    // elements below a state, one for each index.
    db.Put("Database001\\g.xml",
           "<Geometry ID=\"1\" GeometryCountPerState=\"2\"><State ID=\"3\"><Geometry Index=\"1\">"
           "<Elements BlockID=\"5\" PartID=\"1\"/><IndexedFaceSet BlockID=\"6\" PartID=\"2\"/>"
           "</Geometry></State></Geometry>");
    XJFxGeometryBlock geometry(db.database, 1);
    geometry.SetFileName("g.xml");
    ASSERT_TRUE(geometry.ReadBlock()) << Text(geometry);
    // The read succeeded, but this block's own state list stays empty and it doesn't count as
    // loaded. The content is in the block from GetXJFx3Block, so callers must look there before
    // they take the geometry to be empty.
    EXPECT_FALSE(geometry.IsDataLoaded());
    EXPECT_EQ(0, geometry.GetNumStates());
    XJFxGeometryBlock_XJFx3* newer = geometry.GetXJFx3Block();
    ASSERT_NE(nullptr, newer);
    EXPECT_EQ(2, newer->GetGeometryCountPerState());
    ASSERT_EQ(1, newer->GetNumStates());
    // With one state in the block, FindState returns it for any ID, even 99. HasState compares
    // exactly and is the way to learn whether the state is described.
    XJFxGeometryState_XJFx3* state = newer->FindState(99);
    ASSERT_NE(nullptr, state);
    EXPECT_FALSE(newer->HasState(99));
    EXPECT_TRUE(newer->HasState(3));
    // Two geometries were announced, but the description fills index 1 alone. Index 0 exists with
    // no parts.
    EXPECT_EQ(0, state->GetNumParts(0));
    ASSERT_EQ(2, state->GetNumParts(1));
    const XJFxGeometryPart_XJFx3 part = state->GetPart(1, 1);
    EXPECT_EQ(2, part.PartID);
    EXPECT_EQ(6, part.BlockID);
    EXPECT_EQ(XJFX_BLOCK_INDEXED_FACE_SET, part.BlockType);
    // A part that isn't there comes back as a part with BlockID -1, so this access needs no range
    // check first, but the result does.
    EXPECT_EQ(-1, state->GetPart(0, 0).BlockID);

    // Each row gives the block ID to read under and the text expected in the record before the
    // newest one. With a count of 2 the indices 0 and 1 are allowed, so 2 and -1 lie just outside.
    struct Row
    {
        const char* xml;
        int id;
        const char* earlier;
    } rows[] = {
        {"<Geometry ID=\"1\" GeometryCountPerState=\"2\"><State><Geometry Index=\"2\"/></State>"
         "</Geometry>",
         1, "Illegal Geometry Index specified in Geometry::State::Geometry block"},
        {"<Geometry ID=\"1\" GeometryCountPerState=\"2\"><State><Geometry Index=\"-1\"/></State>"
         "</Geometry>",
         1, "Illegal Geometry Index specified in Geometry::State::Geometry block"},
        {"<Geometry ID=\"1\" GeometryCountPerState=\"1\"><State><Geometry Index=\"0\"><Nodes/>"
         "</Geometry></State></Geometry>",
         1, "Only Elements and Indexed face sets are allowed in geometry spec"},
        // The newer layout reads only under block ID 1.
        {"<Geometry ID=\"2\" GeometryCountPerState=\"1\"/>", 2, ""},
    };
    for (const Row& row : rows)
    {
        db.Put("Database001\\g.xml", row.xml);
        XJFxGeometryBlock failing(db.database, row.id);
        failing.SetFileName("g.xml");
        EXPECT_FALSE(failing.ReadBlock()) << row.xml;
        // The reason for the failure is in the earlier record. The newest one is added on top of
        // it, so its text alone wouldn't tell which rule was broken.
        const XJError* earlier = failing.GetErrorRecord()->GetEarlier();
        ASSERT_NE(nullptr, earlier) << row.xml;
        if (row.id == 1)
        {
            EXPECT_EQ(1251, Code(failing)) << row.xml;
            EXPECT_EQ(row.earlier, std::string(~earlier->GetText())) << row.xml;
        }
        else
        {
            // The description's own ID is 2 as well, so this isn't a mismatch of IDs: the block ID
            // itself is refused.
            EXPECT_EQ(1256, Code(failing)) << row.xml;
        }
    }
}

TEST(XJFxGeometryBlock, OlderLayoutThroughTheNewerReader)
{
    Database db;
    db.Put("Database001\\g.xml", "<Geometry ID=\"1\"><State ID=\"4\"><CorvexAPIGeometryIDs>"
                                 "<Value0>7</Value0></CorvexAPIGeometryIDs><Elements BlockID=\"8\" "
                                 "PartID=\"1\"/><Elements BlockID=\"9\"/></State></Geometry>");
    XJFxGeometryBlock_XJFx3 block(db.database, 1);
    block.SetFileName("g.xml");
    ASSERT_TRUE(block.ReadBlock()) << Text(block);
    // A description without GeometryCountPerState is taken as one geometry per state, and the
    // parts directly below the State element go to index 0.
    EXPECT_EQ(1, block.GetGeometryCountPerState());
    ASSERT_EQ(2, block.GetState(0)->GetNumParts(0));
    EXPECT_EQ(9, block.GetState(0)->GetPart(0, 1).BlockID);
    EXPECT_EQ(-1, block.GetState(0)->GetPart(0, 1).PartID);
}

TEST(XJFxGeometryBlock, EqualBlockListsShareGeometryIDs)
{
    Database db;
    // States 0 and 1 list blocks 5 and 6, state 2 lists 5 and 7, and state 3 lists 6 and 5. So
    // there is one true repeat, one list with another member and one with the same members in
    // another order.
    db.Put("Database001\\g.xml",
           "<Geometry ID=\"1\" GeometryCountPerState=\"1\">"
           "<State ID=\"0\"><Geometry Index=\"0\"><Elements BlockID=\"5\"/><Elements "
           "BlockID=\"6\"/></Geometry></State>"
           "<State ID=\"1\"><Geometry Index=\"0\"><Elements BlockID=\"5\"/><Elements "
           "BlockID=\"6\"/></Geometry></State>"
           "<State ID=\"2\"><Geometry Index=\"0\"><Elements BlockID=\"5\"/><Elements "
           "BlockID=\"7\"/></Geometry></State>"
           "<State ID=\"3\"><Geometry Index=\"0\"><Elements BlockID=\"6\"/><Elements "
           "BlockID=\"5\"/></Geometry></State></Geometry>");
    XJFxGeometryBlock_XJFx3 block(db.database, 1);
    block.SetFileName("g.xml");
    ASSERT_TRUE(block.ReadBlock()) << Text(block);
    XJDataStateInfoINPArray states;
    // One state info for each of the four states described; the assigned IDs are stored in these
    // by position.
    for (int i = 0; i < 4; ++i)
        states.Add(new XJDataStateInfo);
    XJDataFEMGeometryInfoINPArray geometries;
    // One geometry info per geometry index. The description has a count of 1, so one is enough.
    geometries.Add(new XJDataFEMGeometryInfo);
    ASSERT_TRUE(block.AssignGeometryIDs(&geometries, &states)) << Text(block);
    std::vector<int> ids;
    for (int i = 0; i < 4; ++i)
    {
        ASSERT_EQ(1, states[i]->m_aiGeometryIDs.GetNumItems());
        ids.push_back(states[i]->m_aiGeometryIDs[0]);
        EXPECT_EQ(XJIntArray(0), states[i]->m_aiModelIDs);
    }
    // IDs are given in the order in which new lists appear. State 1 repeats the list of state 0
    // and shares ID 0, state 2 gets 1, and state 3 gets 2, since order counts in the comparison.
    EXPECT_EQ((std::vector<int>{0, 0, 1, 2}), ids);
    // The geometry info collects each distinct ID once: three for four states.
    EXPECT_EQ((std::vector<int>{0, 1, 2}), Values(geometries[0]->m_aiIDs));
    // Too few geometry infos for the count is refused.
    XJDataFEMGeometryInfoINPArray none;
    // No infos for a count of 1 leaves nowhere to store the IDs, so the call fails with code 1007.
    EXPECT_FALSE(block.AssignGeometryIDs(&none, &states));
    EXPECT_EQ(1007, Code(block));
}

TEST(XJFxGeometryInfoBlock, PartsPerGeometryIndex)
{
    Database db;
    // A count of 0 is valid, but a missing one is an error, so the reader has to tell the two
    // apart. An index must be below the count: 2 is refused where the count is 2.
    struct Row
    {
        const char* xml;
        int code;
        const char* text;
        int geometries;
    } rows[] = {
        {"<GeometryInfo ID=\"1\" GeometryCountPerState=\"0\"/>", 0, "", 0},
        {"<GeometryInfo ID=\"1\"/>", 1256, "GeometryInfo::GeometryCountPerState invalid", 0},
        {"<GeometryInfo ID=\"1\" GeometryCountPerState=\"2\"><Geometry Index=\"2\"/>"
         "</GeometryInfo>",
         1256, "GeometryInfo::Geometry::Index invalid", 0},
        {"<GeometryInfo ID=\"1\" GeometryCountPerState=\"2000000000\"/>", 0, "", 2000000000},
    };
    for (const Row& row : rows)
    {
        db.Put("Database001\\i.xml", row.xml);
        XJFxGeometryInfoBlock_XJFx3 block(db.database, 1);
        block.SetFileName("i.xml");
        EXPECT_EQ(row.code == 0, block.ReadBlock()) << row.xml;
        EXPECT_EQ(row.code, Code(block)) << row.xml;
        EXPECT_EQ(row.text, Text(block)) << row.xml;
        if (row.code == 0)
        {
            // For the count of 2000000000 the block has to report the number without making that
            // many entries, or the row would fail for lack of memory.
            EXPECT_EQ(row.geometries, block.GetNumGeometries());
        }
    }
    // Index 2 is described twice and the parts of both elements are collected under it. The second
    // Part has no attributes and so gets ID -1.
    db.Put("Database001\\i.xml",
           "<GeometryInfo ID=\"1\" GeometryCountPerState=\"3\"><Geometry Index=\"2\"><Part "
           "PartName=\"Hull\" PartID=\"4\"/></Geometry><Geometry Index=\"2\"><Part/></Geometry>"
           "</GeometryInfo>");
    XJFxGeometryInfoBlock_XJFx3 block(db.database, 1);
    block.SetFileName("i.xml");
    ASSERT_TRUE(block.ReadBlock()) << Text(block);
    XJIntArray ids;
    XJStringArray names;
    ASSERT_TRUE(block.GetGeometry(2, &ids, &names));
    EXPECT_EQ(XJIntArray(4, -1), ids);
    ASSERT_EQ(2, names.GetNumItems());
    EXPECT_STREQ("Hull", ~names[0]);
    // An index within the count but without parts is no error. The arrays still hold two entries
    // from the call before, so the count of 0 shows that they are emptied first.
    ASSERT_TRUE(block.GetGeometry(0, &ids, &names));
    EXPECT_EQ(0, ids.GetNumItems());
    EXPECT_FALSE(block.GetGeometry(3, &ids, &names));
    // This block can be read but not written; WriteBlock returns false even after a successful
    // read.
    EXPECT_FALSE(block.WriteBlock());
}

// ---------------------------------------------------------------------------
// Elements into the data model

// Database 1 with a node block 1 of ten nodes and element block 1 of the
// given groups, parsed back.
struct ModelDatabase : Database
{
    // A second database over the same archive, so blocks fetched through it come from stored
    // entries and not from the writers in the constructor.
    XJFxDatabase* parsed = nullptr;

    // Takes over the groups by handing each to the element block. The checks are EXPECT and not
    // ASSERT, because a fatal gtest check returns from the function and can't be used in a
    // constructor.
    ModelDatabase(std::vector<XJFxElementGroup*> groups, bool nodeIDs)
    {
        XJFxNodeBlock nodes(database, 1);
        XJVectorArray xyz;
        // Ten nodes make 0 to 9 the valid indices; the tests below use 9 as the last good one and
        // 10 as the first bad one.
        for (int i = 0; i < 10; ++i)
            xyz.SetGrow(i, XJVector(static_cast<float>(i), 0, 0));
        EXPECT_TRUE(nodes.SetNodes(xyz, nullptr));
        EXPECT_TRUE(nodes.WriteBlock());
        XJFxElementBlock elements(database, 1);
        elements.SetNodeBlockID(1);
        elements.SetMapToNodeIDs(nodeIDs);
        for (XJFxElementGroup* group : groups)
            EXPECT_TRUE(elements.AddElementGroup(group));
        EXPECT_TRUE(elements.WriteBlock()) << Text(elements);
        // The contents are written last, after both blocks, so that Parse finds the node block as
        // well as the elements that refer to it.
        EXPECT_TRUE(database->WriteTOC());
        parsed = new XJFxDatabase(&access);
        EXPECT_TRUE(parsed->Parse("Database001\\Database.xml", nullptr)) << Text(*parsed);
    }
    // The parsed database uses the archive access held in the base, and a destructor's body runs
    // before the base is destroyed, so the order is right.
    ~ModelDatabase() { delete parsed; }
    XJFxElementBlock* Elements()
    {
        // Returns the block with its data loaded. The parsed database keeps it, so callers must
        // not delete it or use it after this object is gone.
        auto* block = dynamic_cast<XJFxElementBlock*>(parsed->GetBlockByID(XJFX_BLOCK_ELEMENTS, 1));
        EXPECT_NE(nullptr, block);
        if (block)
        {
            EXPECT_TRUE(block->ReadBlock()) << Text(*block);
        }
        return block;
    }
};

TEST(XJFxElementBlock, ElementsForTheDataModel)
{
    {
        ModelDatabase db({NewGroup("Quad", 2, {0, 1, 2, 3, 4, 5, 6, 7}, {10, 11})}, false);
        XJFxElementBlock* block = db.Elements();
        ASSERT_NE(nullptr, block);
        // GetFEMElements makes a new object for the caller, and the XJRef releases it at the end
        // of the scope.
        XJRef<XJDataFEMElements> elements(block->GetFEMElements());
        ASSERT_NE(nullptr, elements.Get()) << Text(*block);
        EXPECT_EQ(2, elements->GetNumElements());
        // When all elements have one type, no array of types is kept and the pointer is null.
        // GetElementType still answers for each element, so callers should use it instead of the
        // array.
        EXPECT_EQ(nullptr, elements->GetElementTypes());
        EXPECT_EQ(XJElementTypeFromName("Quad"), elements->GetElementType(1));
        // With four nodes to an element, element 1 starts at 1 * 4 = 4, and its last node is entry
        // 4 + 3, which holds 7.
        EXPECT_EQ(4, elements->GetStartIndex(1));
        EXPECT_EQ(11, elements->GetElementID(1));
        EXPECT_EQ(7, elements->GetElementNodes(1)[3]);
    }
    {
        ModelDatabase db({NewGroup("Beam", 1, {8, 9}), NewGroup("Triangle", 1, {1, 2, 3})}, false);
        XJRef<XJDataFEMElements> elements(db.Elements()->GetFEMElements());
        ASSERT_NE(nullptr, elements.Get());
        // Two types in one block need an entry for each element. The start positions then depend
        // on the elements before: the triangle starts at 2, after the beam's two nodes.
        ASSERT_NE(nullptr, elements->GetElementTypes());
        EXPECT_EQ(XJElementTypeFromName("Beam"), elements->GetElementType(0));
        EXPECT_EQ(XJElementTypeFromName("Triangle"), elements->GetElementType(1));
        EXPECT_EQ(2, elements->GetStartIndex(1));
        EXPECT_EQ(3, elements->GetElementNodes(1)[2]);
        EXPECT_EQ(nullptr, elements->GetElementIDArray());
    }
    {
        // Index 10 on a block of ten nodes.
        ModelDatabase db({NewGroup("Beam", 1, {9, 10})}, false);
        XJFxElementBlock* block = db.Elements();
        EXPECT_EQ(nullptr, block->GetFEMElements());
        EXPECT_EQ(1252, Code(*block));
        EXPECT_EQ("Node index 10 outside the 10 nodes of node block 1 (Elements block 1)",
                  Text(*block));
    }
    {
        // Node IDs pass as they are.
        ModelDatabase db({NewGroup("Beam", 1, {100, 200})}, true);
        XJRef<XJDataFEMElements> elements(db.Elements()->GetFEMElements());
        ASSERT_NE(nullptr, elements.Get());
        // 200 would be far outside the ten nodes as an index. With MapToNodeIDs set it is an ID,
        // so the range check must not apply to it.
        EXPECT_EQ(200, elements->GetElementNodes(0)[1]);
    }
    // A group whose connectivity does not hold its elements is refused.
    XJFxElementBlock loose(nullptr, 4);
    // Adding the group succeeds although two quads need 8 entries and it has 3. The sizes are
    // compared only when the elements are built, so a group accepted by the block isn't yet proven
    // complete.
    ASSERT_TRUE(loose.AddElementGroup(NewGroup("Quad", 2, {0, 1, 2})));
    EXPECT_EQ(nullptr, loose.GetFEMElements());
    EXPECT_EQ(1252, Code(loose));
}

TEST(XJFxIndexedFaceSetBlock, FaceSetsForTheDataModel)
{
    struct Row
    {
        std::vector<int> nodes;
        std::vector<int> starts;
        bool ok;
        const char* text;
    } rows[] = {
        {{0, 1, 2, 2, 3, 4, 9}, {0, 3}, true, ""},
        {{0, 1, 10},
         {0},
         false,
         "Node index 10 outside the 10 nodes of node block 1 "
         "(IndexedFaceSet block 2)"},
        // The first index outside is named, not the farthest.
        {{0, 12, -1, 30},
         {0},
         false,
         "Node index 12 outside the 10 nodes of node block 1 "
         "(IndexedFaceSet block 2)"},
        // The face set counts a polygon's nodes in a byte.
        {std::vector<int>(300, 1), {0}, false, "Polygon 0 of IFS block 2 is malformed"},
    };
    for (const Row& row : rows)
    {
        // Each row writes both blocks and the contents into its own archive and parses them back,
        // because the index check needs the node block found through the database.
        Database db;
        XJFxNodeBlock nodes(db.database, 1);
        XJVectorArray xyz;
        for (int i = 0; i < 10; ++i)
            xyz.SetGrow(i, XJVector(static_cast<float>(i), 1, 0));
        ASSERT_TRUE(nodes.SetNodes(xyz, nullptr));
        ASSERT_TRUE(nodes.WriteBlock());
        XJFxIndexedFaceSetBlock written(db.database, 2);
        written.SetNodeBlockID(1);
        ASSERT_TRUE(written.SetPolygonNodes(row.nodes.data(), static_cast<int>(row.nodes.size())));
        ASSERT_TRUE(
            written.SetPolygonStarts(row.starts.data(), static_cast<int>(row.starts.size())));
        ASSERT_TRUE(written.WriteBlock());
        ASSERT_TRUE(db.database->WriteTOC());
        XJFxDatabase parsed(&db.access);
        ASSERT_TRUE(parsed.Parse("Database001\\Database.xml", nullptr));
        auto* block = dynamic_cast<XJFxIndexedFaceSetBlock*>(
            parsed.GetBlockByID(XJFX_BLOCK_INDEXED_FACE_SET, 2));
        ASSERT_NE(nullptr, block);
        XJRef<XJPartIFS> ifs(block->GetIFS());
        EXPECT_EQ(row.ok, ifs.Get() != nullptr) << Text(*block);
        EXPECT_EQ(row.text, Text(*block));
        // A refused row has no face set to look at and ends here. The last row is refused for its
        // length alone: its 300 nodes are all the valid index 1, but a byte counts no further than
        // 255.
        if (!ifs)
            continue;
        EXPECT_EQ(2, ifs->GetNumPolygons());
        // The polygon starting at 3 runs to the end of the list, since no start follows it: 7 - 3
        // = 4 nodes, the last of which is 9, the highest valid index.
        EXPECT_EQ(4, ifs->GetIFS()->GetPolygonNodeCount(1));
        EXPECT_EQ(9, ifs->GetIFS()->GetPolygonNodes(1)[3]);
    }
}

TEST(XJFxGeometryBlock, NewerLayoutWrittenAndReadBack)
{
    Database db;
    {
        XJFxGeometryBlock_XJFx3 block(db.database, 1);
        // The count is set before parts are added: both go to index 1, which is valid because
        // there are two geometries, and index 0 stays empty on purpose.
        block.SetGeometryCountPerState(2);
        XJFxGeometryState_XJFx3* state = new XJFxGeometryState_XJFx3(4);
        XJFxGeometryPart_XJFx3 part;
        part.PartID = 1;
        part.BlockID = 5;
        ASSERT_TRUE(state->AddPart(1, part));
        // The same variable is changed for the second part. Block IDs 5 and 6 both read back, so
        // AddPart keeps a copy of what it is given.
        part.PartID = 2;
        part.BlockID = 6;
        part.BlockType = XJFX_BLOCK_INDEXED_FACE_SET;
        ASSERT_TRUE(state->AddPart(1, part));
        ASSERT_TRUE(block.AddState(state));
        ASSERT_TRUE(block.WriteBlock()) << Text(block);
    }
    const std::string xml = db.Get("Database001\\Geometry\\Geometry0001.xml");
    EXPECT_NE(std::string::npos, xml.find("GeometryCountPerState=\"2\"")) << xml;
    // Every index is written, the empty one too.
    EXPECT_NE(std::string::npos, xml.find("<Geometry Index=\"0\" />")) << xml;
    EXPECT_NE(std::string::npos, xml.find("<IndexedFaceSet BlockID=\"6\" PartID=\"2\" />")) << xml;
    XJFxGeometryBlock geometry(db.database, 1);
    // The entry is read through the older class, which recognises the layout and hands it on, so
    // this also covers the way a caller without knowledge of the layout would take.
    geometry.SetFileName("Geometry\\Geometry0001.xml");
    ASSERT_TRUE(geometry.ReadBlock()) << Text(geometry);
    XJFxGeometryBlock_XJFx3* read = geometry.GetXJFx3Block();
    ASSERT_NE(nullptr, read);
    ASSERT_EQ(1, read->GetNumStates());
    EXPECT_EQ(4, read->GetState(0)->GetStateID());
    // The empty geometry keeps its place. Had it been left out or closed up, the two parts would
    // turn up under index 0 instead of 1.
    EXPECT_EQ(0, read->GetState(0)->GetNumParts(0));
    ASSERT_EQ(2, read->GetState(0)->GetNumParts(1));
    EXPECT_EQ(5, read->GetState(0)->GetPart(1, 0).BlockID);
    EXPECT_EQ(XJFX_BLOCK_INDEXED_FACE_SET, read->GetState(0)->GetPart(1, 1).BlockType);
}
} // namespace test_xjfx_geometry_blocks
