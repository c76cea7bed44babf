/*
 * Checks the steps of geometry, scalar, vector and displacement blocks: which step is in force for
 * a state, how text directives and binary records fill the steps, and what the text writer puts
 * out. In the file-based tests Opened parses the content, which sets up the steps, and ReadBlock
 * then fills in the block IDs they refer to. An error belongs to the parser or to the block
 * depending on which of the two passes meets it. The remaining tests call XJFFindStepIndex
 * directly or build blocks in memory with AddStep and write them out.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFFaceSetBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStepBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_steps
{

namespace XjfStepsTest
{
using namespace XJFTestFiles;

// Parsed with the parser's quick scan on.
struct Opened : ParsedFile
{
    // An instance is passed only by the test that collects warnings through its info handler; the
    // others parse without one.
    explicit Opened(const std::string& content, XJCorvexAPIInstance* pInstance = nullptr)
        : ParsedFile(content, pInstance, true)
    {
    }
};
} // namespace XjfStepsTest

using namespace XjfStepsTest;

// ---------------------------------------------------------------------------
// The step in force

TEST(XjfModelSteps, FindStepIndexTable)
{
    // State indexes count from 0 and step numbers from 1, so state index 3 looks for number 4. In
    // an ascending list the last step whose number is not above that is in force: with {1, 5},
    // index 3 gives step 1 and index 4 gives step 5. In a list that is not ascending only an exact
    // match counts.
    struct Case
    {
        const char* name;
        std::vector<int> numbers;
        int stateIndex;
        int expected;
    };
    // Of equal numbers the last is taken, so {1, 3, 3, 5} with state index 2 gives position 2 and
    // not 1. The INT_MAX case guards the change from index to number, as adding one to it would
    // overflow an int.
    const Case cases[] = {
        {"ascending, first state", {1, 5}, 0, 0},
        {"ascending, before the second", {1, 5}, 3, 0},
        {"ascending, at the second", {1, 5}, 4, 1},
        {"ascending, beyond the last", {1, 5}, 100, 1},
        {"ascending, before the first", {3, 7}, 1, -1},
        {"ascending, at the first", {3, 7}, 2, 0},
        {"three steps, middle", {1, 4, 9}, 5, 1},
        {"equal neighbours", {1, 3, 3, 5}, 2, 2},
        {"equal neighbours, last run", {1, 3, 5, 5}, 7, 3},
        {"unsorted, exact match", {5, 1}, 0, 1},
        {"unsorted, other exact match", {5, 1}, 4, 0},
        {"unsorted, no match", {5, 1}, 2, -1},
        {"single step in force", {1}, 0, 0},
        {"single step later", {4}, 9, 0},
        {"single step not yet", {4}, 2, -1},
        {"negative state", {1, 5}, -1, -1},
        {"no steps", {}, 0, -1},
        {"largest state index", {1, 5}, INT_MAX, 1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(
            XJFFindStepIndex(c.stateIndex, c.numbers.data(), static_cast<int>(c.numbers.size())),
            c.expected);
    }
    // A null list must be answered before it is looked into, even when the count says 2.
    EXPECT_EQ(XJFFindStepIndex(0, nullptr, 2), -1);
}

// ---------------------------------------------------------------------------
// The geometry block, text form

TEST(XjfModelSteps, GeometryDataLineWithoutSteps)
{
    // A data line without a %STEP before it begins step 1 by itself. Parsing creates that step,
    // but its two IDs are stored, and counted as items, only by the read pass.
    Opened o("*XJF-1.00\n*CORVEXGEOMETRY 1\n1, 2\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumSteps(), 1);
    EXPECT_EQ(pBlock->GetNumItems(), 0);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 1);
    EXPECT_EQ(Items(pBlock->GetStep(0)->m_ifsBlockIDs), (std::vector<int>{1, 2}));
    // The step keeps -1, as the file names no geometry ID, yet GetGeometryIDs answers 1 for it.
    EXPECT_EQ(pBlock->GetStep(0)->m_iGeometryID, -1);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    XJIntArray ids;
    pBlock->GetGeometryIDs(ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{1}));
    // Clearing removes the IDs that were read but not the step, which came from parsing.
    pBlock->ClearData();
    EXPECT_EQ(pBlock->GetNumItems(), 0);
    EXPECT_EQ(pBlock->GetNumSteps(), 1);
}

TEST(XjfModelSteps, GeometryIDsAreMadeUnique)
{
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    // Without any %GEOMETRY_ID the steps get 1, 2, 3, and this must happen without a warning.
    const std::string steps = "%STEP 1\n1\n%STEP 2\n2\n%STEP 3\n3\n";
    Opened plain("*XJF-1.00\n*CORVEXGEOMETRY 1\n" + steps, &instance);
    ASSERT_TRUE(plain.ok);
    auto* pPlain = plain.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_TRUE(pPlain->ReadBlock());
    EXPECT_TRUE(warnings.empty());
    XJIntArray ids;
    pPlain->GetGeometryIDs(ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{1, 2, 3}));

    // Steps 1 and 3 both ask for geometry ID 4. The clash gives up all IDs of the block, not only
    // the second 4, and numbers the steps anew from 1, with a single warning.
    Opened twice("*XJF-1.00\n*CORVEXGEOMETRY 1\n%STEP 1\n%GEOMETRY_ID 4\n1\n%STEP 2\n2\n"
                 "%STEP 3\n%GEOMETRY_ID 4\n3\n",
                 &instance);
    ASSERT_TRUE(twice.ok);
    auto* pTwice = twice.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_TRUE(pTwice->ReadBlock());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Non-unique Geometry IDs used. IDs are reassigned."),
              std::string::npos);
    // Both blocks end up with the same IDs, so an array that still held the first answer could
    // hide a call that fills in nothing.
    ids.Free();
    pTwice->GetGeometryIDs(ids);
    EXPECT_EQ(Items(ids), (std::vector<int>{1, 2, 3}));
}

TEST(XjfModelSteps, GeometryStepNumbering)
{
    // "%STEP" before any data line renumbers the one step.
    Opened renumbered("*XJF-1.00\n*CORVEXGEOMETRY 1\n%STEP 2\n%STEP 3\n%STEPNAME \"third\"\n7\n");
    ASSERT_TRUE(renumbered.ok);
    auto* pBlock = renumbered.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_EQ(pBlock->GetNumSteps(), 1);
    // The state follows the number of the step when the file gives none, so it is renumbered to 3
    // along with it.
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 3);
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_STREQ(~pBlock->GetStep(0)->m_sName, "third");
    EXPECT_EQ(Items(pBlock->GetStep(0)->m_ifsBlockIDs), (std::vector<int>{7}));
    EXPECT_EQ(pBlock->GetLastStepNumber(), 3);

    // Data lines begin step 1: a later "%STEP 1" is a duplicate.
    Opened duplicate("*XJF-1.00\n*CORVEXGEOMETRY 4\n1\n%STEP 1\n2\n");
    // The clash is found while parsing, so there is no block to read and the error is on the
    // parser, with the block's ID in the text.
    EXPECT_FALSE(duplicate.ok);
    EXPECT_EQ(duplicate.parser.GetErrorCode(), 1200);
    EXPECT_NE(Description(duplicate.parser).find("Step 1 in geometry block (ID 4) already defined"),
              std::string::npos)
        << Description(duplicate.parser);

    // A directive has to match as a whole word: %STEPS begins like %STEP but is not taken for it.
    Opened illegal("*XJF-1.00\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPS 2\n1\n");
    EXPECT_FALSE(illegal.ok);
    EXPECT_NE(Description(illegal.parser).find("Illegal directive found."), std::string::npos);
}

TEST(XjfModelSteps, GeometryStepsOutOfOrderAreFilledByNumber)
{
    // Step 5 is listed before step 2. The steps are sorted by number while parsing, so the read
    // pass has to find the step for its data by number and not by position. "10-12" is a range and
    // stands for three IDs.
    Opened o("*XJF-1.00\n*CORVEXGEOMETRY 1\n%STEP 5\n%STEPNAME \"five\"\n%STEPTIME 0.5\n"
             "%ELEMENTS\n10-12\n%STEP 2\n%STEPNAME \"two\"\n%INDEXEDFACESET\n20\n%ELEMENTS\n21\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_EQ(pBlock->GetNumSteps(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    const XJFGeometryStep* pTwo = pBlock->GetStep(0);
    const XJFGeometryStep* pFive = pBlock->GetStep(1);
    EXPECT_EQ(pTwo->m_iStepNumber, 2);
    EXPECT_STREQ(~pTwo->m_sName, "two");
    // Step 2 has no %STEPTIME, so its time is the huge undefined value, not 0.
    EXPECT_GT(pTwo->m_fTime, 2.99e38f);
    EXPECT_EQ(Items(pTwo->m_ifsBlockIDs), (std::vector<int>{20}));
    EXPECT_EQ(Items(pTwo->m_elementBlockIDs), (std::vector<int>{21}));
    EXPECT_EQ(pFive->m_iStepNumber, 5);
    EXPECT_STREQ(~pFive->m_sName, "five");
    EXPECT_FLOAT_EQ(pFive->m_fTime, 0.5f);
    EXPECT_EQ(Items(pFive->m_elementBlockIDs), (std::vector<int>{10, 11, 12}));
    EXPECT_EQ(pFive->m_ifsBlockIDs.GetNumItems(), 0);
    // Parts: face sets first, then element blocks.
    EXPECT_EQ(pBlock->GetIFSBlockID(1, 0), 20);
    // Part numbers run on from the face sets: state index 1 is step 2, where part 0 is face set 20
    // and part 1 is element block 21. Step 5 has no face sets, so its part 2 is the third element
    // block, 12.
    EXPECT_EQ(pBlock->GetElementBlockID(1, 1), 21);
    EXPECT_EQ(pBlock->GetElementBlockID(4, 2), 12);
    EXPECT_EQ(pBlock->GetElementBlockID(4, 3), -1);
    // State index 0 means number 1, which is before the first step 2, so no step is in force.
    EXPECT_EQ(pBlock->GetIFSBlockID(0, 0), -1);
    EXPECT_EQ(pBlock->GetElementBlockID(-1, 0), -1);
    // Element block 11 belongs to step 5, the second in order, and geometry IDs the file leaves
    // out are given by position, hence 2 and not 5.
    EXPECT_EQ(pBlock->GetGeometryIDOfElementBlock(11), 2);
    EXPECT_EQ(pBlock->GetGeometryIDOfElementBlock(99), -1);
    int most = -1;
    // Step 5 has three parts and step 2 has two. The count is returned, and the index of the step
    // goes to the argument.
    EXPECT_EQ(pBlock->GetMaxPartsStep(&most), 3);
    EXPECT_EQ(most, 1);
}

TEST(XjfModelSteps, GeometryPartsNameTheirBlocks)
{
    // Step 1 has two parts, face set 3 and element block 4, while step 2 has only the face set.
    // That lets the part queries below tell the steps apart.
    Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n"
             "*INDEXEDFACESET 3\n%NODES #1\n%NAME \"Skin\"\n%PART_ID 30\n%COLORS 1 0 0.5\n1 -1\n"
             "*ELEMENTS 4\n%NODES #1\n%DESCRIPTION \"Frame\"\n%PART_ID 40\n%POINTS\n1\n"
             "*CORVEXGEOMETRY 1\n%NAME \"  \"\n%DESCRIPTION \"Model\"\n%STEP 1\n3\n%ELEMENTS\n4\n"
             "%STEP 2\n%INDEXEDFACESET\n3\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    // A name of blanks counts as empty, so the description takes its place.
    EXPECT_STREQ(~pBlock->GetNameOrDescription(), "Model");
    EXPECT_STREQ(~pBlock->GetPartName(0, 0), "Skin");
    EXPECT_STREQ(~pBlock->GetPartName(1, 0), "Frame");
    // The second argument of these part queries is a step index, not a state. Index 1 is step 2,
    // which has no part 1, while -1 names no particular step and still finds the part in step 1.
    EXPECT_STREQ(~pBlock->GetPartName(1, 1), "");
    EXPECT_STREQ(~pBlock->GetPartName(1, -1), "Frame");
    EXPECT_EQ(pBlock->GetPartID(0, -1), 30);
    EXPECT_EQ(pBlock->GetPartID(1, 0), 40);
    EXPECT_EQ(pBlock->GetPartID(2, 0), -1);
    // Index 5 is beyond the two steps and answers -1; it does not fall back to the last step as a
    // state index would.
    EXPECT_EQ(pBlock->GetPartID(0, 5), -1);
    float rgb[3] = {0, 0, 0};
    EXPECT_TRUE(pBlock->GetPartColor(rgb, 0, 0));
    EXPECT_FLOAT_EQ(rgb[2], 0.5f);
    // The element block has no %COLORS, so there is no colour to hand out.
    EXPECT_FALSE(pBlock->GetPartColor(rgb, 1, 0));
    EXPECT_EQ(pBlock->GetNumIFSBlocks(0), 1);
    EXPECT_EQ(pBlock->GetNumElementBlocks(0), 1);
    EXPECT_EQ(pBlock->GetNumElementBlocks(1), 0);
    EXPECT_EQ(pBlock->GetNumIFSBlocks(2), 0);
    EXPECT_TRUE(pBlock->ResolveReferences());

    Opened missing("*XJF-1.00\n*CORVEXGEOMETRY 1\n%STEP 1\n%ELEMENTS\n4\n");
    ASSERT_TRUE(missing.ok);
    auto* pMissing = missing.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    // Before the read pass the step holds no IDs, so there is nothing to miss and the call
    // succeeds. Only after ReadBlock does it tell whether the blocks referred to exist, which is
    // why it is made twice.
    EXPECT_TRUE(pMissing->ResolveReferences());
    ASSERT_TRUE(pMissing->ReadBlock());
    EXPECT_FALSE(pMissing->ResolveReferences());
    EXPECT_NE(Description(*pMissing).find(
                  "Element block (*ELEMENTS) with ID = 4 not found in file. Referenced in step 1"),
              std::string::npos)
        << Description(*pMissing);
}

TEST(XjfModelSteps, GeometryInfoText)
{
    // Four steps are one more than the info text lists, so that the cut after the third can be
    // seen. Before the read pass the text gives only the name and the number of steps.
    Opened o("*XJF-1.00\n*CORVEXGEOMETRY 1\n%NAME \"G\"\n%STEP 1\n1\n%STEP 2\n2\n%STEP 3\n3\n"
             "%STEP 4\n4\n");
    ASSERT_TRUE(o.ok);
    auto* pBlock = o.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    EXPECT_STREQ(~pBlock->GetInfoText(), "*CORVEXGEOMETRY - ID: 1\nName: G\nNum Steps: 4");
    ASSERT_TRUE(pBlock->ReadBlock());
    const std::string text = ~pBlock->GetInfoText();
    EXPECT_NE(text.find("\nSTEP Idx:1 - Geo:1, State:1, StepNum:1, Name:\n%INDEXEDFACESET\n1, "),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("STEP Idx:3"), std::string::npos);
    EXPECT_EQ(text.find("STEP Idx:4"), std::string::npos);
}

// ---------------------------------------------------------------------------
// The geometry block, binary form

namespace XjfStepsTest
{
// A geometry block of 92-byte header (no state or geometry ID) and
// 104-byte step records.
std::string ShortGeometryBlock(const std::vector<std::pair<int, std::vector<int>>>& steps)
{
    // The records are put together first because the header has to state their size in bytes.
    Bytes data;
    for (const auto& step : steps)
    {
        // The 104 bytes are the number, a name of 80, the time and four ints, of which the second
        // is the count of face sets. The face set IDs follow the record directly and are not part
        // of the 104.
        data.Int(step.first).C80("s").Float(1.5f).Int(0).Int(static_cast<int>(step.second.size()));
        data.Int(0).Int(-1);
        for (int id : step.second)
            data.Int(id);
    }
    Bytes block;
    // The header's 92 bytes count its own size word, the section size, the name of 80 bytes and
    // the step count.
    block.Int(1008)
        .Int(1)
        .Int(92)
        .Int(data.Size())
        .C80(" Geo ")
        .Int(static_cast<int>(steps.size()));
    return block.Raw(data.Str()).Int(-999).Str();
}
} // namespace XjfStepsTest

TEST(XjfModelSteps, GeometryBinaryShortHeader)
{
    Opened o(Bytes().Header().Str() + ShortGeometryBlock({{5, {1}}, {1, {2, 3}}}));
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    // The name was written with a blank on either side and is trimmed on reading.
    EXPECT_STREQ(~pBlock->GetName(), "Geo");
    EXPECT_FALSE(pBlock->HasStateFlag());
    EXPECT_FALSE(pBlock->HasGeometryIDFlag());
    ASSERT_EQ(pBlock->GetNumSteps(), 2);
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 1); // provisional
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The file's numbers, in its order: 5 then 1.
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 5);
    // The file carries neither a state nor a geometry ID, so both are taken from the step number.
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 5);
    EXPECT_EQ(pBlock->GetStep(0)->m_iGeometryID, 5);
    EXPECT_STREQ(~pBlock->GetStep(1)->m_sName, "s");
    EXPECT_FLOAT_EQ(pBlock->GetStep(1)->m_fTime, 1.5f);
    EXPECT_EQ(Items(pBlock->GetStep(1)->m_ifsBlockIDs), (std::vector<int>{2, 3}));
    // The numbers 5, 1 are not ascending, so only exact matches count: state index 0 finds number
    // 1 at position 1, index 4 finds 5 at position 0, and index 2 looks for 3 and finds nothing.
    EXPECT_EQ(pBlock->GetStepIndexForState(0), 1);
    EXPECT_EQ(pBlock->GetStepIndexForState(4), 0);
    EXPECT_EQ(pBlock->GetStepIndexForState(2), -1);
    // Found although the last step's number is below it.
    EXPECT_EQ(pBlock->GetStepIndexByNumber(5), 0);
    ASSERT_NE(pBlock->GetStepByNumber(5), nullptr);
    EXPECT_EQ(pBlock->GetStepByNumber(7), nullptr);
    XJIntArray numbers;
    pBlock->GetStepNumbers(numbers);
    EXPECT_EQ(Items(numbers), (std::vector<int>{5, 1}));
}

TEST(XjfModelSteps, GeometryBinaryCountsAreChecked)
{
    const std::string header = Bytes().Header().Str();
    // A step count no data section could hold is refused before any record
    // is made for it.
    Bytes forged;
    forged.Int(1008).Int(1).Int(100).Int(112).C80("").Int(50000000).Int(1).Int(1);
    forged.Int(1).C80("").Float(0).Int(0).Int(0).Int(0).Int(-1).Int(1).Int(1).Int(-999);
    Opened tooMany(header + forged.Str());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(Description(tooMany.parser).find("do not fit the data section"), std::string::npos)
        << Description(tooMany.parser);

    // An ID count beyond the section fails the read pass.
    Bytes ids;
    // The section has 120 bytes, a record of 112 and two IDs, while one of the record's ID counts
    // claims a million. The single step fits, so parsing has no objection, and the error appears
    // only when the IDs are to be read.
    ids.Int(1008).Int(1).Int(100).Int(120).C80("").Int(1).Int(1).Int(1);
    ids.Int(1).C80("").Float(0).Int(1000000).Int(1).Int(0).Int(-1).Int(1).Int(1).Int(7).Int(8);
    ids.Int(-999);
    Opened tooManyIDs(header + ids.Str());
    ASSERT_TRUE(tooManyIDs.ok) << Description(tooManyIDs.parser);
    auto* pBlock = tooManyIDs.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_NE(pBlock->GetErrorCode(), 0);

    // No steps at all: the read pass has nothing to read.
    Bytes none;
    none.Int(1008).Int(1).Int(100).Int(0).C80("").Int(0).Int(1).Int(1).Int(-999);
    Opened empty(header + none.Str());
    ASSERT_TRUE(empty.ok);
    pBlock = empty.Block<XJFCorvexGeometryBlock>(XJF_BLOCK_CORVEXGEOMETRY, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_NE(Description(*pBlock).find("No steps in geometry block"), std::string::npos);
}

// ---------------------------------------------------------------------------
// Scalar, vector and displacement blocks

TEST(XjfModelSteps, ResultStepDirectives)
{
    // IDs are written with a '#', as in "#12". The second block leaves it out, and the third has
    // no %RESULT_ID at all, so the two cases can be told apart.
    Opened o(
        "*XJF-1.00\n"
        "*CORVEXSCALAR 1\n%NAME \"Stress\"\n%RESULT_ID #12\n%SECTION_ID #2\n%SCALE_FACTOR 2.5\n"
        "%OFFSET 1 2\n%DESCRIPTION #3\n1\n"
        "*CORVEXSCALAR 2\n%RESULT_ID 12\n1\n"
        "*CORVEXSCALAR 3\n1\n"
        "*CORVEXVECTOR 1\n%OFFSET 1 2\n%XVALUES\n%ZVALUES\n%DEFORMATION\n1\n"
        "*CORVEXDISPLACEMENT 1\n%DESCRIPTION \"Disp #2\"\n1\n"
        "*CORVEXDISPLACEMENT 2\n%RELATIVE\n%RESULT_ID #8\n1\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pScalar = o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    EXPECT_EQ(pScalar->GetResultID(), 12);
    EXPECT_EQ(pScalar->GetSectionID(), 2);
    EXPECT_FLOAT_EQ(pScalar->GetScaleFactor(), 2.5f);
    // A scalar has a single offset, so the 2 of "1 2" is ignored, whereas a vector takes both
    // numbers and leaves its third component at 0.
    EXPECT_FLOAT_EQ(pScalar->GetOffset(), 1.0f);
    EXPECT_EQ(pScalar->GetDescriptionBlockID(), 3);
    // Without the '#' the value is not taken as an ID and the result is 0, not 12.
    EXPECT_EQ(o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 2)->GetResultID(), 0);
    auto* pNoID = o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 3);
    // With no %RESULT_ID the getter answers the block's own ID, 3. The info text shows that the
    // stored value is still -1.
    EXPECT_EQ(pNoID->GetResultID(), 3);
    EXPECT_NE(pNoID->GetInfoText().Find("\nResultID: -1, SectionID: -1"), -1);
    auto* pVector = o.Block<XJFCorvexVectorBlock>(XJF_BLOCK_CORVEXVECTOR, 1);
    // The two directives exclude each other, and the later one, %ZVALUES, stands.
    EXPECT_FALSE(pVector->IsXValues());
    EXPECT_TRUE(pVector->IsZValues());
    EXPECT_TRUE(pVector->IsDeformation());
    EXPECT_FLOAT_EQ(pVector->GetOffset()[1], 2.0f);
    EXPECT_FLOAT_EQ(pVector->GetOffset()[2], 0.0f);
    auto* pDisp = o.Block<XJFCorvexDisplacementBlock>(XJF_BLOCK_CORVEXDISPLACEMENT, 1);
    EXPECT_FALSE(pDisp->IsRelative());
    // A description in quotes is plain text even with a '#' in it; only an unquoted "#3" refers to
    // a description block.
    EXPECT_STREQ(~pDisp->GetDescription(), "Disp #2");
    EXPECT_FLOAT_EQ(pDisp->GetScaleFactor(), 1.0f);
    auto* pRelative = o.Block<XJFCorvexDisplacementBlock>(XJF_BLOCK_CORVEXDISPLACEMENT, 2);
    EXPECT_TRUE(pRelative->IsRelative());
    EXPECT_EQ(pRelative->GetResultID(), 8);

    // Directives of the other classes are refused.
    const char* refused[] = {"*CORVEXDISPLACEMENT 1\n%SCALE_FACTOR 2\n1\n",
                             "*CORVEXDISPLACEMENT 1\n%SECTION_ID #2\n1\n",
                             "*CORVEXSCALAR 1\n%XVALUES\n1\n",
                             "*CORVEXSCALAR 1\n%RELATIVE\n1\n",
                             "*CORVEXVECTOR 1\n%ABSOLUTE\n1\n",
                             "*CORVEXVECTOR 1\n%GEOMETRY_ID 1\n1\n"};
    // Each body is complete but for one directive, so the parse can fail on nothing else.
    for (const char* body : refused)
    {
        SCOPED_TRACE(body);
        Opened bad(std::string("*XJF-1.00\n") + body);
        EXPECT_FALSE(bad.ok);
        EXPECT_NE(Description(bad.parser).find("Illegal directive found."), std::string::npos);
    }
}

TEST(XjfModelSteps, ResultBlocksOfTheStepInForce)
{
    // Only block 20 is mapped per node. Step 1 of scalar 1 uses 10 and 11, step 4 uses 20 and 21,
    // and scalar 2 has only blocks mapped per element.
    Opened o("*XJF-1.00\n*RESULTS 10\n%PER_ELEMENT #1\n1\n*RESULTS 11\n%PER_ELEMENT #1\n1\n"
             "*RESULTS 20\n%PER_NODE #1\n1\n*RESULTS 21\n%PER_ELEMENT #1\n1\n"
             "*CORVEXSCALAR 1\n%STEP 1\n10, 11\n%STEP 4\n%STEPTIME 2.5\n20-21\n"
             "*CORVEXSCALAR 2\n%STEP 1\n10\n%STEP 3\n11\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_TRUE(pBlock->ResolveReferences());
    // State indexes 0 to 2 fall under step 1 and 3 to 5 under step 4, and both steps have two
    // blocks.
    for (int state = 0; state < 6; ++state)
        EXPECT_EQ(pBlock->GetNumResultBlocks(state), 2) << state;
    EXPECT_EQ(pBlock->GetResultBlockID(2, 1), 11);
    EXPECT_EQ(pBlock->GetResultBlockID(3, 0), 20);
    EXPECT_EQ(pBlock->GetResultBlockID(0, 2), -1);
    EXPECT_EQ(pBlock->GetResultBlockID(-1, 0), -1);
    EXPECT_FLOAT_EQ(pBlock->GetStep(1)->m_fTime, 2.5f);
    // The second argument is a step index, where -1 asks whether any step has the mapping. Index 0
    // is the step with blocks 10 and 11, index 1 the one with block 20, and index 7 does not
    // exist.
    EXPECT_TRUE(pBlock->HasResultMapping(XJF_MAP_PER_NODE, -1));
    EXPECT_TRUE(pBlock->HasResultMapping(XJF_MAP_PER_NODE, 1));
    EXPECT_FALSE(pBlock->HasResultMapping(XJF_MAP_PER_NODE, 0));
    EXPECT_FALSE(pBlock->HasResultMapping(XJF_MAP_PER_NODE, 7));

    auto* pElementsOnly = o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 2);
    ASSERT_TRUE(pElementsOnly->ReadBlock());
    EXPECT_FALSE(pElementsOnly->HasResultMapping(XJF_MAP_PER_NODE, -1));
    EXPECT_TRUE(pElementsOnly->HasResultMapping(XJF_MAP_PER_ELEMENT, -1));
    // With no step in force the answer is -1, not 0.
    EXPECT_EQ(pElementsOnly->GetNumResultBlocks(-1), -1);

    Opened dangling("*XJF-1.00\n*CORVEXVECTOR 1\n%STEP 1\n5\n%STEP 2\n6\n");
    ASSERT_TRUE(dangling.ok);
    auto* pVector = dangling.Block<XJFCorvexVectorBlock>(XJF_BLOCK_CORVEXVECTOR, 1);
    ASSERT_TRUE(pVector->ReadBlock());
    // Neither 5 nor 6 exists in the file. The message has to name the step as well as the ID, so
    // that the line in the file can be found.
    EXPECT_FALSE(pVector->ResolveReferences());
    EXPECT_NE(Description(*pVector).find(
                  "Results block (*RESULTS) with ID = 5 not found in file. Referenced in step 1"),
              std::string::npos);
}

TEST(XjfModelSteps, ResultStepsOutOfOrderAreFilledByNumber)
{
    // The same rule as for geometry steps: sorted by number, with name and data going to the step
    // they were listed under.
    Opened o("*XJF-1.00\n*CORVEXDISPLACEMENT 1\n%STEP 7\n%STEPNAME \"late\"\n70\n%STEP 3\n30\n"
             "%STEP 5\n50\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexDisplacementBlock>(XJF_BLOCK_CORVEXDISPLACEMENT, 1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumSteps(), 3);
    const int numbers[3] = {3, 5, 7};
    const int ids[3] = {30, 50, 70};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(pBlock->GetStep(i)->m_iStepNumber, numbers[i]);
        EXPECT_EQ(Items(pBlock->GetStep(i)->m_resultBlockIDs), (std::vector<int>{ids[i]}));
    }
    EXPECT_STREQ(~pBlock->GetStep(2)->m_sName, "late");
    // State index 5 looks for number 6, and step 5 is the last that is not above it.
    EXPECT_EQ(pBlock->GetResultBlockID(5, 0), 50);
}

TEST(XjfModelSteps, ResultStepBinaryShortHeader)
{
    // A 96-byte scalar header: result ID read, no section ID, no state in
    // the 92-byte step records.
    Bytes data;
    // A record is the number, the name of 80 bytes, the time and the ID count, 92 bytes in all,
    // followed by its IDs. Records therefore differ in length, and the second can be reached only
    // by way of the first one's count.
    data.Int(2).C80("first").Float(0.25f).Int(2).Int(10).Int(11);
    data.Int(6).C80("").Float(3.4028235e38f).Int(1).Int(12);
    Bytes file;
    // The 96 bytes are the two size words, the name, the step count 2 and the result ID 44. What a
    // longer header would add keeps its default, so the section ID is -1.
    file.Header().Int(1010).Int(1).Int(96).Int(data.Size()).C80("Temp").Int(2).Int(44);
    file.Raw(data.Str()).Int(-999);
    Opened o(file.Str());
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexScalarBlock>(XJF_BLOCK_CORVEXSCALAR, 1);
    EXPECT_EQ(pBlock->GetResultID(), 44);
    EXPECT_EQ(pBlock->GetSectionID(), -1);
    EXPECT_FALSE(pBlock->HasStateFlag());
    // Before the read pass this is the step count from the header; the three result IDs have not
    // been looked at yet.
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 2);
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 2);
    EXPECT_STREQ(~pBlock->GetStep(0)->m_sName, "first");
    EXPECT_EQ(Items(pBlock->GetStep(0)->m_resultBlockIDs), (std::vector<int>{10, 11}));
    EXPECT_EQ(pBlock->GetStep(1)->m_iStepNumber, 6);
    EXPECT_EQ(Items(pBlock->GetStep(1)->m_resultBlockIDs), (std::vector<int>{12}));
    // State index 0 looks for number 1, which is before the first step 2. Index 7 looks for 8 and
    // gets step 6, the last one.
    EXPECT_EQ(pBlock->GetResultBlockID(0, 0), -1);
    EXPECT_EQ(pBlock->GetResultBlockID(7, 0), 12);
    const std::string info = ~pBlock->GetInfoText();
    EXPECT_NE(info.find("\n%STEP Idx:1 - State:2, StepNum:2, Name:first\n10, 11, "),
              std::string::npos)
        << info;

    // A record count the section cannot hold.
    Bytes forged;
    forged.Header().Int(1032).Int(1).Int(108).Int(96).C80("").Int(1000000).Int(1).Int(1);
    // 96 zero bytes have room for one record, not for the million the header counts. The parse
    // must refuse this without relying on the contents of the record.
    forged.Float(1.0f).Int(0).Raw(std::string(96, '\0')).Int(-999);
    Opened tooMany(forged.Str());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(tooMany.parser.GetErrorCode(), 0);
}

TEST(XjfModelSteps, AddStepKeepsOrderAndRefusesDuplicates)
{
    XJFCorvexVectorBlock block(nullptr, 1);
    for (int number : {4, 1, 9, 6})
    {
        XJFResultStep* pStep = new XJFResultStep();
        // The number has to be set before AddStep, which uses it to choose the position and to
        // detect a duplicate.
        pStep->m_iStepNumber = number;
        ASSERT_TRUE(block.AddStep(pStep));
    }
    XJIntArray numbers;
    block.GetStepNumbers(numbers);
    EXPECT_EQ(Items(numbers), (std::vector<int>{1, 4, 6, 9}));
    // The position a new number would take to keep the order: 5 belongs before the 6 at index 2,
    // 10 goes after the last, and 0 goes to the front.
    EXPECT_EQ(block.GetStepInsertIndex(5), 2);
    EXPECT_EQ(block.GetStepInsertIndex(10), 4);
    EXPECT_EQ(block.GetStepInsertIndex(0), 0);
    // A refused step stays with the caller, so this one may live on the stack. The steps accepted
    // above are made with new because the block takes them over.
    XJFResultStep duplicate;
    duplicate.m_iStepNumber = 6;
    EXPECT_FALSE(block.AddStep(&duplicate));
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_NE(Description(block).find("Step already defined"), std::string::npos);
    EXPECT_EQ(block.GetNumSteps(), 4);
    EXPECT_EQ(block.GetStepIndexByNumber(9), 3);
    EXPECT_EQ(block.GetStepIndexByNumber(10), -1);
    // Looking up by number wants an exact match; 5 lies between 4 and 6 and does not fall back to
    // step 4.
    EXPECT_EQ(block.GetStepIndexByNumber(5), -1);
}

TEST(XjfModelSteps, TextWriterKeepsResultAndSectionIDs)
{
    // The inner scope ends the writer and its blocks before the file is read back.
    const std::string path = TempPath("ids.xjf");
    {
        XJFParser writer;
        writer.SetOutputFileName(path.c_str());
        ASSERT_TRUE(writer.CreateOutputFile(false, false));
        XJFCorvexScalarBlock scalar(&writer, 3);
        scalar.SetName("Stress");
        scalar.SetResultID(17);
        scalar.SetSectionID(2);
        XJFResultStep* pStep = new XJFResultStep();
        pStep->m_iStepNumber = 1;
        ASSERT_TRUE(scalar.AddStep(pStep));
        // The block holds this same object and not a copy, so what is set after AddStep still
        // reaches the file.
        pStep->m_fTime = 0.5f;
        pStep->m_resultBlockIDs.Add(4);
        ASSERT_TRUE(scalar.WriteBlock()) << Description(scalar);
        XJFCorvexDisplacementBlock displacement(&writer, 5);
        displacement.SetResultID(9);
        displacement.SetRelative(true);
        pStep = new XJFResultStep();
        pStep->m_iStepNumber = 2;
        ASSERT_TRUE(displacement.AddStep(pStep));
        // This step has no result blocks and no time, and it is still written, with its %STEP line
        // alone.
        ASSERT_TRUE(displacement.WriteBlock()) << Description(displacement);
        XJFCorvexVectorBlock empty(&writer, 6);
        // A block without any step is refused, but that does not spoil the file: the writer
        // closes, and the two blocks before it can be read back.
        EXPECT_FALSE(empty.WriteBlock());
        EXPECT_NE(Description(empty).find("No steps in block"), std::string::npos);
        ASSERT_TRUE(writer.CloseOutputFile());
    }
    const std::string text = ReadFile(path);
    // The '#' before the two IDs matters, since a result ID without it reads back as 0.
    EXPECT_NE(text.find("*CORVEXSCALAR 3\n%NAME \"Stress\"\n%RESULT_ID #17\n%SECTION_ID #2\n"
                        "%STEP 1\n%STEPTIME 0.5\n4\n"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("*CORVEXDISPLACEMENT 5\n%RESULT_ID #9\n%RELATIVE\n%STEP 2\n"),
              std::string::npos)
        << text;
    // Reading the file back shows that the parser accepts what the writer puts out and that both
    // IDs and the relative flag survive.
    XJFParser reader(nullptr, path.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    auto* pScalar = static_cast<XJFCorvexScalarBlock*>(reader.FindBlock(XJF_BLOCK_CORVEXSCALAR, 3));
    EXPECT_STREQ(~pScalar->GetName(), "Stress");
    EXPECT_EQ(pScalar->GetResultID(), 17);
    EXPECT_EQ(pScalar->GetSectionID(), 2);
    auto* pDisp =
        static_cast<XJFCorvexDisplacementBlock*>(reader.FindBlock(XJF_BLOCK_CORVEXDISPLACEMENT, 5));
    EXPECT_EQ(pDisp->GetResultID(), 9);
    EXPECT_TRUE(pDisp->IsRelative());
    std::remove(path.c_str());
}

} // namespace test_xjf_steps
