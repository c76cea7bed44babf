/*
 * Tests the visibility, command and viewpoint blocks of the XJF format, as text and as binary, by
 * feeding small files held in strings to the parser and checking what the blocks report. Work on a
 * block runs in two stages: parsing the file finds the blocks and counts their steps, and a later
 * ReadBlock loads the contents, so many tests check the same getter before and after that call.
 * Errors found while parsing land on the parser, later ones on the block. Tests that write go
 * through a temporary file, which they remove themselves, and compare its bytes or parse them
 * again.
 */
#include "XJOGeometryMath.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFResultBlock.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFViewpointBlock.h"
#include "XJOXJFVisibilityBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_visibility
{

namespace XjfVisibilityTest
{
using namespace XJFTestFiles;

// Parsed with the parser's quick scan on.
struct Opened : ParsedFile
{
    explicit Opened(const std::string& content) : ParsedFile(content, nullptr, true) {}
    // The ID is the number after the keyword in a text file and the second int of a block in a
    // binary one. The same block object is asked for repeatedly in some tests, so state left by
    // ReadBlock carries over between calls.
    XJFCorvexVisibilityBlock* Visibility(int id)
    {
        return Block<XJFCorvexVisibilityBlock>(XJF_BLOCK_CORVEXVISIBILITY, id);
    }
    XJFCorvexCommandBlock* Commands(int id)
    {
        return Block<XJFCorvexCommandBlock>(XJF_BLOCK_CORVEXCOMMANDS, id);
    }
    XJFViewpointBlock* Viewpoints(int id)
    {
        return Block<XJFViewpointBlock>(XJF_BLOCK_VIEWPOINTS, id);
    }
};

// Copies the array into a vector so that gtest can compare and print it. A null array and an empty
// one both give an empty vector, so a test that must tell them apart has to check the pointer
// itself.
std::vector<int> Items(const XJIntArray* pArray)
{
    if (!pArray)
        return {};
    return std::vector<int>(pArray->GetData(), pArray->GetData() + pArray->GetNumItems());
}

// One step as WriteVisibility hands it to SetStep. The step number is free and need not match the
// position in the list; gaps such as 1, 2, 5 are used on purpose.
struct StepSpec
{
    int number;
    std::string name;
    // 3.4028235e38f, the largest float, means that no time is given. Zero is a real time and does
    // get written.
    float time;
    std::vector<int> ids;
};

// Writes a file holding one visibility block, with the fixed ID 4, and returns its path; the
// caller removes the file. The checks are EXPECT and not ASSERT because gtest's fatal checks need
// a function that returns void.
std::string WriteVisibility(Form form, const std::string& name, int defaultVisible,
                            const std::vector<StepSpec>& steps)
{
    const std::string path = TempPath("w.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // The two flags are binary and compressed: kText gives false, false; kBinary gives true,
    // false; kCompressed gives true, true.
    EXPECT_TRUE(writer.CreateOutputFile(form != kText, form == kCompressed));
    XJFCorvexVisibilityBlock block(&writer, 4);
    block.SetName(name.c_str());
    block.SetDefaultVisible(defaultVisible);
    // Allocate has to come before SetStep, which accepts indexes below the allocated count.
    EXPECT_TRUE(block.Allocate(static_cast<int>(steps.size())));
    for (size_t i = 0; i < steps.size(); ++i)
    {
        XJIntArray ids;
        for (int id : steps[i].ids)
            ids.Add(id);
        EXPECT_TRUE(block.SetStep(static_cast<int>(i), steps[i].number, steps[i].name.c_str(), ids,
                                  steps[i].time));
    }
    EXPECT_TRUE(block.WriteBlock()) << Description(block);
    // Closed before the path is returned, since callers read the file straight away.
    EXPECT_TRUE(writer.CloseOutputFile());
    return path;
}

// Builds steps numbered 1 to count, each with one data line. The data line matters: without one
// after the first %STEP, the second %STEP would renumber the first step instead of adding another,
// and the count would be off by one.
std::string ManySteps(int count, const char* data)
{
    std::string body;
    for (int i = 1; i <= count; ++i)
        body += "%STEP " + std::to_string(i) + "\n" + data + "\n";
    return body;
}
} // namespace XjfVisibilityTest

using namespace XjfVisibilityTest;

// ---------------------------------------------------------------------------
// Visibility block, text form

TEST(XjfVisibility, StepsAndIDListsFromText)
{
    // The input mixes the separators an ID list may use: comma, blank, tab and line end. The range
    // 5-7 expands to three IDs, so step 1 holds 3, 5, 6, 7, and the list of step 4 runs over two
    // lines. The second block gives its description as a block ID, #12, instead of a quoted text.
    Opened o("*XJF-1.00\n*CORVEXVISIBILITY 2\n%NAME \"Failed\"\n%DESCRIPTION \"Eroded elements\"\n"
             "%DEFAULTINVISIBLE\n%STEP 1\n%STEPNAME \"first\"\n3, 5-7\n%STEP 4\n%STEPTIME 0.25\n"
             "8\t9\n10\n*CORVEXVISIBILITY 3\n%DESCRIPTION #12\n1\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(2);
    ASSERT_NE(pBlock, nullptr);
    // The number of steps is already known from parsing; the lists are not.
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_STREQ(~pBlock->GetName(), "Failed");
    EXPECT_STREQ(~pBlock->GetDescriptionText(), "Eroded elements");
    EXPECT_EQ(pBlock->GetDefaultVisible(), 0);
    // No directive sets a result ID here, and the block answers with its own ID, 2.
    EXPECT_EQ(pBlock->GetResultID(), 2);
    // Nothing to look up before the read pass.
    EXPECT_EQ(pBlock->GetStepNumbers(), nullptr);
    // -1 means that no step can answer. It differs from 0, which is the answer for a step that
    // exists but lists nothing.
    EXPECT_EQ(pBlock->GetNumResultBlocks(0), -1);
    EXPECT_EQ(pBlock->GetLastStepNumber(), -1);

    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumSteps(), 2);
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_STREQ(~pBlock->GetStepName(0), "first");
    // Step 1 has no %STEPTIME, so it keeps the largest float as its mark for "no time".
    EXPECT_EQ(pBlock->GetStepTime(0), 3.4028235e38f);
    EXPECT_EQ(Items(pBlock->GetStepResultBlockIDs(0)), (std::vector<int>{3, 5, 6, 7}));
    EXPECT_EQ(pBlock->GetStepNumber(1), 4);
    EXPECT_STREQ(~pBlock->GetStepName(1), "");
    EXPECT_EQ(pBlock->GetStepTime(1), 0.25f);
    EXPECT_EQ(Items(pBlock->GetStepResultBlockIDs(1)), (std::vector<int>{8, 9, 10}));
    EXPECT_EQ(pBlock->GetLastStepNumber(), 4);

    XJFCorvexVisibilityBlock* pOther = o.Visibility(3);
    ASSERT_NE(pOther, nullptr);
    EXPECT_EQ(pOther->GetDescriptionBlockID(), 12);
    // With a description given by ID, the text getter returns an empty string and does not follow
    // the reference.
    EXPECT_STREQ(~pOther->GetDescriptionText(), "");
    // Without a %DEFAULTVISIBLE or %DEFAULTINVISIBLE line the default is visible.
    EXPECT_EQ(pOther->GetDefaultVisible(), 1);
}

TEST(XjfVisibility, DataBeforeTheFirstStep)
{
    // Expected result: step 1 with 1 and 2, step 3 with nothing, step 4 with 5. The early
    // %STEPNAME belongs to the implied step 1.
    Opened o("*XJF-1.00\n*CORVEXVISIBILITY 1\n%STEPNAME \"early\"\n1\n2\n%STEP 3\n%STEP 4\n5\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(1);
    ASSERT_EQ(pBlock->GetNumSteps(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // Lines before any %STEP make step 1 at time 0; each %STEP after a data
    // line begins a step, also one without data.
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_EQ(pBlock->GetStepTime(0), 0.0f);
    EXPECT_STREQ(~pBlock->GetStepName(0), "early");
    EXPECT_EQ(Items(pBlock->GetStepResultBlockIDs(0)), (std::vector<int>{1, 2}));
    EXPECT_EQ(pBlock->GetStepNumber(1), 3);
    EXPECT_TRUE(Items(pBlock->GetStepResultBlockIDs(1)).empty());
    EXPECT_EQ(pBlock->GetStepNumber(2), 4);
    EXPECT_EQ(Items(pBlock->GetStepResultBlockIDs(2)), (std::vector<int>{5}));

    // A %STEP before any data renumbers the first step.
    Opened renumbered("*XJF-1.00\n*CORVEXVISIBILITY 1\n%STEP 2\n%STEP 6\n7\n");
    ASSERT_TRUE(renumbered.ok);
    XJFCorvexVisibilityBlock* pOne = renumbered.Visibility(1);
    ASSERT_EQ(pOne->GetNumSteps(), 1);
    ASSERT_TRUE(pOne->ReadBlock());
    // No data line stood before %STEP 6, so the step opened as 2 is still the first one and just
    // takes the new number; the count stays at 1.
    EXPECT_EQ(pOne->GetStepNumber(0), 6);
}

// States count from 0 and step numbers from 1, so state s looks for step number s + 1. The step in
// force is the last one whose number is not above that, which lets a step hold until the next one
// begins.
TEST(XjfVisibility, StepInForceForAState)
{
    Opened o("*XJF-1.00\n*CORVEXVISIBILITY 1\n%STEP 1\n11, 12\n%STEP 5\n13\n"
             "*CORVEXVISIBILITY 2\n%STEP 3\n21\n");
    ASSERT_TRUE(o.ok);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(1);
    ASSERT_TRUE(pBlock->ReadBlock());
    struct Case
    {
        int state;
        int count;
        int first;
        int second;
    };
    // With steps 1 and 5, state 3 looks for number 4 and still gets step 1, while state 4 looks
    // for 5 and gets the second step. State 9 lies past the last step and keeps it. In the last
    // two columns -1 stands for no such ID: the second step has one entry, so index 1 gives -1.
    const Case cases[] = {
        {0, 2, 11, 12}, {3, 2, 11, 12}, {4, 1, 13, -1}, {9, 1, 13, -1}, {-1, -1, -1, -1}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(pBlock->GetNumResultBlocks(c.state), c.count);
        EXPECT_EQ(pBlock->GetResultBlockID(c.state, 0), c.first);
        EXPECT_EQ(pBlock->GetResultBlockID(c.state, 1), c.second);
        EXPECT_EQ(pBlock->GetResultBlockID(c.state, -1), -1);
    }
    // The first step here is number 3, so states 0 and 1 come before it and get -1, not the
    // contents of the nearest step. State 2 is the first to match.
    XJFCorvexVisibilityBlock* pLate = o.Visibility(2);
    ASSERT_TRUE(pLate->ReadBlock());
    EXPECT_EQ(pLate->GetNumResultBlocks(0), -1);
    EXPECT_EQ(pLate->GetNumResultBlocks(1), -1);
    EXPECT_EQ(pLate->GetResultBlockID(1, 0), -1);
    EXPECT_EQ(pLate->GetNumResultBlocks(2), 1);
    EXPECT_EQ(pLate->GetResultBlockID(2, 0), 21);

    // Cleared lists answer nothing; the counts stay for the next read.
    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetResultBlockID(0, 0), -1);
    EXPECT_EQ(pBlock->GetNumResultBlocks(0), -1);
    ASSERT_TRUE(pBlock->ReadBlock());
    // A second ReadBlock after ClearData loads the lists again from the same parser.
    EXPECT_EQ(pBlock->GetResultBlockID(4, 0), 13);
}

TEST(XjfVisibility, TextParseErrors)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* text;
    };
    // All three faults are caught while parsing, so the error is on the parser and ReadBlock is
    // not called.
    const Case cases[] = {
        {"unknown directive", "%STEP 1\n1\n%COLOR 3\n", "Illegal directive found."},
        {"directive of another block", "%RESULT_ID #2\n", "Illegal directive found."},
        {"10001 steps", ManySteps(10001, "1"), "Too many steps in Geometry block"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o("*XJF-1.00\n*CORVEXVISIBILITY 9\n" + c.body);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        const std::string text = Description(o.parser);
        // The message is matched together with the block type and ID that follow it, which checks
        // that the error points at the right block and not just that some error was raised.
        EXPECT_NE(text.find(std::string(c.text) + "\nBlock Type: *CORVEXVISIBILITY. ID: 9"),
                  std::string::npos)
            << text.substr(0, 300);
    }
    // Ten thousand steps are still fine.
    Opened most("*XJF-1.00\n*CORVEXVISIBILITY 1\n" + ManySteps(10000, "1"));
    ASSERT_TRUE(most.ok) << Description(most.parser);
    ASSERT_TRUE(most.Visibility(1)->ReadBlock());
    EXPECT_EQ(most.Visibility(1)->GetLastStepNumber(), 10000);
}

TEST(XjfVisibility, IDsThatDoNotMatchTheCount)
{
    // A directive between the data lines of a step splits its list; each
    // run must hold the whole count.
    Opened o("*XJF-1.00\n*CORVEXVISIBILITY 1\n%STEP 1\n3\n%STEPNAME \"x\"\n4\n");
    // Parsing just adds up the IDs, giving two for step 1, and raises no error. The mismatch shows
    // when ReadBlock meets the lists.
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(1);
    EXPECT_FALSE(pBlock->ReadBlock());
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_NE(Description(*pBlock).find("ReadCommaSeparatedData: Internal error. To many values "
                                        "found."),
              std::string::npos)
        << Description(*pBlock);
    // After a failed read the block answers as if unread, so no half-filled list can be looked up.
    EXPECT_EQ(pBlock->GetNumResultBlocks(0), -1);

    // A huge range is counted but never allocated up front.
    Opened range("*XJF-1.00\n*CORVEXVISIBILITY 1\n1-2000000000\n");
    ASSERT_TRUE(range.ok);
    EXPECT_FALSE(range.Visibility(1)->ReadBlock());
    EXPECT_NE(Description(*range.Visibility(1)).find("ID list too long."), std::string::npos);
}

TEST(XjfVisibility, ResolveReferences)
{
    // ID 5 is a results block in the file and ID 9 is not. Only step 2 names 9, so the error has
    // to come from that step.
    const std::string text = "*XJF-1.00\n*RESULTS 5\n%PER_ELEMENT #1\n1\n"
                             "*CORVEXVISIBILITY 1\n%STEP 1\n5\n%STEP 2\n5, 9\n";
    Opened o(text);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(1);
    // Unread: the IDs are not known yet.
    EXPECT_TRUE(pBlock->ResolveReferences());
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_FALSE(pBlock->ResolveReferences());
    EXPECT_EQ(pBlock->GetErrorCode(), 1200);
    EXPECT_NE(Description(*pBlock).find("Results block (*RESULTS) with ID = 9 not found in file. "
                                        "Referenced in step 2"),
              std::string::npos)
        << Description(*pBlock);

    // A block that was never parsed fails, unlike one that was parsed but not read, which passes.
    XJFCorvexVisibilityBlock unparsed(nullptr, 1);
    EXPECT_FALSE(unparsed.ResolveReferences());
    EXPECT_NE(Description(unparsed).find("Block not parsed."), std::string::npos);
}

// ---------------------------------------------------------------------------
// Visibility block, writing

TEST(XjfVisibility, TextWriterLines)
{
    // The three steps cover what the writer leaves out. An empty name gives no %STEPNAME line, the
    // largest float gives no %STEPTIME line, and an empty list gives no data line, so step 3
    // shrinks to its %STEP line. Time 0 is written.
    const std::string path = WriteVisibility(
        kText, "Deleted", 0,
        {{1, "start", 0.0f, {2, 3}}, {3, "", 3.4028235e38f, {}}, {4, "", 1.5f, {7}}});
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n*CORVEXVISIBILITY 4\n%NAME \"Deleted\"\n"
                              "%DEFAULTINVISIBLE\n%STEP 1\n%STEPNAME \"start\"\n%STEPTIME 0\n"
                              "2, 3\n%STEP 3\n%STEP 4\n%STEPTIME 1.5\n7\n\n");
    std::remove(path.c_str());
}

TEST(XjfVisibility, RoundTripInEveryForm)
{
    std::vector<int> many;
    for (int i = 1; i <= 25; ++i)
        many.push_back(100 + i);
    // Longer than the 80-byte name field of the binary forms, so that their cut can be seen.
    const std::string longName(90, 'v');
    // The empty step stands second on purpose. In text, a first step without data would be
    // renumbered by the next %STEP and the step count would come back as 2.
    const std::vector<StepSpec> steps = {
        {1, "Frame 1", 0.0f, {2, 3}}, {2, "", 3.4028235e38f, {}}, {5, longName, 2.5f, many}};
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(static_cast<int>(form));
        for (int visible : {0, 1})
        {
            const std::string path = WriteVisibility(form, "Eroded", visible, steps);
            Opened o(ReadFile(path));
            // Opened was given the file's content, so the file can go now even though ReadBlock
            // runs later.
            std::remove(path.c_str());
            ASSERT_TRUE(o.ok) << Description(o.parser);
            XJFCorvexVisibilityBlock* pBlock = o.Visibility(4);
            ASSERT_NE(pBlock, nullptr);
            EXPECT_STREQ(~pBlock->GetName(), "Eroded");
            EXPECT_EQ(pBlock->GetDefaultVisible(), visible);
            ASSERT_EQ(pBlock->GetNumSteps(), 3);
            ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
            for (int i = 0; i < 3; ++i)
            {
                SCOPED_TRACE(i);
                EXPECT_EQ(pBlock->GetStepNumber(i), steps[i].number);
                EXPECT_EQ(pBlock->GetStepTime(i), steps[i].time);
                EXPECT_EQ(Items(pBlock->GetStepResultBlockIDs(i)), steps[i].ids);
            }
            EXPECT_STREQ(~pBlock->GetStepName(0), "Frame 1");
            // Text keeps all 90 characters. The binary forms keep 79, which leaves one byte of the
            // 80 for the terminator.
            EXPECT_STREQ(~pBlock->GetStepName(2),
                         form == kText ? longName.c_str() : longName.substr(0, 79).c_str());
            // State 6 looks for number 7 and gets step 5, the last one, with 25 IDs; index 24
            // holds 100 + 25 = 125. State 1 gets step 2, which exists but is empty, so its count
            // is 0 and not -1.
            EXPECT_EQ(pBlock->GetNumResultBlocks(6), 25);
            EXPECT_EQ(pBlock->GetResultBlockID(6, 24), 125);
            EXPECT_EQ(pBlock->GetNumResultBlocks(1), 0);
        }
    }
}

TEST(XjfVisibility, BinaryLayout)
{
    // Pins the exact bytes. After the type 1012 and the ID 4 come two sizes. The header size 96 is
    // 8 more than the 88 bytes of name, default flag and step count (80 + 4 + 4). The data size
    // 100 is 4 for the step number, 80 for its name, 4 for the time, 4 for the ID count and 8 for
    // two IDs. The closing -999 is in neither size.
    const std::string path = WriteVisibility(kBinary, "ab", 0, {{2, "s", 0.5f, {7, 8}}});
    const std::string expected = Bytes()
                                     .Header()
                                     .Int(1012)
                                     .Int(4)
                                     .Int(96)
                                     .Int(100)
                                     .C80("ab")
                                     .Int(0)
                                     .Int(1)
                                     .Int(2)
                                     .C80("s")
                                     .Float(0.5f)
                                     .Int(2)
                                     .Int(7)
                                     .Int(8)
                                     .Int(-999)
                                     .Str();
    EXPECT_EQ(ReadFile(path), expected);
    std::remove(path.c_str());
}

TEST(XjfVisibility, WriteErrorsAndSetters)
{
    const std::string path = TempPath("e.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(false, false));
    XJFCorvexVisibilityBlock block(&writer, 1);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_NE(Description(block).find("No steps in block"), std::string::npos);
    // Zero steps can be allocated but not written: WriteBlock needs at least one. A negative count
    // is refused.
    ASSERT_TRUE(block.Allocate(0));
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_FALSE(block.Allocate(-1));
    ASSERT_TRUE(block.Allocate(2));
    XJIntArray ids;
    ids.Add(4);
    // Two steps are allocated, so valid indexes are 0 and 1; both neighbours of that range are
    // tried.
    EXPECT_FALSE(block.SetStep(2, 1, "x", ids, 0.0f));
    EXPECT_FALSE(block.SetStep(-1, 1, "x", ids, 0.0f));
    ASSERT_TRUE(block.SetStep(1, 9, "x", ids, 0.0f));
    // Steps not set keep their defaults: numbered in order, no time.
    EXPECT_EQ(block.GetStepNumber(0), 1);
    EXPECT_EQ(block.GetNumResultBlocks(0), 0);
    // State 8 looks for number 9, which is the step set at index 1. The lists were filled in
    // memory, so no ReadBlock is needed for the lookup.
    EXPECT_EQ(block.GetResultBlockID(8, 0), 4);
    ASSERT_TRUE(writer.CloseOutputFile());
    std::remove(path.c_str());
}

TEST(XjfVisibility, ReadBlockWritesAgain)
{
    // Read from one file, written into another by the reading parser.
    Opened o("*XJF-1.00\n*CORVEXVISIBILITY 7\n%NAME \"n\"\n%STEP 2\n1-3\n");
    ASSERT_TRUE(o.ok);
    const std::string path = TempPath("again.xjf");
    o.parser.SetOutputFileName(path.c_str());
    ASSERT_TRUE(o.parser.CreateOutputFile(false, false));
    // Nothing has called ReadBlock, yet the IDs reach the new file, so WriteBlock loads them
    // first. The output is normalised: the range 1-3 becomes 1, 2, 3 and the default visibility is
    // spelled out although the source did not state it.
    ASSERT_TRUE(o.Visibility(7)->WriteBlock()) << Description(*o.Visibility(7));
    ASSERT_TRUE(o.parser.CloseOutputFile());
    EXPECT_EQ(
        ReadFile(path),
        "*XJF-1.00\n\n*CORVEXVISIBILITY 7\n%NAME \"n\"\n%DEFAULTVISIBLE\n%STEP 2\n1, 2, 3\n\n");
    std::remove(path.c_str());
}

TEST(XjfVisibility, DamagedBinaryBlocks)
{
    // The parses flag tells where the damage shows. A bad header stops the parse, while a bad
    // record passes it and fails in ReadBlock.
    struct Case
    {
        const char* name;
        std::string file;
        bool parses;
        const char* text;
    };
    std::vector<Case> cases;
    {
        Bytes b;
        // 95 is one byte below the smallest valid header, 96.
        b.Header().Int(1012).Int(1).Int(95).Int(0).C80("").Int(1).Int(0).Int(-999);
        cases.push_back({"header too small", b.Str(), false, "Illegal header size found."});
    }
    {
        Bytes b;
        // A step without IDs takes 4 + 80 + 4 + 4 = 92 bytes, so this section has room for one
        // step, not for a million. That can be told from the header alone, before any record is
        // read.
        b.Header().Int(1012).Int(1).Int(96).Int(92).C80("x").Int(1).Int(1000000);
        b.Int(1).C80("").Float(0.0f).Int(0).Int(-999);
        cases.push_back({"more steps than the section holds", b.Str(), false,
                         "The counts in the header do not fit the data section."});
    }
    {
        Bytes b;
        // The 96 bytes hold one step with one ID, which fits the step count in the header. The
        // record itself then claims 1000 IDs, which shows when the record is read.
        b.Header().Int(1012).Int(1).Int(96).Int(96).C80("x").Int(1).Int(1);
        b.Int(1).C80("").Float(0.0f).Int(1000).Int(5).Int(-999);
        cases.push_back({"ID count beyond the section", b.Str(), true,
                         "Step records do not fit the data section."});
    }
    {
        Bytes b;
        b.Header().Int(1012).Int(1).Int(96).Int(92).C80("x").Int(1).Int(1);
        // A negative count has to be refused on its own account, since it would pass a plain test
        // for being too large.
        b.Int(1).C80("").Float(0.0f).Int(-2).Int(-999);
        cases.push_back(
            {"negative ID count", b.Str(), true, "Step records do not fit the data section."});
    }
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(c.file);
        ASSERT_EQ(o.ok, c.parses) << Description(o.parser);
        if (!c.parses)
        {
            EXPECT_NE(Description(o.parser).find(c.text), std::string::npos)
                << Description(o.parser);
            continue;
        }
        XJFCorvexVisibilityBlock* pBlock = o.Visibility(1);
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_NE(Description(*pBlock).find(c.text), std::string::npos) << Description(*pBlock);
        // The failed read must not leave the parser in buffer mode, or later reads through it
        // would start from the wrong state.
        EXPECT_FALSE(o.parser.IsBufferMode());
        EXPECT_EQ(pBlock->GetResultBlockID(0, 0), -1);
    }
}

TEST(XjfVisibility, BinaryHeaderNameIsTrimmedAndExtraHeaderSkipped)
{
    // The header size is 100 instead of 96, which leaves 4 bytes beyond the known fields: the 77.
    // They have to be skipped by size; otherwise 77 would be taken for the step number, and the
    // check for 6 below would fail. The data size 96 is one step with one ID.
    const std::string file = Bytes()
                                 .Header()
                                 .Int(1012)
                                 .Int(3)
                                 .Int(100)
                                 .Int(96)
                                 .C80("  Hidden  ")
                                 .Int(0)
                                 .Int(1)
                                 .Int(77)
                                 .Int(6)
                                 .C80("step")
                                 .Float(1.0f)
                                 .Int(1)
                                 .Int(42)
                                 .Int(-999)
                                 .Str();
    Opened o(file);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexVisibilityBlock* pBlock = o.Visibility(3);
    EXPECT_STREQ(~pBlock->GetName(), "Hidden");
    EXPECT_EQ(pBlock->GetDefaultVisible(), 0);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStepNumber(0), 6);
    EXPECT_STREQ(~pBlock->GetStepName(0), "step");
    // Step 6 is in force from state 5; state 4 looks for number 5 and finds nothing.
    EXPECT_EQ(pBlock->GetResultBlockID(5, 0), 42);
    EXPECT_EQ(pBlock->GetResultBlockID(4, 0), -1);
}

