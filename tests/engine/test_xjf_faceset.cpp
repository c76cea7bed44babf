/*
 * Exercises indexed face-set blocks in both directions and in both file forms, text and binary.
 * For reading, Opened puts hand-made content in a temporary file and parses it; the parse finds
 * the block and its counts, and a separate ReadBlock call loads the polygons, so a bad file can be
 * refused at either stage. For writing, a block is filled with polygons, written through a parser
 * that has an output file open, and checked by its bytes or by reading it back. Errors stay on the
 * object that refused, and the tests take their text from there.
 */
#include "XJOIFS.h"
#include "XJORef.h"
#include "XJOVectorArrays.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFStepBlocks.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_faceset
{

namespace XjfFaceSetTest
{
using XJFTestFiles::Bytes;
using XJFTestFiles::Description;
using XJFTestFiles::Items;
using XJFTestFiles::ReadFile;
using XJFTestFiles::TempFile;
using XJFTestFiles::TempPath;
using XJFTestFiles::WriteFile;

// A binary face-set block: header record of headerSize bytes (116..124 hold
// the optional fields given) and the data words.
std::string BinaryFaces(int id, int headerSize, int nodeBlockID, int withIDs, int numPolygons,
                        int numRefs, const std::vector<int>& optional, const std::vector<int>& data)
{
    Bytes block;
    // The data size is in bytes, four per word, and is derived from data alone. The polygon and
    // reference counts come from the caller, so a test can make them disagree with the section.
    block.Int(1006).Int(id).Int(headerSize).Int(static_cast<int>(data.size() * 4));
    block.Int(nodeBlockID).C80("").Float(-1).Float(-1).Float(-1);
    // The fields from nodeBlockID to numRefs take 4 + 80 + 12 + 12 = 108 bytes, and headerSize
    // counts 8 more: 116 with no optional field, 124 with two. Nothing here checks this, so
    // headerSize and optional must be changed together.
    block.Int(withIDs).Int(numPolygons).Int(numRefs).Ints(optional);
    block.Ints(data).Int(-999);
    return block.Str();
}

// Holds a parsed file for one test. Only the parse has run when the constructor returns: the
// caller checks ok first, then pBlock, and calls ReadBlock itself.
struct Opened
{
    explicit Opened(const std::string& content, bool quickScan = true, int id = 1)
        : file(content, "f.xjf"), parser(nullptr, file.path.c_str())
    {
        // The scan mode has to be set before ParseFile, which is the call that uses it.
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
        // A null result stays null through the cast, so tests can compare pBlock with nullptr. The
        // cast itself is unchecked and relies on the block type asked for.
        pBlock =
            static_cast<XJFIndexedFaceSetBlock*>(parser.FindBlock(XJF_BLOCK_INDEXEDFACESET, id));
    }
    // Must stay declared before parser: members are initialized in this order, and the parser is
    // built from file.path.
    TempFile file;
    XJFParser parser;
    bool ok;
    XJFIndexedFaceSetBlock* pBlock;
};

// Writes one face-set block (with node block 1 before it) in the form asked.
std::string WriteFaces(XJFIndexedFaceSetBlock& faces, XJFParser& writer, bool binary, bool nodeIDs)
{
    // The block in faces must have been built on this same writer, or it would not go to the file
    // opened here. The caller removes the file at the returned path. The checks are EXPECT, since
    // ASSERT cannot be used in a function that returns a value.
    const std::string path = TempPath("out.xjf");
    writer.SetOutputFileName(path.c_str());
    EXPECT_TRUE(writer.CreateOutputFile(binary, false));
    XJFNodeBlock nodes(&writer, 1);
    // Ten nodes of three coordinates, all at the origin, because only the references matter. Their
    // IDs, when asked for, run from 0 to 9, so a test's references must stay in that range in
    // either mapping.
    std::vector<float> xyz(30, 0.0f);
    std::vector<int> ids;
    for (int i = 0; i < 10; ++i)
        ids.push_back(i);
    EXPECT_TRUE(nodes.SetNodes(xyz.data(), 10, nodeIDs ? ids.data() : nullptr));
    EXPECT_TRUE(nodes.WriteBlock());
    EXPECT_TRUE(faces.WriteBlock()) << Description(faces);
    EXPECT_TRUE(writer.CloseOutputFile());
    return path;
}
} // namespace XjfFaceSetTest

using namespace XjfFaceSetTest;

TEST(XjfModelFaceSet, TextPolygonsReadAndWriteBack)
{
    // In the file a reference is a node number counted from 1, and a negative one closes its
    // polygon. So "1 2 -3" is read as 0, 1, 2, and "1, 3, 4, -2" as 0, 2, 3, 1; commas separate as
    // well as spaces do.
    Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
             "*INDEXEDFACESET 1\n%NODES #1\n%NAME \"Skin\"\n%PART_ID 3\n%MAP_NODE_INDICES\n"
             "1 2 -3\n1, 3, 4, -2\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    ASSERT_NE(o.pBlock, nullptr);
    // The parse already knows the counts, 3 + 4 = 7 references, but no polygon is loaded until
    // ReadBlock.
    EXPECT_EQ(o.pBlock->GetNumPolygonsInFile(), 2);
    EXPECT_EQ(o.pBlock->GetNumNodeRefsInFile(), 7);
    EXPECT_EQ(o.pBlock->GetNumItems(), 0);
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    EXPECT_EQ(Items(o.pBlock->GetNodeIndices()), (std::vector<int>{0, 1, 2, 0, 2, 3, 1}));
    EXPECT_EQ(Items(o.pBlock->GetPolygonStartIndices()), (std::vector<int>{0, 3}));
    EXPECT_EQ(o.pBlock->GetNumItems(), 2);

    // The parser that read the block now writes it. Indices go back to numbers from 1 with the
    // last one negated, and the commas become spaces. Only the face set is written, so the output
    // has no node block.
    const std::string path = TempPath("back.xjf");
    o.parser.SetOutputFileName(path.c_str());
    ASSERT_TRUE(o.parser.CreateOutputFile(false, false));
    ASSERT_TRUE(o.pBlock->WriteBlock()) << Description(*o.pBlock);
    ASSERT_TRUE(o.parser.CloseOutputFile());
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n*INDEXEDFACESET 1\n%NODES #1\n%NAME \"Skin\"\n%NO_ID\n"
                              "%MAP_NODE_INDICES\n%PART_ID 3\n1 2 -3 \n1 3 4 -2 \n\n");
    std::remove(path.c_str());

    const XJRef<XJPartIFS> pIFS(o.pBlock->GetIFS());
    ASSERT_NE(pIFS.Get(), nullptr);
    ASSERT_EQ(pIFS->GetNumPolygons(), 2);
    EXPECT_EQ(pIFS->GetPolygonNodeCount(0), 3);
    EXPECT_EQ(pIFS->GetPolygonNodeCount(1), 4);
    // The second polygon starts at index 3, so its fourth node is index 6 of the flat list, which
    // is 1.
    EXPECT_EQ(pIFS->GetPolygonNodes(1)[3], 1);
}

