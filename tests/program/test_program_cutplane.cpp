// Cut planes in the program as a user drives it from a command file: a cut
// plane that clips the plate kept through a saved and reopened project, and
// slice pictures along the axes, whose sizes an independent PNG header
// reader checks, leaving nothing of their planes behind.
// GoogleTest first: the X headers of other tests define None.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_project_values.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

namespace test_program_cutplane
{

// Each test writes a command file, lets the program run it on the example plate as a child
// process, and then judges what the run left behind in a temporary folder: pictures, saved
// projects and the printed output. RunBatch does the running and returns an Outcome, which a test
// has to check first, because the files mean nothing if the run did not end normally. Pictures are
// compared by pixels, with a small tolerance or by counting one colour, and projects by the
// property values read back from them. A usable X display is needed, so every test begins with the
// display check.
bool HaveDisplay()
{
    const char* display = std::getenv("DISPLAY");
    return display && display[0];
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in:
// inside a helper they would end the helper and the test would run on. With CI set, a missing
// display fails the test, so a build machine cannot pass by skipping everything. The do/while (0)
// makes the use a single statement that takes a semicolon.
#define CUTPLANE_TEST_REQUIRE_DISPLAY()                                                            \
    do                                                                                             \
    {                                                                                              \
        if (!HaveDisplay())                                                                        \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

// What is left of one run. The defaults describe a program that never started, so an early return
// needs no extra handling.
struct Outcome
{
    bool finished = false;
    // Stays at -1000 when the program did not start, ran out of time or crashed, so a test
    // expecting 0 fails in all three cases.
    int exitCode = -1000;
    QString output;
};

// The program on the plate with the command file, in the folder.
Outcome RunBatch(const corvex_test::TempFolder& folder, const std::string& commands)
{
    const std::string batch = folder.Path("batch.pxc");
    {
        // The inner block closes the stream, which flushes the commands to disk before the program
        // is started to read them.
        std::ofstream out(batch);
        out << commands;
    }
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // In a build with AddressSanitizer, a leak report at exit would change the exit code, which
    // the tests require to be 0.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    // This and the next two variables point the home and settings folders into the test's own
    // folder, which keeps the run apart from the settings of the user who starts the tests.
    env.insert(QStringLiteral("CORVEXPELTA_HOME"), QString::fromStdString(folder.Dir()));
    env.insert(QStringLiteral("HOME"), QString::fromStdString(folder.Dir()));
    env.insert(QStringLiteral("XDG_CONFIG_HOME"), QString::fromStdString(folder.Dir()));
    process.setProcessEnvironment(env);
    // The command files use bare names such as "before.png"; the working directory makes them land
    // in the folder where the tests look for them.
    process.setWorkingDirectory(QString::fromStdString(folder.Dir()));
    // Error output is joined to standard output, so a message is found in Outcome::output
    // whichever stream it was written to.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(QStringLiteral(CORVEX_PROGRAM_PATH),
                  {QString::fromStdString(corvex_test::ExamplePath("plate.xjf")),
                   QStringLiteral("-c"), QString::fromStdString(batch)});
    Outcome run;
    // After ten seconds without a start the defaults are returned: not finished, -1000 and no
    // output.
    if (!process.waitForStarted(10000))
        return run;
    run.finished = process.waitForFinished(600000);
    // Read before the kill below, so a run that hangs still shows what it had printed up to then.
    run.output = QString::fromLocal8Bit(process.readAll());
    // A crash also counts as finished, but its exit code has no meaning, so it is not taken over.
    if (run.finished && process.exitStatus() == QProcess::NormalExit)
        run.exitCode = process.exitCode();
    // kill() does not wait; the QProcess destructor does, so the child is gone when this function
    // has returned.
    if (!run.finished)
        process.kill();
    return run;
}

// Share of pixels of two pictures of one size differing by more than 8.
double ShareDiffering(const QImage& a, const QImage& b)
{
    // A missing picture loads as a null image and gives 1.0, the worst share, so the caller's
    // upper limit fails. Two null images have equal sizes, hence the isNull test, which also keeps
    // the division below from being by zero.
    if (a.size() != b.size() || a.isNull())
        return 1.0;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            // One channel is enough to count the pixel, and a difference of exactly 8 still
            // passes. This leaves room for small rendering differences between two runs of the
            // same view.
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++differing;
        }
    return double(differing) / double(a.width() * a.height());
}

// The "Value" of each "Property" of the first "CutPlane" in the project.
std::map<int, std::string> CutplaneValues(const std::string& path)
{
    return program_project_values::PropertyValues(path, "CutPlane");
}

TEST(ProgramCutplane, AReopenedProjectKeepsTheCutplaneAndItsClipPlane)
{
    CUTPLANE_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cutplane");
    // The order matters: before.png and cut.pxp record the state that was set up, while after.png
    // and again.pxp are made after reopening and so show what was really read back from the
    // project.
    const Outcome run = RunBatch(folder, "suppresserrordialog on\n"
                                         "exitonerror on\n"
                                         "cutplane new\n"
                                         "cutplane normal 1 0 0\n"
                                         "cutplane clip on\n"
                                         "part drawstyle surface | all\n"
                                         "export image save \"before.png\", png, 320, 240\n"
                                         "project saveas \"cut.pxp\"\n"
                                         "project open \"cut.pxp\"\n"
                                         "export image save \"after.png\", png, 320, 240\n"
                                         "project saveas \"again.pxp\"\n"
                                         "exit\n");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();

    // The plate is clipped at x = 50: the left half of it is gone.
    const QImage before = QImage(QString::fromStdString(folder.Path("before.png")))
                              .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(before.isNull()) << run.output.toStdString();
    // The bottom right corner of the 320 by 240 picture stands for the background colour.
    const QRgb background = before.pixel(319, 239);
    // The plate spans about x 77 to 242 in the picture; the legend lies
    // left of it.
    int left = 0, right = 0;
    // Walks one row at mid height, 90 columns on each side of x = 160. With the plate's right half
    // filling columns 160 to 242, right is 83 and left may be at most 19, since 83 / 4 is 20 in
    // whole numbers.
    for (int x = 70; x < 250; ++x)
        if (before.pixel(x, 120) != background)
            (x < 160 ? left : right)++;
    EXPECT_GT(right, 40) << "the kept half";
    EXPECT_LT(left, right / 4) << "the clipped half";

    // Reopened, the view shows the same clipped plate.
    const QImage after = QImage(QString::fromStdString(folder.Path("after.png")))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(after.isNull()) << run.output.toStdString();
    // In 320 by 240 pixels this allows 384 differing ones.
    EXPECT_LE(ShareDiffering(before, after), 0.005);

    // Point, normal and clip come back as they were saved.
    const auto first = CutplaneValues(folder.Path("cut.pxp"));
    const auto second = CutplaneValues(folder.Path("again.pxp"));
    // These three must exist before the loop below, because first.at() throws on a missing key.
    ASSERT_EQ(first.count(200), 1u) << run.output.toStdString();
    ASSERT_EQ(first.count(201), 1u);
    ASSERT_EQ(first.count(225), 1u);
    // A property lost on reopening is reported as "(none)" and does not end the test with an
    // exception.
    for (int id : {200, 201, 225})
        EXPECT_EQ(second.count(id) ? second.at(id) : std::string("(none)"), first.at(id)) << id;
    // Equal values in both projects could still be equally wrong, so the saved normal is also
    // compared with the one commanded, 1 0 0. Spaces and commas are both taken as separators.
    const QStringList normal =
        QString::fromStdString(first.at(201))
            .split(QRegularExpression(QStringLiteral("[ ,]+")), Qt::SkipEmptyParts);
    ASSERT_EQ(normal.size(), 3) << first.at(201);
    EXPECT_DOUBLE_EQ(normal[0].toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(normal[1].toDouble(), 0.0);
    EXPECT_DOUBLE_EQ(normal[2].toDouble(), 0.0);
}

// A result name that matches nothing is refused and the plane keeps its
// fringe: the project saved after it holds that fringe and opens with it.
TEST(ProgramCutplane, ARefusedResultNameKeepsTheFringeInTheProject)
{
    CUTPLANE_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cutplane");
    // Stopping on errors is turned off, so the commands after the refused name still run. kept.pxp
    // is saved before the refusal and serves as the reference for the two later projects.
    const Outcome run = RunBatch(folder, "suppresserrordialog on\n"
                                         "commandfilestoponerror off\n"
                                         "result fringes \"Von Mises stress\"\n"
                                         "cutplane new\n"
                                         "cutplane fringe \"Von Mises stress\"\n"
                                         "project saveas \"kept.pxp\"\n"
                                         "cutplane fringe \"nonexistent\"\n"
                                         "export image save \"before.png\", png, 320, 240\n"
                                         "project saveas \"refused.pxp\"\n"
                                         "project open \"refused.pxp\"\n"
                                         "export image save \"after.png\", png, 320, 240\n"
                                         "project saveas \"again.pxp\"\n"
                                         "exit\n");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    // Shows that the name really was refused; without it, the unchanged fringe below could not be
    // tied to a refusal.
    EXPECT_TRUE(run.output.contains(QStringLiteral("Illegal parameter value")))
        << run.output.toStdString();

    const auto kept = CutplaneValues(folder.Path("kept.pxp"));
    ASSERT_EQ(kept.count(214), 1u) << run.output.toStdString();
    const QStringList words = QString::fromStdString(kept.at(214)).split(QLatin1Char(' '));
    ASSERT_EQ(words.size(), 4) << kept.at(214);
    // Checks the reference itself: a negative number here, repeated in the later projects, would
    // otherwise pass as kept.
    EXPECT_GE(words[2].toInt(), 0) << kept.at(214);
    // refused.pxp shows the value right after the refusal, again.pxp the value after that project
    // was opened and saved once more.
    for (const char* file : {"refused.pxp", "again.pxp"})
    {
        const auto values = CutplaneValues(folder.Path(file));
        EXPECT_EQ(values.count(214) ? values.at(214) : std::string("(none)"), kept.at(214)) << file;
    }
    const QImage before = QImage(QString::fromStdString(folder.Path("before.png")))
                              .convertToFormat(QImage::Format_RGB32);
    const QImage after = QImage(QString::fromStdString(folder.Path("after.png")))
                             .convertToFormat(QImage::Format_RGB32);
    // Only this picture needs the check: if after.png is missing, the sizes differ and the share
    // becomes 1.0.
    ASSERT_FALSE(before.isNull());
    EXPECT_LE(ShareDiffering(before, after), 0.005);
}

TEST(ProgramCutplane, SlicesArePicturesAlongTheAxesAndLeaveNothingBehind)
{
    CUTPLANE_TEST_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("cutplane");
    // The view is reset before both top.png and reset.png, so the two can be compared. Between
    // them come two exports that should succeed and two that should fail, one into a folder that
    // does not exist; the exit code is still expected to be 0.
    const Outcome run =
        RunBatch(folder, "suppresserrordialog on\n"
                         "commandfilestoponerror off\n"
                         // The navigation cube off: in 200 by 150 it would
                         // hide much of the plate counted below.
                         "view navcube off\n"
                         "view reset\n"
                         "export image save \"top.png\", png, 200, 150\n"
                         "cutplane exportslices \"all\"\n"
                         "cutplane exportslices \"z\", 0, 0, 3\n"
                         "cutplane exportslices \"missing/m\", 1, 0, 0, 0, 200, 150\n"
                         "cutplane exportslices \"nopart\", 1, 0, 0, 5, 200, 150\n"
                         "view reset\n"
                         "export image save \"reset.png\", png, 200, 150\n"
                         "exit\n");
    ASSERT_TRUE(run.finished) << run.output.toStdString();
    ASSERT_EQ(run.exitCode, 0) << run.output.toStdString();
    const std::string out = run.output.toStdString();
    EXPECT_TRUE(run.output.contains(QStringLiteral("Cutplane slices exported to all_*.png")))
        << out;
    EXPECT_TRUE(run.output.contains(QStringLiteral("Error saving image to file"))) << out;
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("Error exporting cutplane slices to missing/m_*.png")))
        << out;
    EXPECT_TRUE(
        run.output.contains(QStringLiteral("Error exporting cutplane slices to nopart_*.png")))
        << out;

