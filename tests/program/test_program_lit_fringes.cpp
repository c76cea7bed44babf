// Lit fringes as the program exports them: the plate faces the viewer, so
// under the headlight (ambient 0.3, diffuse 0.6, specular 1.0) with the
// fringes' white tracked as ambient and diffuse colour and the part
// material's specular 0.4, a face shows min(1, 0.3 + 0.6 + 0.4) = 1 times
// its legend band's colour; without the headlight's specular 0.9 times it.
#include <gtest/gtest.h>

#include "corvex_test_env.h"
#include "program_process.h"

#include <QImage>
#include <QString>

#include <cstdlib>
#include <fstream>
#include <set>
#include <string>
#include <tuple>
#include <vector>

namespace test_program_lit_fringes
{
using Rgb = std::tuple<int, int, int>;

bool Saturated(QRgb p)
{
    const int hi = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int lo = std::min({qRed(p), qGreen(p), qBlue(p)});
    return hi - lo > 100;
}

// The legend's band colours: the unlit colours of the column left of the
// model that holds the most strongly coloured pixels.
std::set<Rgb> BandColours(const QImage& image, int modelLeft)
{
    int best = -1, bestCount = 0;
    for (int x = 0; x < modelLeft; ++x)
    {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            count += Saturated(image.pixel(x, y));
        if (count > bestCount)
            best = x, bestCount = count;
    }
    std::set<Rgb> bands;
    for (int y = 0; best >= 0 && y < image.height(); ++y)
    {
        const QRgb p = image.pixel(best, y);
        if (Saturated(p))
            bands.insert(Rgb(qRed(p), qGreen(p), qBlue(p)));
    }
    return bands;
}

// The share of the model's pixels that show a band colour times factor,
// within 3 per channel.
double ShareMatching(const QImage& image, int modelLeft, const std::set<Rgb>& bands,
                     double factor)
{
    int model = 0, matching = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = modelLeft; x < image.width(); ++x)
        {
            const QRgb p = image.pixel(x, y);
            if (!Saturated(p))
                continue;
            ++model;
            for (const Rgb& band : bands)
                if (std::abs(qRed(p) - int(std::get<0>(band) * factor + 0.5)) <= 3 &&
                    std::abs(qGreen(p) - int(std::get<1>(band) * factor + 0.5)) <= 3 &&
                    std::abs(qBlue(p) - int(std::get<2>(band) * factor + 0.5)) <= 3)
                {
                    ++matching;
                    break;
                }
        }
    return model > 1000 ? double(matching) / model : 0.0;
}

TEST(ProgramLitFringes, AFaceTurnedToTheViewerShowsTheColourTheHeadlightGivesItsBand)
{
    const char* display = std::getenv("DISPLAY");
    if (!display || !display[0])
    {
        if (std::getenv("CI"))
            FAIL() << "no X display under CI";
        GTEST_SKIP() << "no X display";
    }
    corvex_test::TempFolder folder("program_lit_fringes");
    {
        const std::vector<uint8_t> plate =
            corvex_test::ReadBytes(corvex_test::ExamplePath("plate.xjf"));
        corvex_test::WriteBytes(folder.Path("plate.xjf"), plate);
    }
    std::ofstream(folder.Path("batch.pxc"))
        << "suppresserrordialog on\nexitonerror on\nproject new\ndatabase add \"plate.xjf\"\n"
           "case activeselect\ncase database \"plate.xjf\"\nresult fringes \"Von Mises stress\"\n"
           // The info box's own colours would count as model pixels.
           "view infobox off\n"
           "export image save \"lit.png\", png, 640, 480\n"
           "view lighbhspec 0\n"
           "export image save \"nospecular.png\", png, 640, 480\nexit\n";
    const program_process::Outcome run = program_process::Run(
        folder.Dir(), {QStringLiteral("-c"), QString::fromStdString(folder.Path("batch.pxc"))});
    ASSERT_EQ(run.exitCode, 0) << run.output;

    // The model lies right of the legend in the 640 x 480 picture.
    const int modelLeft = 150;
    const QImage lit(QString::fromStdString(folder.Path("lit.png")));
    const QImage dim(QString::fromStdString(folder.Path("nospecular.png")));
    ASSERT_FALSE(lit.isNull());
    ASSERT_FALSE(dim.isNull());
    const std::set<Rgb> bands = BandColours(lit, modelLeft);
    ASSERT_GE(bands.size(), 5u) << "the legend's bands are not where they were";
    EXPECT_GT(ShareMatching(lit, modelLeft, bands, 1.0), 0.95);
    EXPECT_GT(ShareMatching(dim, modelLeft, BandColours(dim, modelLeft), 0.9), 0.95);
}
} // namespace test_program_lit_fringes
