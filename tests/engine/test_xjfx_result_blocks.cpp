// XJFx result, transformation, state, set, plot and precomputed-item blocks
// through in-memory archives: written and read back in both data forms,
// crafted descriptions read with their defaults or refused with their
// codes, and retries after a failed read that hold every entry once.
#include "XJOError.h"
#include "XJORef.h"
#include "XJOXJFxAccess.h"
#include "XJOXJFxBlocks.h"
#include "XJOXJFxDatabase.h"
#include "XJOXJFxResultBlocks.h"
#include "XJOXJFxXmlDocument.h"
#include "XJOXmlDocument.h"
#include "XJFxMemoryDatabase.h"
#include "corvex_error_text.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace test_xjfx_result_blocks
{
using corvex_test::Code;

// Gives an empty string when the holder has no error record, so the result can be streamed into
// any assertion message and compared with an expected text without a null check at the call.
std::string Text(XJErrorBase& holder)
{
    const XJError* e = holder.GetErrorRecord();
    return e ? ~e->GetText() : "";
}

// An archive in memory holding database 1; entries named inside its folder.
struct Database : XJFxMemoryDatabase
{
    // With ascii 0 the blocks write their data to ".dat" entries, with 1 to ".txt" entries. The
    // folder passed here is put before names given to Put, Get and Has; calls on access, such as
    // Delete, and Parse still need the full name starting with "Database001\".
    explicit Database(int ascii = 0) : XJFxMemoryDatabase(ascii, "Database001\\") {}
};

bool Contains(const std::string& text, const std::string& part)
{
    return text.find(part) != std::string::npos;
}

// Copying into a vector lets one EXPECT_EQ compare length, order and values together and print
// both sides on failure. An array without items gives an empty vector.
std::vector<int> Ints(const XJIntArray& a)
{
    return std::vector<int>(a.GetData(), a.GetData() + a.GetNumItems());
}

std::vector<float> Floats(const XJFloatArray& a)
{
    return std::vector<float>(a.GetData(), a.GetData() + a.GetNumItems());
}

// Returns a heap object that the tests hand to AddState and do not delete afterwards. A pointer
// kept by the caller serves just to check which entry FindState returns. An empty list makes a
// state without blocks.
XJFxStateBlockIDs* NewState(int id, std::vector<int> blocks)
{
    XJFxStateBlockIDs* s = new XJFxStateBlockIDs;
    s->StateID = id;
    for (int b : blocks)
        s->BlockIDs.Add(b);
    return s;
}

// The description of a block as a block of that type and ID reads it.
template <class Block> XJRef<Block> Reader(Database& db, int id, const char* entry)
{
    // A new block object shares no loaded data with the one that wrote the entry, so what a test
    // sees after ReadBlock came from the archive. The ID has to equal the ID attribute of the
    // description, or the read is refused.
    XJRef<Block> block(new Block(db.database, id));
    block->SetFileName(entry);
    return block;
}

// ---------------------------------------------------------------------------
// Results

TEST(XJFxResultBlock, RoundTripWithStatesAndNames)
{
    Database db;
    // The ID becomes the four-digit number in the entry name, here "Results\Results0003.xml".
    XJFxResultBlock written(db.database, 3);
    written.SetName("Stress");
    written.SetDescription("von Mises of the shell");
    // Types, mappings and operations are codes in memory and names in the XML. The text checked
    // below pairs 4 with "Tensor", mapping 3 with "ElementNode" and operation 11 with "Von Mises".
    written.SetResultType(4);
    written.SetResultMapping(3);
    written.SetResultID(XJResultID(7, 2));
    written.SetDefaultScaleFactor(2.5f);
    written.SetBaseResultID(5);
    written.SetDeriveOperation(11);
    written.SetBaseResultType(4);
    written.SetAddToNodePositions(true);
    ASSERT_TRUE(written.AddState(NewState(1, {10, 11})));
    // A state without blocks has to survive the round trip as well; it is written as an element
    // without children.
    ASSERT_TRUE(written.AddState(NewState(2, {})));
    ASSERT_TRUE(written.WriteBlock()) << Text(written);
    const std::string xml = db.Get("Results\\Results0003.xml");
    EXPECT_TRUE(Contains(xml, "Name=\"Stress\" Description=\"von Mises of the shell\" "
                              "ResultType=\"Tensor\" ResultMapping=\"ElementNode\" ResultID=\"7\" "
                              "SectionID=\"2\" DefaultScaleFactor=\"2.500000\" BaseResultID=\"5\" "
                              "BaseResultType=\"Tensor\" DeriveOperation=\"Von Mises\""))
        << xml;
    EXPECT_TRUE(Contains(xml, "<State ID=\"2\" />")) << xml;
    // The value elements are numbered from 0, so Value1 holds the second block ID of state 1,
    // which is 11.
    EXPECT_TRUE(Contains(xml, "<Value1>11</Value1>")) << xml;

    XJRef<XJFxResultBlock> read = Reader<XJFxResultBlock>(db, 3, "Results\\Results0003.xml");
    // Reading the metadata fills in attributes such as the name but leaves the states to
    // ReadBlock, hence the zero count two lines on.
    ASSERT_TRUE(read->ReadMetaData());
    EXPECT_STREQ("Stress", ~read->GetName());
    EXPECT_EQ(0, read->GetNumStates());
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ(4, read->GetResultType());
    EXPECT_EQ(3, read->GetResultMapping());
    EXPECT_TRUE(read->GetResultID() == XJResultID(7, 2));
    EXPECT_EQ(2.5f, read->GetDefaultScaleFactor());
    EXPECT_EQ(5, read->GetBaseResultID());
    EXPECT_EQ(11, read->GetDeriveOperation());
    EXPECT_EQ(4, read->GetBaseResultType());
    // Kept in memory only.
    EXPECT_FALSE(read->GetAddToNodePositions());
    ASSERT_EQ(2, read->GetNumStates());
    EXPECT_EQ((std::vector<int>{10, 11}), Ints(read->GetState(0)->BlockIDs));
    EXPECT_EQ(0, read->GetState(1)->BlockIDs.GetNumItems());
    // Twice reads once; after FreeData again, still once.
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());
    // FreeData drops the states but keeps the name. The ReadBlock after it has to fetch the states
    // again, and a count of 4 instead of 2 would mean that they were appended twice.
    read->FreeData();
    EXPECT_EQ(0, read->GetNumStates());
    EXPECT_STREQ("Stress", ~read->GetName());
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());
}

TEST(XJFxResultBlock, CraftedAttributesReadWithTheirDefaults)
{
    // One row is an attribute string and the codes expected from it, in the order base type,
    // scale, mapping, type, derive operation. The rows are filled by position, so a reordered
    // member would silently change their meaning.
    struct Case
    {
        const char* attributes;
        int baseType;
        float scale;
        int mapping;
        int type;
        int derive;
    };
    // Names match in any case: "node" gives 1 and "von mises" gives 11. An unknown name such as
    // "Nodes" or "Sum" gives 99, and so does a missing mapping. A missing type or operation gives
    // 0. A missing scale is 1, while "Undefined" reads as the largest float.
    const Case cases[] = {
        {"BaseResultType=\"Unknown\" DefaultScaleFactor=\"Undefined\" ResultMapping=\"node\"", 0,
         3.4028235e38f, 1, 0, 0},
        {"ResultMapping=\"Nodes\" ResultType=\"vector\" DeriveOperation=\"von mises\"", 0, 1.0f, 99,
         1, 11},
        {"BaseResultType=\"displacement\" ResultType=\"Unknown\" DeriveOperation=\"Sum\"", 2, 1.0f,
         99, 0, 99},
    };
    for (const Case& c : cases)
    {
        // Each case gets its own archive and its own reader, so no value can carry over from the
        // case before.
        Database db;
        db.Put("Results\\Results0001.xml",
               std::string("<Results ID=\"1\" ") + c.attributes +
                   "><State ID=\"4\"><ResultValues><A>3</A><B>1</B></ResultValues></State>"
                   "</Results>");
        XJRef<XJFxResultBlock> read = Reader<XJFxResultBlock>(db, 1, "Results\\Results0001.xml");
        ASSERT_TRUE(read->ReadBlock()) << c.attributes << Text(*read);
        EXPECT_EQ(c.baseType, read->GetBaseResultType()) << c.attributes;
        EXPECT_EQ(c.scale, read->GetDefaultScaleFactor()) << c.attributes;
        EXPECT_EQ(c.mapping, read->GetResultMapping()) << c.attributes;
        EXPECT_EQ(c.type, read->GetResultType()) << c.attributes;
        EXPECT_EQ(c.derive, read->GetDeriveOperation()) << c.attributes;
        // None of the rows has a ResultID or SectionID attribute, and both halves of the ID then
        // read as -1.
        EXPECT_TRUE(read->GetResultID() == XJResultID(-1, -1));
        // List children count whatever their names.
        ASSERT_EQ(1, read->GetNumStates());
        // The children are named A and B, and the values come out in document order, 3 before 1,
        // without sorting.
        EXPECT_EQ((std::vector<int>{3, 1}), Ints(read->GetState(0)->BlockIDs));
    }
}

