/*
 * Checks how set blocks and element-property blocks are made, built in memory, written, parsed and
 * read back, in text, binary and compressed form. A written block goes through a Writer that must
 * be closed before its file is opened again. Reading has two passes: opening a file parses it,
 * which gives names, IDs and the list of item blocks, and ReadBlock on a block then loads the
 * values. The tests therefore look at a block both before and after ReadBlock. Hand-made texts and
 * byte strings cover input that the writer does not produce, such as bad counts and missing
 * directives.
 */
#include "XJOXJFBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFSectionBlocks.h"
#include "XJOXJFSetBlocks.h"
#include "XJFTestFiles.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_sets
{

namespace XjfSetsTest
{
using namespace XJFTestFiles;

// Parses a file as soon as it is constructed, so a test checks ok first and then asks for blocks.
// Pointers from Block are not released by the tests and are used only while this object is alive.
struct Opened
{
    explicit Opened(const std::string& path, bool quickScan = true) : parser(nullptr, path.c_str())
    {
        // The mode has to be set before ParseFile. With quickScan false the parse also checks
        // references between blocks, for example the element block that an element-property block
        // names.
        parser.SetQuickScan(quickScan);
        ok = parser.ParseFile(nullptr);
    }
    // Finds a block by type and ID together; two blocks may share an ID if their types differ.
    template <class T> T* Block(int type, int id)
    {
        // A block that is not found and a block of another class both come back as null, so one
        // null check in a test covers both.
        return dynamic_cast<T*>(parser.FindBlock(type, id));
    }
    XJFParser parser;
    bool ok;
};

// Puts the given content into a temporary file and parses it, for tests that state their input as
// text.
struct OpenedText
{
    explicit OpenedText(const std::string& content, bool quickScan = true)
        : file(content), opened(file.path, quickScan)
    {
    }
    XJFSetBlock* Set(int id) { return opened.Block<XJFSetBlock>(XJF_BLOCK_SET, id); }
    XJFElementPropertiesBlock* Properties(int id)
    {
        return opened.Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, id);
    }
    // Members are constructed in this order and destroyed in reverse. The file thus exists before
    // the parser opens it and outlives the parser; swapping the two would hand opened a path that
    // is not yet set.
    TempFile file;
    Opened opened;
};

// Copies the values one by one, keeping order and duplicates: {3, 1, 2} gives an array of 3, 1, 2.
XJIntArray ToArray(const std::vector<int>& values)
{
    XJIntArray array;
    for (int v : values)
        array.Add(v);
    return array;
}
} // namespace XjfSetsTest

using namespace XjfSetsTest;

// ---------------------------------------------------------------------------
// The factory

TEST(XjfSetFactory, MakesTheBlocksOfItsTypesOnly)
{
    XJFParser parser;
    // The four types this factory knows. Each must give an object of its own class that carries
    // the type, ID and parser passed in.
    const int types[4] = {XJF_BLOCK_SET, XJF_BLOCK_ELEMENTPROPERTIES, XJF_BLOCK_CROSSECTIONS,
                          XJF_BLOCK_DIRECTIONS};
    for (int type : types)
    {
        XJFBlock* pBlock = nullptr;
        ASSERT_TRUE(XJFCreateSetBlock(&parser, type, 17, &pBlock));
        ASSERT_NE(pBlock, nullptr);
        EXPECT_EQ(pBlock->GetType(), type);
        EXPECT_EQ(pBlock->GetID(), 17);
        EXPECT_EQ(pBlock->GetParser(), &parser);
        const bool rightClass =
            type == XJF_BLOCK_SET ? dynamic_cast<XJFSetBlock*>(pBlock) != nullptr
            : type == XJF_BLOCK_ELEMENTPROPERTIES
                ? dynamic_cast<XJFElementPropertiesBlock*>(pBlock) != nullptr
            : type == XJF_BLOCK_CROSSECTIONS ? dynamic_cast<XJFCrossections*>(pBlock) != nullptr
                                             : dynamic_cast<XJFDirections*>(pBlock) != nullptr;
        EXPECT_TRUE(rightClass) << type;
        // The caller holds what the factory made and gives it up through Release, not delete.
        pBlock->Release();
    }
    // Node, element and property blocks are refused here, as are the state-info and unknown types.
    for (int type : {XJF_BLOCK_NODES, XJF_BLOCK_ELEMENTS, XJF_BLOCK_PROPERTIES,
                     XJF_BLOCK_CORVEXSTATEINFO, XJF_BLOCK_UNKNOWN})
    {
        // The pointer starts out non-null on purpose: only then does the null check below show
        // that a refusing factory clears its output. The odd address is compared and not
        // dereferenced.
        XJFBlock* pBlock = reinterpret_cast<XJFBlock*>(&parser);
        EXPECT_FALSE(XJFCreateSetBlock(&parser, type, 1, &pBlock)) << type;
        EXPECT_EQ(pBlock, nullptr);
    }
}

// ---------------------------------------------------------------------------
// Set blocks, text

