/*
 * Tests how element blocks are parsed, read, built in memory and written, in text and binary form.
 * File-based cases mostly go through Opened, which puts the content in a temporary file, parses it
 * and looks up the block. With the quick scan on, parsing gives header data and group counts, and
 * ReadBlock must follow before connectivity and IDs can be checked. BinaryElements composes binary
 * blocks word by word, so that a test can state counts and sizes that contradict the data. The
 * writing tests close the output file before they read it back.
 */
#include "XJODataFEMElements.h"
#include "XJOElementTypes.h"
#include "XJORef.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"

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
namespace test_xjf_elements
{

namespace XjfElementsTest
{
using XJFTestFiles::Bytes;
using XJFTestFiles::Description;
using XJFTestFiles::Items;
using XJFTestFiles::ReadFile;
using XJFTestFiles::TempFile;
using XJFTestFiles::TempPath;
using XJFTestFiles::WriteFile;

// A parser over a file and its element block with the given ID.
struct Opened
{
    // With quickScan on, faults in the element lines or in references can stay unnoticed until
    // ReadBlock or ResolveReferences; with it off, ParseFile itself fails. The flag has to be set
    // before ParseFile to have an effect.
    explicit Opened(const std::string& content, bool quickScan = true, int id = 1)
        : file(content, "e.xjf"), parser(nullptr, file.path.c_str())
    {
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
        // A null result survives the cast, so a test on a damaged file checks ok before it touches
        // pBlock.
        pBlock = static_cast<XJFElementBlock*>(parser.FindBlock(XJF_BLOCK_ELEMENTS, id));
    }
    // The order of these members matters: the parser is built from file.path, so file has to be
    // declared, and thereby constructed, first. Destruction runs the other way round, and the
    // parser goes before its file does.
    TempFile file;
    XJFParser parser;
    bool ok;
    // Borrowed from the parser and not deleted here; it must not be used after the Opened object
    // is gone.
    XJFElementBlock* pBlock;
};

// A binary element block: header record of headerSize bytes and the given
// data section words.
std::string BinaryElements(int id, int headerSize, int nodeBlockID, int withIDs, int numGroups,
                           const std::vector<int>& optional, const std::vector<int>& data,
                           const std::string& name = "")
{
    // The section size is derived from data, so a case that lies about its counts still has a
    // section size that matches the words present. The group count is taken as given and may
    // contradict them.
    Bytes block;
    block.Int(1007).Int(id).Int(headerSize).Int(static_cast<int>(data.size() * 4));
    block.Int(nodeBlockID).C80(name).Float(-1).Float(-1).Float(-1).Int(withIDs).Int(numGroups);
    for (int v : optional)
        block.Int(v);
    // Pads the header record with zeros up to headerSize. The fixed part is 112 bytes, counting
    // the two size words: 8 for them, 4 for the node block, 80 for the name, 12 for the floats and
    // 8 for the last two ints. Three optional words bring it to 124, and nothing is padded.
    for (int k = 112 + static_cast<int>(optional.size()) * 4; k < headerSize; k += 4)
        block.Int(0);
    // The closing -999 lies outside both sizes written above.
    block.Ints(data).Int(-999);
    return block.Str();
}

// One expected row of the element-type table: type number, text keyword, nodes per element and
// binary code. The type is a plain number, so the rows also pin the numeric values of the types,
// not just their names.
struct TypeRow
{
    int type;
    const char* keyword;
    int nodes;
    int code;
};

// The codes do not follow the type order: type 6 has code 19 and type 10 has code 22. Rows 0 to 20
// use each code from 1 to 22 once, except 17. The last two rows share 999 and have no nodes.
const TypeRow kTypeRows[23] = {
    {0, "%BEAMS", 2, 1},
    {1, "%BEAMS_3", 3, 2},
    {2, "%TRIANGLES", 3, 3},
    {3, "%TRIANGLES_6", 6, 4},
    {4, "%QUADS", 4, 5},
    {5, "%QUADS_8", 8, 6},
    {6, "%QUADS_9", 9, 19},
    {7, "%TETRAHEDRONS", 4, 7},
    {8, "%TETRAHEDRONS_10", 10, 8},
    {9, "%HEXAHEDRONS", 8, 9},
    {10, "%HEXAHEDRONS_16", 16, 22},
    {11, "%HEXAHEDRONS_20", 20, 10},
    {12, "%PENTAHEDRONS", 6, 11},
    {13, "%PENTAHEDRONS_15", 15, 12},
    {14, "%BRICK", 8, 13},
    {15, "%THICKSHELL", 8, 14},
    {16, "%SHELL", 4, 15},
    {17, "%RIGIDSHELL", 4, 16},
    {18, "%POINTS", 1, 18},
    {19, "%PYRAMIDS", 5, 20},
    {20, "%PYRAMIDS_13", 13, 21},
    {21, "%UNKNOWN", 0, 999},
    {22, "NULL", 0, 999},
};
} // namespace XjfElementsTest

using namespace XjfElementsTest;

// ---------------------------------------------------------------------------
// The element-type table

TEST(XjfModelElements, TypeTableKeywordsCodesAndNodes)
{
    for (const TypeRow& row : kTypeRows)
    {
        SCOPED_TRACE(row.keyword);
        EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString(row.keyword)), row.type);
        EXPECT_STREQ(~XJElementTypeXJFKeyword(row.type), row.keyword);
        EXPECT_EQ(XJElementTypeNumNodes(row.type), row.nodes);
        EXPECT_EQ(XJFElementTypeToCode(row.type), row.code);
        // Code 999 stands for two types, so it cannot lead back to both; the way back is checked
        // for the real element types only.
        if (row.type < XJET_Unknown)
        {
            EXPECT_EQ(XJFElementTypeFromCode(row.code), row.type);
        }
    }
    // The one extra code, and codes outside the column.
    EXPECT_EQ(XJFElementTypeFromCode(17), XJET_Beam);
    // 0 and 23 lie just outside the codes in use, and 999 is what unknown types are written as.
    // Each must give the unknown type, not an index past the table.
    for (int code : {0, 23, 999, -1, 1007})
        EXPECT_EQ(XJFElementTypeFromCode(code), XJET_Unknown) << code;
    // Type 23 is one past the last row and -1 is before the first: both fall back to 999.
    EXPECT_EQ(XJFElementTypeToCode(23), 999);
    EXPECT_EQ(XJFElementTypeToCode(-1), 999);
    // Exact and case-sensitive.
    EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString("%quads")), XJET_NULL);
    // The trailing blank is part of the lookup, so a caller has to trim the word first.
    EXPECT_EQ(XJElementTypeFromXJFKeyword(XJString("%QUADS ")), XJET_NULL);
}