TEST(XJFxResultBlock, FindStateAndEntriesAddedBeforeAReadGo)
{
    // A block without a database is enough for adding and finding states; an archive is needed
    // just for reading and writing.
    XJFxResultBlock block(nullptr, 1);
    EXPECT_EQ(nullptr, block.FindState(3));
    // While the entry with ID -1 is the sole state, it answers for every state ID, so FindState(3)
    // returns it. Adding a second state ends this: FindState(3) then gives null and -1 is found by
    // equality alone.
    XJFxStateBlockIDs* every = NewState(-1, {1});
    block.AddState(every);
    EXPECT_EQ(every, block.FindState(3));
    EXPECT_EQ(every, block.FindState(-1));
    XJFxStateBlockIDs* two = NewState(2, {2});
    block.AddState(two);
    EXPECT_EQ(every, block.FindState(-1));
    EXPECT_EQ(two, block.FindState(2));
    EXPECT_EQ(nullptr, block.FindState(3));

    // Being the sole state is not enough for the fallback. With ID 5 instead of -1, a search for
    // state 3 finds nothing.
    XJFxResultBlock single(nullptr, 1);
    single.AddState(NewState(5, {}));
    EXPECT_EQ(nullptr, single.FindState(3));

    // A read replaces what the block held instead of appending to it.
    Database db;
    // The writing block itself is read back here, while it still holds the state it was given.
    // Reading by appending would leave two entries with ID 1.
    XJFxResultBlock written(db.database, 2);
    written.AddState(NewState(1, {4}));
    ASSERT_TRUE(written.WriteBlock());
    written.SetFileName("Results\\Results0002.xml");
    ASSERT_TRUE(written.ReadBlock()) << Text(written);
    ASSERT_EQ(1, written.GetNumStates());
    EXPECT_EQ(1, written.GetState(0)->StateID);
}

// For a wrong root element this block reports 1251 with the text of the root check, whereas the
// result values block answers the same mistake with 1256 and a text of its own. Callers that
// compare codes depend on the difference.
TEST(XJFxResultBlock, WrongRootKeepsTheBaseError)
{
    Database db;
    db.Put("Results\\Results0001.xml", "<ResultValues ID=\"1\"/>");
    XJRef<XJFxResultBlock> read = Reader<XJFxResultBlock>(db, 1, "Results\\Results0001.xml");
    EXPECT_FALSE(read->ReadBlock());
    EXPECT_EQ(1251, Code(*read));
    EXPECT_TRUE(Contains(Text(*read), "Illegal root element")) << Text(*read);
    // A failed read must leave the block marked as not loaded, since a later ReadBlock on a loaded
    // block succeeds without reading anything.
    EXPECT_FALSE(read->IsDataLoaded());
}

// ---------------------------------------------------------------------------
// Result values