TEST(XjfSetText, DirectivesItemBlocksAndZeroBasedIndices)
{
    // Text after the closing quote of the name is dropped, and an unknown directive is passed over
    // without ending the parse. Set 4 follows directly, to show that the data of set 3 stops at
    // the next block line.
    OpenedText o("*XJF-1.00\n*SET 3\n%NAME \"Left wing\" ignored\n%SET_ID 12\n%GEOMETRY_ID 4\n"
                 "%ELEMENT_SET\n%MAP_ITEM_INDICES\n%BLOCK #7\n1\n2\n3\n%BLOCK #9\n10\n"
                 "%UNKNOWN_DIRECTIVE 5\n*SET 4\n%BLOCK #1\n5\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFSetBlock* pSet = o.Set(3);
    ASSERT_NE(pSet, nullptr);
    EXPECT_EQ(pSet->GetSetID(), 12);
    EXPECT_STREQ(~pSet->GetName(), "Left wing");
    EXPECT_EQ(pSet->GetGeometryID(), 4);
    // %ELEMENT_SET gives item type 4.
    EXPECT_EQ(pSet->GetItemType(), 4);
    EXPECT_FALSE(pSet->GetMapItemIDs());
    // The item blocks and their IDs are already listed after the parse, while their items are
    // still unread. An index past the end gives null, as item block 2 shows.
    ASSERT_EQ(pSet->GetNumItemBlocks(), 2);
    EXPECT_EQ(pSet->GetItemBlock(0)->GetBlockID(), 7);
    EXPECT_EQ(pSet->GetItemBlock(1)->GetBlockID(), 9);
    EXPECT_EQ(pSet->GetItemBlock(2), nullptr);
    // The count is not known before the items are read.
    EXPECT_EQ(pSet->GetNumItems(), INT_MAX);

    ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
    EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Items(pSet->GetItemBlock(1)->GetItems()), (std::vector<int>{9}));
    EXPECT_EQ(pSet->GetNumItems(), 4);
    EXPECT_EQ(pSet->GetTotalNumItems(), 4);

    // The next block starts where this one ends.
    XJFSetBlock* pNext = o.Set(4);
    ASSERT_NE(pNext, nullptr);
    ASSERT_TRUE(pNext->ReadBlock()) << Description(*pNext);
    EXPECT_EQ(Items(pNext->GetItemBlock(0)->GetItems()), (std::vector<int>{4}));
}

TEST(XjfSetText, StatedTotalAndIDMapping)
{
    // The stated total of 7 disagrees with the four data lines. The stated number wins both before
    // and after the read, and the mismatch is no error.
    OpenedText o("*XJF-1.00\n*SET 1\n%TOTAL_NUM_ITEMS 7\n%MAP_ITEM_IDS\n%BLOCK #2\n101\n0\n"
                 "-5\nxyz\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFSetBlock* pSet = o.Set(1);
    ASSERT_NE(pSet, nullptr);
    EXPECT_TRUE(pSet->GetMapItemIDs());
    // Set ID and geometry ID are -1 when the text has no directive for them.
    EXPECT_EQ(pSet->GetSetID(), -1);
    EXPECT_EQ(pSet->GetGeometryID(), -1);
    EXPECT_EQ(pSet->GetNumItems(), 7);
    ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
    EXPECT_EQ(pSet->GetNumItems(), 7);
    // IDs are kept as they stand; a line that is no number reads as 0.
    EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), (std::vector<int>{101, 0, -5, 0}));
}