// ---------------------------------------------------------------------------
// Command block

TEST(XjfCommand, StepsOfCommandLines)
{
    // The first two command lines come before any %STEP and so form an implied step 1 at time 0.
    // Command lines are kept as they are: quotes, commas and leading or doubled blanks survive,
    // and just the line end goes, also when it is \r\n.
    Opened o("*XJF-1.00\n*CORVEXCOMMANDS 1\n%STARTUP\n%NAME \"Setup\"\n"
             "view fit\nset color \"red\", 1 2\r\n%STEP 3\n%STEPNAME \"third\"\n%STEPTIME 0.5\n"
             "   animate  on\n*CORVEXCOMMANDS 2\n%STEP 2\n%STEP 7\nzoom\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexCommandBlock* pBlock = o.Commands(1);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_TRUE(pBlock->IsStartup());
    EXPECT_STREQ(~pBlock->GetName(), "Setup");
    ASSERT_EQ(pBlock->GetNumItems(), 2);
    EXPECT_EQ(pBlock->GetNumCommands(0), 2);
    EXPECT_EQ(pBlock->GetNumCommands(1), 1);
    // The number of commands is known after parsing but their text is not; until ReadBlock the
    // getter gives an empty string. It does the same for indexes out of range.
    EXPECT_STREQ(~pBlock->GetCommand(0, 0), "");
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_EQ(pBlock->GetStepTime(0), 0.0f);
    EXPECT_STREQ(~pBlock->GetCommand(0, 0), "view fit");
    EXPECT_STREQ(~pBlock->GetCommand(0, 1), "set color \"red\", 1 2");
    EXPECT_EQ(pBlock->GetStepNumber(1), 3);
    EXPECT_STREQ(~pBlock->GetStepName(1), "third");
    EXPECT_EQ(pBlock->GetStepTime(1), 0.5f);
    EXPECT_STREQ(~pBlock->GetCommand(1, 0), "   animate  on");
    EXPECT_STREQ(~pBlock->GetCommand(1, 1), "");
    EXPECT_STREQ(~pBlock->GetCommand(2, 0), "");

    XJFCorvexCommandBlock* pOther = o.Commands(2);
    EXPECT_FALSE(pOther->IsStartup());
    // As in the visibility block, %STEP 7 follows a %STEP without data and renumbers it, leaving
    // one step. That step was opened by a directive, so it has the "no time" value and not 0.
    ASSERT_EQ(pOther->GetNumSteps(), 1);
    ASSERT_TRUE(pOther->ReadBlock());
    EXPECT_EQ(pOther->GetStepNumber(0), 7);
    EXPECT_EQ(pOther->GetStepTime(0), 3.4028235e38f);
    EXPECT_STREQ(~pOther->GetCommand(0, 0), "zoom");

    // Drops the text but keeps the counts, so a second ReadBlock can fill the block again.
    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetNumCommands(0), 2);
    EXPECT_STREQ(~pBlock->GetCommand(0, 0), "");
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_STREQ(~pBlock->GetCommand(1, 0), "   animate  on");
}