// Writes one element of each real type to a binary file and reads them back. As the type changes
// with each call, each element gets a group of its own, and the group index equals the type
// number.
TEST(XjfModelElements, EveryTypeSurvivesTheBinaryCodes)
{
    const std::string path = TempPath("types.xjf");
    {
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        XJFNodeBlock nodes(&writer, 1);
        // 60 floats are 20 nodes, as many as the largest element type needs, so no element has to
        // repeat a node.
        std::vector<float> xyz(60, 0.0f);
        ASSERT_TRUE(nodes.SetNodes(xyz.data(), 20, nullptr));
        ASSERT_TRUE(nodes.WriteBlock());
        XJFElementBlock elements(&writer, 1);
        elements.SetNodeBlockID(1);
        for (int type = 0; type < XJET_Unknown; ++type)
        {
            std::vector<int> refs;
            // The first reference moves with the type, so exchanged groups or shifted data show up
            // as wrong values. Type 11 with its 20 nodes, for example, refers to 11 to 19 and then
            // 0 to 10.
            for (int k = 0; k < XJElementTypeNumNodes(type); ++k)
                refs.push_back((type + k) % 20);
            ASSERT_TRUE(elements.AddElements(type, refs.data(), 1, nullptr, -1, -1)) << type;
        }
        ASSERT_TRUE(elements.WriteBlock()) << Description(elements);
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    XJFParser reader(nullptr, path.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    XJFElementBlock* pBlock =
        static_cast<XJFElementBlock*>(reader.FindBlock(XJF_BLOCK_ELEMENTS, 1));
    ASSERT_NE(pBlock, nullptr);
    // ParseFile ran with its default settings; the types and connectivity compared below are
    // checked after this explicit read.
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumGroups(), XJET_Unknown);
    for (int type = 0; type < XJET_Unknown; ++type)
    {
        const XJFElementGroup* pGroup = pBlock->GetGroup(type);
        EXPECT_EQ(pGroup->m_iType, type);
        ASSERT_EQ(pGroup->m_connectivity.GetNumItems(), XJElementTypeNumNodes(type));
        for (int k = 0; k < XJElementTypeNumNodes(type); ++k)
            EXPECT_EQ(pGroup->m_connectivity[k], (type + k) % 20);
    }
    std::remove(path.c_str());
}

// ---------------------------------------------------------------------------
// Text form

TEST(XjfModelElements, TextQuadsWithOneBasedIndices)
{
    Opened o("*XJF-1.00\n*NODES 3\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
             "*ELEMENTS 1\n%NODES #3\n%NAME \"Plate\"\n%PART_ID 7\n%COLORS 0.5 0.25\n"
             "%MAP_NODE_INDICES\n%QUADS\n1 2 3 4\n4 3 2 1\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    ASSERT_NE(o.pBlock, nullptr);
    EXPECT_EQ(o.pBlock->GetNodeBlockID(), 3);
    EXPECT_STREQ(~o.pBlock->GetName(), "Plate");
    EXPECT_EQ(o.pBlock->GetPartID(), 7);
    ASSERT_NE(o.pBlock->GetColor(), nullptr);
    EXPECT_FLOAT_EQ(o.pBlock->GetColor()[0], 0.5f);
    EXPECT_FLOAT_EQ(o.pBlock->GetColor()[1], 0.25f);
    // %COLORS lists two values; the third component is filled with 0.
    EXPECT_FLOAT_EQ(o.pBlock->GetColor()[2], 0.0f);
    // Groups, types and counts are already known from the parse, before ReadBlock fills the
    // connectivity.
    ASSERT_EQ(o.pBlock->GetNumGroups(), 1);
    EXPECT_EQ(o.pBlock->GetGroup(0)->m_iType, XJET_Quad);
    EXPECT_EQ(o.pBlock->GetNumElements(), 2);
    EXPECT_EQ(o.pBlock->GetNumItems(), 2);
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    EXPECT_EQ(Items(o.pBlock->GetGroup(0)->m_connectivity),
              (std::vector<int>{0, 1, 2, 3, 3, 2, 1, 0}));
    EXPECT_FALSE(o.pBlock->HasIDs());
    // Two quads of four nodes each.
    EXPECT_EQ(o.pBlock->GetNumElementNodes(), 8);
}

TEST(XjfModelElements, TextGroupsFollowTheTypeKeywords)
{
    // Keywords before the first element only re-type the first group; after
    // it every keyword starts a group, an empty one included.
    Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #1\n%WITH_ID\n"
             "%QUADS\n%TRIANGLES\n5 1 2 3\n%QUADS\n%CROSSECTIONS #4\n%DIRECTIONS #6\n"
             "6 1 2 3 4\n%TRIANGLES\n%PYRAMIDS\n7 5 4 3 2 1\n8 1 1 1 1 1\n*NODES 2\n1 1 1\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    ASSERT_NE(o.pBlock, nullptr);
    ASSERT_EQ(o.pBlock->GetNumGroups(), 4);
    // %QUADS gives way to %TRIANGLES before element 5 appears, so group 0 holds triangles. The
    // next %QUADS starts group 1 with element 6, the second %TRIANGLES leaves group 2 empty, and
    // %PYRAMIDS starts group 3 with elements 7 and 8.
    const int types[4] = {XJET_Triangle, XJET_Quad, XJET_Triangle, XJET_Pyramid};
    const int counts[4] = {1, 1, 0, 2};
    for (int g = 0; g < 4; ++g)
    {
        EXPECT_EQ(o.pBlock->GetGroup(g)->m_iType, types[g]) << g;
        EXPECT_EQ(o.pBlock->GetNumElementsInGroup(g), counts[g]) << g;
    }
    // Index 4 is one past the last group and gives 0, not an error.
    EXPECT_EQ(o.pBlock->GetNumElementsInGroup(4), 0);
    EXPECT_TRUE(o.pBlock->UsesCrossSections());
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    // %CROSSSECTIONS and %DIRECTIONS belong to the group they stand in; group 0, which came before
    // them, keeps -1.
    EXPECT_EQ(o.pBlock->GetGroup(1)->m_iCrossSectionID, 4);
    EXPECT_EQ(o.pBlock->GetGroup(1)->m_iDirectionID, 6);
    EXPECT_EQ(o.pBlock->GetGroup(0)->m_iCrossSectionID, -1);
    EXPECT_EQ(Items(o.pBlock->GetGroup(3)->m_ids), (std::vector<int>{7, 8}));
    // Node block 1 has no IDs: the references become zero-based indices.
    EXPECT_EQ(Items(o.pBlock->GetGroup(3)->m_connectivity),
              (std::vector<int>{4, 3, 2, 1, 0, 0, 0, 0, 0, 0}));
    // Element indices run on across the groups. With counts 1, 1, 0 and 2 the empty group takes no
    // index, so index 3 is the second pyramid, and index 4 is past the end and gives -1.
    EXPECT_EQ(o.pBlock->GetElementID(0), 5);
    EXPECT_EQ(o.pBlock->GetElementID(1), 6);
    EXPECT_EQ(o.pBlock->GetElementID(3), 8);
    EXPECT_EQ(o.pBlock->GetElementID(4), -1);
    EXPECT_EQ(o.pBlock->FindElementIndex(7), 2);
    EXPECT_EQ(o.pBlock->FindElementIndex(9), -1);
    XJIntArray ids;
    ASSERT_TRUE(o.pBlock->GetCombinedElementIDArray(ids));
    EXPECT_EQ(Items(ids), (std::vector<int>{5, 6, 7, 8}));
    // The *NODES line after the last pyramid ends the element block and is still found as a block
    // of its own.
    EXPECT_NE(o.parser.FindBlock(XJF_BLOCK_NODES, 2), nullptr);
}

TEST(XjfModelElements, DefaultHexahedronsAndTheNodeCountCheck)
{
    // There is no type keyword before the first element line, so the group keeps the default type,
    // hexahedrons with 8 nodes.
    const std::string lines = "*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #1\n";
    Opened hexes(lines + "1 2 3 4 5 6 7 8\n");
    ASSERT_TRUE(hexes.ok) << Description(hexes.parser);
    EXPECT_EQ(hexes.pBlock->GetGroup(0)->m_iType, XJET_Hexahedron);

    Opened wrong(lines + "1 2 3 4\n", false);
    EXPECT_FALSE(wrong.ok);
    EXPECT_NE(
        Description(wrong.parser).find("Wrong number of nodes for element: 4 found, 8 required"),
        std::string::npos)
        << Description(wrong.parser);

    // With the quick scan the line is counted; the read pass fills what is
    // missing with 0 and stays inside the element.
    Opened quick(lines + "1 2 3 4\n");
    ASSERT_TRUE(quick.ok);
    // The four references found become 0 to 3. The missing four are taken as 0 and go through the
    // same one-based shift, which makes them -1.
    ASSERT_TRUE(quick.pBlock->ReadBlock()) << Description(*quick.pBlock);
    EXPECT_EQ(Items(quick.pBlock->GetGroup(0)->m_connectivity),
              (std::vector<int>{0, 1, 2, 3, -1, -1, -1, -1}));
}

TEST(XjfModelElements, NodeMappingDecidesAboutIndices)
{
    struct Case
    {
        const char* directive;
        bool nodeIDs;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"", true, {101, 102}}, // automatic, node block with IDs: IDs
        {"", false, {0, 1}},    // automatic, node block without IDs: indices
        {"%MAP_NODE_IDS\n", false, {1, 2}},
        {"%MAP_NODE_INDICES\n", true, {0, 1}},
    };
    // An explicit directive wins over what the node block has. %MAP_NODE_INDICES turns 1 2 into 0
    // 1 even though the nodes have IDs 101 and 102, while %MAP_NODE_IDS keeps 1 2 as they stand.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string(c.directive) + (c.nodeIDs ? "ids" : "no ids"));
        const std::string nodes =
            c.nodeIDs ? "*NODES 2\n%WITH_ID\n101 0 0 0\n102 1 0 0\n" : "*NODES 2\n0 0 0\n1 0 0\n";
        std::string elements = "*ELEMENTS 1\n%NODES #2\n" + std::string(c.directive) + "%BEAMS\n";
        elements += c.nodeIDs && c.directive[0] == '\0' ? "101 102\n" : "1 2\n";
        Opened o("*XJF-1.00\n" + nodes + elements);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
        EXPECT_EQ(Items(o.pBlock->GetGroup(0)->m_connectivity), c.expected);
    }
}