// The ID is taken only from a number marked with a hash. "%BLOCK 5" is still accepted as an item
// block line, but its ID is 0 and not 5.
TEST(XjfSetText, BlockLineWithoutHashNamesBlockZero)
{
    OpenedText o("*XJF-1.00\n*SET 1\n%BLOCK 5\n1\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFSetBlock* pSet = o.Set(1);
    ASSERT_NE(pSet, nullptr);
    ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
    EXPECT_EQ(pSet->GetItemBlock(0)->GetBlockID(), 0);
}

// A data line needs an item block to belong to. The 5 after %SET_ID has none, so the parse itself
// fails, before any ReadBlock, and the message names the set by type and ID.
TEST(XjfSetText, DataBeforeTheFirstBlockFailsTheParse)
{
    OpenedText o("*XJF-1.00\n*SET 2\n%SET_ID 1\n5\n%BLOCK #1\n1\n");
    EXPECT_FALSE(o.opened.ok);
    const std::string text = Description(o.opened.parser);
    EXPECT_TRUE(Contains(text, "SetBlock has data before the first %BLOCK identifier.")) << text;
    EXPECT_TRUE(Contains(text, "Block Type: *SET. ID: 2")) << text;
}

// The parse counts both %BLOCK lines and so lists two item blocks. In the read, the second line
// comes before any data and puts its ID on item block 0, which ends up as 6 instead of 4. The
// second item block gets no values, and the read fails.
TEST(XjfSetText, LeadingBlockLinesWithoutDataShareTheFirstItemBlock)
{
    OpenedText o("*XJF-1.00\n*SET 1\n%BLOCK #4\n%BLOCK #6\n1\n2\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFSetBlock* pSet = o.Set(1);
    ASSERT_NE(pSet, nullptr);
    ASSERT_EQ(pSet->GetNumItemBlocks(), 2);
    EXPECT_FALSE(pSet->ReadBlock());
    // A failed read leaves the block marked as unread.
    EXPECT_FALSE(pSet->IsRead());
    EXPECT_EQ(pSet->GetItemBlock(0)->GetBlockID(), 6);
    const std::string text = Description(*pSet);
    EXPECT_TRUE(Contains(text, "No values in block. Cannot read block")) << text;
}

// The outcome for an item block without data depends on the mapping: with indices the read fails
// with code 1007, with IDs it succeeds and the item block has zero items. The parse accepts both.
TEST(XjfSetText, IndexSetWithAnEmptyItemBlockIsInconsistent)
{
    OpenedText o("*XJF-1.00\n*SET 1\n%BLOCK #4\n1\n%BLOCK #6\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFSetBlock* pSet = o.Set(1);
    ASSERT_NE(pSet, nullptr);
    EXPECT_FALSE(pSet->ReadBlock());
    EXPECT_FALSE(pSet->IsRead());
    EXPECT_EQ(pSet->GetErrorCode(), 1007);
    EXPECT_TRUE(Contains(Description(*pSet), "Internal XJF Error!")) << Description(*pSet);

    // With IDs an empty item block is just empty.
    OpenedText ids("*XJF-1.00\n*SET 1\n%MAP_ITEM_IDS\n%BLOCK #4\n1\n%BLOCK #6\n");
    ASSERT_TRUE(ids.opened.ok);
    ASSERT_TRUE(ids.Set(1)->ReadBlock()) << Description(*ids.Set(1));
    // The empty item block stays in the list with its own ID, so the positions of the item blocks
    // match the %BLOCK lines.
    EXPECT_EQ(ids.Set(1)->GetItemBlock(1)->GetNumItems(), 0);
    EXPECT_EQ(ids.Set(1)->GetItemBlock(1)->GetBlockID(), 6);
}

// ClearData drops the items and the read state but keeps what the parse found, that is the item
// blocks and their IDs. This is why a second ReadBlock works without another parse.
TEST(XjfSetText, ClearDataKeepsTheItemBlocksAndReadsAgain)
{
    OpenedText o("*XJF-1.00\n*SET 1\n%BLOCK #4\n3\n4\n%BLOCK #5\n8\n");
    ASSERT_TRUE(o.opened.ok);
    XJFSetBlock* pSet = o.Set(1);
    ASSERT_TRUE(pSet->ReadBlock());
    pSet->ClearData();
    EXPECT_FALSE(pSet->IsRead());
    ASSERT_EQ(pSet->GetNumItemBlocks(), 2);
    EXPECT_EQ(pSet->GetItemBlock(0)->GetNumItems(), 0);
    EXPECT_EQ(pSet->GetItemBlock(1)->GetBlockID(), 5);
    // Without a stated total the count is unknown again once the items are gone, so it goes back
    // to INT_MAX and not to 0.
    EXPECT_EQ(pSet->GetNumItems(), INT_MAX);
    ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
    // The second read must start from empty item blocks and shift each number once: 3 and 4 give 2
    // and 3 again.
    EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), (std::vector<int>{2, 3}));
    EXPECT_EQ(Items(pSet->GetItemBlock(1)->GetItems()), (std::vector<int>{7}));
}

// ---------------------------------------------------------------------------
// Set blocks, building and writing

TEST(XjfSetBuild, AddItemsGroupsByElementBlock)
{
    XJFParser parser;
    XJFSetBlock set(&parser, 1);
    const int first[2] = {5, 6};
    const int second[1] = {1};
    // Items are grouped by the element block ID, the last argument. The later AddItem for ID 10
    // joins the first item block, giving 5, 6, 7, and does not open a third one.
    EXPECT_TRUE(set.AddItems(first, 2, 10));
    EXPECT_TRUE(set.AddItems(second, 1, 20));
    EXPECT_TRUE(set.AddItem(7, 10));
    ASSERT_EQ(set.GetNumItemBlocks(), 2);
    EXPECT_EQ(set.GetItemBlock(0)->GetBlockID(), 10);
    EXPECT_EQ(Items(set.GetItemBlock(0)->GetItems()), (std::vector<int>{5, 6, 7}));
    EXPECT_EQ(Items(set.GetItemBlock(1)->GetItems()), (std::vector<int>{1}));
    // A block made in memory counts what it holds.
    EXPECT_EQ(set.GetNumItems(), 4);
    // A null array with a positive count and a negative count are both refused. Neither leaves
    // anything behind: the next item block added gets position 2, and the total goes from 4 to 5.
    EXPECT_FALSE(set.AddItems(nullptr, 2, 10));
    EXPECT_FALSE(set.AddItems(first, -1, 10));

    EXPECT_TRUE(set.SetItemType(4));
    // A refused item type leaves the earlier one in place.
    EXPECT_FALSE(set.SetItemType(3));
    EXPECT_EQ(set.GetItemType(), 4);

    // AddItemBlock keeps this very object and not a copy, as the pointer comparison shows. The
    // test does not delete it after handing it over.
    XJFSetItemBlock* pOwn = new XJFSetItemBlock(30);
    pOwn->m_items.Add(2);
    EXPECT_TRUE(set.AddItemBlock(pOwn));
    EXPECT_EQ(set.GetItemBlock(2), pOwn);
    EXPECT_EQ(set.GetNumItems(), 5);
}

// A set needs at least one item block to be written. The failed write puts no partial block into
// the file, so a later search finds no set block there.
TEST(XjfSetWrite, WithoutItemBlocksNothingIsWritten)
{
    for (Form form : {kText, kBinary})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(w.created);
        XJFSetBlock set(&w.parser, 1);
        EXPECT_FALSE(set.WriteBlock());
        EXPECT_EQ(set.GetErrorCode(), 1200);
        EXPECT_TRUE(Contains(Description(set), "No item blocks in block")) << Description(set);
        ASSERT_TRUE(w.Close());
        Opened o(w.path);
        EXPECT_EQ(o.parser.GetNumBlocks(XJF_BLOCK_SET), 0);
    }
}