TEST(XjfModelFaceSet, BinaryPolygonIsStoredWithItsLastReferenceNegated)
{
    XJFParser writer;
    XJFIndexedFaceSetBlock faces(&writer, 2);
    faces.SetNodeBlockID(1);
    const int refs[3] = {3, 4, 5};
    const int start = 0;
    ASSERT_TRUE(faces.SetPolygons(refs, 3, &start, 1));
    const std::string path = WriteFaces(faces, writer, true, false);
    const std::string bytes = ReadFile(path);
    // Indices 3, 4, 5 are stored as 4, 5, 6, and the last is negated to close the polygon.
    const int expected[3] = {4, 5, -6};
    // Three references and the marker take 16 bytes; a shorter file would make the pointer below
    // start before the buffer.
    ASSERT_GE(bytes.size(), 16u);
    // The data section ends right before the end marker.
    EXPECT_EQ(std::memcmp(bytes.data() + bytes.size() - 16, expected, 12), 0);
    std::remove(path.c_str());
}

TEST(XjfModelFaceSet, BinaryCountsThatDisagreeWithTheDataAreRefused)
{
    const std::string nodes = Bytes().Header().Nodes(1, 10, false).Str();
    struct Case
    {
        const char* name;
        int numPolygons;
        int numRefs;
        std::vector<int> data;
    };
    // The count of negative words gives the polygons. In the second case -5 and -6 close two
    // polygons after three references, so the count of 4 is wrong and the 7 is left over. INT_MIN
    // is apart from the rest because its positive counterpart does not fit an int.
    const Case cases[] = {
        {"more references than the count", 1, 2, {4, 5, -6}},
        {"fewer references than the count", 2, 4, {4, -5, -6, 7}},
        {"count beyond the section", 1, 50, {4, 5, -6}},
        {"unterminated polygon", 1, 3, {4, 5, 6}},
        {"most negative value", 1, 1, {INT_MIN}},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(nodes + BinaryFaces(1, 124, 1, 0, c.numPolygons, c.numRefs, {-1, 0}, c.data));
        // The header alone looks plausible in each of these cases, so the parse passes and the
        // refusal has to come from ReadBlock.
        ASSERT_TRUE(o.ok) << Description(o.parser);
        EXPECT_FALSE(o.pBlock->ReadBlock());
        EXPECT_NE(o.pBlock->GetErrorCode(), 0);
        // A failed read must not leave a half-filled block: no references are kept, and no face
        // set can be made from it.
        EXPECT_FALSE(o.pBlock->IsRead());
        EXPECT_EQ(o.pBlock->GetNumNodeRefs(), 0);
        EXPECT_EQ(o.pBlock->GetIFS(), nullptr);
    }
    // Fewer references than polygons cannot be: refused at the parse.
    Opened impossible(nodes + BinaryFaces(1, 124, 1, 0, 3, 2, {-1, 0}, {1, -2}));
    // A polygon needs at least one reference, so 3 polygons with 2 references are impossible from
    // the header alone.
    EXPECT_FALSE(impossible.ok);
    EXPECT_NE(impossible.parser.GetErrorCode(), 0);
}