TEST(XJFxResultValuesBlock, RoundTripsInEveryDimensionAndForm)
{
    // Both data forms run through the same checks; they differ in the extension of the data
    // entries and in how the numbers are stored there.
    for (int ascii : {0, 1})
    {
        Database db(ascii);
        const std::string ext = ascii ? ".txt" : ".dat";
        // The same twelve numbers serve as two tensors of six components and, further down, as
        // four vectors of three.
        const float v[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
        // The IDs are deliberately not ascending, so a lookup that assumed sorted IDs would miss
        // some of them.
        const int ids[4] = {40, 10, 30, 20};
        XJFxResultValuesBlock tensor(db.database, 1);
        // The dimension is set before SetResults because the count passed there is in items, not
        // floats: 2 items of 6 components take all 12 numbers of v.
        tensor.SetNumDimensions(6);
        tensor.SetMapToBlockID(3);
        tensor.SetMapToBlockType(XJFX_BLOCK_ELEMENTS);
        ASSERT_TRUE(tensor.SetResults(v, 2, nullptr));
        EXPECT_EQ(2, tensor.GetNumItems());
        ASSERT_TRUE(tensor.WriteBlock()) << Text(tensor);
        const std::string xml = db.Get("ResultValues\\ResultValues0001.xml");
        EXPECT_TRUE(Contains(xml, "MapToBlockID=\"3\" MapToBlockType=\"Elements\" "
                                  "NumDimensions=\"6\" WithID=\"false\""))
            << xml;
        EXPECT_TRUE(Contains(xml, "<File Filename=\"ResultValues\\ResultValues0001" + ext +
                                      "\" NumItems=\"2\" />"))
            << xml;

        XJFxResultValuesBlock vectors(db.database, 2);
        vectors.SetNumDimensions(3);
        ASSERT_TRUE(vectors.SetResults(v, 4, ids));
        ASSERT_TRUE(vectors.WriteBlock()) << Text(vectors);
        // IDs go to an entry of their own, named like the block with "-IDs" before the extension,
        // and the File element refers to it.
        EXPECT_TRUE(Contains(db.Get("ResultValues\\ResultValues0002.xml"),
                             "IDs=\"ResultValues\\ResultValues0002-IDs" + ext + "\""));

        XJRef<XJFxResultValuesBlock> t =
            Reader<XJFxResultValuesBlock>(db, 1, "ResultValues\\ResultValues0001.xml");
        ASSERT_TRUE(t->ReadBlock()) << Text(*t);
        EXPECT_EQ(6, t->GetNumDimensions());
        EXPECT_EQ(XJFX_BLOCK_ELEMENTS, t->GetMapToBlockType());
        EXPECT_EQ(2, t->GetNumItems());
        ASSERT_NE(nullptr, t->GetScalarValues());
        // Tensors lie flat in the scalar array, so component 5 of item 1 is at 1 * 6 + 5 = 11 and
        // holds 12. The vector array does not exist for them, which is why the next check expects
        // null.
        EXPECT_EQ(12.0f, (*t->GetScalarValues())[11]);
        EXPECT_EQ(nullptr, t->GetVectorValues());

        XJRef<XJFxResultValuesBlock> r =
            Reader<XJFxResultValuesBlock>(db, 2, "ResultValues\\ResultValues0002.xml");
        ASSERT_TRUE(r->ReadBlock()) << Text(*r);
        ASSERT_EQ(4, r->GetNumItems());
        ASSERT_TRUE(r->HasIDs());
        // The third vector takes the numbers 7, 8 and 9, so its z is 9.
        EXPECT_EQ(9.0f, (*r->GetVectorValues())[2].z);
        EXPECT_EQ(3, r->GetValueIndex(20));
        EXPECT_EQ(0, r->GetValueIndex(40));
        // Once a block has IDs, a number is looked up among them alone. 2 would be a valid index
        // among the four items, but it is not one of the IDs, so the answer is -1.
        EXPECT_EQ(-1, r->GetValueIndex(2));
        r->FreeData();
        EXPECT_FALSE(r->HasIDs());
        EXPECT_EQ(0, r->GetNumItems());
    }
}

// Covers the rules that need no archive: how an ID maps to an index, what the setters refuse, how
// values are normalized, and what Allocate leaves behind.
TEST(XJFxResultValuesBlock, IndicesWithoutIDsAndSetters)
{
    XJFxResultValuesBlock block(nullptr, 1);
    XJFloatArray values;
    for (int i = 0; i < 3; ++i)
        values.SetGrow(i, 10.0f * static_cast<float>(i));
    ASSERT_TRUE(block.SetResults(values, nullptr));
    // Without IDs an ID is its own index, as in node blocks.
    EXPECT_EQ(0, block.GetValueIndex(0));
    // The block holds three values, so 0 to 2 map to themselves, while 3 and -1 lie outside and
    // give -1.
    EXPECT_EQ(2, block.GetValueIndex(2));
    EXPECT_EQ(-1, block.GetValueIndex(3));
    EXPECT_EQ(-1, block.GetValueIndex(-1));
    // An index equal to the count fails and changes nothing.
    EXPECT_FALSE(block.SetValue(3, -1, 5.0f));
    EXPECT_EQ((std::vector<float>{0, 10, 20}), Floats(*block.GetScalarValues()));
    // An ID needs an ID array.
    EXPECT_FALSE(block.SetValue(1, 7, 5.0f));
    // An ID of -1 means that none is given, so the call is accepted for a block without IDs and
    // changes just the value at index 1.
    EXPECT_TRUE(block.SetValue(1, -1, 5.0f));
    EXPECT_EQ(5.0f, (*block.GetScalarValues())[1]);
    // Vectors only in three dimensions.
    EXPECT_FALSE(block.SetResults(XJVectorArray(XJVector(1, 2, 3)), nullptr));
    // A count of zero is refused even with a valid pointer.
    EXPECT_FALSE(block.SetResults(values.GetData(), 0, nullptr));

    // The values are 0, 5 and 20 after the SetValue above. Each is scaled by the range, so 5
    // becomes (5 - 0) / (20 - 0) = 0.25.
    block.NormalizeValues(XJFloatRange(0.0f, 20.0f));
    EXPECT_EQ((std::vector<float>{0.0f, 0.25f, 1.0f}), Floats(*block.GetScalarValues()));
    // A range of zero width cannot be divided by. Every value becomes 1 in that case instead of
    // infinity or NaN.
    block.NormalizeValues(XJFloatRange(4.0f, 4.0f));
    EXPECT_EQ((std::vector<float>{1, 1, 1}), Floats(*block.GetScalarValues()));

    XJFxResultValuesBlock added(nullptr, 2);
    // Allocating nothing fails but records no error, so a caller has to look at the return value
    // and not at the error code.
    EXPECT_FALSE(added.Allocate(0, true, false));
    EXPECT_EQ(0, Code(added));
    // Room for two items is reserved and the Add calls fill it. The third AddScalar is refused
    // rather than growing the arrays, and AddVector is refused because the block holds scalars.
    ASSERT_TRUE(added.Allocate(2, true, false));
    EXPECT_TRUE(added.AddScalar(1.5f, 8));
    EXPECT_TRUE(added.AddScalar(2.5f, 9));
    EXPECT_FALSE(added.AddScalar(3.5f, 10));
    EXPECT_FALSE(added.AddVector(XJVector(), -1));
    EXPECT_EQ(1, added.GetValueIndex(9));

    XJFxResultValuesBlock tensors(nullptr, 3);
    tensors.SetNumDimensions(6);
    // With true as the last argument the items exist at once, without any Add call. The scalar
    // array then has 10 * 6 = 60 floats, while GetNumItems still counts 10 items.
    ASSERT_TRUE(tensors.Allocate(10, false, true));
    EXPECT_EQ(60, tensors.GetScalarValues()->GetNumItems());
    EXPECT_EQ(10, tensors.GetNumItems());
}

TEST(XJFxResultValuesBlock, CraftedDescriptions)
{
    Database db;
    const char* entry = "ResultValues\\ResultValues0001.xml";
    // Two lines make two values. The cases below refer to this entry with the right or the wrong
    // item count.
    db.Put("data.txt", "1\n2\n");
    // A code of 0 means that the case checks the text but not the code.
    struct Case
    {
        const char* xml;
        int code;
        const char* text;
    };
    // The cases fail at successive stages: a dimension that is not supported, a count of 3 for an
    // entry of 2 lines, an ID entry that does not exist, and a root element of another block type.
    const Case cases[] = {
        {"<ResultValues ID=\"1\" NumDimensions=\"2\"><File Filename=\"data.txt\" NumItems=\"2\"/>"
         "</ResultValues>",
         1251, "Illegal number of dimensions for result values"},
        {"<ResultValues ID=\"1\"><File Filename=\"data.txt\" NumItems=\"3\"/></ResultValues>", 1251,
         "Error reading node data"},
        {"<ResultValues ID=\"1\" WithID=\"true\"><File Filename=\"data.txt\" NumItems=\"2\" "
         "IDs=\"none.txt\"/></ResultValues>",
         0, "Error reading result IDs"},
        {"<Results ID=\"1\"/>", 1256, "Cannot get info from Xml (Result values block ID 1)"},
    };
    for (const Case& c : cases)
    {
        db.Put(entry, c.xml);
        XJRef<XJFxResultValuesBlock> read = Reader<XJFxResultValuesBlock>(db, 1, entry);
        EXPECT_FALSE(read->ReadBlock()) << c.xml;
        if (c.code)
        {
            EXPECT_EQ(c.code, Code(*read)) << c.xml;
        }
        EXPECT_EQ(c.text, Text(*read)) << c.xml;
        EXPECT_FALSE(read->IsDataLoaded());
    }
    // Without a data file the block holds no values; with "WithID" and no
    // ID file name, no IDs.
    for (const char* xml :
         {"<ResultValues ID=\"1\" MapToBlockType=\"Polygons\"/>",
          "<ResultValues ID=\"1\" WithID=\"true\" MapToBlockType=\"Polygons\"><File "
          "Filename=\"data.txt\" NumItems=\"2\"/></ResultValues>"})
    {
        // "Polygons" is not accepted as a block type name. That does not fail the read; the type
        // just stays XJFX_BLOCK_NO_TYPE.
        db.Put(entry, xml);
        XJRef<XJFxResultValuesBlock> read = Reader<XJFxResultValuesBlock>(db, 1, entry);
        ASSERT_TRUE(read->ReadBlock()) << xml << Text(*read);
        EXPECT_FALSE(read->HasIDs());
        EXPECT_EQ(XJFX_BLOCK_NO_TYPE, read->GetMapToBlockType());
    }
}

TEST(XJFxResultValuesBlock, RetryAfterATruncatedEntryStartsAfresh)
{
    // The text form lets the test shorten an entry by whole lines.
    Database db(1);
    XJFxResultValuesBlock written(db.database, 4);
    const float v[3] = {1, 2, 3};
    const int ids[3] = {5, 6, 7};
    ASSERT_TRUE(written.SetResults(v, 3, ids));
    ASSERT_TRUE(written.WriteBlock());
    const std::string good = db.Get("ResultValues\\ResultValues0004-IDs.txt");
    // The description still promises three IDs, so an entry with two lines makes the read fail
    // while the values entry is intact.
    db.Put("ResultValues\\ResultValues0004-IDs.txt", "5\n6\n");
    XJRef<XJFxResultValuesBlock> read =
        Reader<XJFxResultValuesBlock>(db, 4, "ResultValues\\ResultValues0004.xml");
    EXPECT_FALSE(read->ReadBlock());
    db.Put("ResultValues\\ResultValues0004-IDs.txt", good);
    // The same object is read again after the entry is restored. Had the failed attempt left its
    // values in place and the retry appended to them, there would be more than three values here.
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ((std::vector<float>{1, 2, 3}), Floats(*read->GetScalarValues()));
    EXPECT_EQ((std::vector<int>{5, 6, 7}), Ints(*read->GetIDs()));
}

// ---------------------------------------------------------------------------
// Position results

TEST(XJFxPositionResultValuesBlock, RoundTripsOfScalarsAndVectors)
{
    for (int ascii : {0, 1})
    {
        Database db(ascii);
        XJFxPositionResultValuesBlock scalars(db.database, 1);
        scalars.SetMapToBlockID(2);
        scalars.SetGlobalPositions(false);
        scalars.SetVectorColor(10, 20, 30);
        scalars.SetScalingFactor(0.5f);
        ASSERT_TRUE(scalars.Allocate(2));
        // The setters take the element ID in different places: SetPosition and SetVectorValue take
        // it last, SetScalarValue between the index and the value. Swapping the two numbers still
        // compiles, because int and float convert into each other.
        scalars.SetPosition(0, XJVector(1, 2, 3), 4);
        // The items are filled out of order, and the index alone decides where they go. Item 0
        // ends up with ID 4 and value -1, item 1 with ID 6 and value 9.5.
        scalars.SetScalarValue(1, 6, 9.5f);
        scalars.SetPosition(1, XJVector(4, 5, 6), 6);
        scalars.SetScalarValue(0, 4, -1.0f);
        ASSERT_TRUE(scalars.WriteBlock()) << Text(scalars);
        const std::string xml = db.Get("PositionResultValues\\PositionResultValues0001.xml");
        // GlobalResults was not set above and appears as "true", and Dimension appears as 1, which
        // shows the defaults of a new block.
        EXPECT_TRUE(Contains(xml, "Dimension=\"1\" MapToBlockID=\"2\" GlobalPositions=\"false\" "
                                  "GlobalResults=\"true\" VectorColor=\"10 20 30\" "
                                  "ScalingFactor=\"0.500000\""))
            << xml;
        EXPECT_TRUE(Contains(xml, "<ElementIndices Filename=\"PositionResultValues\\"
                                  "PositionResultValues0001-PositionIDs"))
            << xml;

        XJFxPositionResultValuesBlock vectors(db.database, 2);
        vectors.SetDimension(3);
        // Block ID 0 counts as a valid mapping. A block whose mapping was not set at all is
        // refused when written, as the next test shows.
        vectors.SetMapToBlockID(0);
        ASSERT_TRUE(vectors.Allocate(1));
        vectors.SetVectorValue(0, XJVector(0, 0, 1), 3);
        // The second argument is the arrow type and the third the element ID, so 103 is what comes
        // back from the vector types.
        vectors.SetVectorType(0, 103, 3);
        ASSERT_TRUE(vectors.WriteBlock()) << Text(vectors);

        XJRef<XJFxPositionResultValuesBlock> s = Reader<XJFxPositionResultValuesBlock>(
            db, 1, "PositionResultValues\\PositionResultValues0001.xml");
        ASSERT_TRUE(s->ReadBlock()) << Text(*s);
        EXPECT_EQ(1, s->GetDimension());
        EXPECT_FALSE(s->GetGlobalPositions());
        // The colour is written as "10 20 30", and index 1 is the middle number.
        EXPECT_EQ(20, s->GetVectorColor()[1]);
        EXPECT_EQ(0.5f, s->GetScalingFactor());
        EXPECT_EQ((std::vector<int>{4, 6}), Ints(*s->GetElementIndices()));
        EXPECT_EQ((std::vector<float>{-1.0f, 9.5f}), Floats(*s->GetScalarResults()));
        EXPECT_EQ(6.0f, (*s->GetPositions())[1].z);

        XJRef<XJFxPositionResultValuesBlock> v = Reader<XJFxPositionResultValuesBlock>(
            db, 2, "PositionResultValues\\PositionResultValues0002.xml");
        ASSERT_TRUE(v->ReadBlock()) << Text(*v);
        EXPECT_EQ((std::vector<int>{103}), Ints(*v->GetVectorTypes()));
        EXPECT_EQ(1.0f, (*v->GetVectorResults())[0].z);
        // FreeData empties the arrays but leaves the array objects in place, so GetVectorTypes can
        // still be dereferenced after it.
        v->FreeData();
        EXPECT_EQ(0, v->GetVectorTypes()->GetNumItems());
        EXPECT_FALSE(v->IsDataLoaded());
    }
}

// Each refusal comes from a different check on the block itself: matching counts, a dimension that
// can be written, a mapping to an element block, and a nonzero size.
TEST(XJFxPositionResultValuesBlock, WritingRefusesInconsistentBlocks)
{
    Database db;
    XJFxPositionResultValuesBlock block(db.database, 1);
    block.SetDimension(3);
    block.SetMapToBlockID(1);
    ASSERT_TRUE(block.Allocate(4));
    // Allocate made four items; cutting the results to three leaves four IDs against three
    // vectors.
    block.GetVectorResults()->Resize(3, -1, true);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ("Num IDs differs from num. results", Text(block));
    EXPECT_EQ(1001, Code(block));
    // The counts are checked before anything is stored, so a refused write leaves no description
    // behind that a later scan could pick up.
    EXPECT_FALSE(db.Has("PositionResultValues\\PositionResultValues0001.xml"));

    XJFxPositionResultValuesBlock two(db.database, 2);
    // Dimension 2 is refused for writing, although the reader accepts a description with that
    // dimension and treats it as vectors.
    two.SetDimension(2);
    two.SetMapToBlockID(1);
    EXPECT_FALSE(two.WriteBlock());
    EXPECT_EQ("Result has illegal dimension.", Text(two));

    XJFxPositionResultValuesBlock unmapped(db.database, 3);
    EXPECT_FALSE(unmapped.WriteBlock());
    EXPECT_EQ("No map to block ID (element) specified.", Text(unmapped));
    EXPECT_FALSE(XJFxPositionResultValuesBlock(db.database, 4).Allocate(0));
}

// The references are checked in a fixed order: element indices, positions, the result values for
// the dimension, and then the vector types. The message names the first one missing.
TEST(XJFxPositionResultValuesBlock, ReadingNeedsEveryReferenceInOrder)
{
    Database db;
    db.Put("i.txt", "0\n1\n");
    db.Put("v.txt", "1 2 3\n4 5 6\n");
    db.Put("f.txt", "1\n2\n");
    const std::string indices = "<ElementIndices Filename=\"i.txt\" NumItems=\"2\"/>";
    const std::string positions = "<Positions Filename=\"v.txt\" NumItems=\"2\"/>";
    struct Case
    {
        std::string body;
        const char* text;
    };
    // The first case also names a scalar entry that does not exist, yet the error is about the
    // element indices, so these are checked first. The fourth case has no Dimension attribute and
    // is asked for vector values, unlike a new block, which starts with dimension 1.
    const Case cases[] = {
        {"Dimension=\"1\">" + positions + "<ScalarResult Filename=\"nothing.txt\"/>",
         "No element indices specified for position result values"},
        {"Dimension=\"1\">" + indices, "No positions specified for position result values"},
        {"Dimension=\"1\">" + indices + positions,
         "No scalar values specified for position result values"},
        {">" + indices + positions, "No vector values specified for position result values"},
        {"Dimension=\"2\">" + indices + positions +
             "<VectorResult Filename=\"v.txt\" "
             "NumItems=\"2\"/>",
         "No vector types specified for position result values"},
        {"Dimension=\"1\">" + indices + positions +
             "<ScalarResult Filename=\"f.txt\" "
             "NumItems=\"3\"/>",
         "Error reading position data"},
    };
    const char* entry = "PositionResultValues\\PositionResultValues0001.xml";
    for (const Case& c : cases)
    {
        // Each body starts inside the opening tag, so it supplies the rest of the attributes and
        // the closing bracket itself. That is how one case can leave Dimension out.
        db.Put(entry, "<PositionResultValues ID=\"1\" " + c.body + "</PositionResultValues>");
        XJRef<XJFxPositionResultValuesBlock> read = Reader<XJFxPositionResultValuesBlock>(db, 1, entry);
        EXPECT_FALSE(read->ReadBlock()) << c.body;
        EXPECT_EQ(c.text, Text(*read)) << c.body;
        // A missing reference has a code of its own, 1252. For data that cannot be read just the
        // text is checked.
        if (std::string(c.text) != "Error reading position data")
        {
            EXPECT_EQ(1252, Code(*read)) << c.body;
        }
    }
    // Dimension 2 reads as vectors.
    db.Put("t.txt", "1\n2\n");
    // Vector values and vector types are both given here, which is what the fifth case above
    // lacked.
    db.Put(entry, "<PositionResultValues ID=\"1\" Dimension=\"2\">" + indices + positions +
                      "<VectorResult Filename=\"v.txt\" NumItems=\"2\"/><VectorTypes "
                      "Filename=\"t.txt\" NumItems=\"2\"/></PositionResultValues>");
    XJRef<XJFxPositionResultValuesBlock> read = Reader<XJFxPositionResultValuesBlock>(db, 1, entry);
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ(2, read->GetVectorResults()->GetNumItems());
    EXPECT_EQ((std::vector<int>{1, 2}), Ints(*read->GetVectorTypes()));
}

// Element indices may be left out altogether. The check that the number of IDs equals the number
// of results does not refuse a block with no IDs and one result.
TEST(XJFxPositionResultValuesBlock, EmptyElementIndicesRoundTrip)
{
    for (int ascii : {0, 1})
    {
        Database db(ascii);
        XJFxPositionResultValuesBlock block(db.database, 5);
        block.SetMapToBlockID(1);
        // The arrays are filled directly instead of through Allocate and the setters, since those
        // would also create element indices.
        block.GetPositions()->SetGrow(0, XJVector(1, 1, 1));
        block.GetScalarResults()->SetGrow(0, 2.0f);
        ASSERT_TRUE(block.WriteBlock()) << Text(block);
        XJRef<XJFxPositionResultValuesBlock> read = Reader<XJFxPositionResultValuesBlock>(
            db, 5, "PositionResultValues\\PositionResultValues0005.xml");
        ASSERT_TRUE(read->ReadBlock()) << Text(*read);
        EXPECT_EQ(0, read->GetElementIndices()->GetNumItems());
        EXPECT_EQ((std::vector<float>{2.0f}), Floats(*read->GetScalarResults()));
    }
}

// Here the element indices and positions are intact and just the scalar entry is cut short, so a
// failed read may already have filled other arrays by the time it stops.
TEST(XJFxPositionResultValuesBlock, RetryAfterATruncatedEntryStartsAfresh)
{
    Database db(1);
    XJFxPositionResultValuesBlock block(db.database, 2);
    block.SetMapToBlockID(1);
    ASSERT_TRUE(block.Allocate(2));
    block.SetScalarValue(0, 5, 1.0f);
    block.SetScalarValue(1, 6, 2.0f);
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
    // Each array has its own entry, named after the block with a suffix for its role. The text
    // form makes it one value per line.
    const char* scalars = "PositionResultValues\\PositionResultValues0002-ScalarResult.txt";
    const std::string good = db.Get(scalars);
    db.Put(scalars, "1\n");
    XJRef<XJFxPositionResultValuesBlock> read = Reader<XJFxPositionResultValuesBlock>(
        db, 2, "PositionResultValues\\PositionResultValues0002.xml");
    EXPECT_FALSE(read->ReadBlock());
    EXPECT_EQ("Error reading position data", Text(*read));
    db.Put(scalars, good);
    // The second read has to start from empty arrays. Leftovers of the first would show as four
    // indices or positions instead of two.
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ((std::vector<int>{5, 6}), Ints(*read->GetElementIndices()));
    EXPECT_EQ(2, read->GetPositions()->GetNumItems());
    EXPECT_EQ((std::vector<float>{1.0f, 2.0f}), Floats(*read->GetScalarResults()));
}

TEST(XJFxArrowTypes, NamesBothWays)
{
    // The names are matched letter for letter: this spelling gives 101 and is also what the code
    // is written as, while "SYMMETRIC_ARROW" gives 999. Changing the table would change which
    // archives can be read.
    EXPECT_EQ(101, XJFxArrowTypeFromName("SYMMERRIC_ARROW"));
    EXPECT_STREQ("SYMMERRIC_ARROW", ~XJFxArrowTypeName(101));
    EXPECT_EQ(999, XJFxArrowTypeFromName("SYMMETRIC_ARROW"));
    EXPECT_STREQ("UNKNOWN", ~XJFxArrowTypeName(5));
    // Case is ignored, but surrounding blanks are not trimmed, so the same name with a leading
    // space is unknown.
    EXPECT_EQ(1, XJFxArrowTypeFromName("normal_arrow"));
    EXPECT_EQ(999, XJFxArrowTypeFromName(" NORMAL_ARROW"));
    // Every listed code has to survive the way to its name and back, which also shows that no two
    // of them share a name.
    for (int code : {1, 2, 3, 4, 101, 102, 103, 104, 105})
        EXPECT_EQ(code, XJFxArrowTypeFromName(XJFxArrowTypeName(code)));
}

// ---------------------------------------------------------------------------
// Transformations

TEST(XJFxTransformationBlocks, RoundTripAndLookups)
{
    Database db;
    XJMatrix4 m;
    m.SetIdentity();
    // The matrix is stored by columns and written by rows. Element 12 is row 1, column 4, and so
    // ends the Row1 text; element 1 is row 2, column 1. Two unsymmetric values make a transposed
    // read or write visible.
    m.m[12] = 5.0f;
    m.m[1] = 0.25f;
    XJFxTransformationResultValuesBlock values(db.database, 1);
    values.SetMatrix(m);
    values.SetMapToBlockID(3);
    values.SetMapToBlockType(XJFX_BLOCK_INDEXED_FACE_SET);
    ASSERT_TRUE(values.WriteBlock()) << Text(values);
    const std::string xml =
        db.Get("TransformationResultValues\\TransformationResultValues0001.xml");
    EXPECT_TRUE(Contains(xml, "<Row1>1.000000 0.000000 0.000000 5.000000</Row1>")) << xml;
    EXPECT_TRUE(Contains(xml, "MapToBlockType=\"IndexedFaceSet\"")) << xml;

    XJFxTransformationResultsBlock results(db.database, 2);
    results.SetName("Rigid");
    // The result ID 8 differs from the block ID 2 on purpose, so the lookups further down show
    // which of the two is searched.
    results.SetResultID(8);
    results.AddState(NewState(1, {1}));
    results.AddState(NewState(-1, {}));
    ASSERT_TRUE(results.WriteBlock()) << Text(results);
    XJFxResultBlock result(db.database, 1);
    result.SetResultType(2);
    result.SetResultID(XJResultID(4, 0));
    ASSERT_TRUE(result.WriteBlock());
    // The table of contents is written after the blocks so that it can list them for the second
    // database.
    ASSERT_TRUE(db.database->WriteTOC());

    // A second database on the same archive starts without any blocks in memory, so whatever it
    // finds was parsed from the stored entries.
    XJFxDatabase parsed(&db.access);
    ASSERT_TRUE(parsed.Parse("Database001\\Database.xml", nullptr)) << Text(parsed);
    XJFxTransformationResultsBlock* found = parsed.FindTransformationResultsBlock(8);
    ASSERT_NE(nullptr, found);
    EXPECT_STREQ("Rigid", ~found->GetName());
    // 2 is the block ID, not the result ID, and therefore finds nothing.
    EXPECT_EQ(nullptr, parsed.FindTransformationResultsBlock(2));
    // Type, result ID and section all have to match: another type or section 1 instead of 0 gives
    // null.
    EXPECT_NE(nullptr, parsed.FindResultBlock(2, XJResultID(4, 0)));
    EXPECT_EQ(nullptr, parsed.FindResultBlock(1, XJResultID(4, 0)));
    EXPECT_EQ(nullptr, parsed.FindResultBlock(2, XJResultID(4, 1)));
    ASSERT_TRUE(found->ReadBlock()) << Text(*found);
    ASSERT_EQ(2, found->GetNumStates());
    // By equality only: state 3 does not fall back to the entry of -1.
    EXPECT_EQ(nullptr, found->FindState(3));
    // The entry with ID -1 can be found, but just by asking for -1. This differs from the
    // FindState of the result block, where a sole entry with that ID serves every state.
    EXPECT_EQ(found->GetState(1), found->FindState(-1));
    EXPECT_EQ((std::vector<int>{1}), Ints(found->FindState(1)->BlockIDs));
    found->FreeData();
    EXPECT_EQ(0, found->GetNumStates());
    ASSERT_TRUE(found->ReadBlock());
    EXPECT_EQ(2, found->GetNumStates());

    // FindBlock returns the general block type, so the cast also checks that parsing created the
    // class that belongs to this block type.
    auto* v = dynamic_cast<XJFxTransformationResultValuesBlock*>(
        parsed.FindBlock(XJFX_BLOCK_TRANSFORMATION_RESULT_VALUES, 1));
    ASSERT_NE(nullptr, v);
    ASSERT_TRUE(v->ReadBlock());
    EXPECT_EQ(5.0f, v->GetMatrix()->m[12]);
    EXPECT_EQ(0.25f, v->GetMatrix()->m[1]);
    EXPECT_EQ(XJFX_BLOCK_INDEXED_FACE_SET, v->GetMapToBlockType());
    // FreeData leaves this block loaded, unlike the result values blocks, which have to be read
    // again after it.
    v->FreeData();
    EXPECT_TRUE(v->IsDataLoaded());
}

TEST(XJFxTransformationBlocks, MissingRowsAndTypes)
{
    Database db;
    const char* entry = "TransformationResultValues\\TransformationResultValues0001.xml";
    // Row1 and Row3 are given, Row2 and Row4 are not. The numbers in a row run across the columns,
    // so the last 1 of Row1 lands in element 12 and the 3 of Row3 in element 10.
    db.Put(entry, "<TransformationResultValues ID=\"1\" MapToBlockType=\"Nodes\"><Row1>2 0 0 1"
                  "</Row1><Row3>0 0 3 0</Row3></TransformationResultValues>");
    XJRef<XJFxTransformationResultValuesBlock> read =
        Reader<XJFxTransformationResultValuesBlock>(db, 1, entry);
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    // "Nodes" is a known type with the value 0, which is not the same as XJFX_BLOCK_NO_TYPE, the
    // result when the attribute is missing.
    EXPECT_EQ(0, read->GetMapToBlockType());
    EXPECT_EQ(-1, read->GetMapToBlockID());
    const XJMatrix4& m = *read->GetMatrix();
    // Row 2 keeps the identity's row.
    EXPECT_EQ(0.0f, m.m[1]);
    EXPECT_EQ(1.0f, m.m[5]);
    EXPECT_EQ(0.0f, m.m[13]);
    EXPECT_EQ(2.0f, m.m[0]);
    EXPECT_EQ(1.0f, m.m[12]);
    EXPECT_EQ(3.0f, m.m[10]);

    // Without any rows the read still succeeds and the matrix is the identity, so element 15 is 1.
    db.Put(entry, "<TransformationResultValues ID=\"1\"/>");
    XJRef<XJFxTransformationResultValuesBlock> bare =
        Reader<XJFxTransformationResultValuesBlock>(db, 1, entry);
    ASSERT_TRUE(bare->ReadBlock());
    EXPECT_EQ(XJFX_BLOCK_NO_TYPE, bare->GetMapToBlockType());
    XJMatrix4* p = nullptr;
    // A null output pointer is refused instead of being written through.
    EXPECT_FALSE(bare->GetMatrix(nullptr));
    ASSERT_TRUE(bare->GetMatrix(&p));
    EXPECT_EQ(1.0f, p->m[15]);

    db.Put("TransformationResults\\TransformationResults0002.xml", "<Results ID=\"2\"/>");
    XJRef<XJFxTransformationResultsBlock> wrong = Reader<XJFxTransformationResultsBlock>(
        db, 2, "TransformationResults\\TransformationResults0002.xml");
    EXPECT_FALSE(wrong->ReadMetaData());
    EXPECT_EQ(1256, Code(*wrong));
    EXPECT_TRUE(wrong->ReadMetaData());
}

// ---------------------------------------------------------------------------
// State info

TEST(XJFxStateInfoBlock, RoundTripWithExportInfo)
{
    Database db;
    XJFxStateInfoBlock written(db.database, 1);
    XJFxStateInfoEntry* a = new XJFxStateInfoEntry;
    a->ID = 3;
    a->Name = "Load 3";
    a->RefValue = 2.5f;
    a->RefType = 2;
    a->ParentID = 1;
    a->Group = true;
    a->PolygonModel = false;
    a->FirstOrderNodesOnly = true;
    a->VisibleSetIDs.Add(4);
    // Part flags are stored as whole numbers and not reduced to true or false, which the value 3
    // checks.
    a->PartFlags.Add(1);
    a->PartFlags.Add(0);
    a->PartFlags.Add(3);
    ASSERT_TRUE(written.AddState(a));
    // The second entry keeps its defaults apart from a reference type that has no name. It is
    // written as "Unknown", and its unset reference value as "Undefined".
    XJFxStateInfoEntry* b = new XJFxStateInfoEntry;
    b->RefType = 7;
    ASSERT_TRUE(written.AddState(b));
    ASSERT_TRUE(written.WriteBlock()) << Text(written);
    const std::string xml = db.Get("StateInfo\\StateInfo0001.xml");
    EXPECT_TRUE(Contains(xml, "ID=\"3\" Name=\"Load 3\" RefValue=\"2.500000\" "
                              "RefType=\"LoadCase\" ParentID=\"1\" Group=\"true\""))
        << xml;
    // The indentation is part of the expected text, so a change to the layout of the XML writer
    // shows here too.
    EXPECT_TRUE(Contains(xml, "<PartFlags>\n\t\t\t\t<Value0>1</Value0>\n"
                              "\t\t\t\t<Value1>0</Value1>\n\t\t\t\t<Value2>3</Value2>\n"
                              "\t\t\t</PartFlags>"))
        << xml;
    EXPECT_TRUE(Contains(xml, "RefValue=\"Undefined\" RefType=\"Unknown\"")) << xml;

    XJRef<XJFxStateInfoBlock> read = Reader<XJFxStateInfoBlock>(db, 1, "StateInfo\\StateInfo0001.xml");
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    ASSERT_EQ(2, read->GetNumStates());
    XJFxStateInfoEntry* s = read->FindState(3);
    ASSERT_NE(nullptr, s);
    EXPECT_STREQ("Load 3", ~s->Name);
    EXPECT_EQ(2, s->RefType);
    EXPECT_TRUE(s->Group);
    EXPECT_FALSE(s->PolygonModel);
    EXPECT_TRUE(s->FirstOrderNodesOnly);
    EXPECT_EQ((std::vector<int>{1, 0, 3}), Ints(s->PartFlags));
    EXPECT_EQ((std::vector<int>{4}), Ints(s->VisibleSetIDs));
    // "Undefined" is read back as the largest float, the value that stands for no reference value
    // in memory.
    EXPECT_EQ(3.4028235e38f, read->GetState(1)->RefValue);
    // Unnamed types do not keep their number: 7 was written as "Unknown", and that name reads as
    // 3.
    EXPECT_EQ(3, read->GetState(1)->RefType);
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());
    read->FreeData();
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());
}