TEST(XjfSetWrite, TextLinesAreOneBasedIndices)
{
    Writer w(kText);
    XJFSetBlock set(&w.parser, 2);
    set.SetSetID(8);
    set.SetName("Flange");
    set.SetGeometryID(3);
    const int items[3] = {0, 1, 2};
    ASSERT_TRUE(set.AddItems(items, 3, 6));
    ASSERT_TRUE(set.WriteBlock()) << Description(set);
    ASSERT_TRUE(w.Close());
    // The whole file is compared, so the order of the directives and the blank lines count too:
    // one after the file header and one behind the block.
    EXPECT_EQ(ReadFile(w.path), "*XJF-1.00\n\n*SET 2\n%NAME \"Flange\"\n%SET_ID 8\n"
                                "%GEOMETRY_ID 3\n%TOTAL_NUM_ITEMS 3\n%ELEMENT_SET\n"
                                "%MAP_ITEM_INDICES\n%BLOCK #6\n1\n2\n3\n\n");
}

// Fixes the binary form word by word. The header size is 112: the fields after the data size take
// 4 + 80 + 5 * 4 = 104 bytes, and 8 more are counted. The data size is 24: an item header of 12
// bytes (its own size, block ID, item count) and three items of 4 bytes. The items are 1-based
// here as in text.
TEST(XjfSetWrite, BinaryLayout)
{
    Writer w(kBinary);
    XJFSetBlock set(&w.parser, 2);
    set.SetSetID(8);
    set.SetName("Flange");
    set.SetGeometryID(3);
    const int items[3] = {0, 1, 2};
    ASSERT_TRUE(set.AddItems(items, 3, 6));
    ASSERT_TRUE(set.WriteBlock()) << Description(set);
    ASSERT_TRUE(w.Close());
    const std::string expected = Bytes()
                                     .Header()
                                     .Int(1033)
                                     .Int(2)
                                     .Int(112)
                                     .Int(24)
                                     .Int(8)
                                     .C80("Flange")
                                     .Int(4)
                                     .Int(0)
                                     .Int(1)
                                     .Int(3)
                                     .Int(3)
                                     .Int(12)
                                     .Int(6)
                                     .Int(3)
                                     .Int(1)
                                     .Int(2)
                                     .Int(3)
                                     .Int(-999)
                                     .Str();
    EXPECT_EQ(ReadFile(w.path), expected);
}

// Writes two sets in each form and mapping and reads them back. The first has 3002 items in two
// item blocks, so the data is long enough to show errors in lengths or offsets.
TEST(XjfSetWrite, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        for (bool mapIDs : {false, true})
        {
            SCOPED_TRACE(std::string(FormName(form)) + (mapIDs ? " ids" : " indices"));
            Writer w(form);
            ASSERT_TRUE(w.created);
            XJFSetBlock set(&w.parser, 5);
            set.SetSetID(11);
            set.SetName("A rather long set name that still fits");
            set.SetGeometryID(2);
            set.SetMapItemIDs(mapIDs);
            std::vector<int> big;
            for (int i = 0; i < 3000; ++i)
                big.push_back(i * 3);
            ASSERT_TRUE(set.AddItems(big.data(), static_cast<int>(big.size()), 1));
            // INT_MAX and 0 are the edge values. In index mode the shift to 1-based takes INT_MAX
            // out of the int range, and it still has to come back unchanged.
            const int few[2] = {INT_MAX, 0};
            ASSERT_TRUE(set.AddItems(few, 2, 4));
            ASSERT_TRUE(set.WriteBlock()) << Description(set);
            // A second block behind it shows where the first one ends.
            XJFSetBlock other(&w.parser, 6);
            ASSERT_TRUE(other.AddItem(3, 9));
            ASSERT_TRUE(other.WriteBlock()) << Description(other);
            ASSERT_TRUE(w.Close());

            // This is the strict parse. It passes although the file has no element blocks 1 and 4,
            // so a set is not tied to the presence of the element blocks it names.
            Opened o(w.path, false);
            ASSERT_TRUE(o.ok) << Description(o.parser);
            XJFSetBlock* pSet = o.Block<XJFSetBlock>(XJF_BLOCK_SET, 5);
            ASSERT_NE(pSet, nullptr);
            EXPECT_EQ(pSet->GetSetID(), 11);
            EXPECT_STREQ(~pSet->GetName(), "A rather long set name that still fits");
            EXPECT_EQ(pSet->GetGeometryID(), 2);
            EXPECT_EQ(pSet->GetMapItemIDs(), mapIDs);
            // The written total is stated in the file.
            EXPECT_EQ(pSet->GetNumItems(), 3002);
            ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
            ASSERT_EQ(pSet->GetNumItemBlocks(), 2);
            EXPECT_EQ(pSet->GetItemBlock(0)->GetBlockID(), 1);
            EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), big);
            EXPECT_EQ(pSet->GetItemBlock(1)->GetBlockID(), 4);
            EXPECT_EQ(Items(pSet->GetItemBlock(1)->GetItems()), (std::vector<int>{INT_MAX, 0}));
            XJFSetBlock* pOther = o.Block<XJFSetBlock>(XJF_BLOCK_SET, 6);
            ASSERT_NE(pOther, nullptr);
            ASSERT_TRUE(pOther->ReadBlock()) << Description(*pOther);
            EXPECT_EQ(Items(pOther->GetItemBlock(0)->GetItems()), (std::vector<int>{3}));

            // Read again after ClearData.
            pSet->ClearData();
            // Set 6 was read in between, so this read has to find the data of set 5 by itself and
            // cannot go on from the last file position.
            ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
            EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), big);
        }
    }
}