TEST(XjfModelFaceSet, BinaryShortHeaderWithIDs)
{
    // 116 bytes: no part ID, automatic mapping; node block 1 has IDs, so the
    // references stay node IDs.
    const std::string file = Bytes().Header().Nodes(1, 3, true).Str() +
                             BinaryFaces(1, 116, 1, 1, 2, 4, {}, {7, 100, 101, -102, 8, -100});
    // With IDs each polygon is led by its own ID: 7 then 100, 101, -102, and 8 then -100. The
    // header's reference count of 4 leaves the two IDs out, though the section holds six words.
    Opened o(file);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    EXPECT_EQ(o.pBlock->GetPartID(), -1);
    EXPECT_EQ(o.pBlock->GetNodeMapping(), XJFIndexedFaceSetBlock::kMapAutomatic);
    EXPECT_TRUE(o.pBlock->HasIDs());
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    // Only the sign is removed here; unlike node numbers, node IDs are not reduced by one.
    EXPECT_EQ(Items(o.pBlock->GetNodeIndices()), (std::vector<int>{100, 101, 102, 100}));
    EXPECT_EQ(Items(o.pBlock->GetPolygonStartIndices()), (std::vector<int>{0, 3}));
    EXPECT_EQ(Items(o.pBlock->GetPolygonIDs()), (std::vector<int>{7, 8}));
}

