// Derived objects changed by commands reach the next exported picture: an
// iso-surface computed from a scalar the fringes do not show, a new value
// of it, and a cut plane moved to another point. The model is a block of
// one hexahedron from 0 to 10 with two scalars, Pressure = x and
// Height = z, seen along z with its own part hidden, so only the derived
// surfaces draw.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_two_scalar_block.h"

#include <QImage>

#include <fstream>
#include <string>

namespace test_program_exports_derived
{
using program_two_scalar_block::kTwoScalarBlock;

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
