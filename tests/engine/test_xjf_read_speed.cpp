// The shortcuts of the XJF read path give what the long way gives: element
// connectivity handed over instead of copied, node IDs found without a
// search when they run consecutively, fixed-size record copies.
#include "XJODataFEMElements.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_read_speed
{
using XJFTestFiles::Items;
using XJFTestFiles::TempPath;

struct Elements
{
    int type = XJET_NULL;
    int count = 0;
    std::vector<int> connectivity;
    std::vector<int> starts;
    std::vector<int> ids;
    bool hasIDs = false;
};

Elements Describe(XJDataFEMElements* pElements)
{
    Elements e;
    if (!pElements)
        return e;
    e.type = pElements->GetCommonElementType();
    e.count = pElements->GetNumElements();
    e.connectivity = Items(pElements->GetConnectivity());
    e.starts = Items(pElements->GetStartIndices());
    e.hasIDs = pElements->GetElementIDArray() != nullptr;
    if (e.hasIDs)
        e.ids = Items(*pElements->GetElementIDArray());
    EXPECT_EQ(pElements->GetConnectivity().GetNumAllocated(),
              pElements->GetConnectivity().GetNumItems());
    return e;
}

void ExpectSame(const Elements& a, const Elements& b)
{
    EXPECT_EQ(a.type, b.type);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.connectivity, b.connectivity);
    EXPECT_EQ(a.starts, b.starts);
    EXPECT_EQ(a.hasIDs, b.hasIDs);
    EXPECT_EQ(a.ids, b.ids);
}

struct ElementFile
{
    // Quads 10, 11, 12 over node IDs; a second group of triangles when
    // twoGroups.
    ElementFile(bool binary, bool compressed, bool withIDs, bool twoGroups)
        : path(TempPath("take.xjf"))
    {
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        bool ok = writer.CreateOutputFile(binary, compressed);
        XJFNodeBlock nodes(&writer, 1);
        const float xyz[18] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0, 2, 0, 0, 2, 1, 0};
        const int nodeIDs[6] = {5, 6, 7, 8, 9, 10};
        ok = ok && nodes.SetNodes(xyz, 6, nodeIDs) && nodes.WriteBlock();
        XJFElementBlock elements(&writer, 3);
        elements.SetNodeBlockID(1);
        elements.SetNodeMapping(XJFElementBlock::kMapNodeIDs);
        const int quads[12] = {5, 6, 7, 8, 6, 9, 10, 7, 8, 7, 10, 9};
        const int quadIDs[3] = {10, 11, 12};
        ok = ok && elements.AddElements(XJET_Quad, quads, 3, withIDs ? quadIDs : nullptr, -1, -1);
        if (twoGroups)
        {
            const int triangles[3] = {5, 6, 9};
            const int triangleIDs[1] = {20};
            ok = ok && elements.AddElements(XJET_Triangle, triangles, 1,
                                            withIDs ? triangleIDs : nullptr, -1, -1);
        }
        ok = ok && elements.WriteBlock();
        written = writer.CloseOutputFile() && ok;
    }
    ~ElementFile() { std::remove(path.c_str()); }
    std::string path;
    bool written = false;
};

TEST(XjfReadSpeed, TakenElementsEqualCopiedOnesAndTheBlockReadsAgain)
{
    for (int form = 0; form < 3; ++form)
        for (bool withIDs : {false, true})
            for (bool twoGroups : {false, true})
            {
                SCOPED_TRACE(testing::Message() << "form " << form << " ids " << withIDs
                                                << " groups " << (twoGroups ? 2 : 1));
                ElementFile file(form > 0, form == 2, withIDs, twoGroups);
                ASSERT_TRUE(file.written);
                XJFParser parser(nullptr, file.path.c_str());
                ASSERT_TRUE(parser.ParseFile(nullptr));
                XJFElementBlock* pBlock =
                    static_cast<XJFElementBlock*>(parser.FindBlock(XJF_BLOCK_ELEMENTS, 3));
                ASSERT_NE(pBlock, nullptr);
                ASSERT_TRUE(pBlock->ReadBlock());
                const std::vector<int> groupBefore = Items(pBlock->GetGroup(0)->m_connectivity);
                std::unique_ptr<XJDataFEMElements> copied(pBlock->GetFEMElements());
                ASSERT_NE(copied, nullptr);
                // Copying leaves the block's data in place.
                EXPECT_EQ(Items(pBlock->GetGroup(0)->m_connectivity), groupBefore);

                std::unique_ptr<XJDataFEMElements> taken(pBlock->TakeFEMElements());
                ASSERT_NE(taken, nullptr);
                ExpectSame(Describe(taken.get()), Describe(copied.get()));
                EXPECT_EQ(taken->GetNumElements(), twoGroups ? 4 : 3);
                if (!twoGroups)
                {
                    // Handed over: the block holds nothing until read again.
                    EXPECT_EQ(pBlock->GetGroup(0)->m_connectivity.GetNumItems(), 0);
                    EXPECT_EQ(pBlock->GetGroup(0)->m_iNumElements, 3);
                }
                ASSERT_TRUE(pBlock->ReadBlock());
                EXPECT_EQ(Items(pBlock->GetGroup(0)->m_connectivity), groupBefore);
                std::unique_ptr<XJDataFEMElements> again(pBlock->TakeFEMElements());
                ExpectSame(Describe(again.get()), Describe(copied.get()));
            }
}