    // Every picture's size as its PNG header gives it, read by Python.
    const char* const script =
        "import os, struct, sys\n"
        "for name in sorted(os.listdir(sys.argv[1])):\n"
        "    if not name.endswith('.png'):\n"
        "        continue\n"
        "    with open(os.path.join(sys.argv[1], name), 'rb') as f:\n"
        "        head = f.read(24)\n"
        "    ok = head[:8] == b'\\x89PNG\\r\\n\\x1a\\n' and head[12:16] == b'IHDR'\n"
        "    w, h = struct.unpack('>II', head[16:24]) if ok else (0, 0)\n"
        "    print(name, w, h)\n";
    // The script reads 24 bytes of each picture: signature, chunk length and type, then width and
    // height as big-endian numbers. A file without a proper header is listed as 0 by 0, which
    // matches no expected size.
    QProcess python;
    python.start(
        QStringLiteral("/usr/bin/python3"),
        {QStringLiteral("-c"), QString::fromLatin1(script), QString::fromStdString(folder.Dir())});
    ASSERT_TRUE(python.waitForFinished(600000));
    std::map<std::string, std::string> sizes;
    for (const QString& line : QString::fromLocal8Bit(python.readAllStandardOutput())
                                   .split(QLatin1Char('\n'), Qt::SkipEmptyParts))
    {
        const QStringList words = line.split(QLatin1Char(' '));
        // A line such as "top.png 200 150" becomes the entry "top.png" with "200x150"; lines with
        // another number of words are passed over.
        if (words.size() == 3)
            sizes[words[0].toStdString()] = (words[1] + QLatin1Char('x') + words[2]).toStdString();
    }
    // Given just a name, the export is expected to make ten slices on each axis, 30 pictures of
    // 800x600.
    for (const char* axis : {"X", "Y", "Z"})
        for (int i = 1; i <= 10; ++i)
        {
            const std::string name = std::string("all_") + axis + "_" + std::to_string(i) + ".png";
            EXPECT_EQ(sizes.count(name) ? sizes[name] : std::string("missing"), "800x600") << name;
        }
    // Numbering starts at 1, so an eleventh picture would mean one slice too many.
    EXPECT_EQ(sizes.count("all_X_11.png"), 0u);
    // The counts 0, 0, 3 stand for X, Y and Z: three pictures along Z, and none along the axes
    // given 0, as the checks below confirm.
    for (int i = 1; i <= 3; ++i)
        EXPECT_EQ(sizes["z_Z_" + std::to_string(i) + ".png"], "800x600") << i;
    EXPECT_EQ(sizes.count("z_Z_4.png"), 0u);
    EXPECT_EQ(sizes.count("z_X_1.png"), 0u);
    EXPECT_EQ(sizes.count("z_Y_1.png"), 0u);
    EXPECT_EQ(sizes.count("nopart_X_1.png"), 0u);
    // Asked of the file system directly, because the script lists the folder itself and not its
    // subfolders.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(folder.Path("missing/m_X_1.png"))));

