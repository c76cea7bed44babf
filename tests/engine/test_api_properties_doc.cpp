/*
 * Writes the API property page to disk, reads it back as plain lines and compares it with the
 * class and record tables it was made from. The fixture gives each test a folder of its own and
 * returns to the starting directory afterwards. ReadLines feeds ParseSections, which uses Cell to
 * cut values out of the markup, so the tests can compare sections and rows instead of raw text.
 * The parser matches exact indentation and line order, so a change to the page layout must be
 * followed here. Other tests check fixed line positions, the blank-name fallback and the zero
 * result on failure.
 */
#include "XJOAPIProperties.h"
#include "XJOFile.h"

#include "common/corvex_test_env.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

// Unity batches: this file's helpers stay in its own namespace.
namespace test_api_properties_doc
{

namespace APIDocTest
{

// A file that cannot be opened gives an empty vector, not an error, so callers check sizes before
// they index. A last line without a newline still counts as a line.
std::vector<std::string> ReadLines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

using corvex_test::Exists;

// One property row: the key, type, default and description cells.
struct Row
{
    std::string key, type, defaultText, description;
};

// The rows stay in page order, which lets a test walk them side by side with the record table.
struct Section
{
    std::string name;
    std::vector<Row> rows;
};

// Cuts the text between the first opening mark and the last closing mark. Searching for the close
// from the right keeps values that hold angle brackets whole: a code cell around <1,1,1> yields
// exactly <1,1,1>. If a mark is missing or the two overlap, the placeholder comes back, so the
// caller's comparison fails instead of substr throwing.
std::string Cell(const std::string& line, const std::string& open, const std::string& close)
{
    const std::string::size_type start = line.find(open);
    const std::string::size_type end = line.rfind(close);
    if (start == std::string::npos || end == std::string::npos || end < start + open.size())
        return "<unparsed>";
    return line.substr(start + open.size(), end - start - open.size());
}

// The class sections after the index, each with its property rows.
std::vector<Section> ParseSections(const std::vector<std::string>& lines)
{
    const std::string open = "  <h1><a name=\"";
    std::vector<Section> sections;
    for (size_t i = 0; i < lines.size(); ++i)
    {
        if (lines[i].compare(0, open.size(), open) == 0)
        {
            const std::string name = Cell(lines[i], open, "\">Class: ");
            // Rebuilds the whole heading from the name, because Cell looks at the two marks only
            // and would not notice a name that differs between anchor and title, or a wrong
            // ending.
            EXPECT_EQ(lines[i], open + name + "\">Class: " + name + "</a></h1>");
            sections.push_back(Section{name, {}});
        }
        else if (lines[i] == "  <tr>" && !sections.empty() && i + 5 < lines.size())
        {
            const std::string code = "    <td class=\"indexvalue\"><code>";
            Row row{Cell(lines[i + 1], code, "</code></td>"),
                    Cell(lines[i + 2], code, "</code></td>"),
                    Cell(lines[i + 3], code, "</code></td>"),
                    Cell(lines[i + 4], "    <td class=\"indexvalue\">", "</td>")};
            EXPECT_EQ(lines[i + 5], "  </tr>");
            sections.back().rows.push_back(row);
        }
    }
    return sections;
}

class APIPropertyDoc : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        // The folder lives as long as the fixture object, which outlasts TearDown, so the process
        // has already left the folder when it is let go.
        m_folder.reset(new corvex_test::TempFolder("corvex_apidoc_"));
        m_dir = m_folder->Dir();
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof(cwd)), nullptr);
        m_cwd = cwd;
    }
    void TearDown() override
    {
        // The working directory belongs to the whole process, so a test that changed it would
        // otherwise affect the tests that run after it.
        ASSERT_EQ(chdir(m_cwd.c_str()), 0);
    }
    std::string Path(const std::string& name) const { return m_dir + "/" + name; }

    std::unique_ptr<corvex_test::TempFolder> m_folder;
    std::string m_dir;
    std::string m_cwd;
};

