// "cutplane clipview on" as a command file gives it: the plane that clips
// the view faces along the viewing direction at once, so the exported
// picture still shows the model, instead of a plane along the model's
// diagonal cutting all but a corner away until the camera next moves. A
// view of id 0 (the first one made beside the project's four) takes none of
// the user's planes for its clip plane, nor does a view that takes the id
// of a deleted one, nor a view of a workspace that states 0 for a plane's
// clip view, as every plane was made with.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"
#include "program_project_values.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>

namespace test_program_clip_view
{
using program_exports_support::ReadFile;

const char* const kModes = "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";

// The height of what is drawn: with the legend, cube, texts and info box
// off, the model's rows from its highest to its lowest pixel.
int ModelHeight(const std::string& path)
{
    const QImage image = QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
    if (image.isNull())
        return -1;
    int top = image.height();
    int bottom = -1;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (qRed(p) + qGreen(p) + qBlue(p) > 60)
            {
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    return bottom - top;
}

TEST(ProgramClipView, ThePlaneFacesAlongTheViewAtOnce)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-view");
    std::ofstream(folder.Path("modes.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(kModes));
    const auto save = [&](const char* file)
    { return "export image save \"" + folder.Path(file) + "\", png, 500, 400\n"; };
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "modes.op2", "",
        "view legends off\nview navcube off\nview infobox off\nview description off\n"
        "view stateinfo off\nview framenumber off\n"
        "view viewfrom 1 -1 1\nview frame\n" +
            save("before.png") + "cutplane clipview on\n" + save("clipped.png") +
            "project saveas \"clip.pxp\"\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Clip plane enabled for the active view"), std::string::npos)
        << run.output;

    // Seen from (1, -1, 1) the view looks along (-1, 1, -1).
    const auto values =
        program_project_values::PropertyValues(folder.Path("clip.pxp"), "CutPlane", "ViewClip_1");
    ASSERT_EQ(values.count(201), 1u) << run.output;
    ASSERT_EQ(values.count(225), 1u);
    EXPECT_EQ(values.at(225), "on");
    const QStringList normal =
        QString::fromStdString(values.at(201))
            .split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(normal.size(), 3) << values.at(201);
    const double third = 1.0 / std::sqrt(3.0);
    EXPECT_NEAR(normal[0].toDouble(), -third, 1e-3) << values.at(201);
    EXPECT_NEAR(normal[1].toDouble(), third, 1e-3) << values.at(201);
    EXPECT_NEAR(normal[2].toDouble(), -third, 1e-3) << values.at(201);

    // The plane starts in front of the model: the model still
    // stands from its top to its foot (the new cut plane draws it as lines).
    const int shown = ModelHeight(folder.Path("before.png"));
    ASSERT_GT(shown, 100);
    EXPECT_GT(ModelHeight(folder.Path("clipped.png")), shown * 9 / 10);
}
// The point of the plane of that name in the saved workspace.
std::string SavedPoint(const std::string& path, const char* name)
{
    const auto values = program_project_values::PropertyValues(path, "CutPlane", name);
    return values.count(200) ? values.at(200) : std::string("none");
}

TEST(ProgramClipView, AViewOfIdZeroTakesNoPlaneOfTheUser)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-view-zero");
    // An error (K1 not found) ends the run.
    const program_process::Outcome run = program_exports_support::RunOnPlate(
        folder, "view new W2\nview case \"Case 1\"\ncutplane new K1\n"
                "project saveas \"before.pxp\"\n"
                "view activate W2\ncutplane clipview off\ncutplane select K1\n"
                "cutplane clipview on\nview viewfrom 1 -1 1\nview frame\n"
                "project saveas \"after.pxp\"\n"
                // The next view takes W2's id: ViewClip_0 is not its clip plane.
                "view delete W2\nview new W3\nview case \"Case 1\"\nview activate W3\n"
                "cutplane clipview off\ncutplane select ViewClip_0\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_EQ(run.output.find("Deleted cutting plane"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Added new cutting plane \"ViewClip_0\""), std::string::npos)
        << run.output;
    // K1 stays where it was made; the new plane clips W2.
    EXPECT_EQ(SavedPoint(folder.Path("after.pxp"), "K1"),
              SavedPoint(folder.Path("before.pxp"), "K1"));
    const auto clip =
        program_project_values::PropertyValues(folder.Path("after.pxp"), "CutPlane", "ViewClip_0");
    ASSERT_EQ(clip.count(225), 1u) << run.output;
    EXPECT_EQ(clip.at(225), "on");
}

// A workspace that states 0 for the plane's clip view: 0 was every plane's
// "clips no view", so the view of id 0 takes it for nothing.
TEST(ProgramClipView, AStatedZeroClipsNoViewOnOpening)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("clip-view-stated");
    const program_process::Outcome saved = program_exports_support::RunOnPlate(
        folder, "view new W2\nview case \"Case 1\"\ncutplane new K1\nproject saveas \"old.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    ASSERT_TRUE(program_project_values::EditProjectXml(
        folder.Path("old.pxp"),
        "text, n = re.subn(r'(<CutPlane [^>]*Name=\"K1\"[^>]*>)',\n"
        "                  r'\\1<Property ID=\"236\" Value=\"0\" />', text)\n"
        "if n != 1:\n"
        "    sys.exit(1)\n"));
    ASSERT_TRUE(program_exports_support::WriteText(
        folder.Path("open.pxc"),
        program_commands::Start(program_commands::OnError::Exit) +
            "project open \"old.pxp\"\nview activate W2\ncutplane clipview off\n"
            "cutplane select K1\ncutplane clipview on\nexit\n"));
    const program_process::Outcome open =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(open.exitCode, 0) << open.output;
    EXPECT_EQ(open.output.find("Deleted cutting plane"), std::string::npos) << open.output;
    EXPECT_NE(open.output.find("Added new cutting plane \"ViewClip_0\""), std::string::npos)
        << open.output;
}
} // namespace test_program_clip_view
