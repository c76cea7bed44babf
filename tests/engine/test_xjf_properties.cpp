// Properties blocks: every value type written and read back, the records
// without payload, the context checks and the two block types.
#include "XJOGeometryMath.h"
#include "XJOPropertyGroupAPI.h"
#include "XJORef.h"
#include "XJOValueTypes.h"
#include "XJOXJFParser.h"
#include "XJOXJFPropertiesBlock.h"

#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_properties
{
using namespace XJFTestFiles;

// A group of that type whose target ids are 11, 12, ...
XJRef<XJPropertyGroupAPI> NewGroup(int classType)
{
    // The type has to be set before the loop, because the number of target ids follows from it: a
    // group of type 110 ends up with 11 to 14, one of type 101 with just 11.
    XJRef<XJPropertyGroupAPI> p(new XJPropertyGroupAPI());
    p->SetGroupType(classType);
    for (int i = 0; i < p->GetNumTargetIDs(); ++i)
        p->SetTargetID(i, 11 + i);
    return p;
}

// Keeps a new group alive for the length of a test and offers a plain pointer to it.
struct GroupRef
{
    explicit GroupRef(int classType) : held(NewGroup(classType)), p(held.Get()) {}
    // Must stay declared before p: members are initialised in declaration order, and p is taken
    // from held.
    XJRef<XJPropertyGroupAPI> held;
    XJPropertyGroupAPI* p;
};

TEST(XjfProperties, EveryValueTypeRoundTrips)
{
    // The text form is left out because property blocks refuse it, as the last test checks.
    for (Form form : {kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        GroupRef g(110);
        XJPropertyGroupAPI& in = *g.p;
        XJMatrix4 m;
        // Sixteen different elements, 0 to 7.5 in steps of 0.5, which float holds exactly, so no
        // rounding can blur the comparison.
        for (int k = 0; k < 16; ++k)
            m.m[k] = static_cast<float>(k) * 0.5f;
        ASSERT_TRUE(in.SetInt(1, -7, false));
        ASSERT_TRUE(in.SetFloat(2, 2.5f, false));
        ASSERT_TRUE(in.SetBool(3, 1, false));
        ASSERT_TRUE(in.SetVector(4, XJVector(1, 2, 3), false));
        ASSERT_TRUE(in.SetMatrix(5, m, false));
        ASSERT_TRUE(in.SetString(6, "abc", false));
        ASSERT_TRUE(in.SetColor(7, XJColor(255, 128, 0), false));
        ASSERT_TRUE(in.SetResultID(8, XJResultID(40, 2), false));
        ASSERT_TRUE(in.SetColorRGBA(9, XJColorRGBA(0.1f, 0.2f, 0.3f, 0.4f), false));
        ASSERT_TRUE(in.SetPartItem(10, XJPartItem(1, 2, 3, 4, 5, 6), false));
        // This adds a value instead of replacing the first one, so ten ids give eleven values.
        // Looking up id 1 later still yields -7, the first of the two.
        ASSERT_TRUE(in.SetInt(1, 9, false));  // a second value of the same id

        Writer w(form);
        XJFPropertiesBlock block(&w.parser, 8);
        ASSERT_TRUE(block.WritePropertiesBlock(&in)) << Description(block);
        // The file is read back from disk, so the writer has to be closed first.
        ASSERT_TRUE(w.Close());
        ParsedFile f(ReadFile(w.path));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 8);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetNumItems(), 11);
        // Before ReadBlock the item count and class type are already known from parsing, but the
        // context is not. The same text gains its context line after the read.
        const std::string before = ~pBlock->GetInfoText();
        EXPECT_FALSE(Contains(before, "Context"));
        EXPECT_TRUE(Contains(before, "(ID: 110)")) << before;
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        const XJPropertyGroupAPI& out = *pBlock->GetPropertyGroup();
        EXPECT_EQ(out.GetGroupType(), 110);
        // The group read back carries the id of the block, 8, which was given to the block and not
        // to the source group.
        EXPECT_EQ(out.GetId(), 8);
        EXPECT_EQ(Items(out.GetTargetIDs()), (std::vector<int>{11, 12, 13, 14}));
        ASSERT_EQ(out.GetNumValues(), 11);
        // Comparing by index also pins the order of the values. The text form lets one loop cover
        // all the types.
        for (int i = 0; i < 11; ++i)
        {
            SCOPED_TRACE(i);
            EXPECT_EQ(out.GetValue(i)->GetId(), in.GetValue(i)->GetId());
            EXPECT_EQ(out.GetValue(i)->GetType(), in.GetValue(i)->GetType());
            EXPECT_STREQ(~out.GetValue(i)->GetAsText(), ~in.GetValue(i)->GetAsText());
        }
        EXPECT_EQ(out.GetInt(1, 0), -7);
        EXPECT_STREQ(~out.GetString(6, ""), "abc");
        EXPECT_TRUE(out.GetColor(7, XJColor()) == XJColor(255, 128, 0));
        EXPECT_TRUE(out.GetPartItem(10, XJPartItem()) == XJPartItem(1, 2, 3, 4, 5, 6));
        EXPECT_TRUE(Contains(~pBlock->GetInfoText(), "\nContext: [0]:11  [1]:12  "));
        // Freed, the block keeps its class type and reads again.
        pBlock->FreeBlock();
        EXPECT_EQ(pBlock->GetPropertyGroup()->GetNumValues(), 0);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_EQ(pBlock->GetPropertyGroup()->GetNumValues(), 11);
    }
}

