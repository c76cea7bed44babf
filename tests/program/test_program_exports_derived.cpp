// Derived objects changed by commands reach the next exported picture: an
// iso-surface computed from a scalar the fringes do not show, a new value
// of it, and a cut plane moved to another point. The model is a block of
// one hexahedron from 0 to 10 with two scalars, Pressure = x and
// Height = z, seen along z with its own part hidden, so only the derived
// surfaces draw.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>

#include <fstream>
#include <string>

namespace test_program_exports_derived
{
const char* const kTwoScalarBlock =
    "*XJF-1.00\n\n*NODES 1\n"
    "0 0 0\n10 0 0\n10 10 0\n0 10 0\n0 0 10\n10 0 10\n10 10 10\n0 10 10\n\n"
    "*ELEMENTS 1\n%NODES #1\n%NAME \"Block\"\n%NO_ID\n%MAP_NODE_INDICES\n"
    "%PART_ID 1\n%HEXAHEDRONS\n1 2 3 4 5 6 7 8\n\n"
    "*RESULTS 1\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n10\n10\n0\n0\n10\n10\n0\n\n"
    "*RESULTS 2\n%NO_ID\n%DIMENSION 1\n%PER_NODE #1\n0\n0\n0\n0\n10\n10\n10\n10\n\n"
    "*CORVEXGEOMETRY 1\n%STEP 1\n%STEPNAME \"Time 1\"\n%GEOMETRY_ID 1\n%ELEMENTS\n1\n\n"
    "*CORVEXSTATEINFO 1\n%STATE_ID 1\n%STEP 1\n%STATE_NAME \"Time 1\"\n%REF_VALUE 1\n"
    "%REF_TIME\n\n"
    "*CORVEXSCALAR 1\n%NAME \"Pressure\"\n%RESULT_ID #1\n%STEP 1\n%STEPNAME \"Time 1\"\n1\n\n"
    "*CORVEXSCALAR 2\n%NAME \"Height\"\n%RESULT_ID #2\n%STEP 1\n%STEPNAME \"Time 1\"\n2\n\n";

// Pixels of the image at the path that differ from the reference; -1 when
// it does not read or has another size.
int Differing(const QImage& reference, const std::string& path)
{
    const QImage image(QString::fromStdString(path));
    if (reference.isNull() || image.isNull() || image.size() != reference.size())
        return -1;
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) != reference.pixel(x, y);
    return n;
}

class ProgramExportsDerived : public ::testing::Test
{
  protected:
    void SetUp() override
    {
        EXPORTS_REQUIRE_DISPLAY();
        std::ofstream(m_folder.Path("two.xjf")) << kTwoScalarBlock;
    }
    // Seen along z with the block's own part hidden; "empty.png" is the
    // picture before the commands.
    program_process::Outcome RunBatch(const std::string& commands)
    {
        return program_exports_support::RunOpened(
            m_folder, "two.xjf", "",
            "result fringes Pressure\n"
            "part hideall\n"
            "view viewfrom 0 0 1\n"
            "export image save \"empty.png\", png, 160, 120\n" +
                commands);
    }
    int Differ(const std::string& a, const std::string& b) const
    {
        return Differing(QImage(QString::fromStdString(m_folder.Path(a))), m_folder.Path(b));
    }

    corvex_test::TempFolder m_folder{"exports-derived"};
};

TEST_F(ProgramExportsDerived, AnIsoSurfaceOfAnotherScalarThanTheFringesDrawsAndFollowsItsValue)
{
    const program_process::Outcome run = RunBatch("isosurface new\n"
                                                  "isosurface showsurface off\n"
                                                  "isosurface compute Height\n"
                                                  "isosurface value 5\n"
                                                  "export image save \"five.png\", png, 160, 120\n"
                                                  "isosurface value 2\n"
                                                  "export image save \"two.png\", png, 160, 120\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    // The plane z = 5 faces the eye: the surface covers much of the view.
    EXPECT_GT(Differ("empty.png", "five.png"), 300);
    // z = 2 lies farther away and looks smaller.
    EXPECT_GT(Differ("empty.png", "two.png"), 300);
    EXPECT_GT(Differ("five.png", "two.png"), 100);
}

TEST_F(ProgramExportsDerived, MovingACutPlaneChangesTheNextPicture)
{
    const program_process::Outcome run = RunBatch("cutplane new\n"
                                                  "cutplane normal 0 0 1\n"
                                                  "cutplane show plane off\n"
                                                  "cutplane point 5 5 8\n"
                                                  "export image save \"near.png\", png, 160, 120\n"
                                                  "cutplane point 5 5 1\n"
                                                  "export image save \"far.png\", png, 160, 120\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_GT(Differ("empty.png", "near.png"), 300);
    EXPECT_GT(Differ("empty.png", "far.png"), 300);
    EXPECT_GT(Differ("near.png", "far.png"), 100);
}
} // namespace test_program_exports_derived
