// The "transvalor" command in the program: a command file opens a forming
// analysis with a fold family beside it and switches the folds on; the
// command log holds the line that repeats it, the picture shows the fold
// display (it differs from the same view without it), and switching the
// folds off again gives the first picture back. A sub-command spelt in
// another case stops a batch that exits on errors.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace test_program_transvalor
{
using program_exports_support::HaveDisplay;
using program_exports_support::WriteText;

// Pixels differing by more than 8 in a channel, as a share of the picture.
double ShareDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

QImage Load(const std::string& path)
{
    return QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32);
}

class ProgramTransvalor : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        if (!HaveDisplay())
        {
            if (std::getenv("CI"))
                GTEST_FAIL() << "no X display under CI";
            GTEST_SKIP() << "no X display";
        }
        const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
        const std::string command = "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        dir = folder.Dir() + "/fixtures/le/analysis";
        // A fold family: points on the faces of the workpiece, per step.
        const char* points = "4 4\n0.2 0.2 0\n0.4 0.2 0\n0.2 0.4 0\n0.3 0.3 0\n"
                             "1 1 1\n2 2 2\n3 3 3\n4 4 4\n";
        for (const char* step : {"00000", "00010"})
            ASSERT_TRUE(WriteText(dir + "/job_FOLDS_" + step + ".mrk", points));
    }
    std::string Head() const
    {
        return "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" + dir +
               "/run.don\"\ncase activeselect\ncase database run.don\n";
    }
    std::string Save(const std::string& name) const
    {
        return "export image save \"" + folder.Path(name) + "\", png, 320, 240\n";
    }
    program_process::Outcome RunFile(const std::string& name, const std::string& text) const
    {
        EXPECT_TRUE(WriteText(folder.Path(name), text));
        return program_process::Run(
            folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path(name))});
    }

    corvex_test::TempFolder folder{"program_transvalor"};
    std::string dir;
};

TEST_F(ProgramTransvalor, ShowFoldsIsLoggedAndChangesThePictureUntilSwitchedOff)
{
    const std::string log = folder.Path("session.pxc");
    const program_process::Outcome run =
        RunFile("folds.pxc", Head() + Save("plain.png") + "log \"" + log +
                                 "\"\ntransvalor showfolds\n" + Save("folds.png") +
                                 "transvalor showfolds\n" + Save("again.png") + "nolog\nexit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // Each switch once, as typed; the reloads they make are theirs.
    const std::string text = program_exports_support::ReadFile(log);
    const size_t first = text.find("transvalor showfolds\n");
    ASSERT_NE(first, std::string::npos) << text;
    EXPECT_NE(text.find("transvalor showfolds\n", first + 1), std::string::npos) << text;
    EXPECT_EQ(text.find("database reload"), std::string::npos) << text;
    const QImage plain = Load(folder.Path("plain.png")), folds = Load(folder.Path("folds.png")),
                 again = Load(folder.Path("again.png"));
    ASSERT_FALSE(plain.isNull()) << run.output;
    ASSERT_FALSE(folds.isNull()) << run.output;
    ASSERT_FALSE(again.isNull()) << run.output;
    EXPECT_GT(ShareDiffering(plain, folds), 0.01) << run.output;
    EXPECT_LT(ShareDiffering(plain, again), 0.001) << run.output;
}

TEST_F(ProgramTransvalor, ASubCommandInAnotherCaseStopsTheBatch)
{
    const program_process::Outcome run =
        RunFile("wrong.pxc", Head() + "transvalor ShowFolds\n" + Save("never.png") + "exit\n");
    EXPECT_NE(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("Error executing transvalor command: ShowFolds"), std::string::npos)
        << run.output;
    EXPECT_TRUE(Load(folder.Path("never.png")).isNull());
}
} // namespace test_program_transvalor