TEST(XjfReadSpeed, TakingFromABlockNotReadCopiesAsBefore)
{
    // A block filled in memory keeps its data: it could not read it again.
    XJFParser parser;
    XJFElementBlock block(&parser, 1);
    const int quads[4] = {0, 1, 2, 3};
    const int ids[1] = {7};
    ASSERT_TRUE(block.AddElements(XJET_Quad, quads, 1, ids, -1, -1));
    std::unique_ptr<XJDataFEMElements> taken(block.TakeFEMElements());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(Items(taken->GetConnectivity()), std::vector<int>({0, 1, 2, 3}));
    EXPECT_EQ(Items(block.GetGroup(0)->m_connectivity), std::vector<int>({0, 1, 2, 3}));
}

// Opens the input without parsing it.
class LineProbe : public XJFParser
{
  public:
    using XJFParser::OpenInput;
};

// What the line reader sees of a file: each line that is not a data line,
// with the line count when it was read and the number of data lines
// before it; the last entry is the end of the file. Counting with
// SkipDataLines (at most limit lines at a time) must see the same.
struct Seen
{
    std::string line;
    int counter;
    int64_t dataLinesBefore;
    bool operator==(const Seen& o) const
    {
        return line == o.line && counter == o.counter && dataLinesBefore == o.dataLinesBefore;
    }
};

std::vector<Seen> WalkLines(const std::string& path, int64_t limit)
{
    LineProbe parser;
    std::vector<Seen> seen;
    if (!parser.OpenInput(path.c_str()))
        return seen;
    int64_t data = 0;
    for (;;)
    {
        if (limit > 0)
            data += parser.SkipDataLines(limit);
        const std::string line = ~parser.ReadLine();
        if (!line.empty() && line[0] != '*' && line[0] != '%')
        {
            ++data;
            continue;
        }
        seen.push_back({line, parser.GetLineCounter(), data});
        data = 0;
        if (line.empty())
            return seen;
    }
}

TEST(XjfReadSpeed, CountedDataLinesMatchTheLineReader)
{
    // Long lines come in pieces; a piece may begin with "*", "%" or "#",
    // or be blank, and is judged on its own, as ReadLine judges it.
    std::string longStar(XJF_LINE_PIECE - 1, '1');
    longStar += " *cut\n";
    std::string longPercent(2 * XJF_LINE_PIECE, '2');
    longPercent += "%cut\n";
    std::string longComment(XJF_LINE_PIECE, '3');
    longComment += "# and more\n";
    std::string longBlank(XJF_LINE_PIECE, '4');
    longBlank += std::string(100, ' ') + "\r\n";
    std::string withZero("5 6 7\n");
    withZero += std::string("\0 x\n", 4) + std::string("8\0 9\n", 5) + std::string("\0", 1) + "\n";
    std::string many;
    for (int i = 0; i < 30000; ++i)
        many += std::to_string(i) + " 1.5 2.5 3.5\n" + (i % 997 == 0 ? "! note\n\n \t\n" : "");
    const std::string content = "*XJF-1.00\n*NODES 1\n%WITH_ID\n" + many + "*NODES 2\n" + longStar +
                                longPercent + longComment + longBlank + withZero +
                                "1 2 3\r\n;x\n#y\n*RESULTS 3\n%PER_NODE #1\n1\n2\n3";
    XJFTestFiles::TempFile file(content, "lines.xjf");
    const std::vector<Seen> expected = WalkLines(file.path, 0);
    ASSERT_GT(expected.size(), 6u);
    EXPECT_EQ(expected.back().dataLinesBefore, 3);
    for (int64_t limit : std::vector<int64_t>{1, 2, 3, 1000, 29999, INT32_MAX})
    {
        SCOPED_TRACE(limit);
        EXPECT_TRUE(WalkLines(file.path, limit) == expected);
    }
}

