// The cases a view draws over its own ("view addadditionalcase") come back
// from a workspace: the title names them and their legends stand beside the
// view's own, as before the save. They used to be left out of the workspace
// and to vanish at the open without a word. A case the workspace no longer
// holds is named in one warning and the view is drawn with the others.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_project_values.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_superimposed
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

const char* const kStart = "suppresserrordialog on\nexitonerror on\n";
const char* const kShowPlate = "project new\ndatabase add \"plate.xjf\"\ncase activeselect\n"
                               "case database \"plate.xjf\"\n"
                               "case new \"Case B\"\ncase database \"plate.xjf\"\n"
                               "case new \"Case C\"\ncase database \"plate.xjf\"\n"
                               "view activate \"View 1\"\n";

std::string Picture(const std::string& name)
{
    return "export image save \"" + name + ".png\", png, 320, 240\n";
}

// The plate in the folder, the cases made and the commands run, the
// picture taken and the workspace saved.
void SaveWith(corvex_test::TempFolder& folder, const std::string& commands)
{
    ASSERT_TRUE(
        WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
    ASSERT_TRUE(WriteText(folder.Path("save.pxc"), std::string(kStart) + kShowPlate + commands +
                                                       Picture("before") +
                                                       "project saveas \"w.pxp\"\nexit\n"));
    const program_process::Outcome save =
        program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
    ASSERT_EQ(save.exitCode, 0) << save.output;
}

program_process::Outcome Open(corvex_test::TempFolder& folder)
{
    WriteText(folder.Path("open.pxc"), std::string(kStart) + "project open \"w.pxp\"\n" +
                                           Picture("opened") +
                                           "project saveas \"again.pxp\"\nexit\n");
    return program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
}

// The cases the saved View 1 keeps under "SuperimposedCases", by the names
// of the cases of those ids, joined with ", " ("?" for an id no case has).
std::string SavedSuperimposed(const std::string& path)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "names = {c.get('ID'): c.get('Name') for c in root.findall('{*}Case')}\n"
        "view = [v for v in root.findall('{*}View') if v.get('Name') == 'View 1'][0]\n"
        "held = [x.text for s in view.findall('{*}SuperimposedCases') for x in s]\n"
        "print(', '.join(names.get(x, '?') for x in held))\n";
    std::string output =
        program_project_values::RunPython(script, QStringList{QString::fromStdString(path)}).output;
    while (!output.empty() && (output.back() == '\n' || output.back() == '\r'))
        output.pop_back();
    return output;
}

struct Superimposed
{
    const char* what;
    const char* commands;
    const char* stored; // SavedSuperimposed of the workspace
};

const Superimposed kSuperimposed[] = {
    {"two cases", "view addadditionalcase \"Case B\"\nview addadditionalcase \"Case C\"\n",
     "Case B, Case C"},
    {"one taken out again",
     "view addadditionalcase \"Case B\"\nview addadditionalcase \"Case C\"\n"
     "view removeadditionalcase \"Case B\"\n",
     "Case C"},
};

TEST(ProgramWorkspaceSuperimposed, TheCasesAViewSuperimposesComeBack)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Superimposed& row : kSuperimposed)
    {
        SCOPED_TRACE(row.what);
        corvex_test::TempFolder folder("program-workspace-superimposed");
        SaveWith(folder, row.commands);
        EXPECT_EQ(SavedSuperimposed(folder.Path("w.pxp")), row.stored);
        const program_process::Outcome open = Open(folder);
        ASSERT_EQ(open.exitCode, 0) << open.output;
        EXPECT_EQ(program_process::CountIn(open.output, "WARNING"), 0u) << open.output;
        const QImage before = program_pictures::Load(folder.Path("before.png"));
        ASSERT_FALSE(before.isNull());
        EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(
                      before, program_pictures::Load(folder.Path("opened.png"))),
                  0);
        // What came back is saved again.
        EXPECT_EQ(SavedSuperimposed(folder.Path("again.pxp")), row.stored);
    }
}

TEST(ProgramWorkspaceSuperimposed, ACaseTheWorkspaceNoLongerHoldsIsNamed)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-workspace-superimposed-gone");
    SaveWith(folder, "view addadditionalcase \"Case B\"\n");
    ASSERT_EQ(SavedSuperimposed(folder.Path("w.pxp")), "Case B");
    // Case 7 was never made; "x" is no id at all.
    ASSERT_TRUE(program_project_values::EditProjectXml(
        folder.Path("w.pxp"),
        "text = re.sub(r'<Value0>(\\d+)</Value0>', "
        "r'<Value0>7</Value0><Value1>\\1</Value1><Value2>x</Value2>', text, 1)\n"));
    const program_process::Outcome open = Open(folder);
    ASSERT_EQ(open.exitCode, 0) << open.output;
    EXPECT_EQ(program_process::CountIn(
                  open.output, "WARNING: View \"View 1\" of case \"Case 1\": case 7 and case "
                               "\"x\" are not in \"the workspace\"; the view is drawn without "
                               "them\n"),
              1u)
        << open.output;
    EXPECT_EQ(program_process::CountIn(open.output, "WARNING"), 1u) << open.output;
    EXPECT_EQ(program_workspace_views::PixelsApartBeyondNeighbours(
                  program_pictures::Load(folder.Path("before.png")),
                  program_pictures::Load(folder.Path("opened.png"))),
              0);
    EXPECT_EQ(SavedSuperimposed(folder.Path("again.pxp")), "Case B");
}
} // namespace test_program_workspace_superimposed
