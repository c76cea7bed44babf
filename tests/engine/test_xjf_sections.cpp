/*
 * Checks how cross-section and direction blocks are parsed, read and written, comparing written
 * files character by character or byte by byte with expected contents. Reading has two stages: the
 * parse finds the blocks, counts their entries and, in text files, notes the section types;
 * ReadBlock then loads the values. Opened runs the first stage in its constructor, OpenedText does
 * so for content given as a string, and the tests call ReadBlock themselves. The Writer helper
 * must be closed before its file is read. Hand-built binary files supply records with short
 * headers or wrong counts.
 */
#include "XJOCorvexAPIInstance.h"
#include "XJOInfoHandler.h"
#include "XJOXJFBlocks.h"
#include "XJOXJFParser.h"
#include "XJOXJFSectionBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_sections
{

namespace XjfSectionsTest
{
using namespace XJFTestFiles;

// The parse result is kept in ok and not checked here, because several tests expect it to fail;
// the others must assert ok before they ask for blocks. Blocks come from the parser held here, so
// their pointers are used just while this object lives.
struct Opened
{
    Opened(const std::string& path, bool quickScan, XJCorvexAPIInstance* pInstance = nullptr)
        : parser(pInstance, path.c_str())
    {
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
    }
    XJFCrossections* Sections(int id)
    {
        return dynamic_cast<XJFCrossections*>(parser.FindBlock(XJF_BLOCK_CROSSECTIONS, id));
    }
    XJFDirections* Directions(int id)
    {
        return dynamic_cast<XJFDirections*>(parser.FindBlock(XJF_BLOCK_DIRECTIONS, id));
    }
    XJFParser parser;
    bool ok;
};

struct OpenedText
{
    explicit OpenedText(const std::string& content, bool quickScan = true,
                        XJCorvexAPIInstance* pInstance = nullptr)
        : file(content), opened(file.path, quickScan, pInstance)
    {
    }
    // Must stay in front of opened: members are built in this order, and the parser needs
    // file.path. On destruction the parser goes first and the file after it.
    TempFile file;
    Opened opened;
};

// A binary file of one cross-section block with the given records.
std::string SectionFile(int count, const Bytes& records)
{
    // 1028 is the type of a cross-section block and is followed by the block ID; -999 marks the
    // end of the block. The data size is taken from the records while count is written as given,
    // so a test can make the two disagree.
    return Bytes()
        .Header()
        .Int(1028)
        .Int(1)
        .Int(12)
        .Int(records.Size())
        .Int(count)
        .Append(records)
        .Int(-999)
        .Str();
}

// Null gives an empty vector, the same as an array without items, so tests that care about the
// difference look at the pointer.
std::vector<float> Values(const XJFloatArray* pArray)
{
    if (!pArray)
        return {};
    return std::vector<float>(pArray->GetData(), pArray->GetData() + pArray->GetNumItems());
}

XJFloatArray ToArray(const std::vector<float>& values)
{
    XJFloatArray array;
    for (size_t i = 0; i < values.size(); ++i)
        array.SetGrow(static_cast<int>(i), values[i]);
    return array;
}

// Also what GetEccentricity answers for vectors that were not given and for indices out of range.
const XJVector kZero(0.0f, 0.0f, 0.0f);
} // namespace XjfSectionsTest

using namespace XjfSectionsTest;

// ---------------------------------------------------------------------------
// Cross sections, text

TEST(XjfSectionTypes, WordsAndValueCounts)
{
    // The position in both tables is the numeric type, so the order must not change. The binary
    // files store the same number, for example 1 for PIPE.
    const char* words[9] = {"IORH",    "PIPE", "BOX",           "CYLINDER", "L",
                            "CHANNEL", "BAR",  "UNSYMMETRIC_I", "CONE"};
    const int counts[9] = {7, 2, 6, 5, 6, 6, 4, 9, 2};
    for (int type = 0; type < 9; ++type)
    {
        EXPECT_STREQ(XJFSectionTypeWord(type), words[type]);
        EXPECT_EQ(XJFSectionTypeFromWord(words[type]), type);
        EXPECT_EQ(XJFSectionTypeNumValues(type), counts[type]);
    }
    // The lookup trims blanks and ignores case, while XJFSectionTypeWord gives the words in
    // capitals.
    EXPECT_EQ(XJFSectionTypeFromWord(" pipe "), XJF_SECTION_PIPE);
    EXPECT_EQ(XJFSectionTypeFromWord("Unsymmetric_I"), XJF_SECTION_UNSYMMETRIC_I);
    EXPECT_EQ(XJFSectionTypeFromWord("TUBE"), XJF_SECTION_NONE);
    EXPECT_EQ(XJFSectionTypeFromWord(""), XJF_SECTION_NONE);
    EXPECT_STREQ(XJFSectionTypeWord(XJF_SECTION_NONE), "NONE");
    EXPECT_STREQ(XJFSectionTypeWord(12), "NONE");
}

TEST(XjfSectionText, RecordsValuesEccentricitiesAndOffsets)
{
    // The first record is a pipe with a lower-case type and a comma between its values. The second
    // has its eccentricities before the values and its offsets after them, so a directive claims
    // just the line that follows it. The third has no type word and a short offset line.
    OpenedText o("*XJF-1.00\n*CROSSECTIONS 4\n"
                 "%TYPE pipe\n2.5, 0.5\n"
                 "%TYPE IORH\n%ECCENTRICITIES\n1 2 3 4 5 6\n1 2 3 4 5 6 7\n%CENTER_YZ\n0.5 -1\n"
                 "%TYPE\n%OFFSETS_YZ\n3\n9 x 8\n"
                 "*DIRECTIONS 1\n0 0 1\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFCrossections* pBlock = o.opened.Sections(4);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumItems(), 3);
    // The text parse already knows the records and their types.
    ASSERT_EQ(pBlock->GetNumCrossSections(), 3);
    EXPECT_EQ(pBlock->GetType(0), XJF_SECTION_PIPE);
    EXPECT_EQ(pBlock->GetType(1), XJF_SECTION_IORH);
    EXPECT_EQ(pBlock->GetType(2), XJF_SECTION_NONE);

    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Values(pBlock->GetParameters(0)), (std::vector<float>{2.5f, 0.5f}));
    EXPECT_FALSE(pBlock->GetCrossSection(0)->HasEccentricities());
    EXPECT_FALSE(pBlock->GetCrossSection(0)->HasOffsets());
    EXPECT_EQ(Values(pBlock->GetParameters(1)), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));
    // The first argument is the vector, the second the section. Six numbers make vectors 0 and 1;
    // vector 2 was not given and answers zero, but GetNumEccentricities does not count it.
    EXPECT_EQ(pBlock->GetEccentricity(0, 1), XJVector(1, 2, 3));
    EXPECT_EQ(pBlock->GetEccentricity(1, 1), XJVector(4, 5, 6));
    EXPECT_EQ(pBlock->GetEccentricity(2, 1), kZero);
    EXPECT_EQ(pBlock->GetCrossSection(1)->GetNumEccentricities(), 2);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetY(1), 0.5f);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetZ(1), -1.0f);
    // "%OFFSETS_YZ" is "%CENTER_YZ"; a missing number is 0, a word that is
    // no number too.
    EXPECT_FLOAT_EQ(pBlock->GetOffsetY(2), 3.0f);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetZ(2), 0.0f);
    // A word that is no number keeps its place: dropping the x would move 8 to position 1.
    EXPECT_EQ(Values(pBlock->GetParameters(2)), (std::vector<float>{9, 0, 8}));
    // Out of range asks answer nothing.
    EXPECT_EQ(pBlock->GetCrossSection(3), nullptr);
    EXPECT_EQ(pBlock->GetParameters(-1), nullptr);
    EXPECT_EQ(pBlock->GetEccentricity(3, 1), kZero);
    EXPECT_EQ(pBlock->GetEccentricity(0, 7), kZero);

    // Read again: the values are not doubled.
    pBlock->ClearData();
    // ClearData keeps the three records that the parse found, so ReadBlock has to fill them
    // afresh; appending to old values would give the pipe four.
    EXPECT_EQ(pBlock->GetNumCrossSections(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Values(pBlock->GetParameters(0)), (std::vector<float>{2.5f, 0.5f}));
    EXPECT_EQ(Values(pBlock->GetParameters(1)), (std::vector<float>{1, 2, 3, 4, 5, 6, 7}));

    XJFDirections* pDirections = o.opened.Directions(1);
    ASSERT_NE(pDirections, nullptr);
    ASSERT_TRUE(pDirections->ReadBlock()) << Description(*pDirections);
    EXPECT_EQ(pDirections->GetDirections()[0], XJVector(0, 0, 1));
}

