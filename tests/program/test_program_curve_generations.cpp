// Curves of plate.xjf across the actions that make the case's frames (and
// their parts) again, or take away what a curve shows: a length curve (as
// walked and sampled), a history curve over all load cases and a cross
// curve are exported before and after each action. The program must end
// normally; a curve whose source is still there shows the values it showed
// (they are computed again on the new frames), and one whose source went is
// empty and says why.
#include <gtest/gtest.h>

#include "program_process.h"

#include "corvex_test_env.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_curve_generations
{
using Rows = std::vector<std::pair<double, double>>;

Rows ReadRows(const std::string& path)
{
    Rows rows;
    std::ifstream in(path);
    double x = 0.0, y = 0.0;
    while (in >> x >> y)
        rows.emplace_back(x, y);
    return rows;
}

// The plots, each with its one curve; the length plot is made last, so
// that a curve command without a selection goes to its curve.
const char* const kPlots[] = {"Sampled", "History", "Cross", "Lengths"};

std::string Exports(const std::string& stem)
{
    std::ostringstream t;
    for (const char* plot : kPlots)
        t << "plot select " << plot << "\nplot exportdata \"" << stem << "_" << plot
          << ".txt\", , txt, {tab}\n";
    return t.str();
}

std::string CommandFile(const std::string& action)
{
    std::ostringstream t;
    t << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"plate.xjf\"\n"
         "case activeselect\ncase database \"plate.xjf\"\nresult fringes \"Von Mises stress\"\n"
         "selection mode node\nselection multiselect on\nselection node 1\nselection node 3\n"
         "plot new Sampled\ncurve new S, length\ncurve getfromselection\n"
         "curve yvalues \"Von Mises stress\"\ncurve enablesampling on\n"
         "plot new History\ncurve new H, historyall\ncurve itemspec node 31\n"
         "curve yvalues \"Von Mises stress\"\n"
         "plot new Cross\ncurve new C, cross\ncurve itemspec node 31\n"
         "curve xvalues \"Von Mises stress\"\ncurve yvalues \"Von Mises stress\"\n"
         "plot new Lengths\ncurve new L, length\ncurve getfromselection\n"
         "curve yvalues \"Von Mises stress\"\n"
      << Exports("before") << action << "\n";
    t << "plot reload\n" << Exports("after") << "exit\n";
    return t.str();
}

struct Case
{
    const char* name;
    const char* action;
    // Curves (by plot) emptied by the action, and a text the output must
    // then hold; the others keep their values.
    std::vector<std::string> emptied;
    const char* message;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

std::vector<Case> Cases()
{
    const std::vector<std::string> lengths = {"Sampled", "Lengths"};
    const std::vector<std::string> all = {"Sampled", "History", "Cross", "Lengths"};
    return {
        {"reload", "database reload \"plate.xjf\"", {}, nullptr},
        {"animation", "animation setup 1, 3, 1, off\ncurve marker diamond", {}, nullptr},
        {"state", "result state \"0.5\"", {}, nullptr},
        {"trace", "particletrace new T, basic", {}, nullptr},
        {"caseDatabase", "case database \"plate.xjf\"", {}, nullptr},
        {"showSelectedOnly", "set showselectedonly", lengths, "Length Plot Error"},
        {"removed",
         "database add \"other.xjf\"\ncase database \"other.xjf\"\ndatabase delete \"plate.xjf\"",
         all, "The analysis file of curve \"H\" is no longer open; the curve is empty."},
        {"caseDeleted",
         "case new Two\ncase delete \"Case 1\"\ndatabase delete \"plate.xjf\"", all,
         "The case of curve \"L\" no longer exists; the curve is empty."},
    };
}
} // namespace test_program_curve_generations

using namespace test_program_curve_generations;

class ProgramCurveGenerations : public ::testing::TestWithParam<Case>
{
};

TEST_P(ProgramCurveGenerations, CurvesFollowNewFramesAndEmptyWithAMessageWhenTheirSourceGoes)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    const Case& c = GetParam();
    const std::vector<uint8_t> example = corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(example.empty());
    corvex_test::TempFolder folder((std::string("curve_gen_") + c.name).c_str());
    corvex_test::WriteBytes(folder.Path("plate.xjf"), example);
    corvex_test::WriteBytes(folder.Path("other.xjf"), example);
    std::ofstream(folder.Path("run.pxc")) << CommandFile(c.action);
    const program_process::Outcome outcome =
        program_process::RunCommandFile(folder.Dir(), folder.Path("run.pxc"));
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    for (const char* plot : kPlots)
    {
        SCOPED_TRACE(plot);
        const Rows before = ReadRows(folder.Path(std::string("before_") + plot + ".txt"));
        ASSERT_GE(before.size(), 2u) << outcome.output;
        const std::string afterPath = folder.Path(std::string("after_") + plot + ".txt");
        ASSERT_TRUE(corvex_test::Exists(afterPath)) << outcome.output;
        const Rows after = ReadRows(afterPath);
        bool emptied = false;
        for (const std::string& e : c.emptied)
            emptied = emptied || e == plot;
        if (emptied)
        {
            EXPECT_TRUE(after.empty()) << outcome.output;
            continue;
        }
        // Another state moves the nodes a little: the lengths follow the
        // frames shown, the values are the curve's own state's.
        ASSERT_EQ(after.size(), before.size()) << outcome.output;
        for (size_t i = 0; i < before.size(); ++i)
        {
            EXPECT_NEAR(after[i].first, before[i].first,
                        1e-2 * std::max(1.0, std::fabs(before[i].first)))
                << i;
            EXPECT_NEAR(after[i].second, before[i].second,
                        1e-3 * std::max(1.0, std::fabs(before[i].second)))
                << i;
        }
    }
    if (c.message)
    {
        EXPECT_NE(outcome.output.find(c.message), std::string::npos) << outcome.output;
    }
}

INSTANTIATE_TEST_SUITE_P(Actions, ProgramCurveGenerations, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });
