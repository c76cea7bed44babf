// "internal htmldoc" on the plate example: the program run with a command
// file writes a help set whose profile Python's XML reader takes, whose
// every generated page Python's HTML parser reads with its tags closed, and
// whose keywords land on pages and anchors that exist; the bad paths end
// with their messages and write nothing. In process, every dialog's
// picture has the dialog's own size.
#include <gtest/gtest.h>

#include "app_test_env.h"
#include "program_process.h"

#include "NGApplication.h"
#include "NGDocInfo.h"
#include "NGGlobals.h"
#include "NGHtmlHelpWriter.h"
#include "NGMainWindow.h"
#include "NGView.h"
#include "NGViewManager.h"

#include "corvex_test_env.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QWidget>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace test_program_htmldoc
{
// Reads in binary mode, so a copied model file and the searched pages keep their exact bytes. A
// file that cannot be opened gives an empty string and no error, so a later search in the text
// simply finds nothing.
std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// True for whatever stat can reach: a folder or an empty file counts as well as a filled page. The
// test of the bad paths relies on this when it asks whether a folder was made.
bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Runs the command through the shell and collects its standard output up to the end. The exit
// status is not looked at, so callers add "2>&1" to get error text into the result; a pipe that
// cannot be opened gives an empty string.
std::string Capture(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[4096];
        size_t n;
        // Only the n bytes just read are appended: the last block is usually shorter than the
        // buffer, whose remainder still holds older data.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Splits at each line feed and drops it. "a\nb\n" gives two entries, a last line without a line
// feed still counts, and an empty text gives no entries at all.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line))
        lines.push_back(line);
    return lines;
}

// This has to be a macro: FAIL and GTEST_SKIP return from the function they stand in, so inside a
// helper function they would leave the helper and the test would go on. For the same reason it
// fits only functions that return void. A DISPLAY that is set but empty counts as no display, and
// under CI the lack of one is a failure, so the tests cannot drop out there unnoticed.
#define HTMLDOC_REQUIRE_DISPLAY()                                                                  \
    do                                                                                             \
    {                                                                                              \
        if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])                                 \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

// Reads the set the way outside tools do and prints one line per finding:
// "bad ..." for every fault, "dialog <page> <picture> <width> <height>" per
// row of the dialogs' overview, "keyword <text>|<ref>" per index keyword
// and "section <title>|<ref>" per contents entry of a dialog.
const char* const kChecker = R"PY(
import os, struct, sys
import xml.etree.ElementTree as ET
from html.parser import HTMLParser

root = sys.argv[1]
VOID = {'meta', 'br', 'img', 'hr', 'input'}

