// Annotations a workspace keeps come back on their nodes by the nodes'
// ids when the file was written anew since (the plate without node 31 and
// element 21: node 36 is listed one place earlier); one whose node went is
// named in one warning and not drawn; and annotations keep ids of their own
// across opens, also those of a workspace whose model is not open.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_project_values.h"
#include "program_workspace_support.h"

#include "corvex_test_env.h"

#include <QImage>

#include <string>
#include <vector>

namespace test_program_workspace_annotations
{
using program_workspace_support::RunCommands;

// The plate, or the plate without node 31 and element 21.
void WritePlate(const std::string& path, bool fewer)
{
    program_workspace_support::WritePlate(
        path, fewer ? std::vector<std::string>{"31 0 100 0", "21 25 26 32 31"}
                    : std::vector<std::string>{});
}

// The label box's colour.
bool IsLabel(QRgb p)
{
    return (p & 0xffffff) == (qRgb(255, 255, 204) & 0xffffff);
}

const char* const kNotes = "annotation new N36, note\n"
                           "annotation note anchor node 36\n"
                           "annotation notetype coordinate\n";

TEST(ProgramWorkspaceAnnotations, ANoteComesBackOnItsNodeOverAFileWrittenAnew)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ws-annotations");
    WritePlate(folder.Path("p.xjf"), false);
    const program_process::Outcome saved =
        RunCommands(folder, "save.pxc",
                    program_commands::NewProjectShowing("p.xjf", "p.xjf") + kNotes +
                        "annotation new D, distance\n"
                        "annotation distpos1 node 1\n"
                        "annotation distpos2 node 31\n"
                        "project saveas \"w.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_EQ(saved.output.find("ERROR"), std::string::npos) << saved.output;

    WritePlate(folder.Path("p.xjf"), true);
    const program_process::Outcome opened =
        RunCommands(folder, "open.pxc",
                    "project open \"w.pxp\"\n"
                    "export image save \"opened.png\", png, 320, 240\n"
                    "project saveas \"again.pxp\"\n");
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    EXPECT_EQ(opened.output.find("ERROR"), std::string::npos) << opened.output;
    // The distance is named once, with the node that went; the engine's
    // own line, which names no annotation, is not said.
    const std::string gone =
        "Annotation \"D\" of case \"Case 1\": node 31 is not in \"p.xjf\"; it is not drawn";
    EXPECT_EQ(program_process::CountIn(opened.output, gone), 1u) << opened.output;
    EXPECT_EQ(opened.output.find("Annotation point:"), std::string::npos) << opened.output;
    EXPECT_EQ(program_process::CountIn(opened.output, "WARNING"), 1u) << opened.output;

    // Drawn where a note made on the new file anew is drawn: on node 36.
    const program_process::Outcome fresh =
        RunCommands(folder, "fresh.pxc",
                    program_commands::NewProjectShowing("p.xjf", "p.xjf") + kNotes +
                        "export image save \"fresh.png\", png, 320, 240\n");
    ASSERT_EQ(fresh.exitCode, 0) << fresh.output;
    const QImage was = program_pictures::Load(folder.Path("opened.png"));
    const QImage now = program_pictures::Load(folder.Path("fresh.png"));
    ASSERT_FALSE(was.isNull() || now.isNull());
    const program_pictures::PixelBox label = program_pictures::BoxOf(was, IsLabel);
    ASSERT_GT(label.count, 100) << "no note drawn";
    const program_pictures::PixelBox expected = program_pictures::BoxOf(now, IsLabel);
    EXPECT_EQ(label.left, expected.left);
    EXPECT_EQ(label.top, expected.top);
    EXPECT_EQ(label.count, expected.count);
    // A few pixels of the text's edges may fall otherwise.
    EXPECT_LT(program_pictures::PixelsApart(was, now), 40);

    // Saved again, the note holds node 36 where the file lists it now, and
    // the distance the node that went, as it was.
    const auto note =
        program_project_values::PropertyValues(folder.Path("again.pxp"), "Annotation", "N36");
    EXPECT_EQ(note.at(305).substr(0, 9), "1 -1 36 1") << note.at(305);
    // The item's place, before the id and the part's name kept beside it.
    const std::string place = note.at(305).substr(0, note.at(305).find(" @"));
    EXPECT_EQ(place.substr(place.size() - 6), "34 255") << note.at(305);
    EXPECT_EQ(note.at(305).substr(place.size()), " @36 Plate") << note.at(305);
    const auto distance =
        program_project_values::PropertyValues(folder.Path("again.pxp"), "Annotation", "D");
    EXPECT_EQ(distance.at(308).substr(0, 9), "1 -1 31 1") << distance.at(308);
}

std::string AnnotationIDs(const std::string& path)
{
    return program_workspace_support::NamesAndIDs(path, "Annotation");
}

TEST(ProgramWorkspaceAnnotations, AnnotationIdsStayTheirOwnAcrossOpens)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("ws-annotation-ids");
    // No model: the engine's annotations are not made at the open, so the
    // objects' ids are all that says which are taken.
    const program_process::Outcome run = RunCommands(folder, "ids.pxc",
                                                     "project new\n"
                                                     "annotation new \"A9\", distance\n"
                                                     "project saveas \"w.pxp\"\n"
                                                     "project open \"w.pxp\"\n"
                                                     "annotation new \"A11\", angle\n"
                                                     "project saveas \"w.pxp\"\n"
                                                     "project open \"w.pxp\"\n"
                                                     "project saveas \"again.pxp\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(AnnotationIDs(folder.Path("w.pxp")), "A9=0 A11=1\n");
    EXPECT_EQ(AnnotationIDs(folder.Path("again.pxp")), "A9=0 A11=1\n");

    // A workspace written before, with both under id 0: both come back.
    ASSERT_TRUE(program_project_values::EditProjectXml(
        folder.Path("w.pxp"), "text = text.replace('ID=\"1\" Name=\"A11\"', 'ID=\"0\" "
                              "Name=\"A11\"')\n"));
    ASSERT_EQ(AnnotationIDs(folder.Path("w.pxp")), "A9=0 A11=0\n");
    const program_process::Outcome old = RunCommands(folder, "old.pxc",
                                                     "project open \"w.pxp\"\n"
                                                     "project saveas \"mended.pxp\"\n");
    ASSERT_EQ(old.exitCode, 0) << old.output;
    EXPECT_EQ(AnnotationIDs(folder.Path("mended.pxp")), "A9=0 A11=1\n");
}
} // namespace test_program_workspace_annotations
