// The fringe legend a user set up, as the pictures show it: logarithmic
// scaling lays the levels out again at once, and a saved project opens with
// the legend it was saved with (its number of levels, logarithmic or
// continuous), not the case's default one.
// GoogleTest before the rest, as in the other program tests.
#include <gtest/gtest.h>

#include "corvex_test_env.h"

#include "program_process.h"
#include "program_project_values.h"

#include <QImage>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_scalar_legend
{

int PixelsApart(const QImage& a, const QImage& b)
{
    if (a.isNull() || a.size() != b.size())
        return -1;
    int differ = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differ += a.pixel(x, y) != b.pixel(x, y);
    return differ;
}

TEST(ProgramScalarLegend, LogarithmicLevelsAtOnceAndTheLegendComesBackWithTheProject)
{
    if (!std::getenv("DISPLAY") || !std::getenv("DISPLAY")[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program-scalar-legend");
    const std::string model = corvex_test::ExamplePath("plate.xjf");
    const auto image = [&](const char* name)
    { return "export image save \"" + folder.Path(name) + "\", png, 400, 300\n"; };
    // Each legend as set up, saved, and as opened again by a run of its own.
    const struct
    {
        const char* name;
        const char* setUp;
        int savedLevels;
        const char* savedLog;
        const char* savedContinuous;
    } cases[] = {{"log", "scalar logscaling on\n", 4, "on", "off"},
                 {"continuous", "scalar continuouslegend on\n", 4, "off", "on"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        const std::string tag(c.name);
        std::ofstream(folder.Path(tag + "-save.pxc"))
            << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" << model
            << "\"\ncase activeselect\ncase database plate\n"
               "result fringes \"Von Mises stress\"\nscalar select ##1\n"
               "scalar autorange off\nscalar range 10 30\nscalar levels 4\n"
            << image((tag + "-plain.png").c_str()) << c.setUp << image((tag + "-set.png").c_str())
            << "project saveas \"" << folder.Path(tag + ".pxp") << "\"\nexit\n";
        std::ofstream(folder.Path(tag + "-open.pxc"))
            << "suppresserrordialog on\ncommandfilestoponerror off\nproject open \""
            << folder.Path(tag + ".pxp") << "\"\n"
            << image((tag + "-opened.png").c_str()) << "project saveas \""
            << folder.Path(tag + "-again.pxp") << "\"\nexit\n";
        for (const char* run : {"-save.pxc", "-open.pxc"})
        {
            const program_process::Outcome outcome = program_process::Run(
                folder.Dir(),
                {QStringLiteral("-c"), QString::fromStdString(folder.Path(tag + run))});
            ASSERT_EQ(outcome.exitCode, 0) << run << "\n" << outcome.output;
            EXPECT_EQ(outcome.output.find("ERROR"), std::string::npos) << outcome.output;
        }
        const QImage plain(QString::fromStdString(folder.Path(tag + "-plain.png")));
        const QImage set(QString::fromStdString(folder.Path(tag + "-set.png")));
        const QImage opened(QString::fromStdString(folder.Path(tag + "-opened.png")));
        ASSERT_FALSE(plain.isNull());
        // The legend changes the picture when set, and the reopened project
        // shows it as it was.
        EXPECT_GT(PixelsApart(plain, set), 100);
        EXPECT_EQ(PixelsApart(set, opened), 0);

        using program_project_values::PropertyValues;
        for (const char* file : {".pxp", "-again.pxp"})
        {
            const auto values = PropertyValues(folder.Path(tag + file), "Scalar");
            ASSERT_TRUE(values.count(456) && values.count(463) && values.count(466)) << file;
            EXPECT_EQ(values.at(456), std::to_string(c.savedLevels)) << file;
            EXPECT_EQ(values.at(463), c.savedLog) << file;
            EXPECT_EQ(values.at(466), c.savedContinuous) << file;
        }
    }
}

} // namespace test_program_scalar_legend
