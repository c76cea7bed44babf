// XJFx databases in in-memory archives: creating them, their blocks listed
// in and parsed back from the table of contents or found by scanning the
// folder, the block base and its name tables, and the data files in both
// forms with the counts they must match.
#include "XJOError.h"
#include "XJONumericArrays.h"
#include "XJORef.h"
#include "XJOStringArray.h"
#include "XJOVectorArrays.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "corvex_error_text.h"

#include "common/corvex_alloc_probe.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

namespace test_xjfx_database
{
using corvex_test::Code;

// An empty result does not prove success, because an error may carry an empty message: ScanErrors
// expects code 1105 with the text "" for a malformed block document. Check the code as well
// wherever the difference matters.
std::string Text(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? ~e->GetText() : "";
}

// A block that keeps one int array in one data file. Its metadata read
// fails for ID 666, so that parses can be made to stop there.
class TestBlock : public XJFxBlock
{
  public:
    // The type is a constructor argument, so that this one class can stand in for several block
    // types.
    TestBlock(XJFxDatabase* database, int id, int type) : XJFxBlock(database, id)
    {
        SetBlockType(type);
    }

    // The loaded flag is tested before the counter, so reads counts the attempts that go to the
    // archive, failed ones included, and not the calls answered from memory.
    // BlocksReadOnceUntilFreed depends on that order.
    bool ReadBlock() override
    {
        if (IsDataLoaded())
            return true;
        ++reads;
        // Throughout these tests a document to be read into is made with false and one to be built
        // with true. The root element belongs to this document, so it can be used only while the
        // document lives.
        XJFxXmlDocument document(false);
        TiXmlElement* root = GetRootElement(&document);
        if (!root)
            return false;
        XJString file;
        int count = 0;
        // A block without a File element is valid and simply has no values, which is how
        // WriteBlock stores an empty array. Only a listed file that cannot be read makes the block
        // fail, and the database's error is then passed on to the block.
        if (GetDatabase()->GetFile(root, &file, &count) &&
            !GetDatabase()->ReadDataInt(file, &values, count))
            return SetErrorFromObject(XJ_ERROR_LOCATION("TestBlock::ReadBlock"), *GetDatabase(),
                                      "%s", "");
        SetDataLoaded(true);
        return true;
    }
    // The counterpart of ReadBlock: the root comes first, then the data file with its reference
    // under that root, and the block document last, once the reference is in it.
    bool WriteBlock() override
    {
        XJFxXmlDocument document(true);
        TiXmlElement* root = CreateRootElement(&document);
        if (!root)
            return false;
        // The base name has no extension. WriteDataInt and AddFile are given the same base and
        // each adds the extension of the database's current data form, so the stored entry and the
        // reference to it agree.
        const XJString base = GetDataFileBaseName() + "-Values";
        // An empty array gets neither a data file nor a File element. The data is written before
        // it is referenced, so a failed write leaves no reference to a file that does not exist.
        if (values.GetNumItems() > 0 &&
            (!GetDatabase()->WriteDataInt(base, &values, 1) ||
             !GetDatabase()->AddFile(root, base, values.GetNumItems(), "")))
            return false;
        // Besides storing the document, this gets the block listed in the database's table of
        // contents. The tests call nothing else between writing a block and WriteTOC.
        return WriteBlockXml(&document);
    }
    // Both steps belong together: if the flag stayed set, the next ReadBlock would return true
    // with an empty array instead of going back to the archive.
    void FreeData() override
    {
        values.Free();
        SetDataLoaded(false);
    }
    // The call is counted before the ID is checked, so a failing read counts too. The error set
    // for 666 is the one ScanErrors later finds beneath the database's own error.
    bool ReadMetaData() override
    {
        ++metaReads;
        if (GetID() == 666)
            return SetError(XJ_ERROR_LOCATION("TestBlock::ReadMetaData"), 1256, "no metadata");
        return XJFxBlock::ReadMetaData();
    }

    XJIntArray values;
    int reads = 0;
    // Static because Parse creates the blocks itself through the factory, so a test has no
    // instance to ask beforehand. It is shared by all tests, hence the reset in SetUp.
    static int metaReads;
};
int TestBlock::metaReads = 0;

// A maker receives only the database and the ID, so the type has to be fixed at compile time. Each
// type thus gets its own function, all of them creating a TestBlock.
template <int Type> XJFxBlock* MakeTestBlock(XJFxDatabase* database, int id)
{
    return new TestBlock(database, id, Type);
}

// TearDown goes through this list to undo the registrations of SetUp. A type registered there but
// not listed here would keep its test maker in the tests that run afterwards.
const int kTestTypes[] = {XJFX_BLOCK_NODES, XJFX_BLOCK_ELEMENTS, XJFX_BLOCK_RESULTS, XJFX_BLOCK_SET,
                          XJFX_BLOCK_POSITION_RESULT_VALUES};

// Test blocks stand in for the block classes of the types the tests use.
class XJFxDatabaseTest : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        XJFxRegisterBlockMaker(XJFX_BLOCK_NODES, MakeTestBlock<XJFX_BLOCK_NODES>);
        XJFxRegisterBlockMaker(XJFX_BLOCK_ELEMENTS, MakeTestBlock<XJFX_BLOCK_ELEMENTS>);
        XJFxRegisterBlockMaker(XJFX_BLOCK_RESULTS, MakeTestBlock<XJFX_BLOCK_RESULTS>);
        XJFxRegisterBlockMaker(XJFX_BLOCK_SET, MakeTestBlock<XJFX_BLOCK_SET>);
        XJFxRegisterBlockMaker(XJFX_BLOCK_POSITION_RESULT_VALUES,
                               MakeTestBlock<XJFX_BLOCK_POSITION_RESULT_VALUES>);
        TestBlock::metaReads = 0;
    }
    void TearDown() override
    {
        // Registering a null maker removes the test class again. The table of makers outlives the
        // fixture, so tests without this fixture would otherwise depend on the order in which they
        // run.
        for (int type : kTestTypes)
            XJFxRegisterBlockMaker(type, nullptr);
    }
};

// An archive in memory with an empty main document, reopened at will.
struct Archive
{
    // The bytes live here and not in the access object, so they survive a Close and can be opened
    // again. Being declared first, the memory file is also destroyed after the access object that
    // uses it.
    XJRef<XJZipMemFile> mem{new XJZipMemFile};
    XJFxAccess access;

    // EXPECT is used because fatal assertions return from the function and so cannot be used in a
    // constructor. A failed step is reported, but the test goes on.
    Archive()
    {
        EXPECT_TRUE(access.Open(mem.Get(), 2));
        XJFxXmlDocument main(true);
        EXPECT_TRUE(main.CreateMainDocument("Corvex Pelta", "Brannic", 12, nullptr));
        EXPECT_TRUE(access.WriteXmlFile("XJF.xml", &main, false));
    }
    ~Archive()
    {
        access.Close();
    }
    // mode 1 read-only, 0 for appending.
    void Reopen(int mode)
    {
        // Closing before opening makes the next database start from the stored bytes rather than
        // from what the access object holds in memory. A failed assertion leaves only this helper,
        // and the calling test continues.
        ASSERT_TRUE(access.Close());
        ASSERT_TRUE(access.Open(mem.Get(), mode));
    }
    void Put(const char* name, const std::string& bytes)
    {
        // Makes Put replace an entry of the same name, as RootElementChecks needs when it stores
        // b.xml once per row. The result is ignored because on a first Put there is nothing to
        // delete.
        access.Delete(name);
        ASSERT_TRUE(access.WriteDataRaw(name, bytes.data(), static_cast<int>(bytes.size()), false))
            << name;
    }
    std::string Get(const std::string& name)
    {
        unsigned int size = 0;
        uint8_t* data = access.ReadDataRaw(name.c_str(), &size);
        // The length is passed explicitly because binary data files contain zero bytes, which
        // would otherwise end the string early. The buffer belongs to the caller and is released
        // with free once it has been copied.
        std::string text(reinterpret_cast<const char*>(data), size);
        std::free(data);
        return text;
    }
    std::string DatabaseXml(int id)
    {
        XJFxDatabaseInfo info;
        EXPECT_TRUE(access.GetDatabaseByID(id, &info));
        return ~info.XmlFile;
    }
};

std::string Print(XJXmlDocument* document)
{
    // The indent and line break must match the form in which the database stores its documents,
    // since BlocksRoundTripThroughTheTableOfContents compares this output byte for byte with the
    // stored table of contents.
    TiXmlPrinter printer;
    printer.SetIndent("\t");
    printer.SetLineBreak("\n");
    document->Accept(&printer);
    return printer.CStr();
}