TEST(XjfSectionText, EccentricitiesOfASectionWithoutValues)
{
    // The first record goes from its eccentricities straight to the next %TYPE, which must open a
    // new record and not be taken for the value line.
    OpenedText o("*XJF-1.00\n*CROSSECTIONS 1\n%TYPE BAR\n%ECCENTRICITIES\n0 0 2\n"
                 "%TYPE BAR\n1 2 3 4\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFCrossections* pBlock = o.opened.Sections(1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The array exists and is empty, unlike the null answered for an index out of range.
    EXPECT_EQ(pBlock->GetParameters(0)->GetNumItems(), 0);
    EXPECT_EQ(pBlock->GetEccentricity(0, 0), XJVector(0, 0, 2));
    EXPECT_EQ(Values(pBlock->GetParameters(1)), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_EQ(pBlock->GetEccentricity(0, 1), kZero);
}

TEST(XjfSectionText, ValueCountsAreCheckedOnlyByTheStrictParse)
{
    struct Case
    {
        const char* type;
        const char* values;
        const char* message;
    };
    // Each line has too few or too many values for its type, and the message names the type in
    // capitals even where the file says cone.
    const Case cases[] = {
        {"IORH", "1 2 3 4 5 6",
         "Error in IORH cross section. \n7 values must be provided on the first line."},
        {"PIPE", "1",
         "Error in PIPE cross section. \n2 values must be provided on the first line."},
        {"BOX", "1 2 3 4 5 6 7",
         "Error in BOX cross section. \n6 values must be provided on the first line."},
        {"CYLINDER", "1,2,3,4",
         "Error in CYLINDER cross section. \n5 values must be provided on the first line."},
        {"L", "1", "Error in L cross section. \n6 values must be provided on the first line."},
        {"CHANNEL", "1 2",
         "Error in CHANNEL cross section. \n6 values must be provided on the first line."},
        {"BAR", "1 2 3",
         "Error in BAR cross section. \n4 values must be provided on the first line."},
        {"UNSYMMETRIC_I", "1 2 3 4 5 6 7 8",
         "Error in UNSYMMETRIC_I cross section. \n9 values must be provided on the first line."},
        {"cone", "1 2 3",
         "Error in CONE cross section. \n2 values must be provided on the first line."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.type);
        const std::string file =
            std::string("*XJF-1.00\n*CROSSECTIONS 2\n%TYPE ") + c.type + "\n" + c.values + "\n";
        // The same content goes through both modes: the strict parse refuses it and the quick scan
        // lets it pass, so a quick scan cannot be relied on to find wrong counts.
        OpenedText strict(file, false);
        EXPECT_FALSE(strict.opened.ok);
        const std::string text = Description(strict.opened.parser);
        EXPECT_TRUE(Contains(text, c.message)) << text;
        EXPECT_TRUE(Contains(text, "Block Type: *CROSSECTIONS. ID: 2")) << text;
        OpenedText quick(file, true);
        EXPECT_TRUE(quick.opened.ok) << Description(quick.opened.parser);
    }
    // An unknown type is never checked; the right counts pass.
    OpenedText unknown("*XJF-1.00\n*CROSSECTIONS 2\n%TYPE TUBE\n1\n%TYPE PIPE\n1 2\n"
                       "%ECCENTRICITIES\n1 2 3 4 5 6 7 8 9\n%TYPE NONE\n",
                       false);
    // TUBE has one value and NONE has no value line, and both pass because there is no count to
    // compare with; PIPE has its two. The nine eccentricities show that the count applies to the
    // value line alone.
    ASSERT_TRUE(unknown.opened.ok) << Description(unknown.opened.parser);
    EXPECT_EQ(unknown.opened.Sections(2)->GetType(0), XJF_SECTION_NONE);
}

TEST(XjfSectionText, ValuesBeforeTheFirstTypeAndUnknownDirectives)
{
    OpenedText before("*XJF-1.00\n*CROSSECTIONS 3\n1 2\n%TYPE PIPE\n1 2\n");
    EXPECT_FALSE(before.opened.ok);
    EXPECT_TRUE(Contains(Description(before.opened.parser), "No %TYPE identifier in block"))
        << Description(before.opened.parser);

    // Declared before the instance because the handler is given its address and destruction runs
    // in reverse. The parser in turn is declared after the instance it uses.
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    OpenedText unknown("*XJF-1.00\n*CROSSECTIONS 3\n%TYPE PIPE\n%COLOR 1\n1 2\n", false, &instance);
    ASSERT_TRUE(unknown.opened.ok) << Description(unknown.opened.parser);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "Unknown identifier found in cross section result block."))
        << warnings[0];
    XJFCrossections* pBlock = unknown.opened.Sections(3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    // The line after %COLOR is still read as the section values: an unknown directive does not
    // claim the line that follows, as the known ones do.
    EXPECT_EQ(Values(pBlock->GetParameters(0)), (std::vector<float>{1, 2}));
}

TEST(XjfSectionText, ADirectiveAtTheEndOfTheBlockHasNoValues)
{
    // Shows both ways a block can stop right after a directive: the first is ended by another
    // block, the second by the end of the file. Taking the next line without a check would swallow
    // the head of block 2 in the first case.
    OpenedText o("*XJF-1.00\n*CROSSECTIONS 1\n%TYPE PIPE\n1 2\n%ECCENTRICITIES\n"
                 "*CROSSECTIONS 2\n%TYPE BAR\n1 2 3 4\n%CENTER_YZ\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFCrossections* pFirst = o.opened.Sections(1);
    XJFCrossections* pSecond = o.opened.Sections(2);
    ASSERT_NE(pFirst, nullptr);
    ASSERT_NE(pSecond, nullptr);
    ASSERT_TRUE(pFirst->ReadBlock()) << Description(*pFirst);
    // A directive without numbers counts as not given, so the pipe has no eccentricities rather
    // than zero ones.
    EXPECT_FALSE(pFirst->GetCrossSection(0)->HasEccentricities());
    ASSERT_TRUE(pSecond->ReadBlock()) << Description(*pSecond);
    EXPECT_EQ(Values(pSecond->GetParameters(0)), (std::vector<float>{1, 2, 3, 4}));
    EXPECT_FALSE(pSecond->GetCrossSection(0)->HasOffsets());
}

// ---------------------------------------------------------------------------
// Cross sections, writing

TEST(XjfSectionWrite, TextLayout)
{
    Writer w(kText);
    XJFCrossections block(&w.parser, 3);
    ASSERT_TRUE(block.SetNumCrossSections(3));
    // GetNumItems counts what a parse found and stays 0 for a block built in memory.
    EXPECT_EQ(block.GetNumItems(), 0);
    EXPECT_EQ(block.GetType(0), XJF_SECTION_NONE);
    block.SetType(XJF_SECTION_PIPE, 0);
    block.SetParameters(ToArray({2.5f, 0.25f}), 0);
    // Zero vectors at the end are left out in text, so this writes 1 0 0 alone. For the bar below
    // the third vector is not zero, so the two zero vectors before it must be written to keep its
    // position, nine numbers in all.
    block.SetEccentricities(XJVector(1, 0, 0), kZero, kZero, 0);
    block.SetOffsets(0, 0.0f, 2.0f);
    block.SetType(XJF_SECTION_BAR, 1);
    block.SetParameters(ToArray({1, 2, 3, 4}), 1);
    block.SetEccentricities(kZero, kZero, XJVector(0, 0.5f, 0), 1);
    // Offsets of 0 and 0 equal the default and leave no %CENTER_YZ in the file.
    block.SetOffsets(1, 0.0f, 0.0f);
    EXPECT_FALSE(block.SetType(XJF_SECTION_BOX, 3));
    EXPECT_FALSE(block.SetOffsets(-1, 1.0f, 1.0f));
    ASSERT_TRUE(block.WriteBlock()) << Description(block);
    ASSERT_TRUE(w.Close());
    // The third section was not filled and still gets its %TYPE line, since that line is what
    // makes a record. The blank after the last value of a line belongs to the layout.
    EXPECT_EQ(ReadFile(w.path), "*XJF-1.00\n\n*CROSSECTIONS 3\n"
                                "%TYPE PIPE\n2.5 0.25 \n%ECCENTRICITIES\n1 0 0\n"
                                "%CENTER_YZ\n0 2\n"
                                "%TYPE BAR\n1 2 3 4 \n"
                                "%ECCENTRICITIES\n0 0 0 0 0 0 0 0.5 0\n"
                                "%TYPE NONE\n\n");
}

// Section values and directions of any size read back as written, as every
// other value of a text file; files written with six decimals still read.
TEST(XjfSectionWrite, SmallValuesReadBackAsWritten)
{
    // Six decimals would turn 1.5e-7 and -2.5e-12 into zero, and six significant digits would make
    // 123456.789 into 123457. The comparison after reading is exact, so either loss would show.
    const std::vector<float> values = {1.5e-7f, 0.1f, 123456.789f, -2.5e-12f};
    const XJVector direction(1e-7f, -0.3f, 3.4e10f);
    Writer w(kText);
    XJFCrossections sections(&w.parser, 1);
    ASSERT_TRUE(sections.SetNumCrossSections(1));
    sections.SetType(XJF_SECTION_BOX, 0);
    sections.SetParameters(ToArray(values), 0);
    XJFDirections directions(&w.parser, 2);
    ASSERT_TRUE(directions.SetNumDirections(1));
    directions.SetDirection(direction, 0);
    ASSERT_TRUE(sections.WriteBlock()) << Description(sections);
    ASSERT_TRUE(directions.WriteBlock()) << Description(directions);
    ASSERT_TRUE(w.Close());

    // The quick scan is needed here: a box takes six values and this one has four, which the
    // strict parse would refuse.
    Opened back(w.path, true);
    ASSERT_TRUE(back.ok) << Description(back.parser);
    ASSERT_TRUE(back.Sections(1)->ReadBlock()) << Description(*back.Sections(1));
    EXPECT_EQ(Values(back.Sections(1)->GetParameters(0)), values) << ReadFile(w.path);
    ASSERT_TRUE(back.Directions(2)->ReadBlock()) << Description(*back.Directions(2));
    EXPECT_EQ(back.Directions(2)->GetDirections()[0], direction) << ReadFile(w.path);

    OpenedText old("*XJF-1.00\n\n*CROSSECTIONS 1\n%TYPE PIPE\n2.500000 0.000150 \n\n"
                   "*DIRECTIONS 2\n0.000000 -1.000000 0.250000\n\n");
    ASSERT_TRUE(old.opened.ok) << Description(old.opened.parser);
    ASSERT_TRUE(old.opened.Sections(1)->ReadBlock());
    EXPECT_EQ(Values(old.opened.Sections(1)->GetParameters(0)),
              (std::vector<float>{2.5f, 0.00015f}));
    ASSERT_TRUE(old.opened.Directions(2)->ReadBlock());
    EXPECT_EQ(old.opened.Directions(2)->GetDirections()[0], XJVector(0, -1, 0.25f));
}

TEST(XjfSectionWrite, BinaryLayout)
{
    Writer w(kBinary);
    XJFCrossections block(&w.parser, 3);
    ASSERT_TRUE(block.SetNumCrossSections(2));
    block.SetType(XJF_SECTION_PIPE, 0);
    block.SetParameters(ToArray({2.5f, 0.25f}), 0);
    block.SetEccentricities(XJVector(1, 0, 0), kZero, kZero, 0);
    block.SetOffsets(1, 0.0f, 2.0f);
    ASSERT_TRUE(block.WriteBlock()) << Description(block);
    ASSERT_TRUE(w.Close());
    // Each record starts with five integers: the header size of 20 bytes, the type, the number of
    // values, and a flag each for eccentricities and offsets. The first record goes on with two
    // values and nine eccentricity floats, the second with two offset floats: 20 + 8 + 36 = 64 and
    // 20 + 8 = 28 bytes, 92 together. Unlike in text, the zero vectors at the end are written out.
    // A section without a type is stored as -999.
    const Bytes records = Bytes()
                              .Int(20)
                              .Int(1)
                              .Int(2)
                              .Int(1)
                              .Int(0)
                              .Float(2.5f)
                              .Float(0.25f)
                              .Float(1)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Float(0)
                              .Int(20)
                              .Int(-999)
                              .Int(0)
                              .Int(0)
                              .Int(1)
                              .Float(0)
                              .Float(2);
    const std::string expected = Bytes()
                                     .Header()
                                     .Int(1028)
                                     .Int(3)
                                     .Int(12)
                                     .Int(records.Size())
                                     .Int(2)
                                     .Append(records)
                                     .Int(-999)
                                     .Str();
    EXPECT_EQ(ReadFile(w.path), expected);

    Opened o(w.path, false);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCrossections* pBlock = o.Sections(3);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetEccentricity(0, 0), XJVector(1, 0, 0));
    EXPECT_EQ(pBlock->GetEccentricity(1, 0), kZero);
    EXPECT_EQ(pBlock->GetEccentricity(2, 0), kZero);
    EXPECT_FALSE(pBlock->GetCrossSection(0)->HasOffsets());
    EXPECT_EQ(pBlock->GetType(1), XJF_SECTION_NONE);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetY(1), 0.0f);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetZ(1), 2.0f);
}

