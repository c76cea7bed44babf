// The settings, items and part attributes blocks of older XJF files, read
// from files built byte by byte.
#include "XJFCorruption.h"
#include "XJFTestFiles.h"
#include "XJOXJFAppBlocks.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <memory>

namespace test_xjf_app_blocks
{
using namespace XJFTestFiles;

std::string FileWith(const std::string& blocks)
{
    Bytes b;
    b.Header().Nodes(1, 2, false).Raw(blocks);
    return b.Str();
}

std::string Settings(const std::string& corvex, const std::vector<std::string>& scalar = {},
                     const std::vector<std::string>& vector = {}, int headerSize = 0,
                     const std::string& fourth = "")
{
    std::string data = corvex;
    for (const std::string& s : scalar)
        data += s;
    for (const std::string& v : vector)
        data += v;
    data += fourth;
    return AppBlock(1018, 7,
                    {corvex.empty() ? 0 : 1, static_cast<int>(scalar.size()),
                     static_cast<int>(vector.size()), fourth.empty() ? 0 : 1},
                    data, headerSize);
}

// The parsed file and a block of class T placed on its first kept block.
template <class T> struct Placed
{
    Placed(const std::string& content, int kind, int id) : file(content)
    {
        block.reset(new T(&file.parser, 1));
        const std::vector<XJFUnknownBlock*> found = XJFFindAppBlocks(&file.parser, kind, id);
        placed = !found.empty() && block->Reparse(found.front());
    }
    std::string Error() { return Description(*block); }
    ParsedFile file;
    std::unique_ptr<T> block;
    bool placed = false;
};

TEST(XjfAppBlocks, ParserKeepsSettingsAndItemsUnderFixedIDs)
{
    ParsedFile f(FileWith(Settings(AppRecord(1224).Str()) + AppBlock(1019, 9, {0, 0, 0, 0, 0}, "") +
                          AppBlock(1017, 0, {1}, AppRecord(220).Str())));
    ASSERT_TRUE(f.ok);
    EXPECT_EQ(XJFFindAppBlocks(&f.parser, XJF_BLOCK_SETTINGS, 1002).size(), 1u);
    EXPECT_EQ(XJFFindAppBlocks(&f.parser, XJF_BLOCK_ITEMS, 1001).size(), 1u);
    EXPECT_EQ(XJFFindAppBlocks(&f.parser, XJF_BLOCK_PARTATTRIBUTES, 0).size(), 1u);
}

TEST(XjfAppBlocks, FullSettingsStructReadsEveryField)
{
    AppRecord corvex(1224);
    corvex.Int(48, 3).Floats(52, 0.5f, 0.25f, 1.0f).Text(192, "Stress").Int(788, 25);
    corvex.Float(948, 1.5f).Floats(1188, 1.0f, 2.0f, 3.0f).Int(1220, 4);
    AppRecord scalar(28);
    scalar.Float(4, -2.0f).Float(8, 9.0f);
    AppRecord vector(80); // longer than needed: the rest is skipped
    vector.Float(4, 3.5f).Int(28, 1);
    Placed<XJFSettingsBlock> p(FileWith(Settings(corvex.Str(), {scalar.Str()}, {vector.Str()})),
                               XJF_BLOCK_SETTINGS, 1002);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock()) << p.Error();
    EXPECT_EQ(p.block->GetNumItems(), 3);
    const XJFAppRecord* c = p.block->GetCorvexSettings();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetInt(48), 3);
    EXPECT_FLOAT_EQ(c->GetFloat(56), 0.25f);
    EXPECT_EQ(~c->GetText(192), std::string("Stress"));
    EXPECT_EQ(c->GetInt(788), 25);
    EXPECT_FLOAT_EQ(c->GetFloat(948), 1.5f);
    EXPECT_FLOAT_EQ(c->GetFloat(1196), 3.0f);
    EXPECT_EQ(c->GetInt(1220), 4);
    ASSERT_NE(p.block->GetScalarSettings(0), nullptr);
    EXPECT_FLOAT_EQ(p.block->GetScalarSettings(0)->GetFloat(8), 9.0f);
    EXPECT_EQ(p.block->GetScalarSettings(1), nullptr);
    ASSERT_NE(p.block->GetVectorSettings(0), nullptr);
    EXPECT_FLOAT_EQ(p.block->GetVectorSettings(0)->GetFloat(4), 3.5f);
    EXPECT_EQ(p.block->GetVectorSettings(0)->GetInt(28), 1);
    EXPECT_EQ(p.block->GetFourthSettings(), nullptr);
}