TEST_F(APIPropertyDoc, SectionsFollowTheClassTableAndRowsTheRecordTable)
{
    const std::string path = Path("props.html");
    ASSERT_EQ(XJGetAPIProperties()->WriteDocumentationFile(path.c_str()), 1);
    const std::vector<Section> sections = ParseSections(ReadLines(path));

    // Fatal checks, because the loop below indexes 28 sections without looking at the size again.
    ASSERT_EQ(static_cast<int>(sections.size()), XJAPIProperties::GetNumClasses());
    ASSERT_EQ(sections.size(), 28u);
    const XJAPIProperties* table = XJGetAPIProperties();
    // Runs on across sections and is never reset. The rows therefore match only if the record
    // table is grouped by class, in the order of the class table.
    size_t next = 0;
    for (int c = 0; c < 28; ++c)
    {
        EXPECT_EQ(sections[c].name, XJAPIProperties::GetClass(c)->m_szName);
        for (const Row& row : sections[c].rows)
        {
            // Stops the test before a surplus row on the page could read past the end of the
            // record table.
            ASSERT_LT(next, static_cast<size_t>(table->GetNumProperties()));
            const XJAPIPropertyRecord& record = *table->GetRecords()[next++];
            EXPECT_EQ(row.key, ~record.m_key);
            EXPECT_EQ(row.type, ~XJAPIPropertyTypeName(record.m_iType));
            EXPECT_EQ(row.defaultText, ~record.m_defaultText);
            EXPECT_EQ(row.description, ~record.m_description);
        }
    }
    // The loop proves that each row on the page has its record; this total proves that no record
    // at the end of the table was left out.
    EXPECT_EQ(next, 611u);

    // The loop compares the page with the live table and would accept a reordered table. These
    // fixed names and counts pin the order itself.
    EXPECT_EQ(sections[0].name, "XJ_CT_VIEW_SETTINGS");
    ASSERT_EQ(sections[0].rows.size(), 107u);
    EXPECT_EQ(sections[0].rows[0].key, "XJ_PS_VS_VIEW_TITLE");
    EXPECT_EQ(sections[0].rows[1].key, "XJ_PB_VS_SHOW_TITLE");
    EXPECT_EQ(sections[0].rows[2].key, "XJ_PB_VS_SHOW_DESCRIPTION");
    EXPECT_EQ(sections[0].rows[3].key, "XJ_PB_VS_PERSPECTIVE_PROJECTION");
    EXPECT_EQ(sections[13].name, "XJ_CT_SET_ATTRIBUTES");
    EXPECT_EQ(sections[13].rows.size(), 1u);
}

TEST_F(APIPropertyDoc, TypeColumnAndTextsWrittenAsStored)
{
    const std::string path = Path("props.html");
    ASSERT_EQ(XJGetAPIProperties()->WriteDocumentationFile(path.c_str()), 1);
    const std::vector<std::string> lines = ReadLines(path);

    // If a key appeared twice, the later row would replace the earlier one.
    std::map<std::string, Row> byKey;
    for (const Section& section : ParseSections(lines))
        for (const Row& row : section.rows)
            byKey[row.key] = row;
    struct Case
    {
        const char* key;
        const char* type;
        const char* defaultText;
    };
    // A null default text means the default is not compared, while an empty string demands an
    // empty cell. Several key prefixes share one type name: XJ_PG, XJ_PP and XJ_PN all give
    // Pointer.
    const Case cases[] = {
        {"XJ_PC_VS_DS_TEXT_COLOR", "Color", "White"},
        {"XJ_PT_VT_BACKGROUND_COLOR", "Color", "<1,0,1,1>"},
        {"XJ_PG_VS_LO_LOGO_IMAGE", "Pointer", "NULL"},
        {"XJ_PP_CU_PART_IFS_PTR", "Pointer", nullptr},
        {"XJ_PN_CU_NODES_PTR", "Pointer", nullptr},
        {"XJ_PV_VS_MODEL_SCALE_FACTORS", "Vector", "<1,1,1>"},
        {"XJ_PA_AN_NOTE_ANC_PART_ITEM", "PartItem", "<-1,-1,-1,-1,-1,0>"},
        {"XJ_PM_NS_NAVIGATION_MATRIX", "Matrix", "Identity"},
        {"XJ_PS_VS_VIEW_TITLE", "String", ""},
    };
    for (const Case& c : cases)
    {
        // Uses find because operator[] would insert an empty row for a missing key and hide the
        // real cause of the failure.
        const auto it = byKey.find(c.key);
        ASSERT_NE(it, byKey.end()) << c.key;
        EXPECT_EQ(it->second.type, c.type) << c.key;
        if (c.defaultText)
        {
            EXPECT_EQ(it->second.defaultText, c.defaultText) << c.key;
        }
    }

    // Compares whole lines, so indentation and trailing characters count too.
    auto has = [&lines](const std::string& text)
    {
        for (const std::string& line : lines)
            if (line == text)
                return true;
        return false;
    };
    // Angle brackets and tabs reach the page unchanged; nothing is turned into HTML entities.
    EXPECT_TRUE(has("    <td class=\"indexvalue\"><code><1,1,1></code></td>"));
    EXPECT_TRUE(has("    0: Frame Set ID<br>1: Result ID<br>2: Result Section"));
    EXPECT_TRUE(has("    0: View ID<br>1: Frame Index\t(Index in Animation Control Object)"));
    EXPECT_TRUE(has("      <td class=\"indexkey\"><a class=\"el\" "
                    "href=\"#XJ_CT_LIGHTING\">XJ_CT_LIGHTING</a></td>"));
    // An enumeration lists its values, one per line of the page.
    EXPECT_NE(byKey["XJ_PI_BG_TYPE"].description.find("Legal values:<br>0 SINGLE<br>1 TOP_BOTTOM"),
              std::string::npos);
}

