// The plate's curves over a file written anew and read again by "database
// reload": every curve is computed again at the reload itself (no plot
// reload asked), with the file's new values, its items found again by
// their ids wherever the file now lists them, and a curve whose item the
// file no longer has is empty with one warning naming it. A workspace
// saved after the reload and opened by a new process gives back what the
// reload showed.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"
#include "program_window_fixture.h"

#include "corvex_test_env.h"

#include <cstdio>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace test_program_reload_curves
{
using program_exports_support::ReadFile;

// A history curve, one over all load cases and a cross curve of node 31's
// stress, and a length curve along the bottom edge from node 1 to node 3.
const char* const kPlots[] = {"H", "A", "C", "L"};
const char* const kCurves =
    "result fringes \"Von Mises stress\"\n"
    "plot new H\ncurve new H, history\ncurve itemspec node 31\n"
    "curve yvalues \"Von Mises stress\"\n"
    "plot new A\ncurve new A, historyall\ncurve itemspec node 31\n"
    "curve yvalues \"Von Mises stress\"\n"
    "plot new C\ncurve new C, cross\ncurve itemspec node 31\n"
    "curve xvalues \"Von Mises stress\"\ncurve yvalues \"Von Mises stress\"\n"
    "selection mode node\nselection multiselect on\nselection node 1\nselection node 3\n"
    "plot new L\ncurve new L, length\ncurve getfromselection\n"
    "curve yvalues \"Von Mises stress\"\n";

// The plate's node 31 in its four states, and its bottom edge in state 1
// (nodes 1, 2, 3 at x 0, 20, 40).
const char* const kNode31 = "0.25 50\n0.5 100\n0.75 150\n1 200\n";
const char* const kCross31 = "50 50\n100 100\n150 150\n200 200\n";
const char* const kEdge = "0 30\n20 24\n40 18\n";

struct Rewrite
{
    const char* name;
    // Added to every stress.
    double add;
    // The states named otherwise (the model is then read anew today;
    // with the same names only once the reload compares the file too).
    bool renameStates;
    // The nodes listed last first, with the same ids.
    bool nodesBackwards;
    // A node left out with the elements around it, 0 for none: node 31
    // (the history and cross curves' item, element 21, which the clamped
    // edge's set loses too) or node 3 (the length curve's last way point,
    // elements 2 and 3).
    int dropNode;
};

void PrintTo(const Rewrite& r, std::ostream* os)
{
    *os << r.name;
}

const Rewrite kRewrites[] = {
    {"newValues", 1000.0, true, false, 0},
    {"newValuesSameStateNames", 1000.0, false, false, 0},
    {"nodesListedBackwards", 1000.0, true, true, 0},
    {"nodesListedBackwardsSameStateNames", 1000.0, false, true, 0},
    {"node31Gone", 0.0, true, false, 31},
    {"node31GoneSameStateNames", 0.0, false, false, 31},
    {"wayPointGone", 0.0, true, false, 3},
};

bool Dropped(const Rewrite& r, const std::string& block, int id)
{
    const bool nodes = block == "*NODES 1" || block.rfind("*RESULTS", 0) == 0;
    const bool elements = block == "*ELEMENTS 1" || block == "*SET 1";
    if (r.dropNode == 31)
        return (nodes && id == 31) || (elements && id == 21);
    if (r.dropNode == 3)
        return (nodes && id == 3) || (elements && (id == 2 || id == 3));
    return false;
}

// The plate written anew as the row says.
std::string Rewritten(const std::string& plate, const Rewrite& r)
{
    std::istringstream in(plate);
    std::ostringstream out;
    std::string block;
    std::vector<std::string> nodes;
    const auto flushNodes = [&]
    {
        if (r.nodesBackwards)
            for (auto n = nodes.rbegin(); n != nodes.rend(); ++n)
                out << *n << "\n";
        else
            for (const std::string& n : nodes)
                out << n << "\n";
        nodes.clear();
    };
    for (std::string line; std::getline(in, line);)
    {
        if (!line.empty() && line[0] == '*')
        {
            flushNodes();
            block = line;
        }
        std::istringstream fields(line);
        int id = 0;
        double value = 0.0;
        const bool numbered =
            !line.empty() && line[0] != '%' && line[0] != '*' && static_cast<bool>(fields >> id);
        if (numbered && Dropped(r, block, id))
            continue;
        if (r.dropNode == 31 && line == "%TOTAL_NUM_ITEMS 5")
            line = "%TOTAL_NUM_ITEMS 4";
        if (numbered && block == "*NODES 1")
        {
            nodes.push_back(line);
            continue;
        }
        if (numbered && block.rfind("*RESULTS 10", 0) == 0 && (fields >> value) && fields.eof())
        {
            out << id << " " << value + r.add << "\n";
            continue;
        }
        if (r.renameStates && line.rfind("%STATE_NAME \"Time ", 0) == 0)
            line = "%STATE_NAME \"Again " + line.substr(18);
        out << line << "\n";
    }
    flushNodes();
    return out.str();
}

using Points = std::vector<std::pair<double, double>>;

Points Parse(const std::string& rows)
{
    std::istringstream in(rows);
    Points points;
    for (double x = 0.0, y = 0.0; in >> x >> y;)
        points.emplace_back(x, y);
    return points;
}

// The points of the rows with the amounts added.
Points Added(const char* rows, double x, double y)
{
    Points points = Parse(rows);
    for (auto& p : points)
        p = {p.first + x, p.second + y};
    return points;
}

// The exported plot's points as they read back, within the export's five
// digits of each other.
void ExpectPoints(const std::string& path, const Points& expected, const std::string& context)
{
    const Points points = Parse(ReadFile(path));
    ASSERT_EQ(points.size(), expected.size()) << path << "\n" << context;
    for (size_t i = 0; i < points.size(); ++i)
    {
        EXPECT_NEAR(points[i].first, expected[i].first, 1e-2) << path << " " << i;
        EXPECT_NEAR(points[i].second, expected[i].second, 1e-2) << path << " " << i;
    }
}

class ProgramReloadCurves : public program_window_fixture::MainWindowTest,
                            public ::testing::WithParamInterface<Rewrite>
{
  protected:
    void Export(corvex_test::TempFolder& folder, const std::string& stage)
    {
        for (const char* plot : kPlots)
        {
            Run(std::string("plot select \"") + plot + "\"");
            Run("plot exportdata \"" + folder.Path(stage + "_" + plot + ".txt") +
                "\", , txt, {tab}");
        }
    }
};
} // namespace test_program_reload_curves

