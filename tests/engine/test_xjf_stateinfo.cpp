/*
 * Checks how state-info records are read, looked up and written in text, binary and compressed
 * form. For reading, Opened parses a file's content and hands out a block by ID; parsing only
 * counts the records, so ReadBlock has to run before a record can be fetched and compared with
 * ExpectState. For writing, MakeState builds records on the heap and WriteStates puts them into a
 * file, which is then compared as it stands or parsed again. Hand-made binary files cover record
 * sizes the writer does not produce and damaged blocks, and a last test covers the factory that
 * creates state and view blocks.
 */
#include "XJOGeometryMath.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFStateInfoBlock.h"
#include "XJOXJFViewpointBlock.h"
#include "XJOXJFVisibilityBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_stateinfo
{

namespace XjfStateInfoTest
{
using namespace XJFTestFiles;

// A file on disk, parsed once (quick scan on).
struct Opened : ParsedFile
{
    explicit Opened(const std::string& content) : ParsedFile(content, nullptr, true) {}
    XJFCorvexStateInfoBlock* Block(int id)
    {
        return ParsedFile::Block<XJFCorvexStateInfoBlock>(XJF_BLOCK_CORVEXSTATEINFO, id);
    }
};

// The record is made with new and belongs to the caller until a block accepts it in AddState. The
// arguments have the same order as those of ExpectState, so a written record and its expected copy
// can be compared by eye.
XJFStateInfoItem* MakeState(int id, int step, const char* name, float ref, int refType, bool group,
                            int parent)
{
    XJFStateInfoItem* pState = new XJFStateInfoItem();
    pState->m_iStateID = id;
    pState->m_iStep = step;
    pState->m_sName = name;
    pState->m_fRefValue = ref;
    pState->m_iRefType = refType;
    pState->m_bGroup = group;
    pState->m_iParentID = parent;
    return pState;
}

// The reference value is compared exactly, so it has to survive writing and reading without loss.
// A null record ends this helper only; the calling test carries on with its next line.
void ExpectState(const XJFStateInfoItem* pState, int id, int step, const char* name, float ref,
                 int refType, bool group, int parent)
{
    ASSERT_NE(pState, nullptr);
    EXPECT_EQ(pState->m_iStateID, id);
    EXPECT_EQ(pState->m_iStep, step);
    EXPECT_STREQ(~pState->m_sName, name);
    EXPECT_EQ(pState->m_fRefValue, ref);
    EXPECT_EQ(pState->m_iRefType, refType);
    EXPECT_EQ(pState->m_bGroup, group);
    EXPECT_EQ(pState->m_iParentID, parent);
}

// Writes a state-info block with the given records (taken over) and
// answers the file name.
std::string WriteStates(Form form, const std::vector<XJFStateInfoItem*>& states, int id = 1)
{
    // The file stays on disk when this returns, and the caller removes it.
    const std::string path = TempPath("w.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    // Compression is a variant of the binary form, so kCompressed sets both flags and kText none.
    // EXPECT is used throughout because the ASSERT macros need a function that returns void.
    EXPECT_TRUE(writer.CreateOutputFile(form != kText, form == kCompressed));
    XJFCorvexStateInfoBlock block(&writer, id);
    for (XJFStateInfoItem* pState : states)
        EXPECT_TRUE(block.AddState(pState));
    // The block writes through the writer, so the output file has to be created before this call
    // and closed before anyone reads it.
    EXPECT_TRUE(block.WriteBlock()) << Description(block);
    EXPECT_TRUE(writer.CloseOutputFile());
    return path;
}
} // namespace XjfStateInfoTest

using namespace XjfStateInfoTest;

// ---------------------------------------------------------------------------
// Text form

TEST(XjfStateInfo, TextRecordsReadWithEveryDirective)
{
    // The content mixes what the reader must tolerate: text after a closing quote, a plain line
    // and an unknown directive between known ones, and a comma or a tab in place of the blank
    // before a value.
    Opened o("*XJF-1.00\n*CORVEXSTATEINFO 3\n"
             "%STATE_ID 10\n%STEP 1\n%STATE_NAME \"Time 0.5\" trailing\n%REF_VALUE 0.5\n"
             "%REF_TIME\n"
             "%STATE_ID 11\n%STEP 2\n%REF_FREQUENCY\n%GROUP\n%PARENT 10\n"
             "ignored line 1 2 3\n%UNKNOWN 4\n"
             "%STATE_ID,12\n%STEP\t3\n%REF_LOADCASE\n%REF_VALUE 7\n"
             "%STATE_ID 13\n%REF_OTHER\n%STATE_NAME \"Last\"\n"
             "*CORVEXSTATEINFO 4\n%STATE_ID 1\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexStateInfoBlock* pBlock = o.Block(3);
    ASSERT_NE(pBlock, nullptr);
    // Before the read pass the count it will make; no records yet.
    EXPECT_EQ(pBlock->GetNumItems(), 4);
    EXPECT_EQ(pBlock->GetNumStates(), 0);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumStates(), 4);
    // The four records show the defaults as well. Reference types run 0, 1, 2, 3 for time,
    // frequency, load case and other. A missing step or parent is -1, a missing reference value is
    // the largest float, and a missing name is made from the ID, as in "State 11".
    ExpectState(pBlock->GetState(0), 10, 1, "Time 0.5", 0.5f, 0, false, -1);
    ExpectState(pBlock->GetState(1), 11, 2, "State 11", 3.4028235e38f, 1, true, 10);
    ExpectState(pBlock->GetState(2), 12, 3, "State 12", 7.0f, 2, false, -1);
    ExpectState(pBlock->GetState(3), 13, -1, "Last", 3.4028235e38f, 3, false, -1);
    EXPECT_EQ(pBlock->GetNumItems(), 4);
    // An index one past the last record answers null.
    EXPECT_EQ(pBlock->GetState(4), nullptr);

    // The block ended at the next keyword line.
    XJFCorvexStateInfoBlock* pNext = o.Block(4);
    ASSERT_NE(pNext, nullptr);
    ASSERT_TRUE(pNext->ReadBlock());
    ASSERT_EQ(pNext->GetNumStates(), 1);
    EXPECT_EQ(pNext->GetState(0)->m_iStateID, 1);
}

TEST(XjfStateInfo, ValuesThatDoNotParse)
{
    // A value that is absent or not a number reads as 0, which is not the same as a directive left
    // out: "%PARENT x" gives parent 0, whereas no %PARENT gives -1. Likewise "1.5x" gives 0 as a
    // whole, not 1.5, while blanks after 2.5 do no harm.
    Opened o("*XJF-1.00\n*CORVEXSTATEINFO 1\n"
             "%STATE_ID -1\n%STEP 4\n"
             "%STATE_ID\n%STATE_NAME no quotes\n%REF_VALUE 1.5x\n"
             "%STATE_ID abc\n%STEP 2\n%REF_VALUE 2.5   \n%PARENT x\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexStateInfoBlock* pBlock = o.Block(1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumStates(), 3);
    // A negative state ID takes the step; empty names are made from the ID.
    ExpectState(pBlock->GetState(0), 4, 4, "State 4", 3.4028235e38f, 0, false, -1);
    // An unquoted name counts as empty, so the name is made from the ID. Both this record and the
    // next end up with ID 0, and the block keeps the two of them.
    ExpectState(pBlock->GetState(1), 0, -1, "State 0", 0.0f, 0, false, -1);
    ExpectState(pBlock->GetState(2), 0, 2, "State 0", 2.5f, 0, false, 0);
}

TEST(XjfStateInfo, BlockWithoutStates)
{
    Opened o("*XJF-1.00\n*CORVEXSTATEINFO 1\n%STEP 3\n*CORVEXSTATEINFO 2\n");
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexStateInfoBlock* pBlock = o.Block(1);
    EXPECT_EQ(pBlock->GetNumItems(), 0);
    // No %STATE_ID: nothing to fill, so the stray %STEP is never looked at.
    EXPECT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetNumStates(), 0);
    EXPECT_EQ(pBlock->GetLastStep(), -1);
    // Block 2 is the last line of the file with nothing after it, and it reads as empty too.
    EXPECT_TRUE(o.Block(2)->ReadBlock());
    EXPECT_EQ(o.Block(2)->GetNumStates(), 0);
}

TEST(XjfStateInfo, DirectiveBeforeTheFirstStateID)
{
    // The nine directives that describe a state. Any of them ahead of the first %STATE_ID has no
    // record to go to, and since a %STATE_ID does follow, the read pass runs and must report it.
    const char* directives[] = {"%STEP 1",        "%STATE_NAME \"a\"", "%REF_VALUE 1", "%REF_TIME",
                                "%REF_FREQUENCY", "%REF_LOADCASE",     "%REF_OTHER",   "%GROUP",
                                "%PARENT 2"};
    for (const char* directive : directives)
    {
        SCOPED_TRACE(directive);
        Opened o(std::string("*XJF-1.00\n*CORVEXSTATEINFO 5\n") + directive +
                 "\n%STATE_ID 1\n%STEP 2\n");
        ASSERT_TRUE(o.ok) << Description(o.parser);
        XJFCorvexStateInfoBlock* pBlock = o.Block(5);
        // Parsing succeeds because it only counts the %STATE_ID lines; the wrong order shows up
        // when the block is read, so the error sits on the block and not on the parser.
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_FALSE(pBlock->IsRead());
        EXPECT_EQ(pBlock->GetErrorCode(), 1200);
        // The message names the directive without its value. For "%STEP 1" the blank is at 5 and
        // "%STEP" remains; "%REF_TIME" has no blank, so find gives npos and substr keeps the whole
        // word.
        const std::string word = std::string(directive).substr(0, std::string(directive).find(' '));
        const std::string text = Description(*pBlock);
        EXPECT_NE(text.find("STATE_ID not defined before " + word +
                            "\nBlock Type: "
                            "*CORVEXSTATEINFO. ID: 5"),
                  std::string::npos)
            << text;
        // The records made for the pass stay, with their defaults.
        ASSERT_EQ(pBlock->GetNumStates(), 1);
        EXPECT_EQ(pBlock->GetState(0)->m_iStateID, -1);
    }
}

TEST(XjfStateInfo, ClearDataAndReadAgain)
{
    Opened o("*XJF-1.00\n*CORVEXSTATEINFO 1\n%STATE_ID 3\n%STEP 1\n%STATE_ID 4\n%STEP 2\n");
    ASSERT_TRUE(o.ok);
    XJFCorvexStateInfoBlock* pBlock = o.Block(1);
    ASSERT_TRUE(pBlock->ReadBlock());
    ASSERT_EQ(pBlock->GetNumStates(), 2);
    // Clearing drops the records but keeps what parsing found, so the count of 2 stays and
    // ReadBlock can fill the block from the file a second time.
    pBlock->ClearData();
    EXPECT_FALSE(pBlock->IsRead());
    EXPECT_TRUE(pBlock->IsParsed());
    EXPECT_EQ(pBlock->GetNumStates(), 0);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    ASSERT_TRUE(pBlock->ReadBlock());
    ASSERT_EQ(pBlock->GetNumStates(), 2);
    EXPECT_EQ(pBlock->GetState(1)->m_iStateID, 4);
    EXPECT_EQ(pBlock->GetLastStep(), 2);
}

// ---------------------------------------------------------------------------
// Look-ups

TEST(XjfStateInfo, LookUpsAndFreeIDs)
{
    struct Case
    {
        std::vector<int> ids;
        int expected;
    };
    // The expected values follow one rule: the number of states plus one if no state has that ID,
    // otherwise the lowest unused ID from 0 up. Two states {2, 0} give 3, which is free. For {3,
    // 0} the 3 is taken, so the search from 0 finds 1. For {4, 1, 3} the 4 is taken and 0 is free.
    // A negative ID still counts as a state, so {-1, 2} gives 3.
    const Case cases[] = {
        {{}, 1},     {{1, 2, 3}, 4}, {{4, 0, 1}, 2}, {{4, 1, 3}, 0},
        {{3, 0}, 1}, {{2, 0}, 3},    {{-1, 2}, 3},
    };
    for (const Case& c : cases)
    {
        XJFCorvexStateInfoBlock block(nullptr, 1);
        // The steps 1, 2, 3 only keep the records apart; the free ID must depend on the IDs and
        // their number.
        for (size_t i = 0; i < c.ids.size(); ++i)
            ASSERT_TRUE(block.AddState(
                MakeState(c.ids[i], static_cast<int>(i) + 1, "", 0.0f, 0, false, -1)));
        EXPECT_EQ(block.GetFreeStateID(), c.expected) << ::testing::PrintToString(c.ids);
    }

    XJFCorvexStateInfoBlock block(nullptr, 1);
    // A null record is refused and leaves the block empty, as the count of 3 below confirms.
    EXPECT_FALSE(block.AddState(nullptr));
    block.AddState(MakeState(7, 2, "a", 0.0f, 0, false, -1));
    block.AddState(MakeState(8, 5, "b", 0.0f, 0, false, -1));
    // AddState accepts an ID that is already there, and a look-up by ID then answers the first
    // such record. The second record with ID 7 can still be reached through its own step, 9. This
    // differs from the look-up through the interface, where the last record of an ID stands.
    block.AddState(MakeState(7, 9, "c", 0.0f, 0, false, -1));
    EXPECT_EQ(block.GetNumStates(), 3);
    EXPECT_STREQ(~block.FindState(7)->m_sName, "a");
    EXPECT_EQ(block.GetStateIndex(8), 1);
    EXPECT_EQ(block.GetStateIndex(9), -1);
    EXPECT_EQ(block.FindState(9), nullptr);
    EXPECT_STREQ(~block.FindStateByStep(9)->m_sName, "c");
    EXPECT_EQ(block.FindStateByStep(3), nullptr);
    EXPECT_EQ(block.GetLastStep(), 9);
    // No file lies behind this block, so the item count follows the records added.
    EXPECT_EQ(block.GetNumItems(), 3);
}

// ---------------------------------------------------------------------------
// Writing and reading back

TEST(XjfStateInfo, TextWriterLines)
{
    // The second and third records hold the values the text form leaves out: step 0, an empty
    // name, the undefined reference value and a reference type of 7, for which there is no
    // directive.
    const std::string path = WriteStates(kText,
                                         {MakeState(1, 1, "First", 0.25f, 0, false, -1),
                                          MakeState(2, 0, "", 3.4028235e38f, 1, true, 1),
                                          MakeState(-1, 3, "x", 2.0f, 7, false, 0)},
                                         2);
    const std::string text = ReadFile(path);
    // The parent is written whenever it is not -1, so parent 0 of the last record gets its line.
    // State ID -1 is written as it stands and is not replaced on the way out.
    EXPECT_EQ(text, "*XJF-1.00\n\n*CORVEXSTATEINFO 2\n"
                    "%STATE_ID 1\n%STEP 1\n%STATE_NAME \"First\"\n%REF_VALUE 0.25\n%REF_TIME\n"
                    "%STATE_ID 2\n%REF_FREQUENCY\n%GROUP\n%PARENT 1\n"
                    "%STATE_ID -1\n%STEP 3\n%STATE_NAME \"x\"\n%REF_VALUE 2\n%PARENT 0\n\n");

    // Step 0 is not written and comes back as -1; the missing reference
    // value comes back as the undefined float.
    Opened o(text);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    ASSERT_TRUE(o.Block(2)->ReadBlock());
    ExpectState(o.Block(2)->GetState(1), 2, -1, "State 2", 3.4028235e38f, 1, true, 1);
    // The record was written with ID -1 and step 3, so reading gives it the ID 3. Its type 7 left
    // no line behind and comes back as the default 0.
    ExpectState(o.Block(2)->GetState(2), 3, 3, "x", 2.0f, 0, false, 0);
    std::remove(path.c_str());
}

TEST(XjfStateInfo, RoundTripInEveryForm)
{
    // 100 characters are more than the name field of a binary record can take, so the last record
    // comes back differently in text and in the two binary forms.
    const std::string longName(100, 'n');
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(static_cast<int>(form));
        // The IDs 5, 0, 9, 7, 8 are out of order on purpose, as the records must come back in the
        // order they were added. The tab inside a quoted name must survive the text form, and
        // parent 0 must not turn into the default -1.
        const std::string path =
            WriteStates(form, {MakeState(5, 1, "Increment 1", 0.125f, 0, false, -1),
                               MakeState(0, 2, "Mode \t2", 12.5f, 1, true, 5),
                               MakeState(9, 3, "Load case", -3.0f, 2, false, 0),
                               MakeState(7, 4, "Other", 3.4028235e38f, 3, false, -1),
                               MakeState(8, 5, longName.c_str(), 1e-3f, 0, false, 9)});
        XJFParser reader(nullptr, path.c_str());
        ASSERT_TRUE(reader.ParseFile(nullptr)) << Description(reader);
        // A compressed file reports itself as binary too, so only the text form gives false here.
        EXPECT_EQ(reader.IsBinary(), form != kText);
        EXPECT_EQ(reader.IsCompressed(), form == kCompressed);
        auto* pBlock =
            dynamic_cast<XJFCorvexStateInfoBlock*>(reader.FindBlock(XJF_BLOCK_CORVEXSTATEINFO, 1));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetNumItems(), 5);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        ASSERT_EQ(pBlock->GetNumStates(), 5);
        ExpectState(pBlock->GetState(0), 5, 1, "Increment 1", 0.125f, 0, false, -1);
        ExpectState(pBlock->GetState(1), 0, 2, "Mode \t2", 12.5f, 1, true, 5);
        ExpectState(pBlock->GetState(2), 9, 3, "Load case", -3.0f, 2, false, 0);
        ExpectState(pBlock->GetState(3), 7, 4, "Other", 3.4028235e38f, 3, false, -1);
        // A binary name field holds 79 characters.
        const std::string expected = form == kText ? longName : longName.substr(0, 79);
        ExpectState(pBlock->GetState(4), 8, 5, expected.c_str(), 1e-3f, 0, false, 9);
        std::remove(path.c_str());
    }
}

