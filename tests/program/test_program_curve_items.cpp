// A workspace opened over a file written anew since it was saved: its
// history curves of a node and of an element, and its length curve between
// two nodes, find their items again by their ids, wherever the file now
// lists them, and a curve whose item the file no longer holds is empty with
// a warning that names the item, once.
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

namespace test_program_curve_items
{
using program_exports_support::ReadFile;

// A plate of rows x 5 quads of 20 in the plane z = 0: node 1 + i + 6 j at
// (20 i, 20 j), quad 1 + i + 5 j. In state s (time s) node n has the stress
// 10 s + n and element e the strain s e. Backwards, the nodes and elements
// are listed last first, with the same ids.
std::string Plate(int rows, bool backwards)
{
    const int numNodes = 6 * (rows + 1);
    const int numElements = 5 * rows;
    auto order = [backwards](int n)
    {
        std::vector<int> ids;
        for (int i = 1; i <= n; ++i)
            ids.push_back(backwards ? n + 1 - i : i);
        return ids;
    };
    std::ostringstream t;
    t << "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n";
    for (int id : order(numNodes))
        t << id << " " << 20 * ((id - 1) % 6) << " " << 20 * ((id - 1) / 6) << " 0\n";
    t << "\n*ELEMENTS 1\n%NODES #1\n%NAME \"Plate\"\n%WITH_ID\n%MAP_NODE_IDS\n%PART_ID 1\n%QUADS\n";
    for (int id : order(numElements))
    {
        const int first = id + (id - 1) / 5;
        t << id << " " << first << " " << first + 1 << " " << first + 7 << " " << first + 6 << "\n";
    }
    t << "\n*CORVEXGEOMETRY 1\n%NAME \"Plate model\"\n%STEP 1\n%ELEMENTS\n1\n";
    const char* names[2] = {"Stress", "Strain"};
    for (int r = 0; r < 2; ++r)
    {
        t << "\n*CORVEXSCALAR " << r + 1 << "\n%NAME \"" << names[r] << "\"\n%RESULT_ID #" << r + 1
          << "\n";
        for (int s = 1; s <= 4; ++s)
            t << "%STEP " << s << "\n%STEPNAME \"Step " << s << "\"\n%STEPTIME " << s << "\n"
              << 100 * (r + 1) + s << "\n";
    }
    for (int s = 1; s <= 4; ++s)
    {
        t << "\n*RESULTS " << 100 + s << "\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n";
        for (int id : order(numNodes))
            t << id << " " << 10 * s + id << "\n";
        t << "\n*RESULTS " << 200 + s << "\n%WITH_ID\n%DIMENSION 1\n%PER_ELEMENT #1\n";
        for (int id : order(numElements))
            t << id << " " << s * id << "\n";
    }
    t << "\n*CORVEXSTATEINFO 1\n";
    for (int s = 1; s <= 4; ++s)
        t << "%STATE_ID " << s << "\n%STEP " << s << "\n%STATE_NAME \"Time " << s
          << "\"\n%REF_VALUE " << s << "\n%REF_TIME\n";
    return t.str() + "\n";
}

std::string Rows(const std::string& path)
{
    std::istringstream in(ReadFile(path));
    std::ostringstream out;
    for (std::string line; std::getline(in, line);)
    {
        std::istringstream fields(line);
        for (std::string field; fields >> field;)
            out << field << " ";
        out << "\n";
    }
    return out.str();
}

struct Case
{
    const char* name;
    int rows;
    bool backwards;
    bool itemsGone;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"topRowGone", 4, false, true},
    {"listedBackwards", 5, true, false},
};

const char* const kNodeGone = "Curve \"H\": node 31 is not in \"model.xjf\"; the curve is empty";
const char* const kElementGone =
    "Curve \"E\": element 23 is not in \"model.xjf\"; the curve is empty";
const char* const kWayPointGone = "The length curve \"W\" is empty: A surface path could not be "
                                  "established:\n\nWay point 2 (node 36) is not in the model the "
                                  "case shows.";
} // namespace test_program_curve_items

using namespace test_program_curve_items;

class ProgramCurveItems : public ::testing::TestWithParam<Case>
{
};

TEST_P(ProgramCurveItems, AWorkspaceOverAFileWrittenAnewFindsItsCurveItemsOrNamesTheOnesGone)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Case& c = GetParam();
    corvex_test::TempFolder folder((std::string("curve_items_") + c.name).c_str());
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("model.xjf"), Plate(5, false)));
    // The plot P with the history curves, the plot W with a length curve
    // from node 1 to node 36.
    auto exportAs = [&](const std::string& stage)
    {
        return "plot select P\nplot exportdata \"" + folder.Path(stage + ".txt") +
               "\", , txt, {tab}\nplot select W\nplot exportdata \"" +
               folder.Path(stage + "_W.txt") + "\", , txt, {tab}\n";
    };
    const program_process::Outcome made = program_exports_support::RunOpened(
        folder, "model.xjf", "",
        "plot new P\ncurve new H, history\ncurve itemspec node 31\ncurve yvalues Stress\n"
        "curve new E, history\ncurve itemspec element 23\ncurve yvalues Strain\n"
        "selection mode node\nselection multiselect on\nselection node 1\nselection node 36\n"
        "plot new W\ncurve new W, length\ncurve getfromselection\ncurve yvalues Stress\n" +
            exportAs("before") + "project saveas \"" + folder.Path("saved.pxp") + "\"\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // Node 31 at times 1 to 4, and element 23; the diagonal's nodes 1, 8,
    // 15, 22, 29 and 36 in state 1.
    ASSERT_EQ(Rows(folder.Path("before.txt")), "1 41 23 \n2 51 46 \n3 61 69 \n4 71 92 \n");
    ASSERT_EQ(Rows(folder.Path("before_W.txt")),
              "0 11 \n28.284 18 \n56.569 25 \n84.853 32 \n113.14 39 \n141.42 46 \n");

    ASSERT_TRUE(
        program_exports_support::WriteText(folder.Path("model.xjf"), Plate(c.rows, c.backwards)));
    // Opened, then the curves are computed again twice: the warnings come
    // once all the same.
    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \""
        << folder.Path("saved.pxp") << "\"\n"
        << exportAs("after") << "plot reload\nresult state \"Time 3\"\n"
        << exportAs("later") << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_NE(opened.output.find("Project opened successfully"), std::string::npos)
        << opened.output;
    for (const char* stage : {"after", "later"})
    {
        SCOPED_TRACE(stage);
        for (const std::string plot : {"", "_W"})
        {
            const std::string rows = Rows(folder.Path(stage + plot + ".txt"));
            const std::string expected =
                c.itemsGone ? "" : Rows(folder.Path("before" + plot + ".txt"));
            EXPECT_EQ(rows, expected) << plot << "\n" << opened.output;
        }
    }
    EXPECT_EQ(program_process::CountIn(opened.output, kNodeGone), c.itemsGone ? 1u : 0u)
        << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output, kElementGone), c.itemsGone ? 1u : 0u)
        << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output, kWayPointGone), c.itemsGone ? 1u : 0u)
        << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
}

INSTANTIATE_TEST_SUITE_P(Files, ProgramCurveItems, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return std::string(info.param.name); });