using namespace test_program_reload_curves;

TEST_P(ProgramReloadCurves, EveryCurveIsComputedAgainAtTheReloadAndTheWorkspaceGivesItBack)
{
    const Rewrite& r = GetParam();
    corvex_test::TempFolder folder((std::string("reload_curves_") + r.name).c_str());
    const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
    ASSERT_FALSE(plate.empty());
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("plate.xjf"), plate));
    ASSERT_EQ(Run("project new") & 16u, 0u);
    ASSERT_EQ(Run("database add \"" + folder.Path("plate.xjf") + "\"") & 16u, 0u);
    Run("case activeselect");
    Run("case database \"plate.xjf\"");
    m_window->resize(800, 600);
    m_window->show();
    std::istringstream commands(kCurves);
    for (std::string line; std::getline(commands, line);)
        ASSERT_EQ(Run(line) & 16u, 0u) << line;
    Export(folder, "before");
    const Points before[] = {Parse(kNode31), Parse(kNode31), Parse(kCross31), Parse(kEdge)};
    for (size_t p = 0; p < sizeof(kPlots) / sizeof(kPlots[0]); ++p)
        ExpectPoints(folder.Path(std::string("before_") + kPlots[p] + ".txt"), before[p], "");

    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("plate.xjf"), Rewritten(plate, r)));
    testing::internal::CaptureStderr();
    const unsigned reloaded = Run("database reload \"plate.xjf\"");
    Export(folder, "reloaded");
    Run("plot reload");
    Export(folder, "again");
    const std::string saved = folder.Path("saved.pxp");
    Run("project saveas \"" + saved + "\"");
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reloaded & 16u, 0u) << out;

    const Points node31 = r.dropNode == 31 ? Points() : Added(kNode31, 0.0, r.add);
    const Points cross31 = r.dropNode == 31 ? Points() : Added(kCross31, r.add, r.add);
    const Points edge = r.dropNode == 3 ? Points() : Added(kEdge, 0.0, r.add);
    const Points expected[] = {node31, node31, cross31, edge};
    for (const char* stage : {"reloaded", "again"})
        for (size_t p = 0; p < sizeof(kPlots) / sizeof(kPlots[0]); ++p)
            ExpectPoints(folder.Path(std::string(stage) + "_" + kPlots[p] + ".txt"), expected[p],
                         out);
    for (const char* curve : {"H", "A", "C"})
        EXPECT_EQ(program_process::CountIn(out, std::string("Curve \"") + curve +
                                                    "\": node 31 is not in \"plate.xjf\"; the "
                                                    "curve is empty"),
                  r.dropNode == 31 ? 1u : 0u)
            << out;
    EXPECT_EQ(program_process::CountIn(out, "The length curve \"L\" is empty: A surface path "
                                            "could not be established:\n\nWay point 2 (node 3) "
                                            "is not in the model the case shows."),
              r.dropNode == 3 ? 1u : 0u)
        << out;

    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \"" << saved
        << "\"\n";
    for (const char* plot : kPlots)
        std::ofstream(folder.Path("open.pxc"), std::ios::app)
            << "plot select \"" << plot << "\"\nplot exportdata \""
            << folder.Path(std::string("opened_") + plot + ".txt") << "\", , txt, {tab}\n";
    std::ofstream(folder.Path("open.pxc"), std::ios::app) << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    for (size_t p = 0; p < sizeof(kPlots) / sizeof(kPlots[0]); ++p)
        ExpectPoints(folder.Path(std::string("opened_") + kPlots[p] + ".txt"), expected[p],
                     opened.output);
}

