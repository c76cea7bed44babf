// Beams with round sections seen end-on in a parallel view, as the program
// exports the picture: the pipe shows the ring that closes its end with the
// bore open, the cylinder and the cone are open at their ends.
#include <gtest/gtest.h>

#include "program_exports_support.h"
#include "program_process.h"

#include "corvex_test_env.h"

#include <QImage>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

namespace test_program_round_beams
{
using program_exports_support::ReadFile;

// The parts take the palette's first colours: pipe red, cylinder green,
// cone yellow.
enum Hue
{
    kRed,
    kGreen,
    kYellow,
    kOther
};

Hue HueOf(QRgb p)
{
    const int r = qRed(p);
    const int g = qGreen(p);
    const int b = qBlue(p);
    if (r > 60 && r > 2 * g && r > 2 * b)
        return kRed;
    if (g > 60 && g > 2 * r && g > 2 * b)
        return kGreen;
    if (r > 40 && g > 40 && 2 * b < r && 3 * std::abs(r - g) < r)
        return kYellow;
    return kOther;
}

bool Background(QRgb p)
{
    return qRed(p) + qGreen(p) + qBlue(p) < 30;
}

TEST(ProgramRoundBeams, EndOnThePipeShowsItsRingAndTheOthersAreOpen)
{
    EXPORTS_REQUIRE_DISPLAY();
    corvex_test::TempFolder folder("round-beams");
    std::ofstream(folder.Path("round_beams.xjf"), std::ios::binary)
        << ReadFile(corvex_test::DataPath("program/round_beams.xjf"));
    const program_process::Outcome run = program_exports_support::RunOpened(
        folder, "round_beams.xjf", "",
        "view legends off\nview navcube off\nview infobox off\nview description off\n"
        "view stateinfo off\nview framenumber off\n"
        "view perspective off\nview viewfrom -1 0 0\nview frame\n"
        "export image save \"" +
            folder.Path("end.png") + "\", png, 800, 400\n");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    const QImage image =
        QImage(QString::fromStdString(folder.Path("end.png"))).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(image.width(), 800);
    ASSERT_EQ(image.height(), 400);

    // Only the model is drawn: no legend, texts, cube or info box.
    struct Box
    {
        int count = 0;
        int x0 = 800, y0 = 400, x1 = -1, y1 = -1;
    } boxes[kOther];
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const Hue hue = HueOf(image.pixel(x, y));
            if (hue == kOther)
                continue;
            Box& b = boxes[hue];
            ++b.count;
            b.x0 = std::min(b.x0, x);
            b.y0 = std::min(b.y0, y);
            b.x1 = std::max(b.x1, x);
            b.y1 = std::max(b.y1, y);
        }
    const struct
    {
        const char* what;
        Hue hue;
        bool drawn; // seen at all: the walls stand edge-on
    } rows[] = {
        {"pipe: the ring of its end", kRed, true},
        {"cylinder: open ends", kGreen, false},
        {"cone: its wall narrowing away, open ends", kYellow, true},
    };
    for (const auto& row : rows)
    {
        SCOPED_TRACE(row.what);
        const Box& b = boxes[row.hue];
        if (!row.drawn)
        {
            EXPECT_LT(b.count, 20);
            continue;
        }
        EXPECT_GT(b.count, 500);
        if (b.count <= 500)
            continue;
        // One round body (a ten-sided one is 5 % wider one way), and
        // hollow: nothing drawn where the axis meets the view.
        EXPECT_NEAR(b.x1 - b.x0, b.y1 - b.y0, (b.y1 - b.y0) / 10);
        EXPECT_TRUE(Background(image.pixel((b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2)));
    }
}
} // namespace test_program_round_beams