// Node IDs in a text file, then GetNodeIndex of each value asked.
std::vector<int> Indices(const std::string& idLines, const std::vector<int>& asked)
{
    XJFTestFiles::TempFile file("*XJF-1.00\n*NODES 1\n%WITH_ID\n" + idLines, "ids.xjf");
    XJFParser parser(nullptr, file.path.c_str());
    std::vector<int> out;
    if (!parser.ParseFile(nullptr))
        return out;
    XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(parser.FindBlock(XJF_BLOCK_NODES, 1));
    if (!pBlock || !pBlock->ReadBlock())
        return out;
    for (int id : asked)
        out.push_back(pBlock->GetNodeIndex(id));
    return out;
}

TEST(XjfReadSpeed, NodeIndexOfConsecutiveAndOtherIDs)
{
    // Consecutive from a negative start.
    EXPECT_EQ(Indices("-2 0 0 0\n-1 0 0 0\n0 0 0 0\n1 0 0 0\n", {-3, -2, -1, 0, 1, 2, INT_MIN}),
              std::vector<int>({-1, 0, 1, 2, 3, -1, -1}));
    // Consecutive up to the largest int.
    EXPECT_EQ(Indices("2147483646 0 0 0\n2147483647 0 0 0\n",
                      {2147483645, 2147483646, 2147483647, INT_MIN, 0}),
              std::vector<int>({-1, 0, 1, -1, -1}));
    // Descending, with a gap, with a repeat: found by the search.
    EXPECT_EQ(Indices("3 0 0 0\n2 0 0 0\n1 0 0 0\n", {1, 2, 3, 4}),
              std::vector<int>({2, 1, 0, -1}));
    EXPECT_EQ(Indices("1 0 0 0\n2 0 0 0\n4 0 0 0\n", {1, 2, 3, 4}),
              std::vector<int>({0, 1, -1, 2}));
    const std::vector<int> repeated = Indices("1 0 0 0\n2 0 0 0\n2 0 0 0\n3 0 0 0\n", {1, 2, 3});
    ASSERT_EQ(repeated.size(), 3u);
    EXPECT_EQ(repeated[0], 0);
    EXPECT_TRUE(repeated[1] == 1 || repeated[1] == 2);
    EXPECT_EQ(repeated[2], 3);
    // A single node.
    EXPECT_EQ(Indices("42 0 0 0\n", {41, 42, 43}), std::vector<int>({-1, 0, -1}));
}

// Records whose fields have the sizes the copies special-case read back
// the same in a binary file of either section form.
TEST(XjfReadSpeed, ElementRecordsOfEveryCornerCount)
{
    for (int type : {XJET_Beam, XJET_Triangle, XJET_Quad, XJET_Triangle6, XJET_Hexahedron,
                     XJET_Tetrahedron10, XJET_Hexahedron20})
        for (bool compressed : {false, true})
        {
            SCOPED_TRACE(testing::Message() << "type " << type << " compressed " << compressed);
            const int corners = XJElementTypeNumNodes(type);
            // Large enough that the biggest records go straight from the file.
            const int count = 13000;
            std::vector<int> nodes(static_cast<size_t>(count * corners));
            std::vector<int> ids(static_cast<size_t>(count));
            for (size_t k = 0; k < nodes.size(); ++k)
                nodes[k] = static_cast<int>((k * 7919) % 5000);
            for (int e = 0; e < count; ++e)
                ids[static_cast<size_t>(e)] = 100000 + 3 * e;
            const std::string path = TempPath("corners.xjf");
            {
                XJFParser writer;
                writer.SetOutputFileName(path.c_str());
                ASSERT_TRUE(writer.CreateOutputFile(true, compressed));
                XJFElementBlock elements(&writer, 1);
                elements.SetNodeBlockID(1);
                elements.SetNodeMapping(XJFElementBlock::kMapNodeIDs);
                ASSERT_TRUE(elements.AddElements(type, nodes.data(), count, ids.data(), -1, -1));
                ASSERT_TRUE(elements.WriteBlock());
                ASSERT_TRUE(writer.CloseOutputFile());
            }
            XJFParser parser(nullptr, path.c_str());
            parser.ParseFile(nullptr);
            XJFElementBlock* pBlock =
                static_cast<XJFElementBlock*>(parser.FindBlock(XJF_BLOCK_ELEMENTS, 1));
            ASSERT_NE(pBlock, nullptr);
            ASSERT_TRUE(pBlock->ReadBlock());
            EXPECT_EQ(Items(pBlock->GetGroup(0)->m_connectivity), nodes);
            EXPECT_EQ(Items(pBlock->GetGroup(0)->m_ids), ids);
            std::remove(path.c_str());
        }
}
} // namespace test_xjf_read_speed