TEST(XjfStateInfo, BinaryRecordLayout)
{
    // A change of this byte sequence means that files written earlier are laid out differently, so
    // reader and writer have to be changed together.
    const std::string path = WriteStates(kBinary, {MakeState(4, 2, "ab", 1.5f, 1, true, 3)}, 6);
    // The sizes count their own word. The header's 12 bytes are its size, the section size 112 and
    // the record count 1. The record's 112 bytes are four ints, the name of 80 bytes, the
    // reference value and three more ints: 16 + 80 + 4 + 12. State ID 4 and step 2 are the third
    // and fourth ints, and type, group and parent close the record.
    const std::string expected = Bytes()
                                     .Header()
                                     .Int(1031)
                                     .Int(6)
                                     .Int(12)
                                     .Int(112)
                                     .Int(1)
                                     .Int(112)
                                     .Int(0)
                                     .Int(4)
                                     .Int(2)
                                     .C80("ab")
                                     .Float(1.5f)
                                     .Int(1)
                                     .Int(1)
                                     .Int(3)
                                     .Int(-999)
                                     .Str();
    EXPECT_EQ(ReadFile(path), expected);
    std::remove(path.c_str());
}

TEST(XjfStateInfo, WriteWithoutRecords)
{
    const std::string path = TempPath("empty.xjf");
    XJFParser writer;
    writer.SetOutputFileName(path.c_str());
    ASSERT_TRUE(writer.CreateOutputFile(false, false));
    XJFCorvexStateInfoBlock block(&writer, 1);
    // The block refuses before it puts anything out, so the file closed below holds just the
    // format line and no empty block. The writer itself is unharmed and still closes properly.
    EXPECT_FALSE(block.WriteBlock());
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_NE(Description(block).find("No state info in block"), std::string::npos);
    ASSERT_TRUE(writer.CloseOutputFile());
    EXPECT_EQ(ReadFile(path), "*XJF-1.00\n\n");
    std::remove(path.c_str());
}