TEST(XjfModelElements, TextErrorsNameTheFault)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* message;
    };
    // Each body follows directly after the *ELEMENTS line. The last one opens with another block
    // keyword, which ends the element block before it has any data.
    const Case cases[] = {
        {"nodes without hash", "%NODES 3\n%QUADS\n1 2 3 4\n",
         "No node block ID specified in %NODES. Missing #"},
        {"no node block", "%NAME \"x\"\n%QUADS\n1 2 3 4\n",
         "No valid node block is referenced in the header of *ELEMENTS."},
        {"unknown word", "%NODES #1\n%QUADZ\n1 2 3 4\n",
         "Unknown element type identifier found in block: %%QUADZ"},
        {"name after data", "%NODES #1\n%QUADS\n1 2 3 4\n%NAME \"late\"\n",
         "Unknown element type identifier found in block: %%NAME"},
        {"keyword line first", "*NODES 5\n0 0 0\n", "No data in element block"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n" + c.body);
        EXPECT_FALSE(o.ok);
        // These faults stop the parse even with the quick scan on, and the text names the block
        // type and ID as well as the fault.
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        const std::string text = Description(o.parser);
        EXPECT_NE(text.find(c.message), std::string::npos) << text;
        EXPECT_NE(text.find("Block Type: *ELEMENTS. ID: 1"), std::string::npos) << text;
    }
}