// ---------------------------------------------------------------------------
// Set blocks, binary files from elsewhere

TEST(XjfSetBinary, LargerHeadersAndItemHeadersAreSkipped)
{
    // Both size fields are larger than the known layout: the header has 116 bytes instead of 112,
    // and the first item header 16 instead of 12. A reader has to step by the stated sizes;
    // otherwise 777 or 555 would be taken for data. The data size is 20 + 20 = 40.
    const std::string file = Bytes()
                                 .Header()
                                 .Int(1033)
                                 .Int(1)
                                 .Int(116)
                                 .Int(40)
                                 .Int(3)
                                 .C80("  Padded  ")
                                 .Int(4)
                                 .Int(0)
                                 .Int(2)
                                 .Int(-1)
                                 .Int(0)
                                 .Int(777) // extra header word
                                 .Int(16)
                                 .Int(8)
                                 .Int(1)
                                 .Int(555) // extra item header word
                                 .Int(5)
                                 .Int(12)
                                 .Int(9)
                                 .Int(2)
                                 .Int(1)
                                 .Int(2)
                                 .Int(-999)
                                 .Str();
    TempFile f(file);
    Opened o(f.path);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFSetBlock* pSet = o.Block<XJFSetBlock>(XJF_BLOCK_SET, 1);
    ASSERT_NE(pSet, nullptr);
    // Blanks around a binary name are stripped.
    EXPECT_STREQ(~pSet->GetName(), "Padded");
    EXPECT_EQ(pSet->GetSetID(), 3);
    ASSERT_EQ(pSet->GetNumItemBlocks(), 2);
    EXPECT_EQ(pSet->GetItemBlock(0)->GetBlockID(), 8);
    EXPECT_EQ(pSet->GetItemBlock(1)->GetBlockID(), 9);
    // This header gives no usable total, so the count is unknown until the items are read.
    EXPECT_EQ(pSet->GetNumItems(), INT_MAX);
    ASSERT_TRUE(pSet->ReadBlock()) << Description(*pSet);
    EXPECT_EQ(Items(pSet->GetItemBlock(0)->GetItems()), (std::vector<int>{4}));
    EXPECT_EQ(Items(pSet->GetItemBlock(1)->GetItems()), (std::vector<int>{0, 1}));
    EXPECT_EQ(pSet->GetNumItems(), 3);
}

