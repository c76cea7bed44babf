// What a part's draw passes show a user in a picture: the bars of parts
// behind a selected part step back with their faces, and the scalar filter
// leaves the nodes it hides out of the points style.
#include <gtest/gtest.h>

#include "program_exports_support.h"

#include <QImage>

#include <algorithm>
#include <fstream>
#include <set>
#include <string>
#include <vector>

namespace test_program_part_passes
{
using program_exports_support::ReadFile;

QImage Picture(corvex_test::TempFolder& folder, const char* file)
{
    return QImage(QString::fromStdString(folder.Path(file))).convertToFormat(QImage::Format_RGB32);
}

// Pixels of exactly the colour, right of the legend and above the info box.
int CountColour(const QImage& image, QRgb colour)
{
    int n = 0;
    for (int y = 40; y < image.height() - 50; ++y)
        for (int x = 100; x < image.width(); ++x)
            n += (image.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
}

TEST(ProgramPartPasses, BarsOfPartsBehindASelectedPartStepBackWithTheirFaces)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_part_passes_bars");
    const char* const model =
        "nastran/sol_101_elements_mode_solid_shell_bar/mode_solid_shell_bar.op2";
    std::ofstream(folder.Path("modes.op2"), std::ios::binary)
        << ReadFile(corvex_test::DataPath(model));
    const program_process::Outcome run =
        program_exports_support::RunOpened(folder, "modes.op2", "",
                                           "view viewfrom 1 -1 1\n"
                                           "view navcube off\n"
                                           "view frame\n"
                                           "export image save \"none.png\", png, 480, 360\n"
                                           "part select ##2\n"
                                           "export image save \"selected.png\", png, 480, 360\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage none = Picture(folder, "none.png");
    const QImage selected = Picture(folder, "selected.png");
    ASSERT_FALSE(none.isNull() || selected.isNull()) << run.output;
    // The bars of two parts not selected, unlit in their material colours
    // while nothing is selected; translucent and lit once part 2 is.
    for (const QRgb bar : {qRgb(255, 255, 0), qRgb(255, 0, 255)})
    {
        SCOPED_TRACE(::testing::Message() << std::hex << bar);
        EXPECT_GT(CountColour(none, bar), 0);
        EXPECT_EQ(CountColour(selected, bar), 0);
    }
}

TEST(ProgramPartPasses, TheScalarFilterLeavesTheNodesItHidesOutOfThePointsStyle)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("program_part_passes_points");
    const program_process::Outcome run =
        program_exports_support::RunOnPlate(folder, "result fringes \"Von Mises stress\"\n"
                                                    "view viewfrom 0 0 1\n"
                                                    "view navcube off\n"
                                                    "part drawstyle points | all\n"
                                                    "part pointsize 4\n"
                                                    "export image save \"all.png\", png, 480, 360\n"
                                                    "scalar filtering on\n"
                                                    "scalar filterrange 21 39\n"
                                                    "export image save \"kept.png\", png, 480, "
                                                    "360\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage all = Picture(folder, "all.png");
    const QImage kept = Picture(folder, "kept.png");
    ASSERT_FALSE(all.isNull() || kept.isNull()) << run.output;

    // The legend bar of the unfiltered picture: ten bands from 50 at the
    // top to 0 at the bottom, each colour a band's.
    int barX = -1;
    int best = 0;
    for (int x = 0; x < 100; ++x)
    {
        int n = 0;
        for (int y = 0; y < all.height(); ++y)
        {
            const QRgb c = all.pixel(x, y);
            n += std::max({qRed(c), qGreen(c), qBlue(c)}) -
                     std::min({qRed(c), qGreen(c), qBlue(c)}) >
                 60;
        }
        if (n > best)
        {
            best = n;
            barX = x;
        }
    }
    ASSERT_GE(barX, 0);
    std::vector<QRgb> bands;
    for (int y = 0; y < all.height(); ++y)
    {
        const QRgb c = all.pixel(barX, y) & 0xFFFFFF;
        const bool coloured =
            std::max({qRed(c), qGreen(c), qBlue(c)}) - std::min({qRed(c), qGreen(c), qBlue(c)}) >
            60;
        if (coloured && (bands.empty() || bands.back() != c))
            bands.push_back(c);
    }
    ASSERT_EQ(bands.size(), 10u);
    // 50 .. 40 and 20 .. 0 lie outside the range; 40 .. 20 inside (no
    // node lies between a bound and its band's edge).
    std::set<QRgb> outside = {bands[0], bands[1], bands[6], bands[7], bands[8], bands[9]};
    int shownOutside = 0;
    int keptOutside = 0;
    int keptInside = 0;
    for (int b = 0; b < 10; ++b)
    {
        const int inAll = CountColour(all, bands[size_t(b)]);
        const int inKept = CountColour(kept, bands[size_t(b)]);
        if (outside.count(bands[size_t(b)]))
        {
            shownOutside += inAll;
            keptOutside += inKept;
        }
        else
            keptInside += inKept;
    }
    EXPECT_GT(shownOutside, 0);
    EXPECT_GT(keptInside, 0);
    EXPECT_EQ(keptOutside, 0);
}
} // namespace test_program_part_passes