TEST(XjfModelElements, ReferencesAreResolved)
{
    // A # without a number parses as node block 0; it is refused when references are resolved, not
    // during the parse.
    Opened zero("*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #\n%POINTS\n1\n");
    ASSERT_TRUE(zero.ok) << Description(zero.parser);
    EXPECT_EQ(zero.pBlock->GetNodeBlockID(), 0);
    EXPECT_FALSE(zero.pBlock->ResolveReferences());
    EXPECT_NE(Description(*zero.pBlock).find("No node block is specified in *ELEMENTS block."),
              std::string::npos);

    // Node block 4 and description 9 are both absent, and the error expected is the one about the
    // node block.
    Opened missing(
        "*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #4\n%DESCRIPTION #9\n%POINTS\n1\n");
    ASSERT_TRUE(missing.ok);
    EXPECT_EQ(missing.pBlock->GetDescriptionBlockID(), 9);
    EXPECT_FALSE(missing.pBlock->ResolveReferences());
    EXPECT_NE(
        Description(*missing.pBlock).find("Node block (*NODES) with id = 4 not found in file"),
        std::string::npos);

    // The reference is the number after the # even inside a quoted text: "Part #9" refers to
    // description block 9.
    Opened noDescription("*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #1\n"
                         "%DESCRIPTION \"Part #9\"\n%POINTS\n1\n");
    ASSERT_TRUE(noDescription.ok);
    EXPECT_FALSE(noDescription.pBlock->ResolveReferences());
    EXPECT_NE(Description(*noDescription.pBlock)
                  .find("Description block (*DESCRIPTION) with id = 9 not found in file"),
              std::string::npos);

    // The whole parse resolves references when the quick scan is off.
    Opened strict("*XJF-1.00\n*NODES 1\n0 0 0\n*ELEMENTS 1\n%NODES #2\n%POINTS\n1\n", false);
    EXPECT_FALSE(strict.ok);
}