// Each file breaks one size or count and must be turned down by the parse, even in quick scan. The
// reader thus checks a number against the section before it relies on it.
TEST(XjfSetBinary, CorruptCountsAreRefused)
{
    // The message is a fragment looked for in the parser's error description, which tells which
    // check stopped the parse.
    struct Case
    {
        const char* name;
        std::string file;
        const char* message;
    };
    // Returns the builder and not a string, so that each case can append its own data words and
    // the end mark.
    auto head = [](int headerSize, int dataSize, int numItemBlocks)
    {
        return Bytes()
            .Header()
            .Int(1033)
            .Int(1)
            .Int(headerSize)
            .Int(dataSize)
            .Int(1)
            .C80("s")
            .Int(4)
            .Int(0)
            .Int(numItemBlocks)
            .Int(1)
            .Int(0);
    };
    // The limits come from the sizes: 200000000 item blocks of at least 12 bytes need 2400000000
    // bytes, which is more than an int can hold, so a check by plain int multiplication could be
    // fooled. A data size of 16 leaves room for one item after the 12-byte item header, so 1000000
    // items do not fit. An item header of 8 bytes cannot cover its three words.
    const Case cases[] = {
        {"header too small", head(100, 0, 0).Int(-999).Str(), "Illegal header size found."},
        {"header too large", head(1028, 0, 0).Int(-999).Str(), "Illegal header size found."},
        {"item blocks beyond the section",
         head(112, 12, 200000000).Int(12).Int(1).Int(0).Int(-999).Str(),
         "The counts in the header do not fit the data section."},
        {"negative item blocks", head(112, 0, -3).Int(-999).Str(),
         "Illegal number of item blocks."},
        {"items beyond the section",
         head(112, 16, 1).Int(12).Int(1).Int(1000000).Int(5).Int(-999).Str(),
         "Item block 1 does not fit the data section."},
        {"negative items", head(112, 16, 1).Int(12).Int(1).Int(-1).Int(5).Int(-999).Str(),
         "Item block 1 does not fit the data section."},
        {"item header too small", head(112, 16, 1).Int(8).Int(1).Int(1).Int(5).Int(-999).Str(),
         "Illegal header size found."},
        {"data size beyond the file",
         head(112, 4000, 1).Int(12).Int(1).Int(1).Int(5).Int(-999).Str(),
         "Error reading data section of a block into memory"},
        {"negative data size", head(112, -8, 0).Int(-999).Str(), "Illegal data size found."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        TempFile f(c.file);
        Opened o(f.path);
        EXPECT_FALSE(o.ok);
        const std::string text = Description(o.parser);
        EXPECT_TRUE(Contains(text, c.message)) << text;
    }
}

// The read pass must not rely on the counts seen by the parse, because the file can change in
// between.
TEST(XjfSetBinary, ItemsChangedBehindTheParseAreCheckedWhenRead)
{
    // The parse pass sees one item; the read pass is given a section whose
    // item count no longer fits.
    const std::string good = Bytes()
                                 .Header()
                                 .Int(1033)
                                 .Int(1)
                                 .Int(112)
                                 .Int(16)
                                 .Int(1)
                                 .C80("s")
                                 .Int(4)
                                 .Int(1)
                                 .Int(1)
                                 .Int(1)
                                 .Int(0)
                                 .Int(12)
                                 .Int(3)
                                 .Int(1)
                                 .Int(42)
                                 .Int(-999)
                                 .Str();
    TempFile f(good);
    Opened o(f.path);
    ASSERT_TRUE(o.ok) << Description(o.parser);
    XJFSetBlock* pSet = o.Block<XJFSetBlock>(XJF_BLOCK_SET, 1);
    ASSERT_NE(pSet, nullptr);
    std::string bad = good;
    // The item count word of the item block.
    const int huge = 1 << 28;
    // The last three words are the item count, the item 42 and the end mark, so the count starts
    // 12 bytes before the end. Replacing 4 bytes by 4 keeps the file size and the position of
    // everything else.
    bad.replace(bad.size() - 12, 4, reinterpret_cast<const char*>(&huge), 4);
    {
        // The inner scope closes the stream, so the new bytes are in the file before ReadBlock
        // runs.
        std::ofstream out(f.path, std::ios::binary);
        out.write(bad.data(), static_cast<std::streamsize>(bad.size()));
    }
    EXPECT_FALSE(pSet->ReadBlock());
    EXPECT_TRUE(Contains(Description(*pSet), "Item block 1 does not fit the data section."))
        << Description(*pSet);
}

// ---------------------------------------------------------------------------
// Element-property blocks

TEST(XjfElementPropertiesText, DirectivesAndLeadingIntegers)
{
    // Only the leading integer of a line counts, so "12 99" gives 12. A line without a number is
    // skipped, unlike in a set block, where it reads as 0; four lines therefore give three IDs.
    OpenedText o("*XJF-1.00\n*ELEMENTPROPERTIES 3\n%NAME \"Shell thickness\"\n%ELEMENTS #2\n"
                 "%OTHER 9\n11\n12 99\nnot a number\n-4\n");
    ASSERT_TRUE(o.opened.ok) << Description(o.opened.parser);
    XJFElementPropertiesBlock* pBlock = o.Properties(3);
    ASSERT_NE(pBlock, nullptr);
    EXPECT_STREQ(~pBlock->GetName(), "Shell thickness");
    EXPECT_EQ(pBlock->GetElementBlockID(), 2);
    EXPECT_EQ(pBlock->GetNumItems(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Items(pBlock->GetPropertyIDs()), (std::vector<int>{11, 12, -4}));
    pBlock->ClearData();
    EXPECT_EQ(pBlock->GetPropertyIDs().GetNumItems(), 0);
    // The count comes from the parse and survives ClearData, while the array of IDs is emptied. A
    // set without a stated total loses its count in the same situation.
    EXPECT_EQ(pBlock->GetNumItems(), 3);
    ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
    EXPECT_EQ(Items(pBlock->GetPropertyIDs()), (std::vector<int>{11, 12, -4}));
}

// The strict parse wants an element block that is named, that exists and that has as many elements
// as there are property IDs. The quick scan accepts the same files.
TEST(XjfElementPropertiesText, ReferencesAreCheckedByTheStrictParse)
{
    // Gives element block 2 four quads, so a matching property block needs exactly four IDs.
    const std::string model = "*XJF-1.00\n*NODES 1\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n"
                              "*ELEMENTS 2\n%NODES #1\n%QUADS\n1 2 3 4\n1 2 3 4\n1 2 3 4\n"
                              "1 2 3 4\n";
    struct Case
    {
        const char* body;
        const char* message;
    };
    // An element block ID of 0 is treated as if none were given. ID 5 is well formed but absent
    // from the model, and three IDs do not match the four elements.
    const Case cases[] = {
        {"*ELEMENTPROPERTIES 1\n1\n2\n3\n4\n",
         "No element block is specified in *ELEMENTPROPERTIES block."},
        {"*ELEMENTPROPERTIES 1\n%ELEMENTS #0\n1\n2\n3\n4\n",
         "No element block is specified in *ELEMENTPROPERTIES block."},
        {"*ELEMENTPROPERTIES 1\n%ELEMENTS #5\n1\n2\n3\n4\n",
         "Element block (*ELEMENTS) with ID = 5 not found in file"},
        {"*ELEMENTPROPERTIES 1\n%ELEMENTS #2\n1\n2\n3\n",
         "Element block (*ELEMENTS) with ID = 2 has got 4 elements  while element properties "
         "block *ELEMENTPROPERTIES with ID = 1 has got 3 property IDs. These numbers must be "
         "equal."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.body);
        OpenedText strict(model + c.body, false);
        EXPECT_FALSE(strict.opened.ok);
        EXPECT_EQ(strict.opened.parser.GetErrorCode(), 1200);
        const std::string text = Description(strict.opened.parser);
        EXPECT_TRUE(Contains(text, c.message)) << text;
        EXPECT_TRUE(Contains(text, "Block Type: *ELEMENTPROPERTIES. ID: 1")) << text;
        // The quick scan does not look.
        OpenedText quick(model + c.body, true);
        EXPECT_TRUE(quick.opened.ok) << Description(quick.opened.parser);
    }
    // The counterpart with four IDs for four elements shows that the failures above come from the
    // property block and not from the model.
    OpenedText good(model + "*ELEMENTPROPERTIES 1\n%ELEMENTS #2\n1\n2\n3\n4\n", false);
    EXPECT_TRUE(good.opened.ok) << Description(good.opened.parser);
}

// Property IDs are written as they stand, without the shift that set indices get. Two blank lines
// end the block, where a set has one.
TEST(XjfElementPropertiesWrite, TextLayout)
{
    Writer w(kText);
    XJFElementPropertiesBlock block(&w.parser, 4);
    block.SetName("PID");
    block.SetElementBlockID(7);
    ASSERT_TRUE(block.SetPropertyIDs(ToArray({3, 1, 2})));
    EXPECT_EQ(block.GetNumItems(), 3);
    ASSERT_TRUE(block.WriteBlock()) << Description(block);
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(ReadFile(w.path),
              "*XJF-1.00\n\n*ELEMENTPROPERTIES 4\n%NAME \"PID\"\n%ELEMENTS #7\n3\n1\n2\n\n\n");
}

TEST(XjfElementPropertiesWrite, RoundTripInEveryForm)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(w.created);
        XJFElementPropertiesBlock block(&w.parser, 2);
        block.SetName("Material");
        block.SetElementBlockID(5);
        std::vector<int> ids;
        // The IDs run from -3 to 9 and repeat after 13 entries: i = 0 gives -3, i = 1 gives 4, i =
        // 2 gives -2. Negative numbers, zero and duplicates are all valid IDs and must survive
        // each form.
        for (int i = 0; i < 5000; ++i)
            ids.push_back((i * 7) % 13 - 3);
        ASSERT_TRUE(block.SetPropertyIDs(ToArray(ids)));
        ASSERT_TRUE(block.WriteBlock()) << Description(block);
        // Unlike a set without item blocks, a property block without IDs can be written. It comes
        // back with zero items and element block ID -1, the value of a block that was given none.
        XJFElementPropertiesBlock empty(&w.parser, 3);
        ASSERT_TRUE(empty.WriteBlock()) << Description(empty);
        ASSERT_TRUE(w.Close());

        Opened o(w.path);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        auto* pBlock = o.Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 2);
        ASSERT_NE(pBlock, nullptr);
        EXPECT_STREQ(~pBlock->GetName(), "Material");
        EXPECT_EQ(pBlock->GetElementBlockID(), 5);
        EXPECT_EQ(pBlock->GetNumItems(), 5000);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_EQ(Items(pBlock->GetPropertyIDs()), ids);
        auto* pEmpty = o.Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 3);
        ASSERT_NE(pEmpty, nullptr);
        EXPECT_EQ(pEmpty->GetNumItems(), 0);
        EXPECT_EQ(pEmpty->GetElementBlockID(), -1);
        ASSERT_TRUE(pEmpty->ReadBlock()) << Description(*pEmpty);
        EXPECT_EQ(pEmpty->GetPropertyIDs().GetNumItems(), 0);
    }
}