    // The last export failed on its save: no clip plane stays to cut the
    // plate, which looks as it did before any slice.
    const QImage top = QImage(QString::fromStdString(folder.Path("top.png")))
                           .convertToFormat(QImage::Format_RGB32);
    const QImage reset = QImage(QString::fromStdString(folder.Path("reset.png")))
                             .convertToFormat(QImage::Format_RGB32);
    ASSERT_FALSE(top.isNull()) << out;
    ASSERT_FALSE(reset.isNull()) << out;
    // The middle of the 200 by 150 picture gives the plate's colour; the check after it makes sure
    // that this is not the background in the corner.
    const QRgb plate = top.pixel(100, 75);
    ASSERT_NE(plate, top.pixel(199, 149)) << "the plate is in the picture";
    // Counts pixels of exactly the plate's colour in top.png, so both pictures are measured by the
    // same colour.
    auto plateShare = [plate](const QImage& image)
    {
        long n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixel(x, y) == plate ? 1 : 0;
        return double(n) / double(image.width() * image.height());
    };
    // A clip plane left at the first slice, x = 0, would take nearly all of it.
    EXPECT_GT(plateShare(top), 0.2);
    // The limit is relative to the first picture: if the plate filled 0.30 of top.png, it must
    // fill more than 0.27 of reset.png. The check before it ensures that there is enough plate for
    // this to mean something.
    EXPECT_GT(plateShare(reset), 0.9 * plateShare(top));
}

} // namespace test_program_cutplane