// ---------------------------------------------------------------------------
// Binary form

TEST(XjfModelElements, BinaryShortHeaderAndPlainGroupHeaders)
{
    // 112-byte header: no extended group headers, no part ID, automatic
    // mapping. Group one: code 17 (beams), group two: an unknown code with
    // IDs only.
    const std::string file =
        Bytes().Header().Nodes(1, 3, false).Str() +
        BinaryElements(1, 112, 1, 1, 2, {}, {17, 2, 10, 1, 2, 11, 2, 3, 55, 1, 12}, "Beams");
    // The data words read as code 17, count 2, then ID and nodes 10 1 2 and 11 2 3; after them
    // come code 55, count 1 and the lone ID 12. The node references in the file are one-based.
    Opened o(file);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    EXPECT_FALSE(o.pBlock->HasExtendedGroupHeaders());
    EXPECT_EQ(o.pBlock->GetPartID(), -1);
    EXPECT_EQ(o.pBlock->GetNodeMapping(), XJFElementBlock::kMapAutomatic);
    // BinaryElements writes -1 for all three colour floats, which is reported as no colour at all.
    EXPECT_EQ(o.pBlock->GetColor(), nullptr);
    EXPECT_STREQ(~o.pBlock->GetName(), "Beams");
    EXPECT_TRUE(o.pBlock->HasIDs());
    ASSERT_EQ(o.pBlock->GetNumGroups(), 2);
    // The group count is in the header record, but type codes are in the data section, so a group
    // has no type until ReadBlock.
    EXPECT_EQ(o.pBlock->GetGroup(0)->m_iType, XJET_NULL);
    ASSERT_TRUE(o.pBlock->ReadBlock()) << Description(*o.pBlock);
    EXPECT_EQ(o.pBlock->GetGroup(0)->m_iType, XJET_Beam);
    EXPECT_EQ(Items(o.pBlock->GetGroup(0)->m_connectivity), (std::vector<int>{0, 1, 1, 2}));
    EXPECT_EQ(Items(o.pBlock->GetGroup(0)->m_ids), (std::vector<int>{10, 11}));
    EXPECT_EQ(o.pBlock->GetGroup(1)->m_iType, XJET_Unknown);
    EXPECT_EQ(o.pBlock->GetGroup(1)->m_connectivity.GetNumItems(), 0);
    EXPECT_EQ(Items(o.pBlock->GetGroup(1)->m_ids), (std::vector<int>{12}));
    // The element of unknown type counts too, although it has no nodes.
    EXPECT_EQ(o.pBlock->GetNumElements(), 3);
}

