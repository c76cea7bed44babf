// Items given by their place in a part ("node 1:#35") are kept by the id the
// model gives them, as items given by id are: a workspace opened over the
// file written anew (the plate without node 31, so that the 35th node is
// node 36 now) finds the same nodes for a note, a distance and a curve.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <QImage>

#include <string>
#include <vector>

namespace test_program_items_by_place
{
using program_workspace_support::RunCommands;

void WritePlate(const std::string& path, bool fewer)
{
    program_workspace_support::WritePlate(
        path, fewer ? std::vector<std::string>{"31 0 100 0", "21 25 26 32 31"}
                    : std::vector<std::string>{});
}

// A note, a distance and a history curve on the nodes the two words name.
std::string Scene(const std::string& first, const std::string& last)
{
    return "annotation new N, note\n"
           "annotation note anchor node " +
           last +
           "\n"
           "annotation notetype coordinate\n"
           "annotation new D, distance\n"
           "annotation distpos1 node " +
           first +
           "\n"
           "annotation distpos2 node " +
           last +
           "\n"
           "plot new P\n"
           "curve new H, history\n"
           "curve itemspec node " +
           last +
           "\n"
           "curve yvalues \"Von Mises stress\"\n";
}

std::string ExportCurve(const char* name)
{
    return std::string("plot select P\nplot exportdata \"") + name + "\", , txt, {tab}\n";
}

TEST(ProgramItemsByPlace, NoteDistanceAndCurveGivenByPlaceKeepTheirNodesOverAFileWrittenAnew)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("items-by-place");
    WritePlate(folder.Path("p.xjf"), false);
    const program_process::Outcome saved =
        RunCommands(folder, "save.pxc",
                    program_commands::NewProjectShowing("p.xjf", "p.xjf") + Scene("1:#1", "1:#35") +
                        ExportCurve("before.txt") + "project saveas \"w.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
    const std::string before = program_exports_support::ReadFile(folder.Path("before.txt"));
    // Node 35's von Mises stress at the four states.
    ASSERT_NE(before.find("10\n"), std::string::npos) << before;

    WritePlate(folder.Path("p.xjf"), true);
    const program_process::Outcome opened =
        RunCommands(folder, "open.pxc",
                    "project open \"w.pxp\"\n" + ExportCurve("after.txt") +
                        "export image save \"opened.png\", png, 320, 240\n"
                        "project saveas \"again.pxp\"\n"
                        "project open \"again.pxp\"\n" +
                        ExportCurve("again.txt"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
    EXPECT_EQ(opened.output.find("WARNING"), std::string::npos) << opened.output;
    // Node 35 still, not node 36 that now stands in its place.
    EXPECT_EQ(program_exports_support::ReadFile(folder.Path("after.txt")), before);
    EXPECT_EQ(program_exports_support::ReadFile(folder.Path("again.txt")), before);

    // Drawn as the same annotations made by id on the new file.
    const program_process::Outcome fresh =
        RunCommands(folder, "fresh.pxc",
                    program_commands::NewProjectShowing("p.xjf", "p.xjf") + Scene("1", "35") +
                        "export image save \"fresh.png\", png, 320, 240\n");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    const QImage was = program_pictures::Load(folder.Path("opened.png"));
    const QImage now = program_pictures::Load(folder.Path("fresh.png"));
    ASSERT_FALSE(was.isNull() || now.isNull());
    // A few pixels of the texts' edges may fall otherwise.
    EXPECT_LT(program_pictures::PixelsApart(was, now), 40);
}
} // namespace test_program_items_by_place
