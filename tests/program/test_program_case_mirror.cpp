// Mirroring a case through command files: the plane given as "plane1" is
// the one the single mirror pass reflects in, whichever of the two planes
// the other command names, and a saved project reopens with each plane
// where it was. The plate lies on x >= 0, y >= 0, so a reflection in x = 0
// puts a copy left of it and one in y = 0 a copy below it.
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

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace test_program_case_mirror
{

using program_pictures::Load;

// The plate's light red, not the legend's full red nor the texts.
bool IsPlate(QRgb p)
{
    return qRed(p) > 200 && qGreen(p) > 60 && qGreen(p) < 160 && qBlue(p) > 60 && qBlue(p) < 160;
}

using program_pictures::PixelBox;

PixelBox PlateBox(const QImage& image)
{
    return program_pictures::BoxOf(image, IsPlate);
}

// Plate pixels beside the unmirrored plate's box: left of it within its
// rows, and below it within its columns (image rows grow downwards).
struct Copies
{
    int left = 0, below = 0;
};

Copies CopiesBeside(const QImage& image, const PixelBox& plate)
{
    Copies found;
    for (int y = plate.top; y <= plate.bottom; ++y)
        for (int x = 0; x < plate.left - 4; ++x)
            found.left += IsPlate(image.pixel(x, y));
    for (int y = plate.bottom + 4; y < image.height(); ++y)
        for (int x = plate.left; x <= plate.right; ++x)
            found.below += IsPlate(image.pixel(x, y));
    return found;
}

TEST(ProgramCaseMirror, TheFirstPlaneIsTheOneMirroredAboutAndTheProjectKeepsIt)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("casemirror");
    {
        std::ifstream in(corvex_test::ExamplePath("plate.xjf"), std::ios::binary);
        std::ofstream out(folder.Path("plate.xjf"), std::ios::binary);
        out << in.rdbuf();
    }
    auto image = [&](const char* name)
    { return "export image save \"" + folder.Path(name) + "\", png, 640, 480\n"; };
    {
        std::ofstream batch(folder.Path("mirror.pxc"));
        batch << program_commands::Start(program_commands::OnError::Exit)
              << program_commands::NewProjectShowing(folder.Path("plate.xjf"), "plate.xjf")
              << image("plain.png")
              << "case mirror enable on\n"
                 "case mirror repeat 1\n"
                 "case mirror plane1 1 0 0 0\n"
                 "case mirror plane2 0 1 0 0\n"
              << image("left.png")
              << "case mirror plane1 0 1 0 0\n"
                 "case mirror plane2 1 0 0 0\n"
              << image("below.png") << "project saveas \"" << folder.Path("mirror.pxp")
              << "\"\n"
                 "exit\n";
    }
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("mirror.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    {
        std::ofstream batch(folder.Path("reopen.pxc"));
        batch << program_commands::Start(program_commands::OnError::Exit) << "project open \""
              << folder.Path("mirror.pxp") << "\"\n"
              << image("reopened.png") << "exit\n";
    }
    const program_process::Outcome reopen =
        program_process::RunCommandFile(folder.Dir(), folder.Path("reopen.pxc"));
    ASSERT_EQ(reopen.exitCode, 0) << reopen.output;

    const QImage plain = Load(folder.Path("plain.png"));
    const QImage left = Load(folder.Path("left.png"));
    const QImage below = Load(folder.Path("below.png"));
    const QImage reopened = Load(folder.Path("reopened.png"));
    for (const QImage* picture : {&plain, &left, &below, &reopened})
        ASSERT_FALSE(picture->isNull()) << run.output << reopen.output;
    const PixelBox plate = PlateBox(plain);
    ASSERT_GT(plate.right - plate.left, 50) << "the plate is in the picture";
    ASSERT_GT(plate.bottom - plate.top, 50);
    ASSERT_GT(plate.left, 20) << "room left of the plate";
    ASSERT_LT(plate.bottom, plain.height() - 20) << "room below the plate";
    {
        const Copies none = CopiesBeside(plain, plate);
        EXPECT_EQ(none.left, 0);
        EXPECT_EQ(none.below, 0);
    }
    const Copies inX = CopiesBeside(left, plate);
    EXPECT_GT(inX.left, 1000) << "plane 1 is x = 0";
    EXPECT_EQ(inX.below, 0);
    const Copies inY = CopiesBeside(below, plate);
    EXPECT_EQ(inY.left, 0);
    EXPECT_GT(inY.below, 1000) << "plane 1 is y = 0";
    const Copies again = CopiesBeside(reopened, plate);
    EXPECT_EQ(again.left, 0);
    EXPECT_GT(again.below, 1000) << "the reopened project mirrors in plane 1, y = 0";

    // The project file holds each plane under its own property.
    const std::map<int, std::string> values =
        program_project_values::PropertyValues(folder.Path("mirror.pxp"), "Case", "Case 1");
    ASSERT_EQ(values.count(1605), 1u) << run.output;
    ASSERT_EQ(values.count(1610), 1u) << run.output;
    EXPECT_EQ(values.at(1605).rfind("0", 0), 0u) << values.at(1605);
    EXPECT_EQ(values.at(1610).rfind("1", 0), 0u) << values.at(1610);
}

} // namespace test_program_case_mirror
