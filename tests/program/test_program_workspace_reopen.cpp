// A saved workspace opened by a new process shows what the first one
// showed: each case of the table makes its objects on the plate, exports
// the active view's picture (and, with a plot, the plot's values), saves
// the workspace; a second run opens it and exports again. The pictures
// must agree pixel for pixel and the values line for line.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_project_values.h"
#include "program_window_fixture.h"

#include "NGDerivedCurveDialog.h"
#include "NGGlobals.h"
#include "NGPOCurve.h"
#include "NGPOPlot.h"
#include "NGPlotManager.h"
#include "NGProject.h"

#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QRect>

#include <cfloat>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_workspace_reopen
{
using program_exports_support::ReadFile;

// The exports of one run, named after the stage ("before" or "after").
std::string Exports(const std::string& stage, bool plot)
{
    std::string s = "selection clear\n"
                    "export image save \"" +
                    stage + ".png\", png, 640, 480\n";
    // The first grab of a plot window that has not been drawn yet frames
    // its canvas in other colours: both runs keep the second.
    if (plot)
        s += "plot select \"P\"\n"
             "plot exportdata \"" +
             stage + ".txt\", , txt, {tab}\n" + "plot saveimage \"" + stage + "_plot.png\"\n" +
             "plot saveimage \"" + stage + "_plot.png\"\n";
    return s;
}

// The second run: the workspace opened in a new process, then exported.
program_process::Outcome OpenAndExport(corvex_test::TempFolder& folder, const std::string& exports)
{
    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn) << "project open \""
        << folder.Path("saved.pxp") << "\"\n"
        << exports << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
}

// The picture and the values of the two runs agree.
void ExpectSameExports(corvex_test::TempFolder& folder, bool plot, const std::string& output)
{
    const QImage before = program_pictures::Load(folder.Path("before.png"));
    const QImage after = program_pictures::Load(folder.Path("after.png"));
    ASSERT_FALSE(before.isNull() || after.isNull()) << output;
    EXPECT_EQ(program_pictures::PixelsApart(before, after), 0) << output;
    if (!plot)
        return;
    const QImage plotBefore = program_pictures::Load(folder.Path("before_plot.png"));
    const QImage plotAfter = program_pictures::Load(folder.Path("after_plot.png"));
    ASSERT_FALSE(plotBefore.isNull() || plotAfter.isNull()) << output;
    EXPECT_EQ(program_pictures::PixelsApart(plotBefore, plotAfter), 0) << output;
    const std::string values = ReadFile(folder.Path("before.txt"));
    EXPECT_FALSE(values.empty()) << output;
    EXPECT_EQ(ReadFile(folder.Path("after.txt")), values) << output;
}

// The two pictures agree inside the box, and there the derived curve's
// green line (the third curve colour) is drawn with at least that many
// pixels.
void ExpectSameLineInside(corvex_test::TempFolder& folder, const char* before, const char* after,
                          const QRect& box, int pixels, const std::string& output)
{
    const QImage first = program_pictures::Load(folder.Path(before));
    const QImage second = program_pictures::Load(folder.Path(after));
    ASSERT_FALSE(first.isNull() || second.isNull()) << output;
    EXPECT_EQ(program_pictures::PixelsApart(first, second, box.left(), box.top(), box.right() + 1,
                                            box.bottom() + 1),
              0)
        << before << "\n"
        << output;
    const program_pictures::PixelBox green =
        program_pictures::BoxOf(second.copy(box), [](QRgb c)
                                { return qGreen(c) > 120 && qRed(c) < 100 && qBlue(c) < 100; });
    EXPECT_GT(green.count, pixels) << after << "\n" << output;
}

struct Case
{
    const char* name;
    const char* make;  // commands after the plate is shown in Case 1
    bool plot;         // the commands made the plot "P"
    bool plate = true; // false: the commands start from a new project
};

// A series of three points, the source of an XJF series curve.
const char* const kSeries = "*XJF-1.00\n*2DPLOTDATA 2\n%SEPARATOR ,\n%VARIABLE_NAMES\ntime,force\n"
                            "%VARIABLE_TYPES\ntime,none\n%DATA\n0,1\n1,4\n2,9\n";

const char* const kHistory = "plot new \"P\"\n"
                             "curve new H, history\n"
                             "curve itemspec node 31\n"
                             "curve yvalues \"Von Mises stress\"\n";

