// The part of a curve's item, a note's anchor and a length curve's way
// points is kept by its id and its file name: a workspace opened over the
// file written anew, where the two parts swapped their ids and each lists
// nodes of the same ids, finds the nodes in the part of the name they were
// in, not in the part that now has its id.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <QImage>

#include <string>

namespace test_program_items_part_names
{
using program_workspace_support::RunCommands;

// Two quads, "First" (nodes 1 to 4 at x 0 to 10, level 1 to 4) and "Second"
// (nodes 1 to 4 at x 20 to 30, level 5 to 8), each with nodes of its own;
// swapped, "First" has part id 8 and "Second" part id 7.
std::string TwoQuads(bool swapped)
{
    const std::string first = swapped ? "8" : "7";
    const std::string second = swapped ? "7" : "8";
    return "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n1 0 0 0\n2 10 0 0\n3 10 10 0\n4 0 10 0\n\n"
           "*NODES 2\n%WITH_ID\n1 20 0 0\n2 30 0 0\n3 30 10 0\n4 20 10 0\n\n"
           "*ELEMENTS 1\n%NODES #1\n%WITH_ID\n%MAP_NODE_IDS\n%NAME \"First\"\n%PART_ID " +
           first +
           "\n%QUADS\n30 1 2 3 4\n\n"
           "*ELEMENTS 2\n%NODES #2\n%WITH_ID\n%MAP_NODE_IDS\n%NAME \"Second\"\n%PART_ID " +
           second +
           "\n%QUADS\n31 1 2 3 4\n\n"
           "*RESULTS 101\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #1\n1 1\n2 2\n3 3\n4 4\n\n"
           "*RESULTS 102\n%WITH_ID\n%DIMENSION 1\n%PER_NODE #2\n1 5\n2 6\n3 7\n4 8\n\n"
           "*CORVEXGEOMETRY 1\n%NAME \"Two quads\"\n%STEP 1\n%STEPNAME \"First\"\n%ELEMENTS\n"
           "1, 2\n\n"
           "*CORVEXSCALAR 1\n%NAME \"Level\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"First\"\n"
           "101, 102\n\n";
}

// The label box's colour.
bool IsLabel(QRgb p)
{
    return (p & 0xffffff) == (qRgb(255, 255, 204) & 0xffffff);
}

const char* const kExports = "plot select P\n"
                             "plot exportdata \"item.txt\", , txt, {tab}\n"
                             "plot select L\n"
                             "plot exportdata \"path.txt\", , txt, {tab}\n";

TEST(ProgramItemsPartNames, ItemsAnchorsAndWayPointsStayInThePartOfTheirName)
{
    EXPORTS_REQUIRE_DISPLAY();
    using program_exports_support::ReadFile;
    corvex_test::TempFolder folder("items-part-names");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("q.xjf"), TwoQuads(false)));
    const program_process::Outcome saved =
        RunCommands(folder, "save.pxc",
                    program_commands::NewProjectShowing("q.xjf", "q.xjf") +
                        "annotation new N, note\n"
                        "annotation note anchor node 2:1\n"
                        "annotation notetype coordinate\n"
                        // Drawn before the selection, whose labels look alike.
                        "export image save \"before.png\", png, 320, 240\n"
                        "plot new P\n"
                        "curve new H, history\n"
                        "curve itemspec node 2:1\n"
                        "curve yvalues \"Level\"\n"
                        "selection mode node\n"
                        "selection multiselect on\n"
                        "selection node 1, 8\n"
                        "selection node 2, 8\n"
                        "plot new L\n"
                        "curve new W, length\n"
                        "curve getfromselection\n"
                        "curve yvalues \"Level\"\n" +
                        kExports + "project saveas \"w.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;
    const std::string item = ReadFile(folder.Path("item.txt"));
    const std::string path = ReadFile(folder.Path("path.txt"));
    // "Second"'s node 1, and its nodes 1 and 2.
    ASSERT_EQ(item, "           0\t           5\n");
    ASSERT_EQ(path, "           0\t           5\n          10\t           6\n");

    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("q.xjf"), TwoQuads(true)));
    const program_process::Outcome opened =
        RunCommands(folder, "open.pxc",
                    "project open \"w.pxp\"\n" + std::string(kExports) +
                        "export image save \"opened.png\", png, 320, 240\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
    EXPECT_EQ(opened.output.find("WARNING"), std::string::npos) << opened.output;
    EXPECT_EQ(ReadFile(folder.Path("item.txt")), item);
    EXPECT_EQ(ReadFile(folder.Path("path.txt")), path);
    // The note's label where it was, with the same coordinate text.
    const QImage was = program_pictures::Load(folder.Path("before.png"));
    const QImage now = program_pictures::Load(folder.Path("opened.png"));
    ASSERT_FALSE(was.isNull() || now.isNull());
    const program_pictures::PixelBox before = program_pictures::BoxOf(was, IsLabel);
    const program_pictures::PixelBox after = program_pictures::BoxOf(now, IsLabel);
    ASSERT_GT(before.count, 100) << "no note drawn";
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_EQ(after.count, before.count);
}
} // namespace test_program_items_part_names
