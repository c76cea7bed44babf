// A step file of a remeshed forming run, added by itself, opens with every
// step of its folder (0, 10 and 20), whichever step is named; a state
// database still opens beside that rule.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QProcess>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace test_program_forge_remesh_steps
{
using program_exports_support::WriteText;

// The state names "internal dumpdbinfo" printed, in order.
std::vector<std::string> StateNames(const std::string& output)
{
    std::vector<std::string> names;
    std::istringstream in(output);
    std::string line;
    bool inState = false;
    while (std::getline(in, line))
    {
        if (line.find(">>XJDataStateInfo") != std::string::npos)
            inState = true;
        else if (line.find("####") != std::string::npos)
            inState = false;
        else if (inState && line.find("m_sName:") != std::string::npos)
        {
            const size_t at = line.find_first_not_of(' ', line.find(':') + 1);
            names.push_back(at == std::string::npos ? "" : line.substr(at));
            inState = false;
        }
    }
    return names;
}

// Adds the file as the active case's database and dumps what it holds.
program_process::Outcome Open(const corvex_test::TempFolder& folder, const std::string& file,
                              const std::string& name)
{
    const std::string pxc = folder.Path(name + ".pxc");
    WriteText(pxc, "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" + file +
                   "\"\ncase activeselect\ncase database " + name +
                   "\ninternal dumpdbinfo\nexit\n");
    return program_process::Run(folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(pxc)});
}

TEST(ProgramForgeRemeshSteps, EachStepFileOpensTheFolderStepsAndAStateDatabaseStillOpens)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_forge_remesh");
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    // The comments of steps 0 and 10; step 20 has none and gets the default.
    const std::vector<std::string> steps = {"t=0/start", "t=2.5/next", "Increment"};
    for (const char* order : {"le", "be"})
        for (const char* step : {"job00000.fg3", "job00010.fg3", "job00020.fg3"})
        {
            const std::string file =
                folder.Dir() + "/fixtures/" + order + "/remesh/" + step;
            SCOPED_TRACE(file);
            const program_process::Outcome run = Open(folder, file, step);
            EXPECT_EQ(run.exitCode, 0) << run.output;
            EXPECT_EQ(StateNames(run.output), steps) << run.output;
        }

    const std::string d3plot = corvex_test::DataPath("lsdyna/tube/d3plot");
    const program_process::Outcome run = Open(folder, d3plot, "d3plot");
    EXPECT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(StateNames(run.output),
              (std::vector<std::string>{"Load Case 1", "Time (1, 1) 0.00000",
                                        "Time (1, 2) 0.00025", "Time (1, 3) 0.00050",
                                        "Time (1, 4) 0.00075", "Time (1, 5) 0.00100"}))
        << run.output;
}

} // namespace test_program_forge_remesh_steps