TEST(XjfModelElements, BinaryCountsBeyondTheSectionAreRefused)
{
    const std::string nodes = Bytes().Header().Nodes(1, 3, false).Str();
    struct Case
    {
        const char* name;
        std::string block;
        bool parses;
    };
    // The parse looks at the header record and checks the group count; what the groups claim is
    // checked by ReadBlock. Three quads need 12 words where 4 are left. Eight times INT_MAX would
    // wrap to -8 in 32 bits and look as if it fitted. Elements of code 999 without IDs take no
    // words, so the section size alone puts no limit on a count of 5000.
    const Case cases[] = {
        // 2^31 - 1 hexahedrons: 8 x that overflows 32 bits.
        {"huge count", BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {20, 9, INT_MAX, -1, -1, 1, 2}),
         true},
        {"count past the section",
         BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {20, 5, 3, -1, -1, 1, 2, 3, 4}), true},
        {"negative count", BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {20, 5, -2, -1, -1}), true},
        {"group header too small", BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {8, 5, 1, 1, 2}),
         true},
        {"group header past the section",
         BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {1000, 5, 1, -1, -1}), true},
        {"elements without words",
         BinaryElements(1, 124, 1, 0, 1, {1, 1, 0}, {20, 999, 5000, -1, -1}), true},
        {"more groups than the section holds", BinaryElements(1, 124, 1, 0, 100000, {1, 1, 0}, {}),
         false},
        {"negative group count", BinaryElements(1, 124, 1, 0, -1, {1, 1, 0}, {}), false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(nodes + c.block);
        ASSERT_EQ(o.ok, c.parses) << Description(o.parser);
        if (!c.parses)
        {
            EXPECT_NE(o.parser.GetErrorCode(), 0);
            continue;
        }
        EXPECT_FALSE(o.pBlock->ReadBlock());
        EXPECT_NE(o.pBlock->GetErrorCode(), 0);
        // A refused read leaves the block unread, while the group itself stays reachable with its
        // connectivity empty.
        EXPECT_FALSE(o.pBlock->IsRead());
        // Nothing half-read stays behind.
        EXPECT_EQ(o.pBlock->GetGroup(0)->m_connectivity.GetNumItems(), 0);
    }
}

TEST(XjfModelElements, GroupsThatDoNotHoldTheirCountAreRefused)
{
    // The node total of the count is taken in 64 bits: it does not fit an
    // int, and the arrays do not hold it either.
    XJFElementBlock block(nullptr, 1);
    XJFElementGroup* pGroup = new XJFElementGroup();
    pGroup->m_iType = XJET_Hexahedron20;
    // 214748364 elements of 20 nodes make 4294967280, which would wrap to -16 in 32 bits.
    // GetNumElementNodes is expected to stop at INT_MAX.
    pGroup->m_iNumElements = INT_MAX / 10;
    ASSERT_TRUE(block.AddGroup(pGroup));
    EXPECT_EQ(block.GetNumElementNodes(), INT_MAX);
    block.SetNodeBlockID(1);
    // The arrays do not hold what the count promises: refused, not read.
    EXPECT_EQ(block.GetFEMElements(), nullptr);
    EXPECT_NE(block.GetErrorCode(), 0);
}

// ---------------------------------------------------------------------------
// Building and the data model