TEST(XjfCommand, ParseErrors)
{
    struct Case
    {
        const char* name;
        std::string body;
        const char* text;
    };
    const Case cases[] = {
        {"unknown directive", "%STEP 1\nview\n%DEFAULTVISIBLE\n", "Illegal directive found."},
        {"10001 steps", ManySteps(10001, "view"), "Too many steps in Geometry block"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o("*XJF-1.00\n*CORVEXCOMMANDS 3\n" + c.body);
        EXPECT_FALSE(o.ok);
        EXPECT_NE(Description(o.parser).find(std::string(c.text) +
                                             "\nBlock Type: *CORVEXCOMMANDS. ID: 3"),
                  std::string::npos);
    }
}

TEST(XjfCommand, WriteIsNotImplemented)
{
    Opened o("*XJF-1.00\n*CORVEXCOMMANDS 1\nview\n");
    ASSERT_TRUE(o.ok);
    const std::string path = TempPath("c.xjf");
    o.parser.SetOutputFileName(path.c_str());
    ASSERT_TRUE(o.parser.CreateOutputFile(false, false));
    EXPECT_FALSE(o.Commands(1)->WriteBlock());
    EXPECT_EQ(o.Commands(1)->GetErrorCode(), 1200);
    EXPECT_NE(
        Description(*o.Commands(1)).find("XJFCorvexCommandBlock::WriteBlock, not implemented yet"),
        std::string::npos);
    ASSERT_TRUE(o.parser.CloseOutputFile());
    // The refused write leaves no trace: the file holds its header and nothing of the block.
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n");
    std::remove(path.c_str());
}

TEST(XjfCommand, BinaryFileIsPassedOverByItsFraming)
{
    Bytes b;
    // The sizes are 12, for one header int plus 8, and 8 for the two data ints. The parser has to
    // get past them by these sizes, whatever they contain.
    b.Header().Int(1015).Int(1).Int(12).Int(8).Int(0).Int(0x2a2a2a2a).Int(0x0a0a0a0a).Int(-999);
    b.Int(1031).Int(2).Int(12).Int(0).Int(0).Int(-999);
    Opened o(b.Str());
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexCommandBlock* pBlock = o.Commands(1);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumSteps(), 0);
    EXPECT_TRUE(pBlock->ReadBlock());
    EXPECT_STREQ(~pBlock->GetCommand(0, 0), "");
    // Finding the block that follows shows that the command block was skipped by the right length.
    EXPECT_NE(o.parser.FindBlock(XJF_BLOCK_CORVEXSTATEINFO, 2), nullptr);
}

