// The help-set writer's steps on their own: a dialog page and its profile
// texts from a made-up help table, the command list's left-out internal
// commands, the object class pages from the real class tables, the output
// folders it makes or refuses, and a run that stops where the dialogs need
// a view.
#include <gtest/gtest.h>

#include "app_test_env.h"

#include "NGDocInfo.h"
#include "NGHtmlHelpWriter.h"

#include "XJOCommandTableBase.h"

#include "corvex_test_env.h"

#include <QDialog>

#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_html_help_writer
{
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool IsDir(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool IsFile(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// (anchor, colour) of every body row of a page, in page order.
std::vector<std::pair<std::string, std::string>> Rows(const std::string& page)
{
    std::vector<std::pair<std::string, std::string>> rows;
    const std::regex row("<tr bgcolor=(#[0-9A-F]{6})>\\s*<td><a name=\"([^\"]*)\">");
    for (auto it = std::sregex_iterator(page.begin(), page.end(), row);
         it != std::sregex_iterator(); ++it)
        rows.emplace_back((*it)[2].str(), (*it)[1].str());
    return rows;
}

NGDocInfo Item(const char* title, const char* description)
{
    return NGDocInfo(XJString(title), XJString(description));
}

// A help table as the dialogs fill it: two sections of 3 and 2 items.
void FillTable(NGDocInfo& root, QObject* object)
{
    root.SetObject(object);
    root.SetKey(XJString("printtdlg"));
    root.SetTitle(QStringLiteral("Print Dialog:"));
    root.SetDescription(QStringLiteral("First line\nsecond <br>line & <BR>rest"));
    NGDocInfo first(QStringLiteral("&Resolution:"), QString());
    first.AddChild(Item("&Name:", "Its <br>name"));
    first.AddChild(Item("Two<br>lines", "b"));
    first.AddChild(Item("Upper<BR>case", "c"));
    root.AddChild(first);
    NGDocInfo second(QStringLiteral("Buttons"), QString());
    second.AddChild(Item("&OK", "d"));
    second.AddChild(Item("Close", "e \"quoted\""));
    root.AddChild(second);
}

TEST(HtmlHelpWriter, StripsOneColonAndOneAmpersand)
{
    const struct
    {
        const char* text;
        const char* noColon;
        const char* noAmpersand;
    } cases[] = {
        {"Print Dialog:", "Print Dialog", "Print Dialog:"},
        {"a::", "a:", "a::"},
        {":", "", ":"},
        {"", "", ""},
        {"&&Name:", "&&Name", "&Name:"},
        {"x&y", "x&y", "x&y"},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(std::string(~NGHtmlHelpWriter::StripTrailingColon(XJString(c.text))), c.noColon)
            << c.text;
        EXPECT_EQ(std::string(~NGHtmlHelpWriter::StripLeadingAmpersand(XJString(c.text))),
                  c.noAmpersand)
            << c.text;
    }
}

TEST(HtmlHelpWriter, DialogPageAnchorsKeywordsAndOverviewRow)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-dialog");
    NGHtmlHelpWriter writer;
    writer.SetDirectory(XJString(folder.Dir().c_str()));
    QDialog dialog;
    NGDocInfo root;
    FillTable(root, &dialog);
    XJString section;
    const XJString row = writer.WriteDialogPage(root, "#F0F0F0", section, XJString("printtdlg"));

    // The overview row: the title without its colon, every line break of
    // the description shown as one.
    EXPECT_EQ(std::string(~row),
              "         <tr bgcolor=#F0F0F0>\n"
              "            <td><a name=\"dialog_QDialog\"></a><a "
              "href=\"dialog_QDialog.html\">Print Dialog</a></td>\n"
              "            <td>First line<br>\nsecond &lt;br&gt;line &amp; &lt;BR&gt;rest</td>\n"
              "         </tr>");
    EXPECT_EQ(std::string(~writer.GetDialogKeywords()),
              "         <keyword ref=\"dialog_QDialog.html\"> Dialog: Print Dialog </keyword>\n");
    // Anchors run on across the sections.
    EXPECT_EQ(std::string(~section),
              "         <section ref=\"dialog_QDialog.html\" title=\"Print Dialog\">\n"
              "            <keyword ref=\"dialog_QDialog.html#0\"> Print Dialog: Name </keyword>\n"
              "            <keyword ref=\"dialog_QDialog.html#1\"> Print Dialog: Two lines "
              "</keyword>\n"
              "            <keyword ref=\"dialog_QDialog.html#2\"> Print Dialog: "
              "Upper&lt;BR&gt;case </keyword>\n"
              "            <keyword ref=\"dialog_QDialog.html#3\"> Print Dialog: OK </keyword>\n"
              "            <keyword ref=\"dialog_QDialog.html#4\"> Print Dialog: Close </keyword>\n"
              "         </section>");

    const std::string page = ReadFile(folder.Path("dialog_QDialog.html"));
    EXPECT_NE(page.find("<title>Print Dialog:</title>"), std::string::npos);
    EXPECT_NE(page.find("<h2>Print Dialog:</h2>"), std::string::npos);
    EXPECT_NE(page.find("      <img src=\"images/printtdlg.png\" alt=\"!!MISSING IMAGE "
                        "(images/printtdlg.png)!!\">\n<br>\n"),
              std::string::npos);
    EXPECT_NE(page.find("<b>Resolution:</b>"), std::string::npos);
    EXPECT_NE(page.find("<td>Its  name</td>"), std::string::npos);
    EXPECT_NE(page.find("<td>e &quot;quoted&quot;</td>"), std::string::npos);
    // The colours start again with each section; the numbers do not.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0", "#FFFFFF"}, {"1", "#F0F0F0"}, {"2", "#FFFFFF"}, {"3", "#FFFFFF"}, {"4", "#F0F0F0"}};
    EXPECT_EQ(Rows(page), expected);
    EXPECT_NE(page.find("<td><font color=#004FAF size=4>Item</font></td>"), std::string::npos);
    EXPECT_NE(page.find("<tr bgcolor=#CCFFFF>"), std::string::npos);
    EXPECT_NE(page.find("<p>File updated: "), std::string::npos);
    EXPECT_EQ(page.rfind("</html>\n"), page.size() - 8);
}

TEST(HtmlHelpWriter, DialogPageWithoutPictureOrFolder)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-nopicture");
    QDialog dialog;
    NGDocInfo root;
    FillTable(root, &dialog);
    {
        NGHtmlHelpWriter writer;
        writer.SetDirectory(XJString(folder.Dir().c_str()));
        XJString section;
        EXPECT_FALSE(writer.WriteDialogPage(root, "#FFFFFF", section, XJString("")).IsEmpty());
        EXPECT_EQ(ReadFile(folder.Path("dialog_QDialog.html")).find("MISSING IMAGE"),
                  std::string::npos);
    }
    {
        // A page that cannot be written costs its row and its item
        // keywords; the dialog's keyword and its closed section stay.
        NGHtmlHelpWriter writer;
        writer.SetDirectory(XJString(folder.Path("missing").c_str()));
        XJString section;
        EXPECT_TRUE(writer.WriteDialogPage(root, "#FFFFFF", section, XJString("")).IsEmpty());
        EXPECT_EQ(std::string(~section),
                  "         <section ref=\"dialog_QDialog.html\" title=\"Print Dialog\">\n"
                  "         </section>");
        EXPECT_NE(std::string(~writer.GetDialogKeywords()).find("Dialog: Print Dialog"),
                  std::string::npos);
    }
}

TEST(HtmlHelpWriter, CommandsPageLeavesInternalCommandsOut)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-commands");
    XJCommandTableBase table;
    XJCommandItemArray items;
    for (int i = 0; i < 7; ++i)
    {
        const std::string token = "cmd" + std::to_string(i);
        XJCommandItem* item = new XJCommandItem(
            1000 + i, token.c_str(), i == 5 ? XJCommandItem::kInternal : 1,
            i == 2 ? "<file name>, {on | off}" : "", i == 2 ? "Saves \"it\" & more" : "");
        ASSERT_TRUE(items.SetAt(i, item));
    }
    ASSERT_TRUE(table.AddCommandItems(items));
    ASSERT_EQ(table.GetNumItems(), 7);
    NGHtmlHelpWriter writer;
    writer.SetDirectory(XJString(folder.Dir().c_str()));
    ASSERT_TRUE(writer.WriteCommandsPage(table));
    const std::string page = ReadFile(folder.Path("commands.html"));
    // Anchor and colour follow the table index: 5 is missing and both its
    // neighbours are white.
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"0", "#FFFFFF"}, {"1", "#F0F0F0"}, {"2", "#FFFFFF"},
        {"3", "#F0F0F0"}, {"4", "#FFFFFF"}, {"6", "#FFFFFF"}};
    EXPECT_EQ(Rows(page), expected);
    EXPECT_EQ(page.find("cmd5"), std::string::npos);
    EXPECT_NE(page.find("<td><a name=\"2\">cmd2</a></td>\n"
                        "            <td>&lt;file name&gt;, {on | off}</td>\n"
                        "            <td>Saves &quot;it&quot; &amp; more</td>"),
              std::string::npos);
    EXPECT_NE(page.find("<title>Commands</title>"), std::string::npos);
    EXPECT_NE(page.find("<b>Available Commands:</b>"), std::string::npos);
}