INSTANTIATE_TEST_SUITE_P(Rewrites, ProgramReloadCurves, ::testing::ValuesIn(kRewrites),
                         [](const ::testing::TestParamInfo<Rewrite>& info)
                         { return std::string(info.param.name); });

namespace test_program_reload_curves
{
// Two parts over one strip of nodes 1 to 10 (two rows of five): "Left"
// with elements 1 and 2, "Right" with 3 and 4, under the part ids given;
// in state s element e has the strain 10 e + s.
std::string Strip(int leftID, int rightID, const char* stateName)
{
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int n = 0; n < 10; ++n)
        t << n + 1 << " " << 10 * (n % 5) << " " << 10 * (n / 5) << " 0\n";
    const struct
    {
        const char* name;
        int id;
        int first;
    } parts[] = {{"Left", leftID, 1}, {"Right", rightID, 3}};
    for (int k = 0; k < 2; ++k)
    {
        t << "\n*ELEMENTS " << k + 1 << "\n%NODES #1\n%NAME \"" << parts[k].name
          << "\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID " << parts[k].id << "\n%QUADS\n";
        for (int e = parts[k].first; e < parts[k].first + 2; ++e)
            t << e << " " << e << " " << e + 1 << " " << e + 6 << " " << e + 5 << "\n";
    }
    for (int s = 1; s <= 2; ++s)
        for (int k = 0; k < 2; ++k)
        {
            t << "\n*RESULTS " << 100 * s + k + 1 << "\n%WITH_ID\n%DIMENSION 1\n%PER_ELEMENT #"
              << k + 1 << "\n";
            for (int e = parts[k].first; e < parts[k].first + 2; ++e)
                t << e << " " << 10 * e + s << "\n";
        }
    t << "\n*CORVEXGEOMETRY 1\n";
    for (int s = 1; s <= 2; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"" << stateName << " " << s
          << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1, 2\n";
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 2; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"" << stateName << " " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    t << "\n*CORVEXSCALAR 1\n%NAME \"Strain\"\n%RESULT_ID #1\n";
    for (int s = 1; s <= 2; ++s)
        t << "%STEP " << s << "\n%STEPNAME \"" << stateName << " " << s << "\"\n"
          << 100 * s + 1 << ", " << 100 * s + 2 << "\n";
    return t.str() + "\n";
}

class ProgramReloadCurveParts : public program_window_fixture::MainWindowTest
{
};
} // namespace test_program_reload_curves