// Creates the block outside the factory and writes it at once. The returned reference keeps the
// block alive, but not the database it points to, so the database has to outlive it.
XJRef<TestBlock> WriteTestBlock(XJFxDatabase& database, int type, int id,
                               std::vector<int> values = {})
{
    XJRef<TestBlock> block(new TestBlock(&database, id, type));
    for (int v : values)
        block->values.Add(v);
    EXPECT_TRUE(block->WriteBlock()) << Text(*block);
    return block;
}

// Lets go of the block as soon as it is written. What the tests find afterwards must therefore
// come from the archive or the table of contents, not from a block the test still holds.
void WriteAndDrop(XJFxDatabase& database, int type, int id, std::vector<int> values = {})
{
    WriteTestBlock(database, type, id, values);
}

// ---------------------------------------------------------------------------
// Names and the factory

TEST(XJFxBlockNames, BlockTypesByCodeAndName)
{
    // The position in the array is the block code, from 0 for Nodes to 18 for GeometryInfo. A new
    // type therefore has to be added at its code, and the loop limit and the first invalid code,
    // 19, move with it.
    const char* names[] = {"Nodes",
                           "IndexedFaceSet",
                           "Elements",
                           "Geometry",
                           "ResultValues",
                           "Results",
                           "Texture",
                           "User",
                           "CrossSections",
                           "Directions",
                           "StateInfo",
                           "Set",
                           "Plot2D",
                           "PerElementProperties",
                           "TransformationResultValues",
                           "TransformationResults",
                           "PrecomputedItem",
                           "PositionResultValues",
                           "GeometryInfo"};
    for (int code = 0; code < 19; ++code)
    {
        EXPECT_STREQ(names[code], XJFxDatabase::BlockTypeName(code));
        EXPECT_EQ(code, XJFxDatabase::BlockTypeFromName(names[code]));
    }
    EXPECT_STREQ("INVALID_BLOCK", XJFxDatabase::BlockTypeName(19));
    EXPECT_STREQ("INVALID_BLOCK", XJFxDatabase::BlockTypeName(-1));
    // Block type names are matched with their case, unlike the result names in the next test.
    // Unknown, empty and null names all give 999999, which lies outside the range of codes.
    EXPECT_EQ(999999, XJFxDatabase::BlockTypeFromName("nodes"));
    EXPECT_EQ(999999, XJFxDatabase::BlockTypeFromName(""));
    EXPECT_EQ(999999, XJFxBlockTypeFromName(nullptr));
}

TEST(XJFxBlockNames, ResultNamesReadAndWritten)
{
    // Each text goes through all three parsers, and the columns are the codes expected from each.
    // A text that is no name gives 0 as a type but 99 as a mapping or component. Case is ignored,
    // and one text may mean something to two parsers: "ELEMENT" is type 5 and also mapping 2.
    struct Row
    {
        const char* text;
        int type;
        int mapping;
        int component;
    } rows[] = {{"vector", 1, 99, 99},
                {"Unknown", 0, 99, 99},
                {"", 0, 99, 99},
                {"node", 0, 1, 99},
                {"von mises", 0, 99, 11},
                {"ELEMENT", 5, 2, 99},
                {"elementNode", 0, 3, 99},
                {"x component", 0, 99, 1},
                {"none", 0, 99, 0},
                {"Displacement", 2, 99, 99},
                {"2nd principal vector", 0, 99, 16}};
    for (const Row& row : rows)
    {
        EXPECT_EQ(row.type, XJFxParseResultType(row.text)) << row.text;
        EXPECT_EQ(row.mapping, XJFxParseResultMapping(row.text)) << row.text;
        EXPECT_EQ(row.component, XJFxParseResultComponent(row.text)) << row.text;
    }
    // Every written name reads back as its code.
    for (int code = 0; code <= 5; ++code)
        EXPECT_EQ(code, XJFxParseResultType(XJFxResultTypeText(code)));
    // Mappings start at 1 because code 0 has no name of its own. It is written as "Unknown", which
    // reads back as 99, so 0 would not survive the round trip.
    for (int code = 1; code <= 7; ++code)
        EXPECT_EQ(code, XJFxParseResultMapping(XJFxResultMappingText(code)));
    for (int code = 0; code <= 18; ++code)
        EXPECT_EQ(code, XJFxParseResultComponent(XJFxResultComponentText(code)));
    EXPECT_STREQ("Tensor", ~XJFxResultTypeText(4));
    EXPECT_STREQ("SurfaceNode", ~XJFxResultMappingText(5));
    EXPECT_STREQ("Von Mises", ~XJFxResultComponentText(11));
    EXPECT_STREQ("Unknown", ~XJFxResultTypeText(6));
    EXPECT_STREQ("Unknown", ~XJFxResultMappingText(0));
    EXPECT_STREQ("Unknown", ~XJFxResultMappingText(99));
    EXPECT_STREQ("Unknown", ~XJFxResultComponentText(19));
}

TEST_F(XJFxDatabaseTest, FactoryMakesRegisteredClassesOnly)
{
    // Codes 6, 7, 9 and 13 have names (Texture, User, Directions, PerElementProperties) and yet
    // accept no maker, while 19 and -1 lie outside the name table. Creating a block of any of them
    // gives null, which is what the parse tests use to provoke their "Error create block"
    // messages.
    for (int type : {6, 7, 9, 13, 19, -1})
    {
        EXPECT_FALSE(XJFxRegisterBlockMaker(type, MakeTestBlock<6>)) << type;
        EXPECT_EQ(nullptr, XJFxCreateBlock(type, nullptr, 1)) << type;
    }
    // Types without a registered maker get their built-in class.
    XJRef<XJFxBlock> values(XJFxCreateBlock(XJFX_BLOCK_RESULT_VALUES, nullptr, 1));
    ASSERT_NE(nullptr, values.Get());
    EXPECT_EQ(XJFX_BLOCK_RESULT_VALUES, values->GetBlockType());
    values.Reset();
    // Type 17 is one that SetUp registers, so this goes through MakeTestBlock. A null database is
    // enough for creating a block and asking for its type, ID and name.
    XJRef<XJFxBlock> block(XJFxCreateBlock(17, nullptr, 42));
    ASSERT_NE(nullptr, block.Get());
    EXPECT_EQ(17, block->GetBlockType());
    EXPECT_EQ(42, block->GetID());
    EXPECT_STREQ("PositionResultValues", block->GetTypeName());
    EXPECT_FALSE(block->IsDataLoaded());
    EXPECT_TRUE(block->GetFileName().IsEmpty());
}

TEST(XJFxBlockNames, EntryBaseNames)
{
    // The ID is padded to at least four digits and never cut, so 7 becomes 0007 and 12345 stays as
    // it is. The type name serves both as the folder and as the start of the entry name.
    TestBlock a(nullptr, 7, XJFX_BLOCK_NODES);
    TestBlock b(nullptr, 12345, XJFX_BLOCK_NODES);
    TestBlock c(nullptr, 3, XJFX_BLOCK_ELEMENTS);
    EXPECT_STREQ("Nodes\\Nodes0007", ~a.GetDataFileBaseName());
    EXPECT_STREQ("Nodes\\Nodes12345", ~b.GetDataFileBaseName());
    EXPECT_STREQ("Elements\\Elements0003", ~c.GetFileBaseName());
}

// ---------------------------------------------------------------------------
// Creating and parsing

TEST_F(XJFxDatabaseTest, CreateNamesTheFolderAndRefusesUsedIDs)
{
    Archive archive;
    XJFxDatabase seven(&archive.access);
    ASSERT_TRUE(seven.Create("Model", 7, "model.inp")) << Text(seven);
    // The folder number has at least three digits: 7 gives Database007 and 1234 gives
    // Database1234.
    EXPECT_STREQ("Database007", ~seven.GetFolder());
    XJFxDatabase big(&archive.access);
    ASSERT_TRUE(big.Create("Big", 1234, "big.inp"));
    EXPECT_STREQ("Database1234", ~big.GetFolder());

    XJFxXmlDocument description(false);
    ASSERT_TRUE(archive.access.ReadXmlFile("Database007\\Database.xml", &description));
    TiXmlElement* root = description.GetRootElement("Database");
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(7, XJXmlElement::GetAttributeInt(root, "ID", -1));
    EXPECT_STREQ("Model", root->Attribute("Name"));
    EXPECT_STREQ("Database007", root->Attribute("Folder"));
    EXPECT_STREQ("model.inp", root->Attribute("SourceName"));
    EXPECT_STREQ(XJ_XJFX_NAMESPACE, root->Attribute("xmlns"));
    EXPECT_EQ(2, archive.access.GetNumDatabases());

    // Counted before the refused Create, to show that it is turned down before anything is
    // written: neither an entry nor a database is added to the archive.
    const int entries = archive.access.GetNumEntries();
    XJFxDatabase again(&archive.access);
    EXPECT_FALSE(again.Create("Again", 7, "other.inp"));
    EXPECT_EQ(1007, Code(again));
    EXPECT_EQ("Database with ID=7 already exists", Text(again));
    EXPECT_EQ(entries, archive.access.GetNumEntries());
    EXPECT_EQ(2, archive.access.GetNumDatabases());
}