TEST(XjfAppBlocks, ShortSettingsStructKeepsTheDefaultsOfItsTail)
{
    AppRecord corvex(948);
    corvex.Int(940, 77).Float(944, 2.0f);
    Placed<XJFSettingsBlock> p(FileWith(Settings(corvex.Str(), {AppRecord(28).Str()})),
                               XJF_BLOCK_SETTINGS, 1002);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock()) << p.Error();
    const XJFAppRecord* c = p.block->GetCorvexSettings();
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetInt(940), 77);
    EXPECT_EQ(c->GetFloat(948), FLT_MAX);
    EXPECT_EQ(c->GetInt(952), -1);
    EXPECT_EQ(c->GetInt(976), -1);
    EXPECT_EQ(c->GetFloat(992), -1.0f);
    EXPECT_EQ(c->GetFloat(1008), FLT_MAX);
    EXPECT_EQ(c->GetFloat(1196), FLT_MAX);
    EXPECT_EQ(c->GetInt(1200), -1);
    // The scalar record right behind the short struct was found.
    EXPECT_NE(p.block->GetScalarSettings(0), nullptr);
}

TEST(XjfAppBlocks, LongSettingsStructIsSkippedPastItsKnownFields)
{
    AppRecord corvex(2000);
    corvex.Int(1200, 2).Int(1224, 12345);
    AppRecord scalar(28);
    scalar.Float(4, 6.0f);
    Placed<XJFSettingsBlock> p(FileWith(Settings(corvex.Str(), {scalar.Str()})), XJF_BLOCK_SETTINGS,
                               1002);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock()) << p.Error();
    EXPECT_EQ(p.block->GetCorvexSettings()->GetInt(1200), 2);
    EXPECT_EQ(p.block->GetCorvexSettings()->GetLength(), 1224);
    // 776 bytes were skipped, so the scalar record is read from its place.
    EXPECT_FLOAT_EQ(p.block->GetScalarSettings(0)->GetFloat(4), 6.0f);
}

TEST(XjfAppBlocks, BadSizesFailWithTheBlockError)
{
    struct Case
    {
        const char* name;
        std::string block;
        int kind;
        int id;
        const char* text;
    };
    const Case cases[] = {
        {"settings 947", Settings(AppRecord(948, 947).Str()), XJF_BLOCK_SETTINGS, 1002,
         "Wrong size of Corvex Settings struct."},
        {"scalar 27", Settings(AppRecord(1224).Str(), {AppRecord(28, 27).Str()}),
         XJF_BLOCK_SETTINGS, 1002, "Wrong size of Scalar Settings struct."},
        {"vector 71", Settings(AppRecord(1224).Str(), {}, {AppRecord(72, 71).Str()}),
         XJF_BLOCK_SETTINGS, 1002, "Wrong size of Vector Settings struct."},
        {"cut plane 48", AppBlock(1019, 1, {1, 0, 0, 0, 0}, AppRecord(48).Str()), XJF_BLOCK_ITEMS,
         1001, "Wrong size of Cutplane struct."},
        {"iso 12", AppBlock(1019, 1, {0, 1, 0, 0, 0}, AppRecord(12, 12).Str()), XJF_BLOCK_ITEMS,
         1001, "Wrong size of Iso Surface struct."},
        {"part 224", AppBlock(1017, 0, {1}, AppRecord(224).Str()), XJF_BLOCK_PARTATTRIBUTES, 0,
         "Wrong size of Part Attributes struct"},
        {"no parts", AppBlock(1017, 0, {0}, ""), XJF_BLOCK_PARTATTRIBUTES, 0, "Out of memory."},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParsedFile f(FileWith(c.block));
        ASSERT_TRUE(f.ok);
        const std::vector<XJFUnknownBlock*> found = XJFFindAppBlocks(&f.parser, c.kind, c.id);
        ASSERT_EQ(found.size(), 1u);
        std::unique_ptr<XJFBlock> block;
        if (c.kind == XJF_BLOCK_SETTINGS)
            block.reset(new XJFSettingsBlock(&f.parser, 1));
        else if (c.kind == XJF_BLOCK_ITEMS)
            block.reset(new XJFItemsBlock(&f.parser, 1));
        else
            block.reset(new XJFPartAttributesBlock(&f.parser, 1));
        ASSERT_TRUE(block->Reparse(found.front()));
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_EQ(block->GetErrorCode(), 1200);
        const std::string error = Description(*block);
        EXPECT_TRUE(Contains(error, c.text)) << error;
        EXPECT_TRUE(Contains(error, "Block Type: *")) << error;
    }
}