// The file read again gives its two parts each other's ids: a curve of an
// element of "Right", and a length curve over Right's nodes 4 and 5, find
// them in the part of that name, not in the part that now has Right's old
// id (where no element 3 and no node 4 are).
TEST_F(ProgramReloadCurveParts, CurvesFindTheirItemsInThePartOfTheirNameWhenThePartIdsChange)
{
    corvex_test::TempFolder folder("reload_curve_parts");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("strip.xjf"), Strip(1, 2, "Time")));
    ASSERT_EQ(Run("project new") & 16u, 0u);
    ASSERT_EQ(Run("database add \"" + folder.Path("strip.xjf") + "\"") & 16u, 0u);
    Run("case activeselect");
    Run("case database \"strip.xjf\"");
    m_window->resize(800, 600);
    m_window->show();
    for (const char* line :
         {"plot new P", "curve new E, history", "curve itemspec element 3", "curve yvalues Strain",
          "selection mode node", "selection multiselect on", "selection node 4", "selection node 5",
          "plot new W", "curve new W, length", "curve getfromselection", "curve yvalues Strain"})
        ASSERT_EQ(Run(line) & 16u, 0u) << line;
    const std::string history = folder.Path("e.txt");
    const std::string walked = folder.Path("w.txt");
    const auto exportBoth = [&]
    {
        std::remove(history.c_str());
        std::remove(walked.c_str());
        Run("plot select P");
        Run("plot exportdata \"" + history + "\", , txt, {tab}");
        Run("plot select W");
        Run("plot exportdata \"" + walked + "\", , txt, {tab}");
    };
    // Element 3 in states 1 and 2; in the first state along the edge from
    // node 4 (between elements 3 and 4) to node 5 (element 4's alone).
    const Points element3 = {{1, 31}, {2, 32}};
    const Points edge = {{0, 36}, {10, 41}};
    exportBoth();
    ExpectPoints(history, element3, "");
    ExpectPoints(walked, edge, "");

    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("strip.xjf"), Strip(2, 1, "Again")));
    testing::internal::CaptureStderr();
    const unsigned reloaded = Run("database reload \"strip.xjf\"");
    exportBoth();
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reloaded & 16u, 0u) << out;
    ExpectPoints(history, element3, out);
    ExpectPoints(walked, edge, out);
    EXPECT_EQ(out.find("curve \""), std::string::npos) << out;
}

