// The HTML export of the plate example in the running program's window:
// the page, its XJF file (opened again as a database) and its thumbnail
// (read by Pillow) side by side, the page's texts from the view, the view's
// overlays as they were afterwards, the thumbnail drawn without the
// navigation cube, and the dialog running the export and reporting it.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_window_fixture.h"

#include "NGApplication.h"
#include "NGCommandHandler.h"
#include "NGExportHTML.h"
#include "NGGlobals.h"
#include "NGHTMLExportDialog.h"
#include "NGMainWindow.h"
#include "NGUILink.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "NGViewCase.h"

#include "XJODataMetaData.h"
#include "XJODatabase.h"
#include "XJOView.h"

#include "corvex_test_env.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPushButton>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <regex>
#include <string>
#include <sys/stat.h>

namespace test_program_html_export
{

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The output without its last line end.
std::string Capture(const std::string& command)
{
    return corvex_test::Capture(command, true);
}

using program_window_fixture::WaitUntil;

bool HavePil()
{
    return std::system("/usr/bin/python3 -c 'import PIL' >/dev/null 2>&1") == 0;
}

// What html.parser finds: the title, the <input>'s src and the FileURL
// parameter, and the texts of the model information cells.
std::string Parse(const std::string& page)
{
    const std::string script = page + ".py";
    std::ofstream(script) << R"PY(
import sys
from html.parser import HTMLParser
class P(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.tags = []
        self.out = []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'input':
            self.out.append('img=' + a.get('src', ''))
        if tag == 'param' and a.get('name') == 'FileURL':
            self.out.append('file=' + a.get('value', ''))
        self.tags.append(tag)
    def handle_endtag(self, tag):
        while self.tags and self.tags.pop() != tag:
            pass
    def handle_data(self, data):
        if self.tags and self.tags[-1] == 'title':
            self.out.append('title=' + data)
p = P()
p.feed(open(sys.argv[1], encoding='utf-8').read())
print('\n'.join(p.out))
)PY";
    return Capture("/usr/bin/python3 '" + script + "' '" + page + "' 2>&1");
}

int StatesOfActiveCase()
{
    NGViewCase* viewCase = NGGetActiveViewCase();
    XJDatabase* database = viewCase ? viewCase->GetDatabase() : nullptr;
    const XJDatabaseMetaData* meta = database ? database->GetMetaData() : nullptr;
    return meta ? meta->m_apStateInfo.GetNumItems() : -1;
}

class ProgramHtmlExport : public program_window_fixture::MainWindowTest
{
  protected:
    NGView* OpenPlate() { return MainWindowTest::OpenPlate(400, 300); }

    corvex_test::TempFolder m_folder{"htmlexport"};
};

TEST_F(ProgramHtmlExport, PageXjfAndThumbnailShareTheBaseName)
{
    if (!HavePil())
    {
        if (std::getenv("CI"))
            FAIL() << "python3-pil is missing (scripts/install-deps.sh installs it)";
        GTEST_SKIP() << "python3-pil is missing";
    }
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    // The view's four frames go into the XJF file.
    XJString setup("animation setup 1, 4, 1, off");
    ASSERT_EQ(NGGetCommandHandler()->ExecuteCommandLine(setup), 256u);
    view->GetInfoBox().SetShow(true);
    view->GetViewSettings().SetShowLegend(true);

    NGExportHTML html;
    html.FillFromView(view);
    EXPECT_EQ(std::string(~html.m_heading), "plate.xjf");
    EXPECT_TRUE(std::regex_match(std::string(~html.m_date),
                                 std::regex("[0-9]{4}-[0-9]{2}-[0-9]{2}")));
    EXPECT_NE(std::string(~html.m_simulator), "<unknown simulator>");
    html.m_modelTitle = XJString("Plate & \"bolt\"");
    html.SetPath(XJString(m_folder.Path("beam.final.html").c_str()));
    XJString error;
    ASSERT_TRUE(html.Export(view, nullptr, &error)) << ~error;

    const std::string page = m_folder.Path("beam.final.html");
    const std::string xjf = m_folder.Path("beam.final.xjf");
    const std::string gif = m_folder.Path("beam.final_thumb.gif");
    ASSERT_TRUE(Exists(page));
    ASSERT_TRUE(Exists(xjf));
    ASSERT_TRUE(Exists(gif));
    EXPECT_EQ(Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                      "im = Image.open(sys.argv[1]); print(im.format, im.size[0], im.size[1])\" '" +
                      gif + "'"),
              "GIF 150 120");
    EXPECT_EQ(Parse(page), "title=plate.xjf\nfile=beam.final.xjf\nimg=beam.final_thumb.gif");
    EXPECT_NE(ReadFile(page).find("Plate &amp; &quot;bolt&quot;"), std::string::npos);
    // The overlays the thumbnail was drawn without are back.
    EXPECT_TRUE(view->GetInfoBox().GetShow());
    EXPECT_TRUE(view->GetViewSettings().GetShowLegend());