TEST(XjfAppBlocks, HeaderSizeAboveTheLimitIsRefused)
{
    Placed<XJFSettingsBlock> p(FileWith(Settings(AppRecord(1224).Str(), {}, {}, 1025)),
                               XJF_BLOCK_SETTINGS, 1002);
    EXPECT_FALSE(p.placed);
    EXPECT_EQ(p.block->GetErrorCode(), 1200);
    EXPECT_TRUE(Contains(p.Error(), "Illegal header size found.")) << p.Error();
}

TEST(XjfAppBlocks, LargerHeaderIsSkipped)
{
    AppRecord corvex(1224);
    corvex.Int(4, 1);
    Placed<XJFSettingsBlock> p(FileWith(Settings(corvex.Str(), {}, {}, 40)), XJF_BLOCK_SETTINGS,
                               1002);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock()) << p.Error();
    EXPECT_EQ(p.block->GetCorvexSettings()->GetInt(4), 1);
}

TEST(XjfAppBlocks, CountsPastTheDataFailBeforeAllocating)
{
    // A forged count of 10^9 in a block of 100 data bytes: under ASan an
    // allocation of that many records would abort the test.
    const struct
    {
        const char* name;
        std::string block;
        int kind;
        int id;
    } cases[] = {
        {"parts", AppBlock(1017, 0, {1000000000}, std::string(100, '\0')), XJF_BLOCK_PARTATTRIBUTES,
         0},
        {"cut planes", AppBlock(1019, 1, {1000000000, 0, 0, 0, 0}, std::string(100, '\0')),
         XJF_BLOCK_ITEMS, 1001},
        {"scalars", AppBlock(1018, 1, {0, 1000000000, 0, 0}, std::string(100, '\0')),
         XJF_BLOCK_SETTINGS, 1002},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        ParsedFile f(FileWith(c.block));
        ASSERT_TRUE(f.ok);
        const std::vector<XJFUnknownBlock*> found = XJFFindAppBlocks(&f.parser, c.kind, c.id);
        ASSERT_EQ(found.size(), 1u);
        std::unique_ptr<XJFBlock> block;
        if (c.kind == XJF_BLOCK_SETTINGS)
            block.reset(new XJFSettingsBlock(&f.parser, 1));
        else if (c.kind == XJF_BLOCK_ITEMS)
            block.reset(new XJFItemsBlock(&f.parser, 1));
        else
            block.reset(new XJFPartAttributesBlock(&f.parser, 1));
        ASSERT_TRUE(block->Reparse(found.front()));
        EXPECT_FALSE(block->ReadBlock());
        EXPECT_EQ(block->GetErrorCode(), 1200);
        EXPECT_TRUE(Contains(Description(*block), "exceed the data size")) << Description(*block);
    }
}

TEST(XjfAppBlocks, ReadBlockReadsTheFileOnce)
{
    AppRecord part(220);
    part.Int(4, 5).Text(120, "steel.png");
    Placed<XJFPartAttributesBlock> p(FileWith(AppBlock(1017, 0, {1}, part.Str())),
                                     XJF_BLOCK_PARTATTRIBUTES, 0);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock());
    // Damage the file behind the block's back: a second read must not look.
    {
        std::string bytes = ReadFile(p.file.file.path);
        std::ofstream(p.file.file.path, std::ios::binary | std::ios::trunc).write(bytes.data(), 20);
    }
    EXPECT_TRUE(p.block->ReadBlock());
    ASSERT_NE(p.block->GetRecord(0), nullptr);
    EXPECT_EQ(p.block->GetRecord(0)->GetInt(4), 5);
    EXPECT_EQ(~p.block->GetRecord(0)->GetText(120), std::string("steel.png"));
    EXPECT_EQ(p.block->GetNumItems(), 1);
}

