// The application's XJF interface: files of the older generation open with
// the settings their blocks hold, as property groups.
#include "XJFCorruption.h"
#include "XJFTestFiles.h"
#include "XJOPropertyGroupAPI.h"
#include "XJODataMetaInfo.h"
#include "XJORef.h"
#include "XJOXJFInterfaceCorvex6.h"
#include "XJOXJFPropertiesBlock.h"
#include "XJOXJFTextureBlock.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <vector>

namespace test_xjf_corvex6_interface
{
using namespace XJFTestFiles;

// API property IDs read back below.
const int kBgType = 2001;           // XJ_PI_BG_TYPE
const int kFrameChangeDelay = 3008; // XJ_PI_AC_FRAME_CHANGE_DELAY
const int kNumLevels = 9001;        // XJ_PI_CL_NUM_LEVELS
const int kStartPosition = 15003;   // XJ_PV_PT_START_POSITION
const int kForward = 15004;         // XJ_PB_PT_FORWARD
const int kBackward = 15005;        // XJ_PB_PT_BACKWARD
const int kPlaneD = 10004;          // XJ_PF_CS_PLANE_D
const int kPartVisible = 16001;     // XJ_PB_PA_VISIBLE
const int kDrawStyle = 16002;       // XJ_PI_PA_DRAW_STYLE
const int kTextureImage = 16106;    // XJ_PS_PA_TX_TEXTURE_IMAGE_NAME

// A settings struct with everything a converter needs to run.
AppRecord Corvex()
{
    // The six ints from 1200 to 1220 fill the record's last 24 bytes. They are the clip list: with
    // -1 in them a cut plane gives no clip plane group, so a test that wants one has to overwrite
    // entries here.
    AppRecord c(1224);
    for (int offset = 1200; offset < 1224; offset += 4)
        c.Int(offset, -1);
    // Sixteen colours of three floats run from 1008 to 1199. The last one starts at 1008 + 12 * 15
    // = 1188 and ends right where the clip list begins.
    for (int level = 0; level < 16; ++level)
        c.Floats(1008 + 12 * level, FLT_MAX, FLT_MAX, FLT_MAX);
    // The int at 932 is the trace direction. With -999 a trace runs neither forward nor backward,
    // so tests that look at directions set their own value.
    return c.Int(932, -999);
}

// The flags in the block's count list and the records that follow are switched by the same
// arguments, so leaving out the scalar or vector record still gives a block that agrees with
// itself. The record order is fixed: settings, then scalar, then vector.
std::string Settings(const AppRecord& corvex, bool withScalar = true, bool withVector = true)
{
    return AppBlock(1018, 5, {1, withScalar ? 1 : 0, withVector ? 1 : 0, 0},
                    corvex.Str() + (withScalar ? AppRecord(28).Str() : "") +
                        (withVector ? AppRecord(72).Str() : ""));
}

// Puts the same header and nodes ahead of the given blocks, so two test files differ only in what
// is passed in. An empty string gives a file with no older blocks.
std::string FileWith(const std::string& blocks)
{
    Bytes b;
    b.Header().Nodes(1, 3, false).Raw(blocks);
    return b.Str();
}

// Opens the content and reads its properties on construction, keeping the two outcomes apart:
// opened tells whether the file was accepted, got whether GetProperties then succeeded. The group
// pointers handed out hold no reference of their own, so use them only while this object lives.
struct Opened
{
    explicit Opened(const std::string& content) : file(content), xjf(nullptr)
    {
        opened = xjf.Open(OneFile(file.path), nullptr);
        // Properties are asked for only after a successful open. Otherwise got keeps its false and
        // root stays as constructed.
        if (opened)
            got = xjf.GetProperties(&root);
    }
    // The groups of that type (and first target IDs, when given).
    std::vector<XJPropertyGroupAPI*> Groups(int type, std::vector<int> targets = {})
    {
        std::vector<XJPropertyGroupAPI*> found;
        for (int i = 0; i < root.GetNumSubGroups(); ++i)
        {
            XJPropertyGroupAPI* g = dynamic_cast<XJPropertyGroupAPI*>(root.SubGroupAt(i));
            if (!g || g->GetGroupType() != type)
                continue;
            bool match = true;
            // The targets are compared from index 0 on, as a prefix: {1, 2, 1, 2} checks the first
            // four IDs and ignores later ones, and an empty list accepts any group of the type.
            for (size_t t = 0; t < targets.size(); ++t)
                match = match && g->GetTargetID(static_cast<int>(t)) == targets[t];
            if (match)
                found.push_back(g);
        }
        return found;
    }
    // Gives the first match in root's order, or nullptr when there is none, so a test can also use
    // it to check that a group exists.
    XJPropertyGroupAPI* Group(int type, std::vector<int> targets = {})
    {
        const std::vector<XJPropertyGroupAPI*> found = Groups(type, targets);
        return found.empty() ? nullptr : found.front();
    }
    // Members are built in this order and destroyed in reverse, so the temporary file exists
    // before xjf opens it and is removed only after xjf is gone.
    TempFile file;
    XJAUInterfaceXJFCorvex6 xjf;
    XJPropertyGroupAPI root;
    bool opened = false;
    bool got = false;
};

bool SameColor(const XJColor& a, int r, int g, int b)
{
    return a.r == r && a.g == g && a.b == b;
}

TEST(XjfCorvex6Interface, BackgroundTypeChoosesTheColours)
{
    AppRecord c = Corvex();
    // The type is at 48, followed by four colours 12 bytes apart. Their channels run from 0 to 1
    // in the record and come back as 0 to 255, so 1, 0, 0 reads as 255, 0, 0.
    c.Int(48, 3).Floats(52, 1, 0, 0).Floats(64, 0, 1, 0).Floats(76, 0, 0, 1).Floats(88, 1, 1, 1);
    Opened o(FileWith(Settings(c)));
    ASSERT_TRUE(o.opened) << Description(o.xjf);
    ASSERT_TRUE(o.got) << Description(o.xjf);
    EXPECT_EQ(o.root.GetGroupType(), 100);
    XJPropertyGroupAPI* bg = o.Group(102);
    ASSERT_NE(bg, nullptr);
    EXPECT_EQ(bg->GetInt(kBgType, -1), 3);
    // This fallback matches none of the colours written above, so a property that is missing shows
    // up as 9, 9, 9 instead of passing by chance.
    const XJColor none(9, 9, 9);
    EXPECT_TRUE(SameColor(bg->GetColor(2006, none), 255, 0, 0));     // bottom left
    EXPECT_TRUE(SameColor(bg->GetColor(2007, none), 0, 255, 0));     // bottom right
    EXPECT_TRUE(SameColor(bg->GetColor(2004, none), 0, 0, 255));     // top left
    EXPECT_TRUE(SameColor(bg->GetColor(2005, none), 255, 255, 255)); // top right
    EXPECT_TRUE(SameColor(bg->GetColor(2003, none), 9, 9, 9));       // no centre

    AppRecord seven = Corvex();
    // Type 7 is not kept: the group reports type 0 and holds that single value, so the colour
    // written at 52 is dropped with it.
    seven.Int(48, 7).Floats(52, 1, 0, 0);
    Opened o7(FileWith(Settings(seven)));
    ASSERT_TRUE(o7.got) << Description(o7.xjf);
    EXPECT_EQ(o7.Group(102)->GetInt(kBgType, -1), 0);
    EXPECT_EQ(o7.Group(102)->GetNumValues(), 1);
}

TEST(XjfCorvex6Interface, FramesPerSecondBecomeADelay)
{
    AppRecord c = Corvex();
    c.Int(788, 25);
    Opened o(FileWith(Settings(c)));
    ASSERT_TRUE(o.got) << Description(o.xjf);
    // 25 frames per second become 1000 / 25 = 40 milliseconds per frame.
    EXPECT_EQ(o.Group(103)->GetInt(kFrameChangeDelay, -1), 40);
    Opened zero(FileWith(Settings(Corvex())));
    ASSERT_TRUE(zero.got);
    // Without a frame rate in the settings there is nothing to divide by. The group is still
    // there, but the read falls back to -1.
    EXPECT_EQ(zero.Group(103)->GetInt(kFrameChangeDelay, -1), -1);
}

TEST(XjfCorvex6Interface, LegendLevelColours)
{
    // These channels run from 0 to 255, unlike the background colours. A record holding exactly
    // this table counts as the standard legend, so it gives the number of levels but no group per
    // level.
    const int table[16][3] = {{0, 0, 255},   {0, 125, 255}, {0, 170, 255}, {0, 215, 255},
                              {0, 255, 255}, {0, 255, 195}, {0, 255, 130}, {0, 255, 65},
                              {75, 255, 0},  {150, 255, 0}, {220, 255, 0}, {255, 255, 0},
                              {255, 215, 0}, {255, 170, 0}, {255, 125, 0}, {255, 0, 0}};
    AppRecord standard = Corvex();
    for (int i = 0; i < 16; ++i)
        standard.Floats(1008 + 12 * i, float(table[i][0]), float(table[i][1]), float(table[i][2]));
    Opened o(FileWith(Settings(standard)));
    ASSERT_TRUE(o.got) << Description(o.xjf);
    EXPECT_EQ(o.Group(110)->GetInt(kNumLevels, -1), 16);
    EXPECT_TRUE(o.Groups(111).empty());

    AppRecord custom = Corvex();
    for (int i = 0; i < 16; ++i)
        custom.Floats(1008 + 12 * i, float(i * 10), 0.0f, 0.0f);
    // The reds are now 0, 10, 20, 20, 40 and so on up to 150. The repeated 20 is merged into the
    // level before it, which leaves 15 levels.
    custom.Floats(1008 + 12 * 3, 20.0f, 0.0f, 0.0f); // level 4 repeats level 3
    Opened c(FileWith(Settings(custom)));
    ASSERT_TRUE(c.got) << Description(c.xjf);
    EXPECT_EQ(c.Group(110)->GetInt(kNumLevels, -1), 15);
    const std::vector<XJPropertyGroupAPI*> levels = c.Groups(111);
    ASSERT_EQ(levels.size(), 15u);
    // Levels are renumbered after the merge, without a gap: index 3 now holds red 40, which stood
    // at index 4 in the record.
    EXPECT_EQ(levels[3]->GetTargetID(4), 3);
    EXPECT_TRUE(SameColor(levels[3]->GetColor(9501, XJColor()), 40, 0, 0));
}

TEST(XjfCorvex6Interface, ParticleTracesStartOnAGridNumberedPerRecord)
{
    AppRecord c = Corvex();
    c.Int(932, 0);
    AppRecord trace(44);
    // The ints at 8, 12 and 16 are the start counts in x, y and z, and the floats at 20 and 32 are
    // two opposite corners. That makes 2 * 3 * 1 = 6 starts per record, 12 for the two records.
    trace.Int(8, 2).Int(12, 3).Int(16, 1).Floats(20, 0, 0, 0).Floats(32, 1, 2, 5);
    Opened o(FileWith(Settings(c) + AppBlock(1019, 2, {0, 0, 2, 0, 0}, trace.Str() + trace.Str())));
    ASSERT_TRUE(o.got) << Description(o.xjf);
    const std::vector<XJPropertyGroupAPI*> traces = o.Groups(117);
    ASSERT_EQ(traces.size(), 12u);
    // y runs faster than x. The steps are 1 / (2 - 1) = 1 in x and 2 / (3 - 1) = 1 in y. With a
    // single start in z the position stays at the first corner's 0, and the 5 of the other corner
    // has no effect.
    const float expected[6][2] = {{0, 0}, {0, 1}, {0, 2}, {1, 0}, {1, 1}, {1, 2}};
    for (int k = 0; k < 6; ++k)
    {
        EXPECT_EQ(traces[k]->GetTargetID(1), k);
        // Numbering starts again at 0 for the second record, so this ID alone does not tell the
        // traces of two records apart.
        EXPECT_EQ(traces[k + 6]->GetTargetID(1), k);
        const XJVector p = traces[k]->GetVector(kStartPosition, XJVector(-1, -1, -1));
        EXPECT_FLOAT_EQ(p.x, expected[k][0]);
        EXPECT_FLOAT_EQ(p.y, expected[k][1]);
        EXPECT_FLOAT_EQ(p.z, 0.0f);
    }
    // Direction 0 means both ways. The fallback 9 is neither true nor false, so a property that
    // was not set fails the check.
    EXPECT_EQ(traces[0]->GetBool(kForward, 9), 1);
    EXPECT_EQ(traces[0]->GetBool(kBackward, 9), 1);
    EXPECT_EQ(o.Groups(118).size(), 12u);
}

TEST(XjfCorvex6Interface, CutPlaneInTheClipListAddsAClipPlane)
{
    AppRecord c = Corvex();
    // The clip list names 1 twice, yet a single clip plane group is expected below.
    c.Int(1200, 1).Int(1204, 1);
    AppRecord cut(44);
    // The plane passes through (0, 0, 2) with normal (0, 0, 1), so its D is -(0 * 0 + 0 * 0 + 1 *
    // 2) = -2.
    cut.Floats(4, 0, 0, 2).Floats(16, 0, 0, 1).Int(28, 1);
    Opened o(FileWith(Settings(c) + AppBlock(1019, 2, {2, 0, 0, 0, 0}, cut.Str() + cut.Str())));
    ASSERT_TRUE(o.got) << Description(o.xjf);
    EXPECT_EQ(o.Groups(115).size(), 2u);
    const std::vector<XJPropertyGroupAPI*> clips = o.Groups(112);
    ASSERT_EQ(clips.size(), 1u);
    EXPECT_EQ(clips[0]->GetTargetID(1), 1);
    EXPECT_FLOAT_EQ(clips[0]->GetFloat(kPlaneD, 0.0f), -2.0f);
    // A cut also gets part attributes. The second ID is 2 here and 0 for the parts of an
    // attributes block, which keeps the two kinds apart; the last ID counts from 1, so this is the
    // second cut.
    ASSERT_NE(o.Group(119, {1, 2, 1, 2}), nullptr);
    EXPECT_EQ(o.Group(119, {1, 2, 1, 2})->GetBool(kPartVisible, 9), 1);

    // A cut plane alone is not enough: with the clip list left at -1 it clips nothing.
    Opened none(FileWith(Settings(Corvex()) + AppBlock(1019, 2, {1, 0, 0, 0, 0}, cut.Str())));
    ASSERT_TRUE(none.got);
    EXPECT_TRUE(none.Groups(112).empty());
}

TEST(XjfCorvex6Interface, PartAttributesGoToTheirPart)
{
    AppRecord first(220), second(220);
    // Draw styles are translated and not copied: 5 in the record reads back as 7, while the second
    // record's 2 stays 2.
    first.Int(4, 5).Int(8, 1).Text(120, "wood.png").Int(200, 9);
    second.Int(4, 2).Int(8, 0);
    Opened o(FileWith(Settings(Corvex()) + AppBlock(1017, 0, {2}, first.Str() + second.Str())));
    ASSERT_TRUE(o.got) << Description(o.xjf);
    // Records carry over to parts by their order in the block, and the last ID counts from 1.
    XJPropertyGroupAPI* p1 = o.Group(119, {1, 0, 1, 1});
    XJPropertyGroupAPI* p2 = o.Group(119, {1, 0, 1, 2});
    ASSERT_NE(p1, nullptr);
    ASSERT_NE(p2, nullptr);
    EXPECT_EQ(p1->GetInt(kDrawStyle, -1), 7);
    EXPECT_EQ(p1->GetBool(kPartVisible, 9), 1);
    EXPECT_EQ(~p1->GetString(kTextureImage, XJString("")), std::string("wood.png"));
    EXPECT_EQ(p1->GetInt(16107, -1), 3); // XJ_PI_PA_TX_TEXTURE_PLANE: out of range gives 3
    EXPECT_EQ(p2->GetInt(kDrawStyle, -1), 2);
    EXPECT_EQ(p2->GetBool(kPartVisible, 9), 0);
}

TEST(XjfCorvex6Interface, WithoutOlderBlocksNothingIsRaised)
{
    Opened o(FileWith(""));
    ASSERT_TRUE(o.opened) << Description(o.xjf);
    // No settings to give is not a failure: the call returns false, but the error code stays 0.
    // Callers need both to tell this from a broken file.
    EXPECT_FALSE(o.got);
    EXPECT_EQ(o.xjf.GetErrorCode(), 0);
    EXPECT_EQ(o.root.GetNumSubGroups(), 0);
}

TEST(XjfCorvex6Interface, SettingsWithoutScalarRecordsFail)
{
    // The block says that it has no scalar record and has none, so it is consistent but still
    // refused. The file opens all the same, because the error comes only from reading the
    // properties.
    Opened o(FileWith(Settings(Corvex(), false, true)));
    ASSERT_TRUE(o.opened);
    EXPECT_FALSE(o.got);
    EXPECT_EQ(o.xjf.GetErrorCode(), 1200);
}

TEST(XjfCorvex6Interface, DamagedFilesGiveAnErrorOrAResult)
{
    AppRecord c = Corvex();
    c.Int(48, 2);
    AppRecord trace(44);
    trace.Int(8, 1).Int(12, 1).Int(16, 1);
    // The seed holds settings, one record of each of three kinds in the 1019 block, and a part
    // attributes block, so damage can land in any of the converters' input.
    const std::string seed = FileWith(
        Settings(c) +
        AppBlock(1019, 2, {1, 1, 1, 0, 0}, AppRecord(44).Str() + AppRecord(8).Str() + trace.Str()) +
        AppBlock(1017, 0, {1}, AppRecord(220).Str()));
    XJFCorruption::Plan plan;
    plan.truncationStep = 11;
    plan.flips = 200;
    int good = 0;
    XJFCorruption::ForEachDamagedCopy(seed, plan,
                                      [&](const std::string& bytes, const std::string&)
                                      {
                                          // Either outcome is fine for a damaged copy; what counts
                                          // is that opening and reading return at all.
                                          Opened o(bytes);
                                          if (o.got)
                                              ++good;
                                      });
    // Guards against a run that proves nothing: if each copy were refused early, the converters
    // would hardly be exercised.
    EXPECT_GT(good, 0);
}
TEST(XjfCorvex6Interface, PropertiesBlockWinsOverTheOlderBlocks)
{
    // The settings block is broken on purpose: reading it would fail.
    std::string bytes;
    {
        // The writer is closed before the file is read back, and the inner scope ends its life
        // before the older block is appended to the bytes.
        Writer w(kBinary);
        XJRef<XJPropertyGroupAPI> group(new XJPropertyGroupAPI());
        ASSERT_TRUE(group->SetGroupType(102));
        group->SetTargetID(0, 1);
        ASSERT_TRUE(group->SetInt(kBgType, 4, false));
        XJFPropertiesBlock block(&w.parser, 1);
        ASSERT_TRUE(block.WritePropertiesBlock(group.Get())) << Description(block);
        ASSERT_TRUE(w.Close());
        bytes = ReadFile(w.path);
    }
    bytes += AppBlock(1018, 1, {1, 1, 1, 0},
                      AppRecord(948, 947).Str() + AppRecord(28).Str() + AppRecord(72).Str());
    Opened o(bytes);
    ASSERT_TRUE(o.opened) << Description(o.xjf);
    ASSERT_TRUE(o.got) << Description(o.xjf);
    // An error code of 0 shows that the broken block did not surface, and the checks below show
    // that only the written group arrived: one background group with type 4, and no group 101 from
    // the old settings.
    EXPECT_EQ(o.xjf.GetErrorCode(), 0);
    ASSERT_EQ(o.Groups(102).size(), 1u);
    EXPECT_EQ(o.Group(102)->GetInt(kBgType, -1), 4);
    EXPECT_TRUE(o.Groups(101).empty());
}

TEST(XjfCorvex6Interface, ModelExtentFromTheBoxText)
{
    // The extent is the longest side of the box, not its diagonal: from (0, 0, 0) to (2, 4, 3) the
    // sides are 2, 4 and 3, which gives 4. The keyword has to match whole, so the longer word in
    // the second case leaves the extent at FLT_MAX.
    const struct
    {
        const char* text;
        float extent;
    } cases[] = {
        {"boundingbox;0;0;0;2;4;3", 4.0f},
        {"boundingboxes;0;0;0;2;4;3", FLT_MAX},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.text);
        std::string bytes;
        {
            Writer w(kBinary);
            XJFInternalStringBlock block(&w.parser, 20004);
            block.SetText(c.text);
            ASSERT_TRUE(block.WriteBlock()) << Description(block);
            ASSERT_TRUE(w.Close());
            bytes = ReadFile(w.path);
        }
        TempFile file(bytes);
        XJAUInterfaceXJFCorvex6 xjf(nullptr);
        ASSERT_TRUE(xjf.Open(OneFile(file.path), nullptr)) << Description(xjf);
        EXPECT_EQ(xjf.GetModelExtent(), c.extent);
    }
}