// ---------------------------------------------------------------------------
// Binary files made by hand

TEST(XjfStateInfo, BinaryRecordsOfOtherSizes)
{
    // A record of 100 bytes ends after the reference value; one of 120
    // carries 8 bytes this reader does not know. A header of 16 bytes has
    // one word more than the three read.
    const std::string file = Bytes()
                                 .Header()
                                 .Int(1031)
                                 .Int(1)
                                 .Int(16)
                                 .Int(100 + 120)
                                 .Int(2)
                                 .Int(77)
                                 .Int(100)
                                 .Int(0)
                                 .Int(-1)
                                 .Int(-1)
                                 .C80("")
                                 .Float(2.5f)
                                 .Int(120)
                                 .Int(0)
                                 .Int(6)
                                 .Int(7)
                                 .C80("Seven")
                                 .Float(1.0f)
                                 .Int(2)
                                 .Int(5)
                                 .Int(6)
                                 .Int(111)
                                 .Int(222)
                                 .Int(-999)
                                 .Str();
    // The section size is the sum of the two record sizes, and each record's own size decides
    // where the next begins. Taking 112 for both would start the second record in the wrong place.
    Opened o(file);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCorvexStateInfoBlock* pBlock = o.Block(1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumStates(), 2);
    // State ID -1 with step -1 stays -1 and is named from it.
    ExpectState(pBlock->GetState(0), -1, -1, "State -1", 2.5f, 0, false, -1);
    // A group value of 5 reads as true, since anything but 0 counts. The parent equals the state's
    // own ID, and the block passes it on unchanged. The fields the shorter first record lacks keep
    // their defaults, type 0, no group and parent -1.
    ExpectState(pBlock->GetState(1), 6, 7, "Seven", 1.0f, 2, true, 6);
}