// ---------------------------------------------------------------------------
// Viewpoint block

TEST(XjfViewpoint, TwoViewpointsFromText)
{
    // One empty viewpoint block makes the whole parse fail, even though the block before it is
    // complete.
    Opened o("*XJF-1.00\n*VIEWPOINTS 1\n%STEP 1\n%STEPNAME \"front\"\n%STEPTIME 0.5\n"
             "1 2 3\n4, 5, 6\n7\t8\t9\n%STEP 4\n-1 -2 -3\n0 0 1\n0.5 0.25 0\n*VIEWPOINTS 2\n");
    ASSERT_FALSE(o.ok);
    // The empty second block holds no values at all.
    EXPECT_NE(Description(o.parser).find("9 values (3 vectors) must be specified for each step."),
              std::string::npos);

    // Each step is three lines of three values, one line per vector, handed out by GetViewpoint in
    // file order. Blanks, commas and tabs all separate values.
    Opened good("*XJF-1.00\n*VIEWPOINTS 1\n%STEP 1\n%STEPNAME \"front\"\n%STEPTIME 0.5\n"
                "1 2 3\n4, 5, 6\n7\t8\t9\n%STEP 4\n-1 -2 -3\n0 0 1\n0.5 0.25 0\n");
    ASSERT_TRUE(good.ok) << Description(good.parser);
    XJFViewpointBlock* pBlock = good.Viewpoints(1);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    XJVector a, b, c;
    // GetViewpoint reads the block itself.
    ASSERT_TRUE(pBlock->GetViewpoint(0, a, b, c)) << Description(*pBlock);
    EXPECT_TRUE(pBlock->IsRead());
    EXPECT_EQ(a.x, 1.0f);
    EXPECT_EQ(a.z, 3.0f);
    EXPECT_EQ(b.y, 5.0f);
    EXPECT_EQ(c.x, 7.0f);
    EXPECT_EQ(c.z, 9.0f);
    ASSERT_TRUE(pBlock->GetViewpoint(1, a, b, c));
    EXPECT_EQ(a.y, -2.0f);
    EXPECT_EQ(b.z, 1.0f);
    EXPECT_EQ(c.y, 0.25f);
    // An index outside 0 to 1 returns false and is not clamped to the nearest step.
    EXPECT_FALSE(pBlock->GetViewpoint(2, a, b, c));
    EXPECT_FALSE(pBlock->GetViewpoint(-1, a, b, c));
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_STREQ(~pBlock->GetStepName(0), "front");
    EXPECT_EQ(pBlock->GetStepTime(0), 0.5f);
    EXPECT_EQ(pBlock->GetStepNumber(1), 4);
    EXPECT_EQ(pBlock->GetStepTime(1), 3.4028235e38f);

    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    // Works right after ClearData because GetViewpoint reads the block again when needed.
    ASSERT_TRUE(pBlock->GetViewpoint(1, a, b, c));
    EXPECT_EQ(c.x, 0.5f);
}