TEST_F(XJFxDatabaseTest, BlocksRoundTripThroughTheTableOfContents)
{
    Archive archive;
    std::string written;
    {
        // The writing database is confined to this block, so it is gone before the archive is
        // reopened and cannot serve the checks below from memory.
        XJFxDatabase database(&archive.access);
        ASSERT_TRUE(database.Create("Model", 1, "model.inp"));
        // ID 5 is written before ID 0 so that the order of writing and the order by ID differ. The
        // table of contents keeps the first and the parsed database uses the second.
        WriteAndDrop(database, XJFX_BLOCK_NODES, 5, {50, 51});
        WriteAndDrop(database, XJFX_BLOCK_NODES, 0, {1, 2, 3});
        WriteAndDrop(database, XJFX_BLOCK_ELEMENTS, 1, {7});
        WriteAndDrop(database, XJFX_BLOCK_RESULTS, 2);
        ASSERT_TRUE(database.WriteTOC()) << Text(database);
        written = Print(database.GetTOC());
    }
    // The stored entry equals the document in memory, so the text kept in written stands for both
    // and can be compared again after the parse.
    EXPECT_EQ(written, archive.Get("Database001\\Database-TOC.xml"));
    // Listed in the order written.
    EXPECT_LT(written.find("<Nodes ID=\"5\" File=\"Nodes\\Nodes0005.xml\""),
              written.find("<Nodes ID=\"0\""));
    EXPECT_LT(written.find("<Nodes ID=\"0\""), written.find("<Elements ID=\"1\""));

    archive.Reopen(1);
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Parse(archive.DatabaseXml(1).c_str(), nullptr)) << Text(database);
    EXPECT_EQ(1, database.GetID());
    EXPECT_STREQ("Model", ~database.GetName());
    EXPECT_STREQ("model.inp", ~database.GetSourceName());
    // One metadata read for each of the four listed blocks. Since SetUp sets the counter to 0,
    // this also shows that writing the blocks read no metadata.
    EXPECT_EQ(4, TestBlock::metaReads);
    EXPECT_EQ(2, database.GetNumBlocks(XJFX_BLOCK_NODES));
    EXPECT_EQ(1, database.GetNumBlocks(XJFX_BLOCK_ELEMENTS));
    EXPECT_EQ(0, database.GetNumBlocks(XJFX_BLOCK_SET));
    // Sorted by ID whatever the order written.
    EXPECT_EQ(0, database.GetBlock(XJFX_BLOCK_NODES, 0)->GetID());
    EXPECT_EQ(5, database.GetBlock(XJFX_BLOCK_NODES, 1)->GetID());
    EXPECT_EQ(nullptr, database.GetBlock(XJFX_BLOCK_NODES, 2));
    EXPECT_EQ(1, database.FindBlockIndex(XJFX_BLOCK_NODES, 5));
    // IDs are separate for each type: ID 1 exists among the elements but not the nodes, and ID 5
    // among the nodes but not the elements.
    EXPECT_EQ(nullptr, database.GetBlockByID(XJFX_BLOCK_NODES, 1));
    EXPECT_EQ(nullptr, database.GetBlockByID(XJFX_BLOCK_ELEMENTS, 5));

    // The cast holds because SetUp registered a TestBlock maker for this type. For a type left to
    // its built-in class it would be undefined behaviour.
    TestBlock* nodes = static_cast<TestBlock*>(database.GetBlockByID(XJFX_BLOCK_NODES, 5));
    ASSERT_NE(nullptr, nodes);
    EXPECT_STREQ("Nodes\\Nodes0005.xml", ~nodes->GetFileName());
    EXPECT_TRUE(nodes->IsMetaDataRead());
    ASSERT_TRUE(nodes->ReadBlock()) << Text(*nodes);
    EXPECT_EQ(XJIntArray(50, 51), nodes->values);
    TestBlock* elements = static_cast<TestBlock*>(database.GetBlockByID(XJFX_BLOCK_ELEMENTS, 1));
    ASSERT_TRUE(elements->ReadBlock());
    EXPECT_EQ(XJIntArray(7), elements->values);
    // This block was written without values, so it has no data file at all. Reading it still
    // succeeds and leaves the array empty.
    TestBlock* results = static_cast<TestBlock*>(database.GetBlockByID(XJFX_BLOCK_RESULTS, 2));
    ASSERT_TRUE(results->ReadBlock());
    EXPECT_EQ(0, results->values.GetNumItems());

    // The next ID is the highest one in use plus one, so nodes 0 and 5 give 6 and the gap between
    // them is not filled. For a type without blocks the database starts at 1, whereas the block
    // table itself answers 0.
    EXPECT_EQ(6, database.GetNextBlockID(XJFX_BLOCK_NODES));
    EXPECT_EQ(2, database.GetNextBlockID(XJFX_BLOCK_ELEMENTS));
    EXPECT_EQ(1, database.GetNextBlockID(XJFX_BLOCK_SET));
    EXPECT_EQ(0, database.GetBlockDB()->GetNextFreeID(XJFX_BLOCK_SET));
    EXPECT_EQ(nullptr, database.GetGeometryBlock());
    int count = -1;
    // The count is written even when there is no such block, which is why it starts at -1 here.
    EXPECT_EQ(nullptr, database.GetGeometryInfoBlock(&count));
    EXPECT_EQ(0, count);
    // The parse rebuilt the table of contents in the order it read.
    EXPECT_EQ(written, Print(database.GetTOC()));
}

TEST_F(XJFxDatabaseTest, BlocksWrittenAfterAParseFollowTheParsedOnes)
{
    Archive archive;
    {
        XJFxDatabase database(&archive.access);
        ASSERT_TRUE(database.Create("Model", 2, ""));
        WriteAndDrop(database, XJFX_BLOCK_SET, 3, {1});
        WriteAndDrop(database, XJFX_BLOCK_NODES, 1, {2});
        ASSERT_TRUE(database.WriteTOC());
    }
    // Mode 0 keeps the existing entries and allows writing, so the second database can add a block
    // to the folder of the first.
    archive.Reopen(0);
    {
        XJFxDatabase database(&archive.access);
        ASSERT_TRUE(database.Parse("Database002\\Database.xml", nullptr)) << Text(database);
        // Parsing must have loaded Set 3 for this to give 4. A database that had not read its
        // blocks would hand out an ID that may already be taken.
        const int next = database.GetNextBlockID(XJFX_BLOCK_SET);
        EXPECT_EQ(4, next);
        WriteAndDrop(database, XJFX_BLOCK_SET, next, {9, 9});
        ASSERT_TRUE(database.WriteTOC());
    }
    archive.Reopen(1);
    XJFxXmlDocument toc(false);
    ASSERT_TRUE(archive.access.ReadXmlFile("Database002\\Database-TOC.xml", &toc));
    std::vector<std::string> listed;
    for (TiXmlElement* e = toc.RootElement()->FirstChildElement(); e; e = e->NextSiblingElement())
        listed.push_back(std::string(e->Value()) + " " + e->Attribute("ID"));
    // The new block stands at the end and is not grouped with the other Set, because the table of
    // contents grows in the order of writing. The second WriteTOC also has to replace the stored
    // table, or Set 4 would not be in it.
    EXPECT_EQ((std::vector<std::string>{"Set 3", "Nodes 1", "Set 4"}), listed);
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Parse("Database002\\Database.xml", nullptr));
    TestBlock* added = static_cast<TestBlock*>(database.GetBlockByID(XJFX_BLOCK_SET, 4));
    ASSERT_NE(nullptr, added);
    ASSERT_TRUE(added->ReadBlock());
    EXPECT_EQ(XJIntArray(9, 9), added->values);
}