TEST(XjfAppBlocks, ItemsRecordsInTheirOrder)
{
    AppRecord cut(44);
    cut.Floats(4, 1, 2, 3).Floats(16, 0, 0, 1).Int(28, 1);
    AppRecord iso(8);
    iso.Float(4, 42.0f);
    AppRecord particle(44);
    particle.Int(8, 2).Int(12, 3).Int(16, 1).Floats(32, 1, 2, 5);
    const std::string data = cut.Str() + iso.Str() + iso.Str() + particle.Str() +
                             AppRecord(12).Str() + AppRecord(12).Str();
    Placed<XJFItemsBlock> p(FileWith(AppBlock(1019, 3, {1, 2, 1, 1, 1}, data)), XJF_BLOCK_ITEMS,
                            1001);
    ASSERT_TRUE(p.placed) << p.Error();
    ASSERT_TRUE(p.block->ReadBlock()) << p.Error();
    EXPECT_EQ(p.block->GetNumItems(), 5); // particle traces are not counted
    EXPECT_FLOAT_EQ(p.block->GetCutPlane(0)->GetFloat(8), 2.0f);
    EXPECT_FLOAT_EQ(p.block->GetIsoSurface(1)->GetFloat(4), 42.0f);
    EXPECT_EQ(p.block->GetParticleTrace(0)->GetInt(12), 3);
    EXPECT_FLOAT_EQ(p.block->GetParticleTrace(0)->GetFloat(40), 5.0f);
    EXPECT_NE(p.block->GetNodePlot(0), nullptr);
    EXPECT_EQ(p.block->GetTrace(1), nullptr);
}

TEST(XjfAppBlocks, TextFileIsRefused)
{
    const std::string text = "*XJF-1.00\n*SETTINGS 1\n1 2 3\n";
    TempFile file(text);
    XJFParser parser(nullptr, file.path.c_str());
    // Whatever the parser makes of the text, the block refuses it.
    parser.ParseFile(nullptr);
    XJFSettingsBlock block(&parser, 1);
    ASSERT_TRUE(parser.IsASCII());
    EXPECT_FALSE(block.ParseBlock());
    EXPECT_EQ(block.GetErrorCode(), 1200);
    EXPECT_TRUE(Contains(Description(block),
                         "ASCII version of Corvex Settings Block is not implemented yet."));
    EXPECT_EQ(block.GetCorvexSettings(), nullptr);
}

TEST(XjfAppBlocks, DamagedFilesGiveAnErrorOrAResult)
{
    AppRecord corvex(1224);
    corvex.Int(48, 1);
    const std::string seed =
        FileWith(Settings(corvex.Str(), {AppRecord(28).Str()}, {AppRecord(72).Str()}) +
                 AppBlock(1019, 1, {1, 1, 1, 0, 0},
                          AppRecord(44).Str() + AppRecord(8).Str() + AppRecord(44).Str()) +
                 AppBlock(1017, 0, {1}, AppRecord(220).Str()));
    XJFCorruption::Plan plan;
    plan.truncationStep = 1;
    plan.flips = 300;
    int read = 0;
    XJFCorruption::ForEachDamagedCopy(
        seed, plan,
        [&](const std::string& bytes, const std::string&)
        {
            ParsedFile f(bytes);
            for (int kind : {XJF_BLOCK_SETTINGS, XJF_BLOCK_ITEMS, XJF_BLOCK_PARTATTRIBUTES})
            {
                const int id =
                    kind == XJF_BLOCK_SETTINGS ? 1002 : (kind == XJF_BLOCK_ITEMS ? 1001 : 0);
                for (XJFUnknownBlock* pKept : XJFFindAppBlocks(&f.parser, kind, id))
                {
                    std::unique_ptr<XJFBlock> block;
                    if (kind == XJF_BLOCK_SETTINGS)
                        block.reset(new XJFSettingsBlock(&f.parser, 1));
                    else if (kind == XJF_BLOCK_ITEMS)
                        block.reset(new XJFItemsBlock(&f.parser, 1));
                    else
                        block.reset(new XJFPartAttributesBlock(&f.parser, 1));
                    if (block->Reparse(pKept) && block->ReadBlock())
                        ++read;
                    else
                        EXPECT_NE(block->GetErrorCode(), 0);
                }
            }
        });
    EXPECT_GT(read, 0);
}
} // namespace test_xjf_app_blocks
