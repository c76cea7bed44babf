// XJFx archives of the plate opened by the program: each case of a two-case
// archive shows its own stored state, results and view background, and a
// one-case archive brings its stored view background along.
// GoogleTest before anything that may bring Xlib in.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_case_archives
{

// An unset DISPLAY and an empty one both count as no display.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// Both sides are masked to their low 24 bits, so alpha plays no part and the match on red, green
// and blue is exact: (0, 0, 254) does not count as (0, 0, 255). A null image has no rows and gives
// 0, so callers check for null first.
int Count(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xffffff) == (colour & 0xffffff);
    return n;
}

// A file that is missing or can't be decoded gives a null image, which stays null through the
// conversion.
QImage Load(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

program_process::Outcome RunOn(const corvex_test::TempFolder& folder, const std::string& file,
                               const std::string& batchName, const std::string& commands)
{
    // The stream is a temporary, closed at the end of this statement, so the batch is complete on
    // disk before the program starts. The closing exit command lets the run end without a user.
    std::ofstream(folder.Path(batchName)) << "suppresserrordialog on\n"
                                             "exitonerror on\n"
                                          << commands << "exit\n";
    return program_process::Run(folder.Dir(), {QString::fromStdString(file), QStringLiteral("-c"),
                                               QString::fromStdString(folder.Path(batchName))});
}

TEST(ProgramCaseArchives, EveryCaseShowsWhatItsArchiveStoredForIt)
{
    if (!HaveDisplay())
    {
        // Under CI a missing display fails the test, so that it can't go unnoticed as a skip.
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("case_archives");
    const std::string one = folder.Path("one.xjfx");
    const std::string two = folder.Path("two.xjfx");
    // Case "One": the last state in fringes over a purple background; case
    // "Two": the first state, no results, black.
    const std::string oneCase = "\", One, off, , off, , 6, bin, off\n";
    // Both tails start with the quote that closes the path. The field after the case name is on
    // here and off in oneCase: this export goes to two.xjfx when case One is already in it, and
    // both must be there afterwards.
    const std::string appended = "\", Two, on, , off, , 6, bin, off\n";
    // Order matters: case One goes to both archives while its settings are in force, and only then
    // are colour, state and results changed for case Two.
    const std::string writing = "view color 40 0 80\n"
                                "result laststate\n"
                                "result fringes Von Mises stress\n"
                                "result apply\n"
                                "export xjfx \"" +
                                one + oneCase + "export xjfx \"" + two + oneCase +
                                "view color 0 0 0\n"
                                "result firststate\n"
                                "result fringes none\n"
                                "result displacement none\n"
                                "result apply\n"
                                "export xjfx \"" +
                                two + appended;
    program_process::Outcome run =
        RunOn(folder, corvex_test::ExamplePath("plate.xjf"), "write.pxc", writing);
    ASSERT_EQ(run.exitCode, 0) << run.output;

    const QRgb purple = qRgb(40, 0, 80);
    const QRgb black = qRgb(0, 0, 0);
    // The lowest band of the fringe legend's colours.
    const QRgb fringeBlue = qRgb(0, 0, 255);

    const std::string onePicture = folder.Path("one.png");
    // These commands set no colour and no results, so what the picture shows has to come from the
    // archive.
    run =
        RunOn(folder, one, "one.pxc", "export image save \"" + onePicture + "\", png, 400, 300\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage single = Load(onePicture);
    ASSERT_FALSE(single.isNull()) << run.output;
    // The point lies 10 columns from the right edge of the 400 by 300 picture, at half height,
    // where background is expected.
    EXPECT_EQ(single.pixel(390, 150) & 0xffffff, purple & 0xffffff);
    EXPECT_GT(Count(single, fringeBlue), 100);

    const std::string first = folder.Path("v1.png");
    const std::string second = folder.Path("v2.png");
    run = RunOn(folder, two, "two.pxc",
                "view activate \"View 1\"\n"
                "export image save \"" +
                    first +
                    "\", png, 400, 300\n"
                    "view activate \"View 2\"\n"
                    "export image save \"" +
                    second + "\", png, 400, 300\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage v1 = Load(first);
    const QImage v2 = Load(second);
    ASSERT_FALSE(v1.isNull()) << run.output;
    // Without this check a picture that failed to load would pass the last expectation, as its
    // count is 0 too.
    ASSERT_FALSE(v2.isNull()) << run.output;
    EXPECT_EQ(v1.pixel(390, 150) & 0xffffff, purple & 0xffffff);
    EXPECT_GT(Count(v1, fringeBlue), 100);
    EXPECT_EQ(v2.pixel(390, 150) & 0xffffff, black & 0xffffff);
    EXPECT_EQ(Count(v2, fringeBlue), 0) << "case Two shows no fringes";
}

} // namespace test_program_case_archives