TEST(XjfStateInfo, DamagedBinaryBlocks)
{
    // Writes one record of 112 bytes and pads it with zero words up to the size asked for: 124
    // adds three words, 112 adds none.
    auto record = [](Bytes& b, int size)
    {
        b.Int(size).Int(0).Int(1).Int(1).C80("s").Float(0.0f).Int(0).Int(0).Int(-1);
        for (int extra = 112; extra < size; extra += 4)
            b.Int(0);
    };
    // Damage in the header stops the parse, so the text is looked for in the parser's message.
    // Damage inside a record is met only by ReadBlock, so the file parses and the text is looked
    // for on the block.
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
        // One byte less than the 12 that the three header words need.
        b.Header().Int(1031).Int(1).Int(11).Int(0).Int(0).Int(-999);
        cases.push_back({"header too small", b.Str(), false, "Illegal header size found."});
    }
    {
        Bytes b;
        // The section of 112 bytes has room for one record, but the header counts two.
        b.Header().Int(1031).Int(1).Int(12).Int(112).Int(2);
        record(b, 112);
        b.Int(-999);
        cases.push_back({"more records than the section holds", b.Str(), false,
                         "The counts in the header do not fit the data section."});
    }
    {
        Bytes b;
        b.Header().Int(1031).Int(1).Int(12).Int(0).Int(-3).Int(-999);
        cases.push_back({"negative count", b.Str(), false,
                         "The counts in the header do not fit the data section."});
    }
    {
        Bytes b;
        // 99 is one less than the shortest record, which ends after the reference value at 100.
        // The 27 zero words and the size word fill the section's 112 bytes, so the record size is
        // the only thing wrong.
        b.Header().Int(1031).Int(1).Int(12).Int(112).Int(1).Int(99);
        for (int k = 0; k < 27; ++k)
            b.Int(0);
        b.Int(-999);
        cases.push_back({"record size below 100", b.Str(), true, "Illegal header size found."});
    }
    {
        Bytes b;
        b.Header().Int(1031).Int(1).Int(12).Int(224).Int(2);
        record(b, 124);
        // Claims 112 bytes where 100 are left.
        b.Int(112);
        // With the size word these 24 make up the 100 bytes that are left of 224 after the first
        // record's 124.
        for (int k = 0; k < 24; ++k)
            b.Int(0);
        b.Int(-999);
        // The first record claims 124 bytes, the second then runs out.
        cases.push_back(
            {"record beyond the section", b.Str(), true, "Error reading state info record"});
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
        XJFCorvexStateInfoBlock* pBlock = o.Block(1);
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_FALSE(pBlock->IsRead());
        EXPECT_NE(Description(*pBlock).find(c.text), std::string::npos) << Description(*pBlock);
        // The parser is out of its section again: another read starts over.
        EXPECT_FALSE(o.parser.IsBufferMode());
        // The second read must fail in the same way. Records must not pile up over the two
        // attempts, hence at most 2, the largest count in the cases that parse.
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_LE(pBlock->GetNumStates(), 2);
    }
}

