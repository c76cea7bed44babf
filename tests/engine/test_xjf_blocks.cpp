#include "XJONumericArrays.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFSimpleBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_blocks
{

namespace XjfBlocksTest
{
using namespace XJFTestFiles;

class WordBytes
{
  public:
    explicit WordBytes(bool swap = false) : m_swap(swap) {}
    WordBytes& Int(int v)
    {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return PutWord(w);
    }
    WordBytes& Float(float v)
    {
        uint32_t w;
        std::memcpy(&w, &v, 4);
        return PutWord(w);
    }
    WordBytes& Header() { return Int(231272).Int(-160871).Int(251271).Int(1); }
    const std::string& Str() const { return m_data; }

  private:
    WordBytes& PutWord(uint32_t w)
    {
        if (m_swap)
            w = __builtin_bswap32(w);
        m_data.append(reinterpret_cast<const char*>(&w), 4);
        return *this;
    }
    bool m_swap;
    std::string m_data;
};

class ParserProbe : public XJFParser
{
  public:
    using XJFParser::OpenInput;
};

// A block that only remembers where it starts; the readers under test then
// run on the lines or values after it.
class ProbeBlock : public XJFBlock
{
  public:
    ProbeBlock(XJFParser* pParser, int id, int type = XJF_BLOCK_NODES, int* pDeaths = nullptr)
        : XJFBlock(pParser, id), m_pDeaths(pDeaths)
    {
        m_iType = type;
    }
    ~ProbeBlock() override
    {
        if (m_pDeaths)
            ++*m_pDeaths;
    }
    bool ParseBlock() override
    {
        if (!SavePosition())
            return false;
        m_bParsed = true;
        return true;
    }
    bool ReadBlock() override { return true; }
    bool WriteBlock() override { return false; }
    int GetNumItems() override { return 0; }
    void ClearData() override {}

  private:
    int* m_pDeaths;
};

// An open text file positioned after its header, with a parsed probe block.
struct Lines
{
    explicit Lines(const std::string& body) : file("*XJF-1.00\n" + body), block(&parser, 1)
    {
        EXPECT_TRUE(parser.OpenInput(file.path.c_str()));
        EXPECT_TRUE(parser.CheckFileHeader());
        EXPECT_TRUE(block.ParseBlock());
    }
    TempFile file;
    ParserProbe parser;
    ProbeBlock block;
};

// The text a block writes through its parser, without the file header.
std::string WrittenBy(XJFParser& parser, XJFBlock& block, bool* pOk)
{
    const std::string path = TempPath("out.xjf");
    parser.SetOutputFileName(path.c_str());
    EXPECT_TRUE(parser.CreateOutputFile(false, false));
    *pOk = block.WriteBlock();
    EXPECT_TRUE(parser.CloseOutputFile());
    const std::string text = ReadFile(path);
    std::remove(path.c_str());
    return text.substr(std::strlen("*XJF-1.00\n\n"));
}

// Parsed, quick scan on unless asked otherwise.
struct Opened : ParsedFile
{
    explicit Opened(const std::string& content, bool quickScan = true)
        : ParsedFile(content, nullptr, quickScan)
    {
    }
};
} // namespace XjfBlocksTest

using namespace XjfBlocksTest;

// ---------------------------------------------------------------------------

TEST(XjfBlockTable, KeywordsAndTypeNumbers)
{
    for (int i = 0; i < XJF_NUM_BLOCK_TYPES; ++i)
    {
        EXPECT_EQ(XJFGetBlockTypeFromKeyword(XJFGetBlockKeyword(i)), i);
        EXPECT_EQ(XJFGetFileBlockType(i), 1001 + i);
        EXPECT_EQ(XJFGetBlockTypeInfo(i)->m_iIndex, i);
    }
    struct Case
    {
        int fileType;
        int index;
    };
    const Case cases[] = {{1000, 500}, {1501, 500}, {0, 500},   {-999, 500}, {1037, 36},
                          {1500, 36},  {1001, 0},   {1036, 35}, {1008, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(XJFGetBlockTypeIndex(c.fileType), c.index) << c.fileType;
    EXPECT_EQ(std::string(~XJFGetBlockKeyword(37)), "*UNKNOWN");
    EXPECT_EQ(std::string(~XJFGetBlockKeyword(-1)), "*UNKNOWN");
    EXPECT_EQ(std::string(~XJFGetBlockKeyword(0)), "*NODES");
    EXPECT_EQ(std::string(~XJFGetBlockKeyword(27)), "*CROSSECTIONS");
    EXPECT_EQ(std::string(~XJFGetBlockKeyword(35)), "*PROPERTIES_NEW");
    EXPECT_EQ(XJFGetBlockTypeFromKeyword("*nodes"), 36);
    EXPECT_EQ(XJFGetBlockTypeFromKeyword(XJString()), 36);
    EXPECT_EQ(XJFGetBlockTypeFromKeyword("*NODES "), 36);
    EXPECT_TRUE(XJFTextEqual(nullptr, nullptr));
    EXPECT_FALSE(XJFTextEqual("a", nullptr));
    EXPECT_TRUE(XJFTextEqual("ab", "ab"));
}

TEST(XjfBlockDB, InsertOrderAndLookups)
{
    XJFBlockDB db;
    for (int id : {3, 1, 2})
    {
        bool replaced = true;
        ASSERT_TRUE(db.AddBlock(new ProbeBlock(nullptr, id), &replaced));
        EXPECT_FALSE(replaced);
    }
    ASSERT_TRUE(db.AddBlock(new ProbeBlock(nullptr, 5, XJF_BLOCK_COLORS), nullptr));
    ASSERT_EQ(db.GetNumBlocks(XJF_BLOCK_NODES), 3);
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(db.GetBlock(XJF_BLOCK_NODES, k)->GetID(), k + 1);
    EXPECT_EQ(db.GetBlock(XJF_BLOCK_NODES, 3), nullptr);
    EXPECT_EQ(db.FindBlock(XJF_BLOCK_NODES, 2), db.GetBlock(XJF_BLOCK_NODES, 1));
    EXPECT_EQ(db.FindBlock(XJF_BLOCK_NODES, 4), nullptr);
    EXPECT_EQ(db.FindBlock(XJF_BLOCK_COLORS, 3), nullptr);
    EXPECT_EQ(db.GetBlockByIndex(0)->GetID(), 1);
    EXPECT_EQ(db.GetBlockByIndex(3)->GetType(), XJF_BLOCK_COLORS);
    EXPECT_EQ(db.GetBlockByIndex(4), nullptr);
    EXPECT_EQ(db.GetBlockByIndex(-1), nullptr);
    EXPECT_EQ(db.GetTotalNumBlocks(), 4);
    EXPECT_EQ(db.GetNumBlocks(37), 0);
    EXPECT_EQ(db.FindInsertPosition(XJF_BLOCK_NODES, 0), 0);
    EXPECT_EQ(db.FindInsertPosition(XJF_BLOCK_NODES, 2), -1);
    EXPECT_EQ(db.FindInsertPosition(XJF_BLOCK_NODES, 9), 3);
    EXPECT_EQ(db.FindInsertPosition(XJF_BLOCK_ELEMENTS, 9), 0);
}

TEST(XjfBlockDB, SearchesFindEveryID)
{
    // Dense from 0, dense from 1, and sparse: the guesses and the search.
    for (int layout = 0; layout < 3; ++layout)
    {
        XJFBlockDB db;
        std::vector<int> ids;
        for (int k = 0; k < 200; ++k)
            ids.push_back(layout == 0 ? k : (layout == 1 ? k + 1 : 7 * k + 3));
        for (size_t k = ids.size(); k-- > 0;)
            ASSERT_TRUE(db.AddBlock(new ProbeBlock(nullptr, ids[k]), nullptr));
        for (size_t k = 0; k < ids.size(); ++k)
        {
            ASSERT_EQ(db.FindBlockIndex(XJF_BLOCK_NODES, ids[k]), static_cast<int>(k));
            ASSERT_EQ(db.FindBlockIndex(XJF_BLOCK_NODES, ids[k] + (layout == 2 ? 1 : 1000)), -1);
        }
    }
}

TEST(XjfBlockDB, ReplacementReleasesTheEarlierBlock)
{
    int deaths = 0;
    XJFBlockDB db;
    for (int id : {1, 2, 3})
        ASSERT_TRUE(db.AddBlock(new ProbeBlock(nullptr, id, XJF_BLOCK_NODES, &deaths), nullptr));
    ProbeBlock* pNew = new ProbeBlock(nullptr, 2, XJF_BLOCK_NODES, &deaths);
    bool replaced = false;
    ASSERT_TRUE(db.AddBlock(pNew, &replaced));
    EXPECT_TRUE(replaced);
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(db.GetNumBlocks(XJF_BLOCK_NODES), 3);
    EXPECT_EQ(db.FindBlock(XJF_BLOCK_NODES, 2), pNew);
    EXPECT_EQ(pNew->GetRefCount(), 1);
    // Adding the same block again changes nothing.
    EXPECT_FALSE(db.AddBlock(pNew, nullptr));
    EXPECT_EQ(pNew->GetRefCount(), 1);

    // A block the caller also holds outlives the database.
    pNew->Retain();
    db.Clear();
    EXPECT_EQ(deaths, 3);
    EXPECT_EQ(db.GetTotalNumBlocks(), 0);
    EXPECT_EQ(pNew->Release(), 0);
    EXPECT_EQ(deaths, 4);
}

TEST(XjfBlockDB, NegativeIDs)
{
    XJFBlockDB db;
    ASSERT_TRUE(db.AddBlock(new ProbeBlock(nullptr, -5), nullptr));
    EXPECT_EQ(db.FindBlock(XJF_BLOCK_NODES, -5), nullptr);
    ProbeBlock* pSecond = new ProbeBlock(nullptr, -5);
    EXPECT_FALSE(db.AddBlock(pSecond, nullptr));
    EXPECT_EQ(pSecond->GetRefCount(), 0);
    EXPECT_EQ(db.GetNumBlocks(XJF_BLOCK_NODES), 1);
    pSecond->Release();
}

TEST(XjfBlockDB, NextFreeID)
{
    XJFBlockDB db;
    EXPECT_EQ(db.GetNextFreeID(XJF_BLOCK_NODES), 0);
    for (int id : {1, 7, 3})
        db.AddBlock(new ProbeBlock(nullptr, id), nullptr);
    EXPECT_EQ(db.GetNextFreeID(XJF_BLOCK_NODES), 8);
    db.AddBlock(new ProbeBlock(nullptr, -4, XJF_BLOCK_COLORS), nullptr);
    EXPECT_EQ(db.GetNextFreeID(XJF_BLOCK_COLORS), 0);
    for (int id : {0, 1, INT_MAX})
        db.AddBlock(new ProbeBlock(nullptr, id, XJF_BLOCK_MATERIALS), nullptr);
    EXPECT_EQ(db.GetNextFreeID(XJF_BLOCK_MATERIALS), 2);
}

// ---------------------------------------------------------------------------

TEST(XjfBlockLines, IntegerLines)
{
    Lines f("1,2,3,4,5,6,7,8,9,10,11,12\n5 6\n7 1 2 3\n8 4 5\n");
    XJIntArray values;
    ASSERT_TRUE(f.block.ReadData(values, 12, 2, nullptr));
    ASSERT_EQ(values.GetNumItems(), 24);
    for (int k = 0; k < 12; ++k)
        EXPECT_EQ(values[k], k + 1);
    EXPECT_EQ(values[12], 5);
    EXPECT_EQ(values[13], 6);
    EXPECT_EQ(values[14], 0);

    int small[6];
    int ids[2];
    ASSERT_TRUE(f.block.ReadData(small, 3, 2, ids));
    EXPECT_EQ(ids[0], 7);
    EXPECT_EQ(ids[1], 8);
    EXPECT_EQ(small[2], 3);
    EXPECT_EQ(small[4], 5);
    EXPECT_EQ(small[5], 0);
}

// Eight values (nine numbers with the ID) are the most the format reads; from
// nine values on the line is split into words, so commas work there.
TEST(XjfBlockLines, IntegerLinesAtTheFormatLimit)
{
    struct Case
    {
        const char* line;
        int values;
        bool withID;
        std::vector<int> expected; // ID first when asked for
    };
    const Case cases[] = {
        {"1,2,3,4,5,6,7,8,9", 9, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 2 3 4 5 6 7 8 9", 9, false, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1,2,3,4,5,6,7,8,9,10", 9, true, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
        {"1 2 3 4 5 6 7 8 9", 8, true, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {"1 2 3 4 5 6 7 8", 8, false, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"1 2 3 4 5 6 7", 8, false, {1, 2, 3, 4, 5, 6, 7, 0}},
        {"1 2 3 4 5 6 7 8", 9, false, {1, 2, 3, 4, 5, 6, 7, 8, 0}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        Lines f(std::string(c.line) + "\n");
        std::vector<int> values(static_cast<size_t>(c.values), -7);
        int id = -7;
        ASSERT_TRUE(f.block.ReadData(values.data(), c.values, 1, c.withID ? &id : nullptr));
        std::vector<int> got;
        if (c.withID)
            got.push_back(id);
        got.insert(got.end(), values.begin(), values.end());
        EXPECT_EQ(got, c.expected);
    }
}

TEST(XjfBlockLines, FloatLines)
{
    Lines f("x 1 2\n3 4.5 5\nabc\n1 2 3 4 5\n9 1 2 3 4\n");
    XJFloatArray values;
    XJIntArray ids;
    ASSERT_TRUE(f.block.ReadData(values, 2, 2, &ids));
    EXPECT_EQ(ids[0], -1);
    EXPECT_EQ(values[0], XJF_UNDEFINED_FLOAT);
    EXPECT_EQ(ids[1], 3);
    EXPECT_EQ(values[2], 4.5f);
    EXPECT_EQ(values[3], 5.0f);

    XJFloatArray one;
    ASSERT_TRUE(f.block.ReadData(one, 1, 1, nullptr));
    EXPECT_EQ(one[0], XJF_UNDEFINED_FLOAT);

    XJFloatArray wide;
    ASSERT_TRUE(f.block.ReadData(wide, 6, 1, nullptr));
    EXPECT_EQ(wide[4], 5.0f);
    EXPECT_EQ(wide[5], XJF_UNDEFINED_FLOAT);

    int id = 0;
    float triple[3];
    float scalar = 0.0f;
    ASSERT_TRUE(f.block.Read1DData(&id, triple, &scalar, 1));
    EXPECT_EQ(id, 9);
    EXPECT_EQ(triple[2], 3.0f);
    EXPECT_EQ(scalar, 4.0f);
}

TEST(XjfBlockLines, ReaderPreconditions)
{
    Lines f("1 2 3\n");
    XJIntArray values;
    EXPECT_FALSE(f.block.ReadData(values, 0, 1, nullptr));
    EXPECT_NE(Description(f.block).find("No values in block. Cannot read block"),
              std::string::npos);
    XJVectorArray vectors;
    EXPECT_FALSE(f.block.ReadData(vectors, 0, nullptr));
    EXPECT_NE(Description(f.block).find("No nodes in block. Cannot read block"), std::string::npos);

    ParserProbe parser;
    ProbeBlock unparsed(&parser, 4);
    EXPECT_FALSE(unparsed.ReadData(vectors, 1, nullptr));
    EXPECT_NE(Description(unparsed).find("Block not parsed\nBlock Type: *NODES. ID: 4"),
              std::string::npos);
}

TEST(XjfBlockLines, IDLists)
{
    Lines f("1-3, 7\n10\t12-11,\n%NEXT\n");
    XJIntArray ids;
    ASSERT_TRUE(f.block.ReadIDList(ids));
    ASSERT_EQ(ids.GetNumItems(), 5);
    const int expected[5] = {1, 2, 3, 7, 10};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(ids[k], expected[k]);
    EXPECT_EQ(std::string(~f.parser.ReadLine()), "%NEXT\n");
    EXPECT_EQ(XJFBlock::CountIDListItems("1-3, 7 10-8"), 4);
    EXPECT_EQ(XJFBlock::CountIDListItems("1-2000000000"), 2000000000);

    Lines ok("1-3,7\n*NODES 2\n");
    int buffer[4];
    ASSERT_TRUE(ok.block.ReadCommaSeparatedData(buffer, 4));
    EXPECT_EQ(buffer[3], 7);
    Lines tooMany("1-5\n");
    EXPECT_FALSE(tooMany.block.ReadCommaSeparatedData(buffer, 4));
    EXPECT_NE(Description(tooMany.block)
                  .find("ReadCommaSeparatedData: Internal error. To many values found."),
              std::string::npos);

    // A range no list of IDs can mean is refused without being expanded.
    Lines hostile("1-2000000000\n");
    XJIntArray huge;
    EXPECT_FALSE(hostile.block.ReadIDList(huge));
    EXPECT_LE(huge.GetNumItems(), 0);
}

TEST(XjfBlockLines, WrittenIDLists)
{
    struct Case
    {
        int count;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {3, "1, 2, 3\n"},
        {9, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n"},
        {25, "1, 2, 3, 4, 5, 6, 7, 8, 9, \n10, 11, 12, 13, 14, 15, 16, 17, 18, 19, \n"
             "20, 21, 22, 23, 24, 25\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.count);
        XJFParser parser;
        ProbeBlock block(&parser, 1);
        XJIntArray ids;
        for (int k = 1; k <= c.count; ++k)
            ids.Add(k);
        bool ok = false;
        const std::string path = TempPath("ids.xjf");
        parser.SetOutputFileName(path.c_str());
        ASSERT_TRUE(parser.CreateOutputFile(false, false));
        ok = block.WriteIDList(ids);
        ASSERT_TRUE(parser.CloseOutputFile());
        EXPECT_TRUE(ok);
        EXPECT_EQ(ReadFile(path).substr(11), c.text);
        std::remove(path.c_str());
    }
}

TEST(XjfBlockLines, DirectiveArguments)
{
    struct Case
    {
        const char* line;
        const char* quoted;
        int hashID;
    };
    const Case cases[] = {
        {"%NAME \"abc def\" x\n", "abc def", 0},
        {"%NAME \"abc\n", "abc", 0},
        {"%NAME abc\n", "", 0},
        {"%NODES #12\n", "", 12},
        {"%NODES #3#4\n", "", 3},
        {"%NODES # x\n", "", 0},
        {"%DESCRIPTION \"a#5\"\n", "a#5", 5},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(std::string(~XJFBlock::GetQuotedText(c.line)), c.quoted);
        EXPECT_EQ(XJFBlock::GetHashID(c.line), c.hashID);
    }
}

TEST(XjfBlockLines, BinaryReadersWorkOnTheSection)
{
    for (bool swap : {false, true})
    {
        SCOPED_TRACE(swap);
        WordBytes b(swap);
        b.Header();
        b.Int(7).Float(1).Float(2).Float(3).Float(4).Float(5).Float(6);
        b.Int(8).Float(7).Float(8).Float(9).Float(10).Float(11).Float(12);
        b.Int(3).Int(30).Int(31).Int(4).Int(40).Int(41);
        TempFile file(b.Str());
        ParserProbe parser;
        ASSERT_TRUE(parser.OpenInput(file.path.c_str()));
        ASSERT_TRUE(parser.CheckFileHeader());
        ProbeBlock block(&parser, 1);
        ASSERT_TRUE(block.ParseBlock());
        ASSERT_TRUE(parser.StartReadDataBlock(56 + 24));
        int ids[2];
        float first[6];
        float second[6];
        ASSERT_TRUE(block.Read3DData(ids, first, second, 2));
        EXPECT_EQ(ids[1], 8);
        EXPECT_EQ(first[3], 7.0f);
        EXPECT_EQ(second[5], 12.0f);
        XJIntArray values;
        XJIntArray valueIDs;
        valueIDs.SetSize(2, -1, true);
        ASSERT_TRUE(block.ReadData(values, 2, 2, &valueIDs));
        EXPECT_EQ(valueIDs[1], 4);
        EXPECT_EQ(values[3], 41);
        // The section is used up: one value more is a read error.
        int extra = 0;
        EXPECT_FALSE(block.ReadData(&extra, 1, 1, nullptr));
        EXPECT_EQ(block.GetErrorCode(), 1105);
        parser.EndReadDataBlock();
    }
}

// ---------------------------------------------------------------------------

TEST(XjfUnknownBlock, KeepsOnlyTheSizes)
{
    WordBytes b;
    b.Header().Int(1017).Int(6).Int(20).Int(100);
    for (int k = 0; k < 3 + 25; ++k)
        b.Int(k);
    b.Int(-999);
    b.Int(1001).Int(1).Int(16).Int(12).Int(0).Int(1).Float(1).Float(2).Float(3).Int(-999);
    Opened f(b.Str());
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFBlock* pBlock = f.parser.FindBlock(XJF_BLOCK_UNKNOWN, 6);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumItems(), 120);
    EXPECT_EQ(static_cast<XJFUnknownBlock*>(pBlock)->GetMadeForIndex(), XJF_BLOCK_PARTATTRIBUTES);
    EXPECT_EQ(std::string(~pBlock->GetInfoText()), "*UNKNOWN - ID: 6");
    EXPECT_TRUE(pBlock->ReadBlock());
    // The block after it still reads; writing (below) turns the parser to
    // text output, after which the binary input would read as text.
    EXPECT_TRUE(f.parser.FindBlock(XJF_BLOCK_NODES, 1)->ReadBlock());
    bool written = true;
    EXPECT_EQ(WrittenBy(f.parser, *pBlock, &written), "");
    EXPECT_FALSE(written);
    EXPECT_FALSE(pBlock->HasError());
    EXPECT_FALSE(f.parser.HasError());
}

// ---------------------------------------------------------------------------

// A text file carries every float bit for bit: nodes and results written as
// text read back to the very values written.
TEST(XjfTextNumbers, FloatsReadBackBitForBit)
{
    const std::vector<float> hard = {0.1f,          1.0f / 3.0f,   123456.789f, 1e-7f,
                                     FLT_MAX,       FLT_MIN,       1e-45f,      -0.0f,
                                     16777216.0f,   -2.5f,         7.0f,        3.14159274f,
                                     -1.17549421e-38f, 9.99999944e-11f, 65504.0f};
    std::vector<float> xyz;
    for (size_t i = 0; i < hard.size(); ++i)
        for (int c = 0; c < 3; ++c)
            xyz.push_back(hard[(i + size_t(c) * 5) % hard.size()]);
    const int n = int(hard.size());
    XJFParser writer(nullptr, nullptr);
    XJFNodeBlock nodes(&writer, 1);
    ASSERT_TRUE(nodes.SetNodes(xyz.data(), n, nullptr));
    XJFResultBlock scalars(&writer, 2);
    scalars.SetDimension(1);
    scalars.SetMapping(XJF_MAP_PER_NODE);
    scalars.SetMapToBlockID(1);
    ASSERT_TRUE(scalars.SetResults(hard.data(), n, nullptr));
    XJFResultBlock vectors(&writer, 3);
    vectors.SetDimension(3);
    vectors.SetMapping(XJF_MAP_PER_NODE);
    vectors.SetMapToBlockID(1);
    XJVectorArray v;
    for (int i = 0; i < n; ++i)
    {
        const XJVector one(xyz[size_t(3 * i)], xyz[size_t(3 * i + 1)], xyz[size_t(3 * i + 2)]);
        ASSERT_TRUE(v.AddGrow(&one, 1));
    }
    ASSERT_TRUE(vectors.SetResults(v, nullptr));
    bool ok = false;
    std::string text = WrittenBy(writer, nodes, &ok);
    ASSERT_TRUE(ok);
    text += WrittenBy(writer, scalars, &ok);
    ASSERT_TRUE(ok);
    text += WrittenBy(writer, vectors, &ok);
    ASSERT_TRUE(ok);
    Opened back("*XJF-1.00\n" + text, false);
    ASSERT_TRUE(back.ok) << Description(back.parser);
    auto* readNodes = back.Block<XJFNodeBlock>(XJF_BLOCK_NODES, 1);
    auto* readScalars = back.Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 2);
    auto* readVectors = back.Block<XJFResultBlock>(XJF_BLOCK_RESULTS, 3);
    ASSERT_TRUE(readNodes && readScalars && readVectors);
    ASSERT_TRUE(readNodes->ReadBlock() && readScalars->ReadBlock() && readVectors->ReadBlock());
    auto bits = [](float f)
    {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        return u;
    };
    ASSERT_EQ(readNodes->GetNodes().GetNumItems(), n);
    ASSERT_EQ(readScalars->GetValues().GetNumItems(), n);
    ASSERT_EQ(readVectors->GetNumItems(), n);
    for (int i = 0; i < n; ++i)
    {
        const XJVector& p = readNodes->GetNodes()[i];
        const XJVector& q = readVectors->GetVectors()[i];
        for (int c = 0; c < 3; ++c)
        {
            const float want = xyz[size_t(3 * i + c)];
            EXPECT_EQ(bits((&p.x)[c]), bits(want)) << "node " << i << " " << want;
            EXPECT_EQ(bits((&q.x)[c]), bits(want)) << "vector " << i << " " << want;
        }
        EXPECT_EQ(bits(readScalars->GetValues()[i]), bits(hard[size_t(i)])) << hard[size_t(i)];
    }
}

TEST(XjfSimpleBlocks, ColorsReadAndWriteInTheirOwnRange)
{
    struct Case
    {
        const char* name;
        const char* block;
        int count;
        const char* written;
    };
    const Case cases[] = {
        {"bytes", "*COLORS 1\n255 0 0\n0 0 255\n", 2,
         "*COLORS 1\n%BYTE_COLORS\n255 0 0\n0 0 255\n"},
        {"floats clamped", "*COLORS 2\n%FLOAT_COLORS\n1.5 -0.2 0.5\n", 1,
         "*COLORS 2\n%FLOAT_COLORS\n1 0 0.5\n"},
        {"ids", "*COLORS 3\n%WITH_ID\n%FLOAT_COLORS\n4 0.25 0.5 1\n", 1,
         "*COLORS 3\n%WITH_ID\n%FLOAT_COLORS\n4 0.25 0.5 1\n"},
        {"bytes above the range", "*COLORS 4\n510 -5 51\n", 1,
         "*COLORS 4\n%BYTE_COLORS\n255 0 51\n"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened f(std::string("*XJF-1.00\n") + c.block);
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFBlock* pBlock = f.parser.GetBlock(XJF_BLOCK_COLORS, 0);
        EXPECT_EQ(pBlock->GetNumItems(), c.count);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        bool ok = false;
        const std::string written = WrittenBy(f.parser, *pBlock, &ok);
        EXPECT_TRUE(ok);
        EXPECT_EQ(written, c.written);
        // What is written reads back to the same colours.
        Opened again(std::string("*XJF-1.00\n") + written);
        ASSERT_TRUE(again.ok);
        XJFBlock* pAgain = again.parser.GetBlock(XJF_BLOCK_COLORS, 0);
        ASSERT_TRUE(pAgain->ReadBlock());
        EXPECT_EQ(WrittenBy(again.parser, *pAgain, &ok), c.written);
    }
}

TEST(XjfSimpleBlocks, ColorErrors)
{
    Opened quick("*XJF-1.00\n*COLORS 1\n1 2\n", true);
    EXPECT_TRUE(quick.ok);
    Opened full("*XJF-1.00\n*COLORS 1\n1 2\n", false);
    EXPECT_FALSE(full.ok);
    EXPECT_NE(
        Description(full.parser)
            .find("Error in normal values. \nEach line must contain 3 values when using %NO_ID "
                  "(default)"),
        std::string::npos);
    Opened directive("*XJF-1.00\n*COLORS 1\n%RGB\n1 2 3\n");
    EXPECT_FALSE(directive.ok);
    EXPECT_NE(Description(directive.parser).find("Unknown Identifier found in block."),
              std::string::npos);

    Opened followed("*XJF-1.00\n*COLORS 1\n%WITH_ID\n*COLORS 2\n1 2 3\n");
    ASSERT_TRUE(followed.ok);
    XJFBlock* pEmpty = followed.parser.FindBlock(XJF_BLOCK_COLORS, 1);
    EXPECT_EQ(pEmpty->GetNumItems(), 0);
    EXPECT_FALSE(pEmpty->ReadBlock());
    const std::string text = Description(*pEmpty);
    EXPECT_NE(text.find("Error reading normals values"), std::string::npos) << text;
    EXPECT_NE(text.find("No nodes in block. Cannot read block"), std::string::npos) << text;

    Opened last("*XJF-1.00\n*COLORS 2\n1 2 3\n*COLORS 1\n");
    ASSERT_TRUE(last.ok);
    XJFBlock* pLast = last.parser.FindBlock(XJF_BLOCK_COLORS, 1);
    EXPECT_FALSE(pLast->ReadBlock());
    EXPECT_NE(Description(*pLast).find("Error skipping directives"), std::string::npos);

    XJFBlock* pUnread = last.parser.FindBlock(XJF_BLOCK_COLORS, 2);
    bool ok = true;
    WrittenBy(last.parser, *pUnread, &ok);
    EXPECT_FALSE(ok);
    EXPECT_NE(Description(*pUnread).find("No normals in block"), std::string::npos);
}

TEST(XjfSimpleBlocks, Materials)
{
    struct Case
    {
        const char* name;
        const char* block;
        const char* written;
        const char* error;
    };
    const char* const defaults = "%DIFFUSE 0.8 0.8 0.8\n%SPECULAR 0 0 0\n%EMISSIVE 0 0 0\n";
    const std::vector<Case> cases = {
        {"alpha only", "%ALPHA 0.5\n", nullptr, nullptr},
        {"later line replaces", "%AMBIENT 1 1 1\n%AMBIENT 0.5 x 0.25\n", nullptr, nullptr},
        {"diffuse with two values", "%DIFFUSE 1 2\n", nullptr,
         "Not 3 parameters to %DIFFUSE section"},
        {"shininess with two values", "%SHININESS 1 2\n", nullptr,
         "Not 3 parameters to %SHININESS section"},
        {"data line", "1 2 3\n", nullptr, "Unknown Identifier found in block."},
    };
    const std::string expected[2] = {std::string("*MATERIALS 1\n%AMBIENT 0.2 0.2 0.2\n") +
                                         defaults + "%SHININESS 0\n%ALPHA 0.5\n",
                                     std::string("*MATERIALS 1\n%AMBIENT 0.5 0 0.25\n") + defaults +
                                         "%SHININESS 0\n%ALPHA 1\n"};
    for (size_t k = 0; k < cases.size(); ++k)
    {
        const Case& c = cases[k];
        SCOPED_TRACE(c.name);
        Opened f(std::string("*XJF-1.00\n*MATERIALS 1\n") + c.block + "*NODES 1\n1 2 3\n");
        if (c.error)
        {
            EXPECT_FALSE(f.ok);
            EXPECT_NE(Description(f.parser).find(c.error), std::string::npos)
                << Description(f.parser);
            continue;
        }
        ASSERT_TRUE(f.ok);
        XJFBlock* pBlock = f.parser.FindBlock(XJF_BLOCK_MATERIALS, 1);
        EXPECT_EQ(pBlock->GetNumItems(), 1);
        EXPECT_TRUE(pBlock->ReadBlock());
        bool ok = false;
        EXPECT_EQ(WrittenBy(f.parser, *pBlock, &ok), expected[k]);
        EXPECT_TRUE(ok);
    }
}

TEST(XjfSimpleBlocks, Descriptions)
{
    Opened f(
        "*XJF-1.00\n*DESCRIPTION 1\n%BEGIN\nline one\n! skipped\n\nline two\nline three\n%END\n"
        "*NODES 1\n1 2 3\n");
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFBlock* pBlock = f.parser.FindBlock(XJF_BLOCK_DESCRIPTION, 1);
    EXPECT_EQ(pBlock->GetNumItems(), 3);
    EXPECT_TRUE(pBlock->ReadBlock());
    EXPECT_TRUE(f.parser.FindBlock(XJF_BLOCK_NODES, 1)->ReadBlock());
    bool ok = false;
    EXPECT_EQ(WrittenBy(f.parser, *pBlock, &ok),
              "*DESCRIPTION 1\n%BEGIN\nline one\nline two\nline three\n\n%END\n");
    EXPECT_TRUE(ok);

    Opened noEnd("*XJF-1.00\n*DESCRIPTION 1\n%BEGIN\ntext\n*NODES 1\n1 2 3\n");
    EXPECT_FALSE(noEnd.ok);
    EXPECT_NE(Description(noEnd.parser).find("No end of description block found. Missing %END"),
              std::string::npos);
    Opened atEnd("*XJF-1.00\n*DESCRIPTION 1\n%BEGIN\ntext\n");
    EXPECT_FALSE(atEnd.ok);
    Opened noBegin("*XJF-1.00\n*DESCRIPTION 1\ntext\n%END\n");
    EXPECT_FALSE(noBegin.ok);
    EXPECT_NE(Description(noBegin.parser).find("%BEGIN not found in *DESCRIPTION block"),
              std::string::npos);
}

TEST(XjfSimpleBlocks, NoBinaryForm)
{
    for (int type : {1003, 1004, 1005})
    {
        SCOPED_TRACE(type);
        Opened f(WordBytes().Header().Int(type).Int(1).Int(8).Int(0).Int(-999).Str());
        EXPECT_FALSE(f.ok);
        EXPECT_NE(Description(f.parser).find("Block not supported in binary files."),
                  std::string::npos);
    }
}

} // namespace test_xjf_blocks