TEST(XjfModelFaceSet, TextErrors)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* message;
    };
    const Case cases[] = {
        {"directive among polygons", "%NODES #1\n1 2 -3\n%PART_ID 4\n2 3 -4\n",
         "A directive (%XX) was found in the data section."},
        {"misspelt directive", "%NODES #1\n%PARTID 4\n1 2 -3\n", "Illegal token found"},
        {"nodes without hash", "%NODES 1\n1 2 -3\n",
         "No node block ID specified in %NODES. Missing #ID."},
        {"keyword line first", "*NODES 3\n0 0 0\n", "No data in indexed face set block."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The body follows the block's keyword line directly. In the last case it opens another
        // block at once, which leaves the face set without data.
        Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 1\n" + c.body);
        EXPECT_FALSE(o.ok);
        const std::string text = Description(o.parser);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        // The message must also name the block, so that a user can find the place in a file with
        // many blocks.
        EXPECT_NE(text.find("Block Type: *INDEXEDFACESET. ID: 1"), std::string::npos) << text;
    }
}

TEST(XjfModelFaceSet, TextReadRefusals)
{
    // No "%NODES": node block 0, which the file does not have.
    Opened noNodes(
        "*XJF-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 1\n%DESCRIPTION \"Shell\"\n1 2 -3\n");
    // The parse does not look up the node block; a missing one shows only when ReadBlock needs it.
    ASSERT_TRUE(noNodes.ok) << Description(noNodes.parser);
    EXPECT_EQ(noNodes.pBlock->GetNodeBlockID(), 0);
    EXPECT_STREQ(~noNodes.pBlock->GetName(), "Shell");
    EXPECT_FALSE(noNodes.pBlock->ReadBlock());
    EXPECT_NE(Description(*noNodes.pBlock)
                  .find("IFS block #1 refers to node block #0. The node block is not found."),
              std::string::npos);
    EXPECT_FALSE(noNodes.pBlock->IsRead());

    // A line of only a polygon ID holds no polygon.
    Opened onlyID(
        "*XJF-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 1\n%NODES #1\n%WITH_ID\n5 1 -1\n6\n");
    // The line "5 1 -1" is polygon 5 with two references, while "6" is an ID with nothing after
    // it. The parse accepts it and the read refuses it.
    ASSERT_TRUE(onlyID.ok);
    EXPECT_FALSE(onlyID.pBlock->ReadBlock());
    EXPECT_NE(Description(*onlyID.pBlock).find("Polygon without node references."),
              std::string::npos);
}

TEST(XjfModelFaceSet, NodeIDsAreWrittenUnchanged)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        XJFParser writer;
        XJFIndexedFaceSetBlock faces(&writer, 1);
        faces.SetNodeBlockID(1);
        faces.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIDs);
        const int refs[5] = {3, 7, 9, 2, 5};
        // The first polygon is 3, 7, 9 and the second is 2, 5; the end of the last one comes from
        // the total of 5.
        const int starts[2] = {0, 3};
        ASSERT_TRUE(faces.SetPolygons(refs, 5, starts, 2));
        // An array of the two values 40 and 41, one ID per polygon, not 40 copies of a value.
        XJIntArray ids(40, 41);
        faces.SetPolygonIDs(ids);
        const std::string path = WriteFaces(faces, writer, binary, true);
        if (!binary)
        {
            const std::string text = ReadFile(path);
            // The polygon ID leads the line, and the node IDs follow without the 1 that is added
            // to indices; only the last one changes sign.
            EXPECT_NE(text.find("%MAP_NODE_IDS\n40 3 7 -9 \n41 2 -5 \n"), std::string::npos)
                << text;
        }
        XJFParser reader(nullptr, path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        XJFIndexedFaceSetBlock* pBlock =
            static_cast<XJFIndexedFaceSetBlock*>(reader.FindBlock(XJF_BLOCK_INDEXEDFACESET, 1));
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_EQ(Items(pBlock->GetNodeIndices()), std::vector<int>(refs, refs + 5));
        EXPECT_EQ(Items(pBlock->GetPolygonStartIndices()), std::vector<int>(starts, starts + 2));
        EXPECT_EQ(Items(pBlock->GetPolygonIDs()), (std::vector<int>{40, 41}));
        std::remove(path.c_str());
    }
}

