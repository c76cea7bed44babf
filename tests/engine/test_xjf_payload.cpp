// Texture, user and internal-string blocks: written and read back, stepped
// over, and a file holding them opened through the data manager.
#include "XJODataManager.h"
#include "XJODatabase.h"
#include "XJOPropertyGroupAPI.h"
#include "XJOXJF2DPlotBlocks.h"
#include "XJOXJFElementBlock.h"
#include "XJOXJFNodeBlock.h"
#include "XJOXJFParser.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJOXJFTextureBlock.h"
#include "XJORef.h"

#include "XJFTestFiles.h"
#include "corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_xjf_payload
{
using namespace XJFTestFiles;

// Byte i is i * 7 + 1 cut to eight bits, so neighbours differ and a shifted or reordered read
// shows up: byte 0 is 1, byte 11 is 78, and byte 37 wraps from 260 to 4. The pattern depends on i
// alone, so a second call rebuilds the expected bytes. The array comes from new[] and has to be
// released with delete[], as the round trip below does through unique_ptr<unsigned char[]>.
unsigned char* Pixels(int count)
{
    unsigned char* p = new unsigned char[count];
    for (int i = 0; i < count; ++i)
        p[i] = static_cast<unsigned char>(i * 7 + 1);
    return p;
}

// Pixels take three bytes each, so 2 by 2 needs 12 bytes and 5 by 3 needs 45. The block is gone
// when this returns, which is why the callers take the reason for a failure from the parser.
bool WriteTexture(XJFParser& parser, int id, const char* name, int w, int h, int category)
{
    XJFTextureBlock block(&parser, id);
    block.SetName(name);
    block.SetWidth(w);
    block.SetHeight(h);
    block.SetCategory(category);
    block.SetData(Pixels(w * h * 3));
    return block.WriteBlock();
}

// Text is absent from the forms because a texture block refuses to be written there, as
// TextureRefusesTextFilesAndMissingPixels checks. Name, item count and category are compared
// straight after the parse, while the pixels need ReadBlock first.
TEST(XjfPayload, TextureRoundTripsInBinaryForms)
{
    for (Form form : {kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        ASSERT_TRUE(w.created);
        ASSERT_TRUE(WriteTexture(w.parser, 3, "wood.png", 2, 2, 0)) << Description(w.parser);
        ASSERT_TRUE(WriteTexture(w.parser, 4, "Snapshot", 5, 3, 1)) << Description(w.parser);
        ASSERT_TRUE(w.Close());
        ParsedFile f(ReadFile(w.path));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFTextureBlock* pTex = f.Block<XJFTextureBlock>(XJF_BLOCK_TEXTURES, 3);
        ASSERT_NE(pTex, nullptr);
        EXPECT_STREQ(~pTex->GetName(), "wood.png");
        EXPECT_EQ(pTex->GetNumItems(), 4);
        EXPECT_EQ(pTex->GetCategory(), 0);
        // A compressed section has a stored length of its own, so the plain 12 bytes (2 * 2 * 3)
        // are expected in the uncompressed form only.
        if (form == kBinary)
        {
            EXPECT_EQ(pTex->GetDataSize(), 12);
        }
        ASSERT_TRUE(pTex->ReadBlock()) << Description(*pTex);
        std::unique_ptr<unsigned char[]> expected(Pixels(12));
        // The pixel buffer has no terminating zero, so both strings are built with an explicit
        // length.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pTex->GetPixels()), 12),
                  std::string(reinterpret_cast<const char*>(expected.get()), 12));
        XJFTextureBlock* pShot = f.Block<XJFTextureBlock>(XJF_BLOCK_TEXTURES, 4);
        ASSERT_NE(pShot, nullptr);
        EXPECT_EQ(pShot->GetCategory(), 1);
        EXPECT_TRUE(Contains(~pShot->GetInfoText(), "\nSize: 5 x 3\nCategory: Snapshot (1)"));
        ASSERT_TRUE(pShot->ReadBlock());
        // Clearing must reset the read flag together with the pixels; otherwise the block would
        // claim to be read while GetPixels returns null.
        pShot->ClearData();
        EXPECT_EQ(pShot->GetPixels(), nullptr);
        EXPECT_FALSE(pShot->IsRead());
    }
}

// The header length counts its own field and the data length: 4 + 4, then 80 for the name and 4 +
// 4 for the size, gives 96; two more ints give 104. The shorter header holds no category, which
// must then read as 0. The -1 in the loop only selects that layout and is not written to the file.
TEST(XjfPayload, TextureHeaderOf96BytesIsATexture)
{
    for (int category : {-1, 7})
    {
        Bytes b;
        b.Header().Int(1020).Int(2);
        if (category < 0)
            b.Int(96).Int(3).C80("old").Int(1).Int(1);
        else
            b.Int(104).Int(3).C80("new").Int(1).Int(1).Int(category).Int(0);
        // One pixel of three bytes, then the -999 that ends a binary block.
        b.Raw("abc").Int(-999);
        ParsedFile f(b.Str());
        ASSERT_TRUE(f.ok) << Description(f.parser);
        XJFTextureBlock* pTex = f.Block<XJFTextureBlock>(XJF_BLOCK_TEXTURES, 2);
        ASSERT_NE(pTex, nullptr);
        const std::string info = ~pTex->GetInfoText();
        if (category < 0)
            EXPECT_TRUE(Contains(info, "\nCategory: Texture (0)")) << info;
        else
            EXPECT_TRUE(Contains(info, "\nCategory: Texture (7)")) << info;
        ASSERT_TRUE(pTex->ReadBlock()) << Description(*pTex);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(pTex->GetPixels()), 3), "abc");
    }
}

