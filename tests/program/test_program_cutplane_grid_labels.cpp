// The values of a cut plane's grid as a user reads them: each label's light
// box holds dark digits, not text in the view's white.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>

#include <algorithm>
#include <fstream>
#include <string>

namespace test_program_cutplane_grid_labels
{
// A 10 x 10 x 10 hexahedron; Pressure grows with x and y, Height with z.
const char* const kBlock =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n%PART_ID 1\n"
    "%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n10\n10\n0\n0\n10\n10\n0\n\n"
    "*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n0\n0\n0\n10\n10\n10\n10\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n"
    "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n"
    "*CORVEXSCALAR 2\n%NAME \"Height\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Time 1\"\n2\n\n";

// Matches the pale yellow of a label's box. The upper bound on blue keeps out white (blue 255),
// and the lower bounds on red and green keep out dark digits.
bool IsBox(QRgb c)
{
    return qRed(c) > 240 && qGreen(c) > 240 && qBlue(c) > 190 && qBlue(c) < 220;
}

// Counts of pixels, summed over all rows of an image.
struct BoxInk
{
    int dark = 0;
    int white = 0;
};

// Pixels between two box pixels of a row (a label's inside), dark and white.
BoxInk InkInsideBoxes(const QImage& image)
{
    BoxInk ink;
    for (int y = 0; y < image.height(); ++y)
    {
        // Starts afresh on each row, so a gap never runs from one row into the next; -1 means no
        // box pixel has been met yet.
        int last = -1;
        for (int x = 0; x < image.width(); ++x)
        {
            if (!IsBox(image.pixel(x, y)))
                continue;
            // Adjacent box pixels have nothing between them, and a gap of 60 or more is taken as
            // space between labels, not as digits. With last = 10 and x = 14, pixels 11 to 13 are
            // counted.
            if (last >= 0 && x - last > 1 && x - last < 60)
                for (int k = last + 1; k < x; ++k)
                {
                    const QRgb c = image.pixel(k, y);
                    // The comparison adds 0 or 1. The largest channel must be below 100, so a
                    // strong colour such as pure red is not dark; blended edge pixels between the
                    // two limits count as neither.
                    ink.dark += std::max({qRed(c), qGreen(c), qBlue(c)}) < 100;
                    ink.white += std::min({qRed(c), qGreen(c), qBlue(c)}) > 235;
                }
            last = x;
        }
    }
    return ink;
}

TEST(ProgramCutPlaneGridLabels, TheGridValuesAreDarkOnTheirBoxes)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_cutplane_grid_labels");
    // The temporary stream closes at the end of this statement, so the model is fully written
    // before the program opens it.
    std::ofstream(folder.Path("block.xjf")) << kBlock;
    // The whole picture is scanned, so the navigation cube and legends are turned off to keep
    // their pixels out of the counts. The view looks along the plane's normal, which shows the
    // labels face on.
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "block.xjf", "",
                                           "result fringes Pressure\n"
                                           "view navcube off\n"
                                           "view legends off\n"
                                           "part hideall\n"
                                           "view viewfrom 1 0 0\n"
                                           "cutplane new\n"
                                           "cutplane normal 1 0 0\n"
                                           "cutplane point 5 5 5\n"
                                           "cutplane fringe Height\n"
                                           "cutplane mode absolute\n"
                                           "cutplane grid spacing 2.5\n"
                                           "cutplane show reggridlines on\n"
                                           "cutplane show reggridlabels on\n"
                                           "export image save \"grid.png\", png, 640, 480\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage image = QImage(QString::fromStdString(folder.Path("grid.png")))
                             .convertToFormat(QImage::Format_RGB32);
    // A null image has no rows and would give zero counts, hiding the real cause.
    ASSERT_FALSE(image.isNull()) << run.output;
    const BoxInk ink = InkInsideBoxes(image);
    // Sixteen labels of several digits each.
    EXPECT_GT(ink.dark, 500);
    // Integer division: 600 dark pixels allow at most 29 white ones.
    EXPECT_LT(ink.white, ink.dark / 20);
}
} // namespace test_program_cutplane_grid_labels