// Pins the exact bytes of a block, then reads them back. The raw and pointer values are written as
// bare record headers and dropped on reading, so five records yield three values.
TEST(XjfProperties, BinaryLayoutOfStringColourRawAndPointer)
{
    GroupRef g(101);
    ASSERT_TRUE(g.p->SetString(6, "abc", false));
    ASSERT_TRUE(g.p->SetColor(7, XJColor(255, 128, 0), false));
    const char raw[10] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
    ASSERT_TRUE(g.p->AddValue(20, false)->SetRaw(raw, 10, XJPropertyValue::kRaw));
    ASSERT_TRUE(g.p->SetPointer(21, g.p, false));
    ASSERT_TRUE(g.p->SetInt(22, 5, false));
    Writer w(kBinary);
    XJFPropertiesBlock block(&w.parser, 3);
    ASSERT_TRUE(block.WritePropertiesBlock(g.p)) << Description(block);
    // This has to wait until the block is written. Left in place, the group would keep a reference
    // to itself and outlive the test.
    g.p->RemoveAllValues();  // the pointer value holds the group itself
    ASSERT_TRUE(w.Close());
    Bytes expected;
    // The section size adds up to 108: 8 for the context count and one target id, then 20 for the
    // string, 28 for the colour, 16 each for raw and pointer, and 20 for the int. The closing -999
    // is not counted.
    expected.Int(1030).Int(3).Int(20).Int(8 + 16 + 4 + 16 + 12 + 16 + 16 + 16 + 4);
    expected.Int(101).Int(5).Int(8).Int(1).Int(11);
    // A record starts with four ints: its header size 16, the value size, the id and the type. The
    // length 4 takes in the terminating zero of "abc".
    expected.Int(16).Int(4).Int(6).Int(6).Raw(std::string("abc", 4));
    expected.Int(16).Int(12).Int(7).Int(7).Int(255).Int(128).Int(0);
    // The value size says 10, yet no bytes follow. A reader that skipped ten bytes here would lose
    // its place, which the int 5 at the end would reveal.
    expected.Int(16).Int(10).Int(20).Int(9);
    expected.Int(16).Int(0).Int(21).Int(-1);
    expected.Int(16).Int(4).Int(22).Int(1).Int(5).Int(-999);
    const std::string file = ReadFile(w.path);
    // Without this check a short file would make the subtraction below wrap around, and substr
    // would throw. Only the tail is compared, so the file header is not pinned here.
    ASSERT_GE(file.size(), expected.Str().size());
    EXPECT_EQ(file.substr(file.size() - expected.Str().size()), expected.Str());

    ParsedFile f(file);
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 3);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    const XJPropertyGroupAPI& out = *pBlock->GetPropertyGroup();
    ASSERT_EQ(out.GetNumValues(), 3);
    EXPECT_EQ(out.GetInt(22, 0), 5);
    EXPECT_EQ(out.FindValue(20), nullptr);
}

// Builds a file with a single block of id 1. The section size is measured from the content, while
// context size, context count and value count are written as given, so a test can make them
// contradict the content.
std::string PropertiesFile(int classType, int contextSize, int contexts,
                           const std::vector<int>& targets, const Bytes& values, int numValues,
                           int headerSize = 20)
{
    Bytes section;
    section.Int(contexts).Ints(targets).Append(values);
    Bytes b;
    b.Header().Int(1030).Int(1).Int(headerSize).Int(section.Size()).Int(classType).Int(numValues)
        .Int(contextSize);
    // Sizes above 20 are filled with zero ints; 24 adds one.
    for (int i = 20; i < headerSize; i += 4)
        b.Int(0);
    return b.Append(section).Int(-999).Str();
}