class Page(HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.stack, self.faults, self.names, self.links, self.images = [], [], set(), [], []
    def handle_starttag(self, tag, attrs):
        a = dict(attrs)
        if tag == 'a' and 'name' in a:
            self.names.add(a['name'])
        if tag == 'a' and 'href' in a:
            self.links.append(a['href'])
        if tag == 'img':
            self.images.append(a.get('src', ''))
        if tag not in VOID:
            self.stack.append(tag)
    def handle_endtag(self, tag):
        if not self.stack or self.stack[-1] != tag:
            self.faults.append('close %s in %s' % (tag, '/'.join(self.stack)))
        else:
            self.stack.pop()

pages = {}
for name in sorted(os.listdir(root)):
    if name.endswith('.html'):
        p = Page()
        try:
            p.feed(open(os.path.join(root, name), encoding='latin-1').read())
            p.close()
        except Exception as e:
            print('bad parse %s %s' % (name, e))
        for f in p.faults:
            print('bad tags %s %s' % (name, f))
        if p.stack:
            print('bad unclosed %s %s' % (name, '/'.join(p.stack)))
        pages[name] = p

def png_size(path):
    with open(path, 'rb') as f:
        head = f.read(24)
    if head[:8] != b'\x89PNG\r\n\x1a\n':
        return None
    return struct.unpack('>II', head[16:24])

try:
    profile = ET.parse(os.path.join(root, 'CorvexPelta.adp')).getroot()
except Exception as e:
    print('bad xml %s' % e)
    sys.exit(0)

GENERATED = ('dialog_', 'objectclass', 'dialogs.html', 'commands.html', 'index.html')
for e in profile.iter():
    ref = e.get('ref')
    if not ref:
        continue
    page, _, anchor = ref.partition('#')
    if e.tag == 'keyword' or page.startswith(GENERATED):
        if page not in pages:
            print('bad missing %s' % ref)
        elif anchor and anchor not in pages[page].names:
            print('bad anchor %s' % ref)
    if e.tag == 'keyword':
        print('keyword %s|%s' % (e.text, ref))
    if e.tag == 'section' and page.startswith('dialog_'):
        print('section %s|%s' % (e.get('title'), ref))
start = [p.text for p in profile.iter('property') if p.get('name') == 'startpage']
if start != ['index.html'] or 'index.html' not in pages:
    print('bad start page %s' % start)

for link in pages['dialogs.html'].links:
    p = pages.get(link)
    if p is None:
        print('bad missing %s' % link)
        continue
    # The footer's logo is on every page; the dialog's picture is the other.
    shots = [i for i in p.images if i != 'images/brannic1.jpg']
    if len(shots) != 1:
        print('bad pictures %s %s' % (link, p.images))
        continue
    path = os.path.join(root, shots[0])
    size = png_size(path) if os.path.exists(path) else None
    if not size:
        print('bad picture %s %s' % (link, shots[0]))
        continue
    print('dialog %s %s %d %d' % (link, shots[0], size[0], size[1]))
)PY";

// The checker's output sorted by kind. Both maps are filled together under the same page name, and
// the sets merge repeated lines, so count() on them answers 0 or 1 for an exact text.
struct Findings
{
    std::vector<std::string> faults;
    std::map<std::string, std::pair<int, int>> dialogs; // page -> picture size
    std::map<std::string, std::string> pictures;        // page -> picture
    std::set<std::string> keywords;
    std::set<std::string> sections;
};

// Writes the checker beside the help set, not into it, runs it on the set and sorts its lines. A
// line of no known kind becomes a fault, which covers the "bad ..." lines and also a Python
// traceback, so a checker that breaks down cannot pass for a set without faults. The paths stand
// in single quotes for the shell and must not contain one themselves.
Findings Check(const std::string& folder, const std::string& help)
{
    const std::string script = folder + "/check_help.py";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // script before Python opens it.
    std::ofstream(script) << kChecker;
    Findings found;
    for (const std::string& line :
         Lines(Capture("/usr/bin/python3 '" + script + "' '" + help + "' 2>&1")))
    {
        std::istringstream in(line);
        // The first word decides where the line goes. "keyword " and "section " are both 8
        // characters long, so substr(8) keeps the remainder untouched, including a blank at its
        // start: "keyword  Objects: Views |objectclass_256.html" is stored as " Objects: Views
        // |objectclass_256.html".
        std::string kind;
        in >> kind;
        if (kind == "dialog")
        {
            // These fields are split at blanks, so page and picture names must not contain any.
            // The line "dialog a.html images/a.png 420 310" stores {420, 310} and "images/a.png",
            // both under "a.html".
            std::string page, picture;
            int width = 0, height = 0;
            in >> page >> picture >> width >> height;
            found.dialogs[page] = {width, height};
            found.pictures[page] = picture;
        }
        else if (kind == "keyword")
            found.keywords.insert(line.substr(8));
        else if (kind == "section")
            found.sections.insert(line.substr(8));
        else
            found.faults.push_back(line);
    }
    return found;
}

// Puts a copy of the plate example and the command file into the test's folder and runs the
// program there, so the commands can use bare names such as "plate.xjf" and "help". Both files are
// closed before the program starts, as their streams last for one statement only.
program_process::Outcome RunCommands(const corvex_test::TempFolder& folder,
                                     const std::string& commands)
{
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    std::ofstream(folder.Path("batch.pxc")) << commands;
    return program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
}