TEST(XjfViewpoint, ValuesBeforeTheFirstStepMakeAStep)
{
    // Values ahead of the first %STEP form step 1 at time 0, as in the other two blocks.
    Opened o("*XJF-1.00\n*VIEWPOINTS 3\n1 1 1\n2 2 2\n3 3 3\n%STEP 5\n4 4 4\n5 5 5\n6 6 6\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFViewpointBlock* pBlock = o.Viewpoints(3);
    ASSERT_EQ(pBlock->GetNumSteps(), 2);
    XJVector a, b, c;
    ASSERT_TRUE(pBlock->GetViewpoint(0, a, b, c));
    EXPECT_EQ(c.x, 3.0f);
    EXPECT_EQ(pBlock->GetStepNumber(0), 1);
    EXPECT_EQ(pBlock->GetStepTime(0), 0.0f);
    ASSERT_TRUE(pBlock->GetViewpoint(1, a, b, c));
    EXPECT_EQ(a.x, 4.0f);
    EXPECT_EQ(pBlock->GetStepNumber(1), 5);

    Opened bare("*XJF-1.00\n*VIEWPOINTS 3\n1 1 1\n2 2 2\n3 3 3\n");
    ASSERT_TRUE(bare.ok);
    EXPECT_EQ(bare.Viewpoints(3)->GetNumSteps(), 1);
}

TEST(XjfViewpoint, TextParseErrors)
{
    const char* kNine = "9 values (3 vectors) must be specified for each step.";
    struct Case
    {
        const char* name;
        const char* body;
        const char* text;
    };
    // The count of nine is checked at the next %STEP and again at the end of the block, and too
    // many values fail like too few. Unlike in the other two blocks, a %STEP with no values before
    // the next one is an error and not a renumbering. %NAME is illegal here although the binary
    // header carries a name.
    const Case cases[] = {
        {"two lines, then a step", "%STEP 1\n1 2 3\n4 5 6\n%STEP 2\n1 2 3\n4 5 6\n7 8 9\n", kNine},
        {"two lines at the end", "%STEP 1\n1 2 3\n4 5 6\n7 8 9\n%STEP 2\n1 2 3\n4 5 6\n", kNine},
        {"four lines", "%STEP 1\n1 2 3\n4 5 6\n7 8 9\n1 1 1\n", kNine},
        {"empty step", "%STEP 1\n%STEP 2\n1 2 3\n4 5 6\n7 8 9\n", kNine},
        {"nothing at all", "", kNine},
        {"four values", "%STEP 1\n1 2 3 4\n", "3 values must be specified on each line."},
        {"two values", "%STEP 1\n1 2\n", "3 values must be specified on each line."},
        {"name directive", "%NAME \"v\"\n%STEP 1\n1 2 3\n4 5 6\n7 8 9\n",
         "Illegal directive found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Opened o(std::string("*XJF-1.00\n*VIEWPOINTS 8\n") + c.body);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.parser.GetErrorCode(), 1200);
        EXPECT_NE(
            Description(o.parser).find(std::string(c.text) + "\nBlock Type: *VIEWPOINTS. ID: 8"),
            std::string::npos)
            << Description(o.parser);
    }
}

TEST(XjfViewpoint, BinaryBlockInAPlainAndACompressedFile)
{
    for (bool compressed : {false, true})
    {
        SCOPED_TRACE(compressed);
        const std::string path = TempPath("vp.xjf");
        {
            XJFParser writer;
            writer.SetOutputFileName(path.c_str());
            ASSERT_TRUE(writer.CreateOutputFile(true, compressed));
            // Header of 100 bytes (8 unknown), two step records, raw also in
            // a compressed file.
            writer.WriteInt(1014);
            writer.WriteInt(6);
            writer.WriteInt(100);
            // A step record is 4 for the number, 80 for the name, 4 for the time and 36 for nine
            // floats, which makes 124.
            writer.WriteInt(2 * 124);
            writer.WriteC80(" Views ");
            writer.WriteInt(2);
            writer.WriteInt(0);
            writer.WriteInt(0);
            for (int s = 0; s < 2; ++s)
            {
                writer.WriteInt(10 + s);
                writer.WriteC80(s == 0 ? "top" : "");
                writer.WriteFloat(0.5f * static_cast<float>(s));
                // The value encodes its place: step times 100 plus index. Step 1 thus has b.y at
                // index 4, which is 104, and c.z at index 8, which is 108.
                for (int k = 0; k < 9; ++k)
                    writer.WriteFloat(static_cast<float>(s * 100 + k));
            }
            writer.WriteInt(-999);
            // A block after it still parses.
            XJFCorvexStateInfoBlock states(&writer, 1);
            XJFStateInfoItem* pState = new XJFStateInfoItem();
            pState->m_iStateID = 3;
            ASSERT_TRUE(states.AddState(pState));
            ASSERT_TRUE(states.WriteBlock()) << Description(states);
            ASSERT_TRUE(writer.CloseOutputFile());
        }
        Opened o(ReadFile(path));
        std::remove(path.c_str());
        ASSERT_TRUE(o.ok) << Description(o.parser);
        EXPECT_EQ(o.parser.IsCompressed(), compressed);
        XJFViewpointBlock* pBlock = o.Viewpoints(6);
        ASSERT_NE(pBlock, nullptr);
        // The blanks around the name are trimmed on reading.
        EXPECT_STREQ(~pBlock->GetName(), "Views");
        EXPECT_EQ(pBlock->GetNumItems(), 2);
        XJVector a, b, c;
        ASSERT_TRUE(pBlock->GetViewpoint(1, a, b, c)) << Description(*pBlock);
        EXPECT_EQ(a.x, 100.0f);
        EXPECT_EQ(b.y, 104.0f);
        EXPECT_EQ(c.z, 108.0f);
        ASSERT_TRUE(pBlock->GetViewpoint(0, a, b, c));
        EXPECT_EQ(c.z, 8.0f);
        EXPECT_EQ(pBlock->GetStepNumber(0), 10);
        EXPECT_STREQ(~pBlock->GetStepName(0), "top");
        EXPECT_EQ(pBlock->GetStepTime(1), 0.5f);
        XJFCorvexStateInfoBlock* pStates =
            o.Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, 1);
        ASSERT_NE(pStates, nullptr);
        // Reading the state block back proves that the viewpoint block ended where its sizes said,
        // also in a compressed file where the viewpoint data is raw.
        ASSERT_TRUE(pStates->ReadBlock()) << Description(*pStates);
        EXPECT_EQ(pStates->GetState(0)->m_iStateID, 3);
    }
}

TEST(XjfViewpoint, DamagedBinaryBlocks)
{
    Bytes tooMany;
    // The header claims two steps, which need 248 bytes, but the section is 124 long and holds
    // one. The ten floats below are the time and the nine values.
    tooMany.Header().Int(1014).Int(1).Int(92).Int(124).C80("").Int(2);
    tooMany.Int(1).C80("");
    for (int k = 0; k < 10; ++k)
        tooMany.Float(0.0f);
    tooMany.Int(-999);
    Opened o(tooMany.Str());
    EXPECT_FALSE(o.ok);
    EXPECT_NE(Description(o.parser).find("The counts in the header do not fit the data section."),
              std::string::npos)
        << Description(o.parser);

    Bytes small;
    // The smallest header is 92 here: 80 for the name, 4 for the step count and 8 more. 91 falls
    // just short.
    small.Header().Int(1014).Int(1).Int(91).Int(0).C80("").Int(0).Int(-999);
    Opened s(small.Str());
    EXPECT_FALSE(s.ok);
    EXPECT_NE(Description(s.parser).find("Illegal header size found."), std::string::npos);
}

TEST(XjfViewpoint, WriteIsNotImplemented)
{
    // There is no parser behind this block, so both calls have to fail cleanly without one.
    XJFViewpointBlock block(nullptr, 1);
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_NE(Description(block).find("XJFViewpointBlock::WriteBlock, not implemented yet"),
              std::string::npos);
    XJVector a, b, c;
    EXPECT_FALSE(block.GetViewpoint(0, a, b, c));
}

} // namespace test_xjf_visibility
