// The HTML page of the view export, written without a view: the page read
// back by Python's html.parser (title, heading, description, plug-in
// object, thumbnail, model information), every text escaped so that it
// reads back as the text it was, the file name in the thumbnail's script
// kept inside its string, the companion names, and the failures in the
// order the export meets them (a full disk among them).
#include <gtest/gtest.h>

#include "NGExportHTML.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace test_html_export
{

// Reads the file byte for byte. A file that cannot be opened comes back as an empty string, so a
// search for text that must be absent needs another check beside it that the page has content.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

using corvex_test::Exists;

using corvex_test::Capture;

// What html.parser sees, one line per finding: the title, every text
// inside a <font>, the attributes of the <object>, its <param>s and the
// <input>, and the string literal of the onclick script decoded as a
// script would read it (with what follows it).
std::string Parse(const std::string& page, const std::string& scratch)
{
    // The raw string keeps Python's quotes and backslashes as written. Tags without an end tag,
    // such as br and input, stay on the stack until the end tag of an enclosing element pops them.
    // The onclick pattern accepts a quoted name with backslash escapes and decodes the two-digit
    // hex ones. Whatever follows the closing parenthesis goes after the last bar, so a line ending
    // in a bar means that nothing follows the call.
    const std::string script = R"PY(
import sys, re
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack = []
        self.out = []
        self.fonts = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag in ('object', 'param', 'input'):
            for k in sorted(a):
                self.out.append('%s.%s=%s' % (tag, k, a[k]))
        if tag == 'input' and 'onclick' in a:
            m = re.match(r"^(\w+)\.Open\('((?:[^'\\]|\\.)*)'\)(.*)$", a['onclick'], re.S)
            if m:
                name = re.sub(r'\\x([0-9a-fA-F]{2})', lambda g: chr(int(g.group(1), 16)), m.group(2))
                self.out.append('script=%s|%s|%s' % (m.group(1), name, m.group(3)))
            else:
                self.out.append('script not understood')
        if tag == 'br' and 'font' in self.stack:
            self.fonts.append('<br>')
        self.stack.append(tag)
    def handle_endtag(self, tag):
        while self.stack and self.stack.pop() != tag:
            pass
    def handle_data(self, data):
        if 'title' in self.stack:
            self.out.append('title=' + data)
        elif 'font' in self.stack and data.strip():
            self.fonts.append(data.strip())
p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
p.close()
for line in p.out:
    print(line)
print('texts=' + ' / '.join(p.fonts))
)PY";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python is started on it.
    std::ofstream(scratch) << script;
    // Page names with quotes of their own never reach the shell.
    const std::string copy = scratch + ".html";
    std::ofstream(copy, std::ios::binary) << ReadFile(page);
    // Standard error is merged into the output, so a Python traceback would appear in the text
    // that the failing checks print.
    return Capture("/usr/bin/python3 '" + scratch + "' '" + copy + "' 2>&1");
}

// The page alone: the XJF file and the thumbnail need a view.
class PageOnly : public NGExportHTML
{
  public:
    using NGExportHTML::WritePageFile;
};

class HtmlPage : public ::testing::Test
{
  protected:
    // Sets the directory and the file name separately instead of calling SetPath, so a name with
    // slashes of its own stays whole in m_fileName. The added slash gives the directory the form
    // SetPath leaves, as in "/data/run/". The check is an EXPECT because a gtest ASSERT cannot be
    // used in a function that returns a value.
    std::string Write(PageOnly& page, const std::string& name)
    {
        page.SetDirectory(XJString((m_folder.Dir() + "/").c_str()));
        page.m_fileName = XJString(name.c_str());
        XJString error;
        EXPECT_TRUE(page.WritePageFile(&error)) << ~error;
        return m_folder.Path(name);
    }
    corvex_test::TempFolder m_folder{"htmlexport"};
};

