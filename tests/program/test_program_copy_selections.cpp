// Copying the selection of one case into another: only a case whose model
// has the same parts, nodes and elements takes the items; any other refuses
// with its message and keeps its own selection, also when some ids happen
// to exist in both models.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <fstream>
#include <string>

namespace test_program_copy_selections
{
using program_exports_support::ReadFile;

const char* const kCgns = "cgnslib_vers-3000.cgns";
const char* const kRefused =
    "Unable to copy selections from view case with ID 1. The source view case and the active "
    "case should be topologically compatible.";
const char* const kCopied = "Copied selections from view case with ID 1.";

struct Row
{
    const char* name;
    const char* source; // the file of Case 1, which holds the selection copied
    const char* nodes[2];
    const char* target; // the file of the case the selection is copied into
    bool copied;
};

std::string Quoted(const std::string& text)
{
    return "\"" + text + "\"";
}

size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++n;
    return n;
}

TEST(ProgramCopySelections, OnlyACaseOfTheSameTopologyTakesTheItems)
{
    EXPORTS_REQUIRE_DISPLAY();
    const Row rows[] = {
        {"another model", kCgns, {"1500", "2000"}, "plate.xjf", false},
        // Nodes 1 and 3 are in both models, but they are other nodes.
        {"another model with the same ids", kCgns, {"1", "3"}, "plate.xjf", false},
        {"the other way", "plate.xjf", {"1", "3"}, kCgns, false},
        {"a copy of the file", "plate.xjf", {"1", "3"}, "plate2.xjf", true},
        {"the same database", "plate.xjf", {"1", "3"}, "plate.xjf", true},
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        corvex_test::TempFolder folder("copy_selections");
        const std::string plate = ReadFile(corvex_test::ExamplePath("plate.xjf"));
        std::ofstream(folder.Path("plate.xjf"), std::ios::binary) << plate;
        std::ofstream(folder.Path("plate2.xjf"), std::ios::binary) << plate;
        std::ofstream(folder.Path(kCgns), std::ios::binary)
            << ReadFile(corvex_test::DataPath((std::string("cgns/") + kCgns).c_str()));
        const std::string target = row.target;
        // The case that takes the copy has a selection of its own first: a
        // node its model has (the CGNS model numbers its nodes from 1).
        std::string commands = "suppresserrordialog on\ncommandfilestoponerror off\n"
                               "project new\n"
                               "database add " +
                               Quoted(folder.Path(row.source)) +
                               "\ncase activeselect\n"
                               "case database " +
                               Quoted(row.source) +
                               "\nselection mode node\nselection multiselect on\n"
                               "selection node " +
                               row.nodes[0] + "\nselection node " + row.nodes[1] + "\n";
        if (target != row.source)
            commands += "database add " + Quoted(folder.Path(row.target)) + "\n";
        commands += "case new Two\ncase select \"Two\"\ncase database " + Quoted(row.target) +
                    "\nview case \"Two\"\n"
                    "selection mode node\nselection multiselect on\nselection node 5\n"
                    "case copyselections 1\n"
                    "plot new N=$(SelectedNodeID)\n"
                    // The items name the nodes of this case's model: a new
                    // state finds both again.
                    "result laststate\n"
                    "selection deleteitem 2\n"
                    "plot new M=$(SelectedNodeID)\n"
                    "exit\n";
        std::ofstream(folder.Path("run.pxc")) << commands;
        const program_process::Outcome run =
            program_process::RunCommandFile(folder.Dir(), folder.Path("run.pxc"));
        const std::string& out = run.output;
        ASSERT_EQ(run.exitCode, 0) << out;
        EXPECT_EQ(Count(out, "AddressSanitizer"), 0u) << out;
        EXPECT_EQ(Count(out, kCopied), row.copied ? 1u : 0u) << out;
        EXPECT_EQ(Count(out, kRefused), row.copied ? 0u : 1u) << out;
        EXPECT_EQ(Count(out, "The selection lost"), 0u) << out;
        if (row.copied)
        {
            // The copy replaced node 5 with the two nodes, in their order.
            EXPECT_EQ(Count(out, "Added new plot \"N=3\""), 1u) << out;
            EXPECT_EQ(Count(out, "Deleting item with index 2"), 1u) << out;
            EXPECT_EQ(Count(out, "Added new plot \"M=1\""), 1u) << out;
        }
        else
        {
            // Nothing copied: the case keeps its node 5 alone.
            EXPECT_EQ(Count(out, "Added new plot \"N=5\""), 1u) << out;
            EXPECT_EQ(Count(out, "Deleting item with index 2"), 0u) << out;
            EXPECT_EQ(Count(out, "Added new plot \"M=5\""), 1u) << out;
        }
    }
}
} // namespace test_program_copy_selections