TEST(XjfSectionWrite, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(w.created);
        XJFCrossections block(&w.parser, 2);
        // Sections with i % 10 == 9 get no type, for the others i % 9 picks one: 6 is BAR, 9 is
        // NONE, 13 is L. The checks after reading repeat this formula, so both places must change
        // together.
        const int n = 400;
        ASSERT_TRUE(block.SetNumCrossSections(n));
        for (int i = 0; i < n; ++i)
        {
            const int type = i % 10 == 9 ? XJF_SECTION_NONE : i % 9;
            block.SetType(type, i);
            std::vector<float> values;
            for (int k = 0; k < XJFSectionTypeNumValues(type); ++k)
                values.push_back(static_cast<float>(i + k) * 0.5f);
            block.SetParameters(ToArray(values), i);
            // The periods of 3 and 4 for eccentricities and offsets give sections with both, one
            // or neither. The middle vector stays zero, which must not cut off the third one.
            if (i % 3 == 0)
                block.SetEccentricities(XJVector(i, 0, 0), kZero, XJVector(0, 0, 0.25f), i);
            if (i % 4 == 0)
                block.SetOffsets(i, 0.125f * i, -2.0f);
        }
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        // A block without sections must still be written, found by the parse and read as empty.
        XJFCrossections empty(&w.parser, 3);
        ASSERT_TRUE(empty.WriteBlock()) << Description(empty);
        ASSERT_TRUE(w.Close());

        Opened o(w.path, false);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        XJFCrossections* pBlock = o.Sections(2);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetNumItems(), n);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        ASSERT_EQ(pBlock->GetNumCrossSections(), n);
        for (int i = 0; i < n; ++i)
        {
            SCOPED_TRACE(i);
            const int type = i % 10 == 9 ? XJF_SECTION_NONE : i % 9;
            EXPECT_EQ(pBlock->GetType(i), type);
            const std::vector<float> values = Values(pBlock->GetParameters(i));
            ASSERT_EQ(static_cast<int>(values.size()), XJFSectionTypeNumValues(type));
            for (size_t k = 0; k < values.size(); ++k)
                EXPECT_FLOAT_EQ(values[k], static_cast<float>(i + static_cast<int>(k)) * 0.5f);
            // For i = 0 the first vector is itself (0, 0, 0), so zero is expected although
            // eccentricities were set.
            const bool ecc = i % 3 == 0 && i != 0;
            EXPECT_EQ(pBlock->GetEccentricity(0, i), ecc ? XJVector(i, 0, 0) : kZero);
            EXPECT_EQ(pBlock->GetEccentricity(1, i), kZero);
            EXPECT_EQ(pBlock->GetEccentricity(2, i), i % 3 == 0 ? XJVector(0, 0, 0.25f) : kZero);
            // Section 0 has offsets 0 and -2: a single zero must not drop the pair.
            EXPECT_FLOAT_EQ(pBlock->GetOffsetY(i), i % 4 == 0 ? 0.125f * i : 0.0f);
            EXPECT_FLOAT_EQ(pBlock->GetOffsetZ(i), i % 4 == 0 ? -2.0f : 0.0f);
        }
        XJFCrossections* pEmpty = o.Sections(3);
        ASSERT_NE(pEmpty, nullptr);
        EXPECT_EQ(pEmpty->GetNumItems(), 0);
        ASSERT_TRUE(pEmpty->ReadBlock()) << Description(*pEmpty);
        EXPECT_EQ(pEmpty->GetNumCrossSections(), 0);

        // A binary block read again comes back the same.
        pBlock->ClearData();
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        // Section 6 is a bar with four values; reading on top of the old ones would leave eight.
        EXPECT_EQ(Values(pBlock->GetParameters(6)).size(), 4u);
    }
}