TEST_F(XJFxDatabaseTest, WriteBlockBeforeCreateListsNothing)
{
    Archive archive;
    XJFxDatabase database(&archive.access);
    // The document is built by hand because the test calls the database's WriteBlock directly,
    // without a block object.
    XJFxXmlDocument document(true);
    XJXmlElement::AddChildElement(&document, "Nodes", 1, XJ_XJFX_NAMESPACE);
    // No folder yet: the entry stands at the top, not under a bare separator.
    EXPECT_TRUE(database.WriteBlock("Nodes", 1, "Nodes\\Nodes0001.xml", &document, false));
    EXPECT_GE(archive.access.FindFile("Nodes\\Nodes0001.xml"), 0);
    EXPECT_EQ(nullptr, database.GetTOC());
    // Without Create there is no table of contents to write. The call returns false but sets no
    // error, so a caller cannot rely on the error code to notice it.
    EXPECT_FALSE(database.WriteTOC());
    EXPECT_EQ(0, Code(database));
    // An entry that exists is kept unless overwriting is asked for.
    EXPECT_FALSE(database.WriteBlock("Nodes", 1, "Nodes\\Nodes0001.xml", &document, false));
    EXPECT_EQ(1102, Code(database));
    EXPECT_EQ("Error writing block xml file (type 'Nodes' ID 1)", Text(database));
}

// One table of contents per row of the error table, in database 4.
TEST_F(XJFxDatabaseTest, TableOfContentsErrors)
{
    // A valid opening for database 4, to which the rows add one or two entries. Rows that test the
    // root element or its ID spell out the whole text instead.
    const char* head = "<DatabaseTOC xmlns=\"x\" DatabaseID=\"4\">";
    // Parsing stops at the first bad entry but keeps the blocks added before it, which blocksKept
    // counts. In the Texture row Nodes 1 is kept although no a.xml exists, so listing a block does
    // not require its document. In the 666 row Set 1 stays, while the block whose metadata failed
    // is not added. An absent ID reads as -1 and gets the same message as an explicit -1.
    struct Row
    {
        std::string toc;
        int code;
        const char* text;
        int blocksKept;
    } rows[] = {
        {"<Other DatabaseID=\"4\"/>", 1250, "Illegal root element in database TOC file", 0},
        {"<DatabaseTOC DatabaseID=\"5\"/>", 1250, "Illegal database ID in TOC file", 0},
        {"<DatabaseTOC/>", 1250, "Illegal database ID in TOC file", 0},
        {std::string(head) + "<Nodes ID=\"1\"/></DatabaseTOC>", 1250,
         "No filename specified for block", 0},
        {std::string(head) + "<Nodes ID=\"1\" File=\" \"/></DatabaseTOC>", 1250,
         "No filename specified for block", 0},
        {std::string(head) + "<Nodes ID=\"-1\" File=\"a.xml\"/></DatabaseTOC>", 1250,
         "Invalid ID -1 specified for block", 0},
        {std::string(head) + "<Nodes File=\"a.xml\"/></DatabaseTOC>", 1250,
         "Invalid ID -1 specified for block", 0},
        {std::string(head) + "<nodes ID=\"1\" File=\"a.xml\"/></DatabaseTOC>", 1250,
         "Invalid block type 'nodes' specified", 0},
        {std::string(head) + "<Nodes ID=\"1\" File=\"a.xml\"/><Texture ID=\"1\" File=\"t.xml\"/>"
                             "</DatabaseTOC>",
         1250, "Error create block (type 'Texture', ID 1)", 1},
        {std::string(head) + "<PerElementProperties ID=\"2\" File=\"g.xml\"/></DatabaseTOC>",
         1250, "Error create block (type 'PerElementProperties', ID 2)", 0},
        {std::string(head) + "<Set ID=\"1\" File=\"s.xml\"/><Set ID=\"666\" File=\"s.xml\"/>"
                             "</DatabaseTOC>",
         1251, "Error reading block meta data", 1},
        {"<DatabaseTOC", 1105, "Cannot find database TOC file", 0},
    };
    for (const Row& row : rows)
    {
        Archive archive;
        {
            // Create stores the description but no table of contents, so the text put below is the
            // one that Parse finds.
            XJFxDatabase database(&archive.access);
            ASSERT_TRUE(database.Create("Model", 4, ""));
        }
        archive.Put("Database004\\Database-TOC.xml", row.toc);
        XJFxDatabase database(&archive.access);
        // The malformed table in the last row makes the parse fail with 1105. The folder is
        // scanned when there is no table of contents, not as a way out when the table cannot be
        // read.
        EXPECT_FALSE(database.Parse("Database004\\Database.xml", nullptr)) << row.toc;
        EXPECT_EQ(row.code, Code(database)) << row.toc;
        EXPECT_EQ(row.text, Text(database)) << row.toc;
        // Nodes and Set are the only types that any row manages to create, so these two counts
        // cover all blocks that can remain.
        const int kept =
            database.GetNumBlocks(XJFX_BLOCK_NODES) + database.GetNumBlocks(XJFX_BLOCK_SET);
        EXPECT_EQ(row.blocksKept, kept) << row.toc;
    }
}

TEST_F(XJFxDatabaseTest, DatabaseDescriptionErrors)
{
    // An absent or non-numeric ID reads as -1 and is reported as such, and a folder made of blanks
    // counts as none. The codes tell the cases apart: 1105 for a document that cannot be read,
    // 1250 for a wrong root element and 1251 for bad attributes.
    struct Row
    {
        const char* xml;
        int code;
        const char* text;
    } rows[] = {
        {"<Database ID=\"-1\" Folder=\"Database001\"/>", 1251, "Invalid Database ID -1 specified"},
        {"<Database Folder=\"Database001\"/>", 1251, "Invalid Database ID -1 specified"},
        {"<Database ID=\"x\" Folder=\"Database001\"/>", 1251, "Invalid Database ID -1 specified"},
        {"<Database ID=\"1\" Folder=\" \t\"/>", 1251, "Invalid Database Folder, is blank"},
        {"<Database ID=\"1\"/>", 1251, "Invalid Database Folder, is blank"},
        {"<Databases ID=\"1\" Folder=\"Database001\"/>", 1250,
         "Illegal root element in database.xml file"},
        {"<Database", 1105, "Database Xml file not found"},
    };
    for (const Row& row : rows)
    {
        Archive archive;
        archive.Put("Database001\\Database.xml", row.xml);
        XJFxDatabase database(&archive.access);
        EXPECT_FALSE(database.Parse("Database001\\Database.xml", nullptr)) << row.xml;
        EXPECT_EQ(row.code, Code(database)) << row.xml;
        EXPECT_EQ(row.text, Text(database)) << row.xml;
        // The block table does not exist until the description has been accepted, so callers must
        // expect null after a failed parse.
        EXPECT_EQ(nullptr, database.GetBlockDB()) << row.xml;
    }
    Archive archive;
    XJFxDatabase database(&archive.access);
    // An entry that does not exist gives the same code and message as the malformed document in
    // the last row above.
    EXPECT_FALSE(database.Parse("Database009\\Database.xml", nullptr));
    EXPECT_EQ(1105, Code(database));
    EXPECT_EQ("Database Xml file not found", Text(database));
}

TEST_F(XJFxDatabaseTest, ScanWithoutTableOfContentsRebuildsIt)
{
    Archive archive;
    std::string written;
    {
        XJFxDatabase database(&archive.access);
        ASSERT_TRUE(database.Create("Scan", 3, ""));
        WriteAndDrop(database, XJFX_BLOCK_NODES, 1, {4, 5});
        WriteAndDrop(database, XJFX_BLOCK_ELEMENTS, 1);
        WriteAndDrop(database, XJFX_BLOCK_SET, 2, {8});
        // WriteTOC is deliberately not called, so the archive holds the blocks but no table of
        // contents. The copy in memory is kept for comparison.
        written = Print(database.GetTOC());
    }
    archive.Reopen(1);
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Parse("Database003\\Database.xml", nullptr)) << Text(database);
    // The archive is open read-only, so the rebuilt table exists in memory only. It matches
    // because the scan meets the blocks in the order in which they were written.
    EXPECT_EQ(written, Print(database.GetTOC()));
    TestBlock* set = static_cast<TestBlock*>(database.GetBlockByID(XJFX_BLOCK_SET, 2));
    ASSERT_NE(nullptr, set);
    EXPECT_STREQ("Set\\Set0002.xml", ~set->GetFileName());
    ASSERT_TRUE(set->ReadBlock()) << Text(*set);
    EXPECT_EQ(XJIntArray(8), set->values);
}

