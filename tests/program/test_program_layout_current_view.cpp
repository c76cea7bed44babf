// The program run on command files: after any change of the viewports that
// leaves the current view in none of them (a smaller layout, the layout
// built again for stereo, a workspace whose viewports show another view),
// the current view is one a viewport shows, and the export draws it rather
// than a grey picture of a view no one sees.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <fstream>
#include <string>

namespace test_program_layout_current_view
{
std::string Save(const char* file)
{
    return "export image save \"" + std::string(file) + "\", png, 160, 120\n";
}

QImage Read(const corvex_test::TempFolder& folder, const char* file)
{
    return QImage(QString::fromStdString(folder.Path(file))).convertToFormat(QImage::Format_RGB32);
}

bool OneColour(const QImage& image)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != image.pixel(0, 0))
                return false;
    return true;
}

// The exports "after.png", of the view current after the change, and
// "shown.png", of the view expected in the viewports made current by name,
// are the same picture of the plate.
void ExpectTheShownViewDrawn(const corvex_test::TempFolder& folder, const std::string& output)
{
    const QImage after = Read(folder, "after.png");
    const QImage shown = Read(folder, "shown.png");
    ASSERT_FALSE(after.isNull()) << output;
    ASSERT_FALSE(shown.isNull()) << output;
    EXPECT_FALSE(OneColour(shown)) << output;
    EXPECT_TRUE(after == shown) << output;
}

struct Change
{
    const char* name;
    const char* commands;
    const char* shown; // the view left in the viewports
};

// Four viewports with View 2 showing the plate and current.
#define VIEW_2_OF_4 "view viewportcfg 4\nview activate \"View 2\"\nview case \"Case 1\"\n"

const Change kChanges[] = {
    {"four viewports to one", VIEW_2_OF_4 "view viewportcfg 1\n", "View 1"},
    {"one viewport built again",
     VIEW_2_OF_4 "view viewportcfg 1\nview activate \"View 2\"\nview stereo enable off\n",
     "View 1"},
    {"four to two",
     VIEW_2_OF_4 "view activate \"View 4\"\nview case \"Case 1\"\nview viewportcfg 2h\n", "View 2"},
    {"a new view after the last went",
     "view viewportcfg 2v\nview delete \"View 1\"\nview delete \"View 2\"\n"
     "view delete \"View 3\"\nview delete \"View 4\"\nview new \"X\"\nview case \"Case 1\"\n",
     "X"},
};
#undef VIEW_2_OF_4
} // namespace test_program_layout_current_view

using namespace test_program_layout_current_view;

TEST(ProgramLayoutCurrentView, AfterALayoutChangeTheExportDrawsAViewThatIsShown)
{
    EXPORTS_REQUIRE_DISPLAY();
    for (const Change& change : kChanges)
    {
        SCOPED_TRACE(change.name);
        corvex_test::TempFolder folder("layout-current-view");
        const program_process::Outcome run = program_exports_support::RunOnPlate(
            folder, std::string(change.commands) + Save("after.png") + "view activate \"" +
                        change.shown + "\"\n" + Save("shown.png"));
        ASSERT_EQ(run.exitCode, 0) << run.output;
        ExpectTheShownViewDrawn(folder, run.output);
    }
}

// A workspace saved with one viewport showing View 2: opened in a new
// process, the view made current is View 2, which the viewport shows.
TEST(ProgramLayoutCurrentView, AWorkspaceOpensWithAShownViewCurrent)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("layout-current-view-open");
    const program_process::Outcome saved = program_exports_support::RunOnPlate(
        folder, "view viewportcfg 1\nview activate \"View 2\"\nview case \"Case 1\"\n"
                "view frame\nproject saveas \"w.pxp\"\n");
    ASSERT_EQ(saved.exitCode, 0) << saved.output;
    std::ofstream(folder.Path("open.pxc"))
        << program_commands::Start(program_commands::OnError::Exit) << "project open \"w.pxp\"\n"
        << Save("after.png") << "view activate \"View 2\"\n"
        << Save("shown.png") << "exit\n";
    const program_process::Outcome opened =
        program_process::RunCommandFile(folder.Dir(), folder.Path("open.pxc"));
    ASSERT_EQ(opened.exitCode, 0) << opened.output;
    ExpectTheShownViewDrawn(folder, opened.output);
}