TEST(XJFxStateInfoBlock, CraftedStates)
{
    Database db;
    // The four states cover a type name in lower case, one with a blank that matches no name, a
    // state without ID, and an ID used twice.
    db.Put("StateInfo\\StateInfo0001.xml",
           "<StateInfo ID=\"1\"><State ID=\"1\" RefType=\"loadcase\"/><State ID=\"2\" "
           "RefType=\"Load Case\" RefValue=\"Undefined\"/><State RefType=\"FREQUENCY\"/>"
           "<State ID=\"1\" RefType=\"Other\" Group=\"on\"/></StateInfo>");
    XJRef<XJFxStateInfoBlock> read = Reader<XJFxStateInfoBlock>(db, 1, "StateInfo\\StateInfo0001.xml");
    // Entries added before a read do not stay.
    read->AddState(new XJFxStateInfoEntry);
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    // The four states are those of the description. A fifth would be the entry added before the
    // read.
    ASSERT_EQ(4, read->GetNumStates());
    EXPECT_EQ(2, read->GetState(0)->RefType);
    EXPECT_EQ(3, read->GetState(1)->RefType);
    EXPECT_EQ(3.4028235e38f, read->GetState(1)->RefValue);
    EXPECT_EQ(1, read->GetState(2)->RefType);
    // A state without an ID attribute is kept and gets -1.
    EXPECT_EQ(-1, read->GetState(2)->ID);
    EXPECT_EQ(3, read->GetState(3)->RefType);
    // "on" counts as true for a flag.
    EXPECT_TRUE(read->GetState(3)->Group);
    // No export info: the options of a new entry.
    EXPECT_TRUE(read->GetState(0)->PolygonModel);
    EXPECT_FALSE(read->GetState(0)->VisiblePartsOnly);
    EXPECT_FALSE(read->GetState(0)->FirstOrderNodesOnly);
    // With two states of ID 1, the first in document order is found.
    EXPECT_EQ(read->GetState(0), read->FindState(1));
    EXPECT_EQ(nullptr, read->FindState(9));

    // The root element is right but the ID is 3 where the block expects 2. The mismatch fails the
    // read, so an entry filed under the wrong number is not taken for another block.
    db.Put("StateInfo\\StateInfo0002.xml", "<StateInfo ID=\"3\"/>");
    XJRef<XJFxStateInfoBlock> wrong = Reader<XJFxStateInfoBlock>(db, 2, "StateInfo\\StateInfo0002.xml");
    EXPECT_FALSE(wrong->ReadBlock());
    EXPECT_EQ(1256, Code(*wrong));
}

