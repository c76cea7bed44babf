// Distances whose ends are elements or element nodes, seen from above on
// two blocks of heights 2 and 4 side by side: an element end stands at the
// centre of the face the eye sees (the top), not inside at the centroid,
// and an element node a quarter of the way from its corner toward that
// face's centre. The measured text and the line are read back from the
// picture: it is the picture of a distance between fixed points at the
// positions expected, and not the one between the old positions.
#include <gtest/gtest.h>

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_annotation_eye
{

// Nodes 1 to 16. Low: one hexahedron (element 1) on 0..2 x 0..2 x 0..2; High: one
// (element 2) on 2..4 x 0..2 x 0..4.
const char* const kBlocks =
    "*XJF-1.00\n\n*NODES 1\n%WITH_ID\n"
    "1 0 0 0\n2 2 0 0\n3 2 2 0\n4 0 2 0\n5 0 0 2\n6 2 0 2\n7 2 2 2\n8 0 2 2\n"
    "9 2 0 0\n10 4 0 0\n11 4 2 0\n12 2 2 0\n13 2 0 4\n14 4 0 4\n15 4 2 4\n16 2 2 4\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Low\"\n%WITH_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
    "%HEXAHEDRONS\n1 1 2 3 4 5 6 7 8\n\n"
    "*ELEMENTS 2\n%NODES #1\n%NAME \"High\"\n%WITH_ID\n%MAP_NODE_INDICES\n%PART_ID 2\n"
    "%HEXAHEDRONS\n2 9 10 11 12 13 14 15 16\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n2\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n";

using program_pictures::Load;
using program_pictures::PixelsApart;

// The distance drawn in the picture shown is the one drawn between the
// points expected, and not the one between the old points: its measured
// text and its line both follow from the two points.
void ExpectDrawnAs(corvex_test::TempFolder& folder, const program_process::Outcome& run,
                   const char* shown, const char* expected, const char* old)
{
    const QImage a = Load(folder.Path(shown));
    const QImage b = Load(folder.Path(expected));
    const QImage c = Load(folder.Path(old));
    ASSERT_FALSE(a.isNull() || b.isNull() || c.isNull()) << run.output;
    EXPECT_EQ(PixelsApart(a, b), 0) << shown << " is not drawn as " << expected;
    EXPECT_GT(PixelsApart(a, c), 50) << shown << " is drawn as " << old;
}

program_process::Outcome RunCommands(corvex_test::TempFolder& folder, const std::string& name,
                                     const std::string& commands)
{
    std::ofstream(folder.Path(name))
        << program_commands::Start(program_commands::OnError::Exit) << commands << "exit\n";
    return program_process::RunCommandFile(folder.Dir(), folder.Path(name));
}

// The blocks opened in a new project, seen from above.
std::string OpenBlocks()
{
    return "project new\n"
           "database add \"blocks.xjf\"\n"
           "case activeselect\n"
           "case database blocks\n"
           "view viewfrom 0 0 1\n";
}

// A distance between two fixed points, exported alone, then deleted.
std::string FixedDistance(const char* name, const char* from, const char* to,
                          const std::string& picture)
{
    return std::string("annotation new \"") + name + "\", distance\n" + "annotation select \"" +
           name + "\"\n" + "annotation distpos1 coordinate " + from + "\n" +
           "annotation distpos2 coordinate " + to + "\n" + "export image save \"" + picture +
           "\", png, 400, 300\n" + "annotation delete \"" + name + "\"\n";
}

// The distance's ends of a saved project turned from nodes of the given
// ids into the elements of these ids: the form a project holds for
// element ends, which the position fields of a distance do not take from
// typed text.
bool EndsToElements(const std::string& from, const std::string& to)
{
    const char* const script =
        "import sys, zipfile\n"
        "d = zipfile.ZipFile(sys.argv[1]).read('Project.xml').decode()\n"
        "for key, node, element in (('307', '1', '1'), ('308', '9', '2')):\n"
        "    old = 'ID=\"%s\" Value=\"1 -1 %s 1 ' % (key, node)\n"
        "    if d.count(old) != 1:\n"
        "        sys.exit(1)\n"
        "    d = d.replace(old, 'ID=\"%s\" Value=\"4 -1 %s 1 ' % (key, element))\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as z:\n"
        "    z.writestr('Project.xml', d)\n";
    return program_project_values::RunPython(
               script, {QString::fromStdString(from), QString::fromStdString(to)})
        .ok;
}

TEST(ProgramAnnotationEye, ElementEndsStandOnTheFacesTheEyeSees)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("annotation-eye-elements");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("blocks.xjf"), kBlocks));
    const program_process::Outcome saved =
        RunCommands(folder, "save.pxc",
                    OpenBlocks() + "annotation new \"D\", distance\n"
                                   "annotation select \"D\"\n"
                                   "annotation distpos1 node 1\n"
                                   "annotation distpos2 node 9\n"
                                   "project saveas \"nodes.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_TRUE(EndsToElements(folder.Path("nodes.pxp"), folder.Path("elements.pxp")));

    // The top faces' centres are (1, 1, 2) and (3, 1, 4): "Dist: 2.82843
    // <x: 2, y: 0, z: 2>"; the centroids (1, 1, 1) and (3, 1, 2) gave
    // "Dist: 2.23607 <x: 2, y: 0, z: 1>".
    const program_process::Outcome run = RunCommands(
        folder, "show.pxc",
        "project open \"elements.pxp\"\n"
        "view viewfrom 0 0 1\n"
        "export image save \"elements.png\", png, 400, 300\n"
        "annotation delete \"D\"\n" +
            FixedDistance("F", "1,1,2", "3,1,4", "faces.png") +
            FixedDistance("C", "1,1,1", "3,1,2", "centroids.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_EQ(run.output.find("Item not found."), std::string::npos) << run.output;

    ExpectDrawnAs(folder, run, "elements.png", "faces.png", "centroids.png");
}

TEST(ProgramAnnotationEye, ElementNodeEndsMoveTowardTheFaceTheEyeSees)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("annotation-eye-element-nodes");
    ASSERT_TRUE(program_exports_support::WriteText(folder.Path("blocks.xjf"), kBlocks));
    // Picked from above next to the corner (0, 0, 2) of Low and (4, 2, 4) of
    // High; a quarter of the way to their top faces' centres they stand at
    // (0.25, 0.25, 2) and (3.75, 1.75, 4): "Dist: 4.30116 <x: 3.5, y: 1.5,
    // z: 2>" instead of the corners' "Dist: 4.89898 <x: 4, y: 2, z: 2>".
    const program_process::Outcome run = RunCommands(
        folder, "nodes.pxc",
        OpenBlocks() + "selection mode elementnode\n"
                       "selection multiselect on\n"
                       "selection pick 0.2 0.2 10, 0 0 -1\n"
                       "selection pick 3.8 1.8 10, 0 0 -1\n"
                       "annotation addselecteditems distance\n"
                       "selection clear\n"
                       "export image save \"elementnodes.png\", png, 400, 300\n"
                       "annotation delete \"Distance\"\n" +
            FixedDistance("F", "0.25,0.25,2", "3.75,1.75,4", "inset.png") +
            FixedDistance("C", "0,0,2", "4,2,4", "corners.png"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Added 1 new annotation"), std::string::npos) << run.output;

    ExpectDrawnAs(folder, run, "elementnodes.png", "inset.png", "corners.png");
}

} // namespace test_program_annotation_eye