// The header is consistent in itself (100 bytes, category included) but claims 100000 * 100000 * 3
// = 30000000000 bytes, more than a 32-bit int can hold, over a section of 3. The parse still
// succeeds; it is ReadBlock that must refuse, leaving the pointer null and the block unread.
TEST(XjfPayload, TextureSizeBeyondItsSectionIsRefusedBeforeAllocating)
{
    Bytes b;
    b.Header().Int(1020).Int(2).Int(100).Int(3).C80("big").Int(100000).Int(100000).Int(0);
    b.Raw("abc").Int(-999);
    ParsedFile f(b.Str());
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFTextureBlock* pTex = f.Block<XJFTextureBlock>(XJF_BLOCK_TEXTURES, 2);
    ASSERT_NE(pTex, nullptr);
    EXPECT_FALSE(pTex->ReadBlock());
    EXPECT_TRUE(Contains(Description(*pTex), "Error reading texture values"));
    EXPECT_EQ(pTex->GetPixels(), nullptr);
    EXPECT_FALSE(pTex->IsRead());
}

// Reading fails in the parser and writing fails in the block, so the messages are taken from
// different objects. The last block gets no SetData call and must fail for that reason, although
// its writer is binary.
TEST(XjfPayload, TextureRefusesTextFilesAndMissingPixels)
{
    ParsedFile f("*XJF-1.00\n*TEXTURES 1\n\n");
    EXPECT_FALSE(f.ok);
    EXPECT_TRUE(Contains(Description(f.parser),
                         "ASCII version of Textures Block is not implemented yet."));

    Writer text(kText);
    XJFTextureBlock t(&text.parser, 1);
    EXPECT_FALSE(t.WriteBlock());
    EXPECT_TRUE(Contains(Description(t), "Cannot write ascii texture values")) << Description(t);

    Writer bin(kBinary);
    XJFTextureBlock empty(&bin.parser, 1);
    EXPECT_FALSE(empty.WriteBlock());
    EXPECT_TRUE(Contains(Description(empty), "No texture data available"));
}

