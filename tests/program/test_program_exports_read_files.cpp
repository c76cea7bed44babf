// Exports aimed at a file that an open database reads beside the one it was
// opened by (a member of a d3plot family, the file a NASTRAN deck includes)
// are refused with the error that names the database, and the file keeps
// its bytes; an export to a file the database does not read is written.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_exports_read_files
{
using namespace program_exports_support;

struct Model
{
    const char* source;   // the data folder
    const char* opened;   // the file opened, which names the database
    const char* read;     // the further file the database reads
    const char* commands; // exports aimed at it, %s the folder
};

std::string WithFolder(const std::string& text, const std::string& folder)
{
    std::string out;
    for (size_t i = 0; i < text.size(); ++i)
        if (text.compare(i, 2, "%s") == 0)
        {
            out += folder;
            ++i;
        }
        else
            out += text[i];
    return out;
}

// Each export line of the commands gives its own refusal, in its order.
void ExpectRefusals(const std::string& output, const std::vector<std::string>& names,
                    const std::string& database)
{
    size_t from = 0;
    for (const std::string& name : names)
    {
        const std::string refusal = "The file \"" + name + "\" is read by the open database \"" +
                                    database + "\" and cannot be written over";
        const size_t at = output.find(refusal, from);
        ASSERT_NE(at, std::string::npos) << refusal << "\n" << output;
        const size_t line = output.rfind('\n', at);
        EXPECT_NE(output.substr(line == std::string::npos ? 0 : line, at).find("ERROR"),
                  std::string::npos)
            << output;
        from = at + refusal.size();
    }
}

TEST(ProgramExportsReadFiles, ExportsOntoAFileTheDatabaseReadsBesideItsOwnAreRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        Model model;
        std::vector<std::string> targets; // as the refusals name them, %s the folder
    } cases[] = {
        {{"lsdyna/d3plot_node_temperature/", "d3plot", "d3plot01",
          "export stl \"%s/d3plot01\"\n"
          "export xjf \"d3plot01\", asc\n"},
         {"%s/d3plot01", "d3plot01"}},
        {{"nastran/sol_101_elements_mode_solid_shell_bar/", "mode_solid_shell_bar.bdf", "geom.inc",
          "export xjf \"geom.inc\", asc\n"
          "export stl \"%s/geom.inc\"\n"},
         {"geom.inc", "%s/geom.inc"}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.model.opened);
        corvex_test::TempFolder folder("exports-read-files");
        for (const char* name : {c.model.opened, c.model.read})
            std::filesystem::copy_file(
                corvex_test::DataPath((std::string(c.model.source) + name).c_str()),
                folder.Path(name));
        const std::string opened = ReadFile(folder.Path(c.model.opened));
        const std::string read = ReadFile(folder.Path(c.model.read));
        ASSERT_FALSE(read.empty());
        std::ofstream(folder.Path("batch.pxc"))
            << program_commands::Start(program_commands::OnError::GoOn)
            << program_commands::NewProjectShowing(c.model.opened, c.model.opened)
            << WithFolder(c.model.commands, folder.Dir())
            // The same export to a file of its own is written.
            << "export stl \"elsewhere.stl\"\n"
            << "exit\n";
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("batch.pxc"));
        std::vector<std::string> names;
        for (const std::string& target : c.targets)
            names.push_back(WithFolder(target, folder.Dir()));
        ExpectRefusals(run.output, names, c.model.opened);
        EXPECT_TRUE(ReadFile(folder.Path(c.model.read)) == read) << run.output;
        EXPECT_TRUE(ReadFile(folder.Path(c.model.opened)) == opened) << run.output;
        EXPECT_FALSE(ReadFile(folder.Path("elsewhere.stl")).empty()) << run.output;
    }
}
} // namespace test_program_exports_read_files