// The header claims 100000000 IDs, which would take 400000000 bytes, but the data section has 8.
// The parse must fail on the stated count and not try to load it.
TEST(XjfElementPropertiesBinary, CountBeyondTheSectionIsRefused)
{
    const std::string file = Bytes()
                                 .Header()
                                 .Int(1035)
                                 .Int(1)
                                 .Int(96)
                                 .Int(8)
                                 .Int(100000000)
                                 .Int(2)
                                 .C80("p")
                                 .Int(1)
                                 .Int(2)
                                 .Int(-999)
                                 .Str();
    TempFile f(file);
    Opened o(f.path);
    EXPECT_FALSE(o.ok);
    EXPECT_TRUE(
        Contains(Description(o.parser), "The counts in the header do not fit the data section."))
        << Description(o.parser);
}

TEST(XjfElementPropertiesBinary, StrictParseOfAWrittenModel)
{
    // A binary element block knows its element count only once it is read:
    // the strict parse of a model written by this program must pass.
    for (Form form : {kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        XJFNodeBlock nodes(&w.parser, 1);
        const float xyz[6] = {0, 0, 0, 1, 0, 0};
        ASSERT_TRUE(nodes.SetNodes(xyz, 2, nullptr));
        ASSERT_TRUE(nodes.WriteBlock()) << Description(nodes);
        XJFElementBlock elements(&w.parser, 2);
        elements.SetNodeBlockID(1);
        // Two node indices per beam make three beams, which is the number of property IDs set
        // below.
        const int beams[6] = {0, 1, 1, 0, 0, 1};
        ASSERT_TRUE(elements.AddElements(XJET_Beam, beams, 3, nullptr, -1, -1));
        ASSERT_TRUE(elements.WriteBlock()) << Description(elements);
        XJFElementPropertiesBlock properties(&w.parser, 1);
        properties.SetElementBlockID(2);
        ASSERT_TRUE(properties.SetPropertyIDs(ToArray({4, 5, 6})));
        ASSERT_TRUE(properties.WriteBlock()) << Description(properties);
        ASSERT_TRUE(w.Close());

        // The strict parse finds the element block but cannot compare the counts yet, and an
        // unknown count must not be taken for a mismatch.
        Opened o(w.path, false);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        auto* pBlock = o.Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 1);
        ASSERT_NE(pBlock, nullptr);
        ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
        EXPECT_EQ(Items(pBlock->GetPropertyIDs()), (std::vector<int>{4, 5, 6}));
        // Once the element block is read, its count is compared.
        auto* pElements = o.Block<XJFElementBlock>(XJF_BLOCK_ELEMENTS, 2);
        ASSERT_TRUE(pElements->ReadBlock()) << Description(*pElements);
        // Now three elements stand against three property IDs, so this call does the comparison
        // that the parse had to leave out.
        EXPECT_TRUE(pBlock->ResolveReferences()) << Description(*pBlock);
    }
}