// ---------------------------------------------------------------------------
// Sets

TEST(XJFxSetBlock, GroupsTotalsAndFiles)
{
    Database db;
    XJFxSetBlock block(db.database, 2);
    // A new set without items reports the largest int, not 0. Once items have been added, the
    // count is the sum over the groups, so this value must not be used as a size.
    EXPECT_EQ(2147483647, block.GetTotalNumItems());
    // The refused type leaves the previous one in place, which is 4 for a new set.
    EXPECT_FALSE(block.SetItemType(1));
    EXPECT_EQ(4, block.GetItemType());
    const int a[3] = {1, 2, 3};
    const int b[4] = {7, 8, 9, 10};
    ASSERT_TRUE(block.AddItems(a, 3, 5));
    ASSERT_TRUE(block.AddItems(b, 4, 6));
    // The item joins the existing group of block 5, although the group of block 6 was added in
    // between. There are still two groups, and the total is 3 + 4 + 1 = 8.
    ASSERT_TRUE(block.AddItem(4, 5));
    ASSERT_EQ(2, block.GetNumItemGroups());
    EXPECT_EQ((std::vector<int>{1, 2, 3, 4}), Ints(block.GetItemGroup(0)->Items));
    EXPECT_EQ(6, block.GetItemGroup(1)->BlockID);
    EXPECT_EQ(XJFX_BLOCK_ELEMENTS, block.GetItemGroup(1)->BlockType);
    EXPECT_EQ(8, block.GetTotalNumItems());
    // A group without items: no file.
    ASSERT_TRUE(block.AddItems(nullptr, 0, 9));
    // A group after the empty one shows how files are numbered. It also brings the total to 9.
    ASSERT_TRUE(block.AddItem(11, 12));
    block.SetSetID(4);
    block.SetName("Welds");
    ASSERT_TRUE(block.WriteBlock()) << Text(block);
    const std::string xml = db.Get("Set\\Set0002.xml");
    EXPECT_TRUE(Contains(xml, "SetID=\"4\" Name=\"Welds\" ItemsSpecifiedAsIDs=\"false\" "
                              "TotalNumItems=\"9\" ItemType=\"Element\""))
        << xml;
    EXPECT_TRUE(Contains(xml, "<Items BlockID=\"9\" BlockType=\"Elements\" />")) << xml;
    // The number in the file name is the position of the group counted from 1, not a running count
    // of files. The empty third group leaves a gap, so the fourth group is still in 0004.
    EXPECT_TRUE(db.Has("Set\\Set0002-0002.dat"));
    EXPECT_FALSE(db.Has("Set\\Set0002-0003.dat"));
    EXPECT_TRUE(db.Has("Set\\Set0002-0004.dat"));

    XJRef<XJFxSetBlock> read = Reader<XJFxSetBlock>(db, 2, "Set\\Set0002.xml");
    ASSERT_TRUE(read->ReadMetaData());
    EXPECT_EQ(4, read->GetSetID());
    // The metadata includes the set ID but no groups; these arrive with ReadBlock.
    EXPECT_EQ(0, read->GetNumItemGroups());
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    ASSERT_EQ(4, read->GetNumItemGroups());
    EXPECT_EQ((std::vector<int>{7, 8, 9, 10}), Ints(read->GetItemGroup(1)->Items));
    EXPECT_EQ(0, read->GetItemGroup(2)->Items.GetNumItems());
    EXPECT_EQ(9, read->GetTotalNumItems());

    XJFxSetBlock other(db.database, 3);
    ASSERT_TRUE(other.SetItemType(4));
    other.AddItem(1, 1);
    other.AddItem(1, 2);
    other.AddItem(1, 3);
    XJFxDatabase* text = db.database;
    // The data form can be switched on an open database and applies to blocks written from then
    // on. The third group holds the single item 1, hence one line of text.
    text->SetWriteASCII(1);
    ASSERT_TRUE(other.WriteBlock());
    EXPECT_EQ("1\n", db.Get("Set\\Set0003-0003.txt"));
}

