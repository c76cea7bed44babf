/*
 * Checks blocks that attach scalars or vectors to free positions, and the step blocks that list
 * the IDs of such blocks. Most tests parse text or hand-made bytes, compare what the parse alone
 * makes known (header, counts, step sizes), then call ReadBlock and compare the items. The round
 * trips fill a block, write it in text, binary and compressed form, and run the same checks on
 * what a second parser finds. Files are closed before they are read back. Refused input is checked
 * by its message, taken from the parser when the parse fails and from the block when reading,
 * writing or resolving fails.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJOGeometryMath.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_position_results
{

namespace XjfPositionResultTest
{
using namespace XJFTestFiles;
using XJFTestFiles::Items;

// Parsed with the quick scan off.
using Opened = ParsedFile;

// The using-declaration above puts the shared Items into this same scope, so the float and vector
// versions here join it as overloads. With the using-directive alone they would hide it, and the
// calls on int arrays would not compile.
std::vector<float> Items(const XJFloatArray& array)
{
    return std::vector<float>(array.GetData(), array.GetData() + array.GetNumItems());
}

// Flattens the vectors to x, y, z in item order, so two positions are compared as six floats.
std::vector<float> Items(const XJVectorArray& array)
{
    std::vector<float> values;
    for (int i = 0; i < array.GetNumItems(); ++i)
    {
        values.push_back(array[i].x);
        values.push_back(array[i].y);
        values.push_back(array[i].z);
    }
    return values;
}

// The smallest target for "%MAPTO_ELEMENTS #5": element block 5 with one point element on node
// block 1. A file that combines "%MAP_ID" with that ID does not parse without it.
const char* const kElements = "*NODES 1\n0 0 0\n*ELEMENTS 5\n%NODES #1\n%POINTS\n1\n";
} // namespace XjfPositionResultTest

using namespace XjfPositionResultTest;

// ---------------------------------------------------------------------------
// Arrow types

TEST(XjfPositionResultArrows, NamesAndCodes)
{
    struct Case
    {
        int code;
        const char* name;
    };
    // The codes come in two groups, 1 to 4 and 101 to 105, so a range check from 1 to 105 would
    // let undefined codes through. The spelling of the names is part of the text format and must
    // match to the letter.
    const Case cases[] = {{1, "NORMAL_ARROW"},         {2, "REVERSE_ARROW"},
                          {3, "DOUBLE_ARROW"},         {4, "NORMAL_ARROW_OUTLINE"},
                          {101, "SYMMERRIC_ARROW"},    {102, "SYMMETRICREVERSE_ARROW"},
                          {103, "SYMMETRIC_DOUBLE_ARROW"}, {104, "SYMMETRIC_LINE"},
                          {105, "SYMMETRIC_BARRED_LINE"}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_STREQ(~XJFArrowTypeToName(c.code), c.name);
        EXPECT_EQ(XJFArrowTypeFromName(c.name), c.code);
    }
    // Looking up a name ignores case. An unknown or empty name gives 999, and a code from the gap
    // between the groups, such as 5, gives "UNKNOWN", which does not lead back to the code it came
    // from.
    EXPECT_EQ(XJFArrowTypeFromName("symmetric_line"), 104);
    EXPECT_EQ(XJFArrowTypeFromName("Double_Arrow"), 3);
    EXPECT_EQ(XJFArrowTypeFromName("ARROW"), 999);
    EXPECT_EQ(XJFArrowTypeFromName(""), 999);
    EXPECT_STREQ(~XJFArrowTypeToName(5), "UNKNOWN");
    EXPECT_STREQ(~XJFArrowTypeToName(999), "UNKNOWN");
}

// ---------------------------------------------------------------------------
// "*POSITIONRESULTS", text

TEST(XjfPositionResultBlock, TextDirectivesAndScalarItems)
{
    // With "%MAP_ID" and dimension 1 a line holds element ID, x, y, z and one value, so "11 0.5 1
    // 1.5 42" puts 42 on element 11. The element block is written in front because the parse
    // checks that the mapped ID exists.
    Opened o(std::string("*XJF-1.00\n") + kElements +
             "*POSITIONRESULTS 2\n%DIMENSION 1\n%MAPTO_ELEMENTS #5\n%MAP_ID\n%LOCAL_POSITIONS\n"
             "%LOCAL_RESULTS\n%SCALINGFACTOR 2.5\n%VECTORCOLOR 300 0 7\n"
             "11 0.5 1 1.5 42\n12 2 3 4 -1e3\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 2);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetDimension(), 1);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetMapsToElements(), 1);
    EXPECT_EQ(pBlock->GetElementBlockID(), 5);
    EXPECT_EQ(pBlock->GetMapKind(), XJFPositionResultBlock::MAP_ID);
    EXPECT_FALSE(pBlock->IsGlobalPositions());
    EXPECT_FALSE(pBlock->IsGlobalResults());
    EXPECT_FLOAT_EQ(pBlock->GetScalingFactor(), 2.5f);
    // One byte per component: 300 keeps its low byte.
    EXPECT_EQ(pBlock->GetVectorColor()[0], 44);
    EXPECT_EQ(pBlock->GetVectorColor()[1], 0);
    EXPECT_EQ(pBlock->GetVectorColor()[2], 7);
    // The parse has counted two items but loaded none; the arrays stay empty until ReadBlock.
    EXPECT_EQ(pBlock->GetPositions().GetNumItems(), 0);

    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Items(pBlock->GetElementIDs()), (std::vector<int>{11, 12}));
    EXPECT_EQ(Items(pBlock->GetPositions()), (std::vector<float>{0.5f, 1, 1.5f, 2, 3, 4}));
    EXPECT_EQ(Items(pBlock->GetScalarValues()), (std::vector<float>{42, -1000}));
    EXPECT_EQ(pBlock->GetVectorValues().GetNumItems(), 0);

    // Only the items go; the header stays.
    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetPositions().GetNumItems(), 0);
    EXPECT_EQ(pBlock->GetElementIDs().GetNumItems(), 0);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetElementBlockID(), 5);
    // Reading again after ClearData must reload the items from the file, so the block has to keep
    // its place there.
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(Items(pBlock->GetScalarValues()), (std::vector<float>{42, -1000}));
}

// Separates a directive that is left out from one that is incomplete. A colour given as "10" fills
// only the first component and the other two keep 255.
TEST(XjfPositionResultBlock, TextDefaultsAndShortColor)
{
    Opened o("*XJF-1.00\n*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #3\n%DIMENSION 3\n"
             "%VECTORCOLOR 10\n%SCALINGFACTOR big\n0 0 0 1 2 3\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 1);
    EXPECT_EQ(pBlock->GetMapKind(), XJFPositionResultBlock::MAP_NONE);
    EXPECT_TRUE(pBlock->IsGlobalPositions());
    EXPECT_TRUE(pBlock->IsGlobalResults());
    EXPECT_EQ(pBlock->GetVectorColor()[0], 10);
    EXPECT_EQ(pBlock->GetVectorColor()[1], 255);
    EXPECT_EQ(pBlock->GetVectorColor()[2], 255);
    // A factor that is not a number reads as 0, whereas a missing directive leaves the default of
    // 1, as the second file shows.
    EXPECT_FLOAT_EQ(pBlock->GetScalingFactor(), 0.0f);

    // No directives at all: the line "1 2 3 4" is a position and one scalar, and both the element
    // mapping and the element block ID stay at -1.
    Opened bare("*XJF-1.00\n*POSITIONRESULTS 1\n1 2 3 4\n");
    ASSERT_TRUE(bare.ok) << Description(bare.parser);
    pBlock = bare.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 1);
    EXPECT_EQ(pBlock->GetDimension(), 1);
    EXPECT_EQ(pBlock->GetMapsToElements(), -1);
    EXPECT_EQ(pBlock->GetElementBlockID(), -1);
    EXPECT_EQ(pBlock->GetVectorColor()[0], 255);
    EXPECT_FLOAT_EQ(pBlock->GetScalingFactor(), 1.0f);
    // Without a map kind the element block is not looked for.
    EXPECT_TRUE(pBlock->ResolveReferences());
}

// A vector line holds the element index, the position, the vector and an optional arrow type,
// given as a code or as a name in any case. "1 1 1 1 0 0 1 3" is index 1, position (1, 1, 1),
// vector (0, 0, 1) and arrow 3.
TEST(XjfPositionResultBlock, TextVectorItemsAndArrowTypes)
{
    Opened o("*XJF-1.00\n*POSITIONRESULTS 1\n%DIMENSION 3\n%MAPTO_ELEMENTS #5\n%MAP_INDEX\n"
             "0 1 2 3 4 5 6\n"
             "1 1 1 1 0 0 1 3\n"
             "2 0 0 0 9 9 9 symmetric_line\n"
             "x 1 2 3 4 5 6\n"
             "3 5 5 5 1 1 1 NONSENSE\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 1);
    // The parse counts lines, including the one starting with "x" that later does not scan, so
    // this number is the size of the arrays and not of the items filled.
    EXPECT_EQ(pBlock->GetNumItems(), 5);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The line that does not scan fills no item; the last item stays at its
    // defaults.
    EXPECT_EQ(Items(pBlock->GetElementIDs()), (std::vector<int>{0, 1, 2, 3, -1}));
    // A line without an arrow type gets 1, while a word that names no arrow gives 999 instead of
    // an error.
    EXPECT_EQ(Items(pBlock->GetArrowTypes()), (std::vector<int>{1, 3, 104, 999, 1}));
    EXPECT_EQ(Items(pBlock->GetVectorValues()),
              (std::vector<float>{4, 5, 6, 0, 0, 1, 9, 9, 9, 1, 1, 1, 0, 0, 0}));
    EXPECT_EQ(Items(pBlock->GetPositions()),
              (std::vector<float>{1, 2, 3, 1, 1, 1, 0, 0, 0, 5, 5, 5, 0, 0, 0}));
    EXPECT_EQ(pBlock->GetScalarValues().GetNumItems(), 0);
}

TEST(XjfPositionResultBlock, TextParseErrors)
{
    struct Case
    {
        const char* name;
        const char* body;
        const char* text;
    };
    // A line needs three coordinates plus one value per dimension, and one more when "%MAP_ID" is
    // set: "1 2 3 4" is complete without IDs and one short with them. Vector lines may carry a
    // single extra value, the arrow type, so eight values are the first count that is too long.
    const Case cases[] = {
        {"dimension 2", "%DIMENSION 2\n1 2 3 4\n",
         "Wrong number of dimensions. Only 1 and 3 accepted"},
        {"element block without #", "%MAPTO_ELEMENTS 5\n1 2 3 4\n",
         "No element block ID specified in %MAPTO_ELEMENTS. Missing #ID."},
        {"scalar line with an element too few", "%MAP_ID\n1 2 3 4\n",
         "Error in results values. \nEach line must contain #dim + 4 values when using %WITH_ID"},
        {"scalar line with a value too many", "1 2 3 4 5\n",
         "Error in results values. \nEach line must contain #dim + 3 values when using %NO_ID "
         "(default)"},
        {"vector line with two extra values", "%DIMENSION 3\n1 2 3 4 5 6 1 2\n",
         "Error in results values. \nEach line must contain #dim + 3 values"},
    };
    // The errors come from the full scan, which looks at the values on each line during the parse.
    // They share code 1200, so the message text is what tells them apart.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(std::string("*XJF-1.00\n*POSITIONRESULTS 1\n") + c.body);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        EXPECT_NE(Description(o.parser).find(c.text), std::string::npos) << Description(o.parser);
    }

    // With the quick scan the lines are only counted.
    Opened quick("*XJF-1.00\n*POSITIONRESULTS 1\n%MAP_ID\n1 2 3 4\n1\n", nullptr, true);
    // The second line holds a single value where five are needed, yet it is counted. After a quick
    // scan the item count says nothing about whether the lines can be read.
    ASSERT_TRUE(quick.ok) << Description(quick.parser);
    EXPECT_EQ(quick.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 1)->GetNumItems(), 2);

    // An unknown directive is only a warning.
    std::vector<std::string> warnings;
    // The vector is declared before the instance, so it outlives the handler that writes into it.
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    Opened unknown("*XJF-1.00\n*POSITIONRESULTS 1\n%COLOR 1 2 3\n%DIMENSION 3\n1 2 3 4 5 6\n",
                   &instance);
    ASSERT_TRUE(unknown.ok) << Description(unknown.parser);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unknown identifier found in block."), std::string::npos);
    // The directive after the unknown one must still take effect, so the parser has to go on
    // reading the header behind the warning.
    EXPECT_EQ(unknown.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 1)->GetDimension(),
              3);
}

// References are resolved as part of the parse: element IDs mapped to a block that is not in the
// file make the parse itself fail. The same body passes once element block 5 precedes it.
TEST(XjfPositionResultBlock, ElementBlockOfElementIDsMustExist)
{
    Opened missing("*XJF-1.00\n*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #5\n%MAP_ID\n7 0 0 0 1\n");
    EXPECT_FALSE(missing.ok);
    EXPECT_NE(Description(missing.parser).find("Element block (*ELEMENTS) with id = 5not found in file"),
              std::string::npos)
        << Description(missing.parser);

    Opened found(std::string("*XJF-1.00\n") + kElements +
                 "*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #5\n%MAP_ID\n7 0 0 0 1\n");
    EXPECT_TRUE(found.ok) << Description(found.parser);
    // Element indices name no block of their own.
    Opened indices("*XJF-1.00\n*POSITIONRESULTS 1\n%MAPTO_ELEMENTS #5\n%MAP_INDEX\n0 0 0 0 1\n");
    EXPECT_TRUE(indices.ok) << Description(indices.parser);

    // The parser already holds a file with a matching element block, but this block was built by
    // hand and never parsed, and that alone must make the check fail.
    XJFPositionResultBlock unparsed(&found.parser, 3);
    EXPECT_FALSE(unparsed.ResolveReferences());
    EXPECT_NE(Description(unparsed).find("Results block not parsed."), std::string::npos);
}

// ---------------------------------------------------------------------------
// Writing and reading back

namespace XjfPositionResultTest
{
// What one block of the round trip looks like. Fill and Check both work from it, so a change to
// the pattern in one has to be made in the other.
struct Spec
{
    int dimension;
    int mapKind;
    int count;
};

// Item i: element 100 + i, position (i, 2i, -i), value i / 4 or vector
// (1, i, 0), arrow types cycling through 1, 3, 104.
void Fill(XJFPositionResultBlock& block, const Spec& spec)
{
    block.SetDimension(spec.dimension);
    block.SetMapKind(spec.mapKind);
    block.SetMapsToElements(1);
    block.SetElementBlockID(5);
    block.SetGlobalPositions(false);
    block.SetVectorColor(10, 20, 30);
    block.SetScalingFactor(2.5f);
    // Without a map kind there is no array for element IDs, and passing an ID of 0 or more would
    // be refused by the value setters.
    const bool ids = spec.mapKind != XJFPositionResultBlock::MAP_NONE;
    // The dimension must be set before Allocate, which uses it to choose between scalar values and
    // vectors with arrow types. A dimension changed afterwards leaves the wrong array behind, and
    // WriteBlock refuses that.
    ASSERT_TRUE(block.Allocate(spec.count, ids, 1));
    const int arrows[3] = {1, 3, 104};
    for (int i = 0; i < spec.count; ++i)
    {
        // Item 4, for example, is at (4, 8, -4) with scalar 1, or with vector (1, 4, 0) and arrow
        // type 3, since 4 % 3 is 1.
        const float f = static_cast<float>(i);
        ASSERT_TRUE(block.SetPosition(i, f, 2 * f, -f));
        const int element = ids ? 100 + i : -1;
        if (spec.dimension == 1)
        {
            ASSERT_TRUE(block.SetScalarValue(i, element, f / 4));
        }
        else
        {
            ASSERT_TRUE(block.SetVectorValue(i, XJVector(1.0f, f, 0.0f), element));
            ASSERT_TRUE(block.SetArrowType(i, arrows[i % 3]));
        }
    }
}

// Header values are compared before ReadBlock and the items after it, in the order the parser
// makes them known. Fill leaves the global results flag alone, so its default of true must come
// back, unlike the positions flag that Fill turns off.
void Check(XJFPositionResultBlock& block, const Spec& spec)
{
    EXPECT_EQ(block.GetDimension(), spec.dimension);
    EXPECT_EQ(block.GetMapKind(), spec.mapKind);
    EXPECT_EQ(block.GetElementBlockID(), 5);
    EXPECT_EQ(block.GetMapsToElements(), 1);
    EXPECT_FALSE(block.IsGlobalPositions());
    EXPECT_TRUE(block.IsGlobalResults());
    EXPECT_EQ(block.GetNumItems(), spec.count);
    ASSERT_TRUE(block.ReadBlock()) << Description(block);
    const bool ids = spec.mapKind != XJFPositionResultBlock::MAP_NONE;
    // Stops here if the length is wrong, because the loop below indexes the arrays up to
    // spec.count.
    ASSERT_EQ(block.GetPositions().GetNumItems(), spec.count);
    EXPECT_EQ(block.GetElementIDs().GetNumItems(), ids ? spec.count : 0);
    const int arrows[3] = {1, 3, 104};
    for (int i = 0; i < spec.count; ++i)
    {
        SCOPED_TRACE(i);
        const float f = static_cast<float>(i);
        EXPECT_FLOAT_EQ(block.GetPositions()[i].y, 2 * f);
        EXPECT_FLOAT_EQ(block.GetPositions()[i].z, -f);
        if (ids)
        {
            EXPECT_EQ(block.GetElementIDs()[i], 100 + i);
        }
        if (spec.dimension == 1)
        {
            EXPECT_FLOAT_EQ(block.GetScalarValues()[i], f / 4);
        }
        else
        {
            EXPECT_FLOAT_EQ(block.GetVectorValues()[i].y, f);
            EXPECT_EQ(block.GetArrowTypes()[i], arrows[i % 3]);
        }
    }
}
} // namespace XjfPositionResultTest

TEST(XjfPositionResultBlock, RoundTripInEveryForm)
{
    // 600 vectors make a section large enough to be compressed.
    const Spec specs[] = {{1, XJFPositionResultBlock::MAP_ID, 4},
                          {1, XJFPositionResultBlock::MAP_NONE, 3},
                          {3, XJFPositionResultBlock::MAP_INDEX, 5},
                          {3, XJFPositionResultBlock::MAP_NONE, 600}};
    // The four blocks share one file, so a block written with a wrong length would also make the
    // ones behind it unreadable.
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Written w(form);
        ASSERT_TRUE(w.ok);
        XJFParser& writer = w.writer;
        // Text files get the element block the element IDs name; binary
        // ones are parsed without the reference checks.
        if (form == kText)
        {
            ASSERT_TRUE(writer.WriteText(kElements));
        }
        // IDs 1 to 4 are given in the order of specs; the reading loop counts the same way to pair
        // a block with its spec.
        int id = 1;
        for (const Spec& spec : specs)
        {
            XJFPositionResultBlock block(&writer, id++);
            Fill(block, spec);
            ASSERT_TRUE(block.WriteBlock()) << Description(block);
        }
        ASSERT_TRUE(writer.CloseOutputFile());
        XJFParser reader(nullptr, w.path.c_str());
        // Has to be set before ParseFile, since it decides what that call checks.
        reader.SetQuickScan(form != kText);
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        id = 1;
        for (const Spec& spec : specs)
        {
            SCOPED_TRACE(id);
            // Gives null both when no block has this ID and when the one found is of another
            // class, so the assertion covers the two cases.
            auto* pBlock = dynamic_cast<XJFPositionResultBlock*>(
                reader.FindBlock(XJF_BLOCK_POSITIONRESULTS, id++));
            ASSERT_NE(pBlock, nullptr);
            Check(*pBlock, spec);
            // The text writer leaves colour and scaling out for scalars, so those blocks come back
            // with the defaults and cannot be compared with what Fill set.
            if (spec.dimension == 3)
            {
                EXPECT_EQ(pBlock->GetVectorColor()[1], 20);
                EXPECT_FLOAT_EQ(pBlock->GetScalingFactor(), 2.5f);
            }
        }
    }
}

// Compares the file character by character, so a change to directive order, spacing or number
// format fails here even when the result could still be read back.
TEST(XjfPositionResultBlock, TextWriterOmitsDefaults)
{
    Written w(kText);
    ASSERT_TRUE(w.ok);
    XJFPositionResultBlock scalar(&w.writer, 1);
    scalar.SetElementBlockID(5);
    scalar.SetMapKind(XJFPositionResultBlock::MAP_ID);
    // Set on a scalar block to show that the factor is dropped there; it must not appear in the
    // expected text.
    scalar.SetScalingFactor(2.5f);
    ASSERT_TRUE(scalar.Allocate(1, true, 1));
    ASSERT_TRUE(scalar.SetPosition(0, 1, 2, 3));
    ASSERT_TRUE(scalar.SetScalarValue(0, 8, 0.5f));
    ASSERT_TRUE(scalar.WriteBlock()) << Description(scalar);
    XJFPositionResultBlock vector(&w.writer, 2);
    vector.SetDimension(3);
    vector.SetElementBlockID(6);
    vector.SetGlobalResults(false);
    ASSERT_TRUE(vector.Allocate(2, false, 1));
    // No position is set, so both lines start with the zeros Allocate provides. Only the second
    // vector gets another arrow type and with it a name at the end of its line.
    ASSERT_TRUE(vector.SetVectorValue(0, XJVector(1, 0, 0), -1));
    ASSERT_TRUE(vector.SetVectorValue(1, XJVector(0, 1, 0), -1));
    ASSERT_TRUE(vector.SetArrowType(1, 3));
    ASSERT_TRUE(vector.WriteBlock()) << Description(vector);
    ASSERT_TRUE(w.writer.CloseOutputFile());
    // Dimension 1 writes neither colour nor scaling; a scaling factor of 1
    // and an arrow type of 1 are not written.
    EXPECT_EQ(ReadFile(w.path),
              "*XJF-1.00\n\n"
              "*POSITIONRESULTS 1\n%DIMENSION 1\n%MAPTO_ELEMENTS #5\n%MAP_ID\n%GLOBAL_POSITIONS\n"
              "%GLOBAL_RESULTS\n8 1 2 3 0.5\n\n"
              "*POSITIONRESULTS 2\n%DIMENSION 3\n%MAPTO_ELEMENTS #6\n%MAP_NONE\n%GLOBAL_POSITIONS\n"
              "%LOCAL_RESULTS\n%VECTORCOLOR 255 255 255\n0 0 0 1 0 0\n0 0 0 0 1 0 DOUBLE_ARROW\n\n");

    // The counterpart with a factor other than 1: it must be written after the colour. The
    // untouched item comes out as six zeros.
    Written scaled(kText);
    ASSERT_TRUE(scaled.ok);
    XJFPositionResultBlock block(&scaled.writer, 3);
    block.SetDimension(3);
    block.SetElementBlockID(6);
    block.SetScalingFactor(2.5f);
    ASSERT_TRUE(block.Allocate(1, false, 1));
    ASSERT_TRUE(block.WriteBlock());
    ASSERT_TRUE(scaled.writer.CloseOutputFile());
    EXPECT_NE(ReadFile(scaled.path).find("%VECTORCOLOR 255 255 255\n%SCALINGFACTOR 2.5\n0 0 0 0 0 0\n"),
              std::string::npos)
        << ReadFile(scaled.path);
}

// Each case spoils one thing in a block and expects WriteBlock to name it. The cases use a single
// writer, so the size of the file at the end shows whether any of them wrote something before its
// check failed.
TEST(XjfPositionResultBlock, WriteChecks)
{
    Written w(kText);
    ASSERT_TRUE(w.ok);
    // setUp is a plain function pointer, which works only as long as the lambdas capture nothing.
    struct Case
    {
        const char* name;
        void (*setUp)(XJFPositionResultBlock&);
        const char* text;
    };
    const Case cases[] = {
        {"no items", [](XJFPositionResultBlock& b) { b.SetElementBlockID(1); },
         "No results in block"},
        {"dimension 2",
         [](XJFPositionResultBlock& b)
         {
             b.SetElementBlockID(1);
             // Allocated as a scalar block first; the illegal dimension comes afterwards, so that
             // it is WriteBlock that has to find it.
             ASSERT_TRUE(b.Allocate(2, false, 1));
             b.SetDimension(2);
         },
         "Result has illegal dimension."},
        {"no element block", [](XJFPositionResultBlock& b) { ASSERT_TRUE(b.Allocate(2, false, 1)); },
         "No map to block ID (element) specified."},
        {"element IDs missing",
         [](XJFPositionResultBlock& b)
         {
             b.SetElementBlockID(1);
             // Allocated without room for IDs, then switched to a map kind that needs one per
             // item: 0 IDs against 2 results.
             ASSERT_TRUE(b.Allocate(2, false, 1));
             b.SetMapKind(XJFPositionResultBlock::MAP_ID);
         },
         "Num IDs differs from num. results"},
        {"values of the other dimension",
         [](XJFPositionResultBlock& b)
         {
             b.SetElementBlockID(1);
             // The two scalars remain when the dimension changes to 3, and no vectors exist, so
             // the count of values for the new dimension is 0 instead of 2.
             ASSERT_TRUE(b.Allocate(2, false, 1));
             b.SetDimension(3);
         },
         "Num values differs from num. results"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJFPositionResultBlock block(&w.writer, 1);
        c.setUp(block);
        EXPECT_FALSE(block.WriteBlock());
        EXPECT_EQ(block.GetErrorCode(), 1200);
        EXPECT_NE(Description(block).find(c.text), std::string::npos) << Description(block);
    }
    ASSERT_TRUE(w.writer.CloseOutputFile());
    // Nothing of the refused blocks reached the file.
    EXPECT_EQ(ReadFile(w.path), "*XJF-1.00\n\n");
}

// The setters report a bad index or a missing array by returning false and leave the block as it
// was. They need no parser, so a null one is enough.
TEST(XjfPositionResultBlock, SettersStayInsideTheItems)
{
    XJFPositionResultBlock block(nullptr, 1);
    // Zero items cannot be allocated, and until an allocation succeeds there is no item for
    // SetPosition to fill.
    EXPECT_FALSE(block.Allocate(0, true, 1));
    EXPECT_FALSE(block.SetPosition(0, 1, 2, 3));
    ASSERT_TRUE(block.Allocate(2, false, 1));
    EXPECT_EQ(block.GetNumItems(), 2);
    // An element of -1 means that no ID is stored, the only value accepted after an allocation
    // without IDs.
    EXPECT_TRUE(block.SetScalarValue(1, -1, 4.0f));
    // No room for element IDs, no arrow types for scalars.
    EXPECT_FALSE(block.SetScalarValue(1, 7, 4.0f));
    EXPECT_FALSE(block.SetElementID(0, 7));
    EXPECT_FALSE(block.SetArrowType(0, 2));
    EXPECT_FALSE(block.SetVectorValue(0, XJVector(1, 1, 1), -1));
    EXPECT_FALSE(block.SetScalarValue(2, -1, 1.0f));
    EXPECT_FALSE(block.SetPosition(-1, 0, 0, 0));
    // Item 1 keeps the 4 from the accepted call, and item 0 is still 0, so none of the refused
    // calls changed a value.
    EXPECT_EQ(Items(block.GetScalarValues()), (std::vector<float>{0, 4}));

    // Allocating again under the new dimension drops the scalars and sets up vectors in their
    // place, with arrow type 1 and element ID -1 for items not yet filled.
    block.SetDimension(3);
    ASSERT_TRUE(block.Allocate(3, true, 1));
    EXPECT_EQ(block.GetScalarValues().GetNumItems(), 0);
    EXPECT_EQ(Items(block.GetArrowTypes()), (std::vector<int>{1, 1, 1}));
    EXPECT_EQ(Items(block.GetElementIDs()), (std::vector<int>{-1, -1, -1}));
    EXPECT_TRUE(block.SetVectorValue(2, XJVector(1, 2, 3), 9));
    EXPECT_TRUE(block.SetElementID(0, 4));
    // IDs can come in through SetElementID or together with a value; item 1 got neither and keeps
    // -1.
    EXPECT_EQ(Items(block.GetElementIDs()), (std::vector<int>{4, -1, 9}));
}

// ---------------------------------------------------------------------------
// "*POSITIONRESULTS", binary

TEST(XjfPositionResultBlock, BinaryHeaderAndCounts)
{
    const std::string header = Bytes().Header().Str();
    // A longer header is skipped; flags other than 1 read as false; the
    // colour keeps its low byte.
    Bytes data;
    // One item is 20 bytes: the element ID, three coordinates and the scalar.
    data.Int(7).Float(1).Float(2).Float(3).Float(0.5f);
    Bytes block;
    // The known fields end after 52 bytes, lengths included, and the two zeros behind the scaling
    // factor make 60. The data must be looked for at the stated length, or those zeros would be
    // taken for the first item.
    block.Int(1023).Int(4).Int(60).Int(data.Size()).Int(1).Int(1).Int(5).Int(1).Int(2).Int(1);
    block.Int(1).Int(0x1ff).Int(2).Int(3).Float(3.0f).Int(0).Int(0).Raw(data.Str()).Int(-999);
    Opened o(header + block.Str(), nullptr, true);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFPositionResultBlock>(XJF_BLOCK_POSITIONRESULTS, 4);
    // The stored flag is 2, so testing for non-zero would give true here; only 1 counts as true.
    EXPECT_FALSE(pBlock->IsGlobalPositions());
    EXPECT_TRUE(pBlock->IsGlobalResults());
    EXPECT_EQ(pBlock->GetVectorColor()[0], 255);
    EXPECT_EQ(pBlock->GetVectorColor()[1], 2);
    EXPECT_FLOAT_EQ(pBlock->GetScalingFactor(), 3.0f);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Items(pBlock->GetElementIDs()), (std::vector<int>{7}));
    EXPECT_EQ(Items(pBlock->GetScalarValues()), (std::vector<float>{0.5f}));

    struct Case
    {
        const char* name;
        int dimension;
        int count;
        const char* text;
    };
    // The section is 16 bytes, exactly one scalar item without an ID. 2000000 items would need
    // 32000000 bytes, and the dimension 2 case uses a count that would fit, so only its dimension
    // is at fault.
    const Case cases[] = {{"more items than the section holds", 1, 2000000, "do not fit"},
                          {"negative count", 1, -1, "Illegal number of results."},
                          {"dimension 2", 2, 1, "Wrong number of dimensions."}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Bytes forged;
        forged.Int(1023).Int(1).Int(52).Int(16).Int(c.dimension).Int(1).Int(5).Int(0).Int(1);
        forged.Int(1).Int(c.count).Int(0).Int(0).Int(0).Float(1).Raw(std::string(16, '\0'));
        forged.Int(-999);
        // The quick scan is on, so these checks must be made even when the parse looks at no more
        // than the header.
        Opened bad(header + forged.Str(), nullptr, true);
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(Description(bad.parser).find(c.text), std::string::npos)
            << Description(bad.parser);
    }
}

// ---------------------------------------------------------------------------
// "*CORVEXPOSITIONRESULT"

TEST(XjfPositionResultCorvex, TextStepsAndStateLookup)
{
    // ID lines may list single IDs or a range with both ends included, so "3-5" followed by "6"
    // gives step 3 four IDs. A name given twice within a step keeps the last one.
    Opened o("*XJF-1.00\n*CORVEXPOSITIONRESULT 4\n%NAME \"Sensors\"\n%DESCRIPTION #3\n"
             "1, 2\n%STEP 3\n%STEPNAME \"third\"\n%STEPTIME 1.5\n3-5\n%STEPNAME \"3\"\n6\n"
             "%STEP 7\n%STEP 9\n10\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexPositionResultBlock>(XJF_BLOCK_CORVEXPOSITIONRESULT, 4);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(~pBlock->GetName(), "Sensors");
    EXPECT_EQ(pBlock->GetDescriptionID(), 3);
    EXPECT_STREQ(~pBlock->GetDescription(), "");
    EXPECT_EQ(pBlock->GetResultID(), 4);
    // Data before the first "%STEP" is step 0; after data every "%STEP"
    // opens a step, also one that stays empty.
    EXPECT_EQ(pBlock->GetNumItems(), 4);
    EXPECT_EQ(pBlock->GetNumFileSteps(), 4);
    // The steps found in the file are counted apart from those added with AddStep, so this number
    // is still 0 after the parse.
    EXPECT_EQ(pBlock->GetNumSteps(), 0);
    EXPECT_EQ(pBlock->GetStepIDCount(0), 2);
    EXPECT_EQ(pBlock->GetStepIDCount(1), 4);
    EXPECT_EQ(pBlock->GetStepIDCount(2), 0);
    EXPECT_EQ(pBlock->GetStepIDCount(3), 1);
    // Per-step counts are there after the parse, but the lookup by state has to wait for ReadBlock
    // and answers -1 until then.
    EXPECT_EQ(pBlock->GetNumResultBlocks(0), -1);

    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The step made for data in front of the first "%STEP" gets number 1 and time 0.
    EXPECT_EQ(pBlock->GetFileStepNumber(0), 1);
    EXPECT_FLOAT_EQ(pBlock->GetFileStepTime(0), 0.0f);
    EXPECT_EQ(pBlock->GetFileStepNumber(1), 3);
    EXPECT_STREQ(~pBlock->GetFileStepName(1), "3");
    EXPECT_FLOAT_EQ(pBlock->GetFileStepTime(1), 1.5f);
    EXPECT_EQ(Items(*pBlock->GetFileStepIDs(1)), (std::vector<int>{3, 4, 5, 6}));
    EXPECT_EQ(pBlock->GetFileStepNumber(2), 7);
    // A step opened by "%STEP" without a "%STEPTIME" has a huge time instead of 0, so code that
    // uses times must test for it.
    EXPECT_GT(pBlock->GetFileStepTime(2), 2.99e38f);
    EXPECT_EQ(pBlock->GetFileStepNumber(3), 9);
    // Four steps have the indices 0 to 3; asking for one beyond them gives null, not the last
    // step.
    EXPECT_EQ(pBlock->GetFileStepIDs(4), nullptr);

    struct Case
    {
        int state;
        int count;
        int first;
    };
    // State s stands for step number s + 1 and falls back to the last step at or below it. State 1
    // asks for step 2, which does not exist, and gets step 1; state 100 gets step 9. State 6 hits
    // the empty step 7 itself: 0 blocks, not those of an earlier step.
    const Case cases[] = {{-1, -1, -1}, {0, 2, 1}, {1, 2, 1}, {2, 4, 3},
                          {6, 0, -1},   {8, 1, 10}, {100, 1, 10}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(pBlock->GetNumResultBlocks(c.state), c.count);
        EXPECT_EQ(pBlock->GetResultBlockID(c.state, 0), c.first);
    }
    EXPECT_EQ(pBlock->GetResultBlockID(2, 3), 6);
    EXPECT_EQ(pBlock->GetResultBlockID(2, 4), -1);

    // Clearing drops the loaded IDs, so the lookup answers -1 again, while the counts from the
    // parse remain and a second ReadBlock restores the rest.
    pBlock->ClearData();
    EXPECT_EQ(pBlock->GetNumResultBlocks(2), -1);
    EXPECT_EQ(pBlock->GetNumFileSteps(), 4);
    EXPECT_EQ(pBlock->GetStepIDCount(1), 4);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetResultBlockID(2, 3), 6);
}

TEST(XjfPositionResultCorvex, TextStepNumbering)
{
    // Two "%STEP" lines before any data name the same step.
    Opened o("*XJF-1.00\n*CORVEXPOSITIONRESULT 1\n%RESULT_ID #20\n%DESCRIPTION \"Probe\"\n"
             "%STEP 2\n%STEP 5\n8\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexPositionResultBlock>(XJF_BLOCK_CORVEXPOSITIONRESULT, 1);
    EXPECT_EQ(pBlock->GetResultID(), 20);
    EXPECT_STREQ(~pBlock->GetDescription(), "Probe");
    EXPECT_EQ(pBlock->GetDescriptionID(), 0);
    EXPECT_EQ(pBlock->GetNumFileSteps(), 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    // The later of the two "%STEP" lines wins, which leaves one step with number 5.
    EXPECT_EQ(pBlock->GetFileStepNumber(0), 5);
    // State 3 asks for step 4, which lies before the first step of the file, so there is nothing
    // to fall back to. State 4 is the first that finds step 5.
    EXPECT_EQ(pBlock->GetNumResultBlocks(3), -1);
    EXPECT_EQ(pBlock->GetResultBlockID(4, 0), 8);

    // 10000 steps is the last number accepted and one more fails the parse. Every step carries an
    // ID, because empty "%STEP" lines before the first data would collapse into one.
    std::string many = "*XJF-1.00\n*CORVEXPOSITIONRESULT 1\n";
    for (int step = 1; step <= 10000; ++step)
        many += "%STEP " + std::to_string(step) + "\n1\n";
    Opened limit(many);
    ASSERT_TRUE(limit.ok) << Description(limit.parser);
    EXPECT_EQ(limit.Block<XJFCorvexPositionResultBlock>(XJF_BLOCK_CORVEXPOSITIONRESULT, 1)
                  ->GetNumFileSteps(),
              10000);
    Opened tooMany(many + "%STEP 10001\n1\n");
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(Description(tooMany.parser).find("Too many steps in Geometry block"),
              std::string::npos);

    // A forged range is refused before the read pass would expand it.
    Opened range("*XJF-1.00\n*CORVEXPOSITIONRESULT 1\n1-2000000000\n");
    EXPECT_FALSE(range.ok);
    EXPECT_NE(Description(range.parser).find("ID list too long."), std::string::npos);
}

// This block is stricter than "*POSITIONRESULTS", where an unknown directive only warns: here the
// parse fails, and the info handler is told once as well.
TEST(XjfPositionResultCorvex, UnknownDirectiveFailsTheParse)
{
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    Opened o("*XJF-1.00\n*CORVEXPOSITIONRESULT 1\n%STEP 1\n%SECTION_ID #1\n1\n", &instance);
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Description(o.parser).find("Unknown directive found."), std::string::npos);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unknown directive found."), std::string::npos);
}

TEST(XjfPositionResultCorvex, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Written w(form);
        ASSERT_TRUE(w.ok);
        // These are the blocks the steps refer to, so that ResolveReferences can find them at the
        // end. They have no map kind, so element block 5 is not looked for although the file lacks
        // it.
        for (int id : {40, 41, 42})
        {
            XJFPositionResultBlock items(&w.writer, id);
            items.SetElementBlockID(5);
            ASSERT_TRUE(items.Allocate(1, false, 1));
            ASSERT_TRUE(items.WriteBlock());
        }
        XJFCorvexPositionResultBlock block(&w.writer, 3);
        block.SetName("Gauges");
        block.SetDescription("Strain gauges");
        block.SetResultID(15);
        // Added out of order on purpose: the block has to keep its steps sorted by number, and the
        // text and the indices below expect 1, 2, 4.
        const int numbers[3] = {4, 1, 2};
        for (int number : numbers)
        {
            XJFResultStep* pStep = new XJFResultStep();
            pStep->m_iStepNumber = number;
            pStep->m_sName = number == 4 ? "late" : "";
            pStep->m_fTime = number == 4 ? 3.0f : XJF_UNDEFINED_FLOAT;
            // Step 1 gets block 40, step 4 gets 41 and 42, and step 2 stays empty.
            if (number != 2)
                pStep->m_resultBlockIDs.Add(number == 1 ? 40 : 41);
            if (number == 4)
                pStep->m_resultBlockIDs.Add(42);
            ASSERT_TRUE(block.AddStep(pStep));
        }
        // A second step 2 is refused. It lives on the stack, so the block must neither keep nor
        // delete a step it did not accept.
        XJFResultStep duplicate;
        duplicate.m_iStepNumber = 2;
        EXPECT_FALSE(block.AddStep(&duplicate));
        EXPECT_EQ(block.GetErrorCode(true), 1200);
        EXPECT_EQ(block.GetNumSteps(), 3);
        // State 2 asks for step 3, which is missing, so the answer is step 2, at index 1 of the
        // sorted steps.
        EXPECT_EQ(block.GetStepIndexForState(2), 1);
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        ASSERT_TRUE(w.writer.CloseOutputFile());
        if (form == kText)
        {
            // An empty name and an undefined time are left out, so steps 1 and 2 have no
            // "%STEPNAME" or "%STEPTIME" line.
            EXPECT_NE(ReadFile(w.path).find("*CORVEXPOSITIONRESULT 3\n%NAME \"Gauges\"\n"
                                            "%DESCRIPTION \"Strain gauges\"\n%RESULT_ID #15\n"
                                            "%STEP 1\n40\n%STEP 2\n%STEP 4\n%STEPNAME \"late\"\n"
                                            "%STEPTIME 3\n41, 42\n"),
                      std::string::npos)
                << ReadFile(w.path);
        }

        XJFParser reader(nullptr, w.path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        auto* pBlock = dynamic_cast<XJFCorvexPositionResultBlock*>(
            reader.FindBlock(XJF_BLOCK_CORVEXPOSITIONRESULT, 3));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), "Gauges");
        EXPECT_EQ(pBlock->GetResultID(), 15);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        // The empty step 2 keeps its place: after data every "%STEP" opens
        // a step.
        ASSERT_EQ(pBlock->GetNumFileSteps(), 3);
        EXPECT_EQ(pBlock->GetFileStepNumber(0), 1);
        EXPECT_EQ(pBlock->GetFileStepNumber(1), 2);
        EXPECT_EQ(pBlock->GetFileStepNumber(2), 4);
        EXPECT_STREQ(~pBlock->GetFileStepName(2), "late");
        EXPECT_FLOAT_EQ(pBlock->GetFileStepTime(2), 3.0f);
        EXPECT_EQ(pBlock->GetNumResultBlocks(0), 1);
        EXPECT_EQ(pBlock->GetNumResultBlocks(1), 0);
        // State 9 is past the last step and falls back to step 4, whose second ID is 42.
        EXPECT_EQ(pBlock->GetResultBlockID(9, 1), 42);
        EXPECT_TRUE(pBlock->ResolveReferences()) << Description(*pBlock);
    }
}

// Checks when a missing reference is noticed, and at which stage a forged count is refused: the
// number of steps during the parse, the number of IDs in a step only by ReadBlock.
TEST(XjfPositionResultCorvex, ReferencesAndBinaryCounts)
{
    Opened o("*XJF-1.00\n*CORVEXPOSITIONRESULT 1\n%STEP 1\n8\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexPositionResultBlock>(XJF_BLOCK_CORVEXPOSITIONRESULT, 1);
    // Nothing is loaded yet, so there are no IDs to look up and the check passes; this is why the
    // file parsed although block 8 is missing. After ReadBlock the same call must fail and name
    // the step.
    EXPECT_TRUE(pBlock->ResolveReferences());
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_FALSE(pBlock->ResolveReferences());
    EXPECT_NE(Description(*pBlock).find("Position results block (*POSITIONRESULTS) with ID = 8 not "
                                        "found in file. Referenced in step 1"),
              std::string::npos)
        << Description(*pBlock);

    Written w(kText);
    ASSERT_TRUE(w.ok);
    XJFCorvexPositionResultBlock empty(&w.writer, 1);
    EXPECT_FALSE(empty.WriteBlock());
    EXPECT_NE(Description(empty).find("No steps in block"), std::string::npos);

    const std::string header = Bytes().Header().Str();
    Bytes forged;
    // A step takes at least 4 + 80 + 4 + 4 = 92 bytes, which is the length of this section. One
    // step fits, 3000000 do not, and the parse can tell from the lengths alone.
    forged.Int(1024).Int(1).Int(96).Int(92).Int(-1).C80("").Int(3000000);
    forged.Int(1).C80("").Float(0).Int(0).Int(-999);
    Opened tooMany(header + forged.Str());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(Description(tooMany.parser).find("do not fit the data section"), std::string::npos);

    // An ID count beyond the section fails the read pass.
    Bytes ids;
    ids.Int(1024).Int(1).Int(96).Int(96).Int(-1).C80(" P ").Int(1);
    // The step count is right and the section has 96 bytes, room for one ID behind the 92 of the
    // step, but the step claims 1000000 of them.
    ids.Int(1).C80("").Float(0).Int(1000000).Int(5).Int(-999);
    Opened big(header + ids.Str());
    ASSERT_TRUE(big.ok) << Description(big.parser);
    pBlock = big.Block<XJFCorvexPositionResultBlock>(XJF_BLOCK_CORVEXPOSITIONRESULT, 1);
    // The name was stored as " P ", so blanks at both ends are removed.
    EXPECT_STREQ(~pBlock->GetName(), "P");
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_NE(pBlock->GetErrorCode(), 0);
    // A failed read must look like no read at all to the lookup, which answers -1 and not 0 or the
    // forged count.
    EXPECT_EQ(pBlock->GetNumResultBlocks(0), -1);
}

} // namespace test_xjf_position_results
