/*
 * Checks result blocks of the XJF format from both sides: what the parser and ReadBlock make of
 * given text or bytes, and what a block accepts when it is filled in memory or written. Text
 * content is spelled out in the tests, while binary content is assembled by ResultBytes. Opened
 * parses either kind and looks up the result block. Values are there only after ReadBlock, so the
 * tests look at ok first, then at what the parse alone knows, and then read. Refusals are
 * recognised by the description text of the parser or the block.
 */
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_results
{

namespace XjfResultsTest
{
using namespace XJFTestFiles;

// Every appending call adds to the same string and returns the builder, so the order of the
// chained calls is the order of the bytes. Header has to come once, before the first block.
class ResultBytes
{
  public:
    ResultBytes& Int(int v)
    {
        // Copies the int as it lies in memory, so the bytes have the byte order of the machine
        // running the test. The fixed 4 relies on a four-byte int.
        m_data.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    ResultBytes& Float(float v)
    {
        m_data.append(reinterpret_cast<const char*>(&v), 4);
        return *this;
    }
    ResultBytes& Header() { return Int(231272).Int(-160871).Int(251271).Int(1); }
    // A result block with the seven header words and the data words.
    ResultBytes& Results(int id, int dimension, int mapTo, int mapping, int withIDs, int count,
                         const std::vector<float>& values, const std::vector<int>& ids = {})
    {
        // Any dimension other than 1 is laid out with three floats per value, also the odd
        // dimension 2 that one test stores.
        const int perValue = dimension == 1 ? 1 : 3;
        const int items = static_cast<int>(values.size()) / perValue;
        Int(1009).Int(id).Int(28);
        // The size of the data follows from what is really passed in, while count and withIDs are
        // written as given. That lets a test claim more than the section holds. Three values with
        // three IDs give (3 + 3) * 4 = 24 bytes.
        Int(static_cast<int>((values.size() + ids.size()) * 4));
        Int(dimension).Int(mapTo).Int(mapping).Int(withIDs).Int(count);
        for (int i = 0; i < items; ++i)
        {
            // IDs are interleaved: each one stands directly before the floats of its own value,
            // not in a list of its own.
            if (!ids.empty())
                Int(ids[static_cast<size_t>(i)]);
            for (int k = 0; k < perValue; ++k)
                Float(values[static_cast<size_t>(i * perValue + k)]);
        }
        return Int(-999);
    }
    // Refers to the string inside the builder, which is mostly a temporary in these tests, so the
    // result must be used or copied within the same expression.
    const std::string& Str() const { return m_data; }

  private:
    std::string m_data;
};

// Parsed (quick scan on unless asked otherwise), with its result block.
struct Opened : ParsedFile
{
    // The base class is constructed before the members, so the content is parsed by the time
    // pBlock is looked up.
    explicit Opened(const std::string& content, bool quickScan = true, int id = 1)
        : ParsedFile(content, nullptr, quickScan),
          pBlock(Block<XJFResultBlock>(XJF_BLOCK_RESULTS, id))
    {
    }
    // Tests that expect the parse to fail leave this pointer alone and look only at ok and the
    // parser.
    XJFResultBlock* pBlock;
};
} // namespace XjfResultsTest

using namespace XjfResultsTest;

TEST(XjfModelResults, MappingCodesAndTheDataModel)
{
    // The index is the code stored in the file, the entry the value in the data model. The two
    // orders differ: code 2 becomes mapping 6, and mapping 6 must turn back into code 2.
    const int mappings[6] = {1, 2, 6, 3, 4, 5};
    for (int code = 0; code < 6; ++code)
    {
        EXPECT_EQ(XJFResultMappingFromCode(code), mappings[code]);
        EXPECT_EQ(XJFResultCodeFromMapping(mappings[code]), code);
    }
    // An unknown code becomes 99, and 99 has no code to go back to, so the two functions undo each
    // other only for codes 0 to 5.
    for (int code : {-1, 6, 99})
        EXPECT_EQ(XJFResultMappingFromCode(code), 99);
    for (int mapping : {0, 7, 99})
        EXPECT_EQ(XJFResultCodeFromMapping(mapping), -1);
}

TEST(XjfModelResults, TextDirectiveErrors)
{
    struct Case
    {
        const char* body;
        const char* message;
    };
    // Each body follows the line "*RESULTS 1". A block ID counts only with its "#", and its
    // absence is reported before anything else: %PER_POLYGON_NODE is called unimplemented only
    // once an ID is given. Directive names must match whole, so %PER_NODES is not taken for
    // %PER_NODE. The last case has a directive after a value line, where none may stand.
    const Case cases[] = {
        {"%DIMENSION 2\n1\n", "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"%DIMENSION x\n1\n", "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"%PER_NODE 4\n1\n", "No node block ID specified in %PER_NODE. Missing #ID."},
        {"%PER_ELEMENT 4\n1\n", "No node block ID specified in %PER_ELEMENT. Missing #ID."},
        {"%PER_FACE 4\n1\n", "No node block ID specified in %PER_FACE. Missing #ID."},
        {"%PER_ELEMENT_NODE\n1\n", "No node block ID specified in %PER_ELEMENT_NODE. Missing #ID."},
        {"%PER_ELEMENT_FACE\n1\n", "No node block ID specified in %PER_ELEMENT_FACE. Missing #ID."},
        {"%PER_ELEMENT_FACE_NODE\n1\n",
         "No node block ID specified in %PER_ELEMENT_FACE_NODE. Missing #ID."},
        {"%PER_POLYGON_NODE\n1\n", "No node block ID specified in %PER_POLYGON_NODE. Missing #ID."},
        {"%PER_POLYGON_NODE #3\n1\n", "Resultsmapping %PER_POLYGON_NODE is not implemented."},
        {"%PER_NODES #3\n1\n", "Unknown Identifier found in block."},
        {"%\n1\n", "Unknown Identifier found in block."},
        {"%PER_NODE #1\n1\n%WITH_ID\n2 3\n", "Directive found after the result values."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        Opened o(std::string("*XJF-1.00\n*RESULTS 1\n") + c.body);
        EXPECT_FALSE(o.ok);
        // All these errors share one code, so only the description tells them apart. It must also
        // name the block in which the error was found.
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        const std::string text = Description(o.parser);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("Block Type: *RESULTS. ID: 1"), std::string::npos) << text;
    }
}

TEST(XjfModelResults, TextValueLinesAreCheckedWithoutQuickScan)
{
    // With IDs and dimension 3 a line needs 1 + 3 = 4 numbers; the second line has only three.
    const std::string withIDs = "*XJF-1.00\n*RESULTS 1\n%WITH_ID\n%DIMENSION 3\n%PER_NODE #1\n"
                                "1 1 2 3\n2 1 2\n";
    Opened strict(withIDs, false);
    EXPECT_FALSE(strict.ok);
    EXPECT_NE(Description(strict.parser)
                  .find("Error in results values. \nEach line must contain #dim + 1 values when "
                        "using %WITH_ID"),
              std::string::npos);
    // Without %DIMENSION and %WITH_ID one number per line is expected, so "1 2" has one too many.
    Opened plain("*XJF-1.00\n*RESULTS 1\n%PER_NODE #1\n1 2\n", false);
    EXPECT_FALSE(plain.ok);
    EXPECT_NE(Description(plain.parser)
                  .find("Error in results values. \nEach line must contain #dim values when using "
                        "%NO_ID (default)"),
              std::string::npos);

    // The quick scan counts the short line; reading fills what it can.
    Opened quick("*XJF-1.00\n*RESULTS 1\n%WITH_ID\n%PER_ELEMENT #2\n7 1.5\nx\n");
    ASSERT_TRUE(quick.ok);
    // The line "x" counts as a result although it holds no number.
    EXPECT_EQ(quick.pBlock->GetNumResultsInFile(), 2);
    ASSERT_TRUE(quick.pBlock->ReadBlock()) << Description(*quick.pBlock);
    ASSERT_EQ(quick.pBlock->GetNumResults(), 2);
    EXPECT_FLOAT_EQ(quick.pBlock->GetValues()[0], 1.5f);
    EXPECT_EQ(quick.pBlock->GetIDs()[0], 7);
    // What could not be read keeps a huge filler value and the ID -1, so it cannot be mistaken for
    // a real zero. The read as a whole still succeeds.
    EXPECT_GT(quick.pBlock->GetValues()[1], 2.99e38f);
    EXPECT_EQ(quick.pBlock->GetIDs()[1], -1);
}

TEST(XjfModelResults, TextScalarsWithIDs)
{
    Opened o("*XJF-1.00\n*NODES 2\n0 0 0\n*RESULTS 1\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #2\n"
             "30 0.5\n10 1.5\n20 -2\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    EXPECT_TRUE(o.pBlock->HasIDs());
    // The parse knows the directives but loads no values, hence IDs are announced while the number
    // of items is still 0.
    EXPECT_EQ(o.pBlock->GetNumItems(), 0);
    // With -1 the block ID is returned whatever the mapping is; with a mapping type it is returned
    // only if the block has that type, otherwise -1.
    EXPECT_EQ(o.pBlock->GetMapToBlockID(-1), 2);
    EXPECT_EQ(o.pBlock->GetMapToBlockID(XJF_MAP_PER_NODE), 2);
    EXPECT_EQ(o.pBlock->GetMapToBlockID(XJF_MAP_PER_ELEMENT), -1);
    EXPECT_TRUE(o.pBlock->ResolveReferences());
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    EXPECT_EQ(o.pBlock->GetNumItems(), 3);
    // The IDs stay in file order and are not sorted. GetResultIndex gives the position in that
    // order, so ID 10 is found at 1.
    EXPECT_EQ(Items(o.pBlock->GetIDs()), (std::vector<int>{30, 10, 20}));
    EXPECT_FLOAT_EQ(o.pBlock->GetValues()[1], 1.5f);
    EXPECT_EQ(o.pBlock->GetResultIndex(10), 1);
    EXPECT_EQ(o.pBlock->GetResultIndex(20), 2);
    EXPECT_EQ(o.pBlock->GetResultIndex(1), -1);
    // Clearing drops the values but not what the directives said, so the block can be read again,
    // and the ID lookup must work again after that.
    o.pBlock->ClearData();
    EXPECT_TRUE(o.pBlock->HasIDs());
    EXPECT_EQ(o.pBlock->GetNumItems(), 0);
    ASSERT_TRUE(o.pBlock->ReadBlock());
    EXPECT_EQ(o.pBlock->GetResultIndex(30), 0);
}

TEST(XjfModelResults, ResultIndexWithoutIDs)
{
    Opened o("*XJF-1.00\n*RESULTS 1\n%DIMENSION 3\n%PER_ELEMENT #4\n1 2 3\n4 5 6\n");
    ASSERT_TRUE(o.ok);
    EXPECT_FALSE(o.pBlock->HasIDs());
    ASSERT_TRUE(o.pBlock->ReadBlock());
    EXPECT_FALSE(o.pBlock->HasIDs());
    // Without IDs the results count as numbered from 1: ID 1 is index 0, ID 2 is index 1, and 0
    // and 3 lie outside.
    EXPECT_EQ(o.pBlock->GetResultIndex(1), 0);
    EXPECT_EQ(o.pBlock->GetResultIndex(2), 1);
    EXPECT_EQ(o.pBlock->GetResultIndex(0), -1);
    EXPECT_EQ(o.pBlock->GetResultIndex(3), -1);
    EXPECT_FLOAT_EQ(o.pBlock->GetVectors()[1].z, 6.0f);
    // A missing target block stops neither parsing nor reading; it is reported only when the
    // references are resolved.
    EXPECT_FALSE(o.pBlock->ResolveReferences());
    EXPECT_NE(
        Description(*o.pBlock).find("Element block (*ELEMENTS) with id = 4 not found in file"),
        std::string::npos);
}

TEST(XjfModelResults, EmptyBlocksReadAsEmpty)
{
    Opened text("*XJF-1.00\n*RESULTS 1\n%PER_NODE #1\n");
    ASSERT_TRUE(text.ok);
    // A block without values is a successful read with zero items, not an error, in text as in
    // binary form.
    ASSERT_TRUE(text.pBlock->ReadBlock());
    EXPECT_EQ(text.pBlock->GetNumItems(), 0);
    Opened binary(ResultBytes().Header().Results(1, 1, 1, 0, 0, 0, {}).Str());
    ASSERT_TRUE(binary.ok) << Description(binary.parser);
    ASSERT_TRUE(binary.pBlock->ReadBlock());
    EXPECT_EQ(binary.pBlock->GetNumItems(), 0);
}

TEST(XjfModelResults, BinaryHeaderFieldsAsStored)
{
    // Dimension 2 parses and reads three floats per value; withIDs 2 means
    // no IDs.
    Opened odd(ResultBytes().Header().Results(1, 2, 5, 4, 2, 2, {1, 2, 3, 4, 5, 6}).Str());
    ASSERT_TRUE(odd.ok) << Description(odd.parser);
    EXPECT_EQ(odd.pBlock->GetDimension(), 2);
    EXPECT_FALSE(odd.pBlock->HasIDs());
    ASSERT_TRUE(odd.pBlock->ReadBlock()) << Description(*odd.pBlock);
    // Six floats at three per value make two values, so the second begins with 4.
    ASSERT_EQ(odd.pBlock->GetNumItems(), 2);
    EXPECT_FLOAT_EQ(odd.pBlock->GetVectors()[1].x, 4.0f);
    EXPECT_EQ(odd.pBlock->GetMapping(), 4);
    // The file has no block 5, yet with mapping code 4 this succeeds, unlike the element mapping
    // in ResultIndexWithoutIDs.
    EXPECT_TRUE(odd.pBlock->ResolveReferences());

    Opened withIDs(
        ResultBytes().Header().Results(1, 1, 5, 1, 1, 3, {0.5f, 1.5f, 2.5f}, {9, 3, 6}).Str());
    ASSERT_TRUE(withIDs.ok);
    EXPECT_TRUE(withIDs.pBlock->HasIDs());
    ASSERT_TRUE(withIDs.pBlock->ReadBlock());
    EXPECT_EQ(withIDs.pBlock->GetResultIndex(6), 2);
    EXPECT_FLOAT_EQ(withIDs.pBlock->GetValues()[withIDs.pBlock->GetResultIndex(3)], 1.5f);
    // The mapping type shown is the code as stored, 1, not the data model value 2 that belongs to
    // it.
    EXPECT_STREQ(~withIDs.pBlock->GetInfoText(),
                 "*RESULTS - ID: 1\nNum dim: 1\nNum results: 3\nMap to block: #5\nMapping type: 1");
}

TEST(XjfModelResults, BinaryCountsBeyondTheSectionAreRefused)
{
    struct Case
    {
        const char* name;
        std::string block;
    };
    // The section sizes are honest and only the count or the ID flag is wrong. Three scalars would
    // need 12 bytes where 8 are present, two vectors 24 where 12 are, and two scalars with IDs 16
    // where 8 are. INT_MAX values of four bytes exceed what a 32-bit size can express.
    const Case cases[] = {
        {"huge scalar count", ResultBytes().Results(1, 1, 1, 0, 0, INT_MAX, {1, 2}).Str()},
        {"count one too many", ResultBytes().Results(1, 1, 1, 0, 0, 3, {1, 2}).Str()},
        {"vectors counted as scalars", ResultBytes().Results(1, 3, 1, 0, 0, 2, {1, 2, 3}).Str()},
        {"IDs not in the section", ResultBytes().Results(1, 1, 1, 0, 1, 2, {1, 2}).Str()},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(ResultBytes().Header().Str() + c.block);
        // Parsing accepts these blocks; the mismatch comes out in ReadBlock, which must then leave
        // no items behind.
        ASSERT_TRUE(o.ok) << Description(o.parser);
        EXPECT_FALSE(o.pBlock->ReadBlock());
        EXPECT_NE(o.pBlock->GetErrorCode(), 0);
        EXPECT_EQ(o.pBlock->GetNumItems(), 0);
    }
    // A negative count, and below it a header size of 24 instead of 28, already fail in the parse.
    Opened negative(ResultBytes().Header().Results(1, 1, 1, 0, 0, -5, {}).Str());
    EXPECT_FALSE(negative.ok);
    Opened header(
        ResultBytes().Header().Int(1009).Int(1).Int(24).Int(0).Int(1).Int(1).Int(-999).Str());
    EXPECT_FALSE(header.ok);
    EXPECT_NE(Description(header.parser).find("Illegal header size found."), std::string::npos);
}

TEST(XjfModelResults, WriteRefusals)
{
    const std::string path = TempPath("refused.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(false, false));
    struct Case
    {
        int dimension;
        int mapTo;
        int mapping;
        int numIDs;
        const char* message;
    };
    // Each row breaks one thing and keeps the rest valid, so the message can come only from that.
    // SetMapping takes the file code, so 6 is refused although it exists as a data model value.
    const Case cases[] = {
        {2, 1, 0, 0, "Result has illegal dimension."},
        {1, -1, 0, 0, "No map to block ID (node or element) specified."},
        {1, 1, -1, 0, "Result mapping -1 cannot be written."},
        {1, 1, 6, 0, "Result mapping 6 cannot be written."},
        {1, 1, 0, 1, "Num IDs differs from num. results"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.message);
        XJFResultBlock block(&writer, 1);
        block.SetMapToBlockID(c.mapTo);
        block.SetMapping(c.mapping);
        const float values[2] = {1.0f, 2.0f};
        ASSERT_TRUE(block.SetResults(values, 2, nullptr));
        if (c.numIDs > 0)
        {
            // Two values, only the first with an ID.
            ASSERT_TRUE(block.Allocate(2, true, false));
            // An ID of -1 adds a value without an ID, which leaves two values and one ID.
            ASSERT_TRUE(block.AddResult(5, 1.0f));
            ASSERT_TRUE(block.AddResult(-1, 2.0f));
        }
        // Set last, so that the scalar calls above fill the block before the dimension under test
        // applies.
        block.SetDimension(c.dimension);
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_NE(Description(block).find(c.message), std::string::npos) << Description(block);
    }
    // The writer must still close properly after five refused blocks, and the file is closed
    // before its content is compared.
    ASSERT_TRUE(writer.CloseOutputFile());
    // Each refusal came before anything was written.
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n");
    std::remove(path.c_str());
}

TEST(XjfModelResults, BuildingTheValues)
{
    // Filling a block in memory needs no parser, hence the null pointer. A new block is scalar and
    // refuses vectors.
    XJFResultBlock scalars(nullptr, 1);
    XJVectorArray vectors;
    vectors.SetGrow(0, XJVector(1, 2, 3));
    EXPECT_FALSE(scalars.SetResults(vectors, nullptr));
    EXPECT_FALSE(scalars.SetResults(static_cast<const float*>(nullptr), 0, nullptr));
    const float values[3] = {1, 2, 3};
    const int ids[3] = {7, 8, 9};
    ASSERT_TRUE(scalars.SetResults(values, 3, ids));
    EXPECT_EQ(scalars.GetResultIndex(9), 2);
    // Fewer values replace all of them, IDs included.
    ASSERT_TRUE(scalars.SetResults(values, 2, nullptr));
    EXPECT_EQ(scalars.GetNumResults(), 2);
    EXPECT_FALSE(scalars.HasIDs());
    EXPECT_EQ(scalars.GetResultIndex(2), 1);

    // Makes room for two values but starts empty, discarding the earlier ones. AddResult then
    // fills the room and does not extend it, so the third call fails.
    ASSERT_TRUE(scalars.Allocate(2, true, false));
    EXPECT_TRUE(scalars.HasIDs());
    EXPECT_EQ(scalars.GetResultIndex(1), -1);
    ASSERT_TRUE(scalars.AddResult(4, 0.5f));
    ASSERT_TRUE(scalars.AddResult(3, 1.5f));
    EXPECT_FALSE(scalars.AddResult(2, 2.5f));
    EXPECT_EQ(scalars.GetNumResults(), 2);
    EXPECT_EQ(scalars.GetResultIndex(3), 1);
    EXPECT_FALSE(scalars.AddResult(XJVector(1, 1, 1), 1));
    // Replaces ID 4 by 6 after the lookup has already been used, so the lookup must follow the
    // change. The scalar form takes the ID before the value, the vector form after it.
    EXPECT_TRUE(scalars.SetResult(0, 6, 9.0f));
    EXPECT_EQ(scalars.GetResultIndex(6), 0);
    EXPECT_FALSE(scalars.SetResult(2, -1, 1.0f));

    XJFResultBlock vectorBlock(nullptr, 2);
    vectorBlock.SetDimension(3);
    // With true as the last argument both values exist at once and are set by index instead of
    // added.
    ASSERT_TRUE(vectorBlock.Allocate(2, false, true));
    EXPECT_EQ(vectorBlock.GetNumResults(), 2);
    EXPECT_TRUE(vectorBlock.SetResult(1, XJVector(4, 5, 6), -1));
    // The block was allocated without IDs, so only -1 is accepted as the ID here.
    EXPECT_FALSE(vectorBlock.SetResult(1, XJVector(4, 5, 6), 3));
    EXPECT_FALSE(vectorBlock.SetResult(0, 1, 1.0f));
    EXPECT_FLOAT_EQ(vectorBlock.GetVectors()[1].y, 5.0f);
    EXPECT_FALSE(vectorBlock.Allocate(0, false, true));
}

} // namespace test_xjf_results