TEST(XJFxSetBlock, TotalsReadAndComputed)
{
    Database db;
    db.Put("Set\\Set0001.xml", "<Set ID=\"1\"/>");
    XJRef<XJFxSetBlock> read = Reader<XJFxSetBlock>(db, 1, "Set\\Set0001.xml");
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    // A description without a total gives 0 after reading, in contrast to the largest int of a set
    // that was just created.
    EXPECT_EQ(0, read->GetTotalNumItems());
    XJFxSetBlock counted(nullptr, 1);
    const int v[7] = {1, 2, 3, 4, 5, 6, 7};
    counted.AddItems(v, 3, 1);
    counted.AddItems(v + 3, 4, 2);
    EXPECT_EQ(7, counted.GetTotalNumItems());
    // A total set explicitly takes precedence over the computed one, even when it is 0 and the
    // groups hold seven items.
    counted.SetTotalNumItems(0);
    EXPECT_EQ(0, counted.GetTotalNumItems());
}

// Nodes and other kinds are refused on two levels, by the item type of the set and by the block
// type of each group.
TEST(XJFxSetBlock, OnlyElementSets)
{
    Database db;
    struct Case
    {
        const char* xml;
        bool ok;
    };
    db.Put("s.txt", "3\n4\n");
    // The item type is trimmed and compared without regard to case. The last two cases give no
    // item type, which is allowed as such, so they are refused because the group names "Nodes" or
    // no block type.
    const Case cases[] = {
        {"<Set ID=\"1\" ItemType=\" ELEMENT \"><Items BlockID=\"2\" BlockType=\"Elements\">"
         "<File Filename=\"s.txt\" NumItems=\"2\"/></Items></Set>",
         true},
        {"<Set ID=\"1\" ItemType=\"Node\"/>", false},
        {"<Set ID=\"1\"><Items BlockID=\"2\" BlockType=\"Nodes\"/></Set>", false},
        {"<Set ID=\"1\"><Items BlockID=\"2\"/></Set>", false},
    };
    for (const Case& c : cases)
    {
        db.Put("Set\\Set0001.xml", c.xml);
        XJRef<XJFxSetBlock> read = Reader<XJFxSetBlock>(db, 1, "Set\\Set0001.xml");
        EXPECT_EQ(c.ok, read->ReadBlock()) << c.xml;
        if (!c.ok)
        {
            EXPECT_EQ(1251, Code(*read)) << c.xml;
            EXPECT_EQ("Only element sets are supported", Text(*read)) << c.xml;
        }
        else
            EXPECT_EQ((std::vector<int>{3, 4}), Ints(read->GetItemGroup(0)->Items));
    }
    // The item type is an attribute of the root, so an unsupported set is already refused when the
    // metadata is read, before any group is looked at.
    db.Put("Set\\Set0001.xml", "<Set ID=\"1\" ItemType=\"Node\"/>");
    XJRef<XJFxSetBlock> meta = Reader<XJFxSetBlock>(db, 1, "Set\\Set0001.xml");
    EXPECT_FALSE(meta->ReadMetaData());
    EXPECT_EQ(1251, Code(*meta));
}