    // The XJF file is a model the program opens again, with the frames the
    // view showed.
    const int states = StatesOfActiveCase();
    ASSERT_EQ(states, 4);
    ASSERT_TRUE(app_test_env::App()->OpenFile(XJString(xjf.c_str()), 0));
    NGViewCase* reopened = NGGetActiveViewCase();
    ASSERT_NE(reopened, nullptr);
    ASSERT_NE(reopened->GetDatabase(), nullptr);
    EXPECT_EQ(std::string(~reopened->GetDatabase()->GetName()), "beam.final.xjf");
    EXPECT_EQ(StatesOfActiveCase(), states);
}

// The cube keeps its on-screen pixel size, so a thumbnail with it would be
// mostly cube: the thumbnail of a view showing it is the one drawn with it
// off, pixel for pixel, and the view shows it again afterwards.
TEST_F(ProgramHtmlExport, ThumbnailLeavesOutTheNavigationCube)
{
    if (!HavePil())
    {
        if (std::getenv("CI"))
            FAIL() << "python3-pil is missing (scripts/install-deps.sh installs it)";
        GTEST_SKIP() << "python3-pil is missing";
    }
    // A view tall enough to show the cube.
    NGView* view = MainWindowTest::OpenPlate(900, 700);
    ASSERT_NE(view, nullptr);
    XJString error;
    const auto exportTo = [&](const char* name)
    {
        NGExportHTML html;
        html.FillFromView(view);
        html.SetPath(XJString(m_folder.Path(name).c_str()));
        return html.Export(view, nullptr, &error);
    };
    view->GetNavigationCube().SetEnabled(true);
    ASSERT_TRUE(exportTo("cube.html")) << ~error;
    EXPECT_TRUE(view->GetNavigationCube().IsEnabled());
    view->GetNavigationCube().SetEnabled(false);
    ASSERT_TRUE(exportTo("plain.html")) << ~error;
    // Pixels that differ, and those of the plain thumbnail that are not
    // the background (the model is in the picture).
    EXPECT_EQ(Capture("/usr/bin/python3 -c \"import sys; from PIL import Image; "
                      "a = Image.open(sys.argv[1]).convert('RGB'); "
                      "b = Image.open(sys.argv[2]).convert('RGB'); "
                      "pa, pb = list(a.getdata()), list(b.getdata()); "
                      "print(a.size == b.size, sum(x != y for x, y in zip(pa, pb)), "
                      "sum(y != pb[0] for y in pb) > 100)\" '" +
                      m_folder.Path("cube_thumb.gif") + "' '" + m_folder.Path("plain_thumb.gif") +
                      "'"),
              "True 0 True");
}

TEST_F(ProgramHtmlExport, DialogExportsAndReportsThePage)
{
    NGView* view = OpenPlate();
    ASSERT_NE(view, nullptr);
    NGHTMLExportDialog dialog(view, m_window, nullptr, true);
    dialog.SetFileName(XJString("report.html"));
    dialog.SetDirectory(XJString((m_folder.Dir() + "/").c_str()));
    EXPECT_EQ(dialog.m_pEditHeading->text().toStdString(), "plate.xjf");
    app_test_env::MessageWindowScope messages;
    dialog.show();
    dialog.m_pBtnExport->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(Exists(m_folder.Path("report.html")));
    EXPECT_TRUE(Exists(m_folder.Path("report.xjf")));
    EXPECT_TRUE(Exists(m_folder.Path("report_thumb.gif")));
    EXPECT_NE(messages.Text().toStdString().find(
                  "Exported to 'report.html' and accompanying .xjf and .gif files."),
              std::string::npos)
        << messages.Text().toStdString();
    EXPECT_EQ(std::string(~dialog.GetDirectory()), m_folder.Dir() + "/");
}

} // namespace test_program_html_export
