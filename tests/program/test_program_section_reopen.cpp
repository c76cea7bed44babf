// A case that shows a result of a shell layer comes back from its project
// in that layer: the model and its cut plane share the one legend they had
// when it was saved, and the cut plane's values are the layer's, also from
// a project file that did not record the case's section.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QImage>
#include <QStringList>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_section_reopen
{

// The "SectionID" of the first "Case" in a project file, read by Python's
// own modules; "" when it has none, "?" when the file cannot be read.
std::string CaseSection(const std::string& project)
{
    const char* const script =
        "import sys, zipfile, xml.etree.ElementTree as ET\n"
        "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('Project.xml'))\n"
        "print(root.find('{*}Case').get('SectionID', ''))\n";
    const program_project_values::PythonRun run =
        program_project_values::RunPython(script, {QString::fromStdString(project)});
    if (!run.ok)
        return "?";
    return QString::fromStdString(run.output).trimmed().toStdString();
}

// A copy of a project whose cases say nothing of their section, as files
// written before the section was saved; true when it was written.
bool WriteWithoutSection(const std::string& from, const std::string& to)
{
    const char* const script =
        "import re, sys, zipfile\n"
        "source = zipfile.ZipFile(sys.argv[1])\n"
        "with zipfile.ZipFile(sys.argv[2], 'w', zipfile.ZIP_DEFLATED) as out:\n"
        "    for name in source.namelist():\n"
        "        data = source.read(name)\n"
        "        if name == 'Project.xml':\n"
        "            data = re.sub(rb' SectionID=\"[^\"]*\"', b'', data)\n"
        "        out.writestr(name, data)\n";
    return program_project_values::RunPython(
               script, {QString::fromStdString(from), QString::fromStdString(to)})
        .ok;
}

// Pixels of the colour bars of legends (strong colours) in the rectangle.
int LegendColourPixels(const QImage& image, int x0, int y0, int x1, int y1)
{
    int count = 0;
    for (int y = y0; y < y1 && y < image.height(); ++y)
        for (int x = x0; x < x1 && x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
            const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
            count += hi > 150 && hi - lo > 120;
        }
    return count;
}

using program_pictures::PixelsApart;

TEST(ProgramSectionReopen, TheModelAndItsCutPlaneComeBackInTheSavedLayerWithOneLegend)
{
    EXPORTS_REQUIRE_DISPLAY();
    const struct
    {
        const char* name;
        bool withoutSection; // the project as an older file without the case's section
    } cases[] = {{"saved", false}, {"without-section", true}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        corvex_test::TempFolder folder("program-section-reopen");
        // The program opens the file beside its own folder: a copy of it.
        const std::string model = folder.Path("mode_solid_shell_bar.op2");
        corvex_test::WriteBytes(
            model, corvex_test::ReadBytes(corvex_test::DataPath(
                       "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2")));
        const auto image = [&](const char* name)
        { return "export image save \"" + folder.Path(name) + "\", png, 800, 600\n"; };
        const std::string saved = folder.Path("saved.pxp");
        // The plane at z = -0.5 cuts the shells, which have values in the
        // second layer and none in the first section.
        std::ofstream(folder.Path("save.pxc"))
            << program_commands::Start(program_commands::OnError::Exit)
            << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
            << "result fringes \"1st Principal Strain\"\n"
               "cutplane new\n"
               "cutplane point 0.5 0.5 -0.5\n"
               "cutplane normal 0 0 1\n"
            << image("section1.png") << "result section \"Layer 2 Shell Top\"\n"
            << image("before.png") << "cutplane info\n"
            << "project saveas \"" << saved
            << "\"\n"
               "exit\n";
        const program_process::Outcome first =
            program_process::RunCommandFile(folder.Dir(), folder.Path("save.pxc"));
        ASSERT_EQ(first.exitCode, 0) << first.output;
        ASSERT_NE(first.output.find("Scalar max:0.0207159\n"), std::string::npos) << first.output;
        // The case names its section in the file.
        const std::string section = CaseSection(saved);
        EXPECT_FALSE(section.empty() || section == "?" || section == "-1") << section;

        std::string project = saved;
        if (c.withoutSection)
        {
            project = folder.Path("older.pxp");
            ASSERT_TRUE(WriteWithoutSection(saved, project));
            ASSERT_EQ(CaseSection(project), "");
        }
        const std::string again = folder.Path("again.pxp");
        std::ofstream(folder.Path("open.pxc"))
            << program_commands::Start(program_commands::OnError::Exit) << "project open \""
            << project << "\"\n"
            << image("after.png")
            << "cutplane select \"Cutting Plane\"\n"
               "cutplane info\n"
               "project saveas \""
            << again
            << "\"\n"
               "exit\n";
        const program_process::Outcome second =
            program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
        ASSERT_EQ(second.exitCode, 0) << second.output;
        EXPECT_EQ(second.output.find("ERROR"), std::string::npos) << second.output;

        // The cut plane's values are the layer's again.
        EXPECT_NE(second.output.find("Scalar max:0.0207159\n"), std::string::npos) << second.output;
        // Saved again, the case keeps the section it came back with.
        EXPECT_EQ(CaseSection(again), section);

        // One legend, at the left, as before saving: the layer's title and
        // range, not those of the first section; nothing at the right.
        const QImage before = program_pictures::Load(folder.Path("before.png"));
        const QImage first1 = program_pictures::Load(folder.Path("section1.png"));
        const QImage after = program_pictures::Load(folder.Path("after.png"));
        ASSERT_FALSE(after.isNull()) << second.output;
        ASSERT_GT(LegendColourPixels(before, 0, 55, 200, 530), 2000) << "no legend before saving";
        ASSERT_GT(PixelsApart(before, first1, 0, 55, 200, 530), 100)
            << "the two sections' legends look alike";
        EXPECT_EQ(PixelsApart(after, before, 0, 55, 200, 530), 0)
            << "the legend is not the one saved";
        EXPECT_EQ(LegendColourPixels(after, 600, 55, 800, 530), 0) << "a second legend";
    }
}

} // namespace test_program_section_reopen