// Each listed page is on the overview with its picture, at a dialog's size:
// not an empty or a screen-sized grab.
void ExpectDialogPages(const Findings& found, const std::map<std::string, std::string>& expected)
{
    // Checks only that the expected pages are there; further pages in the findings go unnoticed
    // here, so callers compare the number of dialogs themselves.
    for (const auto& page : expected)
    {
        auto picture = found.pictures.find(page.first);
        // The iterator is used on the next line, so a missing page has to stop here. The assertion
        // leaves only this function: the calling test continues with its next statement.
        ASSERT_NE(picture, found.pictures.end()) << page.first;
        EXPECT_EQ(picture->second, page.second);
        // at() cannot throw at this point, since Check enters a page into both maps or into
        // neither.
        const std::pair<int, int> size = found.dialogs.at(page.first);
        EXPECT_GT(size.first, 100) << page.first;
        EXPECT_GT(size.second, 50) << page.first;
        EXPECT_LT(size.first, 1280) << page.first;
        EXPECT_LT(size.second, 1024) << page.first;
    }
}

// Limits a failure message to the first five faults, one per line. The callers print the full
// count in front, so the reader still sees how many there are.
std::string FaultList(const Findings& found)
{
    std::string faults;
    for (size_t i = 0; i < found.faults.size() && i < 5; ++i)
        faults += found.faults[i] + "\n";
    return faults;
}

// The steps that must come before "internal htmldoc" can succeed: without a project or without a
// loaded database it ends with an error, as the test of the bad paths shows. The bare file name
// finds the copy made by RunCommands.
const char* const kOpenPlate = "project new\n"
                               "database add \"plate.xjf\"\n"
                               "case activeselect\n"
                               "case database \"plate.xjf\"\n";