TEST(XjfModelElements, AddElementsGroupsAndRefusals)
{
    XJFElementBlock block(nullptr, 2);
    const int quads[8] = {0, 1, 2, 3, 1, 2, 3, 4};
    const int ids[2] = {10, 11};
    // Elements join an existing group if type and the last two arguments agree. The second call
    // matches the first and extends group 0; the third passes 4 instead of 3 and starts group 1.
    ASSERT_TRUE(block.AddElements(XJET_Quad, quads, 1, ids, -1, 3));
    ASSERT_TRUE(block.AddElements(XJET_Quad, quads + 4, 1, ids + 1, -1, 3));
    EXPECT_EQ(block.GetNumGroups(), 1);
    ASSERT_TRUE(block.AddElements(XJET_Quad, quads, 2, ids, -1, 4));
    EXPECT_EQ(block.GetNumGroups(), 2);
    EXPECT_EQ(Items(block.GetGroup(0)->m_connectivity), std::vector<int>(quads, quads + 8));
    EXPECT_EQ(block.GetNumElements(), 4);
    EXPECT_TRUE(block.HasIDs());

    EXPECT_FALSE(block.AddElements(XJET_Unknown, quads, 1, nullptr, -1, -1));
    EXPECT_EQ(block.GetErrorCode(true), 1212);
    EXPECT_FALSE(block.AddElements(XJET_NULL, quads, 1, nullptr, -1, -1));
    EXPECT_EQ(block.GetErrorCode(true), 1212);
    // IDs must stay one per element, either way round.
    EXPECT_FALSE(block.AddElements(XJET_Quad, quads, 1, nullptr, -1, 4));
    EXPECT_EQ(block.GetErrorCode(true), 1213);
    XJFElementBlock noIDs(nullptr, 3);
    ASSERT_TRUE(noIDs.AddElements(XJET_Beam, quads, 2, nullptr, -1, -1));
    EXPECT_FALSE(noIDs.AddElements(XJET_Beam, quads, 1, ids, -1, -1));
    EXPECT_EQ(noIDs.GetErrorCode(true), 1213);
    // The refused call has added nothing; the two beams are still the whole block.
    EXPECT_EQ(noIDs.GetNumElements(), 2);
}