TEST_F(XJFxDatabaseTest, ScanRules)
{
    Archive archive;
    {
        XJFxDatabase database(&archive.access);
        // IDs 100 and 1000 give the folders Database100 and Database1000, the first being a prefix
        // of the second. A scan that compared the bare folder name would also pick up the
        // neighbour's Nodes 9.
        ASSERT_TRUE(database.Create("Scan", 100, ""));
        XJFxDatabase other(&archive.access);
        ASSERT_TRUE(other.Create("Neighbour", 1000, ""));
        WriteAndDrop(other, XJFX_BLOCK_NODES, 9);
    }
    const char* ns = "xmlns=\"x\"";
    // These entries set out what a scan accepts. The extension may be in any case. Documents with
    // an unknown root name or no root element are passed over without an error, as are entries not
    // ending in .xml and any entry named database.xml in whatever case, even in a subfolder. That
    // leaves Nodes 1 and Set 4, the total of 2 checked at the end.
    archive.Put("Database100\\Nodes\\Nodes0001.XML", std::string("<Nodes ") + ns + " ID=\"1\"/>");
    archive.Put("Database100\\Notes\\readme.xml", "<Notes ID=\"3\"/>");
    archive.Put("Database100\\Notes\\empty.xml", "<!-- nothing -->");
    archive.Put("Database100\\Sets\\DATABASE.XML", "<Set ID=\"5\"/>");
    archive.Put("Database100\\Sets\\Set0002.xml.bak", "<Set ID=\"2\"/>");
    archive.Put("Database100\\Set\\Set0004.xml", "<Set ID=\"4\"/>");
    archive.Reopen(1);
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Parse("Database100\\Database.xml", nullptr)) << Text(database);
    EXPECT_EQ(1, database.GetNumBlocks(XJFX_BLOCK_NODES));
    EXPECT_EQ(1, database.GetNumBlocks(XJFX_BLOCK_SET));
    ASSERT_NE(nullptr, database.GetBlockByID(XJFX_BLOCK_NODES, 1));
    EXPECT_STREQ("Nodes\\Nodes0001.XML",
                 ~database.GetBlockByID(XJFX_BLOCK_NODES, 1)->GetFileName());
    EXPECT_EQ(nullptr, database.GetBlockByID(XJFX_BLOCK_NODES, 9));
    EXPECT_EQ(2, database.GetBlockDB()->GetTotalNumBlocks());
}

TEST_F(XJFxDatabaseTest, ScanErrors)
{
    // Unlike an unknown root name, which the scan passes over, a known type with a bad ID, without
    // a usable class or with failing metadata ends the parse. So does malformed XML, which is
    // reported with a code but an empty text.
    struct Row
    {
        const char* xml;
        int code;
        const char* text;
    } rows[] = {
        {"<Nodes ID=\"-1\"/>", 1250, "Invalid ID specified for block (type 'Nodes', ID -1)"},
        {"<Nodes/>", 1250, "Invalid ID specified for block (type 'Nodes', ID -1)"},
        {"<Directions ID=\"2\"/>", 1250, "Error create block (type 'Directions', ID 2)"},
        {"<Set ID=\"666\"/>", 1251, "Error reading block meta data (type 'Set', ID 666)"},
        {"<Set ID=\"1\"", 1105, ""},
    };
    for (const Row& row : rows)
    {
        Archive archive;
        {
            XJFxDatabase database(&archive.access);
            ASSERT_TRUE(database.Create("Scan", 1, ""));
        }
        // The folder and file name match no block type. The scan takes the type and the ID from
        // the root element, so the rows can share one entry name.
        archive.Put("Database001\\Block\\Block.xml", row.xml);
        XJFxDatabase database(&archive.access);
        EXPECT_FALSE(database.Parse("Database001\\Database.xml", nullptr)) << row.xml;
        EXPECT_EQ(row.code, Code(database)) << row.xml;
        EXPECT_EQ(row.text, Text(database)) << row.xml;
    }
    // The block's own error stays readable beneath.
    Archive archive;
    {
        XJFxDatabase database(&archive.access);
        ASSERT_TRUE(database.Create("Scan", 1, ""));
    }
    archive.Put("Database001\\Set\\Set0666.xml", "<Set ID=\"666\"/>");
    XJFxDatabase database(&archive.access);
    EXPECT_FALSE(database.Parse("Database001\\Database.xml", nullptr));
    // The database puts its own error on top of the block's. The newest record says which block
    // failed and the earlier one says why.
    const XJError* earlier = database.GetErrorRecord()->GetEarlier();
    ASSERT_NE(nullptr, earlier);
    EXPECT_EQ("no metadata", std::string(~earlier->GetText()));
}

// ---------------------------------------------------------------------------
// The block table

TEST(XJFxBlockDB, FindIndexInEveryNumbering)
{
    // One list with gaps, one without gaps starting at 0 and one without gaps starting at 1. An
    // index lookup that guesses the position from the ID would be right for some of these and
    // wrong for others: in the first list ID 7 is at position 3.
    const std::vector<std::vector<int>> numberings = {{1, 3, 4, 7, 9}, {0, 1, 2}, {1, 2, 3}};
    for (const std::vector<int>& ids : numberings)
    {
        XJFxBlockDB db;
        // Added in reverse so that every insert lands in front.
        for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        {
            // Starts as true so that the check shows AddBlock setting it to false rather than
            // leaving it alone.
            bool replaced = true;
            ASSERT_TRUE(db.AddBlock(new TestBlock(nullptr, *it, XJFX_BLOCK_SET), &replaced));
            EXPECT_FALSE(replaced);
        }
        for (int position = 0; position < static_cast<int>(ids.size()); ++position)
        {
            EXPECT_EQ(position, db.FindIndex(XJFX_BLOCK_SET, ids[position]));
            EXPECT_EQ(ids[position], db.GetBlock(XJFX_BLOCK_SET, position)->GetID());
            // An ID that is already present has no insert position, hence -1. In an empty table
            // the position is 0, as checked at the end of the test.
            EXPECT_EQ(-1, db.GetInsertPosition(XJFX_BLOCK_SET, ids[position]));
        }
        // These IDs occur in none of the three lists. They lie below the first ID, in a gap or
        // beyond the last one, depending on the list.
        for (int absent : {-1, 5, 6, 8, 10, 100})
            EXPECT_EQ(-1, db.FindIndex(XJFX_BLOCK_SET, absent)) << absent;
        EXPECT_EQ(-1, db.FindIndex(XJFX_BLOCK_NODES, ids[0]));
        // The highest ID plus one, giving 10, 3 and 4 for the three lists. Gaps such as 2 in the
        // first list are not offered.
        EXPECT_EQ(ids.back() + 1, db.GetNextFreeID(XJFX_BLOCK_SET));
    }
    XJFxBlockDB db;
    EXPECT_EQ(0, db.GetNextFreeID(XJFX_BLOCK_SET));
    EXPECT_EQ(0, db.GetInsertPosition(XJFX_BLOCK_SET, 4));
    EXPECT_FALSE(db.AddBlock(nullptr, nullptr));
}

