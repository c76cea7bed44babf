// The command table: the records, the items made from them, matching typed
// words, and the command list file.
#include "app_test_env.h"

#include "NGCommandHandler.h"
#include "NGCommandItem.h"
#include "NGCommandTable.h"

#include <QFile>
#include <QStringList>

#include <set>
#include <string>

namespace test_command_table
{

TEST(CommandTable, RecordsGroupsAndIds)
{
    ASSERT_EQ(g_NGNumCommandRecords, 213);
    int groups[9] = {};
    std::set<int> ids;
    std::set<std::string> tokens;
    for (int i = 0; i < g_NGNumCommandRecords; ++i)
    {
        const NGCommandRecord& r = g_NGCommandRecords[i];
        ASSERT_TRUE(r.group == 1 || r.group == 2 || r.group == 8) << r.token;
        ++groups[r.group];
        EXPECT_GE(r.id, 100001);
        EXPECT_LE(r.id, 100265);
        EXPECT_TRUE(ids.insert(r.id).second) << r.id;
        EXPECT_TRUE(tokens.insert(r.token).second) << r.token;
        // Internal commands, and only they, are group 8.
        EXPECT_EQ(std::string(r.token).rfind("internal", 0) == 0, r.group == 8) << r.token;
    }
    EXPECT_EQ(groups[1], 183);
    EXPECT_EQ(groups[2], 3);
    EXPECT_EQ(groups[8], 27);
    for (const char* token :
         {"view stereo enable", "view sbs enable", "3DConnexion3DMouseSettings"})
    {
        bool found = false;
        for (int i = 0; i < g_NGNumCommandRecords; ++i)
            if (std::string(g_NGCommandRecords[i].token) == token)
            {
                found = true;
                EXPECT_EQ(g_NGCommandRecords[i].group, 2) << token;
            }
        EXPECT_TRUE(found) << token;
    }
    // "transvalor" stands between "reporter" and "import image".
    int reporter = -1, transvalor = -1, import = -1;
    for (int i = 0; i < g_NGNumCommandRecords; ++i)
    {
        const std::string token = g_NGCommandRecords[i].token;
        if (token == "reporter")
            reporter = i;
        else if (token == "transvalor")
            transvalor = i;
        else if (token == "import image")
            import = i;
    }
    EXPECT_EQ(transvalor, reporter + 1);
    EXPECT_EQ(import, transvalor + 1);
}

TEST(CommandTable, ItemsCarryTheirRecords)
{
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    EXPECT_TRUE(handler.IsInitialised());
    NGCommandTable* table = handler.GetCommandTable();
    ASSERT_NE(table, nullptr);
    EXPECT_STREQ(table->GetClassName(), "NGCommandTable");
    // 213 static rows, then the view (54), case (24), plot (19) and curve
    // (25) classes', then the ten classes of a view case: scalar 19,
    // vector 21, displacement 6, part 49, set 6, cut plane 34, iso-surface
    // 17, iso-volume 17, particle trace 57, annotation 29.
    EXPECT_EQ(table->GetNumItems(), 213 + 97 + 25 + 255);
    auto* seed = static_cast<NGCommandItem*>(table->FindItemByID(1700));
    ASSERT_NE(seed, nullptr);
    EXPECT_STREQ(~seed->GetToken(), "particletrace singlepos");
    EXPECT_EQ(seed->GetObjectClassType(), 4096);
    auto* rename = static_cast<NGCommandItem*>(table->FindItemByID(100118));
    ASSERT_NE(rename, nullptr);
    EXPECT_STREQ(~rename->GetToken(), "cutplane rename");
    auto* line = static_cast<NGCommandItem*>(table->FindItemByID(363));
    ASSERT_NE(line, nullptr);
    EXPECT_STREQ(~line->GetToken(), "curve line");
    EXPECT_EQ(line->GetObjectClassType(), 2048);
    auto* mirror = static_cast<NGCommandItem*>(table->FindItemByID(1615));
    ASSERT_NE(mirror, nullptr);
    EXPECT_STREQ(~mirror->GetToken(), "case mirror type:");
    EXPECT_EQ(mirror->GetObjectClassType(), 512);
    EXPECT_EQ(mirror->GetMinParams(), 1);
    auto* source = static_cast<NGCommandItem*>(table->FindItemByID(100205));
    ASSERT_NE(source, nullptr);
    EXPECT_STREQ(~source->GetToken(), "source");
    EXPECT_STREQ(~source->GetSyntax(), "<file name>");
    EXPECT_EQ(source->GetMinParams(), 1);
    EXPECT_EQ(source->GetFlags(), 1);
    int type = 99;
    EXPECT_FALSE(source->IsObjectClassCommand(&type));
    EXPECT_EQ(type, 0);
    auto* internal = static_cast<NGCommandItem*>(table->FindItemByID(100260));
    ASSERT_NE(internal, nullptr);
    EXPECT_STREQ(~internal->GetToken(), "internal vdmmeta current");
    EXPECT_EQ(internal->GetFlags(), 8);
    int reason = 0;
    EXPECT_TRUE(internal->IsAvailable(&reason, true));
    // Sorted by token.
    for (int i = 1; i < table->GetNumItems(); ++i)
        EXPECT_LT(std::string(~table->GetItemToken(i - 1)), std::string(~table->GetItemToken(i)));
}

// The texts of records of every module, as the help and the list show them.
TEST(CommandTable, RecordTextsOfEveryModule)
{
    struct Case
    {
        int id;
        int minParams;
        const char* syntax;
        const char* description;
        bool furtherText;
    };
    const Case cases[] = {
        {100001, 0, "Create a new empty project", "", false},
        // The width is read first: the syntax says so.
        {100176, 2,
         "<file name>, <format>, [<width>], [<height>], [<text color(r g b)>], [<background "
         "color(r g b)>]",
         "", false},
        {100008, 1, "<name>", "", true},
        {100010, 1,
         "<num steps> [all results <on | off>] [overwrite <on | off>] [auto-load <on | "
         "off>][output database name]",
         "", false},
        {100021, 1, "<filename>, <curves>, <xjf|txt>, <separator>, <header>",
         "<curves>: blank for all, or curve names separated by |. <separator>: Either {space}, "
         "{tab} or a separator",
         false},
        {100022, 2, "<width>, <height>", "", false},
        {100026, 0, "[<name>], {history | cross | length | xjf>", "", false},
        {100045, 0, "", "Set the default view", false},
        {100085, 1, "{on | off}", "", false},
        {100098, 2, "<axis x,y,z> <angle (deg)>", "", false},
        {100107, 1, "{on | off}", "Enable/disable contour lines annotations", false},
        {100121, 1,
         "<base filename>, [iNumX, iNumY, iNumZ, iPartIndex {to get bounding box from, 0 for "
         "model}, iSizeX, iSizeY]",
         "", false},
        {100140, 1, "{basic | box}, [<name>]", "", false},
        {100149, 0, "", "List all available sets", false},
        {100168, 0, "<fromvalue>, <tovalue>",
         "Remove elements from current fringes scalar region from selected sets", false},
        {100173, 0, "<name>, <{note | distance | angle}>", "", true},
        {100175, 1, "<{distance | angle}>", "", true},
        {100223, 2, "<rayPoint>, <rayDir>", "", false},
        {100231, 1,
         "<num steps>, [<only positive({on | off})>], [<bounce({on | off})>], [<view list>], "
         "[<interpolate scalars({on | off})>], ",
         "", false},
        {100237, 1, "{on | off}", "", false},
        {100259, 0,
         "<input filename>, <input filetype>, verbose {on | off}, export {on | off}, <sublibrary "
         "dataset index> (default 0, -1 = all), <output filename> (optional)",
         "", false},
    };
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    for (const Case& c : cases)
    {
        auto* item = static_cast<NGCommandItem*>(handler.GetCommandTable()->FindItemByID(c.id));
        ASSERT_NE(item, nullptr) << c.id;
        EXPECT_EQ(item->GetMinParams(), c.minParams) << c.id;
        EXPECT_STREQ(~item->GetSyntax(), c.syntax) << c.id;
        EXPECT_STREQ(~item->GetDescription(), c.description) << c.id;
        // Five records keep their description in the further text only.
        EXPECT_EQ(!item->GetFurtherText().IsBlank(), c.furtherText) << c.id;
    }
    int withFurtherText = 0;
    for (int i = 0; i < g_NGNumCommandRecords; ++i)
        if (*g_NGCommandRecords[i].furtherText)
        {
            ++withFurtherText;
            EXPECT_STREQ(g_NGCommandRecords[i].description, "") << g_NGCommandRecords[i].token;
        }
    EXPECT_EQ(withFurtherText, 5);
}

NGCommandListTime March2011()
{
    return {2011, 3, 7, 9, 5};
}

TEST(CommandTable, CommandListFile)
{
    NGCommandHandler handler(nullptr);
    ASSERT_TRUE(handler.Init());
    const std::string name = ::testing::TempDir() + "commands.txt";
    const NGCommandListClock previous = NGCommandTable::SetClock(March2011);
    const bool written = handler.GetCommandTable()->WriteCommandList(XJString(name.c_str()));
    NGCommandTable::SetClock(previous);
    ASSERT_TRUE(written);
    QFile file(QString::fromStdString(name));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromLatin1(file.readAll()).split('\n');
    ASSERT_GE(lines.size(), 6 + 591);
    EXPECT_EQ(lines[0], QString("Corvex Pelta command list"));
    EXPECT_EQ(lines[1], QString(""));
    EXPECT_EQ(lines[2], QString("Updated: 2011- 3- 7  9: 5"));
    EXPECT_EQ(lines[3], QString(""));
    EXPECT_EQ(lines[4], QString("Command Token\tParameters\tDescription"));
    EXPECT_TRUE(lines.contains("log\t<file name>\t"));
    EXPECT_TRUE(lines.contains("project new\tCreate a new empty project\t"));
    EXPECT_TRUE(lines.contains("import image\t<file name>\tImport image from file."));
    // The further text is not written.
    EXPECT_TRUE(lines.contains("database delete\t<name>\t"));
    EXPECT_TRUE(lines.contains("view syncnav\t{on | off}\tEnable/disable synchronous navigation in "
                               "all views."));
    EXPECT_EQ(lines[5], QString("3DConnexion3DMouseSettings\t[<rotation sensitivity>],  "
                                "[<translation sensitivity>]\t"));
    EXPECT_TRUE(lines.contains("case select\t<name>\tSelect object. Give either object name or ##index "
                               "to select by index (e.g. ##2)"));
    EXPECT_TRUE(lines.contains("annotation angel pos1\t\tType or select start position for "
                               "angle annotation."));
    // The stereo separation's description runs over two lines.
    EXPECT_EQ(lines[5 + 591], QString(""));

    const std::string missing = ::testing::TempDir() + "no/such/dir/commands.txt";
    EXPECT_FALSE(handler.GetCommandTable()->WriteCommandList(XJString(missing.c_str())));
    EXPECT_FALSE(QFile::exists(QString::fromStdString(missing)));
}

} // namespace test_command_table