TEST(HtmlHelpWriter, ObjectClassPagesFromTheClassTables)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-classes");
    NGHtmlHelpWriter writer;
    writer.SetDirectory(XJString(folder.Dir().c_str()));
    ASSERT_TRUE(writer.WriteObjectClassPages());
    const std::string overview = ReadFile(folder.Path("objectclasses.html"));
    // The global kinds first, then those of a case, in the page order.
    const int order[] = {256, 512, 1024, 2048, 1, 2, 4, 8, 16, 32, 64, 8192, 4096, 128};
    size_t at = 0;
    for (int kind : order)
    {
        const std::string link = "<a href=\"objectclass_" + std::to_string(kind) + ".html\">";
        const size_t found = overview.find(link, at);
        ASSERT_NE(found, std::string::npos) << kind;
        at = found;
        ASSERT_TRUE(IsFile(folder.Path("objectclass_" + std::to_string(kind) + ".html"))) << kind;
    }
    EXPECT_NE(overview.find("Enter some generic info about object classes here<br>\n      The "
                            "text may be can be written on multiple lines<br>\n      by adding"),
              std::string::npos);
    EXPECT_LT(overview.find("Global class type"), overview.find("Local class type"));
    // The row's anchor is closed before its link: an anchor inside an
    // anchor is no HTML a viewer need follow.
    EXPECT_NE(overview.find("<td><a name=\"objectclass_256\"></a><a "
                            "href=\"objectclass_256.html\">Views</a></td>"),
              std::string::npos);
    EXPECT_NE(std::string(~writer.GetObjectKeywords())
                  .find("         <keyword ref=\"objectclass_256.html\"> Objects: Views "
                        "</keyword>\n"),
              std::string::npos);

    // The views' page: a row per named property, its anchor the property's
    // command word, colours alternating over the whole table whatever the
    // groups.
    const std::string views = ReadFile(folder.Path("objectclass_256.html"));
    EXPECT_NE(views.find("<title>Objects: Views</title>"), std::string::npos);
    EXPECT_NE(views.find("<h2>Views Properties:</h2>"), std::string::npos);
    EXPECT_NE(views.find("<b>Appearance:</b>"), std::string::npos);
    const auto rows = Rows(views);
    ASSERT_GT(rows.size(), 5u);
    size_t white = 0;
    for (const auto& row : rows)
    {
        // A display-only entry has no command word and so no anchor.
        EXPECT_NE(views.find("<td>view " + row.first + "</td>"), std::string::npos) << row.first;
        white += row.second == "#FFFFFF";
    }
    EXPECT_TRUE(white == (rows.size() + 1) / 2) << white << " of " << rows.size();
}