TEST_F(APIPropertyDoc, HeadAndTail)
{
    const std::string path = Path("props.html");
    ASSERT_EQ(XJGetAPIProperties()->WriteDocumentationFile(path.c_str()), 1);
    const std::vector<std::string> lines = ReadLines(path);
    // Guards the fixed positions used below, both from the start and back from the end.
    ASSERT_GT(lines.size(), 50u);
    const std::vector<std::string> head = {"<HTML>", "<HEAD>",
                                           "<TITLE>Corvex API Property Documentation</TITLE>",
                                           "  <style type=\"text/css\">"};
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 4), head);
    EXPECT_EQ(lines[34], "  </style>");
    EXPECT_EQ(lines[35], "  <br>");
    EXPECT_EQ(lines[36], "</HEAD>");
    EXPECT_EQ(lines[37], "<BODY>");
    EXPECT_EQ(lines[38], "");
    EXPECT_EQ(lines[39], "<div class=\"contents\">");

    const size_t n = lines.size();
    int date[6] = {0, 0, 0, 0, 0, 0};
    char rest[8] = "";
    // The result is 7 only if all six numbers and the trailing text were read. The width of 7 in
    // the last field leaves room for the terminating null in the eight-character buffer.
    EXPECT_EQ(std::sscanf(lines[n - 4].c_str(), "<hr><p>File updated: %4d-%2d-%2d %2d:%2d:%2d%7s",
                          &date[0], &date[1], &date[2], &date[3], &date[4], &date[5], rest),
              7)
        << lines[n - 4];
    EXPECT_STREQ(rest, "<br>");
    // The time differs on each run, so only a plausible range can be checked.
    EXPECT_GE(date[0], 2000);
    EXPECT_TRUE(date[1] >= 1 && date[1] <= 12);
    EXPECT_NE(lines[n - 3].find("</p>"), std::string::npos);
    EXPECT_EQ(lines[n - 2], "</BODY>");
    EXPECT_EQ(lines[n - 1], "</HTML>");
}

TEST_F(APIPropertyDoc, BlankNameWritesTheDefaultFileInTheWorkingDirectory)
{
    ASSERT_EQ(chdir(m_dir.c_str()), 0);
    // On a POSIX system the colon and backslash are ordinary characters in a file name, so this is
    // a relative name and the file lands in the current directory.
    const std::string fallback = Path("c:\\CorvexAPIProperties.html");
    for (const char* name : {"", " \t\r\n"})
    {
        // Removes the file of the previous pass, which would otherwise satisfy the check for the
        // second name. On the first pass there is nothing to remove and the result is ignored.
        std::remove(fallback.c_str());
        EXPECT_EQ(XJGetAPIProperties()->WriteDocumentationFile(name), 1);
        ASSERT_TRUE(Exists(fallback)) << "[" << name << "]";
        EXPECT_EQ(ReadLines(fallback).back(), "</HTML>");
    }
}

TEST_F(APIPropertyDoc, FailuresAnswerZero)
{
    // Neither the missing directories nor the file may be created on the way to the failure.
    const std::string missing = Path("no/such/dir/props.html");
    EXPECT_EQ(XJGetAPIProperties()->WriteDocumentationFile(missing.c_str()), 0);
    EXPECT_FALSE(Exists(missing));

    // Opens fine, but no byte reaches the device.
    if (access("/dev/full", W_OK) != 0)
        GTEST_SKIP() << "no /dev/full";
    // Saved after the possible skip, so an early exit leaves the setting untouched. The checks
    // that follow are not fatal, so the last line always restores it.
    const bool logging = XJErrorLogEnabled();
    XJSetErrorLogEnabled(false);
    // The device accepts the open and refuses the data, so a writer that checked only the open
    // would wrongly answer 1.
    EXPECT_EQ(XJGetAPIProperties()->WriteDocumentationFile("/dev/full"), 0);
    // Here the caller owns the file object, so its error state can still be asked after the call
    // has failed.
    XJASCIIFile file(XJString(""), XJ_FILE_WRITE);
    EXPECT_EQ(XJGetAPIProperties()->WriteHTMLDocumentation(file, "/dev/full"), 0);
    EXPECT_TRUE(file.HasError());
    XJSetErrorLogEnabled(logging);
}
} // namespace APIDocTest

} // namespace test_api_properties_doc