TEST(XjfModelFaceSet, BinaryRefusesReferencesItCannotMark)
{
    // A node ID of 0 inside a polygon would end it early in binary form; the
    // text form has no such limit.
    XJFParser writer;
    XJFIndexedFaceSetBlock faces(&writer, 1);
    faces.SetNodeBlockID(1);
    faces.SetNodeMapping(XJFIndexedFaceSetBlock::kMapNodeIDs);
    const int refs[3] = {0, 1, 2};
    const int start = 0;
    ASSERT_TRUE(faces.SetPolygons(refs, 3, &start, 1));
    const std::string path = TempPath("zero.xjf");
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(true, false));
    EXPECT_FALSE(faces.WriteBlock());
    EXPECT_NE(Description(faces).find("cannot be written in binary form"), std::string::npos);
    ASSERT_TRUE(writer.CloseOutputFile());
    // A face-set header alone would need more than 16 bytes, so nothing of the refused block
    // reached the file.
    EXPECT_EQ(ReadFile(path).size(), 16u);
    std::remove(path.c_str());

    // Starts that leave a polygon empty are refused before anything is written.
    XJFIndexedFaceSetBlock empty(&writer, 2);
    const int starts[2] = {0, 0};
    // SetPolygons accepts these starts; the check is made in WriteBlock. Both starts are 0, so the
    // first polygon would run from 0 to 0.
    ASSERT_TRUE(empty.SetPolygons(refs, 3, starts, 2));
    EXPECT_FALSE(empty.WriteBlock());
    EXPECT_NE(Description(empty).find("Illegal polygon start indices"), std::string::npos);
}

TEST(XjfModelFaceSet, AllocateAndAddPolygon)
{
    XJFIndexedFaceSetBlock faces(nullptr, 1);
    const int quad[4] = {0, 1, 2, 3};
    // Without Allocate there is no room, so adding fails instead of growing the arrays.
    EXPECT_FALSE(faces.AddPolygon(quad, 4, -1));
    // Reserves room for two polygons and seven references with IDs. The polygon count stays 0
    // until polygons are added, and a refused one leaves the room as it was.
    ASSERT_TRUE(faces.Allocate(2, 7, true));
    EXPECT_EQ(faces.GetNumPolygons(), 0);
    EXPECT_FALSE(faces.AddPolygon(quad, 4, -1)); // IDs were reserved
    ASSERT_TRUE(faces.AddPolygon(quad, 4, 10));
    EXPECT_FALSE(faces.AddPolygon(quad, 4, 11)); // only 3 references left
    ASSERT_TRUE(faces.AddPolygon(quad, 3, 11));
    // The references are used up here too, 4 + 3 = 7.
    EXPECT_FALSE(faces.AddPolygon(quad, 1, 12)); // polygons full
    EXPECT_EQ(Items(faces.GetPolygonStartIndices()), (std::vector<int>{0, 4}));
    EXPECT_EQ(Items(faces.GetPolygonIDs()), (std::vector<int>{10, 11}));
    EXPECT_EQ(faces.GetNumNodeRefs(), 7);

    XJFIndexedFaceSetBlock noIDs(nullptr, 2);
    ASSERT_TRUE(noIDs.Allocate(1, 4, false));
    // The reverse of the case above: a block without IDs refuses a polygon that brings one, and -1
    // stands for none.
    EXPECT_FALSE(noIDs.AddPolygon(quad, 4, 3));
    EXPECT_TRUE(noIDs.AddPolygon(quad, 4, -1));
}

