// Every setting of a plot comes back from a workspace as it was shown:
// automatic and fixed axis ranges, titles, a logarithmic axis, legend,
// grids, canvas colour and the curves' colours, lines and markers, on
// plots whose curves have values and on plots whose curves have none. One
// workspace holds a plot per row of the table; each plot's picture and its
// axis bounds (the XJF export's head) are taken before the save and again
// after a new process opened the workspace.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <iterator>
#include <string>

namespace test_program_plot_looks_reopen
{
using program_exports_support::ReadFile;

// A history of node 31's stress: four points, 50 to 200 over 0.25 to 1.
const char* const kHistory = "curve new H, history\n"
                             "curve itemspec node 31\n"
                             "curve yvalues \"Von Mises stress\"\n";
// A cross curve given no item and no values: it has no point to draw.
const char* const kNoValues = "curve new C3, cross\n";

struct Row
{
    const char* name;
    std::string curves; // the curves' commands after "plot new"
    const char* plot;   // the plot's settings, the plot selected alone
    // The axis lines the export writes before the save, where the row
    // knows them; blank to leave them to the comparison alone.
    const char* axes;
};

const char* const kNewAxes =
    "%XAXIS_MIN 0\n%XAXIS_MAX 1000\n%XAXIS_UNIT 0\n%YAXIS_MIN 0\n%YAXIS_MAX 1000";

const Row kRows[] = {
    // A new plot's axes run from 0 to 1000 until a curve gives them values.
    {"no curve", "", "", kNewAxes},
    {"curve without values", kNoValues, "", kNewAxes},
    {"curve without values, fixed ranges", kNoValues,
     "plot xmin 5\nplot xmax 50\nplot ymin -3\nplot ymax 7\n",
     "%XAXIS_MIN 5\n%XAXIS_MAX 50\n%XAXIS_UNIT 0\n%YAXIS_MIN -3\n%YAXIS_MAX 7"},
    {"curve without values, one fixed bound", kNoValues, "plot xmax 400\n",
     "%XAXIS_MIN 0\n%XAXIS_MAX 400\n%XAXIS_UNIT 0\n%YAXIS_MIN 0\n%YAXIS_MAX 1000"},
    // Automatic again without values, the axes keep what they show.
    {"curve without values, fixed bounds made automatic again", kNoValues,
     "plot xmax 400\nplot ymin -5\nplot ymax 5\nplot xmax auto\nplot ymin auto\n"
     "plot ymax auto\n",
     "%XAXIS_MIN 0\n%XAXIS_MAX 400\n%XAXIS_UNIT 0\n%YAXIS_MIN -5\n%YAXIS_MAX 5"},
    {"curve without values, logarithmic", kNoValues, "plot log on\n", ""},
    // The plot keeps the scale of the values it had.
    {"its one curve with values deleted", std::string(kHistory) + "curve delete H\n", "",
     "%XAXIS_MIN 0.25\n%XAXIS_MAX 1\n%XAXIS_UNIT 0\n%YAXIS_MIN 50\n%YAXIS_MAX 200"},
    {"curve without values, titles, grids, no legend, colour", kNoValues,
     "plot xtitle Seconds\nplot ytitle Stress\nplot legend off\nplot gridmajor on\n"
     "plot gridminor on\nplot color 230 240 200\n",
     ""},
    {"history", kHistory, "", ""},
    {"history, fixed ranges", kHistory, "plot xmin 0.5\nplot xmax 2\nplot ymin 20\nplot ymax 300\n",
     "%XAXIS_MIN 0.5\n%XAXIS_MAX 2\n%XAXIS_UNIT 0\n%YAXIS_MIN 20\n%YAXIS_MAX 300"},
    {"history, one fixed bound, logarithmic", kHistory, "plot log on\nplot ymax 1000\n", ""},
    {"history, titles, grids, no legend, colour, no marker line", kHistory,
     "plot plottitle Stresses\nplot xtitle Seconds\nplot ytitle MPa\nplot legend off\n"
     "plot gridmajor on\nplot gridminor on\nplot color 20 30 60\nplot xmarkerline off\n",
     ""},
    {"history, curve look",
     std::string(kHistory) +
         "curve title \"Node 31\"\ncurve linecolor 0 128 255\ncurve line sticks\n"
         "curve marker rect\ncurve markersize 9\ncurve markercolor 200 20 30\n"
         "curve showminmax on\ncurve showaverage on\n",
     "", ""},
    {"history beside a curve without values",
     std::string(kNoValues) + kHistory + "curve line steps\ncurve marker diamond\n", "", ""},
};

std::string PlotName(size_t row)
{
    // Two digits: no name starts another.
    return (row < 10 ? "P0" : "P") + std::to_string(row);
}

// Each plot's picture (the second grab: the first of a window not drawn yet
// frames its canvas in other colours) and its export, named after the
// stage.
std::string Exports(const std::string& stage)
{
    // The marker lines stand at the frame a view last drew: the view is
    // drawn first in both runs.
    std::string s = "export image save \"" + stage + "_view.png\", png, 320, 240\n";
    for (size_t i = 0; i < std::size(kRows); ++i)
    {
        const std::string name = stage + "_" + PlotName(i);
        s += "plot select \"" + PlotName(i) + "\"\n" + "plot saveimage \"" + name + ".png\"\n" +
             "plot saveimage \"" + name + ".png\"\n" + "plot exportdata \"" + name +
             ".xjf\", , xjf\n";
    }
    return s;
}

// The export's axis lines, from the lower x bound to the upper y bound.
std::string AxisLines(const std::string& xjf)
{
    const size_t from = xjf.find("%XAXIS_MIN");
    const size_t to = xjf.find("%YAXIS_UNIT");
    if (from == std::string::npos || to == std::string::npos || to < from)
        return std::string();
    std::string lines = xjf.substr(from, to - from);
    while (!lines.empty() && lines.back() == '\n')
        lines.pop_back();
    return lines;
}

TEST(ProgramPlotLooksReopen, EveryPlotSettingComesBackAsItWasShown)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-plot-looks-reopen");
    std::string make;
    for (size_t i = 0; i < std::size(kRows); ++i)
        make += "plot new \"" + PlotName(i) + "\"\n" + kRows[i].curves + "plot select \"" +
                PlotName(i) + "\"\n" + kRows[i].plot;
    make += Exports("before") + "project saveas \"" + folder.Path("saved.pxp") + "\"\n";
    const program_process::Outcome made = program_exports_support::RunOnPlate(folder, make);
    ASSERT_EQ(made.exitCode, 0) << made.output;

    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \""
        << folder.Path("saved.pxp") << "\"\n"
        << Exports("after") << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;

    for (size_t i = 0; i < std::size(kRows); ++i)
    {
        const Row& row = kRows[i];
        SCOPED_TRACE(row.name);
        const std::string stem = PlotName(i);
        const std::string before = ReadFile(folder.Path("before_" + stem + ".xjf"));
        const std::string after = ReadFile(folder.Path("after_" + stem + ".xjf"));
        ASSERT_FALSE(AxisLines(before).empty()) << before;
        if (row.axes[0])
        {
            EXPECT_EQ(AxisLines(before), row.axes);
        }
        EXPECT_EQ(AxisLines(after), AxisLines(before));
        const QImage first = program_pictures::Load(folder.Path("before_" + stem + ".png"));
        const QImage second = program_pictures::Load(folder.Path("after_" + stem + ".png"));
        ASSERT_FALSE(first.isNull() || second.isNull());
        EXPECT_EQ(program_pictures::PixelsApart(first, second), 0);
    }
}

} // namespace test_program_plot_looks_reopen
