// Every export command aimed at a file an open database reads (its own
// file, a secondary file opened beside it) is refused with an error line
// that names the database, and the file keeps its bytes: images, plot
// images and plot data, animations, STL, UNV parts, particle traces and
// the signing of an archive.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_exports_in_use
{
using namespace program_exports_support;

const char* const kModes =
    "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

const char* const kHistoryPlot = "plot new\n"
                                 "curve new A, history\n"
                                 "curve itemspec node 8\n"
                                 "curve yvalues \"Von Mises stress\"\n"
                                 "plot select Plot\n";

struct Case
{
    const char* opened;   // the file opened into the active case
    const char* database; // the name of its database, which the refusal names
    const char* target;   // the file the command aims at
    const char* setup;    // commands before the export
    const char* command;
};

void Copy(const std::string& from, const std::string& to)
{
    std::ofstream(to, std::ios::binary) << ReadFile(from);
}

// The refusal: an error line naming the file and the database, and the
// file as it was.
void ExpectRefused(corvex_test::TempFolder& folder, const Case& c)
{
    SCOPED_TRACE(c.command);
    const std::string before = ReadFile(folder.Path(c.target));
    ASSERT_FALSE(before.empty()) << c.target;
    std::ofstream(folder.Path("batch.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(c.opened, c.database) << c.setup << c.command
        << "\nexit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
    const std::string refusal = std::string("is read by the open database \"") + c.database +
                                "\" and cannot be written over";
    const size_t at = run.output.find(refusal);
    EXPECT_NE(at, std::string::npos) << run.output;
    if (at != std::string::npos)
    {
        const size_t line = run.output.rfind('\n', at);
        EXPECT_NE(run.output.substr(line == std::string::npos ? 0 : line, at).find("ERROR"),
                  std::string::npos)
            << run.output;
    }
    EXPECT_TRUE(ReadFile(folder.Path(c.target)) == before) << c.target << "\n" << run.output;
}

TEST(ProgramExportsInUse, ExportCommandsOntoTheOpenDatabasesFileAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Case cases[] = {
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "export image save \"plate.xjf\", png"},
        // The writer adds the format's extension to a bare name.
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "export image save \"plate\", xjf"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "export image saveall \"plate.xjf\", png"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "animation setup 1, 4, 1, off\n",
         "export anim gif \"plate.xjf\", 200, 150, 1, 0, off, 10"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "animation setup 1, 4, 1, off\n",
         "export anim mpeg \"plate.xjf\", 160, 128, 1, 12, 1000000, 3"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "export anim avi \"plate.xjf\", 160, 128, 1, 10, 24"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "export stl \"./plate.xjf\""},
        {"plate.xjf", "plate.xjf", "plate.xjf", kHistoryPlot,
         "plot exportdata \"plate.xjf\", , txt, ;, t;A"},
        {"plate.xjf", "plate.xjf", "plate.xjf", kHistoryPlot, "plot saveimage \"plate.xjf\", png"},
        {"plate.xjf", "plate.xjf", "plate.xjf", "", "particletrace exportdata \"plate.xjf\""},
    };
    for (const Case& c : cases)
    {
        corvex_test::TempFolder folder("exports-in-use");
        Copy(corvex_test::ExamplePath("plate.xjf"), folder.Path("plate.xjf"));
        ExpectRefused(folder, c);
    }
}

// A secondary file is read as long as its database is open: an export onto
// it is refused in the name of that database.
TEST(ProgramExportsInUse, ExportsOntoASecondaryFileAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    const char* const commands[] = {
        "export image save \"second file.op2\", png",
        "export stl \"second file.op2\"",
        "export xjf \"second file.op2\", bin",
    };
    for (const char* command : commands)
    {
        corvex_test::TempFolder folder("exports-in-use-secondary");
        Copy(corvex_test::DataPath(kModes), folder.Path("my model.op2"));
        Copy(corvex_test::DataPath(kModes), folder.Path("second file.op2"));
        const std::string setup =
            "database opensecondary \"my model\", \"" + folder.Path("second file.op2") + "\"\n";
        ExpectRefused(folder, {"my model.op2", "my model.op2", "second file.op2", setup.c_str(),
                               command});
    }
}

// The universal-file parts and the signing of an archive write files of
// their own kind: an open database of that kind is kept from them.
TEST(ProgramExportsInUse, UnvPartsAndArchiveSigningOntoAnOpenFileAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("exports-in-use-own-kind");
    const program_process::Outcome made =
        RunOnPlate(folder, "export partstransvalorunv \"pl_\", off, on\n"
                           "export xjfx \"own.xjfx\", One, off, , on, , 6, bin, off\n");
    ASSERT_EQ(made.exitCode, 0) << made.output;
    // The universal-file reader names the part its own way: one more round
    // gives the file that the same base name writes again.
    const program_process::Outcome again =
        RunOpened(folder, "pl_Plate.unv", "", "export partstransvalorunv \"q_\", off, on\n");
    ASSERT_EQ(again.exitCode, 0) << again.output;
    std::string part;
    for (const std::string& name : FolderEntries(folder.Dir()))
        if (name.rfind("q_", 0) == 0 && name.size() > 6 && name.substr(name.size() - 4) == ".unv")
            part = name;
    ASSERT_FALSE(part.empty()) << again.output;
    ExpectRefused(folder, {part.c_str(), part.c_str(), part.c_str(), "",
                           "export partstransvalorunv \"q_\", off, on"});
    ExpectRefused(folder, {"own.xjfx", "own.xjfx", "own.xjfx", "", "export signxjfx \"own.xjfx\""});
}

// The forming reader's own exports (node lists, iso-surfaces) are kept off
// the run file of the analysis they show.
TEST(ProgramExportsInUse, FormingExportsOntoTheRunFileAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    // The node list takes the rest of the line as its file, the iso
    // export a quoted name.
    const struct
    {
        const char* command;
        const char* quote;
    } commands[] = {{"transvalor exportnodelist", ""}, {"transvalor exportisosurface", "\""}};
    for (const auto& c : commands)
    {
        corvex_test::TempFolder folder("exports-in-use-forge");
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        ASSERT_EQ(std::system(("python3 '" + writer + "' '" + folder.Dir() +
                               "/fixtures' >/dev/null 2>&1")
                                  .c_str()),
                  0);
        const std::string run = folder.Path("fixtures/le/analysis/run.don");
        const std::string line = std::string(c.command) + " " + c.quote + run + c.quote;
        ExpectRefused(folder, {run.c_str(), "run.don", "fixtures/le/analysis/run.don", "",
                               line.c_str()});
    }
}

} // namespace test_program_exports_in_use
