// The state-database test of a file's content leaves files of length-framed
// records that begin with a block name to their own reader (forming step
// files can hold a 2..5 in word 15), and still knows the real databases.
#include "NGDynaAccess.h"

#include "corvex_test_env.h"

#include "XJOString.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace test_dyna_detect_framed
{

TEST(DynaDetectFormat, StepFilesOfFramedBlocksAreNotClaimed)
{
    corvex_test::TempFolder folder("dyna_detect_framed");
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // job00000 and job00020 of the remeshed run put a 5 (the length of
    // ".INFO") in word 15; the others only show that the rule is general.
    for (const char* order : {"le", "be"})
        for (const char* name :
             {"remesh/job00000.fg3", "remesh/job00010.fg3", "remesh/job00020.fg3",
              "analysis/job00000.fg3", "analysis/job00010.fg3"})
        {
            const std::string path = folder.Dir() + "/fixtures/" + order + "/" + name;
            SCOPED_TRACE(path);
            int wordSize = 0;
            bool swapped = true;
            EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(path.c_str()), &wordSize, &swapped),
                      NGDynaAccess::kNotDynaFormat);
            EXPECT_FALSE(swapped);
        }
}

TEST(DynaDetectFormat, RealDatabasesAreStillKnown)
{
    for (const char* name : {"lsdyna/d3plot_node_temperature/d3plot",
                             "lsdyna/lasso_written_tube/d3plot", "lsdyna/node_temperature/d3plot",
                             "lsdyna/tube/d3plot", "lsdyna/tube_d3plot"})
    {
        const std::string path = corvex_test::DataPath(name);
        SCOPED_TRACE(path);
        int wordSize = 0;
        bool swapped = true;
        EXPECT_EQ(NGDynaAccess::DetectFormat(XJString(path.c_str()), &wordSize, &swapped), 0);
        EXPECT_EQ(wordSize, 4);
        EXPECT_FALSE(swapped);
    }
}

} // namespace test_dyna_detect_framed