TEST_F(HtmlPage, ParserFindsTheHeadingTheObjectTheThumbnailAndTheModelInfo)
{
    PageOnly page;
    // Two line breaks in the middle and one at the end: the parsed texts below must show two <br>
    // after the first line and one after the second.
    page.m_description = XJString("Summary of model results:\n\nScalar result: Stress\n");
    page.m_modelTitle = XJString("Plate");
    page.m_date = XJString("2026-12-29");
    // A name with two dots shows that just the last extension is replaced: beam.final.html gives
    // beam.final.xjf and beam.final_thumb.gif.
    const std::string path = Write(page, "beam.final.html");
    const std::string found = Parse(path, m_folder.Path("parse.py"));
    EXPECT_NE(found.find("title=HTML Export from Corvex Pelta\n"), std::string::npos) << found;
    EXPECT_NE(found.find("object.id=BrannicViewer\n"), std::string::npos) << found;
    // The parser script sorts attributes within a tag but keeps the tags in page order. One
    // unbroken string therefore also proves that the three parameters follow the object in this
    // sequence.
    EXPECT_NE(found.find("object.width=780\nparam.name=FileURL\nparam.value=beam.final.xjf\n"
                         "param.name=TOOLBAR\nparam.value=ON\n"
                         "param.name=SWRENDERING\nparam.value=OFF\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("input.height=120\ninput.onclick=BrannicViewer.Open('beam.final.xjf')\n"
                         "input.src=beam.final_thumb.gif\ninput.type=image\ninput.width=150\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("script=BrannicViewer|beam.final.xjf|\n"), std::string::npos) << found;
    // Organization and simulator were not set, so their placeholders appear. Their angle brackets
    // must be escaped in the page, or the parser would take them for tags and the words would be
    // missing here.
    EXPECT_NE(found.find("texts=HTML Export from Corvex Pelta / Summary of model results: / <br> / "
                         "<br> / Scalar result: Stress / <br> / Model title: / Plate / "
                         "Organization: / <unknown organization> / Simulator: / "
                         "<unknown simulator> / Date: / 2026-12-29\n"),
              std::string::npos)
        << found;
    // The model information column takes what the thumbnail leaves.
    const std::string text = ReadFile(path);
    // 630 is the object's width of 780 less the thumbnail's 150.
    EXPECT_NE(text.find("    <td valign=\"top\" align=\"left\" width=\"630\">\n"
                        "      <table border=\"0\" cellpadding=\"2\" cellspacing=\"0\" "
                        "width=\"630\">\n"),
              std::string::npos);
    EXPECT_NE(text.find("<td valign=\"top\" width=\"545\">"), std::string::npos);
}

TEST_F(HtmlPage, EveryTextReadsBackAsTheTextItWas)
{
    PageOnly page;
    page.m_heading = XJString("a<b & \"c\"");
    // The closing tags would end the table cell early if they were written unescaped, and the
    // script element would then become part of the page.
    page.m_description = XJString("x</font></td><script>alert(1)</script>");
    page.m_modelTitle = XJString("<b>bold</b>");
    page.m_organization = XJString("R&D");
    const std::string path = Write(page, "escaped.html");
    const std::string found = Parse(path, m_folder.Path("parse.py"));
    // The heading is used twice, as the page title and as the first text of the body, and must
    // survive in both.
    EXPECT_NE(found.find("title=a<b & \"c\"\n"), std::string::npos) << found;
    EXPECT_NE(found.find("texts=a<b & \"c\" / x</font></td><script>alert(1)</script> / "
                         "Model title: / <b>bold</b> / Organization: / R&D / "),
              std::string::npos)
        << found;
    // The parsed output holds the decoded text, <script> included, so the raw page has to be
    // searched to see that the tag itself was not written.
    EXPECT_EQ(ReadFile(path).find("<script>"), std::string::npos);
}

TEST_F(HtmlPage, AFileNameCannotEndTheScriptString)
{
    PageOnly page;
    // The name's own slashes make a folder of its first part.
    ::mkdir(m_folder.Path("x');alert(1)").c_str(), 0700);
    // The path is the folder made above, two slashes and ".html". The system treats the double
    // slash as one, so the page is a file called .html inside that folder.
    const std::string path = Write(page, "x');alert(1)//.html");
    const std::string found = Parse(path, m_folder.Path("parse.py"));
    // The quote and parenthesis come back as part of the name, and nothing stands after the last
    // bar: no code has slipped out behind the call to Open.
    EXPECT_NE(found.find("script=BrannicViewer|x');alert(1)//.xjf|\n"), std::string::npos)
        << found;
    EXPECT_NE(found.find("input.src=x');alert(1)//_thumb.gif\n"), std::string::npos) << found;
    // A double quote in the name cannot end the attribute either.
    PageOnly quoted;
    const std::string second = Write(quoted, "q\"onmouseover=\"alert(2).html");
    const std::string again = Parse(second, m_folder.Path("parse.py"));
    // The parser script lists all attributes of the input tag, so a quote that ended the attribute
    // early would show up as an onmouseover of its own.
    EXPECT_EQ(again.find("input.onmouseover"), std::string::npos) << again;
    EXPECT_NE(again.find("script=BrannicViewer|q\"onmouseover=\"alert(2).xjf|\n"),
              std::string::npos)
        << again;
}

TEST_F(HtmlPage, DescriptionBreaksStayOnOneLineAndTheNextTextIsIndented)
{
    PageOnly page;
    page.m_description = XJString("a\n\nb");
    const std::string text = ReadFile(Write(page, "d.html"));
    // Both line breaks become <br> directly after "a". One real newline and six spaces of indent
    // then come before "b".
    EXPECT_NE(text.find("<font face=\"Arial\" size=\"2\">\n      a<br><br>\n      b\n"
                        "    </font></td>\n"),
              std::string::npos)
        << text;
}

TEST_F(HtmlPage, WithoutAutoloadTheObjectHasNoFileButTheThumbnailStillOpensIt)
{
    PageOnly page;
    page.m_bLoadFileAutomatically = false;
    page.m_bSoftwareRendering = true;
    page.m_bShowToolbar = false;
    const std::string found = Parse(Write(page, "p.html"), m_folder.Path("parse.py"));
    EXPECT_EQ(found.find("FileURL"), std::string::npos) << found;
    // Both switches are set against their defaults, so the values are the reverse of the ON and
    // OFF found on the default page.
    EXPECT_NE(found.find("param.name=TOOLBAR\nparam.value=OFF\nparam.name=SWRENDERING\n"
                         "param.value=ON\n"),
              std::string::npos)
        << found;
    EXPECT_NE(found.find("script=BrannicViewer|p.xjf|\n"), std::string::npos) << found;
}

TEST(HtmlExportNames, CompanionsShareTheBaseName)
{
    // The cases cover a full path with two dots, a bare name with neither folder nor extension,
    // and a path in double quotes, which are removed before it is split.
    struct Case
    {
        const char* path;
        const char* directory;
        const char* page;
        const char* xjf;
        const char* thumbnail;
    } cases[] = {
        {"/data/run/beam.final.html", "/data/run/", "beam.final.html", "beam.final.xjf",
         "beam.final_thumb.gif"},
        {"page", "", "page", "page.xjf", "page_thumb.gif"},
        {"\"/d/x.htm\"", "/d/", "x.htm", "x.xjf", "x_thumb.gif"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.path);
        NGExportHTML html;
        // The names are worked out from the path text alone; none of these files has to exist.
        html.SetPath(XJString(c.path));
        EXPECT_EQ(std::string(~html.GetDirectory()), c.directory);
        EXPECT_EQ(std::string(~html.GetFileName()), c.page);
        EXPECT_EQ(std::string(~html.GetXJFFileName()), c.xjf);
        EXPECT_EQ(std::string(~html.GetThumbnailFileName()), c.thumbnail);
    }
}

TEST(HtmlExportNames, ACopyTakesTheSettingsAndResetRestoresTheTexts)
{
    NGExportHTML html;
    html.m_heading = XJString("Mine");
    html.m_iPageWidth = 1000;
    html.SetPath(XJString("/tmp/a.html"));
    // The copy is made before ResetInfo, so it must hold the changed heading, width and directory.
    const NGExportHTML copy(html);
    EXPECT_EQ(std::string(~copy.m_heading), "Mine");
    EXPECT_EQ(copy.m_iPageWidth, 1000);
    EXPECT_EQ(std::string(~copy.GetDirectory()), "/tmp/");
    html.ResetInfo();
    EXPECT_EQ(std::string(~html.m_heading), "HTML Export from Corvex Pelta");
    EXPECT_EQ(std::string(~html.m_modelTitle), "<no title>");
    EXPECT_EQ(std::string(~html.m_date), "<unknown date>");
    // Unlike the title and the date, the description has no placeholder and goes back to empty.
    EXPECT_TRUE(html.m_description.IsEmpty());
}

TEST_F(HtmlPage, FailuresComeWithTheirTextsInOrder)
{
    XJString error;
    NGExportHTML blank;
    // A name of blanks counts as no name. The view is null here as well, so the message proves
    // that the name is checked first.
    blank.m_fileName = XJString("  ");
    EXPECT_FALSE(blank.Export(nullptr, nullptr, &error));
    EXPECT_EQ(std::string(~error), "Unable to write HTML page, no file name specified");
    // Without a view the XJF file fails first; nothing else is written.
    NGExportHTML noView;
    noView.SetPath(XJString(m_folder.Path("v.html").c_str()));
    EXPECT_FALSE(noView.Export(nullptr, nullptr, &error));
    EXPECT_EQ(std::string(~error), "Error exporting to XJF file.");
    EXPECT_FALSE(Exists(m_folder.Path("v.html")));
    EXPECT_FALSE(Exists(m_folder.Path("v_thumb.gif")));
    PageOnly missing;
    // The folder "none" is never created, so opening the page for output fails.
    missing.SetPath(XJString(m_folder.Path("none/p.html").c_str()));
    EXPECT_FALSE(missing.WritePageFile(&error));
    EXPECT_EQ(std::string(~error), "Unable to open the file " + m_folder.Path("none/p.html") +
                                       " for output");
    // A full disk: the writes are buffered, the close tells.
    PageOnly full;
    // Opening /dev/full succeeds, but data written to it is refused for lack of space, which gives
    // the write error instead of the open error above.
    full.SetPath(XJString("/dev/full"));
    EXPECT_FALSE(full.WritePageFile(&error));
    EXPECT_EQ(std::string(~error), "Error writing HTML page /dev/full");
    // The error text is optional: with a null pointer the failure is still reported through the
    // return value.
    EXPECT_FALSE(full.WritePageFile(nullptr));
}

} // namespace test_html_export
