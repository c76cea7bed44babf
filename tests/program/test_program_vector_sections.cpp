// The settings of a vector result that has result sections, changed by
// commands in a command file: the OUTPUT2 model's principal stress is kept
// per section, and its line width, skip count, scaling mode and arrow type
// are taken for the section shown; the wider line is seen in the picture.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_commands.h"
#include "program_exports_support.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_vector_sections
{

// Near-white pixels of the model's part of the picture (right of the parts
// legend, below the title lines, above the info box): the vector arrows,
// drawn in their default white.
int WhitePixels(const QImage& image)
{
    int count = 0;
    for (int y = 50; y < image.height() - 70; ++y)
        for (int x = 150; x < image.width() - 10; ++x)
        {
            const QRgb p = image.pixel(x, y);
            count += qRed(p) > 180 && qGreen(p) > 180 && qBlue(p) > 180;
        }
    return count;
}

TEST(ProgramVectorSections, SettingsOfASectionedVectorResultAreTakenAndDrawn)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("vecsections");
    const std::string model =
        corvex_test::DataPath("nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2");
    auto image = [&](const char* name) {
        return "export image save \"" + folder.Path(name) + "\", png, 640, 480\n";
    };
    {
        std::ofstream batch(folder.Path("vectors.pxc"));
        batch << program_commands::Start(program_commands::OnError::Exit)
              << program_commands::NewProjectShowing(model, "mode_solid_shell_bar.op2")
              << "result vector \"1st Principal Stress\"\n"
                 "vector select ##1\n"
                 "vector linewidth 1\n"
              << image("thin.png") << "vector linewidth 4\n"
              << image("wide.png")
              << "vector drawskipby 2\n"
                 "vector mode absolute\n"
                 "vector arrowtype double\n"
                 "exit\n";
    }
    const program_process::Outcome run =
        program_process::RunCommandFile(folder.Dir(), folder.Path("vectors.pxc"));
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("ERROR"), std::string::npos) << run.output;
    for (const char* line :
         {"vector linewidth - Set to 4 for the selected object(s)",
          "vector drawskipby - Set to 2 for the selected object(s)",
          "vector mode - Set to absolute for the selected object(s)",
          "vector arrowtype - Set to double for the selected object(s)"})
        EXPECT_NE(run.output.find(line), std::string::npos) << line << "\n" << run.output;

    const QImage thin =
        QImage(QString::fromStdString(folder.Path("thin.png"))).convertToFormat(QImage::Format_RGB32);
    const QImage wide =
        QImage(QString::fromStdString(folder.Path("wide.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(thin.isNull()) << run.output;
    ASSERT_FALSE(wide.isNull()) << run.output;
    const int thinCount = WhitePixels(thin);
    const int wideCount = WhitePixels(wide);
    EXPECT_GT(thinCount, 10) << "no arrow drawn";
    // The shaft four pixels wide instead of one; the arrow head stays.
    EXPECT_GT(2 * wideCount, 3 * thinCount) << thinCount << " " << wideCount;
}

} // namespace test_program_vector_sections