TEST(XjfModelElements, FEMElementsFromTwoGroups)
{
    XJFElementBlock block(nullptr, 2);
    const int triangle[3] = {0, 1, 2};
    const int quads[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    const int triangleID = 7;
    const int quadIDs[2] = {8, 9};
    ASSERT_TRUE(block.AddElements(XJET_Triangle, triangle, 1, &triangleID, -1, -1));
    ASSERT_TRUE(block.AddElements(XJET_Quad, quads, 2, quadIDs, -1, -1));
    // Start indices are offsets into one connectivity array for all groups: the triangle takes
    // entries 0 to 2, the first quad 3 to 6 and the second starts at 7. With mixed types, the type
    // is stored per element.
    XJRef<XJDataFEMElements> pElements(block.GetFEMElements());
    ASSERT_NE(pElements.Get(), nullptr);
    ASSERT_EQ(pElements->GetNumElements(), 3);
    EXPECT_EQ(pElements->GetElementType(0), XJET_Triangle);
    EXPECT_EQ(pElements->GetElementType(2), XJET_Quad);
    EXPECT_EQ(pElements->GetStartIndex(0), 0);
    EXPECT_EQ(pElements->GetStartIndex(1), 3);
    EXPECT_EQ(pElements->GetStartIndex(2), 7);
    EXPECT_EQ(Items(pElements->GetConnectivity()),
              (std::vector<int>{0, 1, 2, 1, 2, 3, 4, 5, 6, 7, 8}));
    EXPECT_EQ(pElements->GetElementID(0), 7);
    EXPECT_EQ(pElements->GetElementID(2), 9);
    pElements.Reset();

    XJFElementBlock single(nullptr, 3);
    ASSERT_TRUE(single.AddElements(XJET_Quad, quads, 2, nullptr, -1, -1));
    pElements.Reset(single.GetFEMElements());
    ASSERT_NE(pElements.Get(), nullptr);
    // With one type throughout there is no type array, and callers must use the common type
    // instead. Start indices then follow from the node count, 1 x 4 = 4 for the second quad.
    // Without IDs the ID array is null as well.
    EXPECT_EQ(pElements->GetElementTypes(), nullptr);
    EXPECT_EQ(pElements->GetCommonElementType(), XJET_Quad);
    EXPECT_EQ(pElements->GetElementIDArray(), nullptr);
    EXPECT_EQ(pElements->GetStartIndex(1), 4);
}

// The input leaves the mapping automatic, while the written text must state it. Node IDs are
// written unchanged; indices, held zero-based after ReadBlock, go out one-based again, so 0 1
// becomes 1 2.
TEST(XjfModelElements, WrittenTextKeepsTheMappingOfTheNodeBlock)
{
    for (bool nodeIDs : {true, false})
    {
        SCOPED_TRACE(nodeIDs ? "node IDs" : "indices");
        const std::string nodes =
            nodeIDs ? "*NODES 2\n%WITH_ID\n101 0 0 0\n102 1 0 0\n" : "*NODES 2\n0 0 0\n1 0 0\n";
        Opened o("*XJF-1.00\n" + nodes + "*ELEMENTS 1\n%NODES #2\n%BEAMS\n" +
                 (nodeIDs ? "101 102\n" : "1 2\n"));
        ASSERT_TRUE(o.ok);
        ASSERT_TRUE(o.pBlock->ReadBlock());
        // The same parser holds the node block the writer asks about.
        const std::string path = TempPath("mapped.xjf");
        o.parser.SetOutputFileName(path.c_str());
        ASSERT_TRUE(o.parser.CreateOutputFile(false, false));
        ASSERT_TRUE(o.pBlock->WriteBlock()) << Description(*o.pBlock);
        ASSERT_TRUE(o.parser.CloseOutputFile());
        const std::string text = ReadFile(path);
        std::remove(path.c_str());
        EXPECT_NE(text.find(nodeIDs ? "%MAP_NODE_IDS\n" : "%MAP_NODE_INDICES\n"), std::string::npos)
            << text;
        EXPECT_NE(text.find(nodeIDs ? "\n101 102 \n" : "\n1 2 \n"), std::string::npos) << text;
        EXPECT_NE(text.find("%NODES #2\n"), std::string::npos);
        EXPECT_NE(text.find("%NO_ID\n"), std::string::npos);
    }
}

TEST(XjfModelElements, BinaryNameComesBackAsDescription)
{
    const std::string path = TempPath("named.xjf");
    {
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(true, false));
        XJFElementBlock block(&writer, 4);
        block.SetName("Wing skin");
        block.SetNodeBlockID(1);
        block.SetPartID(12);
        const int point = 0;
        ASSERT_TRUE(block.AddElements(XJET_Point, &point, 1, nullptr, -1, -1));
        // Node block 1 is named but not written to this file. The default parse below still
        // succeeds, because it does not resolve references.
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    XJFParser reader(nullptr, path.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    XJFElementBlock* pBlock =
        static_cast<XJFElementBlock*>(reader.FindBlock(XJF_BLOCK_ELEMENTS, 4));
    ASSERT_NE(pBlock, nullptr);
    // Only SetName was called; after reading, the name serves as the description too.
    EXPECT_STREQ(~pBlock->GetDescription(), "Wing skin");
    EXPECT_STREQ(~pBlock->GetName(), "Wing skin");
    EXPECT_EQ(pBlock->GetPartID(), 12);
    EXPECT_EQ(pBlock->GetNodeMapping(), XJFElementBlock::kMapNodeIndices);
    EXPECT_TRUE(pBlock->HasExtendedGroupHeaders());
    // The element counts appear in the info text only once the block is read.
    EXPECT_EQ(pBlock->GetInfoText().Find("Num Elements"), -1);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_NE(pBlock->GetInfoText().Find("\nNum Elements: 1\nNum Element Nodes: 1\nNum Element "
                                         "Groups: 1"),
              -1)
        << ~pBlock->GetInfoText();
    // ClearData drops the arrays but keeps the groups and their counts, so the block can be read
    // again. That second read goes back to the file, which is why the file is removed last.
    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetGroup(0)->m_connectivity.GetNumItems(), 0);
    EXPECT_EQ(pBlock->GetNumElements(), 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetGroup(0)->m_connectivity[0], 0);
    std::remove(path.c_str());
}

TEST(XjfModelElements, WriteRefusesGroupsThatDoNotHoldTheirElements)
{
    const std::string path = TempPath("refused.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(true, false));
    XJFElementBlock noNodes(&writer, 1);
    EXPECT_FALSE(noNodes.WriteBlock());
    EXPECT_NE(Description(noNodes).find("No node block defined"), std::string::npos);

    XJFElementBlock shortGroup(&writer, 2);
    shortGroup.SetNodeBlockID(1);
    XJFElementGroup* pGroup = new XJFElementGroup();
    pGroup->m_iType = XJET_Quad;
    pGroup->m_iNumElements = 3;
    // Three quads need 12 references and the group holds one. WriteBlock has to notice this before
    // it puts out any part of the block.
    pGroup->m_connectivity.Add(1);
    ASSERT_TRUE(shortGroup.AddGroup(pGroup));
    EXPECT_FALSE(shortGroup.WriteBlock());
    EXPECT_NE(shortGroup.GetErrorCode(), 0);
    // Refused blocks do not spoil the file: closing succeeds, and the 16 bytes left are those of a
    // file without blocks.
    ASSERT_TRUE(writer.CloseOutputFile());
    // Nothing of either block reached the file.
    EXPECT_EQ(ReadFile(path).size(), 16u);
    std::remove(path.c_str());
}

} // namespace test_xjf_elements