TEST(HtmlHelpWriter, OutputFolders)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-folders");
    std::ofstream(folder.Path("plain")) << "x";
    const struct
    {
        std::string path;
        bool made;
    } cases[] = {
        {"", false},
        {"   ", false},
        {"  " + folder.Path("help") + "  ", true},
        // Made once, found the second time.
        {folder.Path("help"), true},
        {folder.Path("plain") + "/help", false},
        // One level only.
        {folder.Path("no/help"), false},
    };
    for (const auto& c : cases)
    {
        NGHtmlHelpWriter writer;
        writer.SetDirectory(XJString(c.path.c_str()));
        EXPECT_EQ(writer.CreateDirectories(), c.made) << "'" << c.path << "'";
    }
    EXPECT_TRUE(IsDir(folder.Path("help/images")));
    EXPECT_FALSE(IsDir(folder.Path("no")));
}

TEST(HtmlHelpWriter, RunWithoutAViewStopsAtTheDialogs)
{
    APP_TEST_REQUIRE_APP();
    corvex_test::TempFolder folder("htmlhelp-noview");
    NGHtmlHelpWriter writer;
    EXPECT_FALSE(writer.Generate(XJString(folder.Path("help").c_str())));
    // What was written before stays; nothing after the failing step is.
    EXPECT_TRUE(IsFile(folder.Path("help/objectclasses.html")));
    EXPECT_TRUE(IsFile(folder.Path("help/objectclass_8.html")));
    EXPECT_FALSE(IsFile(folder.Path("help/dialogs.html")));
    EXPECT_FALSE(IsFile(folder.Path("help/CorvexPelta.adp")));
    EXPECT_FALSE(IsFile(folder.Path("help/commands.html")));
}
} // namespace test_html_help_writer