// ---------------------------------------------------------------------------
// All four block kinds read in file order

TEST(XjfSetFile, ReadBlocksWalksEveryBlockInOrder)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        // Several blocks below share ID 1 but have different types, which is enough to tell them
        // apart when they are looked up. The second cross section and direction 0 keep their
        // defaults.
        XJFCrossections sections(&w.parser, 1);
        ASSERT_TRUE(sections.SetNumCrossSections(2));
        sections.SetType(XJF_SECTION_PIPE, 0);
        XJFloatArray values;
        values.SetGrow(0, 1.5f);
        values.SetGrow(1, 0.25f);
        sections.SetParameters(values, 0);
        ASSERT_TRUE(sections.WriteBlock()) << Description(sections);
        XJFDirections directions(&w.parser, 1);
        ASSERT_TRUE(directions.SetNumDirections(2));
        directions.SetDirection(XJVector(0.0f, 0.0f, 1.0f), 1);
        ASSERT_TRUE(directions.WriteBlock()) << Description(directions);
        XJFSetBlock set(&w.parser, 1);
        ASSERT_TRUE(set.AddItem(1, 3));
        ASSERT_TRUE(set.WriteBlock()) << Description(set);
        XJFElementPropertiesBlock properties(&w.parser, 1);
        properties.SetElementBlockID(3);
        ASSERT_TRUE(properties.SetPropertyIDs(ToArray({8, 9})));
        ASSERT_TRUE(properties.WriteBlock()) << Description(properties);
        XJFSetBlock last(&w.parser, 2);
        ASSERT_TRUE(last.AddItem(0, 3));
        ASSERT_TRUE(last.WriteBlock()) << Description(last);
        ASSERT_TRUE(w.Close());

        Opened o(w.path);
        ASSERT_TRUE(o.ok) << Description(o.parser);
        // ReadFile loads the values of the parsed blocks in one go, so no ReadBlock is called
        // afterwards. If one block were read to a wrong end, the ones behind it would show it.
        ASSERT_TRUE(o.parser.ReadFile(nullptr)) << Description(o.parser);
        auto* pSections = o.Block<XJFCrossections>(XJF_BLOCK_CROSSECTIONS, 1);
        ASSERT_NE(pSections, nullptr);
        EXPECT_TRUE(pSections->IsRead());
        EXPECT_EQ(pSections->GetType(0), XJF_SECTION_PIPE);
        auto* pDirections = o.Block<XJFDirections>(XJF_BLOCK_DIRECTIONS, 1);
        ASSERT_NE(pDirections, nullptr);
        EXPECT_TRUE(pDirections->IsRead());
        ASSERT_EQ(pDirections->GetNumDirections(), 2);
        EXPECT_EQ(pDirections->GetDirections()[1], XJVector(0.0f, 0.0f, 1.0f));
        auto* pProperties = o.Block<XJFElementPropertiesBlock>(XJF_BLOCK_ELEMENTPROPERTIES, 1);
        ASSERT_NE(pProperties, nullptr);
        EXPECT_EQ(Items(pProperties->GetPropertyIDs()), (std::vector<int>{8, 9}));
        // The last block in the file is the best sign that the walk got through: its item 0 is
        // correct only if the reader kept its place across the blocks before it.
        auto* pLast = o.Block<XJFSetBlock>(XJF_BLOCK_SET, 2);
        ASSERT_NE(pLast, nullptr);
        EXPECT_TRUE(pLast->IsRead());
        EXPECT_EQ(Items(pLast->GetItemBlock(0)->GetItems()), (std::vector<int>{0}));
    }
}

} // namespace test_xjf_sets