const Case kCases[] = {
    // The view fitted to the whole plate, then the case shows one element:
    // the camera stands where it stood, and so must the clipping planes.
    {"set of one element", "selection element 2\nset new \"Hand\"\nset addelements\n", false},
    {"set of two elements",
     "selection multiselect on\nselection element 2\nselection element 3\n"
     "set new \"Hand\"\nset addelements\n",
     false},
    {"set of many elements",
     "selection multiselect on\nselection element 2\nselection element 3\n"
     "selection element 7\nselection element 9\nselection element 12\n"
     "set new \"Hand\"\nset addelements\n",
     false},
    {"set colours shown",
     "selection multiselect on\nselection element 2\nselection element 3\n"
     "set new \"Hand\"\nset addelements\nset color 200 100 50\nset showsetcolors on\n",
     false},
    {"colour of a set of one element",
     "selection element 5\nset new \"Hand\"\nset addelements\nset color 20 60 240\n"
     "set showsetcolors on\n",
     false},
    // A set made and never filled, and a set of the file emptied: both are
    // saved as they are, and a set shown that is not there would leave the
    // view without any picture.
    {"empty set of its own colour",
     "set new \"Hand\"\nset color 10 200 200\nset showsetcolors on\n", false},
    {"set of the file emptied",
     "set select \"Clamped edge\"\nset visible on\nset showsetcolors on\nset clear\n", false},
    {"set colour at a later state",
     "result fringes \"Von Mises stress\"\nresult state \"0.75\"\nselection element 5\n"
     "set new \"Hand\"\nset addelements\nset color 20 60 240\nset showsetcolors on\n",
     false},
    {"history curve", kHistory, true},
    {"history curve over all load cases",
     "plot new \"P\"\ncurve new H, historyall\ncurve itemspec node 31\n"
     "curve yvalues \"Von Mises stress\"\n",
     true},
    {"cross curve",
     "plot new \"P\"\ncurve new C, cross\ncurve itemspec node 31\n"
     "curve xvalues \"Von Mises stress\"\ncurve yvalues \"Von Mises stress\"\n",
     true},
    {"length curve",
     "plot new \"P\"\nselection mode node\nselection multiselect on\nselection node 1\n"
     "selection node 3\ncurve new L, length\ncurve getfromselection\n"
     "curve yvalues \"Von Mises stress\"\n",
     true},
    {"XJF series curve",
     "project new\ndatabase add \"series.xjf\"\nplot new \"P\"\ncurve new S, xjf\n", true, false},
    {"cut-plane area curve",
     "result fringes \"Von Mises stress\"\ncutplane new P0\nplot new \"P\"\n"
     "curve new A, cutplanearea\n",
     true},
    {"plot shown in the view",
     "plot new \"P\"\ncurve new H, history\ncurve itemspec node 31\n"
     "curve yvalues \"Von Mises stress\"\nplot select \"P\"\n"
     "plot showinview \"View 1\"\n",
     true},
    {"note on a node",
     "annotation new N, note\nannotation note anchor node 5\nannotation notetype text\n"
     "annotation text Hello\n",
     false},
    {"angle between three nodes",
     "selection mode node\nselection multiselect on\nselection node 1\nselection node 3\n"
     "selection node 20\nannotation addselecteditems angle\n",
     false},
    {"cut plane moved, clipping",
     "result fringes \"Von Mises stress\"\ncutplane new P0\n"
     "cutplane point 40 40 0\ncutplane normal 1 1 0\ncutplane clip on\n",
     false},
    {"custom legend in use",
     "result fringes \"Von Mises stress\"\nscalar autorange off\n"
     "scalar range 10 40\nscalar levels 6\nscalar usecustomlegend on\n",
     false},
};

TEST(ProgramWorkspaceReopen, EveryKindOfObjectComesBackWithItsValuesAndLooks)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Case& row : kCases)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("program-workspace-reopen");
        std::ofstream(folder.Path("series.xjf")) << kSeries;
        const std::string commands = std::string(row.make) + Exports("before", row.plot) +
                                     "project saveas \"" + folder.Path("saved.pxp") + "\"\n";
        program_process::Outcome made;
        if (row.plate)
            made = program_exports_support::RunOnPlate(folder, commands);
        else
        {
            std::ofstream(folder.Path("make.pxc"))
                << program_commands::Start(program_commands::OnError::Exit) << commands << "exit\n";
            made = program_process::RunCommandFile(folder.Dir(), folder.Path("make.pxc"));
        }
        ASSERT_EQ(made.exitCode, 0) << made.output;
        const program_process::Outcome opened = OpenAndExport(folder, Exports("after", row.plot));
        ASSERT_EQ(opened.exitCode, 0) << opened.output;
        EXPECT_NE(opened.output.find("Project opened successfully"), std::string::npos)
            << opened.output;
        EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
        ExpectSameExports(folder, row.plot, made.output + opened.output);
    }
}

// A workspace that names a shown set its database does not hold (as one
// saved with a set left empty was, before such sets were kept): the set is
// dropped on opening and the view draws the model as the empty set let it,
// not a blank picture.
TEST(ProgramWorkspaceReopen, AShownSetThatIsNotThereIsDropped)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-workspace-gone-set");
    const program_process::Outcome made = program_exports_support::RunOnPlate(
        folder, "set new \"Hand\"\nset color 10 200 200\nset showsetcolors on\n"
                "project saveas \"" +
                    folder.Path("full.pxp") + "\"\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // The same workspace without the set's entry and its "Set" element.
    const char* const strip =
        "import re, sys, zipfile\n"
        "src = zipfile.ZipFile(sys.argv[1])\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
        "    for name in src.namelist():\n"
        "        if name.endswith('.set'):\n"
        "            continue\n"
        "        data = src.read(name)\n"
        "        if name == 'Project.xml':\n"
        "            data = re.sub(rb'<Set ID=\"0\"[^>]*Filename=[^>]*/>', b'', data)\n"
        "        out.writestr(name, data)\n"
        "print('stripped')\n";
    const program_project_values::PythonRun stripped = program_project_values::RunPython(
        strip, {QString::fromStdString(folder.Path("full.pxp")),
                QString::fromStdString(folder.Path("saved.pxp"))});
    ASSERT_TRUE(stripped.ok && stripped.output.find("stripped") != std::string::npos);

    const program_process::Outcome opened =
        OpenAndExport(folder, "set list\nexport image save \"after.png\", png, 640, 480\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    // Not listed; the warning that it is left out names it once.
    EXPECT_EQ(opened.output.find("\"Hand\", item type"), std::string::npos) << opened.output;
    const std::string left = "Set \"Hand\" of case \"Case 1\" is not in \"plate.xjf\"";
    const size_t said = opened.output.find(left);
    EXPECT_NE(said, std::string::npos) << opened.output;
    EXPECT_EQ(opened.output.find(left, said + 1), std::string::npos) << opened.output;
    const QImage after = program_pictures::Load(folder.Path("after.png"));
    ASSERT_FALSE(after.isNull()) << opened.output;
    // The plate in its part colour (red shades) fills much of the view.
    const program_pictures::PixelBox plate = program_pictures::BoxOf(
        after, [](QRgb c) { return qRed(c) > 200 && qGreen(c) < 130 && qBlue(c) < 130; });
    EXPECT_GT(plate.count, 20000) << opened.output;
}

// The dialog as the user fills it: the plot's first two curves chosen on
// the left, Add, the name, Create.
void AddSumOfTheFirstTwo(NGPOPlot* plot, QWidget* parent, const char* name)
{
    NGDerivedCurveDialog dialog(plot, parent);
    dialog.m_pListBoxCurvesLeft->item(0)->setSelected(true);
    dialog.m_pListBoxCurvesLeft->item(1)->setSelected(true);
    dialog.m_pButtonAdd->click();
    dialog.m_pLineEditName->setText(QString::fromLatin1(name));
    ASSERT_TRUE(dialog.m_pButtonCreate->isEnabled());
    dialog.m_pButtonCreate->click();
}

// A derived curve has no command: it is made in the dialog, in this
// process's window, and the workspace is then opened by a new process.
class ProgramWorkspaceReopenWindow : public program_window_fixture::MainWindowTest
{
};

TEST_F(ProgramWorkspaceReopenWindow, ADerivedCurveKeepsItsValuesAndItsLine)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-workspace-derived");
    std::ofstream(folder.Path("plate.xjf"), std::ios::binary)
        << ReadFile(corvex_test::ExamplePath("plate.xjf"));
    m_window->resize(900, 700);
    m_window->show();
    for (const std::string& line :
         {std::string("project new"), "database add \"" + folder.Path("plate.xjf") + "\"",
          std::string("case activeselect"), std::string("case database \"plate.xjf\""),
          std::string("plot new \"P\""), std::string("curve new A, history"),
          std::string("curve itemspec node 31"), std::string("curve yvalues \"Von Mises stress\""),
          std::string("curve new B, history"), std::string("curve itemspec node 33"),
          std::string("curve yvalues \"Von Mises stress\"")})
        ASSERT_LT(Run(line), 512u) << line;
    NGPOPlot* plot = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(plot, nullptr);
    ASSERT_EQ(plot->GetNumCurves(), 2);
    AddSumOfTheFirstTwo(plot, m_window, "SumA");
    ASSERT_EQ(plot->GetNumCurves(), 3);
    const XJFloatArray& sum = plot->GetCurve(2)->GetYValues();
    ASSERT_GT(sum.GetNumItems(), 1);
    // The sum of the two nodes' values, as the program computed them.
    EXPECT_EQ(sum[0], plot->GetCurve(0)->GetYValues()[0] + plot->GetCurve(1)->GetYValues()[0]);

    // A second plot whose derived curve adds a path of three nodes to one
    // of two: its third point has no value, which the file keeps too.
    for (const char* line :
         {"plot new \"Q\"", "selection mode node", "selection multiselect on", "selection node 1",
          "selection node 2", "selection node 3", "curve new L3, length", "curve getfromselection",
          "curve yvalues \"Von Mises stress\"", "selection clear", "selection node 1",
          "selection node 2", "curve new L2, length", "curve getfromselection",
          "curve yvalues \"Von Mises stress\"", "selection clear"})
        ASSERT_LT(Run(line), 512u) << line;
    NGPOPlot* paths = NGGetProject()->GetPlotManager()->GetActivePlot();
    ASSERT_NE(paths, nullptr);
    ASSERT_EQ(paths->GetNumCurves(), 2);
    AddSumOfTheFirstTwo(paths, m_window, "Mixed");
    ASSERT_EQ(paths->GetNumCurves(), 3);
    const XJFloatArray& mixed = paths->GetCurve(2)->GetYValues();
    ASSERT_EQ(mixed.GetNumItems(), 3);
    EXPECT_EQ(mixed[2], FLT_MAX);

    for (const std::string& line :
         {std::string("plot select \"Q\""),
          "plot exportdata \"" + folder.Path("before_mixed.txt") + "\", Mixed, txt, {tab}",
          std::string("plot select \"P\""),
          "plot exportdata \"" + folder.Path("before.txt") + "\", , txt, {tab}",
          "plot exportdata \"" + folder.Path("before_sum.txt") + "\", SumA, txt, {tab}",
          std::string("plot showinview \"View 1\""),
          "export image save \"" + folder.Path("before.png") + "\", png, 640, 480",
          std::string("plot setsize 440, 360"),
          "plot saveimage \"" + folder.Path("before_plot.png") + "\"",
          "plot saveimage \"" + folder.Path("before_plot.png") + "\"",
          "project saveas \"" + folder.Path("saved.pxp") + "\""})
        ASSERT_EQ(Run(line), 256u) << line;

    const program_process::Outcome opened =
        OpenAndExport(folder, "plot select \"Q\"\n"
                              "plot exportdata \"after_mixed.txt\", Mixed, txt, {tab}\n"
                              "plot select \"P\"\n"
                              "plot exportdata \"after.txt\", , txt, {tab}\n"
                              "plot exportdata \"after_sum.txt\", SumA, txt, {tab}\n"
                              "export image save \"after.png\", png, 640, 480\n"
                              "plot setsize 440, 360\n"
                              "plot saveimage \"after_plot.png\"\n"
                              "plot saveimage \"after_plot.png\"\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;

    // Every point of the three curves, the derived one too.
    const std::string sumBefore = ReadFile(folder.Path("before_sum.txt"));
    std::istringstream rows(sumBefore);
    int points = 0;
    for (std::string line; std::getline(rows, line);)
        points += !line.empty();
    EXPECT_EQ(points, sum.GetNumItems()) << sumBefore;
    EXPECT_EQ(ReadFile(folder.Path("after_sum.txt")), sumBefore) << opened.output;
    const std::string mixedBefore = ReadFile(folder.Path("before_mixed.txt"));
    EXPECT_FALSE(mixedBefore.empty());
    EXPECT_EQ(ReadFile(folder.Path("after_mixed.txt")), mixedBefore) << opened.output;
    EXPECT_EQ(ReadFile(folder.Path("after.txt")), ReadFile(folder.Path("before.txt")))
        << opened.output;
    // The plot in the view, drawn by the engine in the top right corner,
    // with the derived line: the part of it right of the model (which this
    // window and the program's frame each in their own size).
    ExpectSameLineInside(folder, "before.png", "after.png", QRect(470, 0, 170, 168), 40,
                         opened.output);
    // The three lines in their colours over the same axes: the inside of
    // the canvas frame (x 49 to 386, y 22 to 317 at this size), as the
    // texts round it are in this test's font here and the program's there.
    ExpectSameLineInside(folder, "before_plot.png", "after_plot.png", QRect(55, 24, 330, 293), 100,
                         opened.output);
}

} // namespace test_program_workspace_reopen
