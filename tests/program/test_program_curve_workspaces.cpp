// Curves of every kind made by a command file, saved in a workspace and
// opened by a new process: each plot is exported before the save and after
// the open, and the two exports must agree line for line. Between making
// the curves and saving them the case is given another file, a file is
// reloaded, or another state is shown. The second file, plate2.xjf, is the
// plate with other stresses, so that a curve showing its own file's values
// is told from one showing the case's.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_curve_workspaces
{
using program_exports_support::ReadFile;

// One plot per curve, named as its curve: history, history over all load
// cases, cross, XJF series, cut-plane area, a history curve of the second
// file, a sampled length curve from node 1 to node 36, and the same path
// walked at its own points. The length plot is made last, so that the
// length curve's commands without a selection go to its curve.
const char* const kPlots[] = {"H", "A", "C", "X", "K", "H2", "S", "L"};

// The plate's stress at node 31 in its four states; plate2.xjf holds 1000
// more everywhere.
const char* const kNode31 = "0.25 50\n0.5 100\n0.75 150\n1 200\n";
const char* const kNode31OfPlate2 = "0.25 1050\n0.5 1100\n0.75 1150\n1 1200\n";

// A series of three points, the source of the XJF series curve.
const char* const kSeries = "*XJF-1.00\n*2DPLOTDATA 2\n%SEPARATOR ,\n%VARIABLE_NAMES\ntime,force\n"
                            "%VARIABLE_TYPES\ntime,none\n%DATA\n0,1\n1,4\n2,9\n";

// The plate with 1000 added to every stress of its four scalar blocks.
std::string OtherStresses(const std::string& plate)
{
    std::istringstream in(plate);
    std::ostringstream out;
    bool stresses = false;
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line[0] == '*')
            stresses = line.rfind("*RESULTS 10", 0) == 0;
        std::istringstream fields(line);
        int id = 0;
        double value = 0.0;
        if (stresses && (fields >> id >> value) && fields.eof())
            out << id << " " << value + 1000.0 << "\n";
        else
            out << line << "\n";
    }
    return out.str();
}

// The exported rows of a plot as "x y" lines, the numbers as the program
// wrote them but without their padding.
std::string Rows(const std::string& path)
{
    std::istringstream in(ReadFile(path));
    std::ostringstream out;
    for (std::string x, y; in >> x >> y;)
        out << x << " " << y << "\n";
    return out.str();
}

std::string Exports(corvex_test::TempFolder& folder, const std::string& stage)
{
    std::ostringstream t;
    for (const char* plot : kPlots)
        t << "plot select \"" << plot << "\"\nplot exportdata \""
          << folder.Path(stage + "_" + plot + ".txt") << "\", , txt, {tab}\n";
    return t.str();
}

std::string MakeCurves(const std::string& action)
{
    return "result fringes \"Von Mises stress\"\n"
           "database add \"series.xjf\"\ndatabase add \"plate2.xjf\"\n"
           "case database \"plate.xjf\"\n"
           "selection mode node\nselection multiselect on\nselection node 1\nselection node 36\n"
           "cutplane new P0\n"
           "plot new H\ncurve new H, history\ncurve itemspec node 31\n"
           "curve yvalues \"Von Mises stress\"\n"
           "plot new A\ncurve new A, historyall\ncurve itemspec node 31\n"
           "curve yvalues \"Von Mises stress\"\n"
           "plot new C\ncurve new C, cross\ncurve itemspec node 31\n"
           "curve xvalues \"Von Mises stress\"\ncurve yvalues \"Von Mises stress\"\n"
           "plot new X\ncurve new X, xjf\ncurve source \"series.xjf\"\n"
           "plot new K\ncurve new K, cutplanearea\n"
           "plot new H2\ncurve new H2, history\ncurve source \"plate2.xjf\"\n"
           "curve itemspec node 31\ncurve yvalues \"Von Mises stress\"\n"
           "plot new S\ncurve new S, length\ncurve getfromselection\n"
           "curve yvalues \"Von Mises stress\"\ncurve enablesampling on\n"
           "plot new L\ncurve new L, length\ncurve getfromselection\n"
           "curve yvalues \"Von Mises stress\"\n" +
           action + "\n";
}

struct Case
{
    const char* name;
    const char* action;
    // The action gives the case another file: the length curves, walked
    // on the case's frames, are empty then, with this message.
    bool otherFile;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"caseDatabase", "case database \"plate2.xjf\"", true},
    {"reload", "database reload \"plate.xjf\"", false},
    {"caseDatabaseThenReload", "case database \"plate2.xjf\"\ndatabase reload \"plate.xjf\"", true},
    // The sampled length curve of nodes 1 and 36 at another state.
    {"state", "result state \"0.75\"", false},
};

} // namespace test_program_curve_workspaces

using namespace test_program_curve_workspaces;

class ProgramCurveWorkspaces : public ::testing::TestWithParam<Case>
{
};

TEST_P(ProgramCurveWorkspaces, EveryCurveComesBackFromTheWorkspaceWithTheValuesItShowed)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Case& c = GetParam();
    corvex_test::TempFolder folder((std::string("curve_workspaces_") + c.name).c_str());
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    ASSERT_TRUE(
        program_exports_support::WriteText(folder.Path("plate2.xjf"), OtherStresses(plate)));
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("series.xjf"), kSeries));
    const program_process::Outcome made = program_exports_support::RunOnPlate(
        folder, MakeCurves(c.action) + Exports(folder, "before") + "project saveas \"" +
                    folder.Path("saved.pxp") + "\"\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;

    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \""
        << folder.Path("saved.pxp") << "\"\n"
        << Exports(folder, "after") << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;

    for (const char* plot : kPlots)
    {
        SCOPED_TRACE(plot);
        const std::string before = Rows(folder.Path(std::string("before_") + plot + ".txt"));
        const std::string after = Rows(folder.Path(std::string("after_") + plot + ".txt"));
        EXPECT_EQ(after, before) << made.output << opened.output;
        const std::string name(plot);
        const bool walked = name == "S" || name == "L";
        // The cut plane's fate under another file is the case's: only its
        // curve's agreement is asked for then.
        if ((walked || name == "K") && c.otherFile)
            continue;
        EXPECT_FALSE(before.empty()) << made.output;
    }
    // Every value is the curve's own file's, whatever the case shows.
    for (const char* stage : {"before_", "after_"})
    {
        EXPECT_EQ(Rows(folder.Path(std::string(stage) + "H.txt")), kNode31) << stage;
        EXPECT_EQ(Rows(folder.Path(std::string(stage) + "H2.txt")), kNode31OfPlate2) << stage;
    }
    // Length curves of the case's other file say so, in each run once.
    const std::string gone = "The case of curve \"S\" no longer shows the curve's analysis file";
    EXPECT_EQ(program_process::CountIn(made.output, gone), c.otherFile ? 1u : 0u) << made.output;
    EXPECT_EQ(program_process::CountIn(opened.output, gone), c.otherFile ? 1u : 0u)
        << opened.output;
    if (std::string(c.name) == "state")
    {
        std::istringstream rows(Rows(folder.Path("after_S.txt")));
        size_t n = 0;
        for (std::string line; std::getline(rows, line);)
            ++n;
        EXPECT_EQ(n, 100u);
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ProgramCurveWorkspaces, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });
