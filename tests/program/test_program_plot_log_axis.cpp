// A logarithmic y axis of a plot whose history curves start at 0: it starts
// at the smallest positive value the curves show, not at the scale engine's
// floor of 1e-100 that squeezes the curves into its top tenth; off again,
// the axis runs from the smallest value again; a lower bound of 0 typed
// in on a logarithmic axis starts it at the smallest positive value too. The axis bounds are those the plot window reports,
// as the XJF export of the plot data writes them.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <cmath>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_plot_log_axis
{
using program_exports_support::ReadFile;

const char* const kTransient =
    "nastran/sol_101_elements_transient_solid_shell_bar/transient_solid_shell_bar.op2";

// The number after a directive such as %YAXIS_MIN; NaN when there is none.
double Directive(const std::string& xjf, const std::string& name)
{
    const size_t at = xjf.find("%" + name + " ");
    if (at == std::string::npos)
        return std::nan("");
    return std::strtod(xjf.c_str() + at + name.size() + 2, nullptr);
}

// The y values of every series of the export.
std::vector<double> SeriesValues(const std::string& xjf)
{
    std::vector<double> values;
    std::istringstream in(xjf);
    std::string line;
    bool inSeries = false;
    while (std::getline(in, line))
    {
        if (line.rfind("%SERIES_NAME", 0) == 0)
        {
            inSeries = true;
            continue;
        }
        if (line.empty() || line[0] == '%' || line[0] == '*')
        {
            inSeries = line.rfind("%SERIES", 0) == 0 && inSeries;
            continue;
        }
        if (!inSeries)
            continue;
        double x = 0.0, y = 0.0;
        std::istringstream row(line);
        if (row >> x >> y)
            values.push_back(y);
    }
    return values;
}

TEST(ProgramPlotLogAxis, ALogarithmicAxisStartsAtTheSmallestPositiveValueShown)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("plot-log-axis");
    std::ofstream(folder.Path("transient.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(kTransient));
    auto exportAs = [](const char* name)
    { return std::string("plot exportdata \"") + name + "\", , xjf, space, \n"; };
    // Two displacement histories from rest: 0 at time 0, then values of
    // either sign.
    const std::string commands = std::string("plot new\n"
                                             "curve new A, history\n"
                                             "curve itemspec node 1\n"
                                             "curve yvalues \"Displacement\"\n"
                                             "curve new B, history\n"
                                             "curve itemspec node 3\n"
                                             "curve yvalues \"Displacement\"\n"
                                             "plot select Plot\n") +
                                 exportAs("linear.xjf") + "plot log on\n" + exportAs("log.xjf") +
                                 "plot log off\n" + exportAs("off.xjf") + "plot log on\n" +
                                 "plot ymin 0\n" + exportAs("typed.xjf");
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "transient.op2", "", commands);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const std::string linear = ReadFile(folder.Path("linear.xjf"));
    const std::vector<double> values = SeriesValues(linear);
    ASSERT_GE(values.size(), 20u) << linear;
    double smallest = 0.0, lowest = values[0], highest = values[0];
    for (double v : values)
    {
        if (v > 0.0 && (smallest == 0.0 || v < smallest))
            smallest = v;
        lowest = std::fmin(lowest, v);
        highest = std::fmax(highest, v);
    }
    ASSERT_GT(smallest, 0.0);
    ASSERT_LT(lowest, 0.0);
    // The export writes points with five digits, the axis bounds with six.
    const double digits = 1e-4;
    EXPECT_NEAR(Directive(linear, "YAXIS_MIN"), lowest, std::fabs(lowest) * digits);

    const struct
    {
        const char* file;
        double lower;
    } rows[] = {
        {"log.xjf", smallest},
        {"off.xjf", lowest},
        {"typed.xjf", smallest},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.file);
        const std::string xjf = ReadFile(folder.Path(row.file));
        ASSERT_FALSE(xjf.empty()) << run.output;
        EXPECT_NEAR(Directive(xjf, "YAXIS_MIN"), row.lower, std::fabs(row.lower) * digits);
        EXPECT_NEAR(Directive(xjf, "YAXIS_MAX"), highest, highest * digits);
    }
}
} // namespace test_program_plot_log_axis