namespace test_program_reload_curves
{
// One hexahedron of 10 x 20 x the height given, as an ABAQUS deck (no
// states) or as an XJF file with one state of the name given.
std::string HexahedronDeck(int height, const char*)
{
    const std::string z = std::to_string(height) + ".\n";
    return "*HEADING\none hexahedron\n*NODE\n"
           "1, 0., 0., 0.\n2, 10., 0., 0.\n3, 10., 20., 0.\n4, 0., 20., 0.\n"
           "5, 0., 0., " +
           z + "6, 10., 0., " + z + "7, 10., 20., " + z + "8, 0., 20., " + z +
           "*ELEMENT, TYPE=C3D8, ELSET=BOX\n1, 1, 2, 3, 4, 5, 6, 7, 8\n"
           "*SOLID SECTION, ELSET=BOX, MATERIAL=STEEL\n*MATERIAL, NAME=STEEL\n*ELASTIC\n"
           "200000., 0.3\n";
}

std::string HexahedronXJF(int height, const char* stateName)
{
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int n = 0; n < 8; ++n)
        t << n + 1 << " " << ((n + 1) % 4 / 2 ? 10 : 0) << " " << (n % 4 / 2 ? 20 : 0) << " "
          << (n / 4 ? height : 0) << "\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Box\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n"
         "%HEXAHEDRONS\n1 1 2 3 4 5 6 7 8\n\n*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \""
      << stateName << "\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n*CORVEXSTATEINFO 1\n%STATE_ID 1\n"
      << "%STEP 1\n%STATE_NAME \"" << stateName << "\"\n%REF_VALUE 0\n%REF_TIME\n";
    return t.str() + "\n";
}

struct Solid
{
    const char* name;
    const char* file;
    std::string (*write)(int height, const char* stateName);
};

void PrintTo(const Solid& solid, std::ostream* os)
{
    *os << solid.name;
}

// The deck keeps its one state's name: the reload must see that the file
// changed to read the model again.
const Solid kSolids[] = {
    {"xjfWithItsStateRenamed", "hex.xjf", HexahedronXJF},
    {"abaqusDeck", "hex.inp", HexahedronDeck},
};

class ProgramReloadAreaCurve : public program_window_fixture::MainWindowTest,
                               public ::testing::WithParamInterface<Solid>
{
};
} // namespace test_program_reload_curves

// A cut-plane area curve across a hexahedron the file now makes twice as
// tall: the reload gives the area of the plane in the model read again.
TEST_P(ProgramReloadAreaCurve, AnAreaCurveIsComputedAgainAtTheReload)
{
    const Solid& solid = GetParam();
    corvex_test::TempFolder folder((std::string("reload_area_curve_") + solid.name).c_str());
    const std::string file = folder.Path(solid.file);
    ASSERT_TRUE(program_exports_support::WriteText(file, solid.write(30, "First")));
    ASSERT_EQ(Run("project new") & 16u, 0u);
    ASSERT_EQ(Run("database add \"" + file + "\"") & 16u, 0u);
    Run("case activeselect");
    Run(std::string("case database \"") + solid.file + "\"");
    m_window->resize(800, 600);
    m_window->show();
    for (const char* line : {"cutplane new K1", "cutplane normal 1 0 0", "plot new P",
                             "curve new A, cutplanearea", "curve cutplane \"K1\""})
        ASSERT_EQ(Run(line) & 16u, 0u) << line;
    const std::string exported = folder.Path("a.txt");
    Run("plot select P");
    Run("plot exportdata \"" + exported + "\", , txt, {tab}");
    ExpectPoints(exported, {{0, 600}}, "");

    ASSERT_TRUE(program_exports_support::WriteText(file, solid.write(60, "Again")));
    testing::internal::CaptureStderr();
    const unsigned reloaded = Run(std::string("database reload \"") + solid.file + "\"");
    std::remove(exported.c_str());
    Run("plot select P");
    Run("plot exportdata \"" + exported + "\", , txt, {tab}");
    const std::string out = testing::internal::GetCapturedStderr();
    ASSERT_EQ(reloaded & 16u, 0u) << out;
    ExpectPoints(exported, {{0, 1200}}, out);
}

INSTANTIATE_TEST_SUITE_P(Solids, ProgramReloadAreaCurve, ::testing::ValuesIn(kSolids),
                         [](const ::testing::TestParamInfo<Solid>& info)
                         { return std::string(info.param.name); });