TEST(XjfModelFaceSet, GetIFSRefusesPolygonsTooLargeToDisplay)
{
    std::string line;
    // Writes 299 references that cycle through the four nodes; the closing -1 makes 300.
    for (int k = 1; k < 300; ++k)
        line += std::to_string(k % 4 + 1) + " ";
    line += "-1\n";
    Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n*INDEXEDFACESET 1\n%NODES #1\n" +
             line);
    ASSERT_TRUE(o.ok);
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    // The block itself has no such limit: all 300 references are read, and only the conversion to
    // a face set refuses them.
    EXPECT_EQ(o.pBlock->GetNumNodeRefs(), 300);
    EXPECT_EQ(o.pBlock->GetIFS(), nullptr);
    EXPECT_NE(Description(*o.pBlock).find("more than 255 nodes"), std::string::npos);
}

TEST(XjfModelFaceSet, FaceSetExportForInspection)
{
    for (bool binary : {false, true})
    {
        SCOPED_TRACE(binary ? "binary" : "text");
        // A uniform face set of two triangles keeps no start indices.
        XJIFS ifs;
        ASSERT_TRUE(ifs.Allocate(2, 6, false, 0, false, true, false));
        const int a[3] = {0, 1, 2};
        const int b[3] = {2, 1, 3};
        ASSERT_TRUE(ifs.AddPolygon(a, 3, -1));
        ASSERT_TRUE(ifs.AddPolygon(b, 3, -1));
        // Drops the start indices, as the next check shows. The export then has to work out the
        // polygon limits from 3 nodes each.
        ifs.SetNumNodesPerPolygon(3);
        ASSERT_EQ(ifs.GetPolygonStartIndices(), nullptr);
        XJVectorArray xyz;
        for (int i = 0; i < 4; ++i)
            xyz.SetGrow(i, XJVector(static_cast<float>(i), 1.0f, 2.0f));
        const std::string path = TempPath("ifs.xjf");
        ASSERT_TRUE(XJIFSExportXJF(ifs, nullptr, path.c_str(), &xyz, binary));

        XJFParser reader(nullptr, path.c_str());
        reader.SetQuickScan(false);
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        EXPECT_EQ(reader.IsBinary(), binary);
        XJFNodeBlock* pNodes = static_cast<XJFNodeBlock*>(reader.FindBlock(XJF_BLOCK_NODES, 1));
        ASSERT_TRUE(pNodes && pNodes->ReadBlock());
        EXPECT_EQ(pNodes->GetNumItems(), 4);
        XJFIndexedFaceSetBlock* pFaces =
            static_cast<XJFIndexedFaceSetBlock*>(reader.FindBlock(XJF_BLOCK_INDEXEDFACESET, 1));
        ASSERT_TRUE(pFaces && pFaces->ReadBlock()) << Description(*pFaces);
        EXPECT_EQ(Items(pFaces->GetNodeIndices()), (std::vector<int>{0, 1, 2, 2, 1, 3}));
        // The starts are back after reading: 0, and 3 after the first triangle.
        EXPECT_EQ(Items(pFaces->GetPolygonStartIndices()), (std::vector<int>{0, 3}));
        XJFCorvexGeometryBlock* pGeometry =
            static_cast<XJFCorvexGeometryBlock*>(reader.FindBlock(XJF_BLOCK_CORVEXGEOMETRY, 1));
        ASSERT_TRUE(pGeometry && pGeometry->ReadBlock());
        ASSERT_EQ(pGeometry->GetNumSteps(), 1);
        // The geometry block ties the parts together: its single step refers to face-set block 1.
        EXPECT_EQ(pGeometry->GetIFSBlockID(0, 0), 1);
        std::remove(path.c_str());
    }
    // A file that cannot be made leaves nothing behind.
    XJIFS empty;
    EXPECT_FALSE(XJIFSExportXJF(empty, nullptr, "/nonexistent-dir/x.xjf", nullptr, true));
}

} // namespace test_xjf_faceset