TEST(XjfProperties, BoolWithValueSizeOneIsSkipped)
{
    Bytes values;
    // A record of value size 1 with no payload byte behind it. Consuming a byte would shift the
    // next record, and 42 would not come out.
    values.Int(16).Int(1).Int(3).Int(3);
    values.Int(16).Int(4).Int(1).Int(1).Int(42);
    // Header size 24 makes the reader honour the stated size. Assuming 20, it would take the
    // padding zero for the context count and miss target id 7.
    ParsedFile f(PropertiesFile(101, 8, 1, {7}, values, 2, 24));
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 1);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    ASSERT_EQ(pBlock->GetPropertyGroup()->GetNumValues(), 1);
    EXPECT_EQ(pBlock->GetPropertyGroup()->GetInt(1, 0), 42);
    EXPECT_EQ(pBlock->GetPropertyGroup()->GetTargetID(0), 7);
}

// Some faults stop the parse itself, others surface only in ReadBlock, so each case checks the
// stage that refuses.
TEST(XjfProperties, BadContextsAreRefused)
{
    {
        // Type 110 has four target ids, so its context takes 4 + 4 * 4 = 20 bytes; 16 is refused
        // and the next case, with 20, passes.
        ParsedFile f(PropertiesFile(110, 16, 1, {1, 2, 3, 4}, Bytes(), 0));
        EXPECT_FALSE(f.ok);
        EXPECT_TRUE(Contains(Description(f.parser), "Illegal context size specified"));
    }
    {
        ParsedFile f(PropertiesFile(110, 20, 1, {1, 2, 3, 4}, Bytes(), 0));
        EXPECT_TRUE(f.ok) << Description(f.parser);
    }
    {
        // The context size 8 is right for one target id, so parsing succeeds and the count of 2 is
        // refused on reading.
        ParsedFile f(PropertiesFile(101, 8, 2, {1}, Bytes(), 0));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 1);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_FALSE(pBlock->ReadBlock());
        EXPECT_TRUE(Contains(Description(*pBlock), "One and only one context per group supported."));
    }
    {
        // More value records announced than the section can hold.
        ParsedFile f(PropertiesFile(101, 8, 1, {1}, Bytes(), 1000000));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 1);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_FALSE(pBlock->ReadBlock());
    }
    {
        // A type without target count parses and reads to no values.
        ParsedFile f(PropertiesFile(106, 99, 1, {1}, Bytes(), 0));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 1);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_TRUE(pBlock->IsRead());
        EXPECT_EQ(pBlock->GetPropertyGroup()->GetNumValues(), 0);
    }
}

TEST(XjfProperties, BlockTypeFollowsTheClassType)
{
    struct Case
    {
        int classType;
        int fileType;
    };
    for (const Case& c : {Case{124, 1030}, Case{125, 1036}})
    {
        SCOPED_TRACE(c.classType);
        GroupRef g(c.classType);
        ASSERT_TRUE(g.p->SetInt(1, 3, false));
        Writer w(kBinary);
        XJFPropertiesBlock block(&w.parser, 2);
        ASSERT_TRUE(block.WritePropertiesBlock(g.p)) << Description(block);
        ASSERT_TRUE(w.Close());
        const std::string file = ReadFile(w.path);
        Bytes head;
        head.Header().Int(c.fileType).Int(2);
        // The first 16 characters are left out on both sides; the rest of the file header, the
        // block type and the id must match.
        EXPECT_EQ(file.substr(0, head.Str().size()).substr(16), head.Str().substr(16));
        ParsedFile f(file);
        ASSERT_TRUE(f.ok) << Description(f.parser);
        // The same lookup constant finds the block under either file type.
        XJFPropertiesBlock* pBlock = f.Block<XJFPropertiesBlock>(XJF_BLOCK_PROPERTIES, 2);
        ASSERT_NE(pBlock, nullptr);
        ASSERT_TRUE(pBlock->ReadBlock());
        EXPECT_EQ(pBlock->GetPropertyGroup()->GetGroupType(), c.classType);
    }
}

TEST(XjfProperties, UnsetContextAndTextFilesRefuseToWrite)
{
    GroupRef g(101);
    // Overwrites the 11 that NewGroup stored, leaving the only target id unset.
    g.p->SetTargetID(0, XJPropertyGroupAPI::kUnsetTargetID);
    Writer w(kBinary);
    XJFPropertiesBlock block(&w.parser, 1);
    EXPECT_FALSE(block.WritePropertiesBlock(g.p));
    EXPECT_TRUE(Contains(Description(block), "Property block (class: 101) has an illegal context"));

    Writer text(kText);
    XJFPropertiesBlock t(&text.parser, 1);
    // This group has a valid context, so the refusal can only come from the text form.
    GroupRef ok(101);
    EXPECT_FALSE(t.WritePropertiesBlock(ok.p));
    EXPECT_TRUE(Contains(Description(t), "ASCII Settings not supported"));

    ParsedFile f("*XJF-1.00\n*PROPERTIES 1\n\n");
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(Contains(Description(f.parser), "ASCII Settings not supported"));
}

} // namespace test_xjf_properties
