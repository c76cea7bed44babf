// Three tetrahedra in a row as a user meets them in a command file: a cut
// plane made before "set mode visible" cuts only the elements of the
// visible sets afterwards, as one made after the switch does, and the whole
// model again when the mode goes back.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <cstdlib>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

namespace test_program_tetrahedra
{
// Separate tetrahedra at x = 0, 2 and 4; the set "Outer" holds the first
// and the last, the scalar X is the node's x. The plane z = 0.25 cuts each
// in a triangle.
const char* const kThreeTets =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n1 0 0\n0 1 0\n0 0 1\n"
    "2 0 0\n3 0 0\n2 1 0\n2 0 1\n"
    "4 0 0\n5 0 0\n4 1 0\n4 0 1\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Tets\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
    "%TETRAHEDRONS\n1 2 3 4\n5 6 7 8\n9 10 11 12\n\n"
    "*SET 1\n%NAME \"Outer\"\n%SET_ID 1\n%GEOMETRY_ID 1\n%TOTAL_NUM_ITEMS 2\n%ELEMENT_SET\n"
    "%MAP_ITEM_INDICES\n%BLOCK #1\n1\n3\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n"
    "0\n1\n0\n0\n2\n3\n2\n2\n4\n5\n4\n4\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Step : 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Step : 1\"\n%REF_TIME\n\n"
    "*CORVEXSCALAR 1\n%NAME \"X\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Step : 1\"\n1\n\n";

class ProgramTetrahedra : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!program_exports_support::HaveDisplay())
        {
            if (std::getenv("CI"))
                FAIL() << "no X display under CI";
            GTEST_SKIP() << "no X display";
        }
        std::ofstream(m_folder.Path("tets.xjf")) << kThreeTets;
    }
    program_process::Outcome Run(const std::string& commands)
    {
        return program_exports_support::RunOpened(m_folder, "tets.xjf", "", commands);
    }

    corvex_test::TempFolder m_folder{"program_tetrahedra"};
};

// The "Num. polygons:" figures of the run's "cutplane info" lines, in order.
std::vector<int> PolygonCounts(const std::string& output)
{
    std::vector<int> counts;
    const std::regex line("Num\\. polygons:(\\d+)");
    for (auto it = std::sregex_iterator(output.begin(), output.end(), line);
         it != std::sregex_iterator(); ++it)
        counts.push_back(std::stoi((*it)[1].str()));
    return counts;
}

TEST_F(ProgramTetrahedra, ACutPlaneMadeBeforeTheSetModeFollowsIt)
{
    const program_process::Outcome run = Run("cutplane new\n"
                                             "cutplane point 0 0 0.25\n"
                                             "cutplane normal 0 0 1\n"
                                             "cutplane info\n"
                                             "set showall\n"
                                             "set mode visible\n"
                                             "cutplane info\n"
                                             // The same plane made after the switch.
                                             "cutplane new\n"
                                             "cutplane point 0 0 0.25\n"
                                             "cutplane normal 0 0 1\n"
                                             "cutplane info\n"
                                             "set mode wholemodel\n"
                                             "cutplane info\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(PolygonCounts(run.output), (std::vector<int>{3, 2, 2, 3})) << run.output;
}
} // namespace test_program_tetrahedra