// The extra header int 77 and the 100 bytes of data carry no meaning here; the two length fields
// alone must bring the parser to the node block behind them.
TEST(XjfPayload, UserBlockIsSteppedOver)
{
    Bytes b;
    b.Header().Int(1021).Int(5).Int(12).Int(100).Int(77);
    b.Raw(std::string(100, 'u')).Int(-999);
    b.Nodes(1, 2, false);
    ParsedFile bin(b.Str());
    ASSERT_TRUE(bin.ok) << Description(bin.parser);
    XJFUserBlock* pUser = bin.Block<XJFUserBlock>(XJF_BLOCK_USER, 5);
    ASSERT_NE(pUser, nullptr);
    ASSERT_TRUE(pUser->ReadBlock()) << Description(*pUser);
    // The parser stands at the end marker, then finds the next block.
    EXPECT_EQ(bin.parser.ReadOneInt(), -999);
    EXPECT_EQ(bin.parser.ReadOneInt(), 1001);
    EXPECT_NE(bin.parser.FindBlock(XJF_BLOCK_NODES, 1), nullptr);

    // Text has no length fields, so a user block runs until the next block keyword. The directive
    // and the free text inside USER 2 must not be taken for errors.
    ParsedFile text("*XJF-1.00\n*USER 2\n%ANYTHING 1\nfree text\n*USER 3\n\n");
    ASSERT_TRUE(text.ok) << Description(text.parser);
    ASSERT_NE(text.Block<XJFUserBlock>(XJF_BLOCK_USER, 2), nullptr);
    ASSERT_NE(text.Block<XJFUserBlock>(XJF_BLOCK_USER, 3), nullptr);
    EXPECT_TRUE(text.Block<XJFUserBlock>(XJF_BLOCK_USER, 2)->ReadBlock());

    // WriteBlock reports success yet adds nothing: even an empty binary block takes five ints, 20
    // bytes, and the closed file has only 16.
    Writer w(kBinary);
    XJFUserBlock user(&w.parser, 1);
    EXPECT_TRUE(user.WriteBlock());
    ASSERT_TRUE(w.Close());
    EXPECT_EQ(ReadFile(w.path).size(), 16u);
}

// One input for the three forms: text goes into SetText and must come back unchanged from the
// binary forms, while asText is what is left after the trip through text lines.
struct StringCase
{
    std::string text;
    std::string asText;  // read back from a text file
};

// The text form adds a missing final line feed and loses blank lines and lines starting with #, so
// "a", blank, "# note", "b" comes back as "a", "b". The empty string must still survive as a block
// that can be found and read.
TEST(XjfPayload, InternalStringsRoundTrip)
{
    const std::vector<StringCase> cases = {
        {"%CUTPLANE 1 2\n%ISOSURFACE 3\n", "%CUTPLANE 1 2\n%ISOSURFACE 3\n"},
        {"no final feed", "no final feed\n"},
        {"a\n\n# note\nb\n", "a\nb\n"},
        {"", ""},
    };
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        for (size_t i = 0; i < cases.size(); ++i)
        {
            XJFInternalStringBlock block(&w.parser, static_cast<int>(i) + 1);
            block.SetText(cases[i].text.c_str());
            ASSERT_TRUE(block.WriteBlock()) << Description(block);
        }
        ASSERT_TRUE(w.Close());
        ParsedFile f(ReadFile(w.path));
        ASSERT_TRUE(f.ok) << Description(f.parser);
        for (size_t i = 0; i < cases.size(); ++i)
        {
            SCOPED_TRACE(i);
            XJFInternalStringBlock* pBlock =
                f.Block<XJFInternalStringBlock>(XJF_BLOCK_INTERNALSTRING, static_cast<int>(i) + 1);
            ASSERT_NE(pBlock, nullptr);
            ASSERT_TRUE(pBlock->ReadBlock()) << Description(*pBlock);
            EXPECT_EQ(std::string(~pBlock->GetText()),
                      form == kText ? cases[i].asText : cases[i].text);
        }
    }
}

// Only the last five ints are compared, which keeps the test independent of the file header. The
// header length 8 covers just the two length fields, and the data length is 0.
TEST(XjfPayload, EmptyInternalStringHasAnEmptySection)
{
    Writer w(kBinary);
    XJFInternalStringBlock block(&w.parser, 1);
    ASSERT_TRUE(block.WriteBlock());
    ASSERT_TRUE(w.Close());
    Bytes expected;
    expected.Int(1022).Int(1).Int(8).Int(0).Int(-999);
    const std::string file = ReadFile(w.path);
    ASSERT_GE(file.size(), 20u);
    EXPECT_EQ(file.substr(file.size() - 20), expected.Str());
}

// The USER line closes the string block, so "second" belongs to the user block. GetNumItems counts
// characters here, line feed included, which gives 6 for "first".
TEST(XjfPayload, TextInternalStringEndsAtAKeywordLine)
{
    ParsedFile f("*XJF-1.00\n*INTERNALSTRING 1\nfirst\n*USER 2\nsecond\n");
    ASSERT_TRUE(f.ok) << Description(f.parser);
    XJFInternalStringBlock* pBlock = f.Block<XJFInternalStringBlock>(XJF_BLOCK_INTERNALSTRING, 1);
    ASSERT_NE(pBlock, nullptr);
    ASSERT_TRUE(pBlock->ReadBlock());
    EXPECT_STREQ(~pBlock->GetText(), "first\n");
    EXPECT_EQ(pBlock->GetNumItems(), 6);
    EXPECT_TRUE(Contains(~pBlock->GetInfoText(), "\nfirst\n")) << ~pBlock->GetInfoText();
}

