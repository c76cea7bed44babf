// A view whose case was deleted comes back from the workspace with the
// camera and settings it was saved with, as every other view does: it used
// to be passed over at the open, so that it came back looking from the
// origin with its zoom navigation and title settings reset, and the next
// save kept that.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_project_values.h"
#include "program_workspace_views.h"

#include "corvex_test_env.h"

#include <string>

namespace test_program_workspace_caseless_view
{
using program_exports_support::ReadFile;
using program_exports_support::WriteText;

// The attribute of the view of that name in a saved project, as written.
std::string ViewAttribute(const std::string& path, const char* view, const char* attribute)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "for view in root.findall('{*}View'):\n"
        "    if view.get('Name') == sys.argv[2]:\n"
        "        print(view.get(sys.argv[3]))\n";
    const program_project_values::PythonRun run = program_project_values::RunPython(
        script,
        {QString::fromStdString(path), QString::fromLatin1(view), QString::fromLatin1(attribute)});
    return run.ok ? run.output : "python failed";
}

TEST(ProgramWorkspaceCaselessView, AViewWithoutACaseKeepsItsCameraAndSettings)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-workspace-caseless");
    ASSERT_TRUE(
        WriteText(folder.Path("plate.xjf"), ReadFile(corvex_test::ExamplePath("plate.xjf"))));
    ASSERT_TRUE(WriteText(folder.Path("save.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject new\n"
                          "database add \"plate.xjf\"\ncase activeselect\n"
                          "case database \"plate.xjf\"\nview viewportcfg 2h\n"
                          "case new \"K\"\ncase database \"plate.xjf\"\n"
                          "view activate \"View 2\"\nview case \"K\"\n"
                          "view lookat 150 20 100, 50 50 0, 0 0 1, 1.5\nview autorotpoint on\n"
                          "case delete \"K\"\nproject saveas \"saved.pxp\"\nexit\n"));
    ASSERT_TRUE(WriteText(folder.Path("open.pxc"), "suppresserrordialog on\nexitonerror on\n"
                                                   "project open \"saved.pxp\"\n"
                                                   "project saveas \"again.pxp\"\nexit\n"));
    const program_process::Outcome save =
        program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
    ASSERT_EQ(save.exitCode, 0) << save.output;
    const program_process::Outcome open =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(open.exitCode, 0) << open.output;

    const auto before = program_workspace_views::SavedCameras(folder.Path("saved.pxp"));
    const auto after = program_workspace_views::SavedCameras(folder.Path("again.pxp"));
    ASSERT_EQ(before.count("View 2"), 1u);
    ASSERT_EQ(after.count("View 2"), 1u);
    ASSERT_EQ(before.at("View 2").count("XJ_PM_NS_NAVIGATION_MATRIX"), 1u);
    EXPECT_EQ(program_workspace_views::CameraDifference(before.at("View 2"), after.at("View 2")),
              "");
    const std::string saved =
        ViewAttribute(folder.Path("saved.pxp"), "View 2", "AutomaticRotPoint");
    EXPECT_NE(saved.find("rue"), std::string::npos) << saved;
    EXPECT_EQ(ViewAttribute(folder.Path("again.pxp"), "View 2", "AutomaticRotPoint"), saved);
}
} // namespace test_program_workspace_caseless_view