// Runs the program once as a separate process and then judges the result from outside: first the
// exit code and the message, then the files on disk, then the checker's findings, and last some
// texts in the raw pages that the checker does not report.
TEST(ProgramHtmldoc, CommandFileWritesAHelpSetOutsideToolsRead)
{
    HTMLDOC_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-htmldoc");
    // The extra blanks around "help" are part of the test. The message must read "at help" with a
    // single blank, and the set must be found in a folder of exactly that name, so the command has
    // to trim its argument.
    const program_process::Outcome run =
        RunCommands(folder, std::string("suppresserrordialog on\nexitonerror on\n") + kOpenPlate +
                                "internal htmldoc   help  \nexit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("htmldoc successfully created at help"), std::string::npos)
        << run.output;
    const std::string help = folder.Path("help");
    for (const char* page : {"CorvexPelta.adp", "index.html", "commands.html", "objectclasses.html",
                             "dialogs.html", "objectclass_8192.html"})
        EXPECT_TRUE(Exists(help + "/" + page)) << page;

    const Findings found = Check(folder.Dir(), help);
    EXPECT_TRUE(found.faults.empty()) << found.faults.size() << " faults:\n" << FaultList(found);
    // Every dialog that has a help table today; more join as theirs come.
    const std::map<std::string, std::string> expected = {
        {"dialog_NGPreferencesDialog.html", "images/preferencesdlg.png"},
        {"dialog_NGAnimExportDialog.html", "images/animationexportdlg.png"},
        {"dialog_NGImageExportDialog.html", "images/imageexportdlg.png"},
        {"dialog_NGPrintDialog.html", "images/printtdlg.png"},
        {"dialog_NGAnimSetup.html", "images/animsetupdlg.png"},
        {"dialog_NGAnimSetupModeShape.html", "images/animsetupmodedlg.png"},
        {"dialog_NGAnimSetupParticleTrace.html", "images/animsetupparticletracedlg.png"},
        {"dialog_NGAnimSetupCutplane.html", "images/animsetupcutplanedlg.png"},
        {"dialog_NGPlotExportDialog.html", "images/plotexportdlg.png"},
        {"dialog_NGViewItemsDialog.html", "images/copyviewitems.png"},
        {"dialog_NGXJFExportDialog.html", "images/xjfexportdlg.png"},
        {"dialog_NGXJFxExportDialog.html", "images/xjfxexportdlg.png"},
        {"dialog_NGCustomLegendsDialog.html", "images/customlegendsdlg.png"},
        {"dialog_NGToolsEditorDialog.html", "images/toolseditordlg.png"},
    };
    // This proves that the expected dialogs are present; the comparison of the two sizes after it
    // rules out any others.
    ExpectDialogPages(found, expected);
    // The FORGE dialogs come with a FORGE analysis only.
    EXPECT_EQ(found.dialogs.size(), expected.size());
    // The checker reaches dialog pages through the links of the overview, so a page written
    // without a link would not be among found.dialogs. The files are therefore looked for
    // directly.
    EXPECT_FALSE(Exists(help + "/dialog_NGForgeSensorDialog.html"));
    EXPECT_FALSE(Exists(help + "/dialog_NGForgeTensorDialog.html"));
    // These are exact matches, including the blank on either side of the keyword's text. For the
    // reference ending in "#0" the checker has also made sure that the page has an anchor named
    // "0".
    EXPECT_EQ(found.keywords.count(" Dialog: Print Dialog |dialog_NGPrintDialog.html"), 1u);
    EXPECT_EQ(found.keywords.count(" Print Dialog: Width |dialog_NGPrintDialog.html#0"), 1u);
    EXPECT_EQ(found.keywords.count(" Objects: Views |objectclass_256.html"), 1u);
    EXPECT_EQ(found.sections.count("Print Dialog|dialog_NGPrintDialog.html"), 1u);
    const std::string print = ReadFile(help + "/dialog_NGPrintDialog.html");
    EXPECT_NE(print.find("<title>Print Dialog:</title>"), std::string::npos);
    EXPECT_NE(ReadFile(help + "/dialogs.html").find(">Print Dialog</a></td>"), std::string::npos);
    // The animation page describes every format's settings and the size.
    const std::string animation = ReadFile(help + "/dialog_NGAnimExportDialog.html");
    for (const char* text : {"8, 16 or 24 bits per pixel.", "Export all visible viewports.",
                             "The width of the animation, in pixels."})
        EXPECT_NE(animation.find(text), std::string::npos) << text;
    // The command list leaves the internal commands out.
    const std::string commands = ReadFile(help + "/commands.html");
    // Finding a public command first gives the next check its meaning: an empty or unreadable page
    // would also lack the internal one.
    EXPECT_NE(commands.find(">database add</a>"), std::string::npos);
    EXPECT_EQ(commands.find("internal htmldoc"), std::string::npos);
}

// On a FORGE analysis the set gains the sensor and tensor dialogs, each
// with its page, picture, keyword and overview row, and every page still
// reads cleanly.
TEST(ProgramHtmldoc, AForgeAnalysisAddsTheForgeDialogs)
{
    HTMLDOC_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-htmldoc-forge");
    // The analysis is not a stored file: the Python script creates it in the test's own folder.
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string make = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
    // Has to succeed before anything else, or the program would be started on an analysis that
    // does not exist. The command line is the failure message, so it can be repeated by hand.
    ASSERT_EQ(std::system(make.c_str()), 0) << make;
    const std::string analysis = folder.Dir() + "/fixtures/le/analysis/run.don";
    // Opening the analysis moves the current folder to it: the set goes to
    // a full path.
    const std::string help = folder.Path("help");
    // Written here and not through RunCommands, which would add the plate example. The database is
    // added by its full path but given to the case by its file name alone.
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" << analysis
        << "\"\ncase activeselect\ncase database run.don\ninternal htmldoc " << help
        << "\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The message repeats the path as it was given, so here it must contain the full one.
    EXPECT_NE(run.output.find("htmldoc successfully created at " + help), std::string::npos)
        << run.output;
    const Findings found = Check(folder.Dir(), help);
    EXPECT_TRUE(found.faults.empty()) << found.faults.size() << " faults:\n" << FaultList(found);
    const std::map<std::string, std::string> forge = {
        {"dialog_NGForgeSensorDialog.html", "images/forgesensordlg.png"},
        {"dialog_NGForgeTensorDialog.html", "images/forgetensordlg.png"},
    };
    ExpectDialogPages(found, forge);
    // The fourteen of every analysis, then these two.
    EXPECT_EQ(found.dialogs.size(), 16u);
    const std::string overview = ReadFile(help + "/dialogs.html");
    const size_t sensors = overview.find("href=\"dialog_NGForgeSensorDialog.html\"");
    const size_t tensors = overview.find("href=\"dialog_NGForgeTensorDialog.html\"");
    // find() reports a missing text as npos, the largest size_t. Without these two assertions a
    // missing link would count as standing after everything else, and the comparisons of order
    // below could pass.
    ASSERT_NE(sensors, std::string::npos) << overview;
    ASSERT_NE(tensors, std::string::npos) << overview;
    // Needs no assertion of its own: if the tools editor's link were missing, npos would not be
    // less than the position of the sensor link and the check would fail.
    EXPECT_LT(overview.find("href=\"dialog_NGToolsEditorDialog.html\""), sensors);
    EXPECT_LT(sensors, tensors);
    // A stored keyword has the form "text|reference". Searching with the bar in front counts the
    // keywords whose reference begins with a FORGE dialog page, whatever their text says.
    int forgeKeywords = 0;
    for (const std::string& keyword : found.keywords)
        if (keyword.find("|dialog_NGForge") != std::string::npos)
            ++forgeKeywords;
    EXPECT_GE(forgeKeywords, 2) << run.output;
}

// One run covers four failures, and the order of the commands sets up each of them: no project
// yet, then a project without data, then two unusable paths with the data loaded.
// "commandfilestoponerror off" lets the file go on after each error, so the run still reaches
// "exit" and ends with code 0.
TEST(ProgramHtmldoc, BadPathsAndMissingDataEndWithTheirMessages)
{
    HTMLDOC_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-htmldoc-bad");
    // A regular file under this name makes "plain/help" impossible to create, since a folder
    // cannot lie inside a file.
    std::ofstream(folder.Path("plain")) << "x";
    const program_process::Outcome run =
        RunCommands(folder, std::string("suppresserrordialog on\ncommandfilestoponerror off\n"
                                        "internal htmldoc noproject\n"
                                        "project new\n"
                                        "internal htmldoc nodata\n") +
                                kOpenPlate +
                                "internal htmldoc plain/help\n"
                                "internal htmldoc missing/help\n"
                                "exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const struct
    {
        const char* text;
        // The path that must not exist after the run. For "missing/help" it is the parent, so the
        // command may not create the folders leading to its target either.
        const char* notMade;
    } cases[] = {
        {"Cannot execute command, no project loaded", "noproject"},
        {"Error creating htmldoc at nodata. Database missing. Loaded analysis file required.",
         "nodata"},
        {"Error creating htmldoc at plain/help.", "plain/help"},
        {"Error creating htmldoc at missing/help.", "missing"},
    };
    // Each search starts where the previous message was found, so the messages must appear in the
    // order of the commands. When one is not found the position stays as it was, and the remaining
    // ones are still checked from the last match.
    size_t at = 0;
    for (const auto& c : cases)
    {
        const size_t found = run.output.find(c.text, at);
        EXPECT_NE(found, std::string::npos) << c.text << "\n" << run.output;
        if (found != std::string::npos)
            at = found;
        EXPECT_FALSE(Exists(folder.Path(c.notMade))) << c.notMade;
    }
    EXPECT_EQ(run.output.find("htmldoc successfully created"), std::string::npos) << run.output;
}

// In the program's own window: each dialog's picture is the dialog as it
// was on screen, at its size, and not one flat colour.
class SizeRecordingWriter : public NGHtmlHelpWriter
{
  public:
    // Copies of the dialog's values, not a pointer to it, because the test reads them after
    // Generate has returned and expects no dialog to be left on screen by then.
    struct Shot
    {
        QSize size;
        bool visible;
    };
    // Filed under the help root's key, which is also the base name of the picture: the shot "x"
    // belongs to "help/images/x.png".
    std::map<std::string, Shot> shots;

  protected:
    // Called by the base class during Generate for each dialog. The size has to be taken here,
    // while the dialog still exists, and the visibility shows whether it has been hidden again by
    // this time.
    void OnDialogDone(QWidget* dialog, const NGDocInfo& root) override
    {
        shots[~root.GetKey()] = {dialog->size(), dialog->isVisible()};
    }
};

// Tests the condition before anything else, so one that already holds returns at once without
// handling events. Otherwise it runs the event loop in steps of up to 10 ms, which a plain sleep
// would not do, and gives up at the first check after more than ms milliseconds.
bool WaitUntil(const std::function<bool()>& done, int ms = 5000)
{
    QElapsedTimer timer;
    timer.start();
    while (!done())
    {
        if (timer.elapsed() > ms)
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

// Runs the writer inside the test's process, because the true size of a dialog can only be read
// from the live widget. The recording subclass collects the sizes, and the pictures on disk are
// then compared with them.
TEST(ProgramHtmldocInProcess, EveryPictureHasItsDialogsSize)
{
    APP_TEST_REQUIRE_APP();
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"))
        << "these tests need QT_QPA_PLATFORM=xcb";
    // Declared before the window, so that it is destroyed after it, also when an assertion leaves
    // the test early.
    app_test_env::ManagersScope managers;
    APP_TEST_REQUIRE_MANAGERS(managers);
    std::unique_ptr<NGMainWindow> window(new NGMainWindow(nullptr, "MainWindow", Qt::Window));
    // Passes a plain pointer; the unique_ptr remains the owner of the window.
    app_test_env::App()->setMainWidget(window.get());
    ASSERT_TRUE(
        app_test_env::App()->OpenFile(XJString(corvex_test::ExamplePath("plate.xjf").c_str()), 0));
    NGView* view = NGGetAppViewManager()->GetViewByID(1);
    ASSERT_NE(view, nullptr);
    window->resize(400, 300);
    window->show();
    // With X the window appears only after events have been handled, so show() alone does not make
    // the view visible yet.
    ASSERT_TRUE(WaitUntil([&] { return view->IsWidgetVisible(); }));

    corvex_test::TempFolder folder("program-htmldoc-sizes");
    SizeRecordingWriter writer;
    EXPECT_TRUE(writer.Generate(XJString(folder.Path("help").c_str())));
    EXPECT_GE(writer.shots.size(), 10u);
    // Ties the contents entries to the recorded dialogs: a dialog without a section, or a section
    // without a dialog, makes the numbers differ.
    EXPECT_EQ(writer.GetDialogSections().GetNumItems(), int(writer.shots.size()));
    for (const auto& shot : writer.shots)
    {
        // Shown for its picture only: hidden again, as it came.
        EXPECT_FALSE(shot.second.visible) << shot.first;
        const QImage picture(
            QString::fromStdString(folder.Path("help/images/" + shot.first + ".png")));
        ASSERT_FALSE(picture.isNull()) << shot.first;
        // QWidget::size() leaves out the window frame, so a picture that included the title bar
        // would be too large.
        EXPECT_EQ(picture.size(), shot.second.size) << shot.first;
        // Looks at every seventh pixel in both directions and stops as soon as three colours are
        // found. A 400 by 300 picture needs at most 58 * 43 = 2494 samples. One flat colour gives
        // 1, and a single second colour on it gives 2, which is still too few.
        std::set<QRgb> colours;
        for (int y = 0; y < picture.height() && colours.size() < 3; y += 7)
            for (int x = 0; x < picture.width() && colours.size() < 3; x += 7)
                colours.insert(picture.pixel(x, y));
        EXPECT_GE(colours.size(), 3u) << shot.first;
    }
    // The dialogs went with their step: none is left on screen.
    for (QWidget* top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top != window.get() &&
                     QString(top->metaObject()->className()).endsWith("Dialog"))
            << top->metaObject()->className();
    // The application must let go of the window before it is deleted, or it would keep a pointer
    // to a destroyed widget. The managers are still alive at this point.
    app_test_env::App()->setMainWidget(nullptr);
    window.reset();
}
} // namespace test_program_htmldoc