TEST(XjfCorvex6Interface, DisplacementInfosReadTheOlderBlocks)
{
    AppRecord vector(72);
    vector.Float(4, 2.5f);
    AppRecord on(220);
    on.Int(16, 1);
    // The block is put together by hand because Settings() always appends a vector record without
    // values, and this test needs its own.
    const std::string settings =
        AppBlock(1018, 1, {1, 1, 1, 0}, Corvex().Str() + AppRecord(28).Str() + vector.Str());
    Opened good(FileWith(settings + AppBlock(1017, 0, {1}, AppRecord(220).Str()) +
                         AppBlock(1017, 0, {1}, on.Str())));
    ASSERT_TRUE(good.opened);
    XJDataResultInfoINPArray list;
    EXPECT_TRUE(good.xjf.GetDisplacementInfo(&list)) << Description(good.xjf);

    // A part attributes block that cannot be read fails the call.
    Opened bad(FileWith(settings + AppBlock(1017, 0, {1}, AppRecord(224).Str())));
    ASSERT_TRUE(bad.opened);
    XJDataResultInfoINPArray none;
    EXPECT_FALSE(bad.xjf.GetDisplacementInfo(&none));
    EXPECT_EQ(bad.xjf.GetErrorCode(), 1200);
}
// A newer file without the older blocks keeps the load-by-default mark its
// own displacement blocks give: the example plate opens deformed.
TEST(XjfCorvex6Interface, NewerFilesKeepTheirDisplacementMarks)
{
    XJAUInterfaceXJFCorvex6 xjf(nullptr);
    ASSERT_TRUE(xjf.Open(OneFile(corvex_test::ExamplePath("plate.xjf")), nullptr))
        << Description(xjf);
    XJDataResultInfoINPArray list;
    ASSERT_TRUE(xjf.GetDisplacementInfo(&list)) << Description(xjf);
    // An empty list would pass the loop below without checking anything.
    ASSERT_GT(list.GetNumItems(), 0);
    for (int i = 0; i < list.GetNumItems(); ++i)
        EXPECT_TRUE(list[i]->m_bLoadDefault) << i;
}