// ---------------------------------------------------------------------------
// Cross sections, binary files from elsewhere

TEST(XjfSectionBinary, ShortLongAndUnknownRecords)
{
    // Each record begins with its own header size, and the reader must go by it. The first has 12
    // bytes, so the two flags are missing and count as 0. The second has 24: unknown type 12, one
    // value, no eccentricities, offsets present, and then 77, which is skipped. With a fixed size
    // of 20 the bits of 77 would be read as the value.
    const Bytes records = Bytes()
                              // short header: no eccentricities, no offsets
                              .Int(12)
                              .Int(1)
                              .Int(2)
                              .Float(3)
                              .Float(4)
                              // unknown type code, a header longer than known
                              .Int(24)
                              .Int(12)
                              .Int(1)
                              .Int(0)
                              .Int(1)
                              .Int(77)
                              .Float(5)
                              .Float(6)
                              .Float(7);
    TempFile f(SectionFile(2, records));
    Opened o(f.path, false);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFCrossections* pBlock = o.Sections(1);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumItems(), 2);
    // The binary parse only counts.
    EXPECT_EQ(pBlock->GetNumCrossSections(), 0);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumCrossSections(), 2);
    EXPECT_EQ(pBlock->GetType(0), XJF_SECTION_PIPE);
    EXPECT_EQ(Values(pBlock->GetParameters(0)), (std::vector<float>{3, 4}));
    EXPECT_FALSE(pBlock->GetCrossSection(0)->HasEccentricities());
    EXPECT_FALSE(pBlock->GetCrossSection(0)->HasOffsets());
    EXPECT_EQ(pBlock->GetType(1), XJF_SECTION_NONE);
    EXPECT_EQ(Values(pBlock->GetParameters(1)), (std::vector<float>{5}));
    EXPECT_FLOAT_EQ(pBlock->GetOffsetY(1), 6.0f);
    EXPECT_FLOAT_EQ(pBlock->GetOffsetZ(1), 7.0f);
}