TEST(XjfPayload, FileWithTheseBlocksOpensThroughTheDataManager)
{
    for (Form form : {kText, kBinary, kCompressed})
    {
        SCOPED_TRACE(FormName(form));
        Writer w(form);
        // ok is chained with &&, so after the first failure no later block is written and the
        // assertion below stops the test before the file is opened.
        bool ok = w.created;
        {
            XJFNodeBlock nodes(&w.parser, 1);
            const float xyz[12] = {0, 0, 0, 1, 0, 0, 1, 1, 0, 0, 1, 0};
            ok = ok && nodes.SetNodes(xyz, 4, nullptr) && nodes.WriteBlock();
            XJFElementBlock elements(&w.parser, 2);
            elements.SetNodeBlockID(1);
            elements.SetPartID(1);
            // With this mapping the quad holds zero-based positions in node block 1, here 0 to 3,
            // so the nodes need no IDs of their own.
            elements.SetNodeMapping(XJFElementBlock::kMapNodeIndices);
            const int quad[4] = {0, 1, 2, 3};
            const int ids[1] = {1};
            ok = ok && elements.AddElements(XJET_Quad, quad, 1, ids, -1, -1) &&
                 elements.WriteBlock();
        }
        if (form != kText)
            ok = ok && WriteTexture(w.parser, 1, "wood.png", 2, 2, 0);
        XJFInternalStringBlock info(&w.parser, 1);
        info.SetText("%CUTPLANE 1\n");
        ok = ok && info.WriteBlock();
        XJF2DPlotSeriesBlock series(&w.parser, 1);
        ok = ok && series.SetNumSeries(1) && series.AddPoint(0, 1, 2) && series.WriteBlock();
        XJF2DPlotDataBlock table(&w.parser, 1);
        ok = ok && table.SetNumVariables(2) && table.AddRow() && table.WriteBlock();
        if (form != kText)
        {
            // The reference keeps the group alive while the properties block, which is given only
            // the raw pointer, writes it.
            const XJRef<XJPropertyGroupAPI> groupRef(new XJPropertyGroupAPI());
            XJPropertyGroupAPI* group = groupRef.Get();
            group->SetGroupType(101);
            group->SetTargetID(0, 1);
            group->SetInt(1, 5, false);
            XJFPropertiesBlock properties(&w.parser, 1);
            ok = ok && properties.WritePropertiesBlock(group);
        }
        ok = ok && w.Close();
        ASSERT_TRUE(ok) << Description(w.parser);
        XJDataManager manager(nullptr);
        XJDatabase* db = manager.OpenDatabase(0, OneFile(w.path), nullptr);
        EXPECT_NE(db, nullptr) << Description(manager);
    }
}

// The seeds are parsed and then read in full, because a successful parse does not show that the
// item data can be loaded. A type that a seed lacks gives no pass of the inner loop.
TEST(XjfPayload, SeedFilesOpen)
{
    const std::string dir = std::string(corvex_test::DataDir()) + "/../fuzz/corpus/xjf_open/";
    for (const char* name : {"payload_binary.xjf", "payload_text.xjf", "properties_binary.xjf",
                             "plots_text.xjf", "plots_binary.xjf"})
    {
        SCOPED_TRACE(name);
        const std::string content = ReadFile(dir + name);
        ASSERT_FALSE(content.empty());
        ParsedFile f(content);
        ASSERT_TRUE(f.ok) << Description(f.parser);
        for (int type : {XJF_BLOCK_TEXTURES, XJF_BLOCK_INTERNALSTRING, XJF_BLOCK_PROPERTIES,
                         XJF_BLOCK_2DPLOTSERIES, XJF_BLOCK_2DPLOTDATA})
            for (int i = 0; i < f.parser.GetNumBlocks(type); ++i)
                EXPECT_TRUE(f.parser.GetBlock(type, i)->ReadBlock())
                    << Description(*f.parser.GetBlock(type, i));
    }
}

} // namespace test_xjf_payload