TEST(XJFxSetBlock, RetryAfterATruncatedEntryHoldsEachGroupOnce)
{
    Database db(1);
    XJFxSetBlock block(db.database, 1);
    block.AddItem(1, 1);
    block.AddItem(2, 2);
    ASSERT_TRUE(block.WriteBlock());
    // The second group names an entry that is now empty, while the first one can be read. A failed
    // read may therefore already hold one group.
    db.Put("Set\\Set0001-0002.txt", "");
    XJRef<XJFxSetBlock> read = Reader<XJFxSetBlock>(db, 1, "Set\\Set0001.xml");
    EXPECT_FALSE(read->ReadBlock());
    EXPECT_EQ("Error reading set data", Text(*read));
    db.Put("Set\\Set0001-0002.txt", "2\n");
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    // The retry has to give two groups; three would mean that the first one was kept from the
    // failed read.
    EXPECT_EQ(2, read->GetNumItemGroups());
}

// ---------------------------------------------------------------------------
// Plots

TEST(XJFx2DPlotDataBlock, CurvesRoundTripEvenEmpty)
{
    for (int ascii : {0, 1})
    {
        Database db(ascii);
        XJFx2DPlotDataBlock block(db.database, 7);
        block.SetName("Curve");
        // Creates three variables at once. The third gets no name and no values, so it checks that
        // an empty curve is written and read as such.
        ASSERT_TRUE(block.SetNumVariables(3));
        block.GetVariable(0)->Name = "X Values";
        block.GetVariable(0)->ID = 1;
        block.GetVariable(0)->Values.SetGrow(0, 0.5f);
        // The largest float marks an undefined value; the text form stores it as UNDEF and reads
        // it back as the same float.
        block.GetVariable(0)->Values.SetGrow(1, 3.4028235e38f);
        block.GetVariable(1)->Name = "Y Values";
        block.GetVariable(1)->Values.SetGrow(0, 2.0f);
        block.GetVariable(1)->Values.SetGrow(1, -1.0f);
        // The valid indices are 0 to 2; one step outside on either side gives null.
        EXPECT_EQ(nullptr, block.GetVariable(-1));
        EXPECT_EQ(nullptr, block.GetVariable(3));
        ASSERT_TRUE(block.WriteBlock()) << Text(block);
        const std::string ext = ascii ? ".txt" : ".dat";
        // Files are numbered from 1, so the variable with index 1 is in 0002.
        EXPECT_TRUE(db.Has("Plot2D\\Plot2D0007-0002" + ext));
        if (ascii)
        {
            EXPECT_EQ("0.5\nUNDEF\n", db.Get("Plot2D\\Plot2D0007-0001.txt"));
        }

        XJRef<XJFx2DPlotDataBlock> read = Reader<XJFx2DPlotDataBlock>(db, 7, "Plot2D\\Plot2D0007.xml");
        ASSERT_TRUE(read->ReadBlock()) << Text(*read);
        EXPECT_STREQ("Curve", ~read->GetName());
        ASSERT_EQ(3, read->GetNumVariables());
        EXPECT_EQ((std::vector<float>{0.5f, 3.4028235e38f}), Floats(read->GetVariable(0)->Values));
        EXPECT_EQ((std::vector<float>{2.0f, -1.0f}), Floats(read->GetVariable(1)->Values));
        // No ID was set for this variable, and -1 comes back.
        EXPECT_EQ(-1, read->GetVariable(1)->ID);
        EXPECT_EQ(0, read->GetVariable(2)->Values.GetNumItems());
        ASSERT_TRUE(read->ReadBlock());
        EXPECT_EQ(3, read->GetNumVariables());
        read->FreeData();
        // FreeData removes the variables themselves and not just their values, so pointers from
        // GetVariable must not be used after it.
        EXPECT_EQ(0, read->GetNumVariables());
        ASSERT_TRUE(read->ReadBlock());
        EXPECT_EQ(3, read->GetNumVariables());
    }
}

TEST(XJFx2DPlotDataBlock, CraftedVariables)
{
    Database db;
    db.Put("p.txt", "1\n2\n");
    const char* entry = "Plot2D\\Plot2D0001.xml";
    // The first variable is complete, while the second gives no item count for its file and makes
    // the read fail after the first was handled.
    db.Put(entry, "<Plot2D ID=\"1\"><Variable><File Filename=\"p.txt\" NumItems=\"2\"/>"
                  "</Variable><Variable Name=\"b\" ID=\"x\"><File Filename=\"p.txt\"/></Variable>"
                  "</Plot2D>");
    XJRef<XJFx2DPlotDataBlock> read = Reader<XJFx2DPlotDataBlock>(db, 1, entry);
    EXPECT_FALSE(read->ReadBlock());
    EXPECT_EQ("Error reading plot data", Text(*read));
    EXPECT_FALSE(read->IsDataLoaded());
    db.Put(entry, "<Plot2D ID=\"1\"><Variable><File Filename=\"p.txt\" NumItems=\"2\"/>"
                  "</Variable><Variable Name=\"b\" ID=\"x\"><File Filename=\"p.txt\" "
                  "NumItems=\"2\"/></Variable></Plot2D>");
    // The same object reads the corrected description, with both counts now given as 2.
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    // Each variable once, although the failed read had appended the first.
    ASSERT_EQ(2, read->GetNumVariables());
    EXPECT_EQ(-1, read->GetVariable(0)->ID);
    EXPECT_STREQ("", ~read->GetVariable(0)->Name);
    // An ID that is not a number does not fail the read; it gives -1, as a missing one does.
    EXPECT_EQ(-1, read->GetVariable(1)->ID);

    // A variable without a File element is an error with its own code, whereas a plot without any
    // variables, below, is valid and counts as loaded.
    db.Put(entry, "<Plot2D ID=\"1\"><Variable Name=\"a\"/></Plot2D>");
    XJRef<XJFx2DPlotDataBlock> bare = Reader<XJFx2DPlotDataBlock>(db, 1, entry);
    EXPECT_FALSE(bare->ReadBlock());
    EXPECT_EQ(1252, Code(*bare));
    EXPECT_EQ("No data file specified for plot", Text(*bare));

    db.Put(entry, "<Plot2D ID=\"1\" Name=\"none\"/>");
    XJRef<XJFx2DPlotDataBlock> empty = Reader<XJFx2DPlotDataBlock>(db, 1, entry);
    ASSERT_TRUE(empty->ReadBlock());
    EXPECT_EQ(0, empty->GetNumVariables());
    EXPECT_TRUE(empty->IsDataLoaded());
}

// ---------------------------------------------------------------------------
// Precomputed items

TEST(XJFxPrecomputedItemBlock, RoundTripOfEveryKind)
{
    Database db;
    XJFxPrecomputedItemBlock plane(db.database, 1);
    plane.SetItemType(XJFX_PRECOMPUTED_CUTPLANE);
    plane.SetItemID(2);
    plane.SetCaseID(3);
    XJFxPrecomputedItemState* s = new XJFxPrecomputedItemState;
    s->ID = 4;
    s->GridNodeBlockID = 5;
    s->NumI = 6;
    s->NumJ = 7;
    s->GridVectorResultBlockID = 8;
    // Belongs to a field that a cutplane does not store. It is left out of the description and
    // comes back as -1.
    s->TimeResultBlockID = 9;
    XJFxPrecomputedItemPart* p = new XJFxPrecomputedItemPart;
    p->IFSBlockID = 10;
    // 99 is written as "Unknown" and read back as 99, while a part left at its defaults comes back
    // with 1.
    p->FringesResultMapping = 99;
    ASSERT_TRUE(s->AddPart(p));
    s->AddPart(new XJFxPrecomputedItemPart);
    ASSERT_TRUE(plane.AddState(s));
    // This state has grid sizes but no grid node block. No Grid element is written for it, so NumI
    // reads as -1 rather than 3.
    XJFxPrecomputedItemState* noGrid = new XJFxPrecomputedItemState;
    noGrid->NumI = 3;
    noGrid->NumJ = 3;
    plane.AddState(noGrid);
    ASSERT_TRUE(plane.WriteBlock()) << Text(plane);
    const std::string xml = db.Get("PrecomputedItem\\PrecomputedItem0001.xml");
    EXPECT_TRUE(Contains(xml, "ItemType=\"Cutplane\" ItemID=\"2\" CaseID=\"3\"")) << xml;
    EXPECT_TRUE(Contains(xml, "FringesResultMapping=\"Unknown\"")) << xml;
    EXPECT_TRUE(Contains(xml, "<Grid NodeBlockID=\"5\" NumI=\"6\" NumJ=\"7\" "
                              "ComputedResultBlockID=\"-1\" ScalarResultBlockID=\"-1\" "
                              "VectorResultBlockID=\"8\" />"))
        << xml;
    EXPECT_EQ(std::string::npos, xml.find("NumI=\"3\"")) << xml;
    EXPECT_EQ(std::string::npos, xml.find("ParticleTrace")) << xml;

    XJFxPrecomputedItemBlock trace(db.database, 2);
    trace.SetItemType(XJFX_PRECOMPUTED_PARTICLETRACE);
    XJFxPrecomputedItemState* t = new XJFxPrecomputedItemState;
    t->PositionNodeBlockID = 1;
    // Block ID 0 is a real ID and is written; -1 is what stands for none.
    t->TraceVectorResultBlockID = 0;
    // The item is a particle trace, so the grid block set here does not reach the XML.
    t->GridNodeBlockID = 3;
    trace.AddState(t);
    ASSERT_TRUE(trace.WriteBlock());
    const std::string txml = db.Get("PrecomputedItem\\PrecomputedItem0002.xml");
    EXPECT_TRUE(Contains(txml, "<ParticleTrace PositionNodeBlockID=\"1\" "
                               "VectorResultBlockID=\"0\" />"))
        << txml;
    EXPECT_EQ(std::string::npos, txml.find("Grid")) << txml;

    XJRef<XJFxPrecomputedItemBlock> read =
        Reader<XJFxPrecomputedItemBlock>(db, 1, "PrecomputedItem\\PrecomputedItem0001.xml");
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ(2, read->GetItemID());
    EXPECT_EQ(3, read->GetCaseID());
    ASSERT_EQ(2, read->GetNumStates());
    XJFxPrecomputedItemState* r = read->FindState(4);
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(6, r->NumI);
    EXPECT_EQ(8, r->GridVectorResultBlockID);
    // The time result was set to 9 before writing, but a cutplane does not carry it.
    EXPECT_EQ(-1, r->TimeResultBlockID);
    ASSERT_EQ(2, r->Parts.GetNumItems());
    EXPECT_EQ(99, r->Parts[0]->FringesResultMapping);
    EXPECT_EQ(10, r->Parts[0]->IFSBlockID);
    EXPECT_EQ(1, r->Parts[1]->FringesResultMapping);
    EXPECT_EQ(-1, read->GetState(1)->NumI);
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());
    read->FreeData();
    ASSERT_TRUE(read->ReadBlock());
    EXPECT_EQ(2, read->GetNumStates());

    XJRef<XJFxPrecomputedItemBlock> rt =
        Reader<XJFxPrecomputedItemBlock>(db, 2, "PrecomputedItem\\PrecomputedItem0002.xml");
    ASSERT_TRUE(rt->ReadBlock());
    EXPECT_EQ(1, rt->GetState(0)->PositionNodeBlockID);
    EXPECT_EQ(-1, rt->GetState(0)->TimeResultBlockID);
    EXPECT_EQ(0, rt->GetState(0)->TraceVectorResultBlockID);
}

