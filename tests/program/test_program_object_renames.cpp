// Object commands from a command file: a rename typed in double quotes
// names the object with the text between them, for every class that can
// rename (the saved project holds the names), and a value set on a class
// without objects is refused instead of reported as set.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <utility>

namespace test_program_object_renames
{

// The "Name" of every element of the saved project, by tag, in file order;
// read by Python's own modules so that our reader does not check itself.
std::multimap<std::string, std::string> SavedNames(const std::string& project)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "for element in root.iter():\n"
        "    if element.get('Name') is not None:\n"
        "        print(element.tag.split('}')[-1] + '\\t' + element.get('Name'))\n";
    std::multimap<std::string, std::string> names;
    const std::string output =
        program_project_values::RunPython(script, {QString::fromStdString(project)}).output;
    for (const QString& line :
         QString::fromStdString(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        const int tab = line.indexOf(QLatin1Char('\t'));
        if (tab > 0)
            names.emplace(line.left(tab).toStdString(), line.mid(tab + 1).toStdString());
    }
    return names;
}

bool Holds(const std::multimap<std::string, std::string>& names, const std::string& tag,
           const std::string& name)
{
    const auto range = names.equal_range(tag);
    for (auto it = range.first; it != range.second; ++it)
        if (it->second == name)
            return true;
    return false;
}

TEST(ProgramObjectRenames, QuotedNamesAreTheTextBetweenTheQuotesInEveryClass)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-object-renames");
    const std::string project = folder.Path("renamed.pxp");
    std::ofstream(folder.Path("rename.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << "part select \"Plate\"\n"
           "part rename \"Cap Top\"\n"
           "set new \"S\"\n"
           "set select \"S\"\n"
           "set rename Left set\n"
           "cutplane new \"C\"\n"
           "cutplane select \"C\"\n"
           // The form a rename in place logs for a name with quotes of its own.
           "cutplane rename \"\"Cut\" 1\"\n"
           "annotation new N1, note\n"
           "annotation select N1\n"
           "annotation rename \"Note A\"\n"
           "isosurface new I\n"
           "isosurface select I\n"
           "isosurface rename \"Iso 1\"\n"
           "particletrace new T, basic\n"
           "particletrace select T\n"
           "particletrace rename \"Trace A\"\n"
           "project saveas \""
        << project
        << "\"\n"
           "exit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                       QStringLiteral("-c"), QString::fromStdString(folder.Path("rename.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Renamed part to \"Cap Top\"\n"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Renamed cutplane to \"\"Cut\" 1\"\n"), std::string::npos)
        << run.output;

    const auto names = SavedNames(project);
    const std::pair<const char*, const char*> expected[] = {
        {"Part", "Cap Top"},       {"Set", "Left set"},          {"CutPlane", "\"Cut\" 1"},
        {"Annotation", "Note A"},  {"IsoSurface", "Iso 1"},      {"ParticleTrace", "Trace A"},
    };
    for (const auto& e : expected)
        EXPECT_TRUE(Holds(names, e.first, e.second)) << e.first << " " << e.second << "\n"
                                                     << run.output;
}

TEST(ProgramObjectRenames, AValueForAClassWithoutObjectsIsRefused)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program-empty-class");
    const std::string model = corvex_test::DataPath(
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    std::ofstream(folder.Path("empty.pxc"))
        << program_commands::Start(program_commands::OnError::GoOn)
        << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
        << "result vector \"1st Principal Stress\"\n"
           "vector linewidth 3\n"
           // The section holds no such vector: the class is left empty.
           "result section \"Layer 2 Shell Top\"\n"
           "vector linewidth 5\n"
           "exit\n";
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("empty.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("vector linewidth - Set to 3 for the selected object(s)"),
              std::string::npos)
        << run.output;
    EXPECT_NE(run.output.find("ERROR: vector linewidth - No vectors to apply the command to"),
              std::string::npos)
        << run.output;
    EXPECT_EQ(run.output.find("vector linewidth - Set to 5"), std::string::npos) << run.output;
}

} // namespace test_program_object_renames