TEST(XJFxBlockDB, SameTypeAndIDReplaces)
{
    XJFxBlockDB db;
    XJRef<TestBlock> old(new TestBlock(nullptr, 4, XJFX_BLOCK_NODES));
    ASSERT_TRUE(db.AddBlock(old.Get(), nullptr));
    ASSERT_TRUE(db.AddBlock(new TestBlock(nullptr, 2, XJFX_BLOCK_NODES), nullptr));
    ASSERT_TRUE(db.AddBlock(new TestBlock(nullptr, 9, XJFX_BLOCK_NODES), nullptr));
    ASSERT_TRUE(db.AddBlock(new TestBlock(nullptr, 4, XJFX_BLOCK_ELEMENTS), nullptr));
    // One reference is held by the local variable and one by the table. Replacing the block must
    // give up the table's share, which brings the count back to 1 below.
    EXPECT_EQ(2, XJRefCountClass::GetRefCount(old.Get()));
    // Held by a plain pointer, so the table becomes the sole owner. The pointer stays usable until
    // RemoveAll and not beyond it.
    TestBlock* fresh = new TestBlock(nullptr, 4, XJFX_BLOCK_NODES);
    bool replaced = false;
    ASSERT_TRUE(db.AddBlock(fresh, &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(1, XJRefCountClass::GetRefCount(old.Get()));
    EXPECT_EQ(3, db.GetNumBlocks(XJFX_BLOCK_NODES));
    EXPECT_EQ(fresh, db.FindBlock(XJFX_BLOCK_NODES, 4));
    // The replacement takes the place of the old block between IDs 2 and 9, so positions are
    // unchanged and the table does not grow.
    EXPECT_EQ(1, db.FindIndex(XJFX_BLOCK_NODES, 4));
    EXPECT_EQ(9, db.GetBlock(XJFX_BLOCK_NODES, 2)->GetID());
    // Through all types in code order: nodes 2, 4, 9, then elements 4.
    EXPECT_EQ(4, db.GetTotalNumBlocks());
    EXPECT_EQ(XJFX_BLOCK_ELEMENTS, db.GetBlockAt(3)->GetBlockType());
    EXPECT_EQ(nullptr, db.GetBlockAt(4));
    // Adding the block held again keeps it alive.
    ASSERT_TRUE(db.AddBlock(fresh, &replaced));
    EXPECT_TRUE(replaced);
    // The count is still 1: the second AddBlock neither leaves an extra reference behind nor
    // releases the last one before taking its own.
    EXPECT_EQ(1, XJRefCountClass::GetRefCount(fresh));
    db.RemoveAll();
    EXPECT_EQ(0, db.GetTotalNumBlocks());
}

// ---------------------------------------------------------------------------
// The block base

TEST_F(XJFxDatabaseTest, RootElementChecks)
{
    Archive archive;
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Create("Model", 1, ""));
    // The id column is the ID the block object expects. An absent ID attribute reads as -1, so it
    // conflicts with a block that expects 3 but passes for one whose own ID is -1.
    struct Row
    {
        const char* xml;
        int id;
        int code;
        const char* text;
    } rows[] = {
        {"<Elements ID=\"3\"/>", 3, 1251, "Illegal root element in Nodes block Xml 'b.xml'"},
        {"<!-- empty -->", 3, 1251, "Illegal root element in Nodes block Xml 'b.xml'"},
        {"<Nodes ID=\"4\"/>", 3, 1251,
         "Nodes block ID 4 in 'b.xml' does not match ID 3 in "
         "Database-TOC"},
        {"<Nodes/>", 3, 1251,
         "Nodes block ID -1 in 'b.xml' does not match ID 3 in "
         "Database-TOC"},
        {"<Nodes/>", -1, 0, ""},
        {"<Nodes ID=\"3\"/>", 3, 0, ""},
    };
    for (const Row& row : rows)
    {
        archive.Put("Database001\\b.xml", row.xml);
        TestBlock block(&database, row.id, XJFX_BLOCK_NODES);
        block.SetFileName("b.xml");
        XJFxXmlDocument document(false);
        TiXmlElement* root = block.GetRootElement(&document);
        EXPECT_EQ(row.code == 0, root != nullptr) << row.xml;
        EXPECT_EQ(row.code, Code(block)) << row.xml;
        EXPECT_EQ(row.text, Text(block)) << row.xml;
    }
    TestBlock missing(&database, 3, XJFX_BLOCK_NODES);
    missing.SetFileName("none.xml");
    XJFxXmlDocument document(false);
    EXPECT_EQ(nullptr, missing.GetRootElement(&document));
    EXPECT_EQ(1105, Code(missing));
}

TEST_F(XJFxDatabaseTest, BlocksReadOnceUntilFreed)
{
    Archive archive;
    XJFxDatabase database(&archive.access);
    ASSERT_TRUE(database.Create("Model", 1, ""));
    WriteTestBlock(database, XJFX_BLOCK_NODES, 3, {1, 2});
    // A second object for the same block, so its data must come from the archive and not from the
    // object that wrote it. Having no table of contents to learn from, it is told its file name by
    // hand.
    TestBlock block(&database, 3, XJFX_BLOCK_NODES);
    block.SetFileName("Nodes\\Nodes0003.xml");
    ASSERT_TRUE(block.ReadBlock());
    EXPECT_TRUE(block.IsDataLoaded());
    // With the document gone, the next ReadBlock can succeed only if it does not touch the
    // archive. After FreeData the same call has to go back to it and fails, and reads rises to 2
    // because the attempt counts.
    ASSERT_TRUE(archive.access.Delete("Database001\\Nodes\\Nodes0003.xml"));
    EXPECT_TRUE(block.ReadBlock());
    EXPECT_EQ(1, block.reads);
    EXPECT_EQ(XJIntArray(1, 2), block.values);
    block.FreeData();
    EXPECT_FALSE(block.IsDataLoaded());
    EXPECT_FALSE(block.ReadBlock());
    EXPECT_EQ(2, block.reads);
}

TEST_F(XJFxDatabaseTest, WriteBlockToAnotherDatabase)
{
    Archive archive;
    XJFxDatabase first(&archive.access);
    ASSERT_TRUE(first.Create("First", 1, ""));
    XJFxDatabase second(&archive.access);
    ASSERT_TRUE(second.Create("Second", 2, ""));
    XJRef<TestBlock> block = WriteTestBlock(first, XJFX_BLOCK_NODES, 1, {3});
    ASSERT_TRUE(block->WriteBlockToDatabase(&second));
    // TestBlock::WriteBlock asks GetDatabase for its target, so the block has to point to the
    // second database while it is being written. This checks that it points to its own database
    // again afterwards.
    EXPECT_EQ(&first, block->GetDatabase());
    EXPECT_GE(archive.access.FindFile("Database002\\Nodes\\Nodes0001.xml"), 0);
    // One int makes four bytes, which shows that the data file was copied along with the block
    // document.
    EXPECT_EQ(4u, archive.Get("Database002\\Nodes\\Nodes0001-Values.dat").size());
    EXPECT_NE(std::string::npos, Print(second.GetTOC()).find("<Nodes ID=\"1\""));
}

// ---------------------------------------------------------------------------
// Data files

struct DataFiles
{
    // The archive is declared first because the database keeps a pointer to its access object. It
    // is therefore built before the database and destroyed after it.
    Archive archive;
    XJFxDatabase database{&archive.access};

    // A value of 0 writes data files as binary with the extension .dat, and 1 writes them as text
    // with .txt.
    explicit DataFiles(int ascii)
    {
        EXPECT_TRUE(database.Create("Data", 1, ""));
        database.SetWriteASCII(ascii);
    }
};

// The entry of a data file of database 1.
std::string In(const XJString& name)
{
    return std::string("Database001\\") + ~name;
}

// Binary data files hold the floats as they lie in memory, four bytes each, so the expected bytes
// can be taken straight from a vector.
std::string FloatBytes(std::vector<float> values)
{
    return std::string(reinterpret_cast<const char*>(values.data()), values.size() * 4);
}

TEST_F(XJFxDatabaseTest, FloatsAndUndefinedValues)
{
    for (int ascii : {0, 1})
    {
        DataFiles files(ascii);
        XJFloatArray floats;
        // An ordinary value, the largest float, which marks an undefined value, and 3e38, which is
        // slightly smaller. The text form writes both of the large ones as UNDEF, so the limit for
        // undefined is not above 3e38.
        for (float v : {1.5f, 3.4028235e38f, 3e38f})
            floats.SetGrow(floats.GetNumItems(), v);
        ASSERT_TRUE(files.database.WriteDataFloat("f", &floats)) << Text(files.database);
        const XJString name = files.database.GetDataFileName("f");
        const std::string stored = files.archive.Get(In(name));
        if (ascii)
            EXPECT_EQ("1.5\nUNDEF\nUNDEF\n", stored);
        else
            EXPECT_EQ(FloatBytes({1.5f, 3.4028235e38f, 3e38f}), stored);
        XJFloatArray back;
        ASSERT_TRUE(files.database.ReadDataFloat(name, &back, 3)) << Text(files.database);
        ASSERT_EQ(3, back.GetNumItems());
        EXPECT_EQ(1.5f, back[0]);
        EXPECT_EQ(3.4028235e38f, back[1]);
        // Text keeps undefined as undefined; binary keeps the bytes.
        EXPECT_EQ(ascii ? 3.4028235e38f : 3e38f, back[2]);
    }
}

TEST_F(XJFxDatabaseTest, VectorsAndTensors)
{
    for (int ascii : {0, 1})
    {
        DataFiles files(ascii);
        XJVectorArray vectors;
        // The undefined component comes last, after two valid ones, so the writer must look at all
        // three before it decides what to write for the line.
        vectors.SetGrow(0, XJVector(1, 2, 3.4028235e38f));
        vectors.SetGrow(1, XJVector(1, -2.25f, 3));
        ASSERT_TRUE(files.database.WriteDataVector("v", &vectors));
        const XJString name = files.database.GetDataFileName("v");
        if (ascii)
        {
            EXPECT_EQ("UNDEF\n1 -2.25 3\n", files.archive.Get(In(name)));
        }
        XJVectorArray back;
        ASSERT_TRUE(files.database.ReadDataVector(name, &back, 2)) << Text(files.database);
        ASSERT_EQ(2, back.GetNumItems());
        // A vector with one undefined component is undefined in text.
        EXPECT_EQ(ascii ? 3.4028235e38f : 1.0f, back[0].x);
        EXPECT_EQ(3.4028235e38f, back[0].z);
        EXPECT_EQ(-2.25f, back[1].y);

        XJFloatArray tensors;
        // Twelve floats make two tensors of six. Index 7 falls into the second, so in text that
        // whole tensor becomes UNDEF while the first keeps its values 0 to 2.5.
        for (int i = 0; i < 12; ++i)
            tensors.SetGrow(i, i == 7 ? 3.4028235e38f : 0.5f * static_cast<float>(i));
        ASSERT_TRUE(files.database.WriteDataTensor("t", &tensors));
        const XJString tname = files.database.GetDataFileName("t");
        if (ascii)
        {
            EXPECT_EQ("0 0.5 1 1.5 2 2.5\nUNDEF\n", files.archive.Get(In(tname)));
        }
        XJFloatArray tback;
        // The count is given in tensors, while the array holds single floats: 2 tensors fill 12
        // items. Element 6 is the first component of the second tensor, so it is 3 in binary and
        // undefined in text.
        ASSERT_TRUE(files.database.ReadDataTensor(tname, &tback, 2)) << Text(files.database);
        ASSERT_EQ(12, tback.GetNumItems());
        EXPECT_EQ(2.5f, tback[5]);
        EXPECT_EQ(ascii ? 3.4028235e38f : 3.0f, tback[6]);
        XJFloatArray wrong;
        EXPECT_FALSE(files.database.ReadDataTensor(tname, &wrong, 3));
        EXPECT_EQ(1251, Code(files.database));
        EXPECT_EQ("Number of specified items (3) does not match number of items (2) in "
                  "'Database001\\" +
                      std::string(~tname) + "'",
                  Text(files.database));
        files.database.ClearError();
        // Six floats for each of 400000000 tensors would be 2400000000 items, more than an int can
        // hold. The count is refused with a message of its own, before it is compared with the
        // file.
        EXPECT_FALSE(files.database.ReadDataTensor(tname, &wrong, 400000000));
        EXPECT_EQ("Invalid number of items (400000000) specified for '" + In(tname) + "'",
                  Text(files.database));
        // A partial tensor is refused rather than cut.
        XJFloatArray partial;
        // Growing the array to index 4 gives five floats, one short of a full tensor.
        partial.SetGrow(4, 1.0f);
        files.database.ClearError();
        EXPECT_FALSE(files.database.WriteDataTensor("p", &partial));
        EXPECT_EQ(1004, Code(files.database));
    }
}

TEST_F(XJFxDatabaseTest, IntLinesAsAsked)
{
    // With more than one value per line, a full line ends in a space before its line break, while
    // a shorter last line does not. Zero means one value per line, and five values asked for at 20
    // per line are also written one per line. The reader accepts all of these layouts.
    struct Row
    {
        int perLine;
        const char* text;
    } rows[] = {{2, "1 2 \n3 4 \n5\n"},
                {1, "1\n2\n3\n4\n5\n"},
                {0, "1\n2\n3\n4\n5\n"},
                {5, "1 2 3 4 5 \n"},
                {20, "1\n2\n3\n4\n5\n"}};
    XJIntArray values(1, 2, 3, 4, 5);
    for (const Row& row : rows)
    {
        DataFiles files(1);
        ASSERT_TRUE(files.database.WriteDataInt("i", &values, row.perLine));
        EXPECT_EQ(row.text, files.archive.Get("Database001\\i.txt")) << row.perLine;
        XJIntArray back;
        ASSERT_TRUE(files.database.ReadDataInt("i.txt", &back, 5)) << Text(files.database);
        EXPECT_EQ(values, back);
    }
    // The limit of 20 applies in the binary form too, although no lines are written there. The
    // request is refused before the entry is created, so no empty file is left behind.
    for (int ascii : {0, 1})
        for (int perLine : {21, -1})
        {
            DataFiles files(ascii);
            EXPECT_FALSE(files.database.WriteDataInt("i", &values, perLine));
            EXPECT_EQ(1004, Code(files.database));
            EXPECT_EQ(
                XJString::Format("Max number of items per line is 20, %d were requested", perLine)
                    .
                    operator~(),
                Text(files.database));
            EXPECT_LT(
                files.archive.access.FindFile(In(files.database.GetDataFileName("i")).c_str()), 0);
        }
}

TEST_F(XJFxDatabaseTest, TextDataFilesAsRead)
{
    // More integers than the 20 that a line may hold. The row using it expects the first 20 to be
    // read and the rest of the line to be ignored.
    std::string twentyFive;
    for (int i = 1; i <= 25; ++i)
        twentyFive += std::to_string(i) + " ";
    // Reading a line of integers stops at the first item that is no integer: "7 8 x 9" gives 7 and
    // 8, and "7 8x 9" gives only 7. A line without any integer is an error even when 0 items are
    // expected. The count is first held against the entry size: 3 items cannot fit the 2 bytes of
    // "1\n", but they could fit the 4 bytes of "1\n2\n", so that file is read and then found to
    // hold 2.
    struct Row
    {
        const char* kind;
        std::string text;
        int expected;
        bool ok;
        int code;
        std::string message;
        std::vector<int> values;
    } rows[] = {
        {"int", "7 8 x 9\n", 2, true, 0, "", {7, 8}},
        {"int", "7 8x 9\n", 1, true, 0, "", {7}},
        {"int",
         "x\n",
         0,
         false,
         1007,
         "Could not read integer values 'x' from file 'Database001\\d.txt'",
         {}},
        {"int",
         "1\n\n2\n",
         2,
         false,
         1007,
         "Could not read integer values '' from file 'Database001\\d.txt'",
         {}},
        {"int", twentyFive + "\n", 20, true, 0, "", {1,  2,  3,  4,  5,  6,  7,  8,  9,  10,
                                                     11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
        {"int", "-3\n4", 2, true, 0, "", {-3, 4}},
        {"int",
         "99999999999\n",
         0,
         false,
         1007,
         "Could not read integer values '99999999999' from file 'Database001\\d.txt'",
         {}},
        {"int",
         "1\n2\n",
         3,
         false,
         1251,
         "Number of specified items (3) does not match number of items (2) in "
         "'Database001\\d.txt'",
         {}},
        {"int", "", 0, true, 0, "", {}},
        {"byte", "1\n255\n0\n", 3, true, 0, "", {1, 255, 0}},
        {"byte",
         "256\n",
         1,
         false,
         1007,
         "Found value 256 (index 0) outside unsigned byte range.",
         {}},
        {"byte",
         "1\n-1\n",
         2,
         false,
         1007,
         "Found value -1 (index 1) outside unsigned byte range.",
         {}},
        {"byte",
         "q\n",
         1,
         false,
         1007,
         "Could not read unsigned byte value in file 'Database001\\d.txt' (text: q ...)",
         {}},
        {"float", "1.25\nUNDEF\n  2 and more\n", 3, true, 0, "", {}},
        {"float",
         "one\n",
         1,
         false,
         1007,
         "Could not read one float value in file 'Database001\\d.txt' (text: one ...)",
         {}},
        {"vector",
         "1 2\n",
         1,
         false,
         1007,
         "Could not read three float values in file 'Database001\\d.txt' (text: 1 2 ...)",
         {}},
        // Counts that cannot fit the entry are refused before reading.
        {"int",
         "1\n",
         -1,
         false,
         1251,
         "Invalid number of items (-1) specified for "
         "'Database001\\d.txt'",
         {}},
        {"int",
         "1\n",
         3,
         false,
         1251,
         "Number of specified items (3) exceeds the 2 bytes of 'Database001\\d.txt'",
         {}},
        {"float",
         "1\n",
         INT_MAX,
         false,
         1251,
         "Number of specified items (2147483647) exceeds the 2 bytes of 'Database001\\d.txt'",
         {}},
    };
    for (const Row& row : rows)
    {
        // The database is set to binary and still reads d.txt as text, because the extension of
        // the entry decides the form.
        DataFiles files(0);
        files.archive.Put("Database001\\d.txt", row.text);
        const std::string kind = row.kind;
        bool ok = false;
        std::vector<int> got;
        // Started after the entry is stored, so that it measures the reading and not the setup.
        corvex_test::AllocationProbe probe;
        if (kind == "int")
        {
            XJIntArray a;
            ok = files.database.ReadDataInt("d.txt", &a, row.expected);
            for (int i = 0; i < a.GetNumItems(); ++i)
                got.push_back(a[i]);
        }
        else if (kind == "byte")
        {
            XJUbyteArray a;
            ok = files.database.ReadData("d.txt", &a, row.expected);
            for (int i = 0; i < a.GetNumItems(); ++i)
                got.push_back(a[i]);
        }
        else if (kind == "float")
        {
            XJFloatArray a;
            ok = files.database.ReadDataFloat("d.txt", &a, row.expected);
            // These values belong to the one float row that succeeds. Another successful float row
            // with different content would need its own check here.
            if (ok)
            {
                EXPECT_EQ(1.25f, a[0]);
                EXPECT_EQ(3.4028235e38f, a[1]);
                EXPECT_EQ(2.0f, a[2]);
            }
        }
        else
        {
            XJVectorArray a;
            ok = files.database.ReadDataVector("d.txt", &a, row.expected);
        }
        // No single allocation may reach 1048576 bytes. This catches a reader that reserves room
        // for the requested count before checking it, since INT_MAX floats would take about 8 GB.
        EXPECT_LT(probe.Largest(), 1u << 20) << row.text;
        EXPECT_EQ(row.ok, ok) << row.text;
        EXPECT_EQ(row.code, Code(files.database)) << row.text;
        EXPECT_EQ(row.message, Text(files.database)) << row.text;
        if (row.ok)
        {
            EXPECT_EQ(row.values, got) << row.text;
        }
    }
}

TEST_F(XJFxDatabaseTest, BinaryCountsAndTheFormByExtension)
{
    DataFiles files(0);
    // Ten bytes: two ints and a remainder.
    const int ints[3] = {11, -12, 13};
    files.archive.Put("Database001\\ten.dat", std::string(reinterpret_cast<const char*>(ints), 10));
    XJIntArray two;
    ASSERT_TRUE(files.database.ReadDataInt("ten.dat", &two, 2)) << Text(files.database);
    EXPECT_EQ(XJIntArray(11, -12), two);
    for (int expected : {3, INT_MAX})
    {
        DataFiles again(0);
        // An entry name without any extension is read as binary.
        again.archive.Put("Database001\\ten", std::string(reinterpret_cast<const char*>(ints), 10));
        corvex_test::AllocationProbe probe;
        XJIntArray none;
        EXPECT_FALSE(again.database.ReadDataInt("ten", &none, expected));
        EXPECT_LT(probe.Largest(), 4096u);
        EXPECT_EQ(1251, Code(again.database));
        EXPECT_EQ(XJString::Format("Number of specified items (%d) does not match number of "
                                   "items (2) in 'Database001\\ten'",
                                   expected)
                      .
                      operator~(),
                  Text(again.database));
    }
    // Text by extension, in any case, even in a binary database.
    files.archive.Put("Database001\\list.Txt", "4 5\n");
    XJIntArray text;
    ASSERT_TRUE(files.database.ReadDataInt("list.Txt", &text, 2)) << Text(files.database);
    EXPECT_EQ(XJIntArray(4, 5), text);
    files.archive.Put("Database001\\raw.txt.dat", "4 5\n");
    XJIntArray binary;
    ASSERT_TRUE(files.database.ReadDataInt("raw.txt.dat", &binary, 1));
    // The last extension decides, so this text is taken as four raw bytes: 0x34, 0x20, 0x35 and
    // 0x0a for "4", the space, "5" and the line break. The expected int assumes that the lowest
    // byte comes first in memory.
    EXPECT_EQ(0x0a352034, binary[0]);
    XJIntArray missing;
    // Expecting 0 items does not excuse an absent entry, unlike an entry that exists and is empty.
    EXPECT_FALSE(files.database.ReadDataInt("gone.dat", &missing, 0));
    EXPECT_EQ(1105, Code(files.database));
    EXPECT_EQ("Could not read binary int data", Text(files.database));
}

TEST_F(XJFxDatabaseTest, EmptyArraysInBothForms)
{
    for (int ascii : {0, 1})
    {
        DataFiles files(ascii);
        XJIntArray ints;
        XJFloatArray floats;
        XJVectorArray vectors;
        XJUbyteArray bytes;
        ASSERT_TRUE(files.database.WriteDataInt("i", &ints, 1));
        ASSERT_TRUE(files.database.WriteDataFloat("f", &floats));
        ASSERT_TRUE(files.database.WriteDataVector("v", &vectors));
        ASSERT_TRUE(files.database.WriteDataTensor("t", &floats));
        ASSERT_TRUE(files.database.WriteData("b", &bytes));
        const XJString ext = ascii ? ".txt" : ".dat";
        // An empty array still produces an entry of zero bytes, so the reads below have something
        // to find.
        EXPECT_EQ("", files.archive.Get(In(XJString("i") + ext)));
        // Both arrays are given a value so that the checks below show a read of zero items
        // emptying the target rather than leaving old content in it.
        ints.Add(5);
        floats.SetGrow(0, 1.0f);
        ASSERT_TRUE(files.database.ReadDataInt(XJString("i") + ext, &ints, 0))
            << Text(files.database);
        ASSERT_TRUE(files.database.ReadDataFloat(XJString("f") + ext, &floats, 0));
        ASSERT_TRUE(files.database.ReadDataVector(XJString("v") + ext, &vectors, 0));
        ASSERT_TRUE(files.database.ReadDataTensor(XJString("t") + ext, &floats, 0));
        ASSERT_TRUE(files.database.ReadData(XJString("b") + ext, &bytes, 0));
        EXPECT_EQ(0, ints.GetNumItems());
        EXPECT_EQ(0, floats.GetNumItems());
        EXPECT_FALSE(files.database.ReadDataInt(XJString("i") + ext, &ints, 1));
        EXPECT_EQ(1251, Code(files.database));
    }
}

TEST_F(XJFxDatabaseTest, BytesRoundTrip)
{
    for (int ascii : {0, 1})
    {
        DataFiles files(ascii);
        XJUbyteArray bytes;
        // Covers both ends of the byte range and 128, the first value that would turn negative if
        // it were handled as a signed byte.
        for (int v : {0, 7, 128, 255})
            bytes.Add(static_cast<uint8_t>(v));
        ASSERT_TRUE(files.database.WriteData("b", &bytes));
        if (ascii)
        {
            EXPECT_EQ("0\n7\n128\n255\n", files.archive.Get("Database001\\b.txt"));
        }
        XJUbyteArray back;
        ASSERT_TRUE(files.database.ReadData(files.database.GetDataFileName("b"), &back, 4));
        EXPECT_EQ(bytes, back);
    }
}

TEST_F(XJFxDatabaseTest, FileReferences)
{
    DataFiles files(0);
    XJFxXmlDocument document(true);
    TiXmlElement* root = XJXmlElement::AddChildElement(&document, "Nodes", 1, "");
    EXPECT_FALSE(files.database.AddFile(nullptr, "a", 1, ""));
    // IDs made only of blanks count as none, so no IDs attribute is written.
    ASSERT_TRUE(files.database.AddFile(root, "Nodes\\Nodes0001", 12, " \t"));
    // The switch affects references added from here on. The first one keeps its .dat name, so a
    // single document can refer to files in both forms.
    files.database.SetTextDataFiles(true);
    ASSERT_TRUE(files.database.AddFile(root, "second", 3, "second-IDs"));
    ASSERT_TRUE(files.database.AddFileInfo(root, "Positions", "pos", 4));
    const std::string printed = Print(&document);
    EXPECT_NE(std::string::npos,
              printed.find("<File Filename=\"Nodes\\Nodes0001.dat\" NumItems=\"12\" />"));
    EXPECT_NE(std::string::npos, printed.find("<File Filename=\"second.txt\" NumItems=\"3\" "
                                              "IDs=\"second-IDs.txt\" />"));
    EXPECT_NE(std::string::npos, printed.find("<Positions Filename=\"pos.txt\" NumItems=\"4\" />"));

    XJString file = "untouched";
    int count = 99;
    XJString ids = "untouched";
    // Two File elements exist by now and the first is returned. Its reference has no IDs, so the
    // string is cleared and does not keep what it held before.
    ASSERT_TRUE(files.database.GetFile(root, &file, &count, &ids));
    EXPECT_STREQ("Nodes\\Nodes0001.dat", ~file);
    EXPECT_EQ(12, count);
    EXPECT_STREQ("", ~ids);
    ASSERT_TRUE(files.database.GetFileInfo(root, "Positions", &file, &count));
    EXPECT_STREQ("pos.txt", ~file);
    EXPECT_EQ(4, count);

    TiXmlElement* bare = XJXmlElement::AddTextElement(root, "Bare", "");
    file = "untouched";
    // With no File element the outputs stay as they were. TestBlock::ReadBlock relies on this
    // false result to recognise a block without data.
    EXPECT_FALSE(files.database.GetFile(bare, &file, &count));
    EXPECT_STREQ("untouched", ~file);
    TiXmlElement* blank = XJXmlElement::AddTextElement(bare, "File", "");
    blank->SetAttribute("Filename", " ");
    blank->SetAttribute("IDs", "x.dat");
    // A File element with a blank name also fails, but only after the outputs are filled: the name
    // is " ", the count is -1 for lack of NumItems, and the IDs are set. Callers must go by the
    // result and not by the outputs.
    EXPECT_FALSE(files.database.GetFile(bare, &file, &count, &ids));
    EXPECT_STREQ(" ", ~file);
    EXPECT_EQ(-1, count);
    EXPECT_STREQ("x.dat", ~ids);
    EXPECT_FALSE(files.database.GetFile(nullptr, &file));
}
} // namespace test_xjfx_database