TEST(XjfSectionBinary, CorruptRecordsAreRefused)
{
    struct Case
    {
        const char* name;
        int count;
        Bytes records;
        const char* message;
        // True where the count in the block header is already impossible, which the parse notices;
        // errors inside a record come to light in ReadBlock.
        bool failsParse;
    };
    // Several records promise what they do not hold: a million values, -2 values, or a set
    // eccentricity flag with no bytes behind the header. Header sizes of 8 and 2000 lie on either
    // side of what is accepted. In the last case the first record is whole, so the message must
    // name section 2, counted from 1.
    const Case cases[] = {
        {"count beyond the section", 100000000, Bytes().Int(12).Int(1).Int(0),
         "The counts in the header do not fit the data section.", true},
        {"negative count", -1, Bytes(), "Illegal number of entries.", true},
        {"values beyond the section", 1, Bytes().Int(20).Int(1).Int(1000000).Int(0).Int(0),
         "Cross section 1 does not fit the data section.", false},
        {"negative values", 1, Bytes().Int(20).Int(1).Int(-2).Int(0).Int(0),
         "Cross section 1 does not fit the data section.", false},
        {"eccentricities beyond the section", 1, Bytes().Int(20).Int(1).Int(0).Int(1).Int(0),
         "Cross section 1 does not fit the data section.", false},
        {"record header too small", 1, Bytes().Int(8).Int(1).Int(0), "Illegal header size found.",
         false},
        {"record header too large", 1, Bytes().Int(2000).Int(1).Int(0),
         "Illegal header size found.", false},
        {"second record missing", 2, Bytes().Int(12).Int(1).Int(0).Int(12).Int(1).Int(2),
         "Cross section 2 does not fit the data section.", false},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile f(SectionFile(c.count, c.records));
        Opened o(f.path, true);
        if (c.failsParse)
        {
            EXPECT_FALSE(o.ok);
            EXPECT_TRUE(Contains(Description(o.parser), c.message)) << Description(o.parser);
            continue;
        }
        ASSERT_TRUE(o.ok) << Description(o.parser);
        XJFCrossections* pBlock = o.Sections(1);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_FALSE(pBlock->ReadBlock());
        // A refused block must not pass as read, or callers would take its sections for complete.
        EXPECT_FALSE(pBlock->IsRead());
        EXPECT_TRUE(Contains(Description(*pBlock), c.message)) << Description(*pBlock);
    }

    // A framing error of the block itself.
    const std::string badMarker =
        Bytes().Header().Int(1028).Int(1).Int(12).Int(0).Int(0).Int(5).Str();
    // The block declares no records and no data bytes, so the end marker -999 is due at once, but
    // the file has 5 there.
    TempFile f(badMarker);
    Opened o(f.path, true);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(
        Contains(Description(o.parser), "End of block marker not found at expected position."))
        << Description(o.parser);
}