TEST(XJFxPrecomputedItemBlock, CraftedItems)
{
    // Names match in any case, but a blank inside the name makes it unknown, as does an empty
    // name.
    EXPECT_EQ(XJFX_PRECOMPUTED_ISOVOLUME, XJFxPrecomputedItemTypeFromName("isovolume"));
    EXPECT_EQ(XJFX_PRECOMPUTED_ISOVOLUME, XJFxPrecomputedItemTypeFromName("ISOVOLUME"));
    EXPECT_EQ(XJFX_PRECOMPUTED_UNKNOWN, XJFxPrecomputedItemTypeFromName("Iso Volume"));
    EXPECT_EQ(XJFX_PRECOMPUTED_UNKNOWN, XJFxPrecomputedItemTypeFromName(""));
    EXPECT_STREQ("Unknown", ~XJFxPrecomputedItemTypeName(9));
    // Going from type to name and back must give the same number for each type from 0 to 4.
    for (int type = 0; type <= 4; ++type)
        EXPECT_EQ(type, XJFxPrecomputedItemTypeFromName(XJFxPrecomputedItemTypeName(type)));

    Database db;
    const char* entry = "PrecomputedItem\\PrecomputedItem0001.xml";
    // The item is an isosurface, but its state carries a Grid and a ParticleTrace element. The
    // read succeeds without taking anything from either, so the grid block, NumI and the position
    // block stay -1 despite the numbers given.
    db.Put(entry, "<PrecomputedItem ID=\"1\" ItemType=\"isosurface\" ItemID=\"z\"><State ID=\"-1\">"
                  "<Grid NodeBlockID=\"4\" NumI=\"2\"/><ParticleTrace PositionNodeBlockID=\"4\"/>"
                  "<Part FringesResultMapping=\"element\"/></State></PrecomputedItem>");
    XJRef<XJFxPrecomputedItemBlock> read = Reader<XJFxPrecomputedItemBlock>(db, 1, entry);
    read->AddState(new XJFxPrecomputedItemState);
    ASSERT_TRUE(read->ReadBlock()) << Text(*read);
    EXPECT_EQ(XJFX_PRECOMPUTED_ISOSURFACE, read->GetItemType());
    EXPECT_EQ(-1, read->GetItemID());
    // One state, the one of the description; the state added before the read is gone.
    ASSERT_EQ(1, read->GetNumStates());
    XJFxPrecomputedItemState* s = read->GetState(0);
    EXPECT_EQ(-1, s->GridNodeBlockID);
    EXPECT_EQ(-1, s->NumI);
    EXPECT_EQ(-1, s->PositionNodeBlockID);
    EXPECT_EQ(2, s->Parts[0]->FringesResultMapping);
    // The only state, of ID -1, serves every state.
    EXPECT_EQ(s, read->FindState(1));
    EXPECT_EQ(s, read->FindState(7));

    // With two states the fallback no longer applies: 7 finds nothing, and the state with ID -1 is
    // found just by that ID.
    XJFxPrecomputedItemBlock two(nullptr, 1);
    XJFxPrecomputedItemState* a = new XJFxPrecomputedItemState;
    XJFxPrecomputedItemState* b = new XJFxPrecomputedItemState;
    b->ID = 3;
    two.AddState(a);
    two.AddState(b);
    EXPECT_EQ(nullptr, two.FindState(7));
    EXPECT_EQ(b, two.FindState(3));
    EXPECT_EQ(a, two.FindState(-1));

    // The ID does not match the block. This type reports 1251 for it, whereas the state info block
    // reports 1256.
    db.Put(entry, "<PrecomputedItem ID=\"2\"/>");
    XJRef<XJFxPrecomputedItemBlock> wrong = Reader<XJFxPrecomputedItemBlock>(db, 1, entry);
    EXPECT_FALSE(wrong->ReadBlock());
    EXPECT_EQ(1251, Code(*wrong));
}

// ---------------------------------------------------------------------------
// The factory and a database of every kind

TEST(XJFxResultBlocks, FactoryAndParsedDatabase)
{
    // For each of these types the factory has to create a block that reports the same type and the
    // given ID. It works without a database.
    const int types[] = {4, 5, 10, 11, 12, 14, 15, 16, 17};
    for (int type : types)
    {
        XJRef<XJFxBlock> block(XJFxCreateBlock(type, nullptr, 9));
        ASSERT_NE(nullptr, block.Get()) << type;
        EXPECT_EQ(type, block->GetBlockType());
        EXPECT_EQ(9, block->GetID());
    }
    // Type 17 is checked by class as well, since a block of another class could report the same
    // type number. The temporary reference owns the block until the end of the statement.
    EXPECT_NE(nullptr, dynamic_cast<XJFxPositionResultValuesBlock*>(
                           XJRef<XJFxBlock>(XJFxCreateBlock(17, nullptr, 1)).Get()));
    // A type the factory does not create gives null, so callers have to check the result before
    // using it.
    EXPECT_EQ(nullptr, XJFxCreateBlock(6, nullptr, 1));
    EXPECT_EQ(nullptr, XJFxCreateBlock(19, nullptr, 1));

    // Written without a table of contents, the folder scan finds them all.
    Database db;
    XJFxSetBlock set(db.database, 1);
    set.AddItem(3, 1);
    ASSERT_TRUE(set.WriteBlock());
    XJFxStateInfoBlock info(db.database, 1);
    info.AddState(new XJFxStateInfoEntry);
    ASSERT_TRUE(info.WriteBlock());
    XJFx2DPlotDataBlock plot(db.database, 1);
    // A plot without variables still writes a description, which is enough for the scan to find
    // it.
    ASSERT_TRUE(plot.WriteBlock());
    // Removes the list of blocks so that Parse has to look through the folders. The full name is
    // needed because this call goes to the archive directly.
    db.access.Delete("Database001\\Database-TOC.xml");
    XJFxDatabase parsed(&db.access);
    ASSERT_TRUE(parsed.Parse("Database001\\Database.xml", nullptr)) << Text(parsed);
    auto* s = dynamic_cast<XJFxSetBlock*>(parsed.FindBlock(XJFX_BLOCK_SET, 1));
    ASSERT_NE(nullptr, s);
    // Parsing reads the metadata of the block it found, but its items are loaded by the ReadBlock
    // that follows.
    EXPECT_TRUE(s->IsMetaDataRead());
    ASSERT_TRUE(s->ReadBlock()) << Text(*s);
    EXPECT_EQ((std::vector<int>{3}), Ints(s->GetItemGroup(0)->Items));
    auto* i = dynamic_cast<XJFxStateInfoBlock*>(parsed.GetStateInfoBlock());
    ASSERT_NE(nullptr, i);
    ASSERT_TRUE(i->ReadBlock());
    EXPECT_EQ(1, i->GetNumStates());
    EXPECT_NE(nullptr, dynamic_cast<XJFx2DPlotDataBlock*>(parsed.FindBlock(XJFX_BLOCK_PLOT2D, 1)));
}
} // namespace test_xjfx_result_blocks