// ---------------------------------------------------------------------------
// The factory of the state and view blocks

TEST(XjfStateInfo, FactoryMakesTheFourBlockKinds)
{
    // Nothing is opened on this parser; the factory only passes it on to the block, which
    // GetParser confirms.
    XJFParser parser;
    const int types[] = {XJF_BLOCK_CORVEXSTATEINFO, XJF_BLOCK_CORVEXVISIBILITY,
                         XJF_BLOCK_CORVEXCOMMANDS, XJF_BLOCK_VIEWPOINTS};
    for (int type : types)
    {
        XJFBlock* pBlock = nullptr;
        ASSERT_TRUE(XJFCreateStateBlock(&parser, type, 12, &pBlock));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetType(), type);
        EXPECT_EQ(pBlock->GetID(), 12);
        EXPECT_EQ(pBlock->GetParser(), &parser);
        // The type selects the one cast that is evaluated, so a block that reports the right type
        // but is of the wrong class still fails.
        const bool rightClass = type == XJF_BLOCK_CORVEXSTATEINFO
                                    ? dynamic_cast<XJFCorvexStateInfoBlock*>(pBlock) != nullptr
                                : type == XJF_BLOCK_CORVEXVISIBILITY
                                    ? dynamic_cast<XJFCorvexVisibilityBlock*>(pBlock) != nullptr
                                : type == XJF_BLOCK_CORVEXCOMMANDS
                                    ? dynamic_cast<XJFCorvexCommandBlock*>(pBlock) != nullptr
                                    : dynamic_cast<XJFViewpointBlock*>(pBlock) != nullptr;
        EXPECT_TRUE(rightClass) << type;
        // The block comes back with a reference held by the caller, which is given up here.
        pBlock->Release();
    }
    // The pointer starts out non-null and pointing at something that is no block, to show that the
    // factory sets it to null for a type it does not handle. It must not be dereferenced before
    // that.
    XJFBlock* pBlock = reinterpret_cast<XJFBlock*>(&parser);
    EXPECT_FALSE(XJFCreateStateBlock(&parser, XJF_BLOCK_RESULTS, 1, &pBlock));
    EXPECT_EQ(pBlock, nullptr);
}

} // namespace test_xjf_stateinfo
