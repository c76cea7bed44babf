// The view case's mirror plane previews and its particle-trace search-tree
// switch, through a command file: each preview shown draws its plane in
// its colour in the exported picture and nothing once it is off again, and
// a new project says what the engine does (the search tree in use).
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_pictures.h"
#include "program_process.h"
#include "program_project_values.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace test_program_case_previews
{

using program_pictures::Load;

// Dim pure reds and greens right of the legend and the navigation cube: the
// translucent red additional plane 1 and the green main plane over the
// black background (the plate is light red, the legend's bar full red).
struct PlanePixels
{
    int red = 0, green = 0;
};

PlanePixels Planes(const QImage& image)
{
    PlanePixels found;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 120; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            const int r = qRed(p), g = qGreen(p), b = qBlue(p);
            found.red += r > 25 && r < 200 && g < 15 && b < 15;
            found.green += g > 20 && g < 200 && r < 15 && b < 15;
        }
    return found;
}

TEST(ProgramCasePreviews, MirrorPlanePreviewsAreDrawnAndTheSearchTreeIsShownInUse)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("casepreviews");
    auto image = [&](const char* name) {
        return "export image save \"" + folder.Path(name) + "\", png, 640, 480\n";
    };
    {
        std::ofstream batch(folder.Path("previews.pxc"));
        // Plane 1 at x = 0 (the plate's left edge), the main plane at y = 0
        // (its lower edge); mirroring itself stays off.
        batch << program_commands::Start(program_commands::OnError::Exit)
              << program_commands::NewProjectShowing(corvex_test::ExamplePath("plate.xjf"),
                                                     "plate.xjf")
              << "project saveas \"" << folder.Path("fresh.pxp")
              << "\"\n"
                 "case mirror plane1 1 0 0 0\n"
                 "case mirror masterplane 0 1 0 0\n"
              << image("none.png") << "case mirror showplane1 on\n"
              << image("plane1.png")
              << "case mirror showplane1 off\n"
                 "case mirror showmasterplane on\n"
              << image("main.png") << "case mirror showmasterplane off\n"
              << image("off.png") << "exit\n";
    }
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("previews.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QImage none = Load(folder.Path("none.png"));
    const QImage plane1 = Load(folder.Path("plane1.png"));
    const QImage main = Load(folder.Path("main.png"));
    const QImage off = Load(folder.Path("off.png"));
    for (const QImage* picture : {&none, &plane1, &main, &off})
        ASSERT_FALSE(picture->isNull()) << run.output;
    for (const QImage* picture : {&none, &off})
    {
        EXPECT_LT(Planes(*picture).red, 20);
        EXPECT_LT(Planes(*picture).green, 20);
    }
    EXPECT_GT(Planes(plane1).red, 500);
    EXPECT_LT(Planes(plane1).green, 20);
    EXPECT_GT(Planes(main).green, 500);
    EXPECT_LT(Planes(main).red, 20);

    // Every case uses the element search tree for its traces; the new
    // project's case says so.
    const std::map<int, std::string> values =
        program_project_values::PropertyValues(folder.Path("fresh.pxp"), "Case", "Case 1");
    ASSERT_EQ(values.count(556), 1u) << run.output;
    EXPECT_EQ(values.at(556), "on");
}

} // namespace test_program_case_previews
