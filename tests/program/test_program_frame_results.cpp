// What a case shows of its results as a user drives it from a command
// file: contour lines that follow the plate when its displacements are
// switched off, and the arrows of an iso volume's own vector result.
// GoogleTest first: the X headers of other tests define None.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>
#include <QStringList>

#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_frame_results
{

#define FRAME_RESULTS_REQUIRE_DISPLAY()                                                            \
    do                                                                                             \
    {                                                                                              \
        const char* display = std::getenv("DISPLAY");                                              \
        if (!display || !display[0])                                                               \
        {                                                                                          \
            if (std::getenv("CI"))                                                                 \
                FAIL() << "no X display under CI";                                                 \
            GTEST_SKIP() << "no X display";                                                        \
        }                                                                                          \
    } while (0)

// The program on the model with the command file, in the folder.
program_process::Outcome RunBatch(const corvex_test::TempFolder& folder, const std::string& model,
                                  const std::string& name, const std::string& commands)
{
    const std::string batch = folder.Path(name);
    {
        std::ofstream out(batch);
        out << commands;
    }
    return program_process::Run(folder.Dir(), {QString::fromStdString(model), QStringLiteral("-c"),
                                               QString::fromStdString(batch)},
                                240000);
}

QImage Picture(const corvex_test::TempFolder& folder, const char* name)
{
    return QImage(QString::fromStdString(folder.Path(name))).convertToFormat(QImage::Format_RGB32);
}

bool Lit(QRgb p)
{
    return qRed(p) > 24 || qGreen(p) > 24 || qBlue(p) > 24;
}

// Pixels drawn in `a` where `b` shows only the background.
int LitOutside(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (Lit(a.pixel(x, y)) && !Lit(b.pixel(x, y)))
                ++count;
    return count;
}

int Differing(const QImage& a, const QImage& b)
{
    int count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
        {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            if (std::abs(qRed(p) - qRed(q)) > 8 || std::abs(qGreen(p) - qGreen(q)) > 8 ||
                std::abs(qBlue(p) - qBlue(q)) > 8)
                ++count;
        }
    return count;
}

const char* const kPlateResults = "suppresserrordialog on\n"
                                  "exitonerror on\n"
                                  "result laststate\n"
                                  "result fringes \"Von Mises stress\"\n";
const char* const kPlateView = "view viewfrom 0 -1 0.3\n"
                               "view navcube off\n"
                               "view legends off\n"
                               "view frame\n";

TEST(ProgramFrameResults, ContourLinesFollowThePlateWhenItsDisplacementsGoOff)
{
    FRAME_RESULTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("frame_results_contours");
    const std::string plate = corvex_test::ExamplePath("plate.xjf");
    // The lines computed on the bent plate, then its displacements off.
    const program_process::Outcome switched =
        RunBatch(folder, plate, "switched.pxc",
                 std::string(kPlateResults) + "result contourlines \"Von Mises stress\"\n" +
                     "result displacement \"Displacement\"\n" + kPlateView +
                     "export image save \"bent.png\", png, 320, 240\n"
                     "part displacements off | all\n"
                     "view frame\n"
                     "export image save \"switched.png\", png, 320, 240\nexit\n");
    ASSERT_EQ(switched.exitCode, 0) << switched.output;
    // The plate never displaced when its lines are made: where it lies.
    const program_process::Outcome flat =
        RunBatch(folder, plate, "flat.pxc",
                 std::string(kPlateResults) + "result displacement \"Displacement\"\n" +
                     "part displacements off | all\n" +
                     "result contourlines \"Von Mises stress\"\n" + kPlateView +
                     "export image save \"flat.png\", png, 320, 240\nexit\n");
    ASSERT_EQ(flat.exitCode, 0) << flat.output;

    const QImage bent = Picture(folder, "bent.png");
    const QImage after = Picture(folder, "switched.png");
    const QImage reference = Picture(folder, "flat.png");
    ASSERT_FALSE(bent.isNull() || after.isNull() || reference.isNull()) << switched.output;
    ASSERT_EQ(after.size(), reference.size());
    // The bent plate reaches where the flat one does not: the check sees it.
    EXPECT_GT(LitOutside(bent, reference), 200);
    // No line is left hanging where the bent plate was.
    EXPECT_EQ(LitOutside(after, reference), 0);
}

// One hexahedron from 0 to 10, Pressure = x and a Velocity of (1, 0, 0)
// at every node.
const char* const kVelocityBlock =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
    "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 3\n%PER_NODE #1\n"
    "1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n1 0 0\n\n"
    "*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n10\n10\n0\n0\n10\n10\n0\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n"
    "*CORVEXVECTOR 1\n%NAME \"Velocity\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n"
    "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Time 1\"\n2\n\n";

TEST(ProgramFrameResults, AnIsoVolumeShowsTheArrowsOfItsOwnVectorResult)
{
    FRAME_RESULTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("frame_results_vectors");
    const std::string model = folder.Path("velocity.xjf");
    {
        std::ofstream out(model);
        out << kVelocityBlock;
    }
    // The case itself shows no vector result: only the iso volume asks for
    // "Velocity".
    const program_process::Outcome run =
        RunBatch(folder, model, "vectors.pxc",
                 "suppresserrordialog on\n"
                 "exitonerror on\n"
                 "result fringes \"Pressure\"\n"
                 "part drawstyle lines | all\n"
                 "view viewfrom 1 -1 1\n"
                 "view navcube off\n"
                 "view legends off\n"
                 "isovolume new\n"
                 "isovolume compute \"Pressure\"\n"
                 "isovolume minvalue 2\n"
                 "isovolume maxvalue 8\n"
                 "export image save \"plain.png\", png, 320, 240\n"
                 "isovolume vectors \"Velocity\"\n"
                 "export image save \"arrows.png\", png, 320, 240\n"
                 "exit\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage plain = Picture(folder, "plain.png");
    const QImage arrows = Picture(folder, "arrows.png");
    ASSERT_FALSE(plain.isNull() || arrows.isNull()) << run.output;
    ASSERT_EQ(plain.size(), arrows.size());
    // The arrows at the iso volume's nodes change the picture.
    EXPECT_GT(Differing(plain, arrows), 100) << run.output;
}

} // namespace test_program_frame_results