// ---------------------------------------------------------------------------
// Directions

TEST(XjfDirectionsText, OnlyDataLinesCount)
{
    std::vector<std::string> warnings;
    XJCorvexAPIInstance instance(1);
    instance.SetInfoHandler(new Warnings(&warnings));
    OpenedText o("*XJF-1.00\n*DIRECTIONS 2\n1 0 0\n%NORMALIZED\n0,1,0\n0\tx\t1\n"
                 "*DIRECTIONS 3\n1 1 1\n",
                 true, &instance);
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    // The directive gives one warning and is not counted as a direction, so the two data lines
    // after it get the indices 1 and 2.
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_TRUE(Contains(warnings[0], "Unknown Identifier found in directions block."))
        << warnings[0];
    XJFDirections* pBlock = o.opened.Directions(2);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_EQ(pBlock->GetNumItems(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetNumDirections(), 3);
    EXPECT_EQ(pBlock->GetDirections()[0], XJVector(1, 0, 0));
    EXPECT_EQ(pBlock->GetDirections()[1], XJVector(0, 1, 0));
    EXPECT_EQ(pBlock->GetDirections()[2], XJVector(0, 0, 1));
    pBlock->ClearData();
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetNumDirections(), 3);
    XJFDirections* pNext = o.opened.Directions(3);
    // The next block starts from its own first line even though block 2 was read twice before.
    ASSERT_TRUE(pNext->ReadBlock()) << Description(*pNext);
    ASSERT_EQ(pNext->GetNumDirections(), 1);
    EXPECT_EQ(pNext->GetDirections()[0], XJVector(1, 1, 1));
}