TEST(XjfCorvex6Interface, TextFileGivesTheRefusalAndNoSettings)
{
    Opened o("*XJF-1.00\n*NODES 1\n0 0 0\n1 0 0\n*SETTINGS 1\n1 2 3\n");
    // Opening succeeds for the text form too. The refusal comes when the settings are read, and
    // its message names the ASCII block.
    ASSERT_TRUE(o.opened) << Description(o.xjf);
    EXPECT_FALSE(o.got);
    EXPECT_EQ(o.xjf.GetErrorCode(), 1200);
    EXPECT_TRUE(Contains(Description(o.xjf), "ASCII version of Corvex Settings Block"))
        << Description(o.xjf);
    EXPECT_TRUE(o.Groups(101).empty());
}

TEST(XjfCorvex6Interface, TraceDirectionAndForgedStartGrid)
{
    const struct
    {
        int direction;
        // Together with direction 0 in the grid test this covers the four outcomes: neither,
        // forward, backward and both. Even with neither, the trace group itself is still written.
        int forward;
        int backward;
    } cases[] = {{-999, 0, 0}, {1, 1, 0}, {-1, 0, 1}};
    AppRecord one(44);
    one.Int(8, 1).Int(12, 1).Int(16, 1);
    for (const auto& d : cases)
    {
        SCOPED_TRACE(d.direction);
        AppRecord c = Corvex();
        c.Int(932, d.direction);
        Opened o(FileWith(Settings(c) + AppBlock(1019, 2, {0, 0, 1, 0, 0}, one.Str())));
        ASSERT_TRUE(o.got) << Description(o.xjf);
        ASSERT_NE(o.Group(117), nullptr);
        EXPECT_EQ(o.Group(117)->GetBool(kForward, 9), d.forward);
        EXPECT_EQ(o.Group(117)->GetBool(kBackward, 9), d.backward);
    }
    // Start counts no file holds would ask for 10^10 groups, or for more
    // than 64 bits can count: refused.
    const int forgedCounts[][3] = {{100000, 100000, 1},
                                   {2147483647, 2147483647, 2147483647},
                                   {1, 2147483647, 100001}};
    // The second case multiplies to about 10^28, far past 64 bits, so the product cannot simply be
    // formed and then compared. The third has a count of 1 and still asks for about 2 * 10^14
    // starts.
    for (const auto& n : forgedCounts)
    {
        SCOPED_TRACE(n[1]);
        AppRecord forged(44);
        forged.Int(8, n[0]).Int(12, n[1]).Int(16, n[2]);
        Opened o(FileWith(Settings(Corvex()) + AppBlock(1019, 2, {0, 0, 1, 0, 0}, forged.Str())));
        ASSERT_TRUE(o.opened);
        EXPECT_FALSE(o.got);
        EXPECT_EQ(o.xjf.GetErrorCode(), 1200);
        // The refusal has to come before groups are added, so no partial set of traces is left in
        // root.
        EXPECT_TRUE(o.Groups(117).empty());
    }
}

} // namespace test_xjf_corvex6_interface
