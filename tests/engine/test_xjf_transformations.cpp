/*
 * Tests how transformation blocks of an XJF file are parsed, read, written and refused, in text,
 * binary and compressed form. Parsing finds the blocks and settles their step counts, names and
 * header fields; ReadBlock then loads matrices or ID lists, and ClearData drops them again, so the
 * tests assert what is known before and after each call. Hand-made input goes through Opened,
 * while written blocks go through Written, whose writer must be closed before a new XJFParser
 * opens the same path. The last test damages a seed file with these blocks and the two position
 * result kinds, and requires each failure to leave an error code.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFPositionResultBlocks.h"
#include "XJOXJFTransformationBlocks.h"
#include "XJFCorruption.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_transformations
{

namespace XjfTransformTest
{
using namespace XJFTestFiles;

// Parsed with the quick scan off.
using Opened = ParsedFile;

// Rows 0..3 of a matrix given by its 12 stored values, column 3 implied.
std::vector<float> Full(const std::vector<float>& stored)
{
    // The 12 stored values are four rows of three, while the blocks hand out 16 values row by row.
    // Value 3*r+c therefore moves to 4*r+c: the 10 of kA, stored at index 9, lands at index 12.
    // The fourth column starts as 0, and only its last entry, index 15, becomes 1.
    std::vector<float> m(16, 0.0f);
    for (int r = 0; r < 4; ++r)
    {
        for (int c = 0; c < 3; ++c)
            m[4 * r + c] = stored[3 * r + c];
    }
    m[15] = 1.0f;
    return m;
}

// A null matrix becomes an empty vector, which can never equal the 16 values of Full. An entry
// without a matrix thus shows up as a failed comparison and not as a crash. For any other pointer,
// 16 readable floats are a precondition.
std::vector<float> Matrix(const float* p)
{
    return p ? std::vector<float>(p, p + 16) : std::vector<float>();
}

// Gives the text form of a matrix, one stored row to a line, so kC ends in "0.5 0 -7". The values
// used here are short decimals that a float holds exactly, and %g prints them in full, which is
// why the tests can compare the matrices read back with plain equality. A new constant with more
// than six significant digits would lose some of them here.
std::string MatrixLines(const std::vector<float>& stored)
{
    std::string text;
    for (int r = 0; r < 4; ++r)
    {
        char line[128];
        std::snprintf(line, sizeof(line), "%g %g %g\n", stored[3 * r], stored[3 * r + 1],
                      stored[3 * r + 2]);
        text += line;
    }
    return text;
}

// Three matrices that differ in all parts: kA only moves, kB turns by a quarter and moves, kC
// scales by 2 and moves. A swapped step, target kind or entry therefore changes the comparison.
// The negative and fractional values also exercise the number parsing.
const std::vector<float> kA = {1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 20, 30};
const std::vector<float> kB = {0, 1, 0, -1, 0, 0, 0, 0, 1, 4, 5, 6};
const std::vector<float> kC = {2, 0, 0, 0, 2, 0, 0, 0, 2, 0.5f, 0, -7};
} // namespace XjfTransformTest

using namespace XjfTransformTest;

// ---------------------------------------------------------------------------
// "*TRANSFORMATIONS", text

TEST(XjfTransformBlock, TextStepsWithoutIDs)
{
    // Step 1 puts kA on elements, the kind in force before any directive, and kB on face sets.
    // Step 5 then starts with kC under the face set kind left over from step 1, until "%ELEMENTS"
    // switches back for the last kA. The "*NODES" block at the end proves that the last matrix
    // stops at the next keyword.
    Opened o("*XJF-1.00\n*TRANSFORMATIONS 4\n%NAME \"Motion\"\n"
             "%STEP 1\n%STEPNAME \"first\"\n%STEPTIME 0.25\n" +
             MatrixLines(kA) + "%INDEXEDFACESET\n" + MatrixLines(kB) +
             // The target kind holds across "%STEP".
             "%STEP 5\n" + MatrixLines(kC) + "%ELEMENTS\n" + MatrixLines(kA) + "*NODES 1\n0 0 0\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 4);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(~pBlock->GetName(), "Motion");
    EXPECT_FALSE(pBlock->IsWithID());
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    // Parsing has counted the steps but kept no entries, so the accessor answers null for a step
    // index that does exist. Callers have to run ReadBlock before they use the entry arrays.
    EXPECT_FALSE(pBlock->HasStepData());
    EXPECT_EQ(pBlock->GetElementTransformations(0), nullptr);

    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_TRUE(pBlock->HasStepData());
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_STREQ(~pBlock->GetStepName(0), "first");
    EXPECT_FLOAT_EQ(pBlock->GetStepTime(0), 0.25f);
    EXPECT_EQ(pBlock->GetStepNumber(1), 5);
    EXPECT_STREQ(~pBlock->GetStepName(1), "");
    // A step without "%STEPTIME" gets a huge value in place of a time. Comparing with a bound just
    // below 3e38 avoids depending on the exact float.
    EXPECT_GT(pBlock->GetStepTime(1), 2.99e38f);

    const XJFTransformationEntryArray* pElements0 = pBlock->GetElementTransformations(0);
    const XJFTransformationEntryArray* pFaces0 = pBlock->GetIFSTransformations(0);
    ASSERT_EQ(pElements0->GetNumItems(), 1);
    ASSERT_EQ(pFaces0->GetNumItems(), 1);
    // Without "%WITH_ID" the entries name no block, and the target is -1.
    EXPECT_EQ((*pElements0)[0].targetID, -1);
    EXPECT_EQ(Matrix((*pElements0)[0].matrix), Full(kA));
    EXPECT_EQ(Matrix((*pFaces0)[0].matrix), Full(kB));
    const XJFTransformationEntryArray* pElements1 = pBlock->GetElementTransformations(1);
    const XJFTransformationEntryArray* pFaces1 = pBlock->GetIFSTransformations(1);
    ASSERT_EQ(pFaces1->GetNumItems(), 1);
    EXPECT_EQ(Matrix((*pFaces1)[0].matrix), Full(kC));
    ASSERT_EQ(pElements1->GetNumItems(), 1);
    EXPECT_EQ(Matrix((*pElements1)[0].matrix), Full(kA));
    // Valid step indexes are 0 and 1 here; one past the end gives null and not an empty array. An
    // existing step without entries gives an empty array instead, as other tests show.
    EXPECT_EQ(pBlock->GetElementTransformations(2), nullptr);

    // Cleared data is read again on demand.
    pBlock->ClearData();
    // The two accessors differ after ClearData: the entry arrays are gone and answer null, but the
    // step count comes from parsing and survives. The second ReadBlock must then fill the same
    // steps afresh and not append to old entries.
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetIFSTransformations(0), nullptr);
    EXPECT_EQ(pBlock->GetNumSteps(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Matrix((*pBlock->GetIFSTransformations(1))[0].matrix), Full(kC));
}

TEST(XjfTransformBlock, TextParseErrors)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* text;
    };
    // One row is three values, so the counts in the cases can be added up: six rows are 18 values,
    // which is one matrix of 12 and 6 left over. In the case with IDs, step 1 has 1 + 12 = 13
    // values and passes, while step 2 has 1 + 9 = 10 and fails once "%STEP 3" closes it.
    const std::string row = "1 2 3\n";
    const Case cases[] = {
        {"18 values at the next step", "%STEP 1\n" + row + row + row + row + row + row + "%STEP 2\n",
         "12 or 13 values must be specified for matrix in each step."},
        {"18 values at the end", "%STEP 1\n" + row + row + row + row + row + row,
         "12 or 13 values must be specified for each step."},
        {"leading values not a multiple of 12", row + row + "%STEP 1\n" + MatrixLines(kA),
         "12 or 13 values must be specified for matrix in each step."},
        {"block ID among the values", "%WITH_ID\n%STEP 1\n7 1\n" + row + row + row + row,
         "The block ID must be specifed on a separate line."},
        {"two values on a matrix line", "%STEP 1\n1 2\n" + row + row + row,
         "3 values must be specified on each line."},
        {"ID count in a with-ID step", "%WITH_ID\n%STEP 1\n7\n" + row + row + row + row + "%STEP 2\n" +
                                           "8\n" + row + row + row + "%STEP 3\n",
         "12 or 13 values must be specified for matrix in each step."},
        {"unknown directive", "%STEP 1\n%ROTATION\n" + MatrixLines(kA), "Illegal directive found."},
    };
    // Each of these errors is found while parsing, so no block is ever read. The count of a step
    // can only be judged when the step ends, and the message differs with what ended it: the next
    // "%STEP" or the end of the block. Matching the message text matters, since all cases share
    // error code 1200.
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o("*XJF-1.00\n*TRANSFORMATIONS 1\n" + c.body);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        EXPECT_NE(Description(o.parser).find(c.text), std::string::npos) << Description(o.parser);
    }

    // Two entries of 12 values in one step pass.
    Opened two("*XJF-1.00\n*TRANSFORMATIONS 1\n%STEP 1\n" + MatrixLines(kA) + MatrixLines(kB));
    // Two matrices are 24 values, a multiple of 12, so the parser accepts them where it refuses
    // 18. The read pass then has to split them into two entries.
    ASSERT_TRUE(two.ok) << Description(two.parser);
    auto* pBlock = two.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetElementTransformations(0)->GetNumItems(), 2);
    // Values are counted as comma separated items too.
    Opened commas("*XJF-1.00\n*TRANSFORMATIONS 1\n%STEP 1\n1,0,0\n0, 1, 0\n0 0 1\n7,8,9\n");
    // The four rows separate their numbers by a comma, by a comma and a blank, and by blanks
    // alone. Each must count as three values in the parse check, and the read pass must split them
    // in the same way.
    ASSERT_TRUE(commas.ok) << Description(commas.parser);
    pBlock = commas.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Matrix((*pBlock->GetElementTransformations(0))[0].matrix),
              Full({1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 8, 9}));
}

TEST(XjfTransformBlock, StepsBeforeTheFirstEntry)
{
    // Both "%STEP" lines name step 0; the second step is counted but never
    // opened, so it keeps its defaults.
    Opened o("*XJF-1.00\n*TRANSFORMATIONS 1\n%STEP 7\n%STEP 9\n%STEPNAME \"nine\"\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    EXPECT_EQ(pBlock->GetNumSteps(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // Since no entry came between the two "%STEP" lines, the second overwrites the number that the
    // first gave: 7 becomes 9, and the name goes to step 0 as well.
    EXPECT_EQ(pBlock->GetStepNumber(0), 9);
    EXPECT_STREQ(~pBlock->GetStepName(0), "nine");
    // The defaults follow from the index: step index 1 has number 2 and time 1. The step must
    // still own an empty entry array, so that callers can loop over it without a null check.
    EXPECT_EQ(pBlock->GetStepNumber(1), 2);
    EXPECT_FLOAT_EQ(pBlock->GetStepTime(1), 1.0f);
    EXPECT_STREQ(~pBlock->GetStepName(1), "");
    EXPECT_EQ(pBlock->GetElementTransformations(1)->GetNumItems(), 0);
}

TEST(XjfTransformBlock, EntriesBeforeTheFirstStepGetAStepOfTheirOwn)
{
    // Without "%STEP" at all, and with entries before the first one: the
    // read pass keeps such entries in step 0 and opens one more step per
    // later "%STEP".
    Opened none("*XJF-1.00\n*TRANSFORMATIONS 1\n" + MatrixLines(kA));
    ASSERT_TRUE(none.ok) << Description(none.parser);
    auto* pBlock = none.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    EXPECT_EQ(pBlock->GetNumSteps(), 1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The implied step gets the defaults for index 0, which are number 1 and time 0. A step opened
    // by "%STEP" without a time has the huge undefined time instead.
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_FLOAT_EQ(pBlock->GetStepTime(0), 0.0f);
    EXPECT_EQ(Matrix((*pBlock->GetElementTransformations(0))[0].matrix), Full(kA));

    Opened leading("*XJF-1.00\n*TRANSFORMATIONS 1\n%WITH_ID\n3\n" + MatrixLines(kA) +
                   "%STEP 4\n5\n" + MatrixLines(kB) + "%STEP 6\n");
    ASSERT_TRUE(leading.ok) << Description(leading.parser);
    pBlock = leading.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    // The three steps are the implied one that holds target 3, then step 4 with target 5, then
    // step 6 without entries. The count from parsing has to agree with the read pass, which fills
    // the steps by index; with a count of 2, step 6 would have no place.
    EXPECT_EQ(pBlock->GetNumSteps(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ((*pBlock->GetElementTransformations(0))[0].targetID, 3);
    EXPECT_EQ(pBlock->GetStepNumber(1), 4);
    EXPECT_EQ((*pBlock->GetElementTransformations(1))[0].targetID, 5);
    EXPECT_EQ(Matrix((*pBlock->GetElementTransformations(1))[0].matrix), Full(kB));
    EXPECT_EQ(pBlock->GetStepNumber(2), 6);
    EXPECT_EQ(pBlock->GetElementTransformations(2)->GetNumItems(), 0);
}

TEST(XjfTransformBlock, MatrixCutShortFailsTheReadPass)
{
    // With IDs the values before the first "%STEP" are not checked against
    // it, so this parses; the matrix would take "%STEP" as its third row.
    Opened o("*XJF-1.00\n*TRANSFORMATIONS 1\n%WITH_ID\n3\n1 2 3\n4 5 6\n%STEP 1\n4\n" +
             MatrixLines(kA) + "*NODES 1\n0 0 0\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetErrorCode(), 1200);
    EXPECT_NE(Description(*pBlock).find("Error reading matrix values."), std::string::npos)
        << Description(*pBlock);
    // A failed read leaves no partial steps behind. Code that sees HasStepData answer true can
    // rely on a complete read pass.
    EXPECT_FALSE(pBlock->HasStepData());
}

TEST(XjfTransformBlock, TargetBlocksMustExistOnceRead)
{
    const std::string body = "*TRANSFORMATIONS 1\n%WITH_ID\n%STEP 1\n%ELEMENTS\n4\n" +
                             MatrixLines(kA) + "%INDEXEDFACESET\n3\n" + MatrixLines(kB);
    Opened missing("*XJF-1.00\n" + body);
    ASSERT_TRUE(missing.ok) << Description(missing.parser);
    auto* pBlock = missing.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    // The target IDs are loaded by ReadBlock only, so before it there is nothing to look up and
    // the check passes, even though neither target block exists. A true answer means little until
    // the block has been read.
    EXPECT_TRUE(pBlock->ResolveReferences());
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ((*pBlock->GetIFSTransformations(0))[0].targetID, 3);
    EXPECT_EQ((*pBlock->GetElementTransformations(0))[0].targetID, 4);
    // Face sets are checked first.
    EXPECT_FALSE(pBlock->ResolveReferences());
    EXPECT_NE(Description(*pBlock).find(
                  "Indexed face set block (*INDEXEDFACESET) with ID = 3 not found in file."),
              std::string::npos)
        << Description(*pBlock);

    Opened faces("*XJF-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 3\n%NODES #1\n1 -1\n" + body);
    ASSERT_TRUE(faces.ok) << Description(faces.parser);
    pBlock = faces.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    // The file now has face set 3, so the check gets past the faces and stops at element block 4.
    // The previous file lacked both and reported the face set, and the next one has both and
    // passes.
    EXPECT_FALSE(pBlock->ResolveReferences());
    EXPECT_NE(Description(*pBlock).find("Element block (*ELEMENTS) with ID = 4 not found in file."),
              std::string::npos)
        << Description(*pBlock);

    Opened all("*XJF-1.00\n*NODES 1\n0 0 0\n*INDEXEDFACESET 3\n%NODES #1\n1 -1\n"
               "*ELEMENTS 4\n%NODES #1\n%POINTS\n1\n" +
               body);
    ASSERT_TRUE(all.ok) << Description(all.parser);
    pBlock = all.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_TRUE(pBlock->ResolveReferences()) << Description(*pBlock);
}

// WriteBlock must answer false and also leave an error, so that a caller does not take the block
// for written. Files with this kind of block are therefore put together from raw text or bytes
// throughout these tests.
TEST(XjfTransformBlock, WriteIsNotImplemented)
{
    Written w(kText);
    ASSERT_TRUE(w.ok);
    XJFTransformationBlock block(&w.writer, 1);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_NE(Description(block).find("XJFTransformationBlock::WriteBlock, not implemented yet"),
              std::string::npos);
}

// ---------------------------------------------------------------------------
// "*TRANSFORMATIONS", binary

namespace XjfTransformTest
{
// One matrix and the block it applies to. The target reaches the file only when the block is built
// with IDs; without them it is ignored. The stored vector should hold 12 values, because nothing
// here checks its length before it is written.
struct BinaryEntry
{
    int target;
    std::vector<float> stored;
};

struct BinaryStep
{
    int number;
    std::string name;
    float time;
    std::vector<BinaryEntry> elements;
    std::vector<BinaryEntry> faces;
};

// Builds the bytes of a binary "*TRANSFORMATIONS" block. The data is collected first because its
// size has to stand in the header before it. The header size must be at least 96: a smaller one
// would turn negative in the padding and, cast to size_t, ask for an enormous string.
std::string TransformationsBlock(int id, const std::string& name, bool withID,
                                 const std::vector<BinaryStep>& steps, int headerSize = 96)
{
    Bytes data;
    for (const BinaryStep& step : steps)
    {
        // A step record is 4 + 80 + 4 + 4 + 4 = 96 bytes: number, name, time and the two entry
        // counts. Each entry after it takes 48 bytes, or 52 with an ID. The element entries must
        // come before the face set entries, in the order of their counts.
        data.Int(step.number).C80(step.name).Float(step.time);
        data.Int(static_cast<int>(step.elements.size())).Int(static_cast<int>(step.faces.size()));
        for (const auto* pList : {&step.elements, &step.faces})
        {
            for (const BinaryEntry& entry : *pList)
            {
                if (withID)
                    data.Int(entry.target);
                for (float v : entry.stored)
                    data.Float(v);
            }
        }
    }
    Bytes block;
    // The name, ID flag and step count take 80 + 4 + 4 = 88 bytes, and the header size is 8 more
    // than that, 96. The same surplus of 8 holds for the other binary blocks built by hand in
    // these tests, so keep it when a header field is added.
    block.Int(1013).Int(id).Int(headerSize).Int(data.Size()).C80(name).Int(withID ? 1 : 0);
    block.Int(static_cast<int>(steps.size()));
    block.Raw(std::string(static_cast<size_t>(headerSize - 96), '\0'));
    return block.Raw(data.Str()).Int(-999).Str();
}
} // namespace XjfTransformTest

TEST(XjfTransformBlock, BinaryStepsAndEntries)
{
    const std::vector<BinaryStep> steps = {
        {3, "three", 1.5f, {{7, kA}, {8, kB}}, {{9, kC}}},
        {6, "", 2.5f, {}, {{9, kA}}},
    };
    // The header size of 104 adds 8 zero bytes after the known fields. The parser has to skip them
    // by the size given in the file; otherwise the first step would start 8 bytes early and its
    // number would read as 0. The blanks around the name check that it is trimmed.
    Opened o(Bytes().Header().Str() + TransformationsBlock(2, "  Moves  ", true, steps, 104));
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 2);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(~pBlock->GetName(), "Moves");
    EXPECT_TRUE(pBlock->IsWithID());
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStepNumber(0), 3);
    EXPECT_STREQ(~pBlock->GetStepName(0), "three");
    EXPECT_FLOAT_EQ(pBlock->GetStepTime(1), 2.5f);
    const XJFTransformationEntryArray& elements = *pBlock->GetElementTransformations(0);
    ASSERT_EQ(elements.GetNumItems(), 2);
    EXPECT_EQ(elements[1].targetID, 8);
    EXPECT_EQ(Matrix(elements[1].matrix), Full(kB));
    EXPECT_EQ((*pBlock->GetIFSTransformations(0))[0].targetID, 9);
    // Both steps aim a face set entry at ID 9 but with different matrices, kC first and kA second.
    // This shows that entries are held by step and not merged by target.
    EXPECT_EQ(Matrix((*pBlock->GetIFSTransformations(1))[0].matrix), Full(kA));
    EXPECT_EQ(pBlock->GetElementTransformations(1)->GetNumItems(), 0);

    // No steps: nothing to read, and that is no failure.
    Opened empty(Bytes().Header().Str() + TransformationsBlock(1, "", false, {}));
    ASSERT_TRUE(empty.ok) << Description(empty.parser);
    pBlock = empty.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    // A step count of 0 lets ReadBlock succeed with nothing loaded, so success alone does not mean
    // that step 0 exists.
    EXPECT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetNumSteps(), 0);
}

TEST(XjfTransformBlock, BinaryInACompressedFileIsReadStraight)
{
    const std::vector<BinaryStep> steps = {{1, "s", 0.0f, {{-1, kC}}, {}}};
    Written w(kCompressed);
    ASSERT_TRUE(w.ok);
    const std::string block = TransformationsBlock(5, "Z", false, steps);
    // The block goes into the compressed file as plain bytes. ReadBlock must take them as they are
    // even though the parser says that the file is compressed; inflating them would fail or give
    // wrong numbers. Closing the writer comes first, as the reader opens the same path.
    ASSERT_TRUE(w.writer.WriteBytes(block.data(), static_cast<int>(block.size())));
    ASSERT_TRUE(w.writer.CloseOutputFile());
    XJFParser reader(nullptr, w.path.c_str());
    ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
    ASSERT_TRUE(reader.IsCompressed());
    auto* pBlock =
        dynamic_cast<XJFTransformationBlock*>(reader.FindBlock(XJF_BLOCK_TRANSFORMATIONS, 5));
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ((*pBlock->GetElementTransformations(0))[0].targetID, -1);
    EXPECT_EQ(Matrix((*pBlock->GetElementTransformations(0))[0].matrix), Full(kC));
}

TEST(XjfTransformBlock, BinaryCountsAreChecked)
{
    const std::string header = Bytes().Header().Str();
    // A step count the section cannot hold is refused while parsing.
    Bytes forged;
    // The data section is 96 bytes, room for exactly one step record, yet the header claims
    // 40000000 steps. That many records need 3840000000 bytes, more than a signed 32-bit int can
    // hold, so the test also catches a size check whose product wraps around to a negative number.
    forged.Int(1013).Int(1).Int(96).Int(96).C80("").Int(0).Int(40000000);
    forged.Int(1).C80("").Float(0).Int(0).Int(0).Int(-999);
    Opened tooMany(header + forged.Str());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(Description(tooMany.parser).find("do not fit the data section"), std::string::npos)
        << Description(tooMany.parser);

    // An entry count beyond the section fails the read pass.
    Bytes entries;
    // Here the step count is right, so parsing succeeds, and the lie sits in the step record:
    // 50000000 entries where the section has 48 bytes left for one. At 48 bytes each they would
    // need 2400000000 bytes, again beyond a signed 32-bit int. The entry counts are only looked at
    // by ReadBlock.
    entries.Int(1013).Int(1).Int(96).Int(96 + 48).C80("").Int(0).Int(1);
    entries.Int(1).C80("").Float(0).Int(50000000).Int(0);
    for (float v : kA)
        entries.Float(v);
    entries.Int(-999);
    Opened big(header + entries.Str());
    ASSERT_TRUE(big.ok) << Description(big.parser);
    auto* pBlock = big.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_NE(Description(*pBlock).find("Step records do not fit the data section."),
              std::string::npos)
        << Description(*pBlock);
    EXPECT_FALSE(pBlock->HasStepData());

    Bytes negative;
    // A face set count of -3 would make the needed size smaller than the real one, so comparing
    // with an upper limit is not enough. The count is also refused by the read pass and not by
    // parsing.
    negative.Int(1013).Int(1).Int(96).Int(96).C80("").Int(0).Int(1);
    negative.Int(1).C80("").Float(0).Int(0).Int(-3).Int(-999);
    Opened minus(header + negative.Str());
    ASSERT_TRUE(minus.ok);
    EXPECT_FALSE(minus.Block<XJFTransformationBlock>(XJF_BLOCK_TRANSFORMATIONS, 1)->ReadBlock());

    Bytes shortHeader;
    // This header stops after the ID flag and has no step count. Its size, 80 + 4 + 8 = 92, is
    // below the 96 needed, so parsing refuses it before it could take the next word for a count.
    shortHeader.Int(1013).Int(1).Int(92).Int(0).C80("").Int(0).Int(-999);
    Opened illegal(header + shortHeader.Str());
    EXPECT_FALSE(illegal.ok);
    EXPECT_NE(Description(illegal.parser).find("Illegal header size found."), std::string::npos);
}

// ---------------------------------------------------------------------------
// "*TRANSFORMATIONRESULT"

TEST(XjfTransformResult, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Written w(form);
        ASSERT_TRUE(w.ok);
        const std::vector<float> full = Full(kB);
        XJFTransformationResultBlock onElements(&w.writer, 1);
        onElements.SetElementBlockID(6);
        ASSERT_TRUE(onElements.SetMatrix(full.data()));
        ASSERT_TRUE(onElements.WriteBlock()) << Description(onElements);
        XJFTransformationResultBlock onFaces(&w.writer, 2);
        onFaces.SetIFSBlockID(3);
        // The array made by Full is a temporary that is gone when this statement ends, while the
        // block is written in the next one. The test thus depends on SetMatrix keeping its own
        // copy of the 16 values.
        ASSERT_TRUE(onFaces.SetMatrix(Full(kC).data()));
        ASSERT_TRUE(onFaces.WriteBlock()) << Description(onFaces);
        XJFTransformationResultBlock onAll(&w.writer, 3);
        ASSERT_TRUE(onAll.SetMatrix(Full(kA).data()));
        ASSERT_TRUE(onAll.WriteBlock()) << Description(onAll);
        ASSERT_TRUE(w.writer.CloseOutputFile());

        XJFParser reader(nullptr, w.path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        // Without this check the compressed pass could quietly repeat the plain binary one.
        EXPECT_EQ(reader.IsCompressed(), form == kCompressed);
        struct Expect
        {
            int id;
            int ifs;
            int elements;
            std::vector<float> matrix;
        };
        const Expect expected[] = {{1, -1, 6, Full(kB)}, {2, 3, -1, Full(kC)}, {3, -1, -1, Full(kA)}};
        for (const Expect& e : expected)
        {
            auto* pBlock = dynamic_cast<XJFTransformationResultBlock*>(
                reader.FindBlock(XJF_BLOCK_TRANSFORMATIONRESULT, e.id));
            ASSERT_NE(pBlock, nullptr);
            EXPECT_EQ(pBlock->GetIFSBlockID(), e.ifs);
            EXPECT_EQ(pBlock->GetElementBlockID(), e.elements);
            // The target IDs and the item count are known from parsing, but the matrix is null
            // until ReadBlock. ClearData returns the block to exactly this state: the matrix goes,
            // the target IDs stay, and a second read must give the same matrix.
            EXPECT_EQ(pBlock->GetMatrix(), nullptr);
            EXPECT_EQ(pBlock->GetNumItems(), 1);
            ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
            EXPECT_EQ(Matrix(pBlock->GetMatrix()), e.matrix);
            pBlock->ClearData();
            EXPECT_EQ(pBlock->GetMatrix(), nullptr);
            EXPECT_EQ(pBlock->GetElementBlockID(), e.elements);
            ASSERT_TRUE(pBlock->ReadBlock());
            EXPECT_EQ(Matrix(pBlock->GetMatrix()), e.matrix);
        }
    }
}

TEST(XjfTransformResult, TextFormAndRefusedWrites)
{
    Written w(kText);
    ASSERT_TRUE(w.ok);
    XJFTransformationResultBlock both(&w.writer, 1);
    both.SetIFSBlockID(1);
    both.SetElementBlockID(2);
    ASSERT_TRUE(both.SetMatrix(Full(kA).data()));
    // Aimed at two blocks at once: nothing is written, and no error held.
    EXPECT_FALSE(both.WriteBlock());
    // A refused write of this block shows only in the return value, so callers cannot detect it
    // through HasError. The same holds for the block without a matrix below.
    EXPECT_FALSE(both.HasError());
    XJFTransformationResultBlock noMatrix(&w.writer, 2);
    EXPECT_FALSE(noMatrix.WriteBlock());
    EXPECT_FALSE(noMatrix.HasError());
    XJFTransformationResultBlock written(&w.writer, 3);
    written.SetElementBlockID(8);
    ASSERT_TRUE(written.SetMatrix(Full(kC).data()));
    ASSERT_TRUE(written.WriteBlock());
    ASSERT_TRUE(w.writer.CloseOutputFile());
    // The exact text shows three things at once: the refused blocks 1 and 2 left no traces, only
    // the target that was set gets a directive line, and the implied fourth column is not written.
    EXPECT_EQ(ReadFile(w.path), "*XJF-1.00\n\n*TRANSFORMATIONRESULT 3\n%ELEMENT_BLOCK_ID #8\n"
                                "2 0 0\n0 2 0\n0 0 2\n0.5 0 -7\n\n");
}

TEST(XjfTransformResult, TextParseAndRead)
{
    // The handler writes into this vector, so it is declared before the instance and is destroyed
    // after it.
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    Opened o("*XJF-1.00\n*TRANSFORMATIONRESULT 1\n%IFS_BLOCK_ID #4\n%SCALE 2\n"
             "1 0 0\n0 1 0\n%ELEMENT_BLOCK_ID #5\n0 0 1\n7 x 9\n",
             &instance);
    // An unknown directive such as "%SCALE" costs a warning and no more, unlike in
    // "*TRANSFORMATIONS", where it stops the parse. Directives may also stand between matrix rows:
    // "%ELEMENT_BLOCK_ID" comes after the second row, and the rows are still joined into one
    // matrix.
    ASSERT_TRUE(o.ok) << Description(o.parser);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Unknown Identifier found in transformation result block."),
              std::string::npos);
    auto* pBlock = o.Block<XJFTransformationResultBlock>(XJF_BLOCK_TRANSFORMATIONRESULT, 1);
    EXPECT_EQ(pBlock->GetIFSBlockID(), 4);
    // Reading accepts both targets at once, although WriteBlock refuses such a block. A block read
    // from a file can therefore not always be written back.
    EXPECT_EQ(pBlock->GetElementBlockID(), 5);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // A word that is no number reads as 0.
    EXPECT_EQ(Matrix(pBlock->GetMatrix()), Full({1, 0, 0, 0, 1, 0, 0, 0, 1, 7, 0, 9}));

    const char* bad = "*XJF-1.00\n*TRANSFORMATIONRESULT 1\n1 0\n0 1 0\n0 0 1\n0 0 0\n";
    Opened strict(bad);
    EXPECT_FALSE(strict.ok);
    EXPECT_NE(Description(strict.parser).find("Error in matrix. \nEach line must contain 3 values."),
              std::string::npos)
        << Description(strict.parser);
    // The same text, with two values in its first row, passes once the quick scan is on, because
    // the rows are then not checked during parsing. With the quick scan, a successful parse says
    // nothing about the matrix.
    Opened quick(bad, nullptr, true);
    EXPECT_TRUE(quick.ok) << Description(quick.parser);

    // Three lines: the fourth row would be the next block's keyword line.
    Opened shortMatrix("*XJF-1.00\n*TRANSFORMATIONRESULT 1\n1 0 0\n0 1 0\n0 0 1\n*NODES 1\n0 0 0\n");
    // The three rows present are well formed, so parsing accepts the block; a missing row only
    // comes to light when ReadBlock asks for the fourth. The matrix must stay null after that and
    // not show the three rows already taken.
    ASSERT_TRUE(shortMatrix.ok) << Description(shortMatrix.parser);
    pBlock = shortMatrix.Block<XJFTransformationResultBlock>(XJF_BLOCK_TRANSFORMATIONRESULT, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_NE(Description(*pBlock).find("Error in matrix."), std::string::npos);
    EXPECT_EQ(pBlock->GetMatrix(), nullptr);

    // Cut off after its directives: a failure that says so.
    Opened cut("*XJF-1.00\n*TRANSFORMATIONRESULT 1\n%IFS_BLOCK_ID #2\n");
    ASSERT_TRUE(cut.ok) << Description(cut.parser);
    pBlock = cut.Block<XJFTransformationResultBlock>(XJF_BLOCK_TRANSFORMATIONRESULT, 1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetErrorCode(), 1200);
    EXPECT_NE(Description(*pBlock).find("The matrix must be given on 4 lines."), std::string::npos);
}

TEST(XjfTransformResult, InfoTextShowsColumns)
{
    XJFTransformationResultBlock block(nullptr, 7);
    block.SetIFSBlockID(2);
    EXPECT_STREQ(~block.GetInfoText(),
                 "*TRANSFORMATIONRESULT - ID: 7\nIFS block ID: 2\nElement block ID: -1");
    ASSERT_TRUE(block.SetMatrix(Full({1, 0, 0, 0, 1, 0, 0, 0, 1, 1, 2, 3}).data()));
    // The text prints the matrix transposed: each line takes one value from each stored row. The
    // translation 1, 2, 3 from the last stored row therefore stands in the last column, and the
    // implied column 0, 0, 0, 1 becomes the bottom line. Before a matrix is set, the text ends
    // after the IDs.
    EXPECT_STREQ(~block.GetInfoText(),
                 "*TRANSFORMATIONRESULT - ID: 7\nIFS block ID: 2\nElement block ID: -1\n"
                 " 1.000000  0.000000  0.000000  1.000000\n"
                 " 0.000000  1.000000  0.000000  2.000000\n"
                 " 0.000000  0.000000  1.000000  3.000000\n"
                 " 0.000000  0.000000  0.000000  1.000000");
}

TEST(XjfTransformResult, BinaryDataSizeIsChecked)
{
    Bytes file;
    // The section has 8 bytes, two floats, where a matrix needs 12 * 4 = 48. The size is fixed for
    // this block, so parsing can refuse it without looking at the data.
    file.Header().Int(1026).Int(1).Int(16).Int(8).Int(-1).Int(-1).Float(1).Float(2).Int(-999);
    Opened o(file.Str());
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Description(o.parser).find("do not fit the data section"), std::string::npos)
        << Description(o.parser);

    // A longer header is skipped.
    Bytes longer;
    // Two ID words take 8 bytes and the known header is 16, so a size of 24 means two more words,
    // the zeros. If they were not skipped, the matrix would start with them and every value would
    // sit two places too late.
    longer.Header().Int(1026).Int(1).Int(24).Int(48).Int(3).Int(-1).Int(0).Int(0);
    for (float v : kB)
        longer.Float(v);
    longer.Int(-999);
    Opened ok(longer.Str());
    ASSERT_TRUE(ok.ok) << Description(ok.parser);
    auto* pBlock = ok.Block<XJFTransformationResultBlock>(XJF_BLOCK_TRANSFORMATIONRESULT, 1);
    EXPECT_EQ(pBlock->GetIFSBlockID(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Matrix(pBlock->GetMatrix()), Full(kB));
}

// ---------------------------------------------------------------------------
// "*CORVEXTRANSFORMATION"

TEST(XjfTransformCorvex, TextStepsAndStateLookup)
{
    // IDs may be given as a list, "10, 11", or as a range: "12-14" stands for 12, 13 and 14. This
    // block names no result ID and its second step has no name or time, so the defaults can be
    // checked as well.
    Opened o("*XJF-1.00\n*CORVEXTRANSFORMATION 3\n%NAME \"Rigid\"\n%DESCRIPTION \"Bodies\"\n"
             "%STEP 2\n%STEPNAME \"two\"\n%STEPTIME 0.5\n10, 11\n%STEP 5\n12-14\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 3);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(~pBlock->GetName(), "Rigid");
    EXPECT_STREQ(~pBlock->GetDescription(), "Bodies");
    // GetResultID falls back to the block's own ID when the file gives none, while
    // GetResultIDField shows the raw -1. Use the field to learn whether an ID was really given.
    EXPECT_EQ(pBlock->GetResultID(), 3);
    EXPECT_EQ(pBlock->GetResultIDField(), -1);
    ASSERT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_STREQ(~pBlock->GetStep(0)->m_sName, "two");
    EXPECT_FLOAT_EQ(pBlock->GetStep(0)->m_fTime, 0.5f);
    EXPECT_GT(pBlock->GetStep(1)->m_fTime, 2.99e38f);
    EXPECT_EQ(Items(pBlock->GetStep(1)->m_resultBlockIDs), (std::vector<int>{12, 13, 14}));

    struct Case
    {
        int state;
        int stepIndex;
        int count;
        int first;
    };
    // States count from 0 and step numbers from 1, so state s looks for the last step with a
    // number up to s + 1. With steps 2 and 5, state 0 looks for 1 and finds none, states 1 to 3
    // use step 2, and state 4 and later use step 5. No match gives -1 for the index, the count and
    // the ID alike.
    const Case cases[] = {{0, -1, -1, -1}, {1, 0, 2, 10}, {3, 0, 2, 10},
                          {4, 1, 3, 12},   {40, 1, 3, 12}, {-1, -1, -1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(pBlock->GetStepIndexForState(c.state), c.stepIndex);
        EXPECT_EQ(pBlock->GetNumResultBlocks(c.state), c.count);
        EXPECT_EQ(pBlock->GetResultBlockID(c.state, 0), c.first);
    }
    // Step 5 holds three IDs, so 2 is the last valid index; 3 and -1 must both answer -1 and not
    // read past the array.
    EXPECT_EQ(pBlock->GetResultBlockID(4, 2), 14);
    EXPECT_EQ(pBlock->GetResultBlockID(4, 3), -1);
    EXPECT_EQ(pBlock->GetResultBlockID(4, -1), -1);

    // The steps stay, their IDs go.
    pBlock->ClearData();
    EXPECT_EQ(pBlock->GetNumSteps(), 2);
    // The count is 0 here and not -1: the step for state 4 is still found, only its IDs are gone.
    // The two answers tell an emptied step from a state without a step.
    EXPECT_EQ(pBlock->GetNumResultBlocks(4), 0);
    EXPECT_STREQ(~pBlock->GetStep(0)->m_sName, "two");
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_EQ(pBlock->GetNumResultBlocks(4), 3);

    Opened illegal("*XJF-1.00\n*CORVEXTRANSFORMATION 1\n%STEP 1\n%SECTION_ID #2\n1\n");
    EXPECT_FALSE(illegal.ok);
    EXPECT_NE(Description(illegal.parser).find("Illegal directive found."), std::string::npos);
}

TEST(XjfTransformCorvex, StepsOutOfOrderAndRepeated)
{
    // Records are kept in ascending number; the read pass fills them by the
    // number each "%STEP" names, and a repeated number adds to its step.
    Opened o("*XJF-1.00\n*CORVEXTRANSFORMATION 1\n%RESULT_ID #9\n%STEP 1\n%STEP 4\n"
             "%STEPNAME \"four\"\n40\n%STEP 2\n20\n%STEP 4\n41\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    EXPECT_EQ(pBlock->GetResultID(), 9);
    EXPECT_FALSE(pBlock->HasError());
    // The file has four "%STEP" lines but only two records. Step 1 is followed at once by the next
    // "%STEP" and, having no IDs, gets no record; the two lines for step 4 share one. The repeat
    // is not an error in a file, though AddStep refuses it.
    ASSERT_EQ(pBlock->GetNumSteps(), 2);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 2);
    EXPECT_EQ(Items(pBlock->GetStep(0)->m_resultBlockIDs), (std::vector<int>{20}));
    EXPECT_EQ(pBlock->GetStep(1)->m_iStepNumber, 4);
    EXPECT_STREQ(~pBlock->GetStep(1)->m_sName, "four");
    EXPECT_EQ(Items(pBlock->GetStep(1)->m_resultBlockIDs), (std::vector<int>{40, 41}));
}

TEST(XjfTransformCorvex, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Written w(form);
        ASSERT_TRUE(w.ok);
        // These blocks are the targets of the IDs 30 to 32 used below. Without them the final
        // ResolveReferences would fail on the file read back.
        for (int id : {30, 31, 32})
        {
            XJFTransformationResultBlock result(&w.writer, id);
            result.SetElementBlockID(id);
            ASSERT_TRUE(result.SetMatrix(Full(kA).data()));
            ASSERT_TRUE(result.WriteBlock());
        }
        XJFCorvexTransformationBlock block(&w.writer, 2);
        block.SetName("Body motion");
        block.SetResultID(12);
        // Step 3 is added before step 1, and both the file and the block read back must have them
        // in ascending order. The states are ten times the numbers so that the two cannot be mixed
        // up. A step made with new belongs to the block once AddStep has accepted it, so it is not
        // deleted here.
        for (int number : {3, 1})
        {
            XJFResultStep* pStep = new XJFResultStep();
            pStep->m_iStepNumber = number;
            pStep->m_iState = number * 10;
            pStep->m_sName = number == 1 ? "start" : "";
            pStep->m_fTime = number == 1 ? 0.0f : XJF_UNDEFINED_FLOAT;
            if (number == 1)
                pStep->m_resultBlockIDs.Add(30);
            else
            {
                pStep->m_resultBlockIDs.Add(31);
                pStep->m_resultBlockIDs.Add(32);
            }
            ASSERT_TRUE(block.AddStep(pStep));
        }
        // This step lives on the stack, so a refused AddStep must leave it with the caller;
        // deleting it would be undefined behaviour. The refusal also leaves an error in the block,
        // which is cleared so that a failing write would report its own.
        XJFResultStep duplicate;
        duplicate.m_iStepNumber = 3;
        EXPECT_FALSE(block.AddStep(&duplicate));
        EXPECT_NE(Description(block).find("Step already defined"), std::string::npos);
        block.ClearError();
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        ASSERT_TRUE(w.writer.CloseOutputFile());

        if (form == kText)
        {
            // Step 3 has an empty name and an undefined time, and neither gets a line. A time of 0
            // is a real time and must be written, so leaving out values by testing for zero would
            // break step 1.
            EXPECT_NE(ReadFile(w.path).find("*CORVEXTRANSFORMATION 2\n%NAME \"Body motion\"\n"
                                            "%RESULT_ID #12\n%STEP 1\n%STEPNAME \"start\"\n"
                                            "%STEPTIME 0\n30\n%STEP 3\n31, 32\n"),
                      std::string::npos)
                << ReadFile(w.path);
        }

        XJFParser reader(nullptr, w.path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        auto* pBlock = dynamic_cast<XJFCorvexTransformationBlock*>(
            reader.FindBlock(XJF_BLOCK_CORVEXTRANSFORMATION, 2));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), "Body motion");
        EXPECT_EQ(pBlock->GetResultID(), 12);
        EXPECT_EQ(pBlock->HasStateFlag(), form != kText);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        ASSERT_EQ(pBlock->GetNumSteps(), 2);
        EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 1);
        EXPECT_STREQ(~pBlock->GetStep(0)->m_sName, "start");
        EXPECT_FLOAT_EQ(pBlock->GetStep(0)->m_fTime, 0.0f);
        EXPECT_GT(pBlock->GetStep(1)->m_fTime, 2.99e38f);
        // Only the binary form carries the state of each step.
        EXPECT_EQ(pBlock->GetStep(1)->m_iState, form == kText ? 3 : 30);
        // The lookup goes by step number and not by m_iState. In the binary forms step 1 carries
        // state 10, yet state 0 looks for number 1 and finds its ID 30. State 5 looks for 6 and
        // gets step 3, whose second ID is 32.
        EXPECT_EQ(pBlock->GetResultBlockID(0, 0), 30);
        EXPECT_EQ(pBlock->GetResultBlockID(5, 1), 32);
        EXPECT_TRUE(pBlock->ResolveReferences()) << Description(*pBlock);
    }
}

TEST(XjfTransformCorvex, BinaryHeaderSizes)
{
    // 92 bytes: no result ID, no state words.
    Bytes data92;
    // Without state words a record is the number, an 80 byte name, the time, the ID count and then
    // that many IDs. The two records differ in length, so the second is only found if the IDs of
    // the first are counted correctly.
    data92.Int(2).C80("a").Float(1.0f).Int(1).Int(7);
    data92.Int(4).C80("").Float(2.0f).Int(2).Int(8).Int(9);
    Bytes file92;
    file92.Header().Int(1027).Int(1).Int(92).Int(data92.Size()).C80(" T ").Int(2);
    file92.Raw(data92.Str()).Int(-999);
    Opened o92(file92.Str());
    ASSERT_TRUE(o92.ok) << Description(o92.parser);
    auto* pBlock = o92.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    EXPECT_STREQ(~pBlock->GetName(), "T");
    EXPECT_EQ(pBlock->GetResultIDField(), -1);
    // No result ID fits into this header: name and step count take 84 bytes, and 8 more make 92.
    // The block's own ID 1 stands in for it, and each state is taken from the step number, 2 and
    // 4.
    EXPECT_EQ(pBlock->GetResultID(), 1);
    EXPECT_FALSE(pBlock->HasStateFlag());
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(0)->m_iStepNumber, 2);
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 2);
    EXPECT_EQ(pBlock->GetStep(1)->m_iState, 4);
    EXPECT_EQ(Items(pBlock->GetStep(1)->m_resultBlockIDs), (std::vector<int>{8, 9}));

    // 96 bytes: a result ID, still no state words.
    Bytes file96;
    // Four more header bytes carry the result ID 77. The step data is the same as before, because
    // only the state flag, which needs a header of 100 bytes, changes the layout of a record.
    file96.Header().Int(1027).Int(1).Int(96).Int(data92.Size()).C80("").Int(2).Int(77);
    file96.Raw(data92.Str()).Int(-999);
    Opened o96(file96.Str());
    ASSERT_TRUE(o96.ok) << Description(o96.parser);
    pBlock = o96.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    EXPECT_EQ(pBlock->GetResultID(), 77);
    EXPECT_FALSE(pBlock->HasStateFlag());
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(1)->m_iState, 4);
    EXPECT_EQ(pBlock->GetResultBlockID(9, 0), 8);
    const std::string info = ~pBlock->GetInfoText();
    // The step index shown counts from 1, and the comma after the last ID of each step is part of
    // the expected text.
    EXPECT_EQ(info, "*CORVEXTRANSFORMATION - ID: 1\nName: \nNum Steps: 2\nResult ID: 77"
                    "\nSTEP Idx:1, State:2, StepNum:2, Name:a\n7, "
                    "\nSTEP Idx:2, State:4, StepNum:4, Name:\n8, 9, ");

    // A negative state word falls back to the step number.
    Bytes data100;
    data100.Int(3).C80("").Float(0.0f).Int(0).Int(-5);
    Bytes file100;
    // The last two header words are the result ID, -1 for none, and the state flag, 1. With the
    // flag set, each record has one more word: here the ID count 0 is followed by the state -5.
    file100.Header().Int(1027).Int(1).Int(100).Int(data100.Size()).C80("").Int(1).Int(-1).Int(1);
    file100.Raw(data100.Str()).Int(-999);
    Opened o100(file100.Str());
    ASSERT_TRUE(o100.ok) << Description(o100.parser);
    pBlock = o100.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStep(0)->m_iState, 3);
    // State 2 looks for step number 3, which exists but has no IDs, so the answer is 0 and not -1.
    EXPECT_EQ(pBlock->GetNumResultBlocks(2), 0);

    // More steps than the section can hold.
    Bytes forged;
    // One record with a state word and no IDs takes 96 bytes, so this section has room for a
    // single step and not for 2000000. Parsing must refuse the count before anything is allocated
    // for it.
    forged.Header().Int(1027).Int(1).Int(100).Int(96).C80("").Int(2000000).Int(-1).Int(1);
    forged.Raw(std::string(96, '\0')).Int(-999);
    Opened tooMany(forged.Str());
    EXPECT_FALSE(tooMany.ok);
    EXPECT_NE(Description(tooMany.parser).find("do not fit the data section"), std::string::npos);
}

TEST(XjfTransformCorvex, ReferencesAndEmptyBlocks)
{
    Opened o("*XJF-1.00\n*TRANSFORMATIONRESULT 5\n1 0 0\n0 1 0\n0 0 1\n0 0 0\n"
             "*CORVEXTRANSFORMATION 1\n%STEP 1\n5\n%STEP 2\n6\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    auto* pBlock = o.Block<XJFCorvexTransformationBlock>(XJF_BLOCK_CORVEXTRANSFORMATION, 1);
    // Before the read pass nothing is known of the IDs.
    EXPECT_TRUE(pBlock->ResolveReferences());
    // The info text shows the raw field, so it says -1 here although GetResultID would answer with
    // the block's own ID. The step lines are missing until ReadBlock has loaded the IDs, even
    // though the count of 2 is already shown.
    EXPECT_STREQ(~pBlock->GetInfoText(),
                 "*CORVEXTRANSFORMATION - ID: 1\nName: \nNum Steps: 2\nResult ID: -1");
    ASSERT_TRUE(pBlock->ReadBlock());
    // Step 1 refers to result 5, which exists, and step 2 to result 6, which does not. The message
    // must name the missing ID and the step that uses it.
    EXPECT_FALSE(pBlock->ResolveReferences());
    EXPECT_NE(Description(*pBlock).find("Transformation results block (*TRANSFORMATIONRESULT) "
                                        "with ID = 6 not found in file. Referenced in step 2"),
              std::string::npos)
        << Description(*pBlock);

    XJFCorvexTransformationBlock unparsed(&o.parser, 9);
    // A block that never went through parsing fails here with an error, whereas one that is parsed
    // but not yet read passes. The two states must not be treated alike.
    EXPECT_FALSE(unparsed.ResolveReferences());
    EXPECT_NE(Description(unparsed).find("Block not parsed."), std::string::npos);

    Written w(kText);
    ASSERT_TRUE(w.ok);
    XJFCorvexTransformationBlock empty(&w.writer, 1);
    EXPECT_FALSE(empty.WriteBlock());
    // Unlike a transformation result that refuses to write, this block also leaves an error that
    // says why.
    EXPECT_NE(Description(empty).find("No steps in block"), std::string::npos);
}

TEST(XjfTransformCorvex, FactoryMakesEveryBlockOfTheUnit)
{
    XJFParser parser;
    struct Case
    {
        int type;
        const char* name;
        // A plain function pointer is enough here, because the lambdas below capture nothing and
        // convert to it.
        bool (*isClass)(XJFBlock*);
    };
    const Case cases[] = {
        {XJF_BLOCK_TRANSFORMATIONS, "transformations",
         [](XJFBlock* p) { return dynamic_cast<XJFTransformationBlock*>(p) != nullptr; }},
        {XJF_BLOCK_TRANSFORMATIONRESULT, "transformation result",
         [](XJFBlock* p) { return dynamic_cast<XJFTransformationResultBlock*>(p) != nullptr; }},
        {XJF_BLOCK_CORVEXTRANSFORMATION, "corvex transformation",
         [](XJFBlock* p) { return dynamic_cast<XJFCorvexTransformationBlock*>(p) != nullptr; }},
        {XJF_BLOCK_POSITIONRESULTS, "position results",
         [](XJFBlock* p) { return dynamic_cast<XJFPositionResultBlock*>(p) != nullptr; }},
        {XJF_BLOCK_CORVEXPOSITIONRESULT, "corvex position result",
         [](XJFBlock* p) { return dynamic_cast<XJFCorvexPositionResultBlock*>(p) != nullptr; }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        XJFBlock* pBlock = nullptr;
        ASSERT_TRUE(XJFCreateTransformationBlock(&parser, c.type, 17, &pBlock));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_TRUE(c.isClass(pBlock));
        EXPECT_EQ(pBlock->GetType(), c.type);
        EXPECT_EQ(pBlock->GetID(), 17);
        EXPECT_EQ(pBlock->GetParser(), &parser);
        // The factory hands the new block to the caller, who has to let it go with Release. This
        // happens before the parser given to the block goes out of scope.
        pBlock->Release();
    }
    // The pointer starts out non-null on purpose, so the null check below proves that the factory
    // clears it for a type it does not make. It is only compared and never used as a block.
    XJFBlock* pOther = reinterpret_cast<XJFBlock*>(&parser);
    EXPECT_FALSE(XJFCreateTransformationBlock(&parser, XJF_BLOCK_RESULTS, 1, &pOther));
    EXPECT_EQ(pOther, nullptr);
}

// ---------------------------------------------------------------------------
// Corrupt files

namespace XjfTransformTest
{
// A file with one block of every kind this unit makes.
std::string MakeCorruptionSeed(Form form)
{
    // EXPECT is used here and not ASSERT, because a gtest ASSERT returns without a value and does
    // not compile in a function that returns a string.
    Written w(form);
    EXPECT_TRUE(w.ok);
    if (form == kText)
    {
        // The transformation block has to be written by hand in each form, as its WriteBlock
        // refuses. The text and binary versions are not quite the same: here target 6 falls under
        // the face set kind left from step 1, while the binary version lists it as an element.
        const std::string block = "*TRANSFORMATIONS 1\n%WITH_ID\n%STEP 1\n4\n" +
                                  MatrixLines(kA) + "%INDEXEDFACESET\n5\n" + MatrixLines(kB) +
                                  "%STEP 2\n6\n" + MatrixLines(kC);
        w.writer.WriteText(block.c_str());
    }
    else
    {
        const std::string block = TransformationsBlock(
            1, "T", true, {{1, "a", 0.5f, {{4, kA}}, {{5, kB}}}, {2, "", 1, {{6, kC}}, {}}});
        w.writer.WriteBytes(block.data(), static_cast<int>(block.size()));
    }
    // The IDs tie the blocks together: the steps of block 3 refer to this result 2, and block 5
    // refers to the position items 4. A damaged ID therefore reaches the reference checks too. The
    // element and face set targets are not in the file, so not all references resolve even in the
    // undamaged seed.
    XJFTransformationResultBlock result(&w.writer, 2);
    result.SetElementBlockID(4);
    result.SetMatrix(Full(kB).data());
    EXPECT_TRUE(result.WriteBlock());
    XJFCorvexTransformationBlock steps(&w.writer, 3);
    for (int number : {1, 3})
    {
        XJFResultStep* pStep = new XJFResultStep();
        pStep->m_iStepNumber = number;
        pStep->m_resultBlockIDs.Add(2);
        EXPECT_TRUE(steps.AddStep(pStep));
    }
    EXPECT_TRUE(steps.WriteBlock());
    XJFPositionResultBlock items(&w.writer, 4);
    items.SetDimension(3);
    items.SetElementBlockID(4);
    items.SetMapKind(XJFPositionResultBlock::MAP_INDEX);
    EXPECT_TRUE(items.Allocate(3, true, 1));
    // Three items were allocated, so the indexes run from 0 to 2. A larger loop needs a larger
    // count in Allocate.
    for (int i = 0; i < 3; ++i)
    {
        items.SetPosition(i, 1.0f * i, 2, 3);
        items.SetVectorValue(i, XJVector(0, 0, 1), i);
        items.SetArrowType(i, i + 1);
    }
    EXPECT_TRUE(items.WriteBlock());
    XJFCorvexPositionResultBlock positionSteps(&w.writer, 5);
    XJFResultStep* pStep = new XJFResultStep();
    pStep->m_iStepNumber = 2;
    pStep->m_resultBlockIDs.Add(4);
    EXPECT_TRUE(positionSteps.AddStep(pStep));
    EXPECT_TRUE(positionSteps.WriteBlock());
    EXPECT_TRUE(w.writer.CloseOutputFile());
    return ReadFile(w.path);
}

// Parses and reads everything; answers false when something failed without
// leaving an error.
bool ExerciseCorrupt(const std::string& bytes, int* pParsed)
{
    // The file object is declared before the parser, so the parser is destroyed first and the file
    // is there for as long as blocks are read from it.
    TempFile file(bytes);
    XJFParser parser(nullptr, file.path.c_str());
    // A refused file is a good outcome as long as an error code is set. Only files that pass are
    // counted, which lets the caller see whether the read pass was reached at all.
    if (!parser.ParseFile(nullptr))
        return parser.GetErrorCode() != 0;
    ++*pParsed;
    bool loud = true;
    for (int i = 0; i < parser.GetTotalNumBlocks(); ++i)
    {
        XJFBlock* pBlock = parser.GetBlockByIndex(i);
        // Reading may fail on damaged data, but a failure without an error code makes the whole
        // file count as silent. The loop goes on after it, so the remaining blocks are exercised
        // as well.
        if (!pBlock->ReadBlock() && pBlock->GetErrorCode() == 0)
            loud = false;
        pBlock->GetInfoText();
        // The result is ignored, because a reference to a block that does not exist is normal in
        // this data. The call only has to finish without a crash, and so do the info text and the
        // lookups below, also on blocks whose read has failed.
        pBlock->ResolveReferences();
        if (auto* pSteps = dynamic_cast<XJFCorvexTransformationBlock*>(pBlock))
        {
            // The index is the last one the step has, or an invalid one: a step without IDs gives
            // 0 - 1 = -1, and a state without a step gives -1 - 1 = -2. The range starts at the
            // invalid state -1 for the same reason.
            for (int state = -1; state < 5; ++state)
                pSteps->GetResultBlockID(state, pSteps->GetNumResultBlocks(state) - 1);
        }
        if (auto* pSteps = dynamic_cast<XJFCorvexPositionResultBlock*>(pBlock))
        {
            for (int state = -1; state < 5; ++state)
                pSteps->GetResultBlockID(state, pSteps->GetNumResultBlocks(state) - 1);
        }
        if (auto* pItems = dynamic_cast<XJFPositionResultBlock*>(pBlock))
        {
            // Read items always fill their arrays completely.
            if (pItems->IsRead() && pItems->GetPositions().GetNumItems() != pItems->GetNumItems())
                loud = false;
        }
        pBlock->ClearData();
    }
    return loud;
}
} // namespace XjfTransformTest

TEST(XjfTransformCorruptFiles, TruncatedAndFlipped)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        const std::string seed = MakeCorruptionSeed(form);
        int parsed = 0;
        // The undamaged seed goes first. If it did not parse, every damaged copy could be refused
        // at once and the test would pass without reading a block.
        ASSERT_TRUE(ExerciseCorrupt(seed, &parsed));
        ASSERT_EQ(parsed, 1);
        int silent = 0;
        XJFCorruption::Plan plan;
        plan.truncationStep = form == kText ? 1 : 2;
        plan.flips = 600;
        // The random seed depends on the form alone, so nothing set up here varies between runs
        // and a failure can be repeated. Each form still gets a seed of its own.
        plan.randomSeed = 7u + static_cast<unsigned>(form);
        plan.maxChanges = 1;
        XJFCorruption::ForEachDamagedCopy(seed, plan,
                                          [&](const std::string& bytes, const std::string&)
                                          { silent += ExerciseCorrupt(bytes, &parsed) ? 0 : 1; });
        EXPECT_EQ(silent, 0);
        // The count already stands at 1 from the undamaged seed, so a value above 1 means that at
        // least one damaged copy was parsed and its blocks were read. Otherwise the zero for
        // silent failures would speak for the parser only.
        EXPECT_GT(parsed, 1);
    }
}

} // namespace test_xjf_transformations
