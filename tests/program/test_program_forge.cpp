// A forming analysis opened in the program by its data file: the batch adds
// the database, exports a picture of it and exits cleanly; the picture
// differs from that of the same batch without the database. Once the
// picture is written the running program holds none of the analysis's
// files open. A parallel run short of one of its processor files opens
// with the warning that says how many were found.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QProcess>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace test_program_forge
{
using program_exports_support::WriteText;

// Pixels differing by more than 8 in a channel, as a share of the picture.
double ShareDiffering(const QImage& a, const QImage& b)
{
    if (a.size() != b.size() || a.isNull())
        return 0.0;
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

// The reader tests' files, written into fixtures/ of the folder.
void WriteFixtures(const corvex_test::TempFolder& folder)
{
    const std::string writer = corvex_test::DataPath("../forge/forge_writer.py");
    const std::string command =
        "python3 '" + writer + "' '" + folder.Dir() + "/fixtures' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
}

TEST(ProgramForge, ADataFileOpensItsAnalysisAndItsPictureShowsTheMesh)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_forge");
    ASSERT_NO_FATAL_FAILURE(WriteFixtures(folder));
    const std::string don = folder.Dir() + "/fixtures/le/analysis/run.don";
    const std::string with = folder.Path("with.png"), without = folder.Path("without.png");
    const std::string head = "suppresserrordialog on\nexitonerror on\nproject new\n";
    ASSERT_TRUE(WriteText(folder.Path("with.pxc"), head + "database add \"" + don + "\"\n" +
                                                   "case activeselect\ncase database run\n" +
                                                   "export image save \"" + with +
                                                   "\", png, 320, 240\nexit\n"));
    ASSERT_TRUE(WriteText(folder.Path("without.pxc"),
                      head + "export image save \"" + without + "\", png, 320, 240\nexit\n"));
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("with.pxc"))});
    EXPECT_EQ(run.exitCode, 0) << run.output;
    const program_process::Outcome empty = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("without.pxc"))});
    EXPECT_EQ(empty.exitCode, 0) << empty.output;
    const QImage shown(QString::fromStdString(with)), blank(QString::fromStdString(without));
    ASSERT_FALSE(shown.isNull()) << run.output;
    ASSERT_FALSE(blank.isNull()) << empty.output;
    EXPECT_GT(ShareDiffering(shown.convertToFormat(QImage::Format_RGB32),
                             blank.convertToFormat(QImage::Format_RGB32)),
              0.01)
        << run.output;
}
// The files a process holds open below a folder.
std::vector<std::string> OpenBelow(qint64 pid, const std::string& folder)
{
    std::vector<std::string> open;
    const std::string fds = "/proc/" + std::to_string(pid) + "/fd";
    DIR* dir = opendir(fds.c_str());
    if (!dir)
        return {"cannot list " + fds};
    while (const dirent* entry = readdir(dir))
    {
        char target[PATH_MAX];
        const ssize_t n =
            readlink((fds + "/" + entry->d_name).c_str(), target, sizeof target - 1);
        if (n <= 0)
            continue;
        target[n] = '\0';
        if (std::string(target).rfind(folder + "/", 0) == 0)
            open.push_back(target);
    }
    closedir(dir);
    return open;
}

TEST(ProgramForge, AnAnalysisOnShowHoldsNoneOfItsFilesOpen)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_forge_files");
    ASSERT_NO_FATAL_FAILURE(WriteFixtures(folder));
    const std::string analysis = folder.Dir() + "/fixtures/le/analysis";
    const std::string shown = folder.Path("shown.png");
    // No exit: the program stays up with the analysis shown, to be looked at.
    ASSERT_TRUE(WriteText(folder.Path("show.pxc"),
                      "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" +
                          analysis + "/run.don\"\ncase activeselect\ncase database run\n" +
                          "export image save \"" + shown + "\", png, 320, 240\n"));
    QProcess program;
    program_process::Prepare(program, folder.Dir());
    program.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                  {QStringLiteral("-c"), QString::fromStdString(folder.Path("show.pxc"))});
    ASSERT_TRUE(program.waitForStarted(10000));
    bool drawn = false;
    for (int i = 0; i < 1200 && !drawn && program.state() == QProcess::Running; ++i)
    {
        program.waitForFinished(100);
        drawn = !QImage(QString::fromStdString(shown)).isNull();
    }
    // What the event loop does once the batch is over comes before the look.
    program.waitForFinished(500);
    const bool running = program.state() == QProcess::Running;
    const std::vector<std::string> open =
        running ? OpenBelow(program.processId(), analysis) : std::vector<std::string>{};
    program.terminate();
    if (!program.waitForFinished(10000))
    {
        program.kill();
        program.waitForFinished(5000);
    }
    const std::string output = QString::fromLocal8Bit(program.readAll()).toStdString();
    ASSERT_TRUE(drawn) << output;
    ASSERT_TRUE(running) << output;
    std::string names;
    for (const std::string& name : open)
        names += name + "\n";
    EXPECT_EQ(names, "") << output;
}

// A parallel run whose data file declares three processors, of which two
// left their files: the batch opens the two, and the user reads how many
// were found beside the run's info message.
TEST(ProgramForge, AParallelRunShortOfAProcessorOpensAndSaysHowManyWereFound)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_forge_parallel");
    ASSERT_NO_FATAL_FAILURE(WriteFixtures(folder));
    const std::string run = folder.Dir() + "/run";
    ASSERT_EQ(mkdir(run.c_str(), 0755), 0);
    for (const char* domain : {"p1_job00000.fg3", "p2_job00000.fg3"})
    {
        std::ifstream in(folder.Dir() + "/fixtures/le/analysis/job00000.fg3", std::ios::binary);
        std::ofstream(run + "/" + domain, std::ios::binary) << in.rdbuf();
    }
    for (int k : {1, 2})
        ASSERT_TRUE(WriteText(
            run + "/part" + std::to_string(k) + ".don",
            ".OBJETS\nPROJECTNAME=P\nNBPROC = 1, RANG = " + std::to_string(k) +
                "\nNBSD = 1\nOBJET1, NOMGEN=p" + std::to_string(k) + "_job\n.FIN OBJETS\n" +
                (k == 1 ? ".PARALLEL\nNPROC = 3\nROOTNAME = part\n.FIN PARALLEL\n" : "")));
    const std::string shown = folder.Path("shown.png");
    ASSERT_TRUE(WriteText(folder.Path("parallel.pxc"),
                          "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"" +
                              run + "/part1.don\"\ncase activeselect\ncase database part1\n" +
                              "export image save \"" + shown + "\", png, 320, 240\nexit\n"));
    const program_process::Outcome outcome = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("parallel.pxc"))});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.output;
    EXPECT_NE(outcome.output.find("Parallel info read from .PARALLEL section of .don file. Num "
                                  "Procs:3 - Root filename: \"part\""),
              std::string::npos)
        << outcome.output;
    EXPECT_NE(outcome.output.find("WARNING: Only 2 of the 3 processor files that the .PARALLEL "
                                  "section of \"" +
                                  run +
                                  "/part1.don\" declares were found: the model shows only the "
                                  "part of the mesh those processors computed."),
              std::string::npos)
        << outcome.output;
    EXPECT_FALSE(QImage(QString::fromStdString(shown)).isNull()) << outcome.output;
}
} // namespace test_program_forge
