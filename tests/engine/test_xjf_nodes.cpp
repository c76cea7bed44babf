/*
 * Writes, parses and reads *NODES blocks in text, raw binary and compressed form and checks what
 * XJFNodeBlock makes of them. Work goes in two stages: ParseFile finds a block and its header
 * facts (IDs or not, node count), and ReadBlock then loads positions and IDs, so faults surface at
 * one stage or the other. The helpers build a Model, write it through the class, or assemble a
 * file word by word where the class would not write such bytes itself. Byte order is covered by
 * reversing words and expecting the same model back. The later tests cover lookup by ID,
 * allocation and adding nodes in memory.
 */
#include "XJOXJFBlocks.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_nodes
{

namespace XjfNodesTest
{
using XJFTestFiles::Description;
using XJFTestFiles::ReadFile;
using XJFTestFiles::TempFile;
using XJFTestFiles::TempPath;
using XJFTestFiles::WriteFile;

// Copies the bytes out because a pointer into a string need not be aligned for a 32-bit read. The
// result is in the host's byte order.
uint32_t Word(const void* p)
{
    uint32_t w;
    std::memcpy(&w, p, 4);
    return w;
}

using Bytes = XJFTestFiles::OrderedBytes;

// A parser over a file, with its first node block looked up.
struct Opened
{
    // The scan mode has to be set before ParseFile, which is where it takes effect. A failed parse
    // is kept in ok rather than asserted, since several tests expect one; check ok before using
    // pBlock.
    explicit Opened(const std::string& content, bool quickScan = true)
        : file(content, "n.xjf"), parser(nullptr, file.path.c_str())
    {
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
        pBlock = static_cast<XJFNodeBlock*>(parser.GetBlock(XJF_BLOCK_NODES, 0));
    }
    // Declaration order matters: the parser is built from file.path, so the file must be
    // constructed first. Destruction runs in reverse, so the parser is gone before the temporary
    // file object is.
    TempFile file;
    XJFParser parser;
    bool ok;
    XJFNodeBlock* pBlock;
};

// The values also appear as 0, 1 and 2 in the trace text of the round trip test.
enum Form
{
    kText,
    kBinary,
    kCompressed
};

// Expected content of a node block. xyz holds three floats per node, and ids is either empty,
// meaning a block without IDs, or holds one ID per node in the same order.
struct Model
{
    std::vector<float> xyz;
    std::vector<int> ids;
    int Count() const { return static_cast<int>(xyz.size() / 3); }
};

// Values with few significant digits survive the text form's "%g".
Model MakeModel(int n, bool withIDs)
{
    Model m;
    for (int i = 0; i < n; ++i)
    {
        // All coordinates are multiples of 1/8, which floats hold exactly, so the checks can
        // compare with == after a round trip. The three axes follow different patterns, so
        // mixed-up components or shifted nodes show.
        m.xyz.push_back(0.5f * static_cast<float>(i));
        m.xyz.push_back(-0.25f * static_cast<float>(i % 17));
        m.xyz.push_back(0.125f * static_cast<float>(i % 101));
        // IDs fall in steps of three, so they are unique but neither ascending nor consecutive:
        // with n = 700 the first node gets 3100 and the last 1003. A lookup that took the ID as an
        // offset would fail.
        if (withIDs)
            m.ids.push_back(1000 + 3 * (n - i));
    }
    return m;
}

// Writes the model as node block 3, the ID ExpectModel looks for, and returns the path; the caller
// removes the file. It uses EXPECT because the fatal ASSERT macros work only in functions
// returning void.
std::string WriteModel(const Model& m, Form form)
{
    const std::string path = TempPath("model.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // Compressed output is a kind of binary output, so kCompressed sets both flags.
    EXPECT_TRUE(writer.CreateOutputFile(form != kText, form == kCompressed));
    XJFNodeBlock block(&writer, 3);
    EXPECT_TRUE(block.SetNodes(m.xyz.data(), m.Count(), m.ids.empty() ? nullptr : m.ids.data()));
    EXPECT_TRUE(block.WriteBlock()) << Description(block);
    EXPECT_TRUE(writer.CloseOutputFile());
    return path;
}

// Reads block 3 back and compares it with the model; swapped says whether the reader should have
// noticed foreign byte order. A fatal failure leaves only this function, so the calling test
// carries on.
void ExpectModel(const std::string& path, const Model& m, bool swapped)
{
    XJFParser reader(nullptr, path.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    EXPECT_EQ(reader.IsByteSwapped(), swapped);
    XJFNodeBlock* pBlock = static_cast<XJFNodeBlock*>(reader.FindBlock(XJF_BLOCK_NODES, 3));
    ASSERT_NE(pBlock, nullptr);
    // Whether the block has IDs is known from parsing alone, while the item count stays 0 until
    // ReadBlock has loaded the data.
    EXPECT_EQ(pBlock->HasIDs(), !m.ids.empty());
    EXPECT_EQ(pBlock->GetNumItems(), 0);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumItems(), m.Count());
    const XJVectorArray& nodes = pBlock->GetNodes();
    for (int i = 0; i < m.Count(); ++i)
    {
        ASSERT_EQ(nodes[i].x, m.xyz[3 * i]) << i;
        ASSERT_EQ(nodes[i].y, m.xyz[3 * i + 1]) << i;
        ASSERT_EQ(nodes[i].z, m.xyz[3 * i + 2]) << i;
    }
    // For a model without IDs this demands an empty ID array, not one filled with indices.
    ASSERT_EQ(pBlock->GetNodeIDs().GetNumItems(), static_cast<int>(m.ids.size()));
    for (size_t i = 0; i < m.ids.size(); ++i)
    {
        ASSERT_EQ(pBlock->GetNodeIDs()[static_cast<int>(i)], m.ids[i]);
        ASSERT_EQ(pBlock->GetNodeIndex(m.ids[i]), static_cast<int>(i));
    }
}

// Every word reversed: right for a file whose data sections are raw.
std::string SwapEveryWord(const std::string& bytes)
{
    // Works on groups of four bytes, so the bytes 01 00 00 00 become 00 00 00 01. A compressed
    // section is a byte stream rather than words, and reversing it would destroy it;
    // OtherOrderCompressedFile builds that case instead.
    std::string out = bytes;
    for (size_t k = 0; k + 4 <= out.size(); k += 4)
        std::reverse(out.begin() + static_cast<long>(k), out.begin() + static_cast<long>(k) + 4);
    return out;
}

std::string Packed(const std::string& plain)
{
    // Compressed output can be larger than its input, above all for short input, so the buffer
    // leaves generous room.
    std::vector<char> out(plain.size() * 2 + 600);
    // Goes in as the room available and comes back as the number of bytes used, which sets the
    // length of the returned string.
    unsigned int length = static_cast<unsigned int>(out.size());
    EXPECT_TRUE(XJBzip2Compress(out.data(), &length, plain.data(),
                                static_cast<unsigned int>(plain.size())));
    return std::string(out.data(), length);
}

// What a writer of the other byte order makes of a model: its words, and
// inside the compressed section its values, in that order.
std::string OtherOrderCompressedFile(const Model& m)
{
    // The values are put in the other byte order before packing. A reader therefore has to unpack
    // first and swap afterwards; swapping the packed bytes would break the stream.
    Bytes values(true);
    for (int i = 0; i < m.Count(); ++i)
    {
        if (!m.ids.empty())
            values.Int(m.ids[static_cast<size_t>(i)]);
        values.Float(m.xyz[3 * i]).Float(m.xyz[3 * i + 1]).Float(m.xyz[3 * i + 2]);
    }
    const std::string packed = Packed(values.Str());
    // The data size counts the size word as well as the packed bytes, hence the + 4. The size word
    // itself holds the unpacked length, and the packed bytes go in unswapped through Raw.
    Bytes file(true);
    file.Header(2, true)
        .Int(1001)
        .Int(3)
        .Int(16)
        .Int(static_cast<int>(packed.size()) + 4)
        .Int(m.ids.empty() ? 0 : 1)
        .Int(m.Count())
        .Int(static_cast<int>(values.Str().size()))
        .Raw(packed)
        .Int(-999);
    return file.Str();
}
} // namespace XjfNodesTest

using namespace XjfNodesTest;

// ---------------------------------------------------------------------------

TEST(XjfNodeBlock, RoundTripInEveryForm)
{
    for (bool withIDs : {false, true})
    {
        for (Form form : {kText, kBinary, kCompressed})
        {
            SCOPED_TRACE(std::string(withIDs ? "ids " : "no ids ") + std::to_string(form));
            // Enough nodes that the compressed section is above the raw limit.
            const Model m = MakeModel(700, withIDs);
            // 700 nodes take 8400 bytes without IDs and 11200 with them, both above the 4096 bytes
            // up to which a section is stored raw.
            const std::string path = WriteModel(m, form);
            ExpectModel(path, m, false);
            if (form == kBinary)
            {
                const std::string swapped = TempPath("swapped.xjf");
                WriteFile(swapped, SwapEveryWord(ReadFile(path)));
                ExpectModel(swapped, m, true);
                std::remove(swapped.c_str());
            }
            if (form == kCompressed)
            {
                const std::string bytes = ReadFile(path);
                // Header 24, type, ID, 16-byte record: then the size word.
                EXPECT_EQ(static_cast<int>(Word(bytes.data() + 48)),
                          m.Count() * (withIDs ? 16 : 12));
                const std::string other = TempPath("other.xjf");
                WriteFile(other, OtherOrderCompressedFile(m));
                ExpectModel(other, m, true);
                std::remove(other.c_str());
            }
            std::remove(path.c_str());
        }
    }
}

TEST(XjfNodeBlock, LargeBlocksAndTheBlocksAfterThem)
{
    for (bool withIDs : {false, true})
    {
        SCOPED_TRACE(withIDs);
        // Above a megabyte: the section is read from the file directly.
        const Model m = MakeModel(120000, withIDs);
        const std::string path = TempPath("large.xjf");
        {
            XJFParser writer;
            writer.SetOutputFileName(path.c_str());
            ASSERT_TRUE(writer.CreateOutputFile(true, false));
            XJFNodeBlock large(&writer, 3);
            ASSERT_TRUE(large.SetNodes(m.xyz.data(), m.Count(), withIDs ? m.ids.data() : nullptr));
            ASSERT_TRUE(large.WriteBlock());
            // A second block behind the large one shows that the file position is right after the
            // large section; a wrong one would lose or garble this block.
            XJFNodeBlock small(&writer, 4);
            const float xyz[3] = {7, 8, 9};
            ASSERT_TRUE(small.SetNodes(xyz, 1, nullptr));
            ASSERT_TRUE(small.WriteBlock());
            ASSERT_TRUE(writer.CloseOutputFile());
        }
        ExpectModel(path, m, false);
        const std::string swapped = TempPath("large_swapped.xjf");
        WriteFile(swapped, SwapEveryWord(ReadFile(path)));
        ExpectModel(swapped, m, true);
        XJFParser reader(nullptr, swapped.c_str());
        // ReadFile loads the data of the blocks too, so the small block must count as read without
        // a ReadBlock call of its own.
        ASSERT_TRUE(reader.ReadFile(nullptr)) << Description(reader);
        XJFNodeBlock* pSmall = static_cast<XJFNodeBlock*>(reader.FindBlock(XJF_BLOCK_NODES, 4));
        ASSERT_TRUE(pSmall->IsRead());
        EXPECT_EQ(pSmall->GetNodes()[0].y, 8.0f);
        std::remove(path.c_str());
        std::remove(swapped.c_str());
    }
}

TEST(XjfNodeBlock, SmallAndEmptyBlocksInACompressedFile)
{
    // Covers no data, one node, and the largest section with IDs that is still stored raw: 256 *
    // 16 = 4096 bytes.
    for (int n : {0, 1, 256})
    {
        SCOPED_TRACE(n);
        const Model m = MakeModel(n, true);
        const std::string path = TempPath("small.xjf");
        {
            XJFParser writer;
            writer.SetOutputFileName(path.c_str());
            ASSERT_TRUE(writer.CreateOutputFile(true, true));
            XJFNodeBlock block(&writer, 3);
            // For n = 0 the block is written without SetNodes, and only the two words below are
            // checked.
            if (n > 0)
            {
                ASSERT_TRUE(block.SetNodes(m.xyz.data(), n, m.ids.data()));
            }
            ASSERT_TRUE(block.WriteBlock());
            ASSERT_TRUE(writer.CloseOutputFile());
        }
        const std::string bytes = ReadFile(path);
        // 256 nodes with IDs fill exactly 4096 bytes: still stored raw.
        EXPECT_EQ(static_cast<int>(Word(bytes.data() + 48)), -1);
        // The data size includes the four bytes of the size word, giving 4, 20 and 4100 for the
        // three counts.
        EXPECT_EQ(static_cast<int>(Word(bytes.data() + 36)), n * 16 + 4);
        if (n > 0)
            ExpectModel(path, m, false);
        std::remove(path.c_str());
    }
}

TEST(XjfNodeBlock, TextBlockWithIDs)
{
    // The line of two blanks must not count as a node, and the IDs are deliberately out of order.
    Opened f("*XJF-1.00\n*NODES 1\n%WITH_ID\n17 1 2 3\n5 4 5 6\n  \n9 7 8 9\n");
    ASSERT_TRUE(f.ok);
    EXPECT_TRUE(f.pBlock->HasIDs());
    EXPECT_EQ(f.pBlock->GetNumItems(), 0);
    // The count in the file is known after parsing, whereas lookups such as the next one answer -1
    // until the data is loaded.
    EXPECT_EQ(f.pBlock->GetNumNodesInFile(), 3);
    EXPECT_EQ(f.pBlock->GetNodeIndex(5), -1);
    ASSERT_TRUE(f.pBlock->ReadBlock());
    EXPECT_EQ(f.pBlock->GetNodeIndex(17), 0);
    EXPECT_EQ(f.pBlock->GetNodeIndex(5), 1);
    EXPECT_EQ(f.pBlock->GetNodeIndex(9), 2);
    EXPECT_EQ(f.pBlock->GetNodeIndex(4), -1);
    EXPECT_EQ(f.pBlock->GetNodes()[2].y, 8.0f);
    EXPECT_EQ(std::string(~f.pBlock->GetInfoText()), "*NODES - ID: 1\nNum nodes: 3\nWith ID: 1");
}

TEST(XjfNodeBlock, WithoutIDsTheIDIsTheIndex)
{
    Opened f("*XJF-1.00\n*NODES 2\n%NO_ID\n1 2 3\n4 5 6\n7 8 9\n1 1 1\n2 2 2\n3 3 3\n");
    ASSERT_TRUE(f.ok);
    EXPECT_FALSE(f.pBlock->HasIDs());
    // Even without IDs the lookup depends on the loaded count: 5 is refused before the read and
    // accepted after it, being the last index of six nodes.
    EXPECT_EQ(f.pBlock->GetNodeIndex(5), -1);
    ASSERT_TRUE(f.pBlock->ReadBlock());
    EXPECT_FALSE(f.pBlock->HasIDs());
    EXPECT_EQ(f.pBlock->GetNodeIndex(5), 5);
    EXPECT_EQ(f.pBlock->GetNodeIndex(6), -1);
    // A negative ID comes back unchanged rather than as -1, so callers have to test for a result
    // below 0 and not for -1 alone.
    EXPECT_EQ(f.pBlock->GetNodeIndex(-2), -2);
}

TEST(XjfNodeBlock, TextParseErrors)
{
    struct Case
    {
        const char* name;
        const char* content;
        // Quick scan does not count the values on data lines, so "1 2" passes with it and fails in
        // a full scan. Unknown directives are refused under quick scan as well, and a directive
        // must match as a whole: %WITH_IDX is not taken for %WITH_ID.
        bool quickScan;
        bool ok;
        // Looked at only for cases with ok false, so it may be null in the others.
        const char* message;
    };
    const Case cases[] = {
        {"misspelt directive", "*XJF-1.00\n*NODES 1\n%NO_IDS\n1 2 3\n", true, false,
         "Unknown Identifier found in block."},
        {"directive with more letters", "*XJF-1.00\n*NODES 1\n%WITH_IDX\n1 2 3 4\n", true, false,
         "Unknown Identifier found in block."},
        {"two values, quick scan", "*XJF-1.00\n*NODES 1\n1 2\n", true, true, nullptr},
        {"two values, full scan", "*XJF-1.00\n*NODES 1\n1 2\n", false, false,
         "Error in node values. \nEach line must contain 3 values when using %NO_ID (default)"},
        {"three values with IDs, full scan", "*XJF-1.00\n*NODES 1\n%WITH_ID\n1 2 3\n", false, false,
         "Error in node values. \nEach line must contain 4 values when using %WITH_ID"},
        {"commas, full scan", "*XJF-1.00\n*NODES 1\n1,2,3\n", false, true, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened f(c.content, c.quickScan);
        EXPECT_EQ(f.ok, c.ok);
        if (!c.ok)
        {
            EXPECT_EQ(f.parser.GetErrorCode(), 1200);
            const std::string text = Description(f.parser);
            EXPECT_NE(text.find(c.message), std::string::npos) << text;
            // The parser's error text must also name the block, so that a user can find the place
            // in a file with many blocks.
            EXPECT_NE(text.find("Block Type: *NODES. ID: 1"), std::string::npos) << text;
        }
    }
}

TEST(XjfNodeBlock, EmptyTextBlocks)
{
    // A block with no data lines reads successfully as empty when another block follows it.
    Opened followed("*XJF-1.00\n*NODES 1\n%WITH_ID\n*NODES 2\n1 2 3\n");
    ASSERT_TRUE(followed.ok);
    EXPECT_EQ(followed.pBlock->GetNumNodesInFile(), 0);
    EXPECT_TRUE(followed.pBlock->ReadBlock());
    EXPECT_EQ(followed.pBlock->GetNumItems(), 0);

    // Here the empty block's header is the last line of the file. Parsing accepts it, but
    // ReadBlock fails while skipping the header and the block stays unread.
    Opened last("*XJF-1.00\n*NODES 2\n1 2 3\n*NODES 1\n");
    ASSERT_TRUE(last.ok);
    // Looked up by ID because pBlock is the first node block in the file, which here is number 2.
    XJFNodeBlock* pLast = static_cast<XJFNodeBlock*>(last.parser.FindBlock(XJF_BLOCK_NODES, 1));
    EXPECT_FALSE(pLast->ReadBlock());
    EXPECT_NE(Description(*pLast).find("Error skipping header"), std::string::npos);
    EXPECT_FALSE(pLast->IsRead());
}

namespace XjfNodesTest
{
// One binary node block with a chosen header record and section.
std::string BinaryNodes(int headerSize, int dataSize, int withIDs, int numNodes,
                        const std::vector<int>& extraHeader, const std::vector<float>& values,
                        int marker = -999)
{
    // The arguments are written as given and not checked against each other, so a test can make
    // sizes, count and marker disagree. A consistent headerSize is 16, for the words from
    // headerSize to numNodes, plus 4 for each extra word.
    Bytes b;
    b.Header().Int(1001).Int(1).Int(headerSize).Int(dataSize).Int(withIDs).Int(numNodes);
    for (int v : extraHeader)
        b.Int(v);
    for (float v : values)
        b.Float(v);
    b.Int(marker);
    return b.Str();
}
} // namespace XjfNodesTest

TEST(XjfNodeBlock, BinaryFraming)
{
    // The record has two words more than the reader knows: 16 + 2 * 4 = 24. It must skip them by
    // the stated size, or 77 and 78 would be read as coordinates.
    Opened newer(BinaryNodes(24, 12, 0, 1, {77, 78}, {1, 2, 3}));
    ASSERT_TRUE(newer.ok) << Description(newer.parser);
    ASSERT_TRUE(newer.pBlock->ReadBlock());
    EXPECT_EQ(newer.pBlock->GetNodes()[0].z, 3.0f);

    // The 253 extra words make 16 + 253 * 4 = 1028, so the record is consistent and is refused for
    // its length alone.
    Opened tooBig(BinaryNodes(1028, 12, 0, 1, std::vector<int>(253, 0), {1, 2, 3}));
    EXPECT_FALSE(tooBig.ok);
    EXPECT_NE(Description(tooBig.parser).find("Illegal header size found."), std::string::npos);

    // Twelve bytes cannot hold the four fixed words of the record.
    Opened tooSmall(BinaryNodes(12, 12, 0, 1, {}, {1, 2, 3}));
    EXPECT_FALSE(tooSmall.ok);

    // The word where -999 belongs is 12, so the parser, which steps over the section by its stated
    // size, finds no marker there.
    Opened noMarker(BinaryNodes(16, 12, 0, 1, {}, {1, 2, 3}, 12));
    EXPECT_FALSE(noMarker.ok);
    const std::string text = Description(noMarker.parser);
    EXPECT_NE(
        text.find("End of block marker not found at expected position.\nBlock Type: *NODES. ID: 1"),
        std::string::npos)
        << text;

    Opened negative(BinaryNodes(16, -12, 0, 1, {}, {}));
    EXPECT_FALSE(negative.ok);
}

TEST(XjfNodeBlock, CountBeyondTheDataSectionIsAReadError)
{
    // The framing is intact in each case, so parsing succeeds; only ReadBlock compares the claimed
    // node count with the size of the section.
    struct Case
    {
        const char* name;
        std::string content;
    };
    // Section of 2 nodes, header claiming more.
    const std::vector<float> twoNodes = {1, 2, 3, 4, 5, 6};
    std::string compressed;
    {
        Bytes values;
        for (float v : twoNodes)
            values.Float(v);
        // The data size 28 is the size word plus 24 bytes for two nodes, and -1 marks them as raw,
        // while the header claims 1000 nodes.
        compressed = Bytes()
                         .Header(2, true)
                         .Int(1001)
                         .Int(1)
                         .Int(16)
                         .Int(28)
                         .Int(0)
                         .Int(1000)
                         .Int(-1)
                         .Raw(values.Str())
                         .Int(-999)
                         .Str();
    }
    // The sections hold 24 bytes except the empty one. Three nodes need 36, and two with IDs need
    // 32. The count 0x7fffffff times 16 would wrap to -16 in 32-bit arithmetic and slip past a
    // plain size comparison.
    const std::vector<Case> cases = {
        {"raw section", BinaryNodes(16, 24, 0, 3, {}, twoNodes)},
        {"ids make the nodes longer", BinaryNodes(16, 24, 1, 2, {}, twoNodes)},
        {"count near the int limit", BinaryNodes(16, 24, 1, 0x7fffffff, {}, twoNodes)},
        {"compressed file raw section", compressed},
        {"empty section", BinaryNodes(16, 0, 0, 5, {}, {})},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened f(c.content);
        ASSERT_TRUE(f.ok) << Description(f.parser);
        EXPECT_FALSE(f.pBlock->ReadBlock());
        // The read error is kept by the block itself, unlike parse errors, which the tests above
        // take from the parser.
        EXPECT_EQ(f.pBlock->GetErrorCode(), 1105);
        EXPECT_EQ(f.pBlock->GetNumItems(), 0);
        // A failed read must also leave buffer mode, or the parser would stay in that state for
        // whatever is read next.
        EXPECT_FALSE(f.parser.IsBufferMode());
    }
}

TEST(XjfNodeBlock, CorruptCompressedSectionIsAReadError)
{
    const Model m = MakeModel(700, false);
    const std::string path = WriteModel(m, kCompressed);
    std::string bytes = ReadFile(path);
    // The middle of the file lies inside the packed bytes, so the framing stays valid and parsing
    // succeeds. XOR with a nonzero value is certain to change the byte, and bzip2's checksums
    // reveal the damage.
    bytes[bytes.size() / 2] = static_cast<char>(bytes[bytes.size() / 2] ^ 0x44);
    Opened f(bytes);
    ASSERT_TRUE(f.ok);
    EXPECT_FALSE(f.pBlock->ReadBlock());
    EXPECT_EQ(f.pBlock->GetErrorCode(), 1105);
    EXPECT_NE(Description(*f.pBlock).find("Error reading data section of a block into memory"),
              std::string::npos);
    std::remove(path.c_str());
}

TEST(XjfNodeBlock, ReadOnceUntilReparsed)
{
    Opened f("*XJF-1.00\n*NODES 1\n1 2 3\n");
    ASSERT_TRUE(f.pBlock->ReadBlock());
    // Changes the loaded data so that a later value tells whether the file was read again: 99
    // means the data was kept, 1 that it was reloaded.
    f.pBlock->GetNodes()[0].x = 99.0f;
    EXPECT_TRUE(f.pBlock->ReadBlock());
    EXPECT_EQ(f.pBlock->GetNodes()[0].x, 99.0f);
    // Reparsing ends the read state, so the following ReadBlock loads from the file and discards
    // the change. ClearData has the same effect on the next read.
    ASSERT_TRUE(f.pBlock->Reparse(f.pBlock));
    ASSERT_TRUE(f.pBlock->ReadBlock());
    EXPECT_EQ(f.pBlock->GetNodes()[0].x, 1.0f);
    f.pBlock->ClearData();
    EXPECT_EQ(f.pBlock->GetNumItems(), 0);
    EXPECT_FALSE(f.pBlock->IsRead());
    ASSERT_TRUE(f.pBlock->ReadBlock());
    EXPECT_EQ(f.pBlock->GetNumItems(), 1);
}

TEST(XjfNodeBlock, WrittenText)
{
    const float xyz[6] = {1.5f, -2, 3, 4, 5, 6.25f};
    const int ids[2] = {10, 20};
    for (bool withIDs : {false, true})
    {
        const std::string path = TempPath("w.xjf");
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(false, false));
        XJFNodeBlock block(&writer, 4);
        ASSERT_TRUE(block.SetNodes(xyz, 2, withIDs ? ids : nullptr));
        ASSERT_TRUE(block.WriteBlock());
        ASSERT_TRUE(writer.CloseOutputFile());
        // Pins the exact text: the ID comes first on its line, a blank line ends the block, and a
        // block without IDs gets no directive because %NO_ID is the default.
        EXPECT_EQ(ReadFile(path),
                  withIDs ? "*XJF-1.00\n\n*NODES 4\n%WITH_ID\n10 1.5 -2 3\n20 4 5 6.25\n\n"
                          : "*XJF-1.00\n\n*NODES 4\n1.5 -2 3\n4 5 6.25\n\n");
        std::remove(path.c_str());
    }
}

TEST(XjfNodeBlock, IDCountMismatchWritesNothingAfterTheStart)
{
    for (bool binary : {false, true})
    {
        const std::string path = TempPath("m.xjf");
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(binary, false));
        XJFNodeBlock block(&writer, 4);
        XJVectorArray positions;
        for (int i = 0; i < 4; ++i)
            positions.SetGrow(i, XJVector(1, 2, 3));
        XJIntArray ids(1, 2, 3);
        // SetNodes accepts arrays of different lengths; the mismatch is found only in WriteBlock.
        ASSERT_TRUE(block.SetNodes(positions, &ids));
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_NE(Description(block).find("Num IDs differs from num. nodes"), std::string::npos);
        ASSERT_TRUE(writer.CloseOutputFile());
        // The block's start is already in the file when the write fails: type and ID in binary,
        // the *NODES line in text. No header record, data or end marker follows, and closing the
        // file still succeeds.
        EXPECT_EQ(ReadFile(path), binary ? Bytes().Header().Int(1001).Int(4).Str()
                                         : std::string("*XJF-1.00\n\n*NODES 4\n"));
        std::remove(path.c_str());
    }
}

TEST(XjfNodeBlock, AllocateAndAddNode)
{
    XJFNodeBlock block(nullptr, 1);
    EXPECT_FALSE(block.Allocate(0, true));
    // Allocate reserves room but adds nothing, so the count stays 0. The room is fixed at two
    // nodes, and the third AddNode below is refused instead of growing the arrays.
    ASSERT_TRUE(block.Allocate(2, true));
    EXPECT_TRUE(block.HasIDs());
    EXPECT_EQ(block.GetNumItems(), 0);
    EXPECT_TRUE(block.AddNode(XJVector(1, 2, 3), 7));
    EXPECT_TRUE(block.AddNode(XJVector(4, 5, 6), 9));
    EXPECT_FALSE(block.AddNode(XJVector(7, 8, 9), 11));
    EXPECT_EQ(block.GetNumItems(), 2);
    EXPECT_EQ(block.GetNodeIndex(9), 1);

    XJFNodeBlock noIDs(nullptr, 2);
    ASSERT_TRUE(noIDs.Allocate(2, false));
    // An ID of -1 means that the node has none, so nothing is stored in the ID array and the call
    // succeeds. With a real ID the call returns false even though the position was added, so false
    // does not mean an unchanged block.
    EXPECT_TRUE(noIDs.AddNode(XJVector(1, 2, 3), -1));
    EXPECT_FALSE(noIDs.AddNode(XJVector(1, 2, 3), 5));
    // The position went in, the ID had no room.
    EXPECT_EQ(noIDs.GetNumItems(), 2);
    EXPECT_EQ(noIDs.GetNodeIDs().GetNumItems(), 0);
}


TEST(XjfNodeBlock, IDsToIndicesAgreesWithGetNodeIndex)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::vector<int> ids;
        // Indices must be below this even when the node exists: with limit 2, ID 9 at index 2
        // stops the conversion.
        int limit;
        // In the case that uses it, the IDs 1, 2, 3 become 1, 50, 3. First and last still look
        // like a consecutive run, yet ID 2 must no longer be found.
        int changedPlace; // an ID the caller changes after the read, or -1
    };
    const std::vector<Case> cases = {
        {"consecutive", "*XJF-1.00\n*NODES 1\n%WITH_ID\n7 0 0 0\n8 1 0 0\n9 2 0 0\n10 3 0 0\n",
         {10, 7, 9, 8, 8, 6, 7}, 4, -1},
        {"consecutive, below the limit", "*XJF-1.00\n*NODES 1\n%WITH_ID\n7 0 0 0\n8 1 0 0\n9 2 0 0\n",
         {7, 8, 9, 7}, 2, -1},
        {"gapped", "*XJF-1.00\n*NODES 1\n%WITH_ID\n17 1 2 3\n5 4 5 6\n9 7 8 9\n",
         {9, 17, 5, 5, 4, 9}, 3, -1},
        {"consecutive, one changed", "*XJF-1.00\n*NODES 1\n%WITH_ID\n1 0 0 0\n2 1 0 0\n3 2 0 0\n",
         {1, 3, 2, 1, 99}, 3, 1},
        {"without IDs", "*XJF-1.00\n*NODES 2\n%NO_ID\n1 2 3\n4 5 6\n7 8 9\n",
         {2, 0, 1, 3, 0}, 3, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened f(c.file);
        ASSERT_TRUE(f.ok);
        ASSERT_TRUE(f.pBlock->ReadBlock());
        if (c.changedPlace >= 0)
            f.pBlock->GetNodeIDs()[c.changedPlace] = 50;
        // Builds the expected result with one GetNodeIndex call per ID. IDs from the first failing
        // place on stay as they are: in the first case {10, 7, 9, 8, 8, 6, 7} becomes {3, 0, 2, 1,
        // 1, 6, 7} and the stop is 5.
        int expectedStop = -1;
        std::vector<int> expected = c.ids;
        for (size_t k = 0; k < c.ids.size(); ++k)
        {
            const int index = f.pBlock->GetNodeIndex(c.ids[k]);
            if (index < 0 || index >= c.limit)
            {
                expectedStop = static_cast<int>(k);
                break;
            }
            expected[k] = index;
        }
        ASSERT_GE(expectedStop, 0) << "each case ends on an ID without an index";
        std::vector<int> got = c.ids;
        // The conversion works in place and returns the position of the first ID without a usable
        // index, or -1 when all were converted.
        EXPECT_EQ(f.pBlock->IDsToIndices(got.data(), static_cast<int>(got.size()), c.limit),
                  expectedStop);
        EXPECT_EQ(got, expected);
        // Without a failing ID every one is turned.
        std::vector<int> head(c.ids.begin(), c.ids.begin() + expectedStop);
        EXPECT_EQ(f.pBlock->IDsToIndices(head.data(), static_cast<int>(head.size()), c.limit), -1);
        EXPECT_EQ(head, std::vector<int>(expected.begin(), expected.begin() + expectedStop));
    }
}

} // namespace test_xjf_nodes