TEST(XjfDirectionsText, WordCountIsCheckedOnlyByTheStrictParse)
{
    // In a quick scan a missing third number counts as 0 and a fourth is ignored, so both lines
    // give (1, 0, 0). The line before them is correct, which shows that the strict check covers
    // later lines too.
    for (const char* line : {"1 0", "1 0 0 0"})
    {
        SCOPED_TRACE(line);
        const std::string file = std::string("*XJF-1.00\n*DIRECTIONS 1\n0 0 1\n") + line + "\n";
        OpenedText strict(file, false);
        EXPECT_FALSE(strict.opened.ok);
        EXPECT_TRUE(Contains(Description(strict.opened.parser),
                             "Error in Direction. \n3 values (x,y,z) must be provided on the "
                             "first line."))
            << Description(strict.opened.parser);
        OpenedText quick(file, true);
        ASSERT_TRUE(quick.opened.ok) << Description(quick.opened.parser);
        XJFDirections* pBlock = quick.opened.Directions(1);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_EQ(pBlock->GetDirections()[1], XJVector(1, 0, 0));
    }
}

TEST(XjfDirectionsText, AnEmptyBlockAtTheEndOfTheFileReadsAsEmpty)
{
    // The file ends right after the head of the block, so there is no line to read; that is an
    // empty block and not an error.
    OpenedText o("*XJF-1.00\n*DIRECTIONS 1\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFDirections* pBlock = o.opened.Directions(1);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(pBlock->GetNumDirections(), 0);
}

TEST(XjfDirectionsWrite, LayoutAndRoundTrip)
{
    {
        Writer w(kText);
        XJFDirections block(&w.parser, 5);
        ASSERT_TRUE(block.SetNumDirections(2));
        EXPECT_EQ(block.GetNumItems(), 0);
        EXPECT_TRUE(block.SetDirection(XJVector(0.5f, -1, 2), 1));
        // Refused, as two directions have the indices 0 and 1; the expected text has no third
        // line.
        EXPECT_FALSE(block.SetDirection(XJVector(1, 1, 1), 2));
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        ASSERT_TRUE(w.Close());
        EXPECT_EQ(ReadFile(w.path), "*XJF-1.00\n\n*DIRECTIONS 5\n0 0 0\n0.5 -1 2\n\n");
    }
    {
        Writer w(kBinary);
        XJFDirections block(&w.parser, 5);
        ASSERT_TRUE(block.SetNumDirections(1));
        block.SetDirection(XJVector(0.5f, -1, 2), 0);
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        ASSERT_TRUE(w.Close());
        // The second 12 is the data size, one direction of three 4-byte floats, and the 1 after it
        // is the count. Directions have no headers of their own, unlike the records of cross
        // sections.
        EXPECT_EQ(ReadFile(w.path), Bytes()
                                        .Header()
                                        .Int(1029)
                                        .Int(5)
                                        .Int(12)
                                        .Int(12)
                                        .Int(1)
                                        .Float(0.5f)
                                        .Float(-1)
                                        .Float(2)
                                        .Int(-999)
                                        .Str());
    }
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        XJFDirections block(&w.parser, 1);
        // In binary form 2000 directions are 24000 bytes of data. Multiples of 0.25 and 0.5 in
        // this range are exact in a float, so the results are compared for equality.
        const int n = 2000;
        ASSERT_TRUE(block.SetNumDirections(n));
        for (int i = 0; i < n; ++i)
            block.SetDirection(XJVector(i * 0.25f, -i * 0.5f, 1.0f), i);
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        // An empty block behind a long one must come back empty and not take data from it.
        XJFDirections empty(&w.parser, 2);
        ASSERT_TRUE(empty.WriteBlock()) << Description(empty);
        ASSERT_TRUE(w.Close());

        Opened o(w.path, false);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        XJFDirections* pBlock = o.Directions(1);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetNumItems(), n);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        ASSERT_EQ(pBlock->GetNumDirections(), n);
        for (int i = 0; i < n; ++i)
            ASSERT_EQ(pBlock->GetDirections()[i], XJVector(i * 0.25f, -i * 0.5f, 1.0f)) << i;
        XJFDirections* pEmpty = o.Directions(2);
        ASSERT_NE(pEmpty, nullptr);
        ASSERT_TRUE(pEmpty->ReadBlock()) << Description(*pEmpty);
        EXPECT_EQ(pEmpty->GetNumDirections(), 0);
    }
}

TEST(XjfDirectionsBinary, CountBeyondTheSectionIsRefused)
{
    // The data holds one direction of 12 bytes. A count of 2 is just one too many; 1000000000
    // would need 12000000000 bytes, more than 32 bits can hold, so a product that wraps round must
    // not let it pass; -4 has a message of its own.
    for (int count : {2, 1000000000, -4})
    {
        SCOPED_TRACE(count);
        const std::string file = Bytes()
                                     .Header()
                                     .Int(1029)
                                     .Int(1)
                                     .Int(12)
                                     .Int(12)
                                     .Int(count)
                                     .Float(1)
                                     .Float(2)
                                     .Float(3)
                                     .Int(-999)
                                     .Str();
        TempFile f(file);
        Opened o(f.path, true);
        EXPECT_FALSE(o.ok);
        const std::string text = Description(o.parser);
        EXPECT_TRUE(Contains(text, count < 0 ? "Illegal number of entries."
                                             : "The counts in the header do not fit the data "
                                               "section."))
            << text;
        EXPECT_TRUE(Contains(text, "Block Type: *DIRECTIONS. ID: 1")) << text;
    }
}

} // namespace test_xjf_sections
