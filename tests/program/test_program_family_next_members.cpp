// An export named as a file the open database's reader would take as a
// member of its family at the next open (the next number of a d3plot or a
// Radioss family, a continuation of a split ANSYS file, a further step of
// a FORGE run, a further case of a folder of Fluent cases) is refused with
// an error that names the database, and no such file is made; names the
// family never reads are written.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "readers/RadiossAnimWriter.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>
#include <vector>

namespace test_program_family_next_members
{
using namespace program_exports_support;

void CopyData(const corvex_test::TempFolder& folder, const std::string& source,
              const std::vector<std::string>& names)
{
    for (const std::string& name : names)
        std::filesystem::copy_file(corvex_test::DataPath((source + name).c_str()),
                                   folder.Path(name));
}

// Three states of a Radioss run, a quad moved along x.
void WriteRadiossRun(const corvex_test::TempFolder& folder)
{
    using namespace radioss_anim_writer;
    for (int k = 1; k <= 3; ++k)
    {
        AnimSpec s;
        s.time = float(k);
        s.xyz = {0.0f + float(k), 0, 0, 1.0f + float(k), 0, 0,
                 1.0f + float(k), 1, 0, 0.0f + float(k), 1, 0};
        s.facets = {0, 1, 2, 3};
        s.parts = {1};
        s.partTitles = {"Plate"};
        ASSERT_TRUE(WriteFile(folder.Path("crashA00" + std::to_string(k)), Build(s)));
    }
}

void WriteForgeRun(const corvex_test::TempFolder& folder)
{
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

struct Family
{
    const char* what;
    std::function<void(const corvex_test::TempFolder&)> make;
    std::string opened;               // relative to the folder
    std::string database;             // the name the refusal gives
    std::string before;               // commands before the file is opened
    std::vector<std::string> refused; // relative to the folder
    std::vector<std::string> written;
};

TEST(ProgramFamilyNextMembers, AnExportNamedAsTheNextMemberOfAFamilyIsRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Family families[] = {
        {"d3plot family, the kit's reader",
         [](const corvex_test::TempFolder& f) {
             CopyData(f, "lsdyna/d3plot_node_temperature/", {"d3plot", "d3plot01"});
         },
         "d3plot",
         "d3plot",
         "",
         {"d3plot02", "d3plot57", "d3plot98", "d3plot099", "d3plotaa", "d3plotab01", "./d3plot03",
          "ahead.stl"},
         {"d3plot00", "d3plot1", "d3plot098", "d3plot.stl"}},
        {"d3plot family, the own reader",
         [](const corvex_test::TempFolder& f) {
             CopyData(f, "lsdyna/d3plot_node_temperature/", {"d3plot", "d3plot01"});
         },
         "d3plot",
         "d3plot",
         "internal lsdyna legacy on\n",
         {"d3plot02", "d3plot99", "d3plot100", "d3plotaa", "d3plotaa01"},
         {"d3plot00", "d3plot099", "d3plotA1", "d3plot.stl"}},
        {"Radioss run",
         WriteRadiossRun,
         "crashA001",
         "crashA001",
         "",
         {"crashA004", "crashA010", "crashA009.stl"},
         {"crashA000", "crashA001x.stl", "crashB004"}},
        {"split ANSYS results",
         [](const corvex_test::TempFolder& f) { CopyData(f, "ansys/", {"vm1.rst"}); },
         "vm1.rst",
         "vm1.rst",
         "",
         {"vm1.rst02", "vm1.rst99"},
         {"vm1.rst01", "vm1.rst.stl"}},
        {"FORGE analysis",
         WriteForgeRun,
         "fixtures/le/analysis/run.don",
         "run.don",
         "",
         {"fixtures/le/analysis/job00020.fg3", "fixtures/le/analysis/job_next.fg3"},
         {"fixtures/le/analysis/job00020.stl", "fixtures/le/analysis/other.fg3"}},
        {"folder of Fluent cases",
         [](const corvex_test::TempFolder& f)
         {
             std::filesystem::create_directory(f.Path("cases"));
             for (const char* name : {"two-zones.cas", "two-zones.dat"})
                 std::filesystem::copy_file(
                     corvex_test::DataPath((std::string("fluent/") + name).c_str()),
                     f.Path(std::string("cases/") + name));
         },
         "cases/two-zones.cas",
         "two-zones.cas",
         "internal pchtest multifluent on\n",
         {"cases/later.cas", "cases/LATER.CAS"},
         {"cases/later.dat", "cases/later.stl"}},
    };
    for (const Family& family : families)
    {
        SCOPED_TRACE(family.what);
        corvex_test::TempFolder folder("family-next-members");
        ASSERT_NO_FATAL_FAILURE(family.make(folder));
        // A link that names the next member: the write through it would
        // make that member.
        ASSERT_EQ(symlink("d3plot04", folder.Path("ahead.stl").c_str()), 0);
        std::string commands =
            program_commands::Start(program_commands::OnError::GoOn) + family.before +
            program_commands::NewProjectShowing(folder.Path(family.opened), family.database);
        for (const std::string& name : family.refused)
            commands += "export stl \"" + folder.Path(name) + "\"\n";
        for (const std::string& name : family.written)
            commands += "export stl \"" + folder.Path(name) + "\"\n";
        std::ofstream(folder.Path("batch.pxc")) << commands << "exit\n";
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ASSERT_EQ(run.output.find("Error opening"), std::string::npos) << run.output;
        size_t from = 0;
        for (const std::string& name : family.refused)
        {
            SCOPED_TRACE(name);
            const std::string refusal = "The file \"" + folder.Path(name) +
                                        "\" would be read as a member of the open database \"" +
                                        family.database + "\"";
            const size_t at = run.output.find(refusal, from);
            EXPECT_FALSE(std::filesystem::exists(folder.Path(name))) << run.output;
            if (at == std::string::npos)
            {
                ADD_FAILURE() << "not refused\n" << run.output;
                continue;
            }
            const size_t line = run.output.rfind('\n', at);
            EXPECT_NE(run.output.substr(line == std::string::npos ? 0 : line, at).find("ERROR"),
                      std::string::npos)
                << run.output;
            from = at + refusal.size();
        }
        for (const std::string& name : family.written)
            EXPECT_EQ(ReadFile(folder.Path(name)).substr(0, 5), "solid") << name << run.output;
    }
}

// A file made under the next member's name would be read as the family's
// data: a reload after the refused export ends at the state it ended at.
TEST(ProgramFamilyNextMembers, AReloadAfterTheRefusedExportShowsTheSameStates)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("family-next-reload");
    CopyData(folder, "lsdyna/d3plot_node_temperature/", {"d3plot", "d3plot01"});
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing("d3plot", "d3plot")
        << "result laststate\nexport stl \"d3plot02\"\ndatabase reload \"d3plot\"\n"
           "result laststate\nexit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const std::string last = "Selected last state: ";
    const size_t first = run.output.find(last);
    ASSERT_NE(first, std::string::npos) << run.output;
    const size_t second = run.output.find(last, first + 1);
    ASSERT_NE(second, std::string::npos) << run.output;
    EXPECT_EQ(run.output.substr(second, run.output.find('\n', second) - second),
              run.output.substr(first, run.output.find('\n', first) - first));
    EXPECT_EQ(run.output.find("incomplete"), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(folder.Path("d3plot02")));
}

} // namespace test_program_family_next_members
